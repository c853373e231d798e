#pragma once
// The branch converters and the delta filter, undone in place (see filter_decoder.h).
#include <cstdint>
#include <memory>

#include "codecs/filter_decoder.h"

namespace archiver {

std::unique_ptr<InPlaceFilter> make_x86_filter();
// start_offset: the position the encoder counted the first byte at.
std::unique_ptr<InPlaceFilter> make_arm64_filter(std::uint32_t start_offset);
// distance: 1..256.
std::unique_ptr<InPlaceFilter> make_delta_filter(unsigned distance);

}  // namespace archiver

#pragma once
// The branch converters, the byte swappers and the delta filter, undone in place (see
// filter_decoder.h).
#include <cstdint>
#include <memory>

#include "codecs/filter_decoder.h"

namespace archiver {

std::unique_ptr<InPlaceFilter> make_x86_filter();
// start_offset: the position the encoder counted the first byte at.
std::unique_ptr<InPlaceFilter> make_arm64_filter(std::uint32_t start_offset);
std::unique_ptr<InPlaceFilter> make_riscv_filter(std::uint32_t start_offset);
std::unique_ptr<InPlaceFilter> make_arm_filter();
std::unique_ptr<InPlaceFilter> make_armt_filter();
std::unique_ptr<InPlaceFilter> make_ppc_filter();
std::unique_ptr<InPlaceFilter> make_sparc_filter();
std::unique_ptr<InPlaceFilter> make_ia64_filter();
// width: 2 or 4 bytes reversed in each group.
std::unique_ptr<InPlaceFilter> make_swap_filter(unsigned width);
// distance: 1..256.
std::unique_ptr<InPlaceFilter> make_delta_filter(unsigned distance);

}  // namespace archiver

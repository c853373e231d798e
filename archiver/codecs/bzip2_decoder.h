#pragma once
#include <cstdint>

#include "core/in_stream.h"

namespace archiver {

// BZip2: one or more concatenated streams ("BZh" and a level), each block's CRC and
// each stream's combined CRC checked.
InStreamPtr make_bzip2_decoder(InStreamPtr input, std::uint64_t unpack_size);

}  // namespace archiver

#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "codecs/decode_threads.h"
#include "core/in_stream.h"

namespace archiver {

// properties: the one byte of the 7z LZMA2 coder that encodes the dictionary size.
// threads: blocks decoded at once at most, the reader's own included; the memory they
// may hold is the dictionary and 48 MiB for each.
InStreamPtr make_lzma2_decoder(const std::vector<std::uint8_t>& properties, InStreamPtr input,
                               std::uint64_t unpack_size, std::size_t threads = decode_thread_count());

}  // namespace archiver

#pragma once
// 7-zip32.dll as the program carries it: packed by the build (cmake/pack_embedded_library.sh:
// CRC-32 and size of the library, LZMA properties, the library through the x86 branch
// converter and LZMA), and inflated on first use with the archiver's own decoder.
#include <cstddef>
#include <cstdint>

#include "platform/bytes.h"

// The packed block, placed in a read-only section by the build.
extern "C" const std::uint8_t embedded_archiver_dll_begin[];
extern "C" const std::uint8_t embedded_archiver_dll_end[];

// The library packed in block, when it inflates to the size and CRC-32 the block
// records; empty for a damaged or truncated block.
Bytes inflate_archiver_library(const std::uint8_t* block, std::size_t size);

// The embedded library's bytes, inflated once; empty when the block is damaged.
const Bytes& embedded_archiver_dll_bytes();

inline std::size_t embedded_archiver_dll_size() { return embedded_archiver_dll_bytes().size(); }

#pragma once
#include <cstdint>
#include <vector>

#include "core/in_stream.h"

namespace archiver {

// x86 BCJ2. inputs, in coder order: main stream, CALL targets, JMP/Jcc targets,
// range-coded flags saying which opcodes were converted.
InStreamPtr make_bcj2_decoder(std::vector<InStreamPtr> inputs, std::uint64_t unpack_size);

}  // namespace archiver

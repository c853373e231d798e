#pragma once
// One coder of a 7z folder turned into a stream. The folder graph (which stream
// feeds which coder) is built by the container reader; codecs only see their inputs.
#include <cstdint>
#include <string>
#include <vector>

#include "core/in_stream.h"

namespace archiver {

struct CoderSpec {
  std::vector<std::uint8_t> method_id;   // as stored in the archive, big-endian bytes
  std::vector<std::uint8_t> properties;  // coder properties, may be empty
  std::uint32_t in_streams = 1;          // packed-side streams (4 for BCJ2)
  std::uint32_t out_streams = 1;         // always 1 for the supported methods
};

struct DecoderContext {
  std::u16string password;  // UTF-16 code units as the user gave them; may be empty
};

// inputs: one stream per packed-side stream of the coder, in coder order.
// unpack_size: the exact size of the coder's output stream.
// Throws ArchiveError(unsupported_method) for a method outside the supported set.
InStreamPtr make_decoder(const CoderSpec& coder, std::vector<InStreamPtr> inputs,
                         std::uint64_t unpack_size, const DecoderContext& context);

// True when make_decoder knows the method; lets the reader refuse a folder early.
bool is_supported_method(const std::vector<std::uint8_t>& method_id);

}  // namespace archiver

#pragma once
// Reference streams made at test time by the tools on this machine, and small
// helpers to run a decoder over them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "codecs/decoder_factory.h"
#include "core/in_stream.h"

namespace codec_test {

using Bytes = std::vector<std::uint8_t>;

// Compressible text-like bytes with runs of noise, the same for a given seed.
Bytes sample_data(std::size_t size, std::uint32_t seed = 1);
// Incompressible bytes.
Bytes noise(std::size_t size, std::uint32_t seed = 2);

// Writes input to a file, runs `command` with $IN and $OUT naming the input and output
// files, returns the output file. Fails the test when the command fails.
Bytes run_tool(const std::string& command, const Bytes& input);

// The one packed stream 7zz writes for data with one coder (-m0=<method>), taken out
// of the archive with that coder's properties (7zz may fit them to the data): what the
// coder's decoder reads.
struct PackedStream {
  Bytes packed;
  Bytes properties;
};
PackedStream seven_zip_packed_stream(const Bytes& data, const std::string& method, const Bytes& method_id);

archiver::InStreamPtr memory_stream(Bytes data);

// Reads the whole stream in reads of at most chunk bytes.
Bytes read_all(archiver::InStream& stream, std::size_t chunk = 1 << 16);

// One-input decoder over in-memory data, read to its end.
Bytes decode(const Bytes& method_id, const Bytes& properties, const Bytes& packed,
             std::uint64_t unpack_size, std::size_t chunk = 1 << 16,
             const std::u16string& password = {});

// LZMA2 dictionary-size property byte covering dictionary_size.
std::uint8_t lzma2_dictionary_code(std::uint32_t dictionary_size);

}  // namespace codec_test

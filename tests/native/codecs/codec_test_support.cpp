/*
 * Shared helpers for the codec tests: deterministic sample text and noise, a runner for shell
 * tools such as openssl, bzip2 and 7zz in a scratch folder, extraction of a packed stream and
 * coder properties from a 7zz archive, and decoding through archiver::make_decoder. decode builds
 * a one-input coder and drains it with read_all, which also checks that the stream stays at its
 * end. run_tool records a test failure for a nonzero exit status but still returns whatever the
 * tool left in its output file.
 */
#include "codec_test_support.h"

#include "codec_test_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace codec_test {
namespace {

// A file that was never written opens as a failed stream, and the two iterators then compare equal
// at once, giving an empty result.
Bytes read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

Bytes sample_data(std::size_t size, std::uint32_t seed) {
  static const char* const words[] = {"setup ", "archive ", "LZMA ", "dictionary ", "\r\n",
                                      "0123456789", "window ", "stream "};
  std::mt19937 rng(seed);
  Bytes out;
  out.reserve(size);
  while (out.size() < size) {
    // About one step in 16 appends 0 to 63 random bytes; the rest append a word, giving
    // compressible text with some noise. The same seed always gives the same bytes.
    if (rng() % 16 == 0) {
      for (unsigned i = rng() % 64; i > 0; --i) out.push_back(static_cast<std::uint8_t>(rng()));
    } else {
      const char* word = words[rng() % std::size(words)];
      out.insert(out.end(), word, word + std::strlen(word));
    }
  }
  // The last word or noise run usually passes size, so it is cut off.
  out.resize(size);
  return out;
}

Bytes noise(std::size_t size, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out(size);
  for (auto& b : out) b = static_cast<std::uint8_t>(rng());
  return out;
}

Bytes run_tool(const std::string& command, const Bytes& input) {
  // The process id plus a random number keeps concurrent test runs from sharing a folder.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("codec-test-" + std::to_string(::getpid()) + "-" +
                    std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  const auto in_path = dir / "in";
  const auto out_path = dir / "out";
  {
    std::ofstream out(in_path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
  }
  const auto script_path = dir / "run.sh";
  {
    std::ofstream script(script_path);
    // The script sets IN and OUT in single quotes, so the command refers to its files as "$IN" and
    // "$OUT". Sibling files such as "$OUT.7z" go in the same folder.
    script << "IN='" << in_path.string() << "'\nOUT='" << out_path.string() << "'\n" << command << "\n";
  }
  const std::string line = "sh '" + script_path.string() + "'";
  const int rc = std::system(line.c_str());
  Bytes result = read_file(out_path);
  // The folder and every file the command made in it are removed before the exit status is
  // checked.
  std::filesystem::remove_all(dir);
  EXPECT_EQ(rc, 0) << command;
  return result;
}

PackedStream seven_zip_packed_stream(const Bytes& data, const std::string& method, const Bytes& method_id) {
  // Header compression and filters are turned off, so the header stays plain and the single method
  // wraps the data alone.
  const Bytes archive = run_tool("7zz a -bso0 -bsp0 -mhc=off -mf=off -m0=" + method +
                                     " \"$OUT.7z\" \"$IN\" && mv \"$OUT.7z\" \"$OUT\"",
                                 data);
  constexpr std::size_t signature_header_size = 32;
  if (archive.size() < signature_header_size) return {};
  std::uint64_t packed_size = 0;  // the plain header follows the packed stream
  // Bytes 12..19 are a little-endian offset from the end of the signature header to the header;
  // the packed stream fills that gap, so the offset is its size. Bytes 10 27 00 ... give 10000.
  for (int i = 7; i >= 0; --i) packed_size = (packed_size << 8) | archive[12 + static_cast<std::size_t>(i)];
  const auto begin = archive.begin() + signature_header_size;
  const auto header = begin + static_cast<std::ptrdiff_t>(packed_size);
  PackedStream out{Bytes(begin, header), {}};
  // The coder record: its flags (id size, 0x20 for properties), id, properties.
  Bytes record{static_cast<std::uint8_t>(0x20 | method_id.size())};
  record.insert(record.end(), method_id.begin(), method_id.end());
  const auto at = std::search(header, archive.end(), record.begin(), record.end());
  // The byte after the record must exist, since it holds the properties' size; if the record is
  // not found, the properties stay empty.
  if (at != archive.end() && at + static_cast<std::ptrdiff_t>(record.size()) < archive.end()) {
    const auto size_at = at + static_cast<std::ptrdiff_t>(record.size());
    out.properties.assign(size_at + 1, size_at + 1 + *size_at);
  }
  return out;
}

archiver::InStreamPtr memory_stream(Bytes data) {
  return std::make_unique<MemoryStream>(std::move(data));
}

// Reads until a read returns less than a full buffer; a chunk of 1 makes every read a single byte.
Bytes read_all(archiver::InStream& stream, std::size_t chunk) {
  Bytes out;
  Bytes buffer(chunk);
  for (;;) {
    const std::size_t got = stream.read(buffer.data(), buffer.size());
    out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got));
    if (got < buffer.size()) break;
  }
  // After a short read the stream stays at its end.
  EXPECT_EQ(stream.read(buffer.data(), buffer.size()), 0u);
  return out;
}

Bytes decode(const Bytes& method_id, const Bytes& properties, const Bytes& packed,
             std::uint64_t unpack_size, std::size_t chunk, const std::u16string& password) {
  archiver::CoderSpec coder;
  coder.method_id = method_id;
  coder.properties = properties;
  std::vector<archiver::InStreamPtr> inputs;
  inputs.push_back(memory_stream(packed));
  archiver::DecoderContext context;
  context.password = password;
  auto decoder = archiver::make_decoder(coder, std::move(inputs), unpack_size, context);
  return read_all(*decoder, chunk);
}

// Returns the smallest code whose size, 2 or 3 shifted left by code / 2 + 11, is at least
// dictionary_size. Code 0 is 4 KiB, code 1 is 6 KiB, and 1 MiB gives 16. Sizes above code 39 (3 <<
// 30) give 40.
std::uint8_t lzma2_dictionary_code(std::uint32_t dictionary_size) {
  for (std::uint8_t code = 0; code < 40; ++code)
    if (((2u | (code & 1u)) << (code / 2 + 11)) >= dictionary_size) return code;
  return 40;
}

}  // namespace codec_test

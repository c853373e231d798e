/*
 * Produces raw LZMA and LZMA2 test streams by running 7zz on the data in a private temporary
 * folder and cutting the single packed stream out of the 7z archive it writes. packed_stream_of
 * does the shared work: it writes the input file, runs 7zz with header compression off, reads the
 * archive back and returns the bytes from the end of the 32-byte signature header up to the
 * next-header offset stored in it. sevenzip_lzma adds the method string and the five property
 * bytes; sevenzip_lzma2 only prefixes the options.
 */
#include "sevenzip_streams.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace lzma_reference {
namespace {

constexpr std::size_t signature_header_size = 32;
constexpr std::size_t next_header_offset_at = 12;

Bytes packed_stream_of(const std::string& method, unsigned threads, const Bytes& data) {
  namespace fs = std::filesystem;
  // The process id and a random number keep parallel test runs from sharing one folder.
  const fs::path dir = fs::temp_directory_path() /
                       ("lzma-streams-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  {
    std::ofstream out(dir / "in", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  }
  // -mhc=off leaves the header unpacked, so the packed stream is the only coded data in the
  // archive; the folder is single-quoted for the shell.
  const std::string command = "cd '" + dir.string() + "' && 7zz a -bd -bso0 -bse0 -t7z -mhc=off -mmt=" +
                              std::to_string(threads) + " -m0=" + method + " out.7z in";
  Bytes archive;
  // A non-zero exit leaves archive empty, which the size check below turns into an empty result.
  if (std::system(command.c_str()) == 0) {
    std::ifstream in(dir / "out.7z", std::ios::binary);
    archive.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::remove_all(dir);
  if (archive.size() < signature_header_size) return {};
  std::uint64_t next_header = 0;
  // The next-header offset is a little-endian 64-bit field; bytes are taken from the highest
  // address down, each shifted in below the previous ones.
  for (int i = 7; i >= 0; --i) next_header = (next_header << 8) | archive[next_header_offset_at + i];
  // An offset past the end of the file yields empty bytes instead of a slice beyond the archive.
  if (next_header > archive.size() - signature_header_size) return {};
  const auto start = archive.begin() + signature_header_size;
  return Bytes(start, start + static_cast<std::ptrdiff_t>(next_header));
}

}  // namespace

LzmaStream sevenzip_lzma(const Bytes& data, archiver::LzmaProperties p, std::uint32_t dictionary_size,
                         bool end_mark) {
  // Example: lc=3, lp=0, pb=2, d=65536 with end_mark gives "LZMA:lc=3:lp=0:pb=2:d=65536b:eos".
  const std::string method = "LZMA:lc=" + std::to_string(p.lc) + ":lp=" + std::to_string(p.lp) +
                             ":pb=" + std::to_string(p.pb) + ":d=" + std::to_string(dictionary_size) + "b" +
                             (end_mark ? ":eos" : "");
  // The first property byte for lc=3, lp=0, pb=2 is (2*5+0)*9+3 = 93, followed by the dictionary
  // size low byte first.
  LzmaStream s;
  s.packed = packed_stream_of(method, 1, data);
  // 7zz may shrink the dictionary to the data; a larger claim decodes the same.
  s.properties = {static_cast<std::uint8_t>((p.pb * 5 + p.lp) * 9 + p.lc), static_cast<std::uint8_t>(dictionary_size),
                  static_cast<std::uint8_t>(dictionary_size >> 8), static_cast<std::uint8_t>(dictionary_size >> 16),
                  static_cast<std::uint8_t>(dictionary_size >> 24)};
  return s;
}

Bytes sevenzip_lzma2(const Bytes& data, const std::string& method_options, unsigned threads) {
  return packed_stream_of("LZMA2:" + method_options, threads, data);
}

}  // namespace lzma_reference

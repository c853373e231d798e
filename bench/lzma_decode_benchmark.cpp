// Decode-only speed of our LZMA decoder against lzma-dev's on the same streams: per
// stream kind, alternating runs (which goes first alternates too), the median of the
// per-pair time ratio ours / lzma-dev's. Streams are made by 7zz from files of this
// machine. Not part of CI.
//   lzma_decode_benchmark [rounds] [cache folder] [ours|lzma-dev|both] [stream kind]
// With a cache folder the packed streams are kept there and made only once. Naming one
// decoder runs only that one, for a profiler or perf stat; naming a kind runs only it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "codecs/lzma_core.h"
#include "reference_lzma_core.h"
#include "sevenzip_streams.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

enum class Pick { any, text_by_name, elf, plain_text };

// Whether the file's first bytes are what pick asks for: the ELF magic, or text with no
// zero byte (documentation that is not compressed).
bool starts_as(const fs::path& file, Pick pick) {
  if (pick == Pick::any || pick == Pick::text_by_name) return true;
  std::ifstream in(file, std::ios::binary);
  char head[4096];
  in.read(head, sizeof head);
  const auto n = static_cast<std::size_t>(in.gcount());
  if (pick == Pick::elf) return n >= 4 && std::string_view(head, 4) == "\x7f" "ELF";
  if (n == 0) return false;
  const std::string_view text(head, n);
  return text.find('\0') == std::string_view::npos && text.substr(0, 2) != "\x1f\x8b";
}

// Files under the folders, in name order, until size bytes.
Bytes gather(const std::vector<std::string>& folders, std::size_t size, Pick pick = Pick::any) {
  std::vector<fs::path> files;
  for (const auto& folder : folders) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         it != end; it.increment(ec)) {
      if (ec) break;
      if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
      const auto ext = it->path().extension().string();
      if (pick == Pick::text_by_name && ext != ".h" && ext != ".txt" && ext != ".py" && ext != ".pm" &&
          ext != ".html")
        continue;
      if (pick == Pick::elf && it->path().filename().string().find(".so") == std::string::npos) continue;
      files.push_back(it->path());
    }
  }
  std::sort(files.begin(), files.end());
  Bytes out;
  for (const auto& f : files) {
    if (!starts_as(f, pick)) continue;
    std::ifstream in(f, std::ios::binary);
    out.insert(out.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (out.size() >= size) break;
  }
  out.resize(std::min(out.size(), size));
  return out;
}

// Shared libraries, then documentation text, three to one: what a program's payload holds.
Bytes libraries_and_documentation() {
  Bytes out = gather({"/usr/lib"}, 36 << 20, Pick::elf);
  const Bytes text = gather({"/usr/share/doc"}, 12 << 20, Pick::plain_text);
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

Bytes noise(std::size_t size) {
  std::mt19937 rng(1);
  Bytes out(size);
  for (auto& b : out) b = static_cast<std::uint8_t>(rng());
  return out;
}

struct Kind {
  std::string name;
  std::function<Bytes()> make;  // the data, made only when no cached stream holds it
  std::uint32_t dictionary;
};

struct Stream {
  lzma_reference::LzmaStream lzma;
  std::uint64_t size = 0;
};

// Decodes the whole stream the way the archiver does (input in 256 KiB blocks, output
// taken in 64 KiB reads) and returns a checksum so nothing is optimised away.
template <class Core>
unsigned decode_all(const lzma_reference::LzmaStream& s, std::uint64_t size) {
  const std::uint32_t dictionary = s.properties[1] | (std::uint32_t{s.properties[2]} << 8) |
                                   (std::uint32_t{s.properties[3]} << 16) | (std::uint32_t{s.properties[4]} << 24);
  Core core(archiver::lzma_properties_of(s.properties[0]), dictionary, size);
  constexpr std::size_t block = 1 << 18, read_size = 1 << 16;
  std::size_t in = 0, block_end = 0;
  std::uint64_t out = 0;
  unsigned sum = 0;
  while (out < size) {
    if (in == block_end) block_end = std::min(s.packed.size(), in + block);
    const auto step = core.decode(s.packed.data() + in, block_end - in, std::min<std::uint64_t>(size - out, read_size));
    in += step.consumed;
    for (auto lent = core.lend(read_size); !lent.empty(); lent = core.lend(read_size)) {
      sum += lent[0] + lent[lent.size() - 1];
      out += lent.size();
    }
    if (step.produced == 0 && step.consumed == 0) {
      std::fprintf(stderr, "stream ended early\n");
      std::exit(1);
    }
  }
  return sum;
}

template <class Core>
double seconds(const lzma_reference::LzmaStream& s, std::uint64_t size, unsigned& sum) {
  const auto start = std::chrono::steady_clock::now();
  sum += decode_all<Core>(s, size);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Cache file: the unpack size (8 bytes, little-endian), the five property bytes, the stream.
Stream stream_of(const Kind& k, const std::string& cache) {
  const fs::path path = cache.empty() ? fs::path() : fs::path(cache) / (k.name + ".lzma");
  Stream s;
  if (!cache.empty() && fs::exists(path)) {
    std::ifstream in(path, std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() > 13) {
      for (int i = 7; i >= 0; --i) s.size = (s.size << 8) | file[static_cast<std::size_t>(i)];
      s.lzma = {Bytes(file.begin() + 8, file.begin() + 13), Bytes(file.begin() + 13, file.end())};
      return s;
    }
  }
  const Bytes data = k.make();
  s.size = data.size();
  s.lzma = lzma_reference::sevenzip_lzma(data, archiver::LzmaProperties{}, k.dictionary, false);
  if (!cache.empty() && !s.lzma.packed.empty()) {
    fs::create_directories(cache);
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 8; ++i) out.put(static_cast<char>(s.size >> (8 * i)));
    out.write(reinterpret_cast<const char*>(s.lzma.properties.data()), 5);
    out.write(reinterpret_cast<const char*>(s.lzma.packed.data()), static_cast<std::streamsize>(s.lzma.packed.size()));
  }
  return s;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
  const std::string only = argc > 3 ? argv[3] : "";
  const std::string only_kind = argc > 4 ? argv[4] : "";
  std::vector<Kind> kinds;
  kinds.push_back({"text-like", [] { return gather({"/usr/include", "/usr/share/doc", "/usr/share/perl"}, 24 << 20, Pick::text_by_name); }, 8 << 20});
  kinds.push_back({"binary", [] { return gather({"/usr/bin", "/usr/lib/x86_64-linux-gnu"}, 24 << 20); }, 8 << 20});
  kinds.push_back({"libraries+docs", libraries_and_documentation, 16 << 20});
  kinds.push_back({"incompressible", [] { return noise(12 << 20); }, 8 << 20});
  kinds.push_back({"large dictionary", [] { return gather({"/usr/lib", "/usr/share"}, 48 << 20); }, 64u << 20});
  std::printf("%-17s %9s %9s %12s %12s %12s\n", "stream", "MiB", "packed", "ours MB/s", "lzma-dev MB/s",
              "ours/lzma-dev");
  unsigned sum = 0;
  for (const Kind& k : kinds) {
    if (!only_kind.empty() && k.name != only_kind) continue;
    const Stream stream = stream_of(k, argc > 2 ? argv[2] : "");
    const lzma_reference::LzmaStream& s = stream.lzma;
    if (s.packed.empty()) {
      std::fprintf(stderr, "7zz failed for %s\n", k.name.c_str());
      return 1;
    }
    const std::uint64_t size = stream.size;
    if (only == "ours" || only == "lzma-dev") {
      for (int r = 0; r < rounds; ++r)
        sum += only == "ours" ? decode_all<archiver::LzmaCore>(s, size)
                              : decode_all<lzma_reference::ReferenceLzmaCore>(s, size);
      continue;
    }
    (void)seconds<archiver::LzmaCore>(s, size, sum);  // warm-up of both
    (void)seconds<lzma_reference::ReferenceLzmaCore>(s, size, sum);
    std::vector<double> ours, theirs, ratios;
    for (int r = 0; r < rounds; ++r) {
      double a, b;
      if (r % 2 == 0) {
        a = seconds<archiver::LzmaCore>(s, size, sum);
        b = seconds<lzma_reference::ReferenceLzmaCore>(s, size, sum);
      } else {
        b = seconds<lzma_reference::ReferenceLzmaCore>(s, size, sum);
        a = seconds<archiver::LzmaCore>(s, size, sum);
      }
      ours.push_back(a);
      theirs.push_back(b);
      ratios.push_back(a / b);
    }
    const double mb = static_cast<double>(size) / 1e6;
    std::printf("%-17s %9.1f %9.1f %12.1f %12.1f %12.3f\n", k.name.c_str(), static_cast<double>(size) / (1 << 20),
                static_cast<double>(s.packed.size()) / (1 << 20), mb / median(ours), mb / median(theirs),
                median(ratios));
  }
  std::printf("(checksum %u)\n", sum);
  return 0;
}

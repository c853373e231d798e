// Arbitrary LZMA2 streams decoded three ways: on one thread, in blocks found in a file
// from the chunk headers, and in blocks read in order. All must end alike: the same
// bytes, or the same error after the same bytes as far as each got (how much comes out
// ahead of damage depends on how the input was buffered). Forged headers may make them
// fail, never disagree.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "codecs/lzma2_decoder.h"
#include "core/archive_error.h"
#include "core/random_access_file.h"

namespace {

// The first byte picks the dictionary (up to 1 MiB), the next three the unpack size (up
// to 4 MiB, past the size below which no blocks are looked for): claims past the data
// are what the block finders must survive.
constexpr std::size_t input_header_size = 4;
constexpr std::uint8_t largest_dictionary_code = 16;
constexpr std::uint8_t unpack_high_bits = 0x3F;
constexpr std::size_t thread_count = 4;
constexpr std::size_t piece = 1 << 16;

class BytesStream final : public archiver::InStream {
 public:
  BytesStream(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t read(std::uint8_t* out, std::size_t size) override {
    const std::size_t n = std::min(size, size_ - pos_);
    for (std::size_t i = 0; i < n; ++i) out[i] = data_[pos_ + i];
    pos_ += n;
    return n;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

struct Outcome {
  std::vector<std::uint8_t> out;
  std::optional<archiver::ErrorKind> error;
};

bool agree(const Outcome& a, const Outcome& b) {
  if (a.error != b.error) return false;
  if (!a.error) return a.out == b.out;
  const std::size_t common = std::min(a.out.size(), b.out.size());
  return std::equal(a.out.begin(), a.out.begin() + static_cast<std::ptrdiff_t>(common), b.out.begin());
}

Outcome decode(std::uint8_t code, archiver::InStreamPtr input, std::uint64_t size, std::size_t threads) {
  Outcome o;
  try {
    auto stream = archiver::make_lzma2_decoder({code}, std::move(input), size, threads);
    std::vector<std::uint8_t> scratch(piece);
    for (;;) {
      const auto got = stream->read_view(scratch.data(), scratch.size());
      if (got.empty()) break;
      o.out.insert(o.out.end(), got.begin(), got.end());
    }
  } catch (const archiver::ArchiveError& e) {
    o.error = e.kind();
  }
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < input_header_size) return 0;
  const std::uint8_t code = data[0] % (largest_dictionary_code + 1);
  const std::uint64_t unpack = std::uint64_t(data[1] & unpack_high_bits) << 16 | std::uint64_t{data[2]} << 8 | data[3];
  const std::uint8_t* packed = data + input_header_size;
  const std::size_t packed_size = size - input_header_size;
  const Outcome one = decode(code, std::make_unique<BytesStream>(packed, packed_size), unpack, 1);
  auto file = archiver::make_memory_file(data, size);
  const Outcome from_file = decode(code, archiver::make_range_stream(file, input_header_size, packed_size), unpack, thread_count);
  const Outcome in_order = decode(code, std::make_unique<BytesStream>(packed, packed_size), unpack, thread_count);
  if (!agree(from_file, one) || !agree(in_order, one)) __builtin_trap();
  return 0;
}

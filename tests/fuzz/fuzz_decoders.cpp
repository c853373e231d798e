// Every decoder a 7z coder may name but LZMA's over arbitrary bytes: none may crash,
// overrun or hang, and where a reference library decodes the same stream (zlib for
// Deflate, libbz2 for BZip2) to its end, ours must give the same bytes.
//
// Input: a method byte (low 4 bits: which decoder; high 4: the read size), for PPMd an
// order byte and a memory byte, then the packed stream.
#include <bzlib.h>
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "codecs/decoder_factory.h"
#include "core/archive_error.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t max_output = 1 << 20;  // of a reference's decoding
// Without a reference the size is made up: PPMd, for one, decodes any bytes at all, and
// a run should not spend itself on a megabyte of them.
constexpr std::size_t max_claimed = 1 << 16;
constexpr std::size_t read_sizes[16] = {1, 2, 3, 7, 16, 64, 255, 1000, 4096, 10000, 65536, 1 << 17, 1 << 18, 1 << 19, 1 << 20, 5};

struct Method {
  Bytes id;
  Bytes properties;
};

const Method methods[16] = {
    {{0x04, 0x01, 0x08}, {}},        // Deflate
    {{0x04, 0x01, 0x09}, {}},        // Deflate64
    {{0x04, 0x02, 0x02}, {}},        // BZip2
    {{0x03, 0x04, 0x01}, {}},        // PPMd: properties from the input
    {{0x07}, {}},                    // ARM
    {{0x08}, {}},                    // ARMT
    {{0x05}, {}},                    // PPC
    {{0x09}, {}},                    // SPARC
    {{0x06}, {}},                    // IA64
    {{0x0B}, {}},                    // RISC-V
    {{0x0B}, {0x02, 0x10, 0x00, 0x00}},  // RISC-V with a start offset
    {{0x02, 0x03, 0x02}, {}},        // Swap2
    {{0x02, 0x03, 0x04}, {}},        // Swap4
    {{0x04}, {}},                    // x86
    {{0x0A}, {}},                    // ARM64
    {{0x03}, {0x03}},                // Delta, distance 4
};

class MemoryStream final : public archiver::InStream {
 public:
  explicit MemoryStream(Bytes data) : data_(std::move(data)) {}
  std::size_t read(std::uint8_t* out, std::size_t size) override {
    const std::size_t n = std::min(size, data_.size() - pos_);
    std::copy_n(data_.data() + pos_, n, out);
    pos_ += n;
    return n;
  }

 private:
  Bytes data_;
  std::size_t pos_ = 0;
};

// Ours: the output, or nothing with ok false when it threw.
struct Decoded {
  bool ok = false;
  Bytes output;
};

Decoded ours(const Method& method, const Bytes& packed, std::uint64_t size, std::size_t read_size) {
  Decoded d;
  try {
    archiver::CoderSpec coder;
    coder.method_id = method.id;
    coder.properties = method.properties;
    std::vector<archiver::InStreamPtr> inputs;
    inputs.push_back(std::make_unique<MemoryStream>(packed));
    auto stream = archiver::make_decoder(coder, std::move(inputs), size, {});
    Bytes buffer(read_size);
    for (;;) {
      const std::size_t n = stream->read(buffer.data(), buffer.size());
      if (n == 0) break;
      if (n > buffer.size()) std::abort();
      d.output.insert(d.output.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
    }
    if (d.output.size() != size) std::abort();  // a decoder gives its unpack size or throws
    d.ok = true;
  } catch (const archiver::ArchiveError&) {
  } catch (const std::bad_alloc&) {
  }
  return d;
}

// The references' output, kept between runs: a megabyte mapped afresh each run would
// cost more than the decoding.
Bytes& reference_buffer() {
  static Bytes buffer(max_output);
  return buffer;
}

// zlib's raw inflate to the stream's end, or nothing.
bool zlib_inflate(const Bytes& packed, Bytes& out) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return false;
  out.resize(max_output);
  z.next_in = const_cast<Bytef*>(packed.data());
  z.avail_in = static_cast<uInt>(packed.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = inflate(&z, Z_FINISH);
  out.resize(out.size() - z.avail_out);
  inflateEnd(&z);
  return rc == Z_STREAM_END;
}

bool libbz2_decompress(const Bytes& packed, Bytes& out) {
  out.resize(max_output);
  unsigned size = static_cast<unsigned>(out.size());
  Bytes in = packed;
  const int rc = BZ2_bzBuffToBuffDecompress(reinterpret_cast<char*>(out.data()), &size,
                                            reinterpret_cast<char*>(in.data()), static_cast<unsigned>(in.size()), 0, 0);
  out.resize(size);
  return rc == BZ_OK;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  Method method = methods[data[0] & 0x0F];
  const std::size_t read_size = read_sizes[data[0] >> 4];
  std::size_t at = 1;
  if (method.id == Bytes{0x03, 0x04, 0x01}) {
    // Memory up to 1 MiB: the model's size comes from the claim, not from the input.
    const std::uint32_t memory = (1u << 11) << (data[2] % 10);
    method.properties = {static_cast<std::uint8_t>(2 + data[1] % 63), static_cast<std::uint8_t>(memory),
                         static_cast<std::uint8_t>(memory >> 8), static_cast<std::uint8_t>(memory >> 16),
                         static_cast<std::uint8_t>(memory >> 24)};
    at = 3;
  }
  const Bytes packed(data + at, data + size);

  Bytes& reference = reference_buffer();
  bool has_reference = false;
  if ((data[0] & 0x0F) == 0) has_reference = zlib_inflate(packed, reference);
  if ((data[0] & 0x0F) == 2) has_reference = libbz2_decompress(packed, reference);
  if (has_reference) {
    const Decoded d = ours(method, packed, reference.size(), read_size);
    // zlib's rules are RFC 1951's, as ours; libbz2 takes code sets that are
    // over-subscribed and blocks that are randomised, which ours refuses.
    if ((data[0] & 0x0F) == 0 && !d.ok) std::abort();
    if (d.ok && d.output != reference) std::abort();
    return 0;
  }
  // No reference: whatever the claimed size, no crash; a bounded output.
  const std::uint64_t claimed = (packed.size() * 8 + (data[1] << 4)) % max_claimed;
  (void)ours(method, packed, claimed, read_size);
  return 0;
}

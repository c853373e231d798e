// read_view hands out the same bytes as read(), exactly the unpack size, whether the
// decoder lends its window or copies into the scratch buffer; mixing the two calls
// keeps the order, and damaged data still fails.
#include <gtest/gtest.h>

#include <cstring>

#include "codec_test_support.h"
#include "core/archive_error.h"

using namespace codec_test;

namespace read_view_test {

// The .lzma file header is five property bytes followed by an eight-byte unpack size, and the raw
// stream starts after it.
constexpr std::size_t lzma_header_size = 13;
const Bytes lzma_id = {0x03, 0x01, 0x01};
const Bytes lzma2_id = {0x21};
const Bytes copy_id = {0x00};

struct Packed {
  Bytes method;
  Bytes properties;
  Bytes packed;
};

// Text, then 300000 bytes of noise, then text again: 1,100,000 bytes in all, far more than the 64
// KiB dictionaries used below.
Bytes mixed_data() {
  Bytes out = sample_data(600000, 3);
  const Bytes tail = noise(300000, 4);
  out.insert(out.end(), tail.begin(), tail.end());
  const Bytes more = sample_data(200000, 3);
  out.insert(out.end(), more.begin(), more.end());
  return out;
}

// Any method name other than lzma or lzma2 gives the copy coder, whose packed bytes are the data
// itself.
Packed pack(const std::string& method, const Bytes& data) {
  if (method == "lzma") {
    // A small dictionary so the window wraps while bytes are lent out.
    const Bytes file = run_tool("xz --format=lzma --lzma1=dict=64KiB -c \"$IN\" > \"$OUT\"", data);
    // The header's first five bytes become the coder properties and the bytes after the 13-byte
    // header are the packed stream.
    return {lzma_id, Bytes(file.begin(), file.begin() + 5), Bytes(file.begin() + lzma_header_size, file.end())};
  }
  if (method == "lzma2") {
    const Bytes packed = run_tool("xz --format=raw --lzma2=dict=64KiB -c \"$IN\" > \"$OUT\"", data);
    // lzma2 takes a single dictionary-size byte as its property, computed from the same 64 KiB the
    // tool was given.
    return {lzma2_id, {lzma2_dictionary_code(64 << 10)}, packed};
  }
  return {copy_id, {}, data};
}

// Builds a decoder with one input over the packed bytes; unpack_size bounds what it hands out,
// which the prefix test relies on.
archiver::InStreamPtr open(const Packed& p, std::uint64_t unpack_size) {
  archiver::CoderSpec coder;
  coder.method_id = p.method;
  coder.properties = p.properties;
  std::vector<archiver::InStreamPtr> inputs;
  inputs.push_back(memory_stream(p.packed));
  return archiver::make_decoder(coder, std::move(inputs), unpack_size, {});
}

// Alternates lent and copied reads of varying sizes to the end.
Bytes read_mixed(archiver::InStream& stream) {
  // Sizes range from 1 byte to 1 MiB, so some reads are far smaller and some far larger than the
  // 64 KiB window.
  static const std::size_t sizes[] = {1, 4096, 100000, 7, 1 << 20, 65536, 333};
  Bytes out, scratch;
  for (std::size_t i = 0;; ++i) {
    const std::size_t size = sizes[i % std::size(sizes)];
    scratch.assign(size, 0);
    std::size_t got;
    // Every third read is a copying read(); the other two are lent views, so the two kinds
    // alternate at changing offsets.
    if (i % 3 == 2) {
      got = stream.read(scratch.data(), size);
      out.insert(out.end(), scratch.begin(), scratch.begin() + got);
    } else {
      const auto view = stream.read_view(scratch.data(), size);
      got = view.size();
      out.insert(out.end(), view.begin(), view.end());
    }
    // Neither call may return more than was asked, and a zero result is taken as the end.
    EXPECT_LE(got, size);
    if (got == 0) return out;
  }
}

class ReadView : public ::testing::TestWithParam<const char*> {};

TEST_P(ReadView, SameBytesAsRead) {
  const Bytes data = mixed_data();
  const Packed p = pack(GetParam(), data);
  auto stream = open(p, data.size());
  EXPECT_EQ(read_mixed(*stream), data);
  std::uint8_t scratch[16];
  // After the end, further views stay empty instead of throwing.
  EXPECT_TRUE(stream->read_view(scratch, sizeof scratch).empty());
}

TEST_P(ReadView, StopsAtTheUnpackSize) {
  const Bytes data = mixed_data();
  const Packed p = pack(GetParam(), data);
  // 550003 bytes here, a cut inside the first text part that is not a multiple of any read size.
  const std::size_t prefix = data.size() / 2 + 3;
  auto stream = open(p, prefix);
  EXPECT_EQ(read_mixed(*stream), Bytes(data.begin(), data.begin() + prefix));
}

TEST_P(ReadView, TruncatedInputIsADataError) {
  const Bytes data = mixed_data();
  Packed p = pack(GetParam(), data);
  // For copy this leaves 550000 of the 1,100,000 bytes, so every decoder runs out of input before
  // the unpack size.
  p.packed.resize(p.packed.size() / 2);
  auto stream = open(p, data.size());
  try {
    read_mixed(*stream);
    ADD_FAILURE() << "no error";
  } catch (const archiver::ArchiveError& e) {
    EXPECT_EQ(e.kind(), archiver::ErrorKind::data_error) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Decoders, ReadView, ::testing::Values("lzma", "lzma2", "copy"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

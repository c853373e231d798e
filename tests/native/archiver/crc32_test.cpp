// CRC-32 (and its copying form) against published check values and a bit-at-a-time model, over every short
// length, start alignment and split point the table-driven loop treats differently.
#include "core/crc32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace crc32_test {

// Reference model: for each bit, the mask 0u - (c & 1) is all ones only when the low bit is set,
// so the constant is xored in just then; the register starts as all ones and is inverted at the
// end.
std::uint32_t bitwise_crc(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

struct KnownCrc {
  const char* text;
  std::uint32_t crc;
};

TEST(Crc32, KnownValues) {
  const KnownCrc cases[] = {
      {"", 0x00000000u},
      {"a", 0xE8B7BE43u},
      {"abc", 0x352441C2u},
      {"123456789", 0xCBF43926u},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
  };
  for (const auto& c : cases)
    EXPECT_EQ(archiver::crc32_of(reinterpret_cast<const std::uint8_t*>(c.text), std::strlen(c.text)), c.crc)
        << '"' << c.text << '"';
}

TEST(Crc32, EveryLengthAlignmentAndSplit) {
  std::vector<std::uint8_t> data(160);
  std::uint32_t x = 12345;
  // A linear congruential step, keeping its upper bits, fills the 160 bytes the same way on every
  // run.
  for (auto& b : data) b = std::uint8_t((x = x * 1103515245u + 12345u) >> 23);
  // Start offsets 0 to 15 and every length that fits in the 160 bytes.
  for (std::size_t start = 0; start < 16; ++start) {
    for (std::size_t length = 0; start + length <= data.size(); ++length) {
      const std::uint8_t* p = data.data() + start;
      const std::uint32_t expected = bitwise_crc(p, length);
      ASSERT_EQ(archiver::crc32_of(p, length), expected) << "start " << start << " length " << length;
      // Splits at 1, 7, 17 and half the length; resuming crc32_update from the head's result must
      // equal the one-pass CRC, so a result can seed the next call.
      for (std::size_t split : {std::size_t{1}, std::size_t{7}, std::size_t{17}, length / 2}) {
        if (split > length) continue;
        const std::uint32_t head = archiver::crc32_update(0, p, split);
        ASSERT_EQ(archiver::crc32_update(head, p + split, length - split), expected)
            << "start " << start << " length " << length << " split " << split;
        // One extra 0xA5 guard byte shows the copying form writes exactly length bytes.
        std::vector<std::uint8_t> copy(length + 1, 0xA5);
        const std::uint32_t copied_head = archiver::crc32_update_copy(0, p, split, copy.data());
        ASSERT_EQ(archiver::crc32_update_copy(copied_head, p + split, length - split, copy.data() + split),
                  expected);
        ASSERT_TRUE(std::equal(p, p + length, copy.begin())) << "start " << start << " length " << length;
        ASSERT_EQ(copy[length], 0xA5) << "wrote past the end";
      }
    }
  }
}

}  // namespace

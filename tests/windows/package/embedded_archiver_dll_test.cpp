// The library setup.exe carries, packed by the build: it inflates to the very file the
// build made, and a damaged block gives no bytes at all rather than a damaged library.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

#include "package/embedded_archiver_dll.h"
#include "platform/files.h"

namespace embedded_archiver_dll_test {

// The packed block as linked into the program, taken between its begin and end symbols.
Bytes packed_block() { return Bytes(embedded_archiver_dll_begin, embedded_archiver_dll_end); }

// The tests treat an empty result from inflate_archiver_library as the block being refused.
Bytes inflated(const Bytes& block) { return inflate_archiver_library(block.data(), block.size()); }

TEST(EmbeddedArchiverDll, InflatesToExactlyTheBuiltLibrary) {
  const Bytes built = read_whole_file(BUILT_ARCHIVER_DLL_PATH);
  ASSERT_GT(built.size(), 10000u);
  EXPECT_TRUE(embedded_archiver_dll_bytes() == built);
  EXPECT_EQ(embedded_archiver_dll_size(), built.size());
  // Packing has to at least halve the library's size.
  EXPECT_LT(packed_block().size(), built.size() / 2) << "the block is not packed";
}

TEST(EmbeddedArchiverDll, ADamagedBlockGivesNoBytes) {
  struct Damage {
    std::string name;
    std::function<void(Bytes&)> apply;
  };
  // Header offsets the damages use: CRC from 0, size from 4, LZMA properties from 8, compressed
  // stream from 13.
  const std::size_t crc = 0, size = 4, properties = 8, stream = 13;
  const Damage damages[] = {
      {"a flipped byte amid the stream", [](Bytes& b) { b[b.size() / 2] ^= 0x20; }},
      {"a flipped byte early in the stream", [&](Bytes& b) { b[stream + 40] ^= 0x01; }},
      {"a wrong CRC", [&](Bytes& b) { b[crc + 1] ^= 0x80; }},
      {"a size one byte short", [&](Bytes& b) { --b[size]; }},
      {"a size one byte long", [&](Bytes& b) { ++b[size]; }},
      {"a size beyond any library", [&](Bytes& b) { b[size + 3] = 0xFF; }},
      {"impossible LZMA properties", [&](Bytes& b) { b[properties] = 0xFF; }},
      {"the stream cut in half", [](Bytes& b) { b.resize(b.size() / 2); }},
      {"the header alone", [&](Bytes& b) { b.resize(stream); }},
      {"a header cut short", [&](Bytes& b) { b.resize(properties); }},
      {"nothing", [](Bytes& b) { b.clear(); }},
  };
  // The intact block inflates, so each empty result below comes from its one damage.
  ASSERT_FALSE(inflated(packed_block()).empty());
  for (const Damage& damage : damages) {
    Bytes block = packed_block();
    damage.apply(block);
    EXPECT_TRUE(inflated(block).empty()) << damage.name;
  }
}

}  // namespace

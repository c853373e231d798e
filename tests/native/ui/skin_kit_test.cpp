/*
 * Tests building a skin from per-slot material blobs, a stretch-mode list and per-slot on/off
 * flags, and reading the pictures back with skin_pictures. A slot comes back filled only if it is
 * switched on and has a material. Bytes that are no well-formed skin, including a cut-short one or
 * a bare material, read as all-empty slots, and material_picture likewise gives nothing for bytes
 * that are no material.
 */
#include <gtest/gtest.h>

#include "platform/ui/skin_kit.h"

namespace skin_kit_test {

// Every slot is switched on; the cases treat "1" as on and "0" as off.
const std::array<Text, skin_slot_count> all_on = {"1", "1", "1", "1", "1"};
// A single one-byte stretch-mode entry reused by every case; only the pictures are checked, never
// how this entry is read.
const std::vector<Bytes> stretch_mode = {Bytes{0x01}};

TEST(SkinKit, ASkinGivesBackEachPictureInItsSlot) {
  // The pictures begin with image-file signatures, but the checks only compare the bytes that come
  // back.
  const Bytes one{0xFF, 0xD8, 1}, three{0xFF, 0xD8, 3}, five{0x89, 'P', 'N', 'G'};
  const std::vector<Bytes> materials = {make_skin_material(one), make_skin_material({}),
                                        make_skin_material(three), make_skin_material({}),
                                        make_skin_material(five)};
  const SkinPictures pictures = skin_pictures(make_skin(materials, stretch_mode, all_on));
  EXPECT_EQ(pictures[0], one);
  EXPECT_TRUE(pictures[1].empty());
  EXPECT_EQ(pictures[2], three);
  EXPECT_TRUE(pictures[3].empty());
  EXPECT_EQ(pictures[4], five);
}

TEST(SkinKit, EmptyPicturesMakeAValidSkinWithEmptySlots) {
  const std::vector<Bytes> materials(skin_slot_count, make_skin_material({}));
  const Bytes skin = make_skin(materials, stretch_mode, all_on);
  EXPECT_FALSE(skin.empty());
  for (const Bytes& picture : skin_pictures(skin)) EXPECT_TRUE(picture.empty());
}

// Two materials for five slots: slot 2 is switched off and slots 3 to 5 have no material at all,
// so only slot 1 comes back.
TEST(SkinKit, ASlotSwitchedOffOrMissingStaysEmpty) {
  const std::vector<Bytes> materials = {make_skin_material({1}), make_skin_material({2})};
  const SkinPictures pictures = skin_pictures(make_skin(materials, stretch_mode, {"1", "0", "1", "1", "1"}));
  EXPECT_EQ(pictures[0], Bytes{1});
  EXPECT_TRUE(pictures[1].empty());
  EXPECT_TRUE(pictures[2].empty());
}

TEST(SkinKit, BytesThatAreNoSkinOrMaterialReadAsEmpty) {
  const Bytes skin = make_skin({make_skin_material({7, 7, 7})}, stretch_mode, all_on);
  // The skin cut two bytes short and the bare material must not be mistaken for a skin.
  const Bytes cases[] = {{}, {1, 2, 3}, Bytes(skin.begin(), skin.end() - 2), make_skin_material({7})};
  for (const Bytes& bytes : cases) {
    for (const Bytes& picture : skin_pictures(bytes)) EXPECT_TRUE(picture.empty());
  }
  EXPECT_TRUE(material_picture({9, 9}).empty());
  // A whole skin is not a material either, so it yields no picture.
  EXPECT_TRUE(material_picture(skin).empty());
}

}  // namespace

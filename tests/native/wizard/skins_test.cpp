/*
 * Checks apply_skin_bytes, which reads named sections from a skin file and turns them into skins
 * for the install, finish and progress units and a picture for the custom install button. The
 * helpers build files whose section names are a base plus a number and whose picture bytes repeat
 * that name, so a picture in the wrong slot shows as a wrong byte string. skin_pictures unpacks a
 * skin into its five slots for comparison. Tests cover full, partial, empty and placeholder
 * sections and a direct round trip through make_skin_from_pictures.
 */
#include <array>
#include <string>

#include "package/named_section.h"
#include "platform/ui/skin_kit.h"
#include "wizard/skins.h"
#include "wizard_fixture.h"

namespace skins_test {

// Distinct bytes per section, so each picture can be traced to its slot.
Bytes picture(const Text& section, int n) {
  return to_bytes("\xFF\xD8" + section + std::to_string(n));
}

Bytes skin_file(const std::vector<std::pair<Text, int>>& sections) {
  // A header line comes first, then one named section per pair, named base plus number and holding
  // that pair's picture.
  Bytes file = to_bytes("skin file\r\n");
  for (const auto& [base, n] : sections) {
    file = append_named_section(file, to_bytes(base + std::to_string(n)), picture(base, n));
  }
  return file;
}

class Skins : public WizardWindow {
 protected:
  static SkinPictures pictures_of(const Text& name) { return skin_pictures(unit(name).skin); }
};

TEST_F(Skins, AllSevenSectionsSkinTheFourUnitsInSlotOrder) {
  // Install sections 1 to 3 fill slots 0 to 2 in order. Progress sections 1, 2 and 3 land in slots
  // 0, 4 and 2, and the finish button shares the install skin value. The whole file is kept in
  // interface_pictures.
  const Bytes file = skin_file({{install_button_skin_section, 1}, {install_button_skin_section, 2},
                                {install_button_skin_section, 3}, {progress_skin_section, 1},
                                {progress_skin_section, 2},       {progress_skin_section, 3},
                                {custom_install_skin_section, 1}});
  apply_skin_bytes(file);

  const SkinPictures button = pictures_of(install_button_name);
  EXPECT_EQ(button[0], picture(install_button_skin_section, 1));
  EXPECT_EQ(button[1], picture(install_button_skin_section, 2));
  EXPECT_EQ(button[2], picture(install_button_skin_section, 3));
  EXPECT_TRUE(button[3].empty());
  EXPECT_TRUE(button[4].empty());
  EXPECT_EQ(unit(finish_button_name).skin, unit(install_button_name).skin);

  const SkinPictures bar = pictures_of(progress_bar_name);
  EXPECT_EQ(bar[0], picture(progress_skin_section, 1));
  EXPECT_TRUE(bar[1].empty());
  EXPECT_EQ(bar[2], picture(progress_skin_section, 3));
  EXPECT_TRUE(bar[3].empty());
  EXPECT_EQ(bar[4], picture(progress_skin_section, 2));

  EXPECT_EQ(unit(custom_install_button_name).picture, picture(custom_install_skin_section, 1));
  EXPECT_EQ(interface_pictures().skin_file, file);
  // Nothing else is skinned.
  EXPECT_TRUE(unit(page2_install_button_name).skin.empty());
  EXPECT_TRUE(unit(browse_button_name).skin.empty());
}

TEST_F(Skins, AMissingSectionLeavesItsSlotEmpty) {
  apply_skin_bytes(skin_file({{install_button_skin_section, 1}, {install_button_skin_section, 3}}));
  const SkinPictures button = pictures_of(install_button_name);
  EXPECT_EQ(button[0], picture(install_button_skin_section, 1));
  EXPECT_TRUE(button[1].empty());
  EXPECT_EQ(button[2], picture(install_button_skin_section, 3));
}

TEST_F(Skins, OnlyTheFirstCustomInstallPictureIsUsed) {
  // A byte is written first, and since only sections 2 and 3 exist, the empty result proves the
  // picture was replaced from a missing section 1.
  write_unit_property(unit_named(custom_install_button_name), super_button_picture_property, Bytes{1});
  apply_skin_bytes(skin_file({{custom_install_skin_section, 2}, {custom_install_skin_section, 3}}));
  EXPECT_TRUE(unit(custom_install_button_name).picture.empty());
}

TEST_F(Skins, NoSkinBytesGiveSkinsOfEmptyPicturesAndNothingFails) {
  // Even with no bytes, each of these units gets a skin value whose five slots are all empty.
  apply_skin_bytes({});
  for (const Text& name : {install_button_name, finish_button_name, progress_bar_name}) {
    EXPECT_FALSE(unit(name).skin.empty()) << name;  // a skin value, holding nothing
    for (const Bytes& slot : pictures_of(name)) EXPECT_TRUE(slot.empty()) << name;
  }
  EXPECT_EQ(unit(finish_button_name).skin, unit(install_button_name).skin);
  EXPECT_TRUE(unit(custom_install_button_name).picture.empty());
}

TEST_F(Skins, ASectionWrittenEmptyKeepsItsPlaceholderBytes) {
  Bytes file;
  // A section written with no picture yields {1, 2, 3} in slot 0, not an empty slot.
  write_named_section({}, to_bytes(install_button_skin_section + "1"), {}, file);
  apply_skin_bytes(file);
  EXPECT_EQ(pictures_of(install_button_name)[0], (Bytes{1, 2, 3}));
}

TEST_F(Skins, FivePicturesComeBackInTheirSlots) {
  // The round trip keeps slot order, and the empty third picture stays empty.
  const Bytes skin = make_skin_from_pictures({1}, {2}, {}, {4}, {5});
  const SkinPictures slots = skin_pictures(skin);
  EXPECT_EQ(slots[0], Bytes{1});
  EXPECT_EQ(slots[1], Bytes{2});
  EXPECT_TRUE(slots[2].empty());
  EXPECT_EQ(slots[3], Bytes{4});
  EXPECT_EQ(slots[4], Bytes{5});
}

}  // namespace

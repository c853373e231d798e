/*
 * Tests load_skin, which fills the window template's units with skin pictures. With an empty
 * argument it reads the skin file from setup_state's work directory. With an install directory it
 * reads the product name from that directory's uninst.ini and takes the skin bytes from that
 * product's uninstall registry value. Skin data is a series of named sections, each named by a
 * section prefix plus a digit. Each test starts from a freshly built template and a clean
 * skin-test work directory.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "engine/uninstall_record_texts.h"
#include "package/install_settings.h"
#include "package/named_section.h"
#include "package/setup_state.h"
#include "package/uninstall_key_texts.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/ignore_failure.h"
#include "platform/ini_file.h"
#include "platform/registry.h"
#include "platform/shell_folders.h"
#include "platform/ui/skin_kit.h"
#include "platform/ui/window_units.h"
#include "support/fresh_process_state.h"
#include "wizard/skins.h"
#include "wizard/window_template.h"
#include "wizard/wizard_texts.h"

namespace skin_source_test {

class SkinFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The template must be built first, because unit() looks units up in the unit model.
    build_window_template();
    work_dir_ = special_folder_path(special_folder_temp) + "skin-test\\";
    ignore_failure(delete_directory(work_dir_));  // may be missing
    ASSERT_TRUE(create_directory(work_dir_));
    // load_skin("") finds the skin file through this field.
    setup_state().work_dir = work_dir_;
  }
  void TearDown() override { ignore_failure(delete_directory(work_dir_)); }
  static const Unit& unit(const Text& name) { return *unit_model().unit(unit_named(name)); }
  FreshProcessState state_;
  Text work_dir_;
};

TEST_F(SkinFile, TheWorkDirectorysSkinFileSkinsTheUnits) {
  Bytes file = append_named_section({}, to_bytes(install_button_skin_section + "1"), {0xFF, 0xD8, 1});
  file = append_named_section(file, to_bytes(progress_skin_section + "2"), {0xFF, 0xD8, 2});
  file = append_named_section(file, to_bytes(custom_install_skin_section + "1"), {0xFF, 0xD8, 3});
  ASSERT_TRUE(write_whole_file(work_dir_ + skin_file_name, file));
  load_skin("");
  EXPECT_EQ(interface_pictures().skin_file, file);
  EXPECT_EQ(skin_pictures(unit(install_button_name).skin)[0], (Bytes{0xFF, 0xD8, 1}));
  // The finish button shares the install button's skin, so it shows the same picture.
  EXPECT_EQ(skin_pictures(unit(finish_button_name).skin)[0], (Bytes{0xFF, 0xD8, 1}));
  EXPECT_EQ(skin_pictures(unit(progress_bar_name).skin)[4], (Bytes{0xFF, 0xD8, 2}));
  // The custom install section goes into the unit's picture, not into its skin slots.
  EXPECT_EQ(unit(custom_install_button_name).picture, (Bytes{0xFF, 0xD8, 3}));
}

TEST_F(SkinFile, WithoutASkinFileTheUnitsGetEmptySkins) {
  load_skin("");
  EXPECT_TRUE(interface_pictures().skin_file.empty());
  for (const Bytes& slot : skin_pictures(unit(install_button_name).skin)) EXPECT_TRUE(slot.empty());
  // Even when every slot is empty, the finish and install buttons share one skin.
  EXPECT_EQ(unit(finish_button_name).skin, unit(install_button_name).skin);
}

// The uninstaller's copy finds the skin under the uninstall key of the product that the
// install directory's uninst.ini names.
TEST_F(SkinFile, AnInstallDirectoryTakesTheSkinFromTheProductsUninstallKey) {
  const Text product = "SkinTestProduct";
  ASSERT_TRUE(write_ini_value(work_dir_ + "uninst.ini", record_section, record_key_product_name,
                              product));
  const Bytes stored = append_named_section({}, to_bytes(install_button_skin_section + "2"), {0xFF, 0xD8, 7});
  ASSERT_TRUE(write_registry_item(registry_local_machine, uninstall_key_path + product + "\\" + value_skin,
                                  stored));
  // A skin file in the work directory is no longer the source.
  ASSERT_TRUE(write_whole_file(work_dir_ + skin_file_name, Bytes{1, 2, 3}));

  // The install directory is passed without its trailing backslash.
  load_skin(work_dir_.substr(0, work_dir_.size() - 1));
  // The key is deleted before the expectations run, so a failing check does not leave it behind;
  // the loaded state is already in memory.
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\SkinTestProduct");

  EXPECT_EQ(interface_pictures().skin_file, stored);
  EXPECT_EQ(skin_pictures(unit(install_button_name).skin)[1], (Bytes{0xFF, 0xD8, 7}));
  EXPECT_EQ(unit(finish_button_name).skin, unit(install_button_name).skin);
}

}  // namespace

// create_shortcuts on the real shell under wine64: the page-2 boxes of the window model,
// the desktop and programs folders and the profile moved into a scratch folder, the
// .lnk files read back through the shell's link object.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/shortcuts.h"
#include "engine/taskbar_pin.h"
#include "engine/install_run.h"
#include "engine/registry_list.h"
#include "engine_test_support.h"
#include "package/install_settings.h"
#include "package/shortcut_records.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/ignore_failure.h"
#include "platform/shell_folders.h"
#include "platform/ui/property_numbers.h"
#include "platform/ui/property_value.h"
#include "platform/ui/window_units.h"
#include "shell_link_reader.h"
#include "support/fresh_process_state.h"
#include "test_files.h"
#include "wizard/window_template.h"
#include "wizard/wizard_texts.h"

namespace shortcuts_test {

Text g(const std::string& utf8) { return utf8_to_gbk_text(utf8); }

const wchar_t user_shell_folders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
const Text quick_launch_tail = "\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch";

// A value of User Shell Folders for the test, and the one it replaced back afterwards.
class ShellFolderRedirect {
 public:
  // Opens the User Shell Folders key, or creates it, and keeps the current value of name_ and its
  // type. It then writes the scratch folder as REG_EXPAND_SZ, so the shell reports that folder for
  // this name until the destructor runs.
  ShellFolderRedirect(const wchar_t* name, const Text& folder) : name_(name) {
    RegCreateKeyExW(HKEY_CURRENT_USER, user_shell_folders, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key_,
                    nullptr);
    wchar_t old[MAX_PATH * 2] = {};
    DWORD size = sizeof old;
    DWORD type = 0;
    // had_ is true only when the query succeeds. The destructor uses it to choose between
    // restoring the old value and deleting the one written here.
    had_ = RegQueryValueExW(key_, name_, nullptr, &type, reinterpret_cast<BYTE*>(old), &size) == ERROR_SUCCESS;
    // size comes back in bytes, so it is divided into wide characters. old_ keeps exactly what was
    // stored, including any terminator, and the destructor writes that same byte count back.
    if (had_) old_.assign(old, size / sizeof(wchar_t));
    old_type_ = type;
    // The stored size counts one extra character, so the terminating null is written with the
    // path, as a string value needs.
    const std::wstring wide = to_wide(folder);
    RegSetValueExW(key_, name_, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                   static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
  }
  // Puts back the saved bytes under their original type. If the test created the value, it deletes
  // it instead. Either way it then closes the key opened in the constructor.
  ~ShellFolderRedirect() {
    if (had_) {
      RegSetValueExW(key_, name_, 0, old_type_, reinterpret_cast<const BYTE*>(old_.data()),
                     static_cast<DWORD>(old_.size() * sizeof(wchar_t)));
    } else {
      RegDeleteValueW(key_, name_);
    }
    RegCloseKey(key_);
  }
  // Copying is disabled because two owners of key_ would each restore the value and close the same
  // handle.
  ShellFolderRedirect(const ShellFolderRedirect&) = delete;
  ShellFolderRedirect& operator=(const ShellFolderRedirect&) = delete;

 private:
  // Not owned: callers pass string literals, which outlive the object.
  const wchar_t* name_;
  HKEY key_ = nullptr;
  bool had_ = false;
  DWORD old_type_ = REG_EXPAND_SZ;
  std::wstring old_;
};

// The user's profile as the environment names it, for the quick-launch folder.
class ProfileRedirect {
 public:
  explicit ProfileRedirect(const Text& folder) {
    wchar_t old[MAX_PATH * 2] = {};
    // GetEnvironmentVariableW returns 0 when USERPROFILE is unset, so had_ stays false in that
    // case.
    had_ = GetEnvironmentVariableW(L"USERPROFILE", old, MAX_PATH * 2) > 0;
    old_ = old;
    SetEnvironmentVariableW(L"USERPROFILE", to_wide(folder).c_str());
  }
  // Passing nullptr removes the variable, so a profile that was unset before the test is unset
  // again afterwards.
  ~ProfileRedirect() { SetEnvironmentVariableW(L"USERPROFILE", had_ ? old_.c_str() : nullptr); }
  ProfileRedirect(const ProfileRedirect&) = delete;
  ProfileRedirect& operator=(const ProfileRedirect&) = delete;

 private:
  bool had_ = false;
  std::wstring old_;
};

// Creates each missing ancestor, then the folder itself. The search starts at index 3 to pass over
// a drive root. For "C:\a\b" the prefixes made are "C:\a" and then "C:\a\b". It stops with false
// at the first folder it cannot create.
bool make_folders(const Text& path) {
  for (std::size_t at = path.find('\\', 3); at != Text::npos; at = path.find('\\', at + 1)) {
    const Text part = path.substr(0, at);
    if (!directory_exists(part) && !create_directory(part)) return false;
  }
  return directory_exists(path) || create_directory(path);
}

// Every .lnk file under folder, as paths relative to it, sorted.
void collect_links(const std::wstring& folder, const std::wstring& relative, std::vector<std::wstring>& out) {
  WIN32_FIND_DATAW found{};
  // The pattern "folder\*" lists every entry. The "." and ".." entries are skipped below so the
  // recursion cannot loop.
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  // A folder that is missing or cannot be listed adds nothing.
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    // Builds the path relative to the top folder. Example: "Desktop" then "App.lnk" gives
    // "Desktop\App.lnk".
    const std::wstring inner = relative.empty() ? name : relative + L"\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) collect_links(folder + L"\\" + name, inner, out);
    else if (name.size() > 4 && name.substr(name.size() - 4) == L".lnk") out.push_back(inner);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// Sorted so the result can be compared with an expected list whatever order the file system
// returns.
std::vector<std::wstring> links_under(const Text& folder) {
  std::vector<std::wstring> links;
  collect_links(to_wide(folder), L"", links);
  std::sort(links.begin(), links.end());
  return links;
}

std::string describe(const std::vector<std::wstring>& links) {
  std::string text;
  for (const std::wstring& link : links) {
    // The first call measures the UTF-8 length including the terminator. The string is sized one
    // less, and the second call writes the text with its terminator in the slot the string keeps
    // after its last character. A failed measure gives an empty line.
    const int size = WideCharToMultiByte(CP_UTF8, 0, link.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, link.c_str(), -1, utf8.data(), size, nullptr, nullptr);
    text += "  " + utf8 + "\n";
  }
  return text;
}

// Locations are joined with the full-width comma, with no separator at the end. Example: {A, B}
// gives "A，B".
ShortcutRecord record(const Text& name, const Text& file, const Text& arguments, const std::vector<Text>& locations) {
  ShortcutRecord r;
  r.name = name;
  r.file = file;
  r.arguments = arguments;
  for (std::size_t i = 0; i < locations.size(); ++i) r.locations += (i ? g("，") : Text()) + locations[i];
  return r;
}

void tick(const Text& box, bool ticked) {
  // Writes 1 or 0 into the box's ticked property in the window model. create_shortcuts reads that
  // property to decide which places get links.
  write_unit_property(unit_named(box), check_ticked_property, std::int64_t{ticked ? 1 : 0});
}

// Called by EnumWindows for each top-level window. It counts only visible windows of this process
// and returns TRUE so the enumeration runs to the end.
BOOL CALLBACK count_own_visible_window(HWND window, LPARAM count) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId() && IsWindowVisible(window)) ++*reinterpret_cast<DWORD*>(count);
  return TRUE;
}

// The caption of the status line, where create_shortcuts shows what it is making.
Text status_text() { return property_as_text(read_unit_property(unit_named(status_line_name), label_caption_property)); }

class ShortcutsTest : public ScratchFolder {
 protected:
  // Builds the scratch tree: Desktop, programs and quick-launch folders, and an install folder
  // with two small files to serve as link targets. It then redirects the shell to these folders
  // and checks that the shell really reports them.
  void SetUp() override {
    ScratchFolder::SetUp();
    desktop_ = path("Desktop");
    programs_ = path(g("程序"));
    profile_ = path("profile");
    quick_launch_ = profile_ + quick_launch_tail;
    install_ = path(g("安装"));
    other_ = path(g("其他"));
    tools_ = path(g("工具.d"));
    for (const Text& folder : {desktop_, programs_, quick_launch_, install_ + "\\bin", other_, tools_})
      ASSERT_TRUE(make_folders(folder)) << folder;
    ASSERT_TRUE(write_whole_file(install_ + "\\bin\\app.exe", {'M', 'Z'}));
    ASSERT_TRUE(write_whole_file(install_ + "\\editor.exe", {'M', 'Z'}));
    // Both registry redirects go into one vector, so TearDown undoes them together.
    desktop_redirect_.emplace_back(std::make_unique<ShellFolderRedirect>(L"Desktop", desktop_));
    desktop_redirect_.emplace_back(std::make_unique<ShellFolderRedirect>(L"Programs", programs_));
    profile_redirect_ = std::make_unique<ProfileRedirect>(profile_);
    // special_folder_path returns the folder with a trailing backslash, while get_quick_launch_dir
    // returns it without one.
    ASSERT_EQ(special_folder_path(special_folder_desktop), desktop_ + "\\") << "the shell ignores the redirect";
    ASSERT_EQ(special_folder_path(special_folder_programs), programs_ + "\\");
    ASSERT_EQ(get_quick_launch_dir(), quick_launch_);

    // The window template must exist before choose can tick its boxes and before status_text can
    // read the status line.
    build_window_template();
    install_settings().product_name = product_;
    install_settings().install_path = install_;
    install_settings().main_program = "bin\\app.exe";
    // The start-menu group folder where the App link and the uninstaller link are expected.
    start_menu_ = programs_ + "\\" + product_;
  }
  void TearDown() override {
    // The profile and the shell folders are restored before the scratch folder is removed, so the
    // shell no longer points into a deleted tree.
    profile_redirect_.reset();
    desktop_redirect_.clear();
    ScratchFolder::TearDown();
  }
  void choose(bool desktop, bool start_menu, bool quick_launch) {
    tick(desktop_box_name, desktop);
    tick(start_menu_box_name, start_menu);
    tick(quick_launch_box_name, quick_launch);
  }
  // Strips folder_ and the following backslash. Example: folder_ "C:\s" with
  // "C:\s\Desktop\App.lnk" gives "Desktop\App.lnk". It is only meaningful for paths under folder_.
  std::wstring relative(const Text& full) const { return to_wide(full.substr(folder_.size() + 1)); }

  FreshProcessState state_;
  RegistryImports imports_;
  const Text product_ = g("产品");
  Text desktop_, programs_, profile_, quick_launch_, install_, other_, tools_, start_menu_;
  std::vector<std::unique_ptr<ShellFolderRedirect>> desktop_redirect_;
  std::unique_ptr<ProfileRedirect> profile_redirect_;
};

TEST_F(ShortcutsTest, LinksFollowTheChoicesAndTheLocations) {
  const Text uninstaller_link = start_menu_ + "\\" + product_ + g(" 卸载程序.lnk");
  struct Case {
    const char* what;
    bool desktop, start_menu, quick_launch;
    bool with_main_program;
    std::vector<Text> expected;  // besides the links that every choice gets
  };
  // Each case sets the three boxes and whether a main program is set, and lists only the links
  // that depend on those choices.
  const Case cases[] = {
      {"every box ticked", true, true, true, true,
       {desktop_ + "\\App.lnk", start_menu_ + "\\App.lnk", uninstaller_link, quick_launch_ + "\\App.lnk"}},
      {"no box ticked", false, false, false, true, {}},
      {"quick launch without a main program still takes its links", false, false, true, false,
       {quick_launch_ + "\\App.lnk"}},
      {"start menu only", false, true, false, true, {start_menu_ + "\\App.lnk", uninstaller_link}},
      {"desktop only", true, false, false, true, {desktop_ + "\\App.lnk"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each may be missing: the case before may not have made it.
    ignore_failure(delete_directory(desktop_));
    // Clearing and recreating every target folder leaves only this case's links to be counted.
    ignore_failure(delete_directory(programs_));
    ignore_failure(delete_directory(quick_launch_));
    ignore_failure(delete_directory(other_));
    ignore_failure(delete_directory(tools_));
    for (const Text& folder : {desktop_, programs_, quick_launch_, other_, tools_}) ASSERT_TRUE(make_folders(folder));
    // An empty main program checks that the quick-launch choice does not depend on it.
    install_settings().main_program = c.with_main_program ? "bin\\app.exe" : "";
    // Records are replaced on each pass, so every case starts from the same five records.
    shortcut_records() = {
        record("App", "bin\\app.exe", "-a", {desktop_ + "\\", start_menu_, quick_launch_, other_}),
        record("Editor 2.0", "editor.exe", "", {tools_}),
        // Another letter case is another folder to the rules, used whatever the choice.
        record("Upper", "editor.exe", "", {path("DESKTOP")}),
        // A folder that is missing is passed over; the next location follows.
        record("Gone", "editor.exe", "", {path(g("不存在")) + "\\sub", other_}),
        record("Missing", "missing.exe", "", {other_, desktop_}),
    };
    choose(c.desktop, c.start_menu, c.quick_launch);
    create_shortcuts(install_run(imports_));

    std::vector<Text> expected = c.expected;
    // These links come from locations that are not tied to a box, so every case expects them.
    // "Missing" is absent because its target file does not exist.
    for (const Text& always : {other_ + "\\App.lnk", tools_ + "\\Editor 2.0.lnk", desktop_ + "\\Upper.lnk",
                               other_ + "\\Gone.lnk"})
      expected.push_back(always);
    std::vector<std::wstring> wanted;
    for (const Text& link : expected) wanted.push_back(relative(link));
    std::sort(wanted.begin(), wanted.end());
    // Scanning the whole scratch folder also catches a link made in a place no case names.
    const std::vector<std::wstring> made = links_under(folder_);
    EXPECT_EQ(made, wanted) << "made:\n" << describe(made) << "wanted:\n" << describe(wanted);
    // The missing target shows no status text: the last one is the last link made.
    EXPECT_EQ(status_text(), g("创建快捷方式: ") + other_ + "\\Gone");
  }
}

TEST_F(ShortcutsTest, LinkFieldsReadBack) {
  // The App arguments carry GBK text, to check that non-ASCII arguments survive in the link. The
  // Editor location ends in a backslash, yet the link is still made directly in tools_.
  shortcut_records() = {record("App", "bin\\app.exe", "-a " + g("参数"), {other_}),
                        record("Editor 2.0", "editor.exe", "", {tools_ + "\\"})};
  // Only the start-menu box is ticked, so the uninstaller link exists to be read.
  choose(false, true, false);
  create_shortcuts(install_run(imports_));
  struct Case {
    Text link, target, arguments, directory;
  };
  // Each link's working directory is the folder of its target.
  const Case cases[] = {
      {other_ + "\\App.lnk", install_ + "\\bin\\app.exe", "-a " + g("参数"), install_ + "\\bin"},
      {tools_ + "\\Editor 2.0.lnk", install_ + "\\editor.exe", "", install_},
      // Its target is written after the shortcuts.
      {start_menu_ + "\\" + product_ + g(" 卸载程序.lnk"), install_ + "\\uninst.exe", "", install_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const ShellLinkFields read = read_shell_link(to_wide(c.link));
    ASSERT_TRUE(read.loaded);
    EXPECT_EQ(read.target, to_wide(c.target));
    EXPECT_EQ(read.arguments, to_wide(c.arguments));
    EXPECT_EQ(read.working_directory, to_wide(c.directory));
    // create_shortcuts leaves the link description empty.
    EXPECT_EQ(read.description, L"");
  }
}

TEST_F(ShortcutsTest, StartMenuFolderThatExistsIsUsedAsItIs) {
  // The group folder exists beforehand and holds a file. The run must use the folder and keep that
  // file.
  ASSERT_TRUE(create_directory(start_menu_));
  ASSERT_TRUE(write_whole_file(start_menu_ + "\\readme.txt", {'r'}));
  choose(false, true, false);
  create_shortcuts(install_run(imports_));
  // The uninstaller link is the only one expected under the existing group folder.
  EXPECT_EQ(links_under(start_menu_), (std::vector<std::wstring>{to_wide(product_ + g(" 卸载程序.lnk"))}));
  EXPECT_TRUE(path_exists(start_menu_ + "\\readme.txt"));
}

// Wine's shell offers no pin verb: pinning and unpinning do nothing and show nothing.
TEST_F(ShortcutsTest, PinRoadWithoutAPinVerbDoesNothing) {
  struct Case {
    const char* what;
    Text folder, file;
  };
  // These cases cover a real target, a missing file, a missing folder, and empty names.
  const Case cases[] = {
      {"the main program", install_, "bin\\app.exe"},
      {"a file that is missing", install_, "nothing.exe"},
      {"a folder that is missing", path(g("不存在")), "app.exe"},
      {"no folder", "", ""},
  };
  // Snapshot of the links, so any link that pinning or unpinning adds would show up as a
  // difference.
  const std::vector<std::wstring> before = links_under(folder_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both directions are run for each case, so neither pinning nor unpinning may open anything.
    invoke_taskbar_pin_verb(c.folder, c.file, true);
    invoke_taskbar_pin_verb(c.folder, c.file, false);
  }
  EXPECT_EQ(links_under(folder_), before);
  // No message or window of any kind was opened by the walk.
  DWORD own_windows = 0;
  // Counts visible windows of this process after the walk. A message box or dialog from the walk
  // would make the count nonzero.
  EnumWindows(count_own_visible_window, reinterpret_cast<LPARAM>(&own_windows));
  EXPECT_EQ(own_windows, 0u);
}

// The older form puts "Application Data" in place of "AppData\Roaming" under the same profile.
TEST_F(ShortcutsTest, QuickLaunchFolderFallsBackToTheOlderForm) {
  const Text older = profile_ + "\\Application Data\\Microsoft\\Internet Explorer\\Quick Launch";
  EXPECT_EQ(get_quick_launch_dir(), quick_launch_);
  // Once the newer folder is gone, the lookup moves to the older form.
  ASSERT_TRUE(delete_directory(quick_launch_));
  // Returned whether or not it exists.
  EXPECT_EQ(get_quick_launch_dir(), older);
  // After the older folder is created, it is still the one returned.
  ASSERT_TRUE(make_folders(older));
  EXPECT_EQ(get_quick_launch_dir(), older);
  // A file of the newer name is no folder.
  ASSERT_TRUE(write_whole_file(quick_launch_, {'x'}));
  EXPECT_EQ(get_quick_launch_dir(), older);
}

}  // namespace

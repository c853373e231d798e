/*
 * Supplies helpers for the package-reader tests. data_ini_reader turns INI text into a
 * SettingReader callback, and the gbk namespace holds the GBK bytes of the section names, key
 * names and words the readers look for. Tests build INI text from these constants and query it
 * through the reader, so the names in the file and the names the code asks for are the same bytes.
 */
#pragma once
// A data.ini given as text, read through the real profile parser.
#include <memory>

#include "package/setting_reader.h"
#include "platform/profile_index.h"

// The text is parsed into an index once, and the returned lambda shares ownership of it, so the
// index lives as long as any copy of the reader. Each call looks up one section and key and gives
// empty text when either is missing.
inline SettingReader data_ini_reader(const Text& file) {
  auto index = std::make_shared<ProfileIndex>(to_bytes(file));
  return [index](const Text& section, const Text& key) { return profile_value(*index, section, key); };
}

// GBK spellings of the settings' words.
namespace gbk {
// Only zhen counts as true; jia and shi serve as values that are not true.
inline const Text zhen = "\xd5\xe6";  // 真
inline const Text jia = "\xbc\xd9";   // 假
inline const Text shi = "\xca\xc7";   // 是
inline const Text comma = "\xa3\xac"; // ，
// One count key name serves both the shortcut and run-command sections, and each section holds its
// own count.
inline const Text count = "\xd3\xfb\xd4\xcb\xd0\xd0\xb5\xc4\xb4\xce\xca\xfd";  // 欲运行的次数
inline const Text shortcuts = "\xd0\xc2\xbd\xa8\xbf\xec\xbd\xdd\xb7\xbd\xca\xbd\xb2\xce\xca\xfd";  // 新建快捷方式参数
inline const Text shortcut_name = "\xb2\xce\xca\xfd\xbf\xec\xbd\xdd\xb7\xbd\xca\xbd\xc3\xfb";  // 参数快捷方式名
inline const Text shortcut_file = "\xb2\xce\xca\xfd\xce\xc4\xbc\xfe\xc3\xfb";  // 参数文件名
inline const Text shortcut_arguments = "\xb2\xce\xca\xfd\xc3\xfc\xc1\xee\xd0\xd0";  // 参数命令行
inline const Text shortcut_locations = "\xb2\xce\xca\xfd\xc9\xfa\xb3\xc9\xce\xbb\xd6\xc3";  // 参数生成位置
inline const Text shortcut_remove = "\xb2\xce\xca\xfd\xca\xc7\xb7\xf1\xd0\xb6\xd4\xd8";  // 参数是否卸载
inline const Text main_section = "\xcd\xea\xb3\xc9\xba\xf3\xd1\xa1\xcf\xee_\xd6\xf7\xd4\xcb\xd0\xd0\xb3\xcc\xd0\xf2";  // 完成后选项_主运行程序
inline const Text file_section = "\xcd\xea\xb3\xc9\xba\xf3\xd1\xa1\xcf\xee_\xd6\xb4\xd0\xd0\xb3\xcc\xd0\xf2";  // 完成后选项_执行程序
inline const Text web_section = "\xcd\xea\xb3\xc9\xba\xf3\xd1\xa1\xcf\xee_\xb7\xc3\xce\xca\xcd\xf8\xc2\xe7";  // 完成后选项_访问网络
inline const Text show = "\xcf\xd4\xca\xbe";  // 显示
inline const Text file_path = "\xce\xc4\xbc\xfe\xc2\xb7\xbe\xb6";  // 文件路径
inline const Text web_address = "\xcd\xf8\xd2\xb3\xb5\xd8\xd6\xb7";  // 网页地址
inline const Text option_title = "\xd1\xa1\xcf\xee\xb1\xea\xcc\xe2";  // 选项标题
inline const Text run_word = "\xd4\xcb\xd0\xd0 ";  // 运行 (and a blank)
// The install-location placeholder, percent signs included, that finish-option targets begin with.
inline const Text install_location = "%\xb0\xb2\xd7\xb0\xb0\xfc\xb0\xb2\xd7\xb0\xce\xbb\xd6\xc3%";  // %安装包安装位置%
// after_extract and uninstall_run are section names; the run_ keys below are numbered per entry.
inline const Text after_extract = "\xbd\xe2\xd1\xb9\xba\xf3\xd4\xcb\xd0\xd0\xb5\xc4\xb2\xce\xca\xfd";  // 解压后运行的参数
inline const Text uninstall_run = "\xd0\xb6\xd4\xd8\xca\xb1\xd4\xcb\xd0\xd0\xc3\xfc\xc1\xee";  // 卸载时运行命令
inline const Text run_external = "\xca\xc7\xb7\xf1\xcd\xe2\xb2\xbf\xd4\xcb\xd0\xd0";  // 是否外部运行
inline const Text run_command = "\xb2\xce\xca\xfd\xd4\xcb\xd0\xd0\xce\xc4\xbc\xfe\xc3\xfb";  // 参数运行文件名
inline const Text run_hide = "\xca\xc7\xb7\xf1\xd2\xfe\xb2\xd8\xb4\xb0\xbf\xda";  // 是否隐藏窗口
inline const Text run_wait = "\xca\xc7\xb7\xf1\xb5\xc8\xb4\xfd\xb7\xb5\xbb\xd8";  // 是否等待返回
}  // namespace gbk

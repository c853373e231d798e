#pragma once
// uninst.ini, the uninstall record, as GBK bytes (the comment shows each one): its name in
// the install directory, the head section and its keys, and the named sections of its
// lists. The version key and the uninstall-time commands keep data.ini's words
// (package/data_ini_texts.h), the uninstaller's name is the uninstall key's
// (package/uninstall_key_texts.h).
#include "package/data_ini_texts.h"
#include "platform/text_constant.h"

SETUP_TEXT(record_file_suffix, "\\uninst.ini");
SETUP_TEXT(record_section, "\xc4\xab\xc0\xf9\xc8\xed\xbc\xfe\xd0\xb6\xd4\xd8\xc5\xe4\xd6\xc3");  // 墨砾软件卸载配置
SETUP_TEXT(record_key_product_name, "\xc8\xed\xbc\xfe\xc3\xfb\xb3\xc6");  // 软件名称
inline const Text& record_key_version = key_version;  // 软件版本, data.ini's word
SETUP_TEXT(record_key_install_dir, "\xd0\xb6\xd4\xd8\xc2\xb7\xbe\xb6");  // 卸载路径
SETUP_TEXT(record_key_shortcut_count, "\xbf\xec\xbd\xdd\xb7\xbd\xca\xbd\xb8\xf6\xca\xfd");  // 快捷方式个数
SETUP_TEXT(record_key_shortcut, "\xbf\xec\xbd\xdd\xb7\xbd\xca\xbd");  // 快捷方式
SETUP_TEXT(record_registry_section, "\xd0\xb6\xd4\xd8\xd7\xa2\xb2\xe1\xb1\xed");  // 卸载注册表
// The file list's named section: the same word as the key of the install directory.
inline const Text& installed_files_section = record_key_install_dir;

#pragma once
// The product's uninstall key and its values, as GBK bytes (the comment shows each one):
// written by the install, read by the next install's offer, the uninstaller and the
// removal.
#include "platform/bytes.h"

inline const Text uninstall_key_path = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
inline const Text uninstall_string_value = "UninstallString";
// The uninstaller beside the record in the install directory, as UninstallString ends.
inline const Text uninstaller_file_suffix = "\\uninst.exe";
inline const Text value_display_icon = "DisplayIcon";
inline const Text value_company = "banquan";
inline const Text value_display_name = "DisplayName";
inline const Text value_display_version = "DisplayVersion";
inline const Text value_small_picture = "\xbd\xe7\xc3\xe6\xd0\xa1\xcd\xbc\xc6\xac";  // 界面小图片
inline const Text value_big_picture = "\xbd\xe7\xc3\xe6\xb4\xf3\xcd\xbc\xc6\xac";  // 界面大图片
inline const Text value_skin = "z\xc6\xa4\xb7\xf4";  // z皮肤
// SHA-256 of the record's removal lists, written once the record is complete.
inline const Text value_removal_digest = "RemovalListsSha256";

#pragma once
// The product's uninstall key and its values, as GBK bytes (the comment shows each one):
// written by the install, read by the next install's offer, the uninstaller and the
// removal.
#include "platform/text_constant.h"

SETUP_TEXT(uninstall_key_path, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");
SETUP_TEXT(uninstall_string_value, "UninstallString");
// The uninstaller beside the record in the install directory, as UninstallString ends.
SETUP_TEXT(uninstaller_file_suffix, "\\uninst.exe");
SETUP_TEXT(value_display_icon, "DisplayIcon");
SETUP_TEXT(value_company, "banquan");
SETUP_TEXT(value_display_name, "DisplayName");
SETUP_TEXT(value_display_version, "DisplayVersion");
SETUP_TEXT(value_small_picture, "\xbd\xe7\xc3\xe6\xd0\xa1\xcd\xbc\xc6\xac");  // 界面小图片
SETUP_TEXT(value_big_picture, "\xbd\xe7\xc3\xe6\xb4\xf3\xcd\xbc\xc6\xac");  // 界面大图片
SETUP_TEXT(value_skin, "z\xc6\xa4\xb7\xf4");  // z皮肤
// SHA-256 of the record's removal lists, written once the record is complete.
SETUP_TEXT(value_removal_digest, "RemovalListsSha256");

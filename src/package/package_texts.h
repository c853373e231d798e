#pragma once
// The package subsystem's own texts, as GBK bytes (the comment shows each one).
#include "platform/bytes.h"

inline const Text config_field_start_marker = "VUQ-mark=\xc5\xe4\xd6\xc3\xb0\xfc" "A";  // VUQ-mark=配置包A
inline const Text config_field_end_marker = "VUQ-mark=\xc5\xe4\xd6\xc3\xb0\xfc" "B";  // VUQ-mark=配置包B
inline const Text config_resource_type = "\xe1\xb0\xd6\xdb\xb0\xb2\xd7\xb0\xb0\xfc\xc5\xe4\xd6\xc3";  // 岚舟安装包配置
inline const Text package_mode_install = "vuq-1";  // vuq-1
inline const Text package_mode_uninstall = "vuq-2";  // vuq-2
inline const Text preview_argument = "test";  // test
inline const Text option_direct_install = "-jp";  // -jp
inline const Text option_background_install = "-hp";  // -hp
inline const Text option_hide_finish_page = "-hideend";  // -hideend
inline const Text install_mode_normal = "\xd5\xfd\xb3\xa3\xb0\xb2\xd7\xb0";  // 正常安装
inline const Text install_mode_direct = "\xd6\xb1\xbd\xd3\xb0\xb2\xd7\xb0";  // 直接安装
inline const Text install_mode_background = "\xba\xf3\xcc\xa8\xb0\xb2\xd7\xb0";  // 后台安装
inline const Text config_archive_file_name = "data.7z";  // data.7z
inline const Text archiver_dll_file_name = "7-zip32.dll";  // 7-zip32.dll

constexpr int config_resource_id = 100;

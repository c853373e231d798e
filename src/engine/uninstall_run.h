#pragma once
// The uninstall run behind the 立即卸载 button: the uninstall-time commands, then the
// removal.
#include <cstdint>

#include <vector>

#include "engine/removal_lists.h"
#include "platform/bytes.h"

// Page 3, the record's lists read, the commands run, then remove_installed_product.
void run_uninstall();

// The uninstall-time command list of uninst.ini, read whole and then run in order. At
// most 999 entries, as many as the record holds; a larger count runs the first 999.
void run_uninstall_commands();
void run_uninstall_commands(const std::vector<UninstallCommand>& commands);

// A key of [卸载时运行命令] of the install directory's uninst.ini; empty when absent.
Text read_uninst_ini_run_setting(const Text& key);

// 快捷方式n of [墨砾软件卸载配置] of the install directory's uninst.ini; empty when absent.
Text read_uninstall_shortcut_list(std::int32_t n);

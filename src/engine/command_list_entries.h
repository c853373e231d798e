#pragma once
// What the command lists turn into: the command texts run after extraction, and the
// record of the uninstall-time list in uninst.ini's [卸载时运行命令].
#include "engine/setting_pair.h"
#include "package/run_command_list.h"

// No command at all: empty or blanks only. Such an entry runs nothing.
bool is_empty_command(const Text& command);

// The command exactly as written when external is "真"; otherwise it lies in the install
// directory: quote, install_path, quote, backslash, command. Empty for an empty command.
Text after_extract_command_text(const Text& external, const Text& command, const Text& install_path);

// 欲运行的次数 first, then 是否外部运行i, 参数运行文件名i, 是否隐藏窗口i, 是否等待返回i.
SettingPairs uninstall_command_settings(const RunCommandList& list);

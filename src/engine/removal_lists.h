#pragma once
// What a removal acts on, as an uninstall record gives it, and the bytes of the digest
// that vouches for it. The install keeps that digest in the product's uninstall key,
// which only an administrator can change, so an edit of uninst.ini (a file in the install
// folder) no longer matches it.
#include <vector>

#include "platform/bytes.h"
#include "platform/text.h"

// One entry of [卸载时运行命令], its four texts as the record holds them.
struct UninstallCommand {
  Text external;
  Text command;
  Text hide_window;
  Text wait_for_exit;
};

struct RemovalLists {
  TextArray file_lines;      // 卸载路径
  TextArray registry_lines;  // 卸载注册表
  TextArray shortcut_paths;  // 快捷方式1 to 快捷方式个数, split at "，"
  std::vector<UninstallCommand> commands;
};

// A form tag, then each list as its count and each text as its byte length and bytes, so
// that no two different sets of lists give the same bytes.
Bytes removal_digest_input(const RemovalLists& lists);

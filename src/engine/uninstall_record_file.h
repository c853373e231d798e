#pragma once
// uninst.ini of one install directory: the one place that knows its path and layout.
// The install writes it in steps (the head, the registry lines, the uninstall-time
// commands, the file list); the uninstaller's start, the uninstall run and the removal
// read it back whole. Its bytes stay as the install has always written them: installed
// products and the digest in their uninstall key rely on them.
#include "engine/removal_lists.h"
#include "engine/setting_pair.h"
#include "platform/bytes.h"

// What an uninst.ini holds, as the uninstaller reads it.
struct UninstallRecordContents {
  Text product_name;
  Text version;
  // The install directory as the install wrote it (the relaunched copy is told it).
  Text recorded_directory;
  RemovalLists lists;
};

class UninstallRecord {
 public:
  explicit UninstallRecord(const Text& install_directory);

  // install_directory + "\uninst.ini".
  const Text& path() const { return path_; }

  // [墨砾软件卸载配置], key by key in order.
  void write_head(const SettingPairs& settings) const;
  // One key of [卸载时运行命令].
  void write_command_setting(const Text& key, const Text& value) const;
  // The named sections 卸载注册表 and 卸载路径, each replacing one an earlier install
  // left. False when the record could not be written.
  [[nodiscard]] bool write_registry_lines(const Text& lines) const;
  [[nodiscard]] bool write_file_list(const Text& lines) const;

  // The head's three values and the removal's lists (at most 999 of each kind).
  UninstallRecordContents read() const;

 private:
  Text path_;
};

// The record's path and the uninstaller's beside it, for install_directory.
Text uninstall_record_path(const Text& install_directory);
Text uninstaller_path(const Text& install_directory);

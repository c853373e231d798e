#pragma once
// The command text of the setup program, e.g.
//   x  "C:\a b\setup.exe" -hide -y "C:\Prod\" * -p""
// "x" keeps folders, "e" drops them; the first plain token is the archive, a token
// ending in a backslash the target directory, the others select entries ("*" all).
// A quote inside a quoted item is written twice: -p"pass""word".
#include <string>
#include <string_view>
#include <vector>

namespace archiver {

struct ExtractCommand {
  bool keep_paths = true;
  bool overwrite = false;
  std::u16string archive_path;
  std::u16string target_dir;  // no trailing separator; empty: the current directory
  std::vector<std::u16string> patterns;  // empty: every entry
  std::u16string password;
};

// GBK text in; throws ArchiveError(bad_command) on text it cannot take.
ExtractCommand parse_extract_command(std::string_view gbk_text);

}  // namespace archiver

#pragma once
// The portable part of the archiver test fixtures, shared by the native tests and the
// Windows tests under wine64: temporary folders, whole files, and SevenZip called with
// the command text the setup program sends.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace archiver_test {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const;  // name in UTF-8

 private:
  fs::path path_;
};

void write_file(const fs::path& path, const std::string& bytes);
std::string read_file(const fs::path& path);

// The path as UTF-8 text, whatever the system's own encoding.
std::string utf8_of(const fs::path& path);

// The caller's command text, built as the setup program builds it (UTF-8 here,
// converted to GBK before the call); quotes inside the password are doubled.
std::string caller_command(char verb, const fs::path& archive, const fs::path& target, const std::string& password,
                           const std::vector<std::string>& names = {});
// SevenZip with a UTF-8 command text.
int sevenzip(const std::string& command_utf8);

}  // namespace archiver_test

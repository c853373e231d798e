#pragma once
// Shared fixtures of the archiver tests: temporary folders, source trees, archives
// made by 7zz, hand-written archives, and SevenZip called with a command text.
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
  fs::path operator/(const std::string& name) const { return path_ / fs::path(name); }

 private:
  fs::path path_;
};

int run_shell(const std::string& command);
std::string quoted(const fs::path& p);

void write_file(const fs::path& path, const std::string& bytes);
std::string read_file(const fs::path& path);
std::string random_bytes(std::size_t size, std::uint32_t seed);
std::string text_bytes(std::size_t size, std::uint32_t seed);

// Trees the 7zz cases are made from.
void make_mixed_tree(const fs::path& root);      // text, binary, empty file and folder, deep, names, read-only
void make_program_tree(const fs::path& root);    // .exe/.dll-like files of real machine code

// Runs 7zz a in source with the given switches; returns the archive path.
fs::path make_7z(const fs::path& source, const fs::path& archive, const std::string& switches);

// One line per entry below root: path, type, size, CRC of the contents, permission
// bits and modification time; sorted, so two trees compare as text.
std::string describe_tree(const fs::path& root, bool with_times = true);

// The caller's command text, built as the setup program builds it (UTF-8 here,
// converted to GBK before the call).
std::string caller_command(char verb, const fs::path& archive, const fs::path& target, const std::string& password,
                           const std::vector<std::string>& names = {});
// SevenZip with a UTF-8 command text.
int sevenzip(const std::string& command_utf8);

// A Copy-method archive with a plain header, written byte by byte, for names and
// attributes that 7zz refuses to store.
struct HandEntry {
  std::u16string name;
  std::string data;
  bool is_directory = false;
  bool has_attributes = false;
  std::uint32_t attributes = 0;
};
std::string make_hand_archive(const std::vector<HandEntry>& entries);

}  // namespace archiver_test

#include "archive_test_support.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>

#include "core/crc32.h"

namespace archiver_test {

int run_shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const fs::path& p) {
  std::string s(1, '\'');
  s += p.string();
  s += '\'';
  return s;
}

std::string random_bytes(std::size_t size, std::uint32_t seed) {
  std::mt19937 gen(seed);
  std::string s(size, '\0');
  for (auto& c : s) c = char(gen());
  return s;
}

std::string text_bytes(std::size_t size, std::uint32_t seed) {
  static const char* kWords[] = {"setup ", "install ", "folder ", "archive ", "\r\n", "value=", "1234 ", "路径 "};
  std::mt19937 gen(seed);
  std::string s;
  while (s.size() < size) s += kWords[gen() % 8];
  s.resize(size);
  return s;
}

void make_mixed_tree(const fs::path& root) {
  write_file(root / "readme.txt", text_bytes(20000, 1));
  write_file(root / "data" / "random.bin", random_bytes(300000, 2));
  write_file(root / "data" / "empty.dat", "");
  fs::create_directories(root / "empty folder");
  write_file(root / "a" / "b" / "c" / "d" / "e" / "f" / "g" / "deep.txt", text_bytes(3000, 3));
  write_file(root / fs::path("中文目录") / fs::path("说明.txt"), text_bytes(5000, 4));
  write_file(root / fs::path("emoji 😀.txt"), "smile");
  write_file(root / "locked.txt", "read only");
  fs::permissions(root / "locked.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

void make_program_tree(const fs::path& root) {
  // Real x86-64 code, so 7zz picks its executable filters.
  const std::string code = read_file("/proc/self/exe");
  write_file(root / "bin" / "setup.exe", code.substr(0, std::min<std::size_t>(code.size(), 900000)));
  write_file(root / "bin" / "helper.dll", code.substr(code.size() / 3, 200000));
  write_file(root / "doc" / "notes.txt", text_bytes(40000, 5));
}

fs::path make_7z(const fs::path& source, const fs::path& archive, const std::string& switches) {
  std::string cmd = "cd ";
  cmd += quoted(source);
  cmd += " && 7zz a -bso0 -bsp0 -bse0 " + switches + " " + quoted(archive) + " '*'";
  if (run_shell(cmd) != 0) throw std::runtime_error("7zz failed: " + cmd);
  return archive;
}

std::string describe_tree(const fs::path& root, bool with_times) {
  std::vector<std::string> lines;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    struct stat st {};
    lstat(e.path().c_str(), &st);
    std::ostringstream line;
    line << fs::relative(e.path(), root).string() << " ";
    if (S_ISDIR(st.st_mode)) {
      line << "dir";
    } else {
      const std::string data = read_file(e.path());
      line << (S_ISREG(st.st_mode) ? "file " : "other ") << data.size() << " crc "
           << archiver::crc32_of(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    }
    line << " mode " << std::oct << (st.st_mode & 0777) << std::dec;
    if (with_times && !S_ISDIR(st.st_mode)) line << " mtime " << st.st_mtim.tv_sec << "." << st.st_mtim.tv_nsec;
    lines.push_back(line.str());
  }
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

}  // namespace archiver_test

/*
 * Portable helpers the archiver tests share: a uniquely named temporary folder removed with its
 * contents on destruction, whole-file reads and writes, paths as UTF-8 text, and the builder of
 * the command text passed to SevenZip. Names come in as UTF-8 and become paths through u8string,
 * so the system's narrow encoding never reinterprets them; sevenzip converts the UTF-8 command to
 * GBK before calling the exported entry point.
 */
#include "archive_test_files.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "command/sevenzip_exports.h"
#include "core/text_codec.h"

namespace archiver_test {
namespace {

fs::path from_utf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

}  // namespace

TempDir::TempDir() {
  std::random_device seed;
  // Two 32-bit draws form the 64-bit seed.
  std::mt19937_64 gen((std::uint64_t(seed()) << 32) ^ seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = fs::temp_directory_path() / ("archiver-test-" + std::to_string(gen() % 1000000000));
    // create_directory returns false when the name already exists, so a taken name just leads to
    // another attempt; after 100 attempts the constructor throws.
    if (fs::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // Read-only files and folders from the archives must not block the clean-up.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  // Errors go into ec, so the destructor never throws even if removal fails.
  fs::remove_all(path_, ec);
}

fs::path TempDir::operator/(const std::string& name) const { return path_ / from_utf8(name); }

void write_file(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string utf8_of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string caller_command(char verb, const fs::path& archive, const fs::path& target, const std::string& password,
                           const std::vector<std::string>& names) {
  std::string text(1, verb);
  // Example: verb 'x', archive /t/a.7z and target /t/out give x  "/t/a.7z" -hide -y "/t/out\"
  // followed by the names or *, with two blanks after the verb and a backslash before the target's
  // closing quote.
  text += "  \"" + utf8_of(archive) + "\" -hide -y \"" + utf8_of(target) + "\\\" ";
  for (const auto& n : names) text += "\"" + n + "\" ";
  // No names means extract everything, written as a lone *.
  if (names.empty()) text += '*';
  text += " -p\"";
  for (const char c : password) text += c == '"' ? "\"\"" : std::string(1, c);
  return text + "\"";
}

int sevenzip(const std::string& command_utf8) {
  const std::string gbk = archiver::utf16_to_gbk(archiver::utf8_to_utf16(command_utf8));
  char message[128];
  // The message buffer receives SevenZip's text, but only the return code is passed back.
  return SevenZip(nullptr, gbk.c_str(), message, sizeof(message));
}

}  // namespace archiver_test

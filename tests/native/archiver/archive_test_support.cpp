#include "archive_test_support.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "command/sevenzip_exports.h"
#include "core/crc32.h"
#include "core/text_codec.h"

namespace archiver_test {

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "archiver-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Read-only files and folders from the archives must not block the clean-up.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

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

std::string caller_command(char verb, const fs::path& archive, const fs::path& target, const std::string& password,
                           const std::vector<std::string>& names) {
  std::string files;
  for (const auto& n : names) files += "\"" + n + "\" ";
  if (files.empty()) files = "*";
  return std::string(1, verb) + "  \"" + archive.string() + "\" -hide -y \"" + target.string() + "\\\" " + files +
         " -p\"" + password + "\"";
}

int sevenzip(const std::string& command_utf8) {
  const std::string gbk = archiver::utf16_to_gbk(archiver::utf8_to_utf16(command_utf8));
  char message[128];
  return SevenZip(nullptr, gbk.c_str(), message, sizeof(message));
}

namespace {

void put_number(std::string& out, std::uint64_t v) {
  // Always the 9-byte form: simple and valid for any value.
  out += char(0xFF);
  for (int i = 0; i < 8; ++i) out += char(v >> (8 * i));
}

void put_u32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += char(v >> (8 * i));
}

void put_u64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out += char(v >> (8 * i));
}

std::string bits(const std::vector<bool>& v) {
  std::string out((v.size() + 7) / 8, '\0');
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i]) out[i / 8] = char(out[i / 8] | (0x80 >> (i % 8)));
  return out;
}

void put_property(std::string& out, std::uint8_t id, const std::string& data) {
  out += char(id);
  put_number(out, data.size());
  out += data;
}

std::uint32_t crc_of(const std::string& s) {
  return archiver::crc32_of(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

}  // namespace

std::string make_hand_archive(const std::vector<HandEntry>& entries) {
  std::string packed, header;
  std::vector<const HandEntry*> streams;
  for (const auto& e : entries)
    if (!e.is_directory && !e.data.empty()) {
      streams.push_back(&e);
      packed += e.data;
    }
  header += char(0x01);  // kHeader
  if (!streams.empty()) {
    header += char(0x04);  // kMainStreamsInfo
    header += char(0x06);  // kPackInfo
    put_number(header, 0);
    put_number(header, 1);
    header += char(0x09);
    put_number(header, packed.size());
    header += char(0x00);
    header += char(0x07);  // kUnPackInfo
    header += char(0x0B);
    put_number(header, 1);
    header += char(0x00);
    put_number(header, 1);  // one coder
    header += char(0x01);   // id size 1, simple
    header += char(0x00);   // Copy
    header += char(0x0C);
    put_number(header, packed.size());
    header += char(0x00);
    header += char(0x08);  // kSubStreamsInfo
    header += char(0x0D);
    put_number(header, streams.size());
    header += char(0x09);
    for (std::size_t i = 0; i + 1 < streams.size(); ++i) put_number(header, streams[i]->data.size());
    header += char(0x0A);
    header += char(0x01);
    for (const auto* s : streams) put_u32(header, crc_of(s->data));
    header += char(0x00);
    header += char(0x00);
  }
  header += char(0x05);  // kFilesInfo
  put_number(header, entries.size());
  std::vector<bool> empty_stream, empty_file;
  for (const auto& e : entries) {
    const bool empty = e.is_directory || e.data.empty();
    empty_stream.push_back(empty);
    if (empty) empty_file.push_back(!e.is_directory);
  }
  if (!empty_file.empty()) {
    put_property(header, 0x0E, bits(empty_stream));
    put_property(header, 0x0F, bits(empty_file));
  }
  std::string names(1, '\0');
  for (const auto& e : entries) {
    for (char16_t c : e.name) {
      names += char(c & 0xFF);
      names += char(c >> 8);
    }
    names += std::string(2, '\0');
  }
  put_property(header, 0x11, names);
  std::string attributes;
  std::vector<bool> defined;
  for (const auto& e : entries) defined.push_back(e.has_attributes);
  attributes += char(0x00);
  attributes += bits(defined);
  attributes += char(0x00);
  for (const auto& e : entries)
    if (e.has_attributes) put_u32(attributes, e.attributes);
  put_property(header, 0x15, attributes);
  header += char(0x00);
  header += char(0x00);

  std::string start;
  put_u64(start, packed.size());
  put_u64(start, header.size());
  put_u32(start, crc_of(header));
  std::string out = std::string("7z\xBC\xAF\x27\x1C\x00\x04", 8);
  put_u32(out, crc_of(start));
  out += start + packed + header;
  return out;
}

}  // namespace archiver_test

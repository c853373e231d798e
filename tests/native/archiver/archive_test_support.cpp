/*
 * Builds the source trees and 7z archives the native tests extract, plus a text summary of a tree
 * for comparing results. run_shell and quoted wrap the shell calls to 7zz; random_bytes and
 * text_bytes give contents that depend only on size and seed. make_code_tree writes synthetic
 * machine code for several architectures, each from a CodeWriter with its own fixed seed, so the
 * same files come out on every run. describe_tree lists every entry with type, size, CRC,
 * permission bits and optionally mtime, sorted so two trees compare as plain strings.
 */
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
  // A command that did not exit normally, such as one killed by a signal, reports -1 instead of an
  // exit code.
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
  // Each byte is the low 8 bits of one 32-bit draw, so the same seed always gives the same bytes.
  for (auto& c : s) c = char(gen());
  return s;
}

std::string text_bytes(std::size_t size, std::uint32_t seed) {
  static const char* words[] = {"setup ", "install ", "folder ", "archive ", "\r\n", "value=", "1234 ", "路径 "};
  std::mt19937 gen(seed);
  std::string s;
  while (s.size() < size) s += words[gen() % 8];
  s.resize(size);
  return s;
}

// Covers what extraction must keep: text and random files, an empty file, an empty folder, a path
// eight folders deep, non-ASCII and emoji names, and a read-only file.
void make_mixed_tree(const fs::path& root) {
  write_file(root / "readme.txt", text_bytes(20000, 1));
  write_file(root / "data" / "random.bin", random_bytes(300000, 2));
  write_file(root / "data" / "empty.dat", "");
  fs::create_directories(root / "empty folder");
  write_file(root / "a" / "b" / "c" / "d" / "e" / "f" / "g" / "deep.txt", text_bytes(3000, 3));
  write_file(root / fs::path("中文目录") / fs::path("说明.txt"), text_bytes(5000, 4));
  write_file(root / fs::path("emoji 😀.txt"), "smile");
  write_file(root / "locked.txt", "read only");
  // Set after writing, since the file could not be written once read-only; TempDir's destructor
  // adds owner rights back before removing.
  fs::permissions(root / "locked.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

void make_program_tree(const fs::path& root) {
  // Real x86-64 code, so 7zz picks its executable filters.
  const std::string code = read_file("/proc/self/exe");
  // Up to 900000 bytes from the start of the running test binary, and up to 200000 from a third of
  // the way in for the second file.
  write_file(root / "bin" / "setup.exe", code.substr(0, std::min<std::size_t>(code.size(), 900000)));
  write_file(root / "bin" / "helper.dll", code.substr(code.size() / 3, 200000));
  write_file(root / "doc" / "notes.txt", text_bytes(40000, 5));
}

namespace {

// Appends encoded words to out from a generator with a fixed seed; done returns out with three
// random bytes added.
class CodeWriter {
 public:
  explicit CodeWriter(std::uint32_t seed) : gen_(seed) {}
  std::uint32_t random() { return gen_(); }
  // True when a draw modulo 100 falls below percent, so chance(40) holds for about 40% of calls.
  bool chance(unsigned percent) { return gen_() % 100 < percent; }
  // A displacement as calls have them: mostly near, in whole units.
  std::int32_t near(std::int32_t range) { return static_cast<std::int32_t>(gen_() % (2 * range)) - range; }
  // le16 and le32 write the low byte first, be32 the high byte first; for example le32(0x11223344)
  // appends 44 33 22 11.
  void le16(std::uint32_t v) { for (int i = 0; i < 2; ++i) out += char(v >> (8 * i)); }
  void le32(std::uint32_t v) { for (int i = 0; i < 4; ++i) out += char(v >> (8 * i)); }
  void be32(std::uint32_t v) { for (int i = 3; i >= 0; --i) out += char(v >> (8 * i)); }
  // The odd tail that leaves the next file unaligned.
  std::string done() { return out + random_bytes(3, gen_()); }

  std::string out;

 private:
  std::mt19937 gen_;
};

// Each file gets this many words, or a quarter as many 16-byte bundles for IA-64.
constexpr std::size_t words_per_file = 30000;

std::string arm_code() {
  CodeWriter w(11);
  // About 40% of words keep a fixed top byte with a 24-bit displacement from near(65536) masked
  // into the rest; the others are random.
  for (std::size_t i = 0; i < words_per_file; ++i)
    w.le32(w.chance(40) ? 0xEB000000u | (std::uint32_t(w.near(1 << 16)) & 0xFFFFFF) : w.random());
  return w.done();
}

std::string thumb_code() {
  CodeWriter w(12);
  for (std::size_t i = 0; i < words_per_file; ++i) {
    if (w.chance(35)) {
      // A 22-bit offset is split over two halfwords: its top 11 bits go into the first, its low 11
      // bits into the second, each under its own fixed high bits.
      const auto offset = std::uint32_t(w.near(1 << 18)) & 0x3FFFFF;
      w.le16(0xF000 | (offset >> 11));
      w.le16(0xF800 | (offset & 0x7FF));
    } else {
      w.le16(w.random());
    }
  }
  return w.done();
}

std::string ppc_code() {
  CodeWriter w(13);
  // Big-endian words; the displacement is multiplied by 4 and masked to bits 2 to 25, beside the
  // fixed bits of the pattern.
  for (std::size_t i = 0; i < words_per_file; ++i)
    w.be32(w.chance(40) ? 0x48000001u | (std::uint32_t(w.near(1 << 20) * 4) & 0x03FFFFFC) : w.random());
  return w.done();
}

std::string sparc_code() {
  CodeWriter w(14);
  // Same scheme with a 30-bit displacement field under a fixed top.
  for (std::size_t i = 0; i < words_per_file; ++i)
    w.be32(w.chance(40) ? 0x40000000u | (std::uint32_t(w.near(1 << 20)) & 0x3FFFFFFF) : w.random());
  return w.done();
}

std::string ia64_code() {
  CodeWriter w(15);
  // The low five bits of each bundle's first byte are replaced by one of these, keeping its top
  // three bits.
  const std::uint8_t branch_templates[] = {0x10, 0x11, 0x12, 0x13, 0x16, 0x17, 0x18, 0x1C};
  for (std::size_t b = 0; b < words_per_file / 4; ++b) {
    std::uint8_t bundle[16];
    for (auto& x : bundle) x = std::uint8_t(w.random());
    bundle[0] = std::uint8_t((bundle[0] & 0xE0) | branch_templates[w.random() % 8]);
    // An IP-relative call (opcode 5, btype 0) in each slot, where the template may use it.
    for (unsigned slot = 0; slot < 3; ++slot) {
      if (!w.chance(60)) continue;
      // Slot k starts at bit 5 + 41k of the 128-bit bundle; six bytes from at/8 cover its 41 bits
      // plus a shift of up to 7. For slot 1, at = 46: bytes 5 to 10, shift 6.
      const unsigned at = 5 + 41 * slot;
      std::uint64_t raw = 0;
      for (unsigned j = 0; j < 6; ++j) raw |= std::uint64_t(bundle[at / 8 + j]) << (8 * j);
      std::uint64_t instruction = raw >> (at % 8);
      // Clears the fields rewritten below: four bits at 37, three at 9, and the masked bits from
      // 13.
      instruction &= ~((std::uint64_t(0xF) << 37) | (std::uint64_t(7) << 9) | (std::uint64_t(0x8FFFFF) << 13));
      // A 21-bit target: its low 20 bits go at bit 13, bit 20 at bit 36.
      const auto target = std::uint32_t(w.near(1 << 16)) & 0x1FFFFF;
      instruction |= (std::uint64_t(5) << 37) | (std::uint64_t(target & 0xFFFFF) << 13) |
                     (std::uint64_t(target >> 20) << 36);
      // Bits below the slot's start come from raw; bits above it are still in instruction, so
      // shifting it back restores them before the six bytes are stored.
      raw = (raw & ((std::uint64_t(1) << (at % 8)) - 1)) | (instruction << (at % 8));
      for (unsigned j = 0; j < 6; ++j) bundle[at / 8 + j] = std::uint8_t(raw >> (8 * j));
    }
    w.out.append(reinterpret_cast<const char*>(bundle), sizeof bundle);
  }
  return w.done();
}

std::string riscv_code() {
  CodeWriter w(16);
  for (std::size_t i = 0; i < words_per_file; ++i) {
    // Kinds 0 to 4 write the forms below; 5 to 7 write a random 32-bit word, so about three
    // eighths of the entries are plain words.
    const unsigned kind = w.random() % 8;
    // Never register 0, so the pair written by kind 1 always names a real register.
    const std::uint32_t reg = 1 + w.random() % 31;
    const std::uint32_t other = w.random() % 32;
    if (kind == 0) {  // JAL ra or t0
      w.le32(0x6F | ((w.chance(50) ? 1u : 5u) << 7) | (w.random() & 0xFFFFF000));
    } else if (kind == 1) {  // AUIPC and a partner on its register (JALR, ADDI, a load)
      // AUIPC carrying a small near offset in its upper 20 bits; the next word reads the same
      // register at bit 15.
      w.le32(0x17 | (reg << 7) | (std::uint32_t(w.near(1 << 12)) << 12));
      w.le32(0x67 | (other << 7) | (reg << 15) | (w.random() & 0xFFF00000) | (w.random() & 0x7000));
    } else if (kind == 2) {  // AUIPC x2 or x0 with arbitrary bits: the marker's look-alikes
      w.le32(0x17 | ((w.chance(50) ? 2u : 0u) << 7) | (w.random() & 0xFFFFF000));
    } else if (kind == 3) {  // a lone AUIPC
      w.le32(0x17 | (reg << 7) | (w.random() & 0xFFFFF000));
    } else if (kind == 4) {  // a compressed instruction
      // Clearing the low two bits keeps the halfword from reading as the start of a 32-bit
      // instruction.
      w.le16(w.random() & 0xFFFC);
    } else {
      // Setting the low two bits marks a 32-bit instruction.
      w.le32(w.random() | 3);
    }
  }
  return w.done();
}

}  // namespace

void make_code_tree(const fs::path& root) {
  write_file(root / "arm.bin", arm_code());
  write_file(root / "thumb.bin", thumb_code());
  write_file(root / "ppc.bin", ppc_code());
  write_file(root / "sparc.bin", sparc_code());
  write_file(root / "ia64.bin", ia64_code());
  write_file(root / "riscv.bin", riscv_code());
  const std::string code = read_file("/proc/self/exe");
  // 200001 bytes from a quarter of the way in, an odd size like the other files.
  write_file(root / "x86.bin", code.substr(code.size() / 4, 200001));
  const std::string pattern = random_bytes(50000, 17);
  // 300000 zero bytes give a long run; the 50000-byte random pattern repeats after the text, so
  // matches must reach back more than 50000 bytes.
  write_file(root / "runs.bin", std::string(300000, '\0') + pattern + text_bytes(7000, 18) + pattern + pattern);
}

fs::path make_7z(const fs::path& source, const fs::path& archive, const std::string& switches) {
  std::string cmd = "cd ";
  cmd += quoted(source);
  // Runs inside source so stored names are relative; '*' is quoted so 7zz, not the shell, expands
  // it.
  cmd += " && 7zz a -bso0 -bsp0 -bse0 " + switches + " " + quoted(archive) + " '*'";
  if (run_shell(cmd) != 0) throw std::runtime_error("7zz failed: " + cmd);
  return archive;
}

std::string describe_tree(const fs::path& root, bool with_times) {
  std::vector<std::string> lines;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    struct stat st {};
    // lstat describes a symbolic link itself, so it is listed as "other" instead of as its
    // target's type.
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
    // Only the nine permission bits, in octal, so a read-only file shows as 444.
    line << " mode " << std::oct << (st.st_mode & 0777) << std::dec;
    // Folders get no time, since writing entries into a folder changes its own mtime.
    if (with_times && !S_ISDIR(st.st_mode)) line << " mtime " << st.st_mtim.tv_sec << "." << st.st_mtim.tv_nsec;
    lines.push_back(line.str());
  }
  // recursive_directory_iterator gives no set order, so the lines are sorted to make the text
  // comparable.
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

}  // namespace archiver_test

// Native GBK conversion through iconv; code page 936 is glibc's CP936.
#include <iconv.h>

#include <cerrno>
#include <memory>

#include "core/archive_error.h"
#include "core/text_codec.h"

namespace archiver {
namespace {

class Iconv {
 public:
  Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    if (handle_ == reinterpret_cast<iconv_t>(-1))
      throw ArchiveError(ErrorKind::bad_command, "no GBK converter");
  }
  ~Iconv() { iconv_close(handle_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  iconv_t get() const { return handle_; }

 private:
  iconv_t handle_;
};

constexpr const char* gbk_charset = "CP936";
constexpr const char* utf16_charset = "UTF-16LE";
// GBK keeps ASCII as is: names made of it need no converter, which costs more to open
// than a short name to convert.
constexpr char16_t ascii_end = 0x80;

}  // namespace

std::u16string gbk_to_utf16(std::string_view gbk) {
  bool ascii = true;
  for (const char c : gbk) ascii = ascii && static_cast<unsigned char>(c) < ascii_end;
  if (ascii) return std::u16string(gbk.begin(), gbk.end());
  Iconv cd(utf16_charset, gbk_charset);
  std::u16string out(gbk.size() + 1, u'\0');
  char* in = const_cast<char*>(gbk.data());
  std::size_t in_left = gbk.size();
  char* dst = reinterpret_cast<char*>(out.data());
  std::size_t dst_left = out.size() * sizeof(char16_t);
  if (iconv(cd.get(), &in, &in_left, &dst, &dst_left) == std::size_t(-1))
    throw ArchiveError(ErrorKind::bad_command, "text is not valid GBK");
  out.resize(out.size() - dst_left / sizeof(char16_t));
  return out;
}

std::string utf16_to_gbk(std::u16string_view text) {
  std::unique_ptr<Iconv> cd;
  std::string out;
  out.reserve(text.size());
  char buffer[8];
  // One code point at a time, so an unmappable character becomes "?" and the rest goes on.
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] < ascii_end) {
      out += static_cast<char>(text[i++]);
      continue;
    }
    if (!cd) cd = std::make_unique<Iconv>(gbk_charset, utf16_charset);
    std::size_t units = 1;
    if (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000)
      units = 2;
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data() + i));
    std::size_t in_left = units * sizeof(char16_t);
    char* dst = buffer;
    std::size_t dst_left = sizeof(buffer);
    if (iconv(cd->get(), &in, &in_left, &dst, &dst_left) == std::size_t(-1) || in_left != 0) {
      iconv(cd->get(), nullptr, nullptr, nullptr, nullptr);
      out += '?';
    } else {
      out.append(buffer, sizeof(buffer) - dst_left);
    }
    i += units;
  }
  return out;
}

}  // namespace archiver

// Windows GBK conversion with code page 936, independent of the system's ANSI page.
#include <windows.h>

#include "core/archive_error.h"
#include "core/text_codec.h"

namespace archiver {
namespace {
constexpr UINT gbk_code_page = 936;
}

std::u16string gbk_to_utf16(std::string_view gbk) {
  // Empty input returns at once, because a zero length makes the size query fail.
  if (gbk.empty()) return {};
  // The first call only measures the output length. MB_ERR_INVALID_CHARS makes bad bytes fail the
  // call instead of being replaced.
  const int n = MultiByteToWideChar(gbk_code_page, MB_ERR_INVALID_CHARS, gbk.data(), int(gbk.size()),
                                    nullptr, 0);
  if (n <= 0) throw ArchiveError(ErrorKind::bad_command, "text is not valid GBK");
  std::u16string out(std::size_t(n), u'\0');
  MultiByteToWideChar(gbk_code_page, MB_ERR_INVALID_CHARS, gbk.data(), int(gbk.size()),
                      reinterpret_cast<wchar_t*>(out.data()), n);
  return out;
}

std::string utf16_to_gbk(std::u16string_view text) {
  if (text.empty()) return {};
  const auto* w = reinterpret_cast<const wchar_t*>(text.data());
  // "?" is the default character for anything code page 936 cannot hold.
  const int n = WideCharToMultiByte(gbk_code_page, 0, w, int(text.size()), nullptr, 0, "?", nullptr);
  // When the size query fails, the result is one '?' per UTF-16 unit.
  if (n <= 0) return std::string(text.size(), '?');
  std::string out(std::size_t(n), '\0');
  WideCharToMultiByte(gbk_code_page, 0, w, int(text.size()), out.data(), n, "?", nullptr);
  return out;
}

}  // namespace archiver

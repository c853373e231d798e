/*
 * Converts between GBK text and UTF-16 through code page 936, each direction in two calls: one
 * measures, one fills a buffer of that size. Empty input, input longer than INT_MAX and any
 * failing call all give empty output.
 */
#include "platform/win32/gbk_conversion.h"

#include <windows.h>

#include <climits>

std::wstring gbk_to_wide(const Text& text) {
  if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) return {};
  const int source_length = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(gbk_code_page, 0, text.data(), source_length, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (MultiByteToWideChar(gbk_code_page, 0, text.data(), source_length, wide.data(), length) != length)
    return {};
  return wide;
}

Text wide_to_gbk(const std::wstring& text) {
  if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) return {};
  const int source_length = static_cast<int>(text.size());
  // No best fit: "ö" must not quietly become "o", which names another file.
  BOOL lost = FALSE;
  const int length = WideCharToMultiByte(gbk_code_page, WC_NO_BEST_FIT_CHARS, text.data(), source_length,
                                         nullptr, 0, nullptr, &lost);
  // lost is set when a character has no GBK form and the default character was put in; such a text
  // is refused instead.
  if (length <= 0 || lost) return {};
  Text narrow(static_cast<std::size_t>(length), '\0');
  if (WideCharToMultiByte(gbk_code_page, WC_NO_BEST_FIT_CHARS, text.data(), source_length, narrow.data(),
                          length, nullptr, &lost) != length ||
      lost)
    return {};
  return narrow;
}

// Empty text passes; other text converts only when the result is non-empty, as a non-empty input
// never converts to empty.
bool converts_to_gbk(const std::wstring& text) { return text.empty() || !wide_to_gbk(text).empty(); }

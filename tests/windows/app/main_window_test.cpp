/*
 * Tests the process's single main window through the platform functions: creation, fixed placement
 * and style, visibility, GBK caption conversion and icon loading from in-memory .ico bytes. The
 * fixture creates the window once for the whole suite. Each test finds it again as the first
 * parentless window of the current thread, so a test that changes caption or visibility puts it
 * back for the tests after it. Small helpers build .ico files byte by byte, low byte first, and
 * read back window text, icon handles and icon widths through plain Win32 calls.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/main_window.h"

namespace main_window_test {

// "安装程序" as GBK and as UTF-16.
const Text template_caption_gbk = "\xB0\xB2\xD7\xB0\xB3\xCC\xD0\xF2";
const std::wstring template_caption_wide = L"\u5B89\u88C5\u7A0B\u5E8F";

// Low byte first, the order in which the .ico format stores its fields.
void put_u16(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put_u32(Bytes& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// One 32-bit colour image of an .ico file: header, pixels, and an all-opaque mask.
Bytes icon_image(int edge) {
  Bytes image;
  put_u32(image, 40);
  put_u32(image, static_cast<std::uint32_t>(edge));
  put_u32(image, static_cast<std::uint32_t>(edge * 2));  // colour and mask rows
  put_u16(image, 1);
  put_u16(image, 32);
  for (int i = 0; i < 6; ++i) put_u32(image, 0);
  // Four bytes for each of the edge × edge pixels, all of one colour.
  for (int i = 0; i < edge * edge; ++i) put_u32(image, 0xFF2050A0);
  // Each mask row holds one bit per pixel, padded to a multiple of 4 bytes. Edge 16 gives 4 bytes
  // a row and 64 in all; edge 48 gives 8 a row and 384 in all.
  const int mask_row = ((edge + 31) / 32) * 4;
  image.insert(image.end(), static_cast<std::size_t>(mask_row * edge), 0);
  return image;
}

Bytes ico_file(const std::vector<int>& edges) {
  Bytes file;
  put_u16(file, 0);
  // Type 1. The refusal test overwrites this field with 2.
  put_u16(file, 1);
  put_u16(file, static_cast<std::uint16_t>(edges.size()));
  std::vector<Bytes> images;
  // The images follow a 6-byte header and one 16-byte directory entry per image. With edges {16,
  // 32, 48} the first image starts at 6 + 48 = 54, and each later offset adds the size of the
  // image before it (edge 16 gives 40 + 1024 + 64 = 1128 bytes).
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * edges.size());
  for (int edge : edges) {
    images.push_back(icon_image(edge));
    // Width and height bytes, then a zero colour count and a zero reserved byte.
    file.push_back(static_cast<std::uint8_t>(edge));
    file.push_back(static_cast<std::uint8_t>(edge));
    file.push_back(0);
    file.push_back(0);
    put_u16(file, 1);
    put_u16(file, 32);
    put_u32(file, static_cast<std::uint32_t>(images.back().size()));
    put_u32(file, offset);
    offset += static_cast<std::uint32_t>(images.back().size());
  }
  for (const Bytes& image : images) file.insert(file.end(), image.begin(), image.end());
  return file;
}

// A named CALLBACK: on i686 the enumeration calls it as stdcall.
BOOL CALLBACK take_top_level_window(HWND window, LPARAM result) {
  // Returning TRUE goes on with the enumeration. The first parentless window is stored, and FALSE
  // stops the enumeration there.
  if (GetParent(window) != nullptr) return TRUE;
  *reinterpret_cast<HWND*>(result) = window;
  return FALSE;
}

HWND find_main_window() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), take_top_level_window, reinterpret_cast<LPARAM>(&found));
  return found;
}

std::wstring window_text(HWND window) {
  wchar_t buffer[256] = {};
  // Text of 255 characters or more is cut to fit the buffer.
  GetWindowTextW(window, buffer, 256);
  return buffer;
}

int icon_width(HICON icon) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return 0;
  BITMAP bitmap{};
  // An icon without a colour bitmap has only its mask, whose width is the icon's width. Both
  // bitmaps that GetIconInfo made are deleted before returning.
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return bitmap.bmWidth;
}

HICON window_icon(HWND window, WPARAM kind) {
  // WM_GETICON answers with the handle set for that size, or null if none is set.
  return reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, kind, 0));
}

class MainWindow : public ::testing::Test {
 protected:
  // One window per process, as in the program.
  static void SetUpTestSuite() { ASSERT_TRUE(create_main_window(template_caption_gbk)); }
  void SetUp() override {
    // Found again for each test, because the suite setup keeps no handle, only a success check.
    window = find_main_window();
    ASSERT_NE(window, nullptr);
  }
  HWND window = nullptr;
};

TEST_F(MainWindow, StartsHiddenAtItsPlaceWithTheTemplateCaption) {
  EXPECT_FALSE(IsWindowVisible(window));
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, main_window_left);
  EXPECT_EQ(rect.top, main_window_top);
  EXPECT_EQ(rect.right - rect.left, main_window_width);
  EXPECT_EQ(rect.bottom - rect.top, main_window_height);
  // The caption was given in GBK and comes back as UTF-16.
  EXPECT_EQ(window_text(window), template_caption_wide);
}

TEST_F(MainWindow, IsAFramelessPopupWithSystemMenuAndMinimiseBoxOnly) {
  // The skinned window draws its own caption buttons; the whole window is client area.
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  EXPECT_TRUE(style & WS_POPUP);
  // WS_CAPTION is WS_BORDER together with WS_DLGFRAME, so this checks that the two bits are not
  // both set.
  EXPECT_NE(style & WS_CAPTION, WS_CAPTION);
  RECT client{};
  GetClientRect(window, &client);
  // A client size equal to the window size means no frame or caption takes any room.
  EXPECT_EQ(client.right, main_window_width);
  EXPECT_EQ(client.bottom, main_window_height);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_EQ(GetParent(window), nullptr);
}

TEST_F(MainWindow, CreatingAgainKeepsTheOneWindow) {
  // The second call succeeds, but it makes no new window and does not take the new caption.
  EXPECT_TRUE(create_main_window("other"));
  EXPECT_EQ(find_main_window(), window);
  EXPECT_EQ(window_text(window), template_caption_wide);
}

TEST_F(MainWindow, VisibilityFollowsTheSetter) {
  set_main_window_visible(true);
  EXPECT_TRUE(is_main_window_visible());
  EXPECT_TRUE(IsWindowVisible(window));
  // Ends hidden, the state that later tests expect to find.
  set_main_window_visible(false);
  EXPECT_FALSE(is_main_window_visible());
  EXPECT_FALSE(IsWindowVisible(window));
}

TEST_F(MainWindow, CaptionIsConvertedFromGbk) {
  // "岚舟示例1.0"
  set_main_window_caption("\xE1\xB0\xD6\xDB\xCA\xBE\xC0\xFD" "1.0");
  EXPECT_EQ(window_text(window), L"\u5C9A\u821F\u793A\u4F8B1.0");
  set_main_window_caption("");
  EXPECT_EQ(window_text(window), L"");
  // Restores the template caption so tests that run later still see it.
  set_main_window_caption(template_caption_gbk);
}

TEST_F(MainWindow, IconTakesTheEntryNearestToEachSize) {
  // Entries of 16, 32 and 48 pixels. The big and small icons must each come out at the system's
  // icon size for that kind.
  ASSERT_TRUE(set_main_window_icon(ico_file({16, 32, 48})));
  HICON big = window_icon(window, ICON_BIG);
  HICON small_one = window_icon(window, ICON_SMALL);
  ASSERT_NE(big, nullptr);
  ASSERT_NE(small_one, nullptr);
  EXPECT_EQ(icon_width(big), GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(icon_width(small_one), GetSystemMetrics(SM_CXSMICON));
}

TEST_F(MainWindow, IconFromASingleImageServesBothSizes) {
  // With one 48-pixel entry, both sizes are made from it.
  ASSERT_TRUE(set_main_window_icon(ico_file({48})));
  EXPECT_NE(window_icon(window, ICON_BIG), nullptr);
  EXPECT_NE(window_icon(window, ICON_SMALL), nullptr);
}

struct BadIcon {
  const char* name;
  Bytes bytes;
};

TEST_F(MainWindow, BytesThatAreNoIconAreRefusedAndKeepTheIcon) {
  ASSERT_TRUE(set_main_window_icon(ico_file({16, 32})));
  // This handle is kept to show that a refused file leaves the current icon untouched.
  HICON before = window_icon(window, ICON_BIG);

  Bytes cursor_type = ico_file({32});
  // Byte 2 is the low byte of the type field.
  cursor_type[2] = 2;
  Bytes image_outside = ico_file({32});
  // The entry's offset is stored low byte first at bytes 18 to 21. The 22 there becomes 0x7FFF,
  // which is 32767, well past the file's 22 + 4264 = 4286 bytes.
  image_outside[18] = 0xFF;  // offset of entry 1, high bytes
  image_outside[19] = 0x7F;
  Bytes no_entries = ico_file({32});
  // Byte 4 is the low byte of the image count, so the directory now claims no images.
  no_entries[4] = 0;
  Bytes cut_short = ico_file({32});
  // Halving 4286 bytes leaves 2143, which cuts short the image that starts at 22.
  cut_short.resize(cut_short.size() / 2);
  Bytes garbage_image = ico_file({32});
  // Byte 22 is where the single image starts, so its header, pixels and mask are all overwritten.
  for (std::size_t i = 22; i < garbage_image.size(); ++i) garbage_image[i] = 0xA5;

  const BadIcon cases[] = {
      {"empty", {}},
      {"header only", Bytes{0, 0, 1, 0}},
      {"cursor type", cursor_type},
      {"image outside the file", image_outside},
      {"no entries", no_entries},
      {"image cut short", cut_short},
      {"garbage image", garbage_image},
      {"jpeg bytes", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0}},
  };
  for (const BadIcon& bad : cases) {
    EXPECT_FALSE(set_main_window_icon(bad.bytes)) << bad.name;
    // The big icon handle must be the same one after every refused case.
    EXPECT_EQ(window_icon(window, ICON_BIG), before) << bad.name;
  }
}

}  // namespace

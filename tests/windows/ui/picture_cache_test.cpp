/*
 * Builds a minimal 24-bit BMP in memory and checks that decode_picture returns a GDI+ bitmap with
 * the right size and pixel colours, and that bytes which are not a picture give null. It also
 * checks that PictureCache returns the same bitmap pointer for repeated equal bytes. The Pictures
 * fixture keeps a GdiplusSession alive for each test so that GDI+ calls can run.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/win32/ui/gdiplus_session.h"
#include "platform/win32/ui/picture_cache.h"

namespace picture_cache_test {

// Writes the value little-endian, low byte first, as BMP headers require.
void put_u16(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put_u32(Bytes& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A 2 x 1 BMP file: a red pixel, then a blue one.
Bytes two_pixel_bmp() {
  Bytes file = {'B', 'M'};
  // The file size is the 14-byte file header plus the 40-byte info header plus 8 pixel bytes,
  // which is 62.
  put_u32(file, 14 + 40 + 8);
  put_u32(file, 0);
  // Pixel data starts right after both headers, at offset 54.
  put_u32(file, 14 + 40);
  // The 40-byte info header follows: width 2, height 1, one plane, and 24 bits per pixel.
  put_u32(file, 40);
  put_u32(file, 2);
  put_u32(file, 1);
  put_u16(file, 1);
  put_u16(file, 24);
  // Six zero fields: compression, image size, both resolutions, and the two palette counts.
  for (int i = 0; i < 6; ++i) put_u32(file, 0);
  const std::uint8_t pixels[] = {0, 0, 255, 255, 0, 0, 0, 0};  // BGR BGR, row padded to 8
  file.insert(file.end(), std::begin(pixels), std::end(pixels));
  return file;
}

class Pictures : public ::testing::Test {
 protected:
  GdiplusSession session;
};

TEST_F(Pictures, DecodedPicturesKeepTheirSizeAndPixels) {
  ASSERT_TRUE(session.is_running());
  auto bitmap = decode_picture(two_pixel_bmp());
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->GetWidth(), 2u);
  EXPECT_EQ(bitmap->GetHeight(), 1u);
  Gdiplus::Color left, right;
  bitmap->GetPixel(0, 0, &left);
  bitmap->GetPixel(1, 0, &right);
  // BMP stores pixels as BGR, so the first triple 0, 0, 255 decodes as red and the second as blue.
  EXPECT_EQ(left.GetR(), 255);
  EXPECT_EQ(left.GetB(), 0);
  EXPECT_EQ(right.GetB(), 255);
  EXPECT_EQ(right.GetR(), 0);
}

TEST_F(Pictures, BytesThatAreNoPictureGiveNothing) {
  const Bytes bmp = two_pixel_bmp();
  // The cases are empty bytes, three junk bytes, the first 20 bytes of the valid BMP (cut inside
  // the info header), and a short six-byte prefix with nothing decodable after it.
  const Bytes cases[] = {{}, {1, 2, 3}, Bytes(bmp.begin(), bmp.begin() + 20), {0xFF, 0xD8, 0xFF, 0xE0, 0, 0}};
  for (const Bytes& bytes : cases) EXPECT_EQ(decode_picture(bytes), nullptr) << bytes.size() << " bytes";
}

TEST_F(Pictures, TheCacheDecodesEachPictureOnce) {
  PictureCache cache;
  const Bytes bmp = two_pixel_bmp();
  Gdiplus::Bitmap* first = cache.picture(bmp);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.picture(bmp), first);
  EXPECT_EQ(cache.picture({9, 9, 9}), nullptr);
  // A failed decode in between neither evicts nor replaces the cached bitmap.
  EXPECT_EQ(cache.picture(bmp), first);
}

}  // namespace

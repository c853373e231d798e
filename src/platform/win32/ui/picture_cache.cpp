/*
 * Decodes picture bytes through a memory stream into an owned premultiplied bitmap. Decoded
 * results are kept in a list ordered by recent use and matched by comparing whole byte buffers. A
 * hit moves its entry to the front; a miss decodes, inserts at the front, and drops the oldest
 * entry past the limit.
 */
#include "platform/win32/ui/picture_cache.h"

#include <shlwapi.h>

namespace {

// A window holds a handful of pictures; more than this means stale ones.
constexpr std::size_t cache_limit = 24;

struct StreamRelease {
  void operator()(IStream* stream) const { stream->Release(); }
};

}  // namespace

std::unique_ptr<Gdiplus::Bitmap> decode_picture(const Bytes& bytes) {
  // SHCreateMemStream takes a UINT length, so larger buffers are refused.
  if (bytes.empty() || bytes.size() > UINT_MAX) return nullptr;
  std::unique_ptr<IStream, StreamRelease> stream(SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size())));
  if (!stream) return nullptr;
  std::unique_ptr<Gdiplus::Bitmap> decoded(Gdiplus::Bitmap::FromStream(stream.get()));
  if (!decoded || decoded->GetLastStatus() != Gdiplus::Ok) return nullptr;
  const int width = static_cast<int>(decoded->GetWidth());
  const int height = static_cast<int>(decoded->GetHeight());
  if (width <= 0 || height <= 0) return nullptr;
  // GDI+ may read the stream lazily; a premultiplied copy frees it and draws faster.
  auto copy = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppPARGB);
  if (copy->GetLastStatus() != Gdiplus::Ok) return nullptr;
  Gdiplus::Graphics graphics(copy.get());
  if (graphics.DrawImage(decoded.get(), 0, 0, width, height) != Gdiplus::Ok) return nullptr;
  return copy;
}

Gdiplus::Bitmap* PictureCache::picture(const Bytes& bytes) {
  if (bytes.empty()) return nullptr;
  for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
    if (entry->bytes == bytes) {
      entries_.splice(entries_.begin(), entries_, entry);
      return entries_.front().bitmap.get();
    }
  }
  // Undecodable bytes are cached too, with a null bitmap, so they are not decoded again.
  entries_.push_front(Entry{bytes, decode_picture(bytes)});
  if (entries_.size() > cache_limit) entries_.pop_back();
  // The pointer stays valid only until its entry is evicted or the cache is cleared.
  return entries_.front().bitmap.get();
}

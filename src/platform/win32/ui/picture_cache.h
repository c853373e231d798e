#pragma once
// Pictures decoded once from their bytes (JPEG, PNG, BMP, GIF: what GDI+ reads) and
// kept for painting. Bytes that are no picture give null, never a failure.
#include <cstddef>
#include <list>
#include <memory>
#include <utility>

#include "platform/bytes.h"
#include "platform/win32/ui/gdiplus_include.h"

class PictureCache {
 public:
  // Null for empty bytes or bytes GDI+ cannot decode.
  Gdiplus::Bitmap* picture(const Bytes& bytes);
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    Bytes bytes;
    std::unique_ptr<Gdiplus::Bitmap> bitmap;  // null: not decodable
  };
  std::list<Entry> entries_;  // most recently used first
};

// A decoded copy that owns its pixels, independent of the bytes it came from.
std::unique_ptr<Gdiplus::Bitmap> decode_picture(const Bytes& bytes);

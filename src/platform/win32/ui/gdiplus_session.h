#pragma once
// GDI+ for the life of the object; every GDI+ object must be gone before it ends.
#include "platform/win32/ui/gdiplus_include.h"

class GdiplusSession {
 public:
  GdiplusSession();
  ~GdiplusSession();
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;
  bool is_running() const { return token_ != 0; }

 private:
  ULONG_PTR token_ = 0;
};

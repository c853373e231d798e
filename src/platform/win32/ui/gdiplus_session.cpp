/*
 * Starts GDI+ for the object's life; a failed start leaves the token zero, so shutdown is skipped.
 */
#include "platform/win32/ui/gdiplus_session.h"

GdiplusSession::GdiplusSession() {
  Gdiplus::GdiplusStartupInput input;
  if (Gdiplus::GdiplusStartup(&token_, &input, nullptr) != Gdiplus::Ok) token_ = 0;
}

GdiplusSession::~GdiplusSession() {
  if (token_) Gdiplus::GdiplusShutdown(token_);
}

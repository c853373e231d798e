#pragma once
// GDI+ wants the COM stream declarations and the min/max helpers that
// WIN32_LEAN_AND_MEAN and NOMINMAX leave out.
#include <windows.h>
#include <objidl.h>

#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#pragma once
// Draws the window's units into a GDI+ surface, in creation order, each by its kind:
// skins and pictures where the unit holds them, the plain look otherwise.
#include <memory>
#include <string>

#include "platform/ui/unit_model.h"
#include "platform/win32/ui/gdiplus_include.h"
#include "platform/win32/ui/picture_cache.h"

struct PaintState {
  UnitId hovered = no_unit;
  UnitId pressed = no_unit;
};

class UnitPainter {
 public:
  // GDI+ must be running for the painter's whole life.
  UnitPainter();
  void paint(Gdiplus::Graphics& graphics, const UnitModel& model, const PaintState& state, int width, int height);
  // The first installed family of the painter's list, which has the Chinese glyphs
  // where the Windows names are not mapped to a font (as under Wine without its
  // font replacements); the real edit controls take it too.
  std::wstring family_name() const;

 private:
  void paint_unit(Gdiplus::Graphics& graphics, const UnitModel& model, UnitId id, const PaintState& state,
                  int width, int height);
  void draw_text(Gdiplus::Graphics& graphics, const Text& text, const Gdiplus::RectF& box, float size,
                 Gdiplus::Color colour, Gdiplus::StringAlignment alignment, int style = Gdiplus::FontStyleRegular);
  bool draw_picture(Gdiplus::Graphics& graphics, const Bytes& bytes, const Gdiplus::RectF& box);

  PictureCache pictures_;
  std::unique_ptr<Gdiplus::FontFamily> family_;
};

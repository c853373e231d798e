/*
 * Paints a window's units with GDI+ in a built-in flat look: a white base, then each visible unit
 * after the window unit in id order, so later ids draw over earlier ones. Each kind draws its skin
 * or picture bytes when they decode through the painter's picture cache. Otherwise it falls back
 * to drawn shapes and text in fixed colours. Hover and press come from the PaintState, and all
 * text uses the one font family chosen at construction.
 */
#include "platform/win32/ui/unit_painter.h"

#include <algorithm>
#include <string>

#include "platform/ui/skin_kit.h"
#include "platform/ui/unit_layout.h"
#include "platform/win32/gbk_conversion.h"

namespace {

using Gdiplus::Color;
using Gdiplus::RectF;

// The plain look: a light surface with one blue accent.
const Color base_colour(255, 255, 255, 255);
// Color takes alpha first, then red, green and blue; panel_fill's alpha of 232 lets a little of
// the window picture show through panels.
const Color text_colour(255, 51, 51, 51);
const Color link_colour(255, 30, 111, 217);
const Color accent(255, 30, 136, 229);
const Color accent_hover(255, 66, 165, 245);
const Color accent_pressed(255, 21, 101, 192);
const Color accent_dark(255, 20, 90, 190);
const Color caption_text(255, 255, 255, 255);
const Color panel_fill(232, 255, 255, 255);
const Color panel_edge(255, 225, 230, 238);
const Color track_colour(255, 227, 232, 239);
const Color box_edge(255, 144, 164, 174);
const Color field_edge(255, 176, 190, 197);
const Color glyph_colour(255, 85, 85, 85);
const Color glyph_hover_fill(255, 229, 229, 229);
const Color close_hover_fill(255, 232, 17, 35);

// Families tried in turn; the first that GDI+ knows draws every text.
const wchar_t* const font_families[] = {L"Microsoft YaHei", L"WenQuanYi Micro Hei", L"SimSun", L"Tahoma"};

constexpr float label_font_px = 12.0f;
constexpr float check_font_px = 12.0f;
constexpr float button_font_min_px = 13.0f;
constexpr float button_font_max_px = 22.0f;
// For example, a 40-pixel button gets 14.4-pixel text, and the clamp keeps it between 13 and 22.
constexpr float button_font_share = 0.36f;  // of the button's height
constexpr float corner_radius = 4.0f;
constexpr float check_edge = 13.0f;
constexpr float check_gap = 4.0f;

RectF to_rect(const UnitBox& box) {
  return RectF(static_cast<float>(box.left), static_cast<float>(box.top), static_cast<float>(box.width),
               static_cast<float>(box.height));
}

void add_rounded_rect(Gdiplus::GraphicsPath& path, const RectF& box, float radius) {
  // The radius is cut to half the shorter side, so a small box becomes a pill instead of
  // overlapping arcs; zero or less draws a plain rectangle.
  const float r = std::min({radius, box.Width / 2, box.Height / 2});
  if (r <= 0) {
    path.AddRectangle(box);
    return;
  }
  const float d = r * 2;
  // Four quarter arcs clockwise from the top-left corner; GDI+ joins them with straight edges and
  // CloseFigure adds the last one.
  path.AddArc(box.X, box.Y, d, d, 180, 90);
  path.AddArc(box.X + box.Width - d, box.Y, d, d, 270, 90);
  path.AddArc(box.X + box.Width - d, box.Y + box.Height - d, d, d, 0, 90);
  path.AddArc(box.X, box.Y + box.Height - d, d, d, 90, 90);
  path.CloseFigure();
}

void fill_rounded(Gdiplus::Graphics& graphics, const RectF& box, const Color& colour, float radius = corner_radius) {
  Gdiplus::GraphicsPath path;
  add_rounded_rect(path, box, radius);
  Gdiplus::SolidBrush brush(colour);
  graphics.FillPath(&brush, &path);
}

void edge_rounded(Gdiplus::Graphics& graphics, const RectF& box, const Color& colour, float radius = corner_radius) {
  Gdiplus::GraphicsPath path;
  // Inset by half a pixel and shrunk by one, so the one-pixel outline stays within the box.
  add_rounded_rect(path, RectF(box.X + 0.5f, box.Y + 0.5f, box.Width - 1, box.Height - 1), radius);
  Gdiplus::Pen pen(colour, 1.0f);
  graphics.DrawPath(&pen, &path);
}

// A label with a click handler is drawn as a link.
bool is_clickable_label(const Unit& unit) { return unit.handlers.count(UnitEvent::click) != 0; }

}  // namespace

UnitPainter::UnitPainter() {
  for (const wchar_t* name : font_families) {
    auto family = std::make_unique<Gdiplus::FontFamily>(name);
    if (family->GetLastStatus() == Gdiplus::Ok && family->IsAvailable()) {
      family_ = std::move(family);
      break;
    }
  }
  // None known: texts then do not draw, but nothing else fails.
  if (!family_) family_ = std::make_unique<Gdiplus::FontFamily>(font_families[0]);
}

std::wstring UnitPainter::family_name() const {
  wchar_t name[LF_FACESIZE] = {};
  // Falls back to the first listed name when the family reports none.
  if (family_->GetFamilyName(name) != Gdiplus::Ok || name[0] == L'\0') return font_families[0];
  return name;
}

void UnitPainter::draw_text(Gdiplus::Graphics& graphics, const Text& text, const RectF& box, float size,
                            Color colour, Gdiplus::StringAlignment alignment, int style) {
  if (text.empty()) return;
  const std::wstring wide = gbk_to_wide(text);
  // Sizes are in pixels, not points, matching the layout's pixel boxes.
  Gdiplus::Font font(family_.get(), size, style, Gdiplus::UnitPixel);
  Gdiplus::StringFormat format;
  format.SetAlignment(alignment);
  format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
  // Text too long for its box ends in an ellipsis.
  format.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
  Gdiplus::SolidBrush brush(colour);
  graphics.DrawString(wide.c_str(), static_cast<INT>(wide.size()), &font, box, &format, &brush);
}

// False for empty or undecodable bytes, so callers can draw a fallback instead.
bool UnitPainter::draw_picture(Gdiplus::Graphics& graphics, const Bytes& bytes, const RectF& box) {
  Gdiplus::Bitmap* bitmap = pictures_.picture(bytes);
  if (!bitmap) return false;
  graphics.DrawImage(bitmap, box);
  return true;
}

void UnitPainter::paint(Gdiplus::Graphics& graphics, const UnitModel& model, const PaintState& state, int width,
                        int height) {
  // Antialiasing and bicubic scaling hold for every unit drawn in this pass.
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
  graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  Gdiplus::SolidBrush base(base_colour);
  graphics.FillRectangle(&base, 0, 0, width, height);
  // Ids the model returns no unit for are skipped.
  for (UnitId id = window_unit + 1; id < model.unit_limit(); ++id) {
    const Unit* unit = model.unit(id);
    if (unit && unit->visible) paint_unit(graphics, model, id, state, width, height);
  }
}

void UnitPainter::paint_unit(Gdiplus::Graphics& graphics, const UnitModel& model, UnitId id,
                             const PaintState& state, int width, int height) {
  const Unit& unit = *model.unit(id);
  const RectF box = to_rect(window_box(model, id));
  const bool hovered = state.hovered == id;
  // A press counts only while the pointer is still over the unit, so dragging off a button shows
  // it raised.
  const bool pressed = state.pressed == id && hovered;
  switch (unit.kind) {
    case UnitKind::shadow_window: {
      // The surface of the whole window: its colour, then its background picture.
      const RectF whole(0, 0, static_cast<float>(width), static_cast<float>(height));
      // The colour is packed ARGB: for example, 0x80FF0000 splits into alpha 128, red 255, green
      // 0, blue 0.
      const std::uint32_t argb = unit.argb_colour;
      Gdiplus::SolidBrush tint(Color(static_cast<BYTE>(argb >> 24), static_cast<BYTE>(argb >> 16),
                                     static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb)));
      graphics.FillRectangle(&tint, whole);
      draw_picture(graphics, unit.picture, whole);
      break;
    }
    case UnitKind::group_panel:
      fill_rounded(graphics, box, panel_fill, 0);
      {
        Gdiplus::Pen edge(panel_edge, 1.0f);
        graphics.DrawLine(&edge, box.X, box.Y + 0.5f, box.X + box.Width, box.Y + 0.5f);
      }
      break;
    case UnitKind::label: {
      const bool link = is_clickable_label(unit);
      draw_text(graphics, unit.caption, box, label_font_px, link ? link_colour : text_colour,
                Gdiplus::StringAlignmentNear,
                link && hovered ? Gdiplus::FontStyleUnderline : Gdiplus::FontStyleRegular);
      break;
    }
    case UnitKind::button: {
      const SkinPictures skin = skin_pictures(unit.skin);
      // Normal, hover, pressed: each falls back to the one before it.
      const Bytes* look = &skin[0];
      if (hovered && !skin[1].empty()) look = &skin[1];
      if (pressed && !skin[2].empty()) look = &skin[2];
      // With no decodable skin picture, the button is a rounded accent fill.
      if (!draw_picture(graphics, *look, box)) {
        fill_rounded(graphics, box, pressed ? accent_pressed : hovered ? accent_hover : accent);
      }
      const float size = std::clamp(box.Height * button_font_share, button_font_min_px, button_font_max_px);
      // Pressed text drops one pixel to suggest the button going in.
      const RectF text_box(box.X, box.Y + (pressed ? 1.0f : 0.0f), box.Width, box.Height);
      draw_text(graphics, unit.caption, text_box, size, caption_text, Gdiplus::StringAlignmentCenter);
      break;
    }
    case UnitKind::super_button:
      if (!draw_picture(graphics, unit.picture, box)) {
        // A super button without a picture reads as a right-aligned link ending in an arrow mark.
        draw_text(graphics, unit.caption + " >", box, label_font_px, hovered ? accent_dark : link_colour,
                  Gdiplus::StringAlignmentFar, hovered ? Gdiplus::FontStyleUnderline : Gdiplus::FontStyleRegular);
      }
      break;
    case UnitKind::check_box: {
      // The 13-pixel mark is centred vertically; for example, a 20-high box puts it 3.5 pixels
      // below the top.
      const RectF mark(box.X + 1, box.Y + (box.Height - check_edge) / 2, check_edge, check_edge);
      if (unit.ticked) {
        fill_rounded(graphics, mark, hovered ? accent_hover : accent, 2);
        Gdiplus::Pen tick(caption_text, 2.0f);
        // Three points form the tick inside the mark, down from the left middle to the bottom,
        // then up to the right.
        const Gdiplus::PointF points[] = {{mark.X + 3, mark.Y + 7.5f},
                                          {mark.X + 6, mark.Y + 10.5f},
                                          {mark.X + 11, mark.Y + 4}};
        graphics.DrawLines(&tick, points, 3);
      } else {
        fill_rounded(graphics, mark, base_colour, 2);
        edge_rounded(graphics, mark, hovered ? accent : box_edge, 2);
      }
      const RectF text_box(mark.X + check_edge + check_gap, box.Y, box.Width - check_edge - check_gap - 1, box.Height);
      draw_text(graphics, unit.caption, text_box, check_font_px, text_colour, Gdiplus::StringAlignmentNear);
      break;
    }
    case UnitKind::progress_bar: {
      const SkinPictures skin = skin_pictures(unit.skin);
      // position is a percentage: for example, 40 on a 200-wide bar fills 80 pixels.
      const float done = box.Width * static_cast<float>(unit.position) / 100.0f;
      if (!draw_picture(graphics, skin[0], box)) fill_rounded(graphics, box, track_colour, box.Height / 2);
      if (done > 0) {
        const Gdiplus::Region kept(RectF(box.X, box.Y, done, box.Height));
        Gdiplus::Region before;
        graphics.GetClip(&before);
        // The fill draws the whole bar's shape clipped to its done width, so its rounded ends stay
        // those of the full track; the previous clip is restored afterwards.
        graphics.SetClip(&kept, Gdiplus::CombineModeIntersect);
        if (!draw_picture(graphics, skin[2], box)) fill_rounded(graphics, box, accent, box.Height / 2);
        graphics.SetClip(&before);
        if (Gdiplus::Bitmap* head = pictures_.picture(skin[4])) {
          // The head picture is scaled to the bar's height, keeping its aspect, and centred on the
          // fill's end. For example, a 10 by 20 head on a 16-high bar is 8 wide. The max guards a
          // zero height.
          const float head_width = box.Height * static_cast<float>(head->GetWidth()) /
                                   static_cast<float>(std::max(1u, head->GetHeight()));
          graphics.DrawImage(head, RectF(box.X + done - head_width / 2, box.Y, head_width, box.Height));
        }
      }
      break;
    }
    case UnitKind::picture_box:
      draw_picture(graphics, unit.picture, box);
      break;
    case UnitKind::picture_button: {
      if (draw_picture(graphics, unit.picture, box)) break;
      const bool closing = unit.glyph == UnitGlyph::close;
      // Without a picture, this draws a title-bar glyph: a square fill on hover, red behind the
      // close cross, with the cross turned white.
      if (hovered) fill_rounded(graphics, box, closing ? close_hover_fill : glyph_hover_fill, 0);
      Gdiplus::Pen pen(hovered && closing ? caption_text : glyph_colour, 1.2f);
      const float cx = box.X + box.Width / 2;
      const float cy = box.Y + box.Height / 2;
      if (closing) {
        graphics.DrawLine(&pen, cx - 4, cy - 4, cx + 4, cy + 4);
        graphics.DrawLine(&pen, cx - 4, cy + 4, cx + 4, cy - 4);
      } else if (unit.glyph == UnitGlyph::minimise) {
        // Any glyph other than close or minimise draws only the hover fill.
        graphics.DrawLine(&pen, cx - 5, cy + 0.5f, cx + 5, cy + 0.5f);
      }
      break;
    }
    case UnitKind::edit_box:
      // The real edit control fills it; the frame around it is ours.
      fill_rounded(graphics, box, base_colour, 2);
      edge_rounded(graphics, box, hovered ? accent : field_edge, 2);
      break;
    case UnitKind::window:
    case UnitKind::group_box:
    case UnitKind::tab_control:
    case UnitKind::timer:
      break;  // containers and the timer draw nothing
  }
}

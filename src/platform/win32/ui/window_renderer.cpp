/*
 * Mirrors the unit model onto the main window. WindowRenderer is the model's observer: additions,
 * changes and removals create or update real EDIT child controls, Win32 timers and window
 * attributes, then invalidate the window. On WM_PAINT it draws every unit into an off-screen GDI+
 * bitmap and copies that bitmap to the screen. The same object receives the main window's messages
 * through the hook that attach_window_renderer installs, and turns hit tests, clicks, pointer
 * moves, timer ticks, edit typing and close requests into model events. state_ holds the hovered
 * and pressed units that painting and input share.
 */
#include "platform/win32/ui/window_renderer.h"

#include <windows.h>
#include <windowsx.h>

#include <map>
#include <memory>
#include <string>

#include "platform/ignore_failure.h"
#include "platform/main_window.h"
#include "platform/program.h"
#include "platform/ui/unit_layout.h"
#include "platform/ui/window_units.h"
#include "platform/win32/gbk_conversion.h"
#include "platform/win32/main_window_hook.h"
#include "platform/win32/ui/gdiplus_session.h"
#include "platform/win32/ui/unit_painter.h"
#include "platform/win32/unique_handle.h"

namespace {

// Timer ids are timer_id_base plus the unit id and edit control ids are edit_id_base plus the unit
// id, so WM_TIMER and WM_COMMAND map back to a unit by subtraction.
constexpr UINT_PTR timer_id_base = 0x1000;
constexpr int edit_id_base = 0x2000;
constexpr int edit_font_px = 14;
constexpr int single_line_height = 20;
constexpr int single_line_inset = 6;
constexpr COLORREF edit_text_colour = RGB(51, 51, 51);
constexpr COLORREF edit_back_colour = RGB(255, 255, 255);

// Traits that let UniqueWin32Handle own the edit font and brush and release them with
// DeleteObject.
struct GdiObjectTraits {
  using Raw = HGDIOBJ;
  static Raw invalid() { return nullptr; }
  static bool is_valid(Raw raw) { return raw != nullptr; }
  static void close(Raw raw) { DeleteObject(raw); }
};
using GdiObject = UniqueWin32Handle<GdiObjectTraits>;

// Units whose pointer enter and leave matter, and those a click reaches.
bool takes_pointer(const Unit& unit) {
  switch (unit.kind) {
    case UnitKind::button:
    case UnitKind::label:
    case UnitKind::check_box:
    case UnitKind::super_button:
    case UnitKind::picture_button:
    case UnitKind::edit_box:
      return true;
    default:
      return false;
  }
}

// Edit boxes take hover but no click, so a press on an edit box's area never becomes the pressed
// unit.
bool takes_click(const Unit& unit) { return takes_pointer(unit) && unit.kind != UnitKind::edit_box; }

// Edit controls want CRLF line ends; texts from packages often have bare LF.
std::wstring with_crlf(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Example: L"a\nb\r\nc" becomes L"a\r\nb\r\nc"; an LF that already follows a CR is left as it
    // is.
    if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) out.push_back(L'\r');
    out.push_back(text[i]);
  }
  return out;
}

class WindowRenderer final : public UnitObserver {
 public:
  explicit WindowRenderer(HWND window) : window_(window) {}
  bool start();
  bool handle(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);

  void unit_added(UnitId id) override;
  void unit_changed(UnitId id, UnitField field) override;
  void unit_removed(UnitId id) override;
  void unit_redrawn(UnitId) override { invalidate(); }
  void window_activated() override {
    SetForegroundWindow(window_);
    BringWindowToTop(window_);
  }
  // Without RDW_INVALIDATE this invalidates nothing: it paints the region that is already invalid
  // now, children included, instead of waiting for the queued WM_PAINT.
  void paint_requested() override { RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

 private:
  // bErase is FALSE because paint covers the whole client area from the buffer, so a separate
  // background erase is never needed.
  void invalidate() { InvalidateRect(window_, nullptr, FALSE); }
  void paint();
  void sync_window(UnitField field);
  void sync_edit(UnitId id);
  void sync_timer(UnitId id);
  void create_edit(UnitId id);
  // Edit controls of a hidden window stay hidden: a window that is never shown shows
  // nothing at all, not even a child.
  static bool edit_wanted_visible(const Unit& unit) {
    const Unit* window = unit_model().unit(window_unit);
    return unit.visible && window && window->visible;
  }
  void set_hovered(UnitId id);
  void apply_pointer();
  UnitId unit_under_pointer(HWND over);
  UnitId unit_at_client(int x, int y, bool clicks_only);

  HWND window_;
  GdiplusSession session_;  // before every GDI+ object below
  std::unique_ptr<UnitPainter> painter_;
  std::unique_ptr<Gdiplus::Bitmap> buffer_;
  GdiObject edit_font_;
  GdiObject edit_brush_;
  std::map<UnitId, HWND> edits_;
  PaintState state_;
  // Set while sync_edit writes an edit's text, so the EN_CHANGE that write raises is not taken for
  // typing.
  bool writing_edit_ = false;
  // True while a TME_LEAVE request is pending; Windows drops the request after each leave message,
  // so the next mouse move renews it.
  bool tracking_leave_ = false;
};

// The common controls bind msimg32 lazily, by name, when they first draw; bound now from
// System32 it is already there then, and no copy beside the program is ever searched for.
void bind_control_libraries() { LoadLibraryExW(L"msimg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32); }

// A session that did not start returns false, and nothing is attached. The observer is set only
// after start returns, so units already in the model are replayed here as if they had just been
// added.
bool WindowRenderer::start() {
  if (!session_.is_running()) return false;
  bind_control_libraries();
  // The painter must exist before the font, because the font takes the painter's family name.
  painter_ = std::make_unique<UnitPainter>();
  // The painter's family: a Windows name that no font answers to would show Chinese as boxes.
  edit_font_.reset(CreateFontW(-edit_font_px, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH,
                               painter_->family_name().c_str()));
  // The brush handed back for WM_CTLCOLOREDIT and WM_CTLCOLORSTATIC, made once and owned here
  // instead of being made per message.
  edit_brush_.reset(CreateSolidBrush(edit_back_colour));
  UnitModel& model = unit_model();
  // Ids are probed from 0 to unit_limit() - 1, and gaps are skipped.
  for (UnitId id = 0; id < model.unit_limit(); ++id) {
    if (model.unit(id)) unit_added(id);
  }
  // Only caption, icon and visibility are pushed to the window at start; position, size, window
  // state and pointer wait for their first change.
  for (UnitField field : {UnitField::caption, UnitField::picture, UnitField::visible}) sync_window(field);
  return true;
}

void WindowRenderer::unit_added(UnitId id) {
  const Unit* unit = unit_model().unit(id);
  if (!unit) return;
  // Edit boxes get a child control and timers get a Win32 timer; every other kind exists only in
  // the painted picture.
  if (unit->kind == UnitKind::edit_box) create_edit(id);
  if (unit->kind == UnitKind::timer) sync_timer(id);
  invalidate();
}

void WindowRenderer::unit_changed(UnitId id, UnitField field) {
  const Unit* unit = unit_model().unit(id);
  if (!unit) return;
  // The window unit maps onto the main window itself, not onto a child control or a drawn unit.
  if (id == window_unit) {
    sync_window(field);
    return;
  }
  if (unit->kind == UnitKind::edit_box) sync_edit(id);
  if (unit->kind == UnitKind::timer) sync_timer(id);
  // A container moved or hidden moves its edit controls along.
  if (field == UnitField::left || field == UnitField::top || field == UnitField::width ||
      field == UnitField::height) {
    // No attempt is made to find which edits lie inside the changed unit: every edit is placed
    // again.
    for (const auto& [edit, handle] : edits_) sync_edit(edit);
  }
  invalidate();
}

void WindowRenderer::unit_removed(UnitId id) {
  if (auto edit = edits_.find(id); edit != edits_.end()) {
    DestroyWindow(edit->second);
    edits_.erase(edit);
  }
  // KillTimer is called for every removed unit, timer or not; for an id with no timer the call
  // simply fails.
  KillTimer(window_, timer_id_base + static_cast<UINT_PTR>(id));
  // Clearing the ids keeps a removed unit from being painted as hovered or pressed, and keeps
  // set_hovered from later raising pointer_leaves on it.
  if (state_.hovered == id) state_.hovered = no_unit;
  if (state_.pressed == id) state_.pressed = no_unit;
  invalidate();
}

void WindowRenderer::sync_window(UnitField field) {
  // Requires the window unit to exist whenever the renderer runs.
  const Unit& window = *unit_model().unit(window_unit);
  switch (field) {
    case UnitField::visible:
      set_main_window_visible(window.visible);
      // Edits follow the window's visibility through edit_wanted_visible.
      for (const auto& [edit, handle] : edits_) sync_edit(edit);
      break;
    case UnitField::caption:
      set_main_window_caption(window.caption);
      break;
    case UnitField::picture:
      // A picture that is no icon leaves the window's icon as it was.
      if (!window.picture.empty()) ignore_failure(set_main_window_icon(window.picture));
      break;
    case UnitField::mouse_pointer:
      apply_pointer();
      break;
    case UnitField::window_state:
      if (window.window_state == window_state_minimised) {
        ShowWindow(window_, SW_MINIMIZE);
      } else if (window.window_state == window_state_normal) {
        if (IsIconic(window_)) ShowWindow(window_, SW_RESTORE);
      } else if (window.window_state == window_state_centred) {
        // Centring uses the work area, so the taskbar is left out. Example: a work area of 1920 by
        // 1040 at the origin and a 400 by 300 window put the top-left corner at 760, 370.
        RECT area{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        RECT own{};
        GetWindowRect(window_, &own);
        const int w = own.right - own.left, h = own.bottom - own.top;
        SetWindowPos(window_, nullptr, area.left + (area.right - area.left - w) / 2,
                     area.top + (area.bottom - area.top - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      }
      break;
    case UnitField::left:
    case UnitField::top:
    case UnitField::width:
    case UnitField::height:
      // A change to any one geometry field applies all four from the unit together.
      SetWindowPos(window_, nullptr, window.left, window.top, window.width, window.height, SWP_NOZORDER);
      break;
    default:
      break;
  }
}

void WindowRenderer::create_edit(UnitId id) {
  const Unit& unit = *unit_model().unit(id);
  // The edit is visible from the start only when both the unit and the window are.
  DWORD style = WS_CHILD | (edit_wanted_visible(unit) ? WS_VISIBLE : 0);
  if (unit.multi_line) {
    // Multi-line edits are read-only display boxes with a vertical scroll bar; single-line ones
    // scroll horizontally and accept typing.
    style |= ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL;
  } else {
    style |= ES_AUTOHSCROLL;
  }
  // Created at zero size; sync_edit, called right after, sets the real place, text and visibility.
  // The child id comes back as the LOWORD of WM_COMMAND.
  HWND edit = CreateWindowExW(0, L"EDIT", L"", style, 0, 0, 0, 0, window_,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(edit_id_base + id)),
                              GetModuleHandleW(nullptr), nullptr);
  // If creation fails, the unit stays without a control, and later syncs skip it because it is not
  // in edits_.
  if (!edit) return;
  SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(edit_font_.get()), FALSE);
  edits_[id] = edit;
  sync_edit(id);
}

void WindowRenderer::sync_edit(UnitId id) {
  const auto found = edits_.find(id);
  const Unit* unit = unit_model().unit(id);
  if (found == edits_.end() || !unit) return;
  HWND edit = found->second;
  const UnitBox box = window_box(unit_model(), id);
  if (unit->multi_line) {
    // A multi-line edit is inset 1 pixel on every side, inside the unit's border.
    MoveWindow(edit, box.left + 1, box.top + 1, std::max(0, box.width - 2), std::max(0, box.height - 2), TRUE);
  } else {
    // A single-line edit is at most 20 high, centred vertically and inset 6 pixels on each side.
    // Example: a box at 10,40 of 200 by 30 gives an edit at 16,45 of 188 by 20.
    const int height = std::min(single_line_height, std::max(0, box.height - 2));
    MoveWindow(edit, box.left + single_line_inset, box.top + (box.height - height) / 2,
               std::max(0, box.width - 2 * single_line_inset), height, TRUE);
  }
  const std::wstring wanted = with_crlf(gbk_to_wide(unit->caption));
  const int length = GetWindowTextLengthW(edit);
  std::wstring shown(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(edit, shown.data(), length + 1);
  shown.resize(static_cast<std::size_t>(length));
  // The text is rewritten only when it differs, which keeps the caret and selection when nothing
  // changed; the flag around the write silences the EN_CHANGE the write raises.
  if (shown != wanted) {
    writing_edit_ = true;
    SetWindowTextW(edit, wanted.c_str());
    writing_edit_ = false;
  }
  // This tests the edit's own WS_VISIBLE bit, not IsWindowVisible, which would also reflect the
  // parent. SW_SHOWNA shows the edit without activating it.
  const bool showing = (GetWindowLongPtrW(edit, GWL_STYLE) & WS_VISIBLE) != 0;
  const bool show = edit_wanted_visible(*unit);
  if (showing != show) ShowWindow(edit, show ? SW_SHOWNA : SW_HIDE);
}

void WindowRenderer::sync_timer(UnitId id) {
  const Unit* unit = unit_model().unit(id);
  const UINT_PTR timer = timer_id_base + static_cast<UINT_PTR>(id);
  if (unit && unit->period_ms > 0) {
    // The period is capped at USER_TIMER_MAXIMUM. SetTimer on an existing id replaces that timer,
    // so a changed period takes effect; a zero or negative period, or a missing unit, stops the
    // timer.
    SetTimer(window_, timer, static_cast<UINT>(std::min<std::int64_t>(unit->period_ms, USER_TIMER_MAXIMUM)), nullptr);
  } else {
    KillTimer(window_, timer);
  }
}

void WindowRenderer::apply_pointer() {
  // Only the first byte of mouse_pointer chooses the shape: I-beam, hand, or otherwise the arrow.
  const Bytes& pointer = unit_model().unit(window_unit)->mouse_pointer;
  LPCWSTR shape = IDC_ARROW;
  if (!pointer.empty() && pointer[0] == pointer_i_beam) shape = IDC_IBEAM;
  if (!pointer.empty() && pointer[0] == pointer_hand) shape = IDC_HAND;
  POINT at{};
  GetCursorPos(&at);
  RECT own{};
  GetWindowRect(window_, &own);
  // The cursor is set only while it is over the window rectangle, so a model change never alters
  // the cursor elsewhere on screen.
  if (PtInRect(&own, at)) SetCursor(LoadCursorW(nullptr, shape));
}

UnitId WindowRenderer::unit_at_client(int x, int y, bool clicks_only) {
  // clicks_only chooses which kinds the hit test counts: takes_click, or the wider takes_pointer.
  return unit_at(unit_model(), x, y, clicks_only ? takes_click : takes_pointer);
}

UnitId WindowRenderer::unit_under_pointer(HWND over) {
  // When the cursor is over an edit control, it counts as over that edit's unit without any hit
  // test of the parent's client area.
  for (const auto& [id, edit] : edits_) {
    if (edit == over) return id;
  }
  POINT at{};
  GetCursorPos(&at);
  ScreenToClient(window_, &at);
  RECT client{};
  GetClientRect(window_, &client);
  // Outside the client area, on the frame or beyond, no unit is hovered.
  if (!PtInRect(&client, at)) return no_unit;
  return unit_at_client(at.x, at.y, false);
}

void WindowRenderer::set_hovered(UnitId id) {
  // A repeated call for the same unit raises nothing.
  if (id == state_.hovered) return;
  const UnitId left = state_.hovered;
  state_.hovered = id;
  invalidate();
  // Leave is raised before enter, and state_ already names the new unit while both handlers run.
  if (left != no_unit) unit_model().raise(left, UnitEvent::pointer_leaves);
  if (id != no_unit) unit_model().raise(id, UnitEvent::pointer_enters);
}

void WindowRenderer::paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window_, &ps);
  RECT client{};
  GetClientRect(window_, &client);
  const int width = client.right, height = client.bottom;
  // A client area with no size, as when minimised, is not drawn, but the paint still ends so the
  // region is validated.
  if (width > 0 && height > 0) {
    // The back buffer is kept until the client size changes, and is then replaced with one of the
    // new size.
    if (!buffer_ || static_cast<int>(buffer_->GetWidth()) != width || static_cast<int>(buffer_->GetHeight()) != height) {
      buffer_ = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppPARGB);
    }
    {
      Gdiplus::Graphics canvas(buffer_.get());
      painter_->paint(canvas, unit_model(), state_, width, height);
    }
    Gdiplus::Graphics screen(dc);
    screen.DrawImage(buffer_.get(), 0, 0, width, height);
  }
  EndPaint(window_, &ps);
}

bool WindowRenderer::handle(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  UnitModel& model = unit_model();
  switch (message) {
    case WM_PAINT:
      paint();
      return true;
    case WM_ERASEBKGND:
      // The erase is reported as done because painting covers the whole client area, which avoids
      // a flash of background.
      result = 1;
      return true;
    case WM_NCHITTEST: {
      // Where no unit takes the pointer, the window is dragged as by a caption.
      POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      ScreenToClient(window_, &at);
      // takes_pointer is used here, so labels and edit boxes count too and are never drag handles.
      result = unit_at_client(at.x, at.y, false) == no_unit ? HTCAPTION : HTCLIENT;
      return true;
    }
    case WM_SETCURSOR:
      // wparam is the window under the cursor. Returning TRUE keeps the default handler from
      // resetting the cursor to the class cursor.
      set_hovered(unit_under_pointer(reinterpret_cast<HWND>(wparam)));
      apply_pointer();
      result = TRUE;
      return true;
    case WM_MOUSEMOVE:
      if (!tracking_leave_) {
        // If TrackMouseEvent fails, the flag stays clear and the next move tries again.
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window_, 0};
        tracking_leave_ = TrackMouseEvent(&track) != FALSE;
      }
      return false;
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE:
      tracking_leave_ = false;
      // Passing no window leaves the decision to the client-area hit test, which clears the hover
      // once the pointer is outside the client area.
      set_hovered(unit_under_pointer(nullptr));
      return false;
    case WM_LBUTTONDOWN:
      // Only kinds that take a click can become pressed. The capture keeps WM_LBUTTONUP coming
      // here even when the button is released outside the window.
      state_.pressed = unit_at_client(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam), true);
      if (state_.pressed != no_unit) SetCapture(window_);
      invalidate();
      return true;
    case WM_LBUTTONUP: {
      const UnitId pressed = state_.pressed;
      state_.pressed = no_unit;
      if (GetCapture() == window_) ReleaseCapture();
      invalidate();
      // The click is raised only when the button comes up over the unit it went down on; releasing
      // elsewhere cancels it. The pressed state and the capture are cleared before the click is
      // raised.
      if (pressed != no_unit && unit_at_client(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam), true) == pressed) {
        model.raise(pressed, UnitEvent::click);
      }
      return true;
    }
    case WM_TIMER:
      // Only ids from timer_id_base up to the base plus unit_limit() belong to the model; any
      // other timer is left unhandled.
      if (wparam >= timer_id_base && wparam < timer_id_base + static_cast<UINT_PTR>(model.unit_limit())) {
        model.raise(static_cast<UnitId>(wparam - timer_id_base), UnitEvent::tick);
        return true;
      }
      return false;
    case WM_COMMAND:
      // An EN_CHANGE raised by the renderer's own SetWindowTextW is ignored. An EN_CHANGE from a
      // control id that is not in edits_ is still reported as handled.
      if (HIWORD(wparam) == EN_CHANGE && !writing_edit_) {
        // LOWORD of wparam is the control id, and subtracting edit_id_base gives the unit id.
        const UnitId id = static_cast<UnitId>(LOWORD(wparam)) - edit_id_base;
        if (auto edit = edits_.find(id); edit != edits_.end()) {
          const int length = GetWindowTextLengthW(edit->second);
          std::wstring typed(static_cast<std::size_t>(length) + 1, L'\0');
          GetWindowTextW(edit->second, typed.data(), length + 1);
          typed.resize(static_cast<std::size_t>(length));
          // The typed text is narrowed to GBK before it reaches the model.
          model.note_user_text(id, wide_to_gbk(typed));
        }
        return true;
      }
      return false;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wparam);
      SetTextColor(dc, edit_text_colour);
      SetBkColor(dc, edit_back_colour);
      // Read-only edits ask through WM_CTLCOLORSTATIC, so both kinds get dark grey text on the
      // white brush.
      result = reinterpret_cast<LRESULT>(edit_brush_.get());
      return true;
    }
    case WM_MOVE:
      // A move while the window is hidden raises no event.
      if (IsWindowVisible(window_)) model.raise(window_unit, UnitEvent::moved);
      return false;
    case WM_SIZE:
      // Only minimised and restored are reported; maximising and other size changes leave the
      // model's window state unchanged.
      if (wparam == SIZE_MINIMIZED) model.note_window_state(window_state_minimised);
      if (wparam == SIZE_RESTORED) model.note_window_state(window_state_normal);
      return false;
    case WM_CLOSE:
      // The can-close handler decides; without one the window closes and the program ends.
      if (model.raise(window_unit, UnitEvent::can_close)) exit_program();
      // Handled in every case, so the default handler never destroys the window itself.
      return true;
    default:
      return false;
  }
}

// A function-local static owner, so the hook lambda, which captures nothing, can still reach the
// renderer.
std::unique_ptr<WindowRenderer>& renderer() {
  static std::unique_ptr<WindowRenderer> instance;
  return instance;
}

}  // namespace

// The renderer is started before it is stored, made the observer or hooked in, so no model event
// or window message reaches a half-built renderer. A failed start leaves nothing installed.
bool attach_window_renderer() {
  HWND window = main_window_handle();
  if (!window) return false;
  auto made = std::make_unique<WindowRenderer>(window);
  if (!made->start()) return false;
  renderer() = std::move(made);
  unit_model().set_observer(renderer().get());
  // A message the renderer does not handle returns false and goes on to the window's other
  // handling.
  set_main_window_hook([](HWND, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
    return renderer() && renderer()->handle(message, wparam, lparam, result);
  });
  return true;
}

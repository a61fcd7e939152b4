/*
 * Shows the layout as a picture and turns mouse drags into changes of frame geometry. Render draws
 * the paper and the frames that touch it into buffer_, then has the window painted, and OnPaint
 * copies that bitmap to the screen. Drawing, hit testing and the final change convert between
 * paper units and pixels through a Mapper built from the current view. A drag runs from
 * OnLButtonDown through OnMouseMove to OnLButtonUp, with only an inverted outline drawn on the
 * screen in between. The layout itself lives behind the qvx functions; the window keeps just its
 * bitmap and the state of the drag.
 */
#include "work_area.h"

#include "log_caught.h"

#include <classlib/cstring.h>
#include <qvx_control.h>

#include <windowsx.h>

#include <algorithm>
#include <cmath>

namespace qvxhost {

namespace {

constexpr int kCornerGrip = 8;  // pixels of the lower-right corner that resize

// Copies the view when it is constructed, so everything converted through one Mapper uses the same
// offset and zoom. Build a new one for each operation rather than keeping it.
struct Mapper {
  qvx::View view = qvx::CurrentView();
  int X(double paper) const { return static_cast<int>(std::lround(view.offsetX + paper * view.zoom)); }
  int Y(double paper) const { return static_cast<int>(std::lround(view.offsetY + paper * view.zoom)); }
  // Both edges are rounded as positions, not the left edge plus a rounded width, so frames that
  // touch on paper share a pixel edge. With zoom 1.5 and offset 0, x=1 w=1 gives 2 to 3, and its
  // neighbour at x=2 starts at 3.
  RECT Rect(double x, double y, double w, double h) const { return {X(x), Y(y), X(x + w), Y(y + h)}; }
  // A distance has no offset: 30 pixels at zoom 1.5 are 20 paper units. A zoom of zero or less
  // gives 0 instead of a division by zero.
  double Length(int pixels) const { return view.zoom > 0 ? pixels / view.zoom : 0.0; }
};

// The comparisons are strict, so a frame that only touches the paper's edge counts as off it:
// x=-20 with width 20 ends at 0 and fails. Drawing and hit testing both ask this, which keeps a
// frame that is not drawn from being clicked.
bool OnPaper(const qvx::Frame& f) {
  double pw = 0, ph = 0;
  qvx::PaperSize(&pw, &ph);
  return f.x < pw && f.x + f.width > 0 && f.y < ph && f.y + f.height > 0;
}

COLORREF TypeColour(int type) {
  switch (type) {
    case QvxPlotType_3D: return RGB(222, 232, 250);
    case QvxPlotType_2D: return RGB(226, 244, 226);
    case QvxPlotType_XY: return RGB(252, 246, 222);
    case QvxPlotType_Sketch: return RGB(244, 238, 248);
    case QvxPlotType_Polar: return RGB(250, 230, 226);
    default: return RGB(240, 240, 240);
  }
}

// A small picture of the plot type in the frame's lower-left corner.
void DrawGlyph(HDC dc, const RECT& r, int type) {
  const int s = 18;
  const int left = r.left + 6, bottom = r.bottom - 6, top = bottom - s;
  // Frames narrower than 30 or lower than 42 pixels get no picture, which leaves room for the
  // title band. The return comes before any GDI object is created, so there is nothing to release.
  if (r.right - r.left < s + 12 || r.bottom - r.top < s + 24) return;
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(60, 60, 90));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  // The hollow brush makes Rectangle and Ellipse draw outlines only, so the frame's fill stays
  // visible inside them.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  switch (type) {
    case QvxPlotType_3D: {  // a cube
      Rectangle(dc, left, top + 5, left + 13, bottom);
      POINT back[] = {{left, top + 5}, {left + 5, top}, {left + 18, top}, {left + 13, top + 5}};
      Polyline(dc, back, 4);
      POINT side[] = {{left + 18, top}, {left + 18, bottom - 5}, {left + 13, bottom}};
      Polyline(dc, side, 3);
      break;
    }
    case QvxPlotType_2D:  // contour rings
      Ellipse(dc, left, top, left + s, bottom);
      Ellipse(dc, left + 5, top + 5, left + s - 5, bottom - 5);
      break;
    case QvxPlotType_XY: {  // axes and a line
      POINT axes[] = {{left, top}, {left, bottom}, {left + s, bottom}};
      Polyline(dc, axes, 3);
      POINT line[] = {{left + 2, bottom - 3}, {left + 7, top + 8}, {left + 11, bottom - 7}, {left + 17, top + 2}};
      Polyline(dc, line, 4);
      break;
    }
    case QvxPlotType_Sketch: {  // a pencil stroke
      POINT stroke[] = {{left, bottom}, {left + 6, top + 4}, {left + 12, bottom - 4}, {left + 18, top}};
      Polyline(dc, stroke, 4);
      break;
    }
    case QvxPlotType_Polar:  // circle with spokes
      Ellipse(dc, left, top, left + s, bottom);
      MoveToEx(dc, left + s / 2, top, nullptr);
      LineTo(dc, left + s / 2, bottom);
      MoveToEx(dc, left, top + s / 2, nullptr);
      LineTo(dc, left + s, top + s / 2);
      break;
    default: break;
  }
  // The old objects go back first, because a pen cannot be deleted while it is selected into a
  // device context.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

// Paints in layers: fill, title band, border, name, picture. The border is drawn with a hollow
// brush so that it does not cover the fill and band beneath it.
void DrawFrame(HDC dc, const qvx::Frame& f, const RECT& r, bool active) {
  HBRUSH fill = CreateSolidBrush(TypeColour(f.plotType));
  FillRect(dc, &r, fill);
  DeleteObject(fill);
  // Title band, blue for the active frame.
  RECT band = {r.left, r.top, r.right, std::min<LONG>(r.bottom, r.top + 18)};
  HBRUSH bandBrush = CreateSolidBrush(active ? RGB(40, 90, 200) : RGB(190, 196, 206));
  FillRect(dc, &band, bandBrush);
  DeleteObject(bandBrush);
  HPEN pen = CreatePen(PS_SOLID, active ? 3 : 1, active ? RGB(20, 60, 170) : RGB(70, 70, 70));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, active ? RGB(255, 255, 255) : RGB(0, 0, 0));
  RECT text = {band.left + 4, band.top + 1, band.right - 4, band.bottom};
  const std::wstring name = Utf8ToWide(f.name);
  DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  DrawGlyph(dc, r, f.plotType);
}

}  // namespace

// No background brush is set, as Handle answers WM_ERASEBKGND itself. Registering the same class
// name twice for one instance fails and returns false.
bool WorkArea::RegisterClass(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName;
  return RegisterClassExW(&wc) != 0;
}

WorkArea::~WorkArea() {
  if (buffer_) DeleteObject(buffer_);
}

// Passes this as the creation parameter, which Proc stores in the window. The object must
// therefore stay at the same address and outlive the window. The 10 by 10 size is only a start;
// the real one arrives with WM_SIZE.
HWND WorkArea::Create(HWND parent, int id) {
  return CreateWindowExW(WS_EX_CLIENTEDGE, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 10,
                         10, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), this);
}

LRESULT CALLBACK WorkArea::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
  try {
    // hwnd_ is set here, while CreateWindowExW is still running, so messages sent during creation
    // already reach Handle with a valid handle. Messages that come before this one find a null
    // pointer and get default processing.
    if (msg == WM_NCCREATE) {
      auto* created = static_cast<WorkArea*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
      created->hwnd_ = hwnd;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* self = reinterpret_cast<WorkArea*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    return self->Handle(msg, wp, lp);
  } catch (...) {
    // Nothing may escape a window procedure: the host's log keeps the fact,
    // and the message gets its default processing.
    LogCaught("work area");
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

LRESULT WorkArea::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE: OnSize(LOWORD(lp), HIWORD(lp)); return 0;
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: return 1;  // the buffer covers everything
    // The signed macros matter: while the mouse is captured, the pointer can be left of or above
    // the window, and LOWORD would turn -5 into 65531.
    case WM_LBUTTONDOWN: OnLButtonDown({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}); return 0;
    case WM_MOUSEMOVE: OnMouseMove({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}); return 0;
    case WM_LBUTTONUP: OnLButtonUp({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}); return 0;
    case WM_CAPTURECHANGED:
      if (drag_ != DragMode::None && reinterpret_cast<HWND>(lp) != hwnd_) {
        // The outline must be erased before drag_ is cleared, because GhostRect chooses its shape
        // from drag_ and has to give the same rectangle again.
        if (ghostShown_) DrawGhost();
        drag_ = DragMode::None;  // the drag is abandoned, nothing changes
      }
      return 0;
    case WM_SETCURSOR:
      if (qvx::BusyShown()) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    default: break;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

void WorkArea::OnSize(int width, int height) {
  // A size with a zero side is ignored, so the layout keeps its last usable work area and the
  // buffer is left alone.
  if (width <= 0 || height <= 0) return;
  qvx::SetWorkAreaSize(width, height);
  // The host redraws at its next idle moment when it saw a visible change;
  // otherwise the new buffer is drawn now.
  if (!qvx::RedrawPending() && !qvx::DrawingSuspended()) Render();
}

void WorkArea::Render() {
  if (!hwnd_) return;
  RECT client;
  GetClientRect(hwnd_, &client);
  // At least one pixel each way, since a bitmap asked for with a zero side comes back monochrome.
  const int w = std::max<LONG>(1, client.right), h = std::max<LONG>(1, client.bottom);
  HDC screen = GetDC(hwnd_);
  if (!buffer_ || w != bufferW_ || h != bufferH_) {
    if (buffer_) DeleteObject(buffer_);
    // Made from the window's DC, not from the memory DC, which starts with a monochrome bitmap and
    // would give a monochrome buffer.
    buffer_ = CreateCompatibleBitmap(screen, w, h);
    bufferW_ = w;
    bufferH_ = h;
  }
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ oldBitmap = SelectObject(dc, buffer_);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));

  HBRUSH background = CreateSolidBrush(RGB(128, 136, 150));
  FillRect(dc, &client, background);
  DeleteObject(background);

  const Mapper map;
  double pw = 0, ph = 0;
  qvx::PaperSize(&pw, &ph);
  RECT paper = map.Rect(0, 0, pw, ph);
  RECT shadow = paper;
  OffsetRect(&shadow, 4, 4);
  HBRUSH shadowBrush = CreateSolidBrush(RGB(70, 74, 84));
  FillRect(dc, &shadow, shadowBrush);
  DeleteObject(shadowBrush);
  FillRect(dc, &paper, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

  // Frames entirely off the paper (hidden ones) are not drawn; the others
  // are drawn whole, also where they reach beyond the paper, as a maximized
  // frame that fills the work area does.
  const QvxUniqueID active = qvx::ActiveFrame();
  for (QvxUniqueID id : qvx::DrawingOrder()) {
    const auto f = qvx::FindFrame(id);
    if (!f || !OnPaper(*f)) continue;
    DrawFrame(dc, *f, map.Rect(f->x, f->y, f->width, f->height), id == active);
  }

  SelectObject(dc, oldFont);
  // Must come before UpdateWindow below: that call runs OnPaint at once, and a bitmap can be
  // selected into only one device context at a time.
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  ReleaseDC(hwnd_, screen);
  ghostShown_ = false;  // the buffer replaces whatever outline was on the screen
  InvalidateRect(hwnd_, nullptr, FALSE);
  UpdateWindow(hwnd_);
}

void WorkArea::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  if (buffer_) {
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, buffer_);
    BitBlt(dc, 0, 0, bufferW_, bufferH_, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
  }
  EndPaint(hwnd_, &ps);
  if (ghostShown_) {
    // The copied buffer has painted over the outline. The flag is cleared first because DrawGhost
    // toggles it, so it ends up true again.
    ghostShown_ = false;
    DrawGhost();
  }
}

void WorkArea::OnLButtonDown(POINT pt) {
  const Mapper map;
  // Front to back: the front-most shown frame under the pointer is hit.
  for (const qvx::Frame& f : qvx::Frames()) {
    if (!OnPaper(f)) continue;
    const RECT r = map.Rect(f.x, f.y, f.width, f.height);
    if (!PtInRect(&r, pt)) continue;
    // Activating may reorder the layout, but the loop runs over the copies that Frames returned,
    // so f stays valid.
    if (qvx::ActiveFrame() != f.id) qvx::ActivateFrame(f.id);
    // With r.right at 200 the grip covers x from 192 to 199, as PtInRect has already excluded the
    // right and bottom edges.
    const bool corner = pt.x >= r.right - kCornerGrip && pt.y >= r.bottom - kCornerGrip;
    drag_ = corner ? DragMode::Resize : DragMode::Move;
    dragFrame_ = f.id;
    dragStart_ = dragNow_ = pt;
    dragFrameRect_ = r;
    SetCapture(hwnd_);
    return;
  }
}

// Works from the rectangle at the press plus the whole distance moved, so rounding does not build
// up over many moves. A resize keeps at least 4 pixels: left 100, right 140 and dx -60 give
// max(104, 80) = 104.
RECT WorkArea::GhostRect() const {
  RECT r = dragFrameRect_;
  const int dx = dragNow_.x - dragStart_.x, dy = dragNow_.y - dragStart_.y;
  if (drag_ == DragMode::Move) {
    OffsetRect(&r, dx, dy);
  } else {
    r.right = std::max(r.left + 4, r.right + dx);
    r.bottom = std::max(r.top + 4, r.bottom + dy);
  }
  return r;
}

// DrawFocusRect inverts pixels, so a second call with the same rectangle erases the first.
// Anything GhostRect reads may change only while the outline is not shown.
void WorkArea::DrawGhost() {
  HDC dc = GetDC(hwnd_);
  const RECT r = GhostRect();
  DrawFocusRect(dc, &r);
  ReleaseDC(hwnd_, dc);
  ghostShown_ = !ghostShown_;
}

void WorkArea::OnMouseMove(POINT pt) {
  if (drag_ == DragMode::None) {
    // Show where a resize would start.
    const Mapper map;
    for (const qvx::Frame& f : qvx::Frames()) {
      if (!OnPaper(f)) continue;
      const RECT r = map.Rect(f.x, f.y, f.width, f.height);
      if (!PtInRect(&r, pt)) continue;
      if (!qvx::BusyShown() && pt.x >= r.right - kCornerGrip && pt.y >= r.bottom - kCornerGrip)
        SetCursor(LoadCursorW(nullptr, IDC_SIZENWSE));
      break;
    }
    return;
  }
  // Erased with the old dragNow_, before the new point is stored. After a Render during the drag
  // the flag is false, and there is nothing to erase.
  if (ghostShown_) DrawGhost();
  dragNow_ = pt;
  DrawGhost();
}

void WorkArea::OnLButtonUp(POINT pt) {
  if (drag_ == DragMode::None) return;
  if (ghostShown_) DrawGhost();
  dragNow_ = pt;
  const DragMode mode = drag_;
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED straight away; that handler would
  // otherwise treat the finished drag as abandoned.
  drag_ = DragMode::None;
  ReleaseCapture();
  const int dx = dragNow_.x - dragStart_.x, dy = dragNow_.y - dragStart_.y;
  if (dx == 0 && dy == 0) return;  // a click only activates
  // Looked up again by identifier, as the frame may have been deleted during the drag.
  const auto f = qvx::FindFrame(dragFrame_);
  if (!f) return;
  const Mapper map;
  if (mode == DragMode::Move) {
    // Adds the distance to the exact paper position instead of converting the rounded pixel
    // rectangle back: 10 pixels at zoom 2 move the frame by 5.
    qvx::MoveFrame(f->id, f->x + map.Length(dx), f->y + map.Length(dy));
  } else {
    // drag_ is already None here, so GhostRect takes its else branch, the one for resizing. That
    // is why mode was saved and why this call belongs only in this branch.
    const RECT r = GhostRect();
    qvx::ResizeFrame(f->id, map.Length(r.right - r.left), map.Length(r.bottom - r.top));
  }
}

}  // namespace qvxhost

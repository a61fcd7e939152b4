// geometry.h: CPoint, CSize and CRect, small value types over POINT, SIZE and
// RECT. Header-only: they carry no state beyond the Win32 structure, so they
// pass to Win32 calls by address unchanged.
#pragma once

#include <windows.h>

// Adds constructors, comparisons and arithmetic to the Win32 SIZE, POINT and RECT structures by
// deriving from them. Operators accept the plain structures, so raw and wrapped values mix freely;
// binary ones return a new value, while the compound ones change the object in place. CRect uses
// the other two for its corners, size and movement. Coordinates are plain integers with no
// overflow check, and a rectangle's edges are kept as given, never reordered.
class CSize : public SIZE {
 public:
  CSize() noexcept : SIZE{0, 0} {}
  CSize(int x, int y) noexcept : SIZE{x, y} {}
  CSize(SIZE s) noexcept : SIZE(s) {}

  bool operator==(const SIZE& o) const noexcept { return cx == o.cx && cy == o.cy; }
  bool operator!=(const SIZE& o) const noexcept { return !(*this == o); }
  CSize operator+(SIZE o) const noexcept { return CSize(cx + o.cx, cy + o.cy); }
  CSize operator-(SIZE o) const noexcept { return CSize(cx - o.cx, cy - o.cy); }
};

class CPoint : public POINT {
 public:
  CPoint() noexcept : POINT{0, 0} {}
  CPoint(int x0, int y0) noexcept : POINT{x0, y0} {}
  CPoint(POINT p) noexcept : POINT(p) {}
  // From a mouse message's lParam or GetMessagePos(): signed 16-bit halves, so
  // positions left of or above a window's origin stay negative.
  explicit CPoint(LPARAM packed) noexcept
      : POINT{static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))} {}

  void Offset(int dx, int dy) noexcept { x += dx; y += dy; }
  void Offset(POINT p) noexcept { Offset(p.x, p.y); }

  bool operator==(const POINT& o) const noexcept { return x == o.x && y == o.y; }
  bool operator!=(const POINT& o) const noexcept { return !(*this == o); }
  CPoint& operator+=(POINT o) noexcept { Offset(o); return *this; }
  // Subtraction moves by the negated offset: (10, 10) -= (3, 4) calls Offset(-3, -4) and leaves
  // (7, 6).
  CPoint& operator-=(POINT o) noexcept { Offset(-o.x, -o.y); return *this; }
  CPoint& operator+=(SIZE s) noexcept { Offset(s.cx, s.cy); return *this; }
  CPoint& operator-=(SIZE s) noexcept { Offset(-s.cx, -s.cy); return *this; }
  CPoint operator+(POINT o) const noexcept { return CPoint(x + o.x, y + o.y); }
  CPoint operator-(POINT o) const noexcept { return CPoint(x - o.x, y - o.y); }
  CPoint operator+(SIZE s) const noexcept { return CPoint(x + s.cx, y + s.cy); }
  CPoint operator-(SIZE s) const noexcept { return CPoint(x - s.cx, y - s.cy); }
  CPoint operator-() const noexcept { return CPoint(-x, -y); }
};

class CRect : public RECT {
 public:
  CRect() noexcept : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) noexcept : RECT{l, t, r, b} {}
  CRect(const RECT& r) noexcept : RECT(r) {}
  // Right and bottom are exclusive edges: corner (10, 20) with size 30 by 40 gives {10, 20, 40,
  // 60}, whose Width() is 30 again.
  CRect(POINT topLeft, SIZE size) noexcept
      : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
  CRect(POINT topLeft, POINT bottomRight) noexcept
      : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

  // Negative when right lies left of left, because the edges are not normalised.
  int Width() const noexcept { return right - left; }
  int Height() const noexcept { return bottom - top; }
  CSize Size() const noexcept { return CSize(Width(), Height()); }
  CPoint TopLeft() const noexcept { return CPoint(left, top); }
  CPoint BottomRight() const noexcept { return CPoint(right, bottom); }
  // Integer division drops the fraction towards zero: edges 0 and 5 give 2, edges -5 and 0 give
  // -2.
  CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }
  // One axis without positive extent is enough, so an inverted rectangle counts as empty too.
  bool IsRectEmpty() const noexcept { return right <= left || bottom <= top; }
  bool PtInRect(POINT p) const noexcept {
    // Left and top are inside, right and bottom are not: {0, 0, 10, 10} holds (9, 9) but not (10,
    // 9). Rectangles that share an edge therefore never both claim a point.
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }

  void SetRect(int l, int t, int r, int b) noexcept { left = l; top = t; right = r; bottom = b; }
  void OffsetRect(int dx, int dy) noexcept { left += dx; right += dx; top += dy; bottom += dy; }
  void OffsetRect(POINT p) noexcept { OffsetRect(p.x, p.y); }
  void OffsetRect(SIZE s) noexcept { OffsetRect(s.cx, s.cy); }

  // The pointer is to this object itself, so a Win32 call that writes through it changes this
  // rectangle.
  operator LPRECT() noexcept { return this; }
  operator LPCRECT() const noexcept { return this; }

  // Compares edges, not area: two empty rectangles at different positions are unequal.
  bool operator==(const RECT& o) const noexcept {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const RECT& o) const noexcept { return !(*this == o); }
  CRect& operator+=(POINT p) noexcept { OffsetRect(p); return *this; }
  CRect& operator-=(POINT p) noexcept { OffsetRect(-p.x, -p.y); return *this; }
  CRect operator+(POINT p) const noexcept { CRect r(*this); r.OffsetRect(p); return r; }
  CRect operator-(POINT p) const noexcept { CRect r(*this); r.OffsetRect(-p.x, -p.y); return r; }
};

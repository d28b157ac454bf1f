#pragma once
// Points and rectangles in cell coordinates. A TRect covers a.x..b.x-1 by a.y..b.y-1.
#include <algorithm>

namespace quill {

struct TPoint {
  int x = 0;
  int y = 0;

  TPoint& operator+=(TPoint p) {
    x += p.x;
    y += p.y;
    return *this;
  }
  TPoint& operator-=(TPoint p) {
    x -= p.x;
    y -= p.y;
    return *this;
  }
  friend TPoint operator+(TPoint a, TPoint b) { return a += b; }
  friend TPoint operator-(TPoint a, TPoint b) { return a -= b; }
  friend bool operator==(TPoint, TPoint) = default;
};

struct TRect {
  TPoint a;
  TPoint b;

  TRect() = default;
  TRect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
  TRect(TPoint p1, TPoint p2) : a(p1), b(p2) {}

  TRect& Move(int dx, int dy) {
    a.x += dx;
    a.y += dy;
    b.x += dx;
    b.y += dy;
    return *this;
  }
  TRect& Grow(int dx, int dy) {
    a.x -= dx;
    a.y -= dy;
    b.x += dx;
    b.y += dy;
    return *this;
  }
  // Shrinks to the common part (empty when they do not overlap).
  TRect& Intersect(const TRect& r) {
    a.x = std::max(a.x, r.a.x);
    a.y = std::max(a.y, r.a.y);
    b.x = std::min(b.x, r.b.x);
    b.y = std::min(b.y, r.b.y);
    return *this;
  }
  // Grows to the smallest rectangle holding both.
  TRect& Union(const TRect& r) {
    a.x = std::min(a.x, r.a.x);
    a.y = std::min(a.y, r.a.y);
    b.x = std::max(b.x, r.b.x);
    b.y = std::max(b.y, r.b.y);
    return *this;
  }
  bool Contains(TPoint p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
  bool IsEmpty() const { return a.x >= b.x || a.y >= b.y; }
  int Width() const { return b.x - a.x; }
  int Height() const { return b.y - a.y; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

}  // namespace quill

#pragma once

// Rectangles in quarter pixels (10.2 fixed point) with the operations the RDP and the
// framebuffer bookkeeping share. No knowledge of what they bound.

#include <algorithm>
#include <climits>
#include <cstdint>

namespace Vyre {

// A rectangle in quarter pixels (10.2 fixed point). The empty value is chosen so that
// merging it into another rectangle changes nothing.
struct FixedRect {
  int32_t ulx = INT_MAX;
  int32_t uly = INT_MAX;
  int32_t lrx = INT_MIN;
  int32_t lry = INT_MIN;

  FixedRect() = default;
  FixedRect(int32_t ulx_, int32_t uly_, int32_t lrx_, int32_t lry_) : ulx(ulx_), uly(uly_), lrx(lrx_), lry(lry_) {}

  void reset() { *this = FixedRect(); }
  bool isEmpty() const { return ulx > lrx || uly > lry; }
  bool isNull() const { return isEmpty() || ulx == lrx || uly == lry; }
  bool contains(int32_t x, int32_t y) const { return !isEmpty() && ulx <= x && x <= lrx && uly <= y && y <= lry; }
  bool contains(const FixedRect& o) const { return o.ulx >= ulx && o.uly >= uly && o.lrx <= lrx && o.lry <= lry; }

  FixedRect intersection(const FixedRect& o) const {
    if (isEmpty() || o.isEmpty()) {
      return FixedRect();
    }
    return FixedRect(std::max(ulx, o.ulx), std::max(uly, o.uly), std::min(lrx, o.lrx), std::min(lry, o.lry));
  }

  void merge(const FixedRect& o) {
    ulx = std::min(ulx, o.ulx);
    uly = std::min(uly, o.uly);
    lrx = std::max(lrx, o.lrx);
    lry = std::max(lry, o.lry);
  }

  static int32_t toPixels(int32_t coordinate, bool up) {
    return static_cast<int32_t>((static_cast<int64_t>(coordinate) + (up ? 3 : 0)) >> 2);
  }
  int32_t left(bool up) const { return toPixels(ulx, up); }
  int32_t top(bool up) const { return toPixels(uly, up); }
  int32_t right(bool up) const { return toPixels(lrx, up); }
  int32_t bottom(bool up) const { return toPixels(lry, up); }
  int32_t width(bool upLeft, bool upRight) const { return right(upRight) - left(upLeft); }
  int32_t height(bool upTop, bool upBottom) const { return bottom(upBottom) - top(upTop); }

  FixedRect scaled(float sx, float sy) const;

  bool operator==(const FixedRect&) const = default;
};

}  // namespace Vyre

#pragma once

// A pixel of an X11 window as the X server shows it, for window tests. Include it last:
// the X11 headers define macros (None, Bool, Success, ...) that other headers use as names.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

#include "platform/testing/eventually.h"

namespace platform::testing {

// The pixel at (x, y) of `window` as 0xRRGGBB once `shows(pixel)` holds for it, or the
// last one seen at a deadline only a hang reaches: a picture presented a moment ago may
// reach the server's window later on a busy machine.
template <typename Shows>
unsigned long window_pixel_when(Display* display, ::Window window, int x, int y, Shows shows) {
  unsigned long seen = ~0ul;
  const auto deadline = std::chrono::steady_clock::now() + kHangDeadline;
  for (;;) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image != nullptr) {
      seen = XGetPixel(image, 0, 0) & 0xFFFFFF;
      XDestroyImage(image);
    }
    if ((image != nullptr && shows(seen)) || std::chrono::steady_clock::now() > deadline)
      return seen;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// The pixel at (x, y) of `window` once the server shows `expected` there, or the last
// one seen at a hang's deadline.
inline unsigned long window_pixel(Display* display, ::Window window, int x, int y, unsigned long expected) {
  return window_pixel_when(display, window, x, y, [expected](unsigned long seen) { return seen == expected; });
}

}  // namespace platform::testing

#pragma once

// A pixel of an X11 window as the X server shows it, for window tests. Include it last:
// the X11 headers define macros (None, Bool, Success, ...) that other headers use as names.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace platform::testing {

// The pixel at (x, y) of `window` as 0xRRGGBB once the server shows `expected`, or the
// last one seen after about five seconds of looking.
inline unsigned long window_pixel(Display* display, ::Window window, int x, int y, unsigned long expected) {
  unsigned long seen = ~0ul;
  for (int attempt = 0; attempt < 250 && seen != expected; attempt++) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image != nullptr) {
      seen = XGetPixel(image, 0, 0) & 0xFFFFFF;
      XDestroyImage(image);
    }
    if (seen != expected) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  return seen;
}

}  // namespace platform::testing

#pragma once

// A window manager's close request, for window tests: what a manager sends a window
// whose close button the user pressed. Include it last: the X11 headers define macros
// (None, Bool, Success, ...) that other headers use as names.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

namespace platform::testing {

// Asks the top-level window `window` (its id, in decimal or 0x hexadecimal) to close as a
// window manager does: a WM_PROTOCOLS client message naming WM_DELETE_WINDOW, sent only
// when the window lists that protocol (a manager ends the client of one that does not).
// True once the server has passed the message on.
inline bool send_close_request(const std::string& window) {
  if (window.empty())
    return false;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr)
    return false;
  const ::Window target = std::stoul(window, nullptr, 0);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
  Atom* listed = nullptr;
  int count = 0;
  bool takes_it = false;
  if (XGetWMProtocols(display, target, &listed, &count) != 0) {
    for (int i = 0; i < count; ++i)
      takes_it = takes_it || listed[i] == delete_window;
    XFree(listed);
  }
  if (takes_it) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(delete_window);
    event.xclient.data.l[1] = CurrentTime;
    takes_it = XSendEvent(display, target, False, NoEventMask, &event) != 0;
    XSync(display, False);
  }
  XCloseDisplay(display);
  return takes_it;
}

}  // namespace platform::testing

/*
 * Holds the X11 window the renderer presents into, whether a host handed it over or SDL opened it
 * here. One of the setup methods runs first and stores the listener and the window; the refresh
 * rate and movement checks read that window and give up early when it is empty. Events reach the
 * listener through an SDL filter that is chained in front of the one already installed, which is
 * why the destructor takes the filter out before the window goes. Fullscreen switching keeps the
 * windowed geometry so that it can be put back.
 */
#include "vyre/render/application_window.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Vyre {

namespace {

constexpr int kOwnWindowWidth = 1280;
constexpr int kOwnWindowHeight = 720;

// Gives 0 for a window of another SDL backend, which callers take as no window; the display is
// written only when the lookup succeeds.
unsigned long x11WindowOf(SDL_Window* window, Display** display) {
  SDL_SysWMinfo info;
  // SDL compares this version with its own before it fills the structure, so it has to be set
  // first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return 0;
  }
  if (display != nullptr) {
    *display = info.info.x11.display;
  }
  return info.info.x11.window;
}

// The refresh rate of one mode, 0 when its timings do not give one.
double modeRate(const XRRModeInfo& mode) {
  double lines = mode.vTotal;
  if ((mode.modeFlags & RR_DoubleScan) != 0) {
    lines *= 2;
  }
  // An interlaced field holds half the lines, which may be a fraction: 74250000 / (2200 * 562.5)
  // gives 60 fields a second.
  if ((mode.modeFlags & RR_Interlace) != 0) {
    lines /= 2;
  }
  if (mode.dotClock == 0 || mode.hTotal == 0 || lines == 0) {
    return 0;
  }
  return static_cast<double>(mode.dotClock) / (static_cast<double>(mode.hTotal) * lines);
}

}  // namespace

// Rates just under a multiple of ten count as that multiple: 59.94 rounds to 60 directly, while
// 59.4 becomes 59 and is then raised to 60. Negative input gives 0.
uint32_t roundRefreshRate(double hertz) {
  uint32_t whole = static_cast<uint32_t>(std::lround(std::max(hertz, 0.0)));
  if (whole % 10 == 9) {
    whole += 1;
  }
  return whole;
}

ApplicationWindow::~ApplicationWindow() {
  // The filter points at this window: put the previous one back before it goes.
  removeEventFilter();
  // The window opened here goes with it (its swap chain went with the device before).
  if (ownsWindow && sdlWindow != nullptr) {
    SDL_DestroyWindow(sdlWindow);
  }
}

SDL_Window* ApplicationWindow::findSdlWindow() const {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || window.window == 0) {
    return nullptr;
  }
  // Window ids count up from 1; the program has a handful of windows.
  for (uint32_t id = 1; id < 64; id++) {
    SDL_Window* candidate = SDL_GetWindowFromID(id);
    if (candidate != nullptr && x11WindowOf(candidate, nullptr) == window.window) {
      return candidate;
    }
  }
  return nullptr;
}

// The listener and the window are stored even when the check fails. A missing SDL window is no
// failure: the window can be presented into, but no event filter is installed for it.
bool ApplicationWindow::setupHosted(RenderWindow hostWindow, Listener* windowListener, uint64_t) {
  listener = windowListener;
  window = hostWindow;
  if (window.display == nullptr || window.window == 0) {
    return false;
  }
  if (listener->isDeveloperMode() && sdlWindow == nullptr) {
    sdlWindow = findSdlWindow();
  }
  return true;
}

bool ApplicationWindow::setupOwn(const char* title, Listener* windowListener) {
  listener = windowListener;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return false;
  }
  // These values stand when the display's bounds cannot be read, which puts the window at 0, 0. On
  // a 1920x1080 display at the origin it opens at 320, 180.
  SDL_Rect screen = {0, 0, kOwnWindowWidth, kOwnWindowHeight};
  SDL_GetDisplayBounds(0, &screen);
  sdlWindow =
      SDL_CreateWindow(title, screen.x + (screen.w - kOwnWindowWidth) / 2, screen.y + (screen.h - kOwnWindowHeight) / 2,
                       kOwnWindowWidth, kOwnWindowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  if (sdlWindow == nullptr) {
    return false;
  }
  // Set before the X11 lookup, so the destructor also closes a window for which this method
  // returns false.
  ownsWindow = true;
  window.window = x11WindowOf(sdlWindow, &window.display);
  return window.window != 0 && window.display != nullptr;
}

void ApplicationWindow::setupNone(Listener* windowListener) {
  listener = windowListener;
  window = {};
}

// Finds the monitor under the window's centre and stores the rate of its mode. On each failure the
// stored rate stays as it was.
void ApplicationWindow::detectRefreshRate() {
  if (window.display == nullptr || window.window == 0) {
    return;
  }
  Display* display = window.display;
  const ::Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  int left = 0, top = 0;
  ::Window child = 0;
  // The position is translated to the root window because the attributes give it relative to the
  // parent, which may be a window manager's frame, while CRTCs are placed in root coordinates.
  if (XGetWindowAttributes(display, window.window, &attributes) == 0 ||
      !XTranslateCoordinates(display, window.window, root, 0, 0, &left, &top, &child)) {
    std::fprintf(stderr, "GetMonitorInfo failed.\n");
    return;
  }
  const int centreX = left + attributes.width / 2, centreY = top + attributes.height / 2;
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
  if (resources == nullptr) {
    std::fprintf(stderr, "GetMonitorInfo failed.\n");
    return;
  }
  // The active CRTC nearest to the window's centre (distance 0 when it contains it).
  RRMode nearestMode = 0;
  double nearest = std::numeric_limits<double>::max();
  for (int i = 0; i < resources->ncrtc; i++) {
    XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, resources->crtcs[i]);
    if (crtc == nullptr) {
      continue;
    }
    if (crtc->mode != 0 && crtc->width > 0 && crtc->height > 0) {
      // The horizontal gap to the CRTC, 0 inside its span. With a CRTC from 1920 to 3840 and a
      // centre at 1800 it is 120.
      const double dx = std::max({0.0, static_cast<double>(crtc->x - centreX),
                                  static_cast<double>(centreX - (crtc->x + static_cast<int>(crtc->width)))});
      const double dy = std::max({0.0, static_cast<double>(crtc->y - centreY),
                                  static_cast<double>(centreY - (crtc->y + static_cast<int>(crtc->height)))});
      const double distance = dx * dx + dy * dy;
      // The strict comparison lets the first of several equally near CRTCs win, as with mirrored
      // monitors.
      if (distance < nearest) {
        nearest = distance;
        nearestMode = crtc->mode;
      }
    }
    XRRFreeCrtcInfo(crtc);
  }
  // The CRTC names its mode by id only; the timings are in the resources' list and have to be read
  // before that is freed.
  double rate = 0;
  for (int i = 0; i < resources->nmode; i++) {
    if (resources->modes[i].id == nearestMode) {
      rate = modeRate(resources->modes[i]);
    }
  }
  XRRFreeScreenResources(resources);
  if (nearestMode == 0) {
    std::fprintf(stderr, "GetMonitorInfo failed.\n");
    return;
  }
  if (rate <= 0) {
    std::fprintf(stderr, "EnumDisplaySettings failed.\n");
    return;
  }
  refreshRate.store(roundRefreshRate(rate));
}

// Reports a move once, since the new position becomes the one compared next time. A change of size
// alone does not count.
bool ApplicationWindow::windowMoved() {
  if (window.display == nullptr || window.window == 0) {
    return false;
  }
  int left = 0, top = 0;
  ::Window child = 0;
  if (!XTranslateCoordinates(window.display, window.window, DefaultRootWindow(window.display), 0, 0, &left, &top,
                             &child)) {
    return false;
  }
  if (left == lastLeft && top == lastTop) {
    return false;
  }
  lastLeft = left;
  lastTop = top;
  return true;
}

// SDL drops an event when its filter returns 0. The listener is asked first, and what it leaves
// goes to the earlier filter, whose answer then decides.
int ApplicationWindow::filterEvent(void* userData, SDL_Event* event) {
  auto* self = static_cast<ApplicationWindow*>(userData);
  if (self->listener->onSdlEvent(*event)) {
    return 0;
  }
  if (self->previousFilter != nullptr) {
    return self->previousFilter(self->previousFilterData, event);
  }
  return 1;
}

// May be called again and again. Without the filterInstalled check a second call would save this
// filter as its own predecessor, and filterEvent would call itself without end.
void ApplicationWindow::installEventFilterOnce() {
  if (listener == nullptr || !listener->isDeveloperMode() || filterInstalled || sdlWindow == nullptr) {
    return;
  }
  if (SDL_GetEventFilter(&previousFilter, &previousFilterData) == SDL_FALSE) {
    previousFilter = nullptr;
    previousFilterData = nullptr;
  }
  SDL_SetEventFilter(filterEvent, this);
  filterInstalled = true;
}

void ApplicationWindow::removeEventFilter() {
  if (filterInstalled) {
    SDL_SetEventFilter(previousFilter, previousFilterData);
    filterInstalled = false;
  }
}

void ApplicationWindow::setFullscreenMode(bool enabled) {
  if (enabled == fullscreen) {
    return;
  }
  // Outside developer mode a hosted window's SDL window has not been looked up yet. If none is
  // found, the fullscreen flag stays unchanged and a later call tries again.
  SDL_Window* target = sdlWindow != nullptr ? sdlWindow : findSdlWindow();
  if (target == nullptr) {
    return;
  }
  if (enabled) {
    // State, position and size are read before the switch, while they still describe the window
    // and not the whole desktop.
    wasMaximized = (SDL_GetWindowFlags(target) & SDL_WINDOW_MAXIMIZED) != 0;
    SDL_GetWindowPosition(target, &windowedRect.x, &windowedRect.y);
    SDL_GetWindowSize(target, &windowedRect.w, &windowedRect.h);
    SDL_SetWindowFullscreen(target, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(target, 0);
    if (wasMaximized) {
      SDL_MaximizeWindow(target);
    } else {
      SDL_SetWindowPosition(target, windowedRect.x, windowedRect.y);
      SDL_SetWindowSize(target, windowedRect.w, windowedRect.h);
    }
  }
  fullscreen = enabled;
}

}  // namespace Vyre

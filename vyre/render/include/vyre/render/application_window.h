#pragma once

// The window the renderer presents into: the front end's game window (its X11 window
// on the display connection of the SDL window, which SDL opened thread-safe), or a
// window the renderer opens itself. It detects the refresh rate of the display under the window,
// notices when the window moves, switches full screen, and in developer mode offers
// the application the SDL events of the window. It never destroys the window.

#include <SDL.h>

#include <atomic>
#include <cstdint>

#include "vyre/gpu/render_types.h"

namespace Vyre {

// A display's rate in whole hertz, one more when it ends in 9: displays report 59.94
// (or 59) for 60, 119.88 for 120 and so on.
uint32_t roundRefreshRate(double hertz);

class ApplicationWindow {
 public:
  // What the window reports to (the application).
  struct Listener {
    virtual bool isDeveloperMode() = 0;
    virtual bool onSdlEvent(const SDL_Event& event) = 0;

   protected:
    ~Listener() = default;
  };

  ApplicationWindow() = default;
  ~ApplicationWindow();
  ApplicationWindow(const ApplicationWindow&) = delete;
  ApplicationWindow& operator=(const ApplicationWindow&) = delete;

  // Binds to the X11 window that another thread owns, on that window's own display
  // connection. False without a display or a window.
  bool setupHosted(RenderWindow hostWindow, Listener* listener, uint64_t threadId);
  // Opens the renderer's own resizable 1280 x 720 window, centred on the first screen.
  bool setupOwn(const char* title, Listener* listener);
  // Binds to no window at all (offscreen presentation): no rate, never moved.
  void setupNone(Listener* listener);

  // The rate of the display nearest the window's centre, plus one when it ends in 9.
  void detectRefreshRate();
  // True when the window's top-left corner changed since the last call (the first
  // call always).
  bool windowMoved();
  // In developer mode, installs the SDL event filter that offers events to the listener.
  void installEventFilterOnce();
  // Puts the filter installed before back; when it returns no event is being offered
  // to the listener any more (SDL calls filters under its own lock).
  void removeEventFilter();
  void setFullscreenMode(bool enabled);

  RenderWindow renderWindow() const { return window; }

  RenderWindow window;
  Listener* listener = nullptr;
  std::atomic<uint32_t> refreshRate{0};
  bool fullscreen = false;
  bool wasMaximized = false;
  int32_t lastLeft = 0x7FFFFFFF;
  int32_t lastTop = 0x7FFFFFFF;
  SDL_Window* sdlWindow = nullptr;
  bool ownsWindow = false;  // opened by setupOwn, closed with this object
  SDL_EventFilter previousFilter = nullptr;
  void* previousFilterData = nullptr;
  bool filterInstalled = false;
  SDL_Rect windowedRect = {};

 private:
  static int filterEvent(void* userData, SDL_Event* event);
  // The SDL window whose X11 window is ours, when SDL's video runs.
  SDL_Window* findSdlWindow() const;
};

}  // namespace Vyre

#pragma once

// The game window, its menu bar and the event pump.

#include <SDL.h>

#include "zuvududezi/callbacks.h"

namespace frontend {

inline constexpr int kGameWindowWidth = 1280;
inline constexpr int kGameWindowHeight = 960;

// The window callbacks of the runtime.
zuvududezi::GraphicsHandle init_gfx_system();
zuvududezi::WindowHandle open_game_window(zuvududezi::GraphicsHandle graphics);
void pump_gfx_events(zuvududezi::GraphicsHandle graphics);
// The pump while a modal box waits on the main thread (frontend/modal_wait.h): the
// quits and the controllers are taken, the input the box holds back is dropped, and of
// the windows only the game window's menu bar is drawn, with its menus closed and
// taking no input, and the notice of a request that waits (frontend/wait_notice.h).
void pump_events_behind_box();

// Null before the window opens; any thread may read it.
SDL_Window* game_sdl_window();
// Whether the game window has the keyboard focus.
bool game_window_in_front();
bool menu_shown();
// Shows or hides the menu bar (F1).
void toggle_menu_bar();

// Releases the controller, the audio device, the option windows and the menu bar,
// then shuts SDL down. Safe when none of them exist; only once no renderer draws into
// the window (the program's quit leaves all of it to the process's end).
void close_front_end();

}  // namespace frontend

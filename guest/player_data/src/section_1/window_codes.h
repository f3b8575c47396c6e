#pragma once

// The window updates the status bar and the popup menu queue on their UI windows: the
// window system's built-in codes and its two animated transitions.

#include <cstdint>

#include "calls/hud_sprites.h"
#include "guest/call.h"

namespace game {

inline constexpr int32_t kWindowShowAtOnce = 1, kWindowHideAtOnce = 2;

inline int32_t window_anim_open() { return static_cast<int32_t>(call::window_update_show.address); }
inline int32_t window_anim_close() { return static_cast<int32_t>(call::window_update_hide.address); }

}  // namespace game

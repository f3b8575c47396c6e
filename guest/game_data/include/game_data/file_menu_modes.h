#pragma once

// The file menu's modes, as filemenu_init takes them from the game states.

#include <cstdint>

namespace game {

inline constexpr int32_t kFileMenuFileSelect = 0;
inline constexpr int32_t kFileMenuLanguageSelect = 1;  // the save mode, entered from the running game

}  // namespace game

#pragma once

// The game modes the states switch between, by their number in the game-mode table.

#include <cstdint>

namespace game {

inline constexpr int16_t kLogosMode = 1;
inline constexpr int16_t kTitleScreenMode = 2;
inline constexpr int16_t kDemoRoomMode = 3;
inline constexpr int16_t kFieldMode = 4;
inline constexpr int16_t kMapChangeMode = 5;
inline constexpr int16_t kLoadFieldFromFileMode = 7;
inline constexpr int16_t kNewGameMode = 14;
inline constexpr int16_t kIntroMode = 16;
inline constexpr int16_t kDemoMode = 17;

}  // namespace game

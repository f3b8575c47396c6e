#pragma once

// The back screen overlay that follows the player: point 1 of screen overlay 1 at the
// player's place on screen every frame, kind 11 at amount 255, its opacity fading down to
// 90 while partner 6's field ability is in use and back up to 255 when it ends.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// No arguments; scratch word 0 holds the opacity level, word 1 whether the fade-down
// sound has played. Returns 0 on every call.
int32_t UpdateBackOverlayAtPlayer(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                  bool isInitialCall);

inline constexpr int32_t kBackOverlayFadePartner = 6;
inline constexpr int32_t kBackOverlayFadeDownSound = 0x2011, kBackOverlayFadeUpSound = 0x2012;

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kUpdateBackOverlayAtPlayerCopies[] = {
#include "copies/UpdateBackOverlayAtPlayer.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kUpdateBackOverlayAtPlayerCounts[] = {
#include "copies/UpdateBackOverlayAtPlayer.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kUpdateBackOverlayAtPlayerSize =
#include "copies/UpdateBackOverlayAtPlayer.inc"
    ;
#undef COPY_SIZE

}  // namespace game

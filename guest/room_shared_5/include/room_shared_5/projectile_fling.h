#pragma once

// The projectile's sideways fling: the script function that sends the calling script's
// enemy's NPC off across the current camera's view in a short arc, and at the end of the
// flight parks it hidden as an idle projectile and reports 1 in the script's local 0
// (0 when the enemy has left the encounters or its launch word holds 5).

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// The room's three constants, doubles of the room's data one after another: the split
// angle, the side turn and the speed factor.
struct ProjectileFlingCopy {
  guest::addr_t split_angle;
  guest::addr_t side_turn;
  guest::addr_t speed_factor;
};

// No script arguments. 0 while the flight goes on, 2 when it is over or given up.
int32_t FlingProjectileSideways(guest::Rdram rdram, const ProjectileFlingCopy& copy, ScriptInstance script,
                                bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<ProjectileFlingCopy> kFlingProjectileSidewaysCopies[] = {
#include "copies/FlingProjectileSideways.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kFlingProjectileSidewaysCounts[] = {
#include "copies/FlingProjectileSideways.inc"
};
#undef COPY_COUNT

}  // namespace game

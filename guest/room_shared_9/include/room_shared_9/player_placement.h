#pragma once

// Player and partner placement: script functions with which rooms carry the player along
// a straight segment, snap the player onto the floor after a scripted move and tell a
// script whether the player pushes a given wall collider.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// The segment (x0, y0, z0, x1, y1, z1) whose address array word 0 holds, LVar0 the
// progress in thousandths: LVar5..7 := the offsets along it; with argument 0 the player
// goes to LVar2..4 plus the offsets, facing along the segment, the partner with it.
int32_t MovePlayerAlongSegment(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
// LVar0 as the player's x (LVar5 = 0) or z, then the player onto the floor below a point
// 10 above it, or left 10 higher without one.
int32_t SnapPlayerToFloor(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          bool isInitialCall);
// Argument: a collider id. LVar0 := 1 while the player walks or runs (or pushes) into it
// unhindered, else 0; a player pushing elsewhere or locked is stopped.
int32_t TestPlayerPushingCollider(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                  bool isInitialCall);

// What a partner restart has of its own: its room's call counter (signed word), which
// the room's image starts at 0.
struct PartnerRestartCopy {
  guest::addr_t counter_word;
};
// Returns 0 for the first three calls of a room visit; from the fourth on places the
// partner's follow target at the player, with sub-state 0, turns the partner (when out)
// and the player to 90 degrees, and returns 2.
int32_t RestartPartnerFollow(guest::Rdram rdram, const PartnerRestartCopy& copy, ScriptInstance script,
                             bool isInitialCall);

// What the restart beside the player has of its own: its room's section. The game counts
// its calls in a word of the room's image whose place is not known; the program counts
// them for each load of the room's section instead, from 0 after every load (the room
// entered again, a save state loaded), where no room's image or data lies.
struct PartnerRestartAtOffsetCopy {
  size_t section;
};
// The same restart beside the player: 0 for the first three calls after the room's load;
// from the fourth on the partner (when out) stands 30 to the player's -x and +z, its
// follow target at the player with sub-state 0, partner and player turn to 90 degrees,
// and it returns 2. The count never leaves 0..3, so the wait ends.
int32_t RestartPartnerFollowAtOffset(guest::Rdram rdram, const PartnerRestartAtOffsetCopy& copy, ScriptInstance script,
                                     bool isInitialCall);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kMovePlayerAlongSegmentCopies[] = {
#include "copies/MovePlayerAlongSegment.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSnapPlayerToFloorCopies[] = {
#include "copies/SnapPlayerToFloor.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kTestPlayerPushingColliderCopies[] = {
#include "copies/TestPlayerPushingCollider.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, counter_word) {section, address, {counter_word}},
inline constexpr guest::CopyRow<PartnerRestartCopy> kRestartPartnerFollowCopies[] = {
#include "copies/RestartPartnerFollow.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address) {section, address, {section}},
inline constexpr guest::CopyRow<PartnerRestartAtOffsetCopy> kRestartPartnerFollowAtOffsetCopies[] = {
#include "copies/RestartPartnerFollowAtOffset.inc"
};
#undef COPY_ROW

}  // namespace game

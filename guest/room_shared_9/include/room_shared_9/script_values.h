#pragma once

// Script values, waits and room words: native script functions with which rooms hand a
// value to their own code, wait for another script, watch the player's stored height,
// let a value wander between the room's targets and do a piece of float arithmetic.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a copy of SetRoomWord has of its own: the word of its room's data it writes.
struct RoomWordCopy {
  guest::addr_t room_word;
};
// Argument: an integer, stored in the room word. Returns 2.
int32_t SetRoomWord(guest::Rdram rdram, const RoomWordCopy& copy, ScriptInstance script, bool isInitialCall);

// Argument: a script id. Returns 0 while a live script has it, then 2.
int32_t WaitWhileScriptLive(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);
// Never finishes: global word 0 := 0 while the player's stored height is 0, := 1 while it
// is -200, unchanged otherwise.
int32_t WatchPlayerSavedHeight(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);

// What a copy of WanderTowardRoomTargets has of its own: its room's four halfword targets.
struct RoomTargetsCopy {
  guest::addr_t targets;
};
// One step of local word 0 toward a target (scratch word 2) drawn from the room's four,
// by at most 10, with a fresh draw when the countdown in local word 1 runs out. Returns 2.
int32_t WanderTowardRoomTargets(guest::Rdram rdram, const RoomTargetsCopy& copy, ScriptInstance script,
                                bool isInitialCall);

// What a copy of SetOrAddRoomVector has of its own: its room's three floats.
struct RoomVectorCopy {
  guest::addr_t x, y, z;
};
// Arguments: mode, then x, y and z as floats, each truncated to a whole number; mode 0
// sets the room's vector, any other adds to it. Returns 2.
int32_t SetOrAddRoomVector(guest::Rdram rdram, const RoomVectorCopy& copy, ScriptInstance script, bool isInitialCall);

// Arguments: floats a and b, then a variable that receives (b - a) / 10. Returns 2.
int32_t TenthOfDifference(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          bool isInitialCall);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address, room_word) {section, address, {room_word}},
inline constexpr guest::CopyRow<RoomWordCopy> kSetRoomWordCopies[] = {
#include "copies/SetRoomWord.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kSetRoomWordCounts[] = {
#include "copies/SetRoomWord.inc"
};
#undef COPY_COUNT
#define COPY_ROW(section, address, targets) {section, address, {targets}},
inline constexpr guest::CopyRow<RoomTargetsCopy> kWanderTowardRoomTargetsCopies[] = {
#include "copies/WanderTowardRoomTargets.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, x, y, z) {section, address, {x, y, z}},
inline constexpr guest::CopyRow<RoomVectorCopy> kSetOrAddRoomVectorCopies[] = {
#include "copies/SetOrAddRoomVector.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kWaitWhileScriptLiveCopies[] = {
#include "copies/WaitWhileScriptLive.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kWatchPlayerSavedHeightCopies[] = {
#include "copies/WatchPlayerSavedHeight.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kTenthOfDifferenceCopies[] = {
#include "copies/TenthOfDifference.inc"
};
#undef COPY_ROW

}  // namespace game

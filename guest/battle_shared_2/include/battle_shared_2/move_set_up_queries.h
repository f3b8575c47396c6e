#pragma once

// The native script functions with which a player move's battle script prepares one use
// of the move, each answering in the script's local words: a time from the distance to
// the player actor's goal, the action-command mode and its companion value, whether the
// action command succeeds by itself, and a chance roll against the actor's target.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// Where a copy of the chance roll keeps its move chance word, in its overlay's data.
struct ChanceRollCopy {
  guest::addr_t move_chance;
};

// Local word 0: the distance to the goal times 15 / 100, held to 6..20 while action
// commands are on and to 12..20 while they are off. Returns 2.
int32_t SetMoveTimeFromDistance(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);
// Local words 0 and 1: the action-command mode and 15, or 0 and 40 with ability 21.
// Returns 2.
int32_t GetActionCommandMode(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
// Local word 0: 1 with ability 22 or the battle's automatic-command flag, else 0.
// Returns 2.
int32_t CheckActionCommandAutoSuccess(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                      bool isInitialCall);
// The move chance word scaled in place by the target's percentage (7 more with ability
// 0); local word 0: 99 when a draw of 0..100 is at most the word, else 0. Returns 2.
int32_t RollChanceAgainstTarget(guest::Rdram rdram, const ChanceRollCopy& copy, ScriptInstance script,
                                bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetMoveTimeFromDistanceCopies[] = {
#include "copies/SetMoveTimeFromDistance.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetActionCommandModeCopies[] = {
#include "copies/GetActionCommandMode.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kCheckActionCommandAutoSuccessCopies[] = {
#include "copies/CheckActionCommandAutoSuccess.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, word) {section, address, {word}},
inline constexpr guest::CopyRow<ChanceRollCopy> kRollChanceAgainstTargetCopies[] = {
#include "copies/RollChanceAgainstTarget.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kSetMoveTimeFromDistanceCounts[] = {
#include "copies/SetMoveTimeFromDistance.inc"
};
inline constexpr guest::CopyCount kGetActionCommandModeCounts[] = {
#include "copies/GetActionCommandMode.inc"
};
inline constexpr guest::CopyCount kCheckActionCommandAutoSuccessCounts[] = {
#include "copies/CheckActionCommandAutoSuccess.inc"
};
inline constexpr guest::CopyCount kRollChanceAgainstTargetCounts[] = {
#include "copies/RollChanceAgainstTarget.inc"
};
#undef COPY_COUNT

}  // namespace game

#pragma once

// The two AI state handlers that the cleft and the napping behaviours of twelve rooms
// share: the start of a look-around (a random turn of up to 90 degrees either way, the
// idle animation and a look count of 2 or 3) and the countdown that ends in the walk
// back to the territory.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// The state a copy of the look-around start moves on to: 5 in the cleft behaviour's
// rooms, 4 in the napping behaviour's.
struct LookAroundStartCopy {
  uint32_t next_state;
};
// Where a copy of the countdown finds the divisor that turns the territory's speed word
// into a move speed: a double of its own overlay.
struct CountdownToReturnCopy {
  guest::addr_t divisor;
};

// Reads only the script.
void ai_look_around_start(guest::Rdram rdram, const LookAroundStartCopy& copy, ScriptInstance script,
                          NpcAiSettings settings, AiTerritoryView view);
// The timer counted down; when it runs out, the walk animation, the territory's speed (or
// the settings' roam speed when the territory has none) and state 41.
void ai_countdown_to_return(guest::Rdram rdram, const CountdownToReturnCopy& copy, ScriptInstance script,
                            NpcAiSettings settings, AiTerritoryView view);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address, value) {section, address, {value}},
inline constexpr guest::CopyRow<LookAroundStartCopy> kAiLookAroundStartCopies[] = {
#include "copies/ai_look_around_start.inc"
};
inline constexpr guest::CopyRow<CountdownToReturnCopy> kAiCountdownToReturnCopies[] = {
#include "copies/ai_countdown_to_return.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kAiLookAroundStartCounts[] = {
#include "copies/ai_look_around_start.inc"
};
inline constexpr guest::CopyCount kAiCountdownToReturnCounts[] = {
#include "copies/ai_countdown_to_return.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kAiLookAroundStartSize =
#include "copies/ai_look_around_start.inc"
    ;
inline constexpr uint32_t kAiCountdownToReturnSize =
#include "copies/ai_countdown_to_return.inc"
    ;
#undef COPY_SIZE

}  // namespace game

#pragma once

// The tackle, the attack of the tackling room NPCs in four AI states: the wind-up start
// (12) turns the NPC to the player, the wind-up (13) counts down and measures the dash,
// the dash (14) runs straight along the yaw and the recovery (15) counts out the pause
// after it. Every room with a tackling root carries its own copy of each step; only the
// wind-up reads a value of its room, the dash addend. The settings and the view are the
// state handlers' usual arguments; only the wind-up reads the settings' pursue speed.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// The tackle's AI states.
inline constexpr int32_t kTackleWindupBegin = 12;
inline constexpr int32_t kTackleWindup = 13;
inline constexpr int32_t kTackleDash = 14;
inline constexpr int32_t kTackleRecover = 15;

// The enemy's working words the tackle uses: the wind-up length (low half), the shortest
// dash, the dash length, the recovery length, the normal collision height (low half) and
// the kind word.
inline constexpr int32_t kTackleWindupWord = 2;
inline constexpr int32_t kTackleShortestDashWord = 3;
inline constexpr int32_t kTackleDashWord = 4;
inline constexpr int32_t kTackleRecoverWord = 5;
inline constexpr int32_t kTackleHeightWord = 6;
inline constexpr int32_t kTackleKindWord = 7;

// The room's addend of the dash length, a double in the overlay's data.
struct TackleWindupCopy {
  guest::addr_t dash_addend;
};

// State 12: the wind-up animation and time, the NPC facing the player, state 13.
void tackle_windup_start(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         NpcAiSettings settings, AiTerritoryView view);
// State 13: the wind-up counted down; once it has run out and the sprite has turned, the
// dash animation, speed and length (the ground distance to the player over the speed,
// plus the room's addend, at least the shortest dash), for some kinds a halved height,
// state 14.
void tackle_windup_step(guest::Rdram rdram, const TackleWindupCopy& copy, ScriptInstance script, NpcAiSettings settings,
                        AiTerritoryView view);
// State 14: one step along the yaw unless a wall is in the way, the attack's start
// recorded on the second call; at its end (time out or a wall) the recovery animation
// and state 15.
void tackle_dash_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                      NpcAiSettings settings, AiTerritoryView view);
// State 15: counted up; the normal height put back at 3 and at the recovery's end,
// which goes back to state 0.
void tackle_recover_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         NpcAiSettings settings, AiTerritoryView view);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kTackleWindupStartCopies[] = {
#include "copies/tackle_windup_start.inc"
};
inline constexpr guest::CopyRow<TackleWindupCopy> kTackleWindupStepCopies[] = {
#include "copies/tackle_windup_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kTackleDashStepCopies[] = {
#include "copies/tackle_dash_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kTackleRecoverStepCopies[] = {
#include "copies/tackle_recover_step.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kTackleWindupStartCounts[] = {
#include "copies/tackle_windup_start.inc"
};
inline constexpr guest::CopyCount kTackleWindupStepCounts[] = {
#include "copies/tackle_windup_step.inc"
};
inline constexpr guest::CopyCount kTackleDashStepCounts[] = {
#include "copies/tackle_dash_step.inc"
};
inline constexpr guest::CopyCount kTackleRecoverStepCounts[] = {
#include "copies/tackle_recover_step.inc"
};
#undef COPY_COUNT

}  // namespace game

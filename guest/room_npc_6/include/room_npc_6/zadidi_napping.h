#pragma once

// The napping melee guard's calm states: it settles into its sleep (state 0), sleeps with a
// snore cycle while it tests every frame whether something wakes it (state 1) and plays
// its waking (state 2); awake, it looks around (state 4), walks back home (state 41) and
// lies down (state 50) to sleep again. Only the player noticed near it in one of a set of
// action states, or certain partners using their ability near it, wake it. Every room that
// has napping guards carries its own copy of each handler.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// The enemy word that holds the state after the look-around.
inline constexpr int kZadidiStateAfterLook = 7;  // +0x88

void zadidi_ai_nap_start(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         NpcAiSettings settings, AiTerritoryView view);
void zadidi_ai_nap_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                        NpcAiSettings settings, AiTerritoryView view);
void zadidi_ai_wake_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         NpcAiSettings settings, AiTerritoryView view);
// State 4: pauses with half-turns between them, watching for the player; then the walk
// home (state 40) or the lie-down (state 50), as the enemy's word says.
void zadidi_ai_look_around_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                NpcAiSettings settings, AiTerritoryView view);
// State 41: straight toward the territory's home point, watching for the player; within a
// step of it a new look-around that ends in the lie-down.
void zadidi_ai_walk_home_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              NpcAiSettings settings, AiTerritoryView view);
// State 50: once the sprite has turned, a wait, then the nap (state 0).
void zadidi_ai_lie_down_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             NpcAiSettings settings, AiTerritoryView view);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kZadidiAiNapStartCopies[] = {
#include "copies/zadidi_ai_nap_start.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kZadidiAiNapStepCopies[] = {
#include "copies/zadidi_ai_nap_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kZadidiAiWakeStepCopies[] = {
#include "copies/zadidi_ai_wake_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kZadidiAiLookAroundStepCopies[] = {
#include "copies/zadidi_ai_look_around_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kZadidiAiWalkHomeStepCopies[] = {
#include "copies/zadidi_ai_walk_home_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kZadidiAiLieDownStepCopies[] = {
#include "copies/zadidi_ai_lie_down_step.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kZadidiAiNapStartCounts[] = {
#include "copies/zadidi_ai_nap_start.inc"
};
inline constexpr guest::CopyCount kZadidiAiNapStepCounts[] = {
#include "copies/zadidi_ai_nap_step.inc"
};
inline constexpr guest::CopyCount kZadidiAiWakeStepCounts[] = {
#include "copies/zadidi_ai_wake_step.inc"
};
inline constexpr guest::CopyCount kZadidiAiLookAroundStepCounts[] = {
#include "copies/zadidi_ai_look_around_step.inc"
};
inline constexpr guest::CopyCount kZadidiAiWalkHomeStepCounts[] = {
#include "copies/zadidi_ai_walk_home_step.inc"
};
inline constexpr guest::CopyCount kZadidiAiLieDownStepCounts[] = {
#include "copies/zadidi_ai_lie_down_step.inc"
};
#undef COPY_COUNT

}  // namespace game

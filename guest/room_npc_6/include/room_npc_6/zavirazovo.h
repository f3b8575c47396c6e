#pragma once

// The Zavirazovos, winged NPCs that roam and hover like the shared flying behaviour and
// swoop at the player: a 12-frame dive toward where the player stood, a climb back to
// their cruise height above the floor, a short hover, and a new roam. Their root
// `ZavirazovoAI_Main`, a script native the NPC's AI script calls once a frame, runs the
// handler of the state and then, in the same frame, the handler of each successor that
// the handler before it has just set. Every room that has Zavirazovos carries its own copy
// of the root and of its three handlers; a root calls its own room's copies of these and
// of the shared handlers through the lookup at the addresses its row names.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

inline constexpr int32_t kZavirazovoDiveStart = 12;
inline constexpr int32_t kZavirazovoDive = 13;
inline constexpr int32_t kZavirazovoClimb = 14;
inline constexpr int32_t kZavirazovoHover = 15;
// The enemy word that keeps the NPC's own collision height while a dive halves it.
inline constexpr int kZavirazovoSavedHeight = 8;  // +0x8C

// What a room's root has of its own: the addresses of its room's copies of every handler.
struct ZavirazovoRootCopy {
  guest::addr_t dive_start;         // state 12
  guest::addr_t dive_step;          // state 13
  guest::addr_t climb_step;         // state 14
  guest::addr_t init;               // (npc, enemy, script, settings), on the first call
  guest::addr_t roam_start;         // state 0
  guest::addr_t roam_step;          // state 1
  guest::addr_t pause_start;        // state 2
  guest::addr_t pause_step;         // state 3
  guest::addr_t face_player;        // state 10
  guest::addr_t alert_bob_step;     // state 11
  guest::addr_t countdown_to_roam;  // state 15
};

int32_t ZavirazovoAI_Main(guest::Rdram rdram, const ZavirazovoRootCopy& copy, ScriptInstance script,
                          bool isInitialCall);
// State 12: the dive set up toward the player's place, the NPC's height halved, its
// starting point recorded for the encounter code; then state 13.
void zavirazovo_ai_dive_start(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              NpcAiSettings settings, AiTerritoryView view);
// State 13: one frame of the dive; after the twelfth the climb (state 14).
void zavirazovo_ai_dive_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             NpcAiSettings settings, AiTerritoryView view);
// State 14: one frame of the climb; at the cruise height above the floor the hover (state 15).
void zavirazovo_ai_climb_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              NpcAiSettings settings, AiTerritoryView view);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<ZavirazovoRootCopy> kZavirazovoAIMainCopies[] = {
#include "copies/ZavirazovoAI_Main.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kZavirazovoAiDiveStartCopies[] = {
#include "copies/zavirazovo_ai_dive_start.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kZavirazovoAiDiveStepCopies[] = {
#include "copies/zavirazovo_ai_dive_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kZavirazovoAiClimbStepCopies[] = {
#include "copies/zavirazovo_ai_climb_step.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kZavirazovoAIMainCounts[] = {
#include "copies/ZavirazovoAI_Main.inc"
};
inline constexpr guest::CopyCount kZavirazovoAiDiveStartCounts[] = {
#include "copies/zavirazovo_ai_dive_start.inc"
};
inline constexpr guest::CopyCount kZavirazovoAiDiveStepCounts[] = {
#include "copies/zavirazovo_ai_dive_step.inc"
};
inline constexpr guest::CopyCount kZavirazovoAiClimbStepCounts[] = {
#include "copies/zavirazovo_ai_climb_step.inc"
};
#undef COPY_COUNT

}  // namespace game

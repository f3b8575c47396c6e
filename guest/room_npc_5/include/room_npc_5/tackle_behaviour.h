#pragma once

// The tackle behaviour of room NPCs: its root `TackleAI_Main`, a script native the NPC's
// behaviour script calls once a frame. The NPC roams and pauses on the base library's
// generic handlers; once it notices the player (state 12) the root runs its room's copies
// of the four tackle steps: wind up facing the player, dash, recover, roam again. Every
// room with tackling NPCs carries its own copy of the root, which calls its own room's
// steps through the lookup at the addresses its row names. One variant of the enemy (6)
// switches now and then, at a pause, to an alternate form with animations of its own.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// What a room's root has of its own: the table of its animation lookup (not read: the
// range test keeps the trap out of reach) and the addresses of its room's tackle steps.
struct TackleRootCopy {
  guest::addr_t form_table;
  guest::addr_t windup_start;  // state 12
  guest::addr_t windup_step;   // state 13
  guest::addr_t dash_step;     // state 14
  guest::addr_t recover_step;  // state 15
};

// The tackle behaviour's states past the base library's.
inline constexpr int32_t kTackleWindupBegin = 12;
inline constexpr int32_t kTackleWindup = 13;
inline constexpr int32_t kTackleDash = 14;
inline constexpr int32_t kTackleRecover = 15;

// The EnemyRecord working words the root keeps.
inline constexpr int kTackleSavedHeight = 6;  // the NPC's own collision height
inline constexpr int kTackleVariant = 7;      // 6: the variant with an alternate form
inline constexpr int kTackleAltForm = 8;      // variant 6: 1 while the alternate form is on
inline constexpr int kTackleHold = 9;         // frames without a dispatch after a form change
inline constexpr int32_t kTackleFormVariant = 6;

int32_t TackleAI_Main(guest::Rdram rdram, const TackleRootCopy& copy, ScriptInstance script, bool isInitialCall);

#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<TackleRootCopy> kTackleAIMainCopies[] = {
#include "copies/TackleAI_Main.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kTackleAIMainCounts[] = {
#include "copies/TackleAI_Main.inc"
};
#undef COPY_COUNT

}  // namespace game

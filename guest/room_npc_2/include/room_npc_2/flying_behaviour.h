#pragma once

// The flying behaviour of room NPCs: its root `FlyingAI_Main`, a script native the NPC's
// behaviour script calls once a frame, sets the behaviour up on the first call and runs
// the handler, or the two handlers, of the state in script +0x70; every room that has
// flying NPCs carries its own copy of the root and of each handler, and a root calls its
// own room's copies through the lookup at the addresses its row names.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// What a room's root has of its own: its state table (read only in the range trap's
// report) and the addresses of its room's copies of the set-up and of every handler.
struct FlyingRootCopy {
  guest::addr_t state_table;
  guest::addr_t init;            // (npc, enemy, script, settings), on the first call
  guest::addr_t roam_start;      // state 0
  guest::addr_t roam_step;       // state 1
  guest::addr_t pause_start;     // state 2
  guest::addr_t pause_step;      // state 3
  guest::addr_t face_player;     // state 10
  guest::addr_t alert_bob_step;  // state 11
  guest::addr_t pursue_start;    // state 12
  guest::addr_t pursue_delay;    // state 13
  guest::addr_t pursue_step;     // state 14
};

// The room's divisor of the territory's roam speed, a double in the overlay's data.
struct FlyingRoamStartCopy {
  guest::addr_t speed_divisor;
};

// The room's table of the alert bob's height steps, floats in the overlay's data.
struct FlyingAlertBobCopy {
  guest::addr_t bob_table;
};

int32_t FlyingAI_Main(guest::Rdram rdram, const FlyingRootCopy& copy, ScriptInstance script, bool isInitialCall);
// The first call's set-up: state 0, the flying flags, the cruising height and base level
// from the floor below the NPC.
void flying_ai_init(guest::Rdram rdram, const guest::NoCopyValues& copy, NpcRecord npc, EnemyRecord enemy,
                    ScriptInstance script, NpcAiSettings settings);
// State 0: a roam leg's time, heading (back toward the centre from outside the territory,
// else a turn of up to 30 degrees), animation and speed, then state 1.
void flying_ai_roam_start(guest::Rdram rdram, const FlyingRoamStartCopy& copy, ScriptInstance script,
                          NpcAiSettings settings, AiTerritoryView view);
// State 3: the hover between roams, a series of look-arounds, watching for the player.
void flying_ai_pause_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          NpcAiSettings settings, AiTerritoryView view);
// State 10: the NPC faces the player at once and takes its alert animation.
void ai_face_player_start(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          NpcAiSettings settings, AiTerritoryView view);
// State 11: five frames of the alert bob, then the pursuit.
void flying_ai_alert_bob_step(guest::Rdram rdram, const FlyingAlertBobCopy& copy, ScriptInstance script,
                              NpcAiSettings settings, AiTerritoryView view);
// State 12: the dive set up, facing the player, straight away or after a delay.
void flying_ai_pursue_start(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            NpcAiSettings settings, AiTerritoryView view);
// State 13: the delay before the dive, until the sprite has turned.
void ai_pursue_delay_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          NpcAiSettings settings, AiTerritoryView view);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<FlyingRootCopy> kFlyingAIMainCopies[] = {
#include "copies/FlyingAI_Main.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kFlyingAiInitCopies[] = {
#include "copies/flying_ai_init.inc"
};
inline constexpr guest::CopyRow<FlyingRoamStartCopy> kFlyingAiRoamStartCopies[] = {
#include "copies/flying_ai_roam_start.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kFlyingAiPauseStepCopies[] = {
#include "copies/flying_ai_pause_step.inc"
};
inline constexpr guest::CopyRow<FlyingAlertBobCopy> kFlyingAiAlertBobStepCopies[] = {
#include "copies/flying_ai_alert_bob_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kAiFacePlayerStartCopies[] = {
#include "copies/ai_face_player_start.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kFlyingAiPursueStartCopies[] = {
#include "copies/flying_ai_pursue_start.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kAiPursueDelayStepCopies[] = {
#include "copies/ai_pursue_delay_step.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kFlyingAIMainCounts[] = {
#include "copies/FlyingAI_Main.inc"
};
inline constexpr guest::CopyCount kFlyingAiInitCounts[] = {
#include "copies/flying_ai_init.inc"
};
inline constexpr guest::CopyCount kFlyingAiRoamStartCounts[] = {
#include "copies/flying_ai_roam_start.inc"
};
inline constexpr guest::CopyCount kFlyingAiPauseStepCounts[] = {
#include "copies/flying_ai_pause_step.inc"
};
inline constexpr guest::CopyCount kFlyingAiAlertBobStepCounts[] = {
#include "copies/flying_ai_alert_bob_step.inc"
};
inline constexpr guest::CopyCount kAiFacePlayerStartCounts[] = {
#include "copies/ai_face_player_start.inc"
};
inline constexpr guest::CopyCount kFlyingAiPursueStartCounts[] = {
#include "copies/flying_ai_pursue_start.inc"
};
inline constexpr guest::CopyCount kAiPursueDelayStepCounts[] = {
#include "copies/ai_pursue_delay_step.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kFlyingAIMainSize =
#include "copies/FlyingAI_Main.inc"
    ;
inline constexpr uint32_t kFlyingAiInitSize =
#include "copies/flying_ai_init.inc"
    ;
inline constexpr uint32_t kFlyingAiRoamStartSize =
#include "copies/flying_ai_roam_start.inc"
    ;
inline constexpr uint32_t kFlyingAiPauseStepSize =
#include "copies/flying_ai_pause_step.inc"
    ;
inline constexpr uint32_t kFlyingAiAlertBobStepSize =
#include "copies/flying_ai_alert_bob_step.inc"
    ;
inline constexpr uint32_t kAiFacePlayerStartSize =
#include "copies/ai_face_player_start.inc"
    ;
inline constexpr uint32_t kFlyingAiPursueStartSize =
#include "copies/flying_ai_pursue_start.inc"
    ;
inline constexpr uint32_t kAiPursueDelayStepSize =
#include "copies/ai_pursue_delay_step.inc"
    ;
#undef COPY_SIZE

}  // namespace game

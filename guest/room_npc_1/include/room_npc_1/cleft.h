#pragma once

// The cleft behaviour of the rooms iwa_01 to iwa_04, arn_02 and arn_04: a field enemy
// that lies dormant until the player comes near, reveals itself, looks around, chases
// and charges the player, and walks back to its territory's centre to lie down again.
// Its root `CleftAI_Main` is a script native the NPC's behaviour script calls once a
// frame; it runs the handler of the state in script +0x70 and, along fixed links, the
// handlers of the states that handler leads to. Every cleft room carries its own copy
// of the root and of each handler, and a root calls its own room's copies through the
// lookup at the addresses its row names.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// The cleft behaviour's states (12 to 14 are the base AI's chase, kAiPursueBegin to
// kAiLoseTrack).
inline constexpr int32_t kCleftDormantBegin = 0;
inline constexpr int32_t kCleftDormant = 1;
inline constexpr int32_t kCleftReveal = 2;
inline constexpr int32_t kCleftRevealFinish = 3;
inline constexpr int32_t kCleftTurnBegin = 4;
inline constexpr int32_t kCleftLookAround = 5;
inline constexpr int32_t kCleftWindupBegin = 20;
inline constexpr int32_t kCleftWindup = 21;
inline constexpr int32_t kCleftCharge = 22;
inline constexpr int32_t kCleftWalkHomeBegin = 40;
inline constexpr int32_t kCleftWalkHome = 41;
inline constexpr int32_t kCleftHomeWait = 50;
inline constexpr int32_t kCleftHomeAnim = 51;
inline constexpr int32_t kCleftHomeCountdown = 52;

// The root's EnemyRecord working word that holds its second script argument; the low
// half is the charge's wind-up length in frames.
inline constexpr int kCleftWindupVar = 10;

// What a room's root has of its own: its state table (for the range trap's report, with
// the jump that reads it and the name the trap gives) and the addresses of its room's
// copies of the check and of every state's handler.
struct CleftRootCopy {
  guest::addr_t state_table_jump;
  guest::addr_t state_table;
  const char* name;
  guest::addr_t player_in_reach;  // the check before the dispatch in states 12 to 14
  guest::addr_t dormant_start;    // state 0
  guest::addr_t dormant_step;
  guest::addr_t reveal_step;
  guest::addr_t reveal_finish_step;
  guest::addr_t look_around_start;  // state 4, the look-around start of the room's shared steps
  guest::addr_t look_around_step;
  guest::addr_t charge_windup_start;  // state 20
  guest::addr_t charge_windup_step;
  guest::addr_t charge_step;
  guest::addr_t countdown_to_return;  // state 40, the countdown to the walk home
  guest::addr_t walk_home_step;
  guest::addr_t home_wait_step;  // state 50
  guest::addr_t home_anim_step;
  guest::addr_t countdown_to_roam;  // state 52
};

// The check's two thresholds, doubles in the room's data: the relative facing above
// which the player is looked for toward +x, and the bearing tolerance.
struct CleftReachCopy {
  guest::addr_t side_threshold;
  guest::addr_t bearing_tolerance;
};

// The dormant step's factor on the settings' detection radius, a double in the room's data.
struct CleftDormantCopy {
  guest::addr_t radius_factor;
};

// The run margin the wind-up adds to the run's length, a double in the room's data.
struct CleftWindupCopy {
  guest::addr_t run_margin;
};

int32_t CleftAI_Main(guest::Rdram rdram, const CleftRootCopy& copy, ScriptInstance script, bool isInitialCall);
// 1 when the player stands where the chase turns into a charge.
int32_t cleft_ai_player_in_reach(guest::Rdram rdram, const CleftReachCopy& copy, ScriptInstance script,
                                 NpcAiSettings settings, AiTerritoryView view);
// States 0 and 1: the dormant form, then the watch for the player.
void cleft_ai_dormant_start(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            NpcAiSettings settings, AiTerritoryView view);
void cleft_ai_dormant_step(guest::Rdram rdram, const CleftDormantCopy& copy, ScriptInstance script,
                           NpcAiSettings settings, AiTerritoryView view);
// States 2, 3 and 5: the reveal, its end, and the looking around.
void cleft_ai_reveal_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          NpcAiSettings settings, AiTerritoryView view);
void cleft_ai_reveal_finish_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                 NpcAiSettings settings, AiTerritoryView view);
void cleft_ai_look_around_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               NpcAiSettings settings, AiTerritoryView view);
// States 20 to 22: the wind-up and the charge.
void cleft_ai_charge_windup_start(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                  NpcAiSettings settings, AiTerritoryView view);
void cleft_ai_charge_windup_step(guest::Rdram rdram, const CleftWindupCopy& copy, ScriptInstance script,
                                 NpcAiSettings settings, AiTerritoryView view);
void cleft_ai_charge_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          NpcAiSettings settings, AiTerritoryView view);
// States 41, 50 and 51: the walk home, the wait there and the lying down.
void cleft_ai_walk_home_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             NpcAiSettings settings, AiTerritoryView view);
void cleft_ai_home_wait_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             NpcAiSettings settings, AiTerritoryView view);
void cleft_ai_home_anim_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             NpcAiSettings settings, AiTerritoryView view);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address, jump, table, name, ...) {section, address, {jump, table, name, __VA_ARGS__}},
inline constexpr guest::CopyRow<CleftRootCopy> kCleftAIMainCopies[] = {
#include "copies/CleftAI_Main.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<CleftReachCopy> kCleftAiPlayerInReachCopies[] = {
#include "copies/cleft_ai_player_in_reach.inc"
};
inline constexpr guest::CopyRow<CleftDormantCopy> kCleftAiDormantStepCopies[] = {
#include "copies/cleft_ai_dormant_step.inc"
};
inline constexpr guest::CopyRow<CleftWindupCopy> kCleftAiChargeWindupStepCopies[] = {
#include "copies/cleft_ai_charge_windup_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kCleftAiDormantStartCopies[] = {
#include "copies/cleft_ai_dormant_start.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kCleftAiRevealStepCopies[] = {
#include "copies/cleft_ai_reveal_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kCleftAiRevealFinishStepCopies[] = {
#include "copies/cleft_ai_reveal_finish_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kCleftAiLookAroundStepCopies[] = {
#include "copies/cleft_ai_look_around_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kCleftAiChargeWindupStartCopies[] = {
#include "copies/cleft_ai_charge_windup_start.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kCleftAiChargeStepCopies[] = {
#include "copies/cleft_ai_charge_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kCleftAiWalkHomeStepCopies[] = {
#include "copies/cleft_ai_walk_home_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kCleftAiHomeWaitStepCopies[] = {
#include "copies/cleft_ai_home_wait_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kCleftAiHomeAnimStepCopies[] = {
#include "copies/cleft_ai_home_anim_step.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kCleftAIMainCounts[] = {
#include "copies/CleftAI_Main.inc"
};
inline constexpr guest::CopyCount kCleftAiPlayerInReachCounts[] = {
#include "copies/cleft_ai_player_in_reach.inc"
};
inline constexpr guest::CopyCount kCleftAiDormantStartCounts[] = {
#include "copies/cleft_ai_dormant_start.inc"
};
inline constexpr guest::CopyCount kCleftAiDormantStepCounts[] = {
#include "copies/cleft_ai_dormant_step.inc"
};
inline constexpr guest::CopyCount kCleftAiRevealStepCounts[] = {
#include "copies/cleft_ai_reveal_step.inc"
};
inline constexpr guest::CopyCount kCleftAiRevealFinishStepCounts[] = {
#include "copies/cleft_ai_reveal_finish_step.inc"
};
inline constexpr guest::CopyCount kCleftAiLookAroundStepCounts[] = {
#include "copies/cleft_ai_look_around_step.inc"
};
inline constexpr guest::CopyCount kCleftAiChargeWindupStartCounts[] = {
#include "copies/cleft_ai_charge_windup_start.inc"
};
inline constexpr guest::CopyCount kCleftAiChargeWindupStepCounts[] = {
#include "copies/cleft_ai_charge_windup_step.inc"
};
inline constexpr guest::CopyCount kCleftAiChargeStepCounts[] = {
#include "copies/cleft_ai_charge_step.inc"
};
inline constexpr guest::CopyCount kCleftAiWalkHomeStepCounts[] = {
#include "copies/cleft_ai_walk_home_step.inc"
};
inline constexpr guest::CopyCount kCleftAiHomeWaitStepCounts[] = {
#include "copies/cleft_ai_home_wait_step.inc"
};
inline constexpr guest::CopyCount kCleftAiHomeAnimStepCounts[] = {
#include "copies/cleft_ai_home_anim_step.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kCleftAIMainSize =
#include "copies/CleftAI_Main.inc"
    ;
inline constexpr uint32_t kCleftAiPlayerInReachSize =
#include "copies/cleft_ai_player_in_reach.inc"
    ;
inline constexpr uint32_t kCleftAiRevealStepSize =
#include "copies/cleft_ai_reveal_step.inc"
    ;
inline constexpr uint32_t kCleftAiRevealFinishStepSize =
#include "copies/cleft_ai_reveal_finish_step.inc"
    ;
inline constexpr uint32_t kCleftAiLookAroundStepSize =
#include "copies/cleft_ai_look_around_step.inc"
    ;
inline constexpr uint32_t kCleftAiWalkHomeStepSize =
#include "copies/cleft_ai_walk_home_step.inc"
    ;
inline constexpr uint32_t kCleftAiHomeWaitStepSize =
#include "copies/cleft_ai_home_wait_step.inc"
    ;
inline constexpr uint32_t kCleftAiHomeAnimStepSize =
#include "copies/cleft_ai_home_anim_step.inc"
    ;
#undef COPY_SIZE

}  // namespace game

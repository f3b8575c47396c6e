#pragma once

// The flying NPCs that follow the player through the air without attacking. Their root
// `FlyingNoAttackAI_Main`, a script native the NPC's AI script calls once a frame, runs
// the shared flying handlers for the roam, the pause and the alert, and two handlers of
// its own: the follow (state 13), which holds the NPC 6 to 10 units above the player, and
// the wait after the player got away (state 20). Every room that has such NPCs carries
// its own copy of the root and of both handlers; a root calls its own room's copies of
// these and of the shared handlers through the lookup at the addresses its row names.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

inline constexpr int32_t kFlyingNoAttackGiveUpWait = 20;

// What a room's root has of its own: the addresses of its room's copies of every handler.
struct FlyingNoAttackRootCopy {
  guest::addr_t pursue_step;     // state 13
  guest::addr_t give_up_wait;    // state 20
  guest::addr_t init;            // (npc, enemy, script, settings), on the first call
  guest::addr_t roam_start;      // state 0
  guest::addr_t roam_step;       // state 1
  guest::addr_t pause_start;     // state 2
  guest::addr_t pause_step;      // state 3
  guest::addr_t face_player;     // state 10
  guest::addr_t alert_bob_step;  // state 11
  guest::addr_t pursue_start;    // state 12
};

// The room's height-follow factor, a double in the overlay's data: the share of the
// height error the follow takes away in one frame.
struct FlyingNoAttackPursueCopy {
  guest::addr_t height_follow_factor;
};

int32_t FlyingNoAttackAI_Main(guest::Rdram rdram, const FlyingNoAttackRootCopy& copy, ScriptInstance script,
                              bool isInitialCall);
// State 13: while the player is in sight, fly on along the yaw above the floor and toward
// 6 to 10 units above the player, re-aiming when the pursuit time is over; once the player
// is lost the emote, the idle animation and 30 frames of state 20.
void flying_no_attack_ai_pursue_step(guest::Rdram rdram, const FlyingNoAttackPursueCopy& copy, ScriptInstance script,
                                     NpcAiSettings settings, AiTerritoryView view);
// State 20: the hover until the timer has run out, then a new roam with a fresh bob.
void flying_no_attack_ai_give_up_wait(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                      NpcAiSettings settings, AiTerritoryView view);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<FlyingNoAttackRootCopy> kFlyingNoAttackAIMainCopies[] = {
#include "copies/FlyingNoAttackAI_Main.inc"
};
inline constexpr guest::CopyRow<FlyingNoAttackPursueCopy> kFlyingNoAttackAiPursueStepCopies[] = {
#include "copies/flying_no_attack_ai_pursue_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kFlyingNoAttackAiGiveUpWaitCopies[] = {
#include "copies/flying_no_attack_ai_give_up_wait.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kFlyingNoAttackAIMainCounts[] = {
#include "copies/FlyingNoAttackAI_Main.inc"
};
inline constexpr guest::CopyCount kFlyingNoAttackAiPursueStepCounts[] = {
#include "copies/flying_no_attack_ai_pursue_step.inc"
};
inline constexpr guest::CopyCount kFlyingNoAttackAiGiveUpWaitCounts[] = {
#include "copies/flying_no_attack_ai_give_up_wait.inc"
};
#undef COPY_COUNT

}  // namespace game

#pragma once

// The sentinel behaviour of room NPCs: the flying guards that patrol and pause on the
// flying behaviour's handlers, and on noticing the player hang still, turn and fly at the
// player, seize the player (a state-14 function of each room's own), sink onto the player
// and hold the player until the behaviour's script takes over (the root `SentinelAI_Main`
// returns 2 in state 100); a player who gets away is let go: the sentinel rises, waits and
// flies back to its territory's centre. Every room with sentinels carries its own copy of
// the root and of every handler; a root calls its own room's copies through the lookup.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// What a room's root has of its own: its state table (not read: the range test keeps the
// trap out of reach), its room's state-14 function, and its room's copies of the flying
// set-up and handlers and of the sentinel's handlers.
struct SentinelRootCopy {
  guest::addr_t state_table;
  guest::addr_t capture_start;  // state 14
  guest::addr_t init;           // (npc, enemy, script, settings), on the first call
  guest::addr_t roam_start;     // state 0
  guest::addr_t roam_step;      // states 0 and 1
  guest::addr_t pause_start;    // state 2
  guest::addr_t pause_step;     // states 2 and 3
  guest::addr_t pursue_start;   // state 12
  guest::addr_t pursue_step;    // state 13
  guest::addr_t descend_step;   // state 15
  guest::addr_t release_start;  // state 16
  guest::addr_t rise_step;      // state 17
  guest::addr_t return_delay;   // state 18
  guest::addr_t hold_player;    // state 20
  guest::addr_t return_start;   // state 30
  guest::addr_t return_step;    // state 31
};

// The room's two doubles of the descent, in the overlay's read-only data: the rotation
// brought back below it, and the drop of each frame of the descent.
struct SentinelDescendCopy {
  guest::addr_t rotation_wrap;
  guest::addr_t sink_step;
};

// The sentinel's states past the flying behaviour's.
inline constexpr int32_t kSentinelAim = 12;
inline constexpr int32_t kSentinelPursue = 13;
inline constexpr int32_t kSentinelCapture = 14;
inline constexpr int32_t kSentinelDescend = 15;
inline constexpr int32_t kSentinelRelease = 16;
inline constexpr int32_t kSentinelRise = 17;
inline constexpr int32_t kSentinelReturnDelay = 18;
inline constexpr int32_t kSentinelHold = 20;
inline constexpr int32_t kSentinelReturnBegin = 30;
inline constexpr int32_t kSentinelReturn = 31;
inline constexpr int32_t kSentinelHandedOver = 100;  // the root returns 2

// The sentinel's flags in the EnemyRecord's first working word (the flying behaviour's
// height flags word): it holds the player, and its capture sound plays.
inline constexpr int kSentinelFlags = 0;
inline constexpr int32_t kSentinelHoldsPlayer = 0x100;
inline constexpr int32_t kSentinelCaptureSoundOn = 0x1000;
inline constexpr uint32_t kSentinelCaptureSound = 0x80000011;

int32_t SentinelAI_Main(guest::Rdram rdram, const SentinelRootCopy& copy, ScriptInstance script, bool isInitialCall);
// State 12: the hang until the timer runs out, then the aim at the player, turned by at
// most the settings' largest turn; state 13.
void sentinel_ai_pursue_start(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              NpcAiSettings settings, AiTerritoryView view);
// State 13: the flight at the player while it is seen; close, the capture (14); the pursue
// time run out, a new aim (12); the player lost, the release (16).
void sentinel_ai_pursue_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             NpcAiSettings settings, AiTerritoryView view);
// State 15: over the player, spinning and pulsing, sinking until the floor under the
// player is near; then the player and the partner locked (20), or the release (16).
void sentinel_ai_descend_step(guest::Rdram rdram, const SentinelDescendCopy& copy, ScriptInstance script,
                              NpcAiSettings settings, AiTerritoryView view);
// State 20: three frames of the hold, then the script's turn (100) or the release (16).
void sentinel_ai_hold_player_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                  NpcAiSettings settings, AiTerritoryView view);
// State 16: the claim, the image effect and the capture sound undone; the climb (17).
void sentinel_ai_release_start(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               NpcAiSettings settings, AiTerritoryView view);
// State 17: 2.5 a frame up to the hover height over the floor, then the turn home (18).
void sentinel_ai_rise_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                           NpcAiSettings settings, AiTerritoryView view);
// State 18: the wait before the return flight (30).
void sentinel_ai_return_delay_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                   NpcAiSettings settings, AiTerritoryView view);
// State 30: the flight home set up, with 30 frames before the player can be noticed (31).
void sentinel_ai_return_start(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              NpcAiSettings settings, AiTerritoryView view);
// State 31: the bob over the floor, the half-sized look for the player, the flight to the
// territory's centre and the pause on arrival (2).
void sentinel_ai_return_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             NpcAiSettings settings, AiTerritoryView view);

#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<SentinelRootCopy> kSentinelAIMainCopies[] = {
#include "copies/SentinelAI_Main.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSentinelAiPursueStartCopies[] = {
#include "copies/sentinel_ai_pursue_start.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSentinelAiPursueStepCopies[] = {
#include "copies/sentinel_ai_pursue_step.inc"
};
inline constexpr guest::CopyRow<SentinelDescendCopy> kSentinelAiDescendStepCopies[] = {
#include "copies/sentinel_ai_descend_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSentinelAiHoldPlayerStepCopies[] = {
#include "copies/sentinel_ai_hold_player_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSentinelAiReleaseStartCopies[] = {
#include "copies/sentinel_ai_release_start.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSentinelAiRiseStepCopies[] = {
#include "copies/sentinel_ai_rise_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSentinelAiReturnDelayStepCopies[] = {
#include "copies/sentinel_ai_return_delay_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSentinelAiReturnStartCopies[] = {
#include "copies/sentinel_ai_return_start.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSentinelAiReturnStepCopies[] = {
#include "copies/sentinel_ai_return_step.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kSentinelAIMainCounts[] = {
#include "copies/SentinelAI_Main.inc"
};
inline constexpr guest::CopyCount kSentinelAiDescendStepCounts[] = {
#include "copies/sentinel_ai_descend_step.inc"
};
inline constexpr guest::CopyCount kSentinelAiHoldPlayerStepCounts[] = {
#include "copies/sentinel_ai_hold_player_step.inc"
};
inline constexpr guest::CopyCount kSentinelAiReleaseStartCounts[] = {
#include "copies/sentinel_ai_release_start.inc"
};
inline constexpr guest::CopyCount kSentinelAiRiseStepCounts[] = {
#include "copies/sentinel_ai_rise_step.inc"
};
inline constexpr guest::CopyCount kSentinelAiReturnDelayStepCounts[] = {
#include "copies/sentinel_ai_return_delay_step.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kSentinelAiDescendStepSize =
#include "copies/sentinel_ai_descend_step.inc"
    ;
inline constexpr uint32_t kSentinelAiHoldPlayerStepSize =
#include "copies/sentinel_ai_hold_player_step.inc"
    ;
inline constexpr uint32_t kSentinelAiReleaseStartSize =
#include "copies/sentinel_ai_release_start.inc"
    ;
inline constexpr uint32_t kSentinelAiRiseStepSize =
#include "copies/sentinel_ai_rise_step.inc"
    ;
inline constexpr uint32_t kSentinelAiReturnDelayStepSize =
#include "copies/sentinel_ai_return_delay_step.inc"
    ;
#undef COPY_SIZE

}  // namespace game

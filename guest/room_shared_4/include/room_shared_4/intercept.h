#pragma once

// The intercept behaviour of ten rooms' NPCs: the NPC stands and watches; on noticing
// the player it alerts, after a delay reappears beside the player facing it, holds, plays
// a timed sequence that writes a phase value into its enemy word 0, waits, looks for the
// player once more and watches again. Its root runs the handler of the state (the rest
// and watch, the reposition, the hold, act, settle and recheck steps) in its own room's
// copies, chaining from state 10 to 14 while each handler moves to the next state.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// The behaviour's states.
inline constexpr int32_t kInterceptRest = 0;
inline constexpr int32_t kInterceptWatch = 1;
inline constexpr int32_t kInterceptReposition = 10;
inline constexpr int32_t kInterceptHold = 11;
inline constexpr int32_t kInterceptAct = 12;
inline constexpr int32_t kInterceptSettle = 13;
inline constexpr int32_t kInterceptRecheck = 14;

// The enemy's working words: the phase value it writes, and what the room's data sets:
// the placement mode, the alert delay (low half), the hide threshold, the hold length
// (low half), the reveal threshold, the act's end, animation and phase counts, and the
// recheck's length (low half).
inline constexpr int32_t kInterceptPhaseWord = 0;
inline constexpr int32_t kInterceptPlacementWord = 7;
inline constexpr int32_t kInterceptDelayWord = 8;
inline constexpr int32_t kInterceptHideWord = 9;
inline constexpr int32_t kInterceptHoldWord = 10;
inline constexpr int32_t kInterceptRevealWord = 11;
inline constexpr int32_t kInterceptActEndWord = 12;
inline constexpr int32_t kInterceptActAnimationWord = 13;
inline constexpr int32_t kInterceptActPhaseWord = 14;
inline constexpr int32_t kInterceptRecheckWord = 15;
// The enemy flags the NPC keeps while it is away, set in state 10 and cleared in state 11.
inline constexpr uint32_t kInterceptHiddenFlags = 0x1F100000;

// What a room's root has of its own: its room's copies of the handlers.
struct InterceptRootCopy {
  guest::addr_t rest;        // state 0
  guest::addr_t watch;       // state 1
  guest::addr_t reposition;  // state 10
  guest::addr_t hold;        // state 11
  guest::addr_t act;         // state 12
  guest::addr_t settle;      // state 13
  guest::addr_t recheck;     // state 14
};

// The room's six limits of the reposition, doubles in a row in the overlay's data: the
// square's upper and lower limits, the ring's inner and outer limits, the height of the
// second wall probe and the start height of the floor drop.
struct InterceptRepositionCopy {
  guest::addr_t limits;
};

int32_t InterceptAI_Main(guest::Rdram rdram, const InterceptRootCopy& copy, ScriptInstance script, bool isInitialCall);
// State 0: the rest counted out, then the idle animation and state 1.
void intercept_ai_rest_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            NpcAiSettings settings, AiTerritoryView view);
// State 1: on noticing the player the alert's sounds, emote and animation, the delay and
// state 10.
void intercept_ai_watch_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             NpcAiSettings settings, AiTerritoryView view);
// State 10: the delay counted down (the hidden flags set from the threshold on), then the
// NPC placed beside the player, kept out of walls or inside the room's square and ring,
// inside its territory, on the floor, facing the player; state 11.
void intercept_ai_reposition_step(guest::Rdram rdram, const InterceptRepositionCopy& copy, ScriptInstance script,
                                  NpcAiSettings settings, AiTerritoryView view);
// State 11: the hold counted down, the hidden flags cleared from the threshold on; state 12.
void intercept_ai_hold_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            NpcAiSettings settings, AiTerritoryView view);
// State 12: counted up to the act's end with its animation and phase values; state 13.
void intercept_ai_act_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                           NpcAiSettings settings, AiTerritoryView view);
// State 13: eight frames, then the recheck's length and state 14.
void intercept_ai_settle_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              NpcAiSettings settings, AiTerritoryView view);
// State 14: the wait, one more look for the player (an emote when it is gone), state 0.
void intercept_ai_recheck_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               NpcAiSettings settings, AiTerritoryView view);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<InterceptRootCopy> kInterceptAIMainCopies[] = {
#include "copies/InterceptAI_Main.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kInterceptAiRestStepCopies[] = {
#include "copies/intercept_ai_rest_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kInterceptAiWatchStepCopies[] = {
#include "copies/intercept_ai_watch_step.inc"
};
inline constexpr guest::CopyRow<InterceptRepositionCopy> kInterceptAiRepositionStepCopies[] = {
#include "copies/intercept_ai_reposition_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kInterceptAiHoldStepCopies[] = {
#include "copies/intercept_ai_hold_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kInterceptAiActStepCopies[] = {
#include "copies/intercept_ai_act_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kInterceptAiSettleStepCopies[] = {
#include "copies/intercept_ai_settle_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kInterceptAiRecheckStepCopies[] = {
#include "copies/intercept_ai_recheck_step.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kInterceptAIMainCounts[] = {
#include "copies/InterceptAI_Main.inc"
};
inline constexpr guest::CopyCount kInterceptAiRestStepCounts[] = {
#include "copies/intercept_ai_rest_step.inc"
};
inline constexpr guest::CopyCount kInterceptAiWatchStepCounts[] = {
#include "copies/intercept_ai_watch_step.inc"
};
inline constexpr guest::CopyCount kInterceptAiRepositionStepCounts[] = {
#include "copies/intercept_ai_reposition_step.inc"
};
inline constexpr guest::CopyCount kInterceptAiHoldStepCounts[] = {
#include "copies/intercept_ai_hold_step.inc"
};
inline constexpr guest::CopyCount kInterceptAiActStepCounts[] = {
#include "copies/intercept_ai_act_step.inc"
};
inline constexpr guest::CopyCount kInterceptAiSettleStepCounts[] = {
#include "copies/intercept_ai_settle_step.inc"
};
inline constexpr guest::CopyCount kInterceptAiRecheckStepCounts[] = {
#include "copies/intercept_ai_recheck_step.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kInterceptAIMainSize =
#include "copies/InterceptAI_Main.inc"
    ;
inline constexpr uint32_t kInterceptAiRestStepSize =
#include "copies/intercept_ai_rest_step.inc"
    ;
inline constexpr uint32_t kInterceptAiWatchStepSize =
#include "copies/intercept_ai_watch_step.inc"
    ;
inline constexpr uint32_t kInterceptAiRepositionStepSize =
#include "copies/intercept_ai_reposition_step.inc"
    ;
inline constexpr uint32_t kInterceptAiHoldStepSize =
#include "copies/intercept_ai_hold_step.inc"
    ;
inline constexpr uint32_t kInterceptAiActStepSize =
#include "copies/intercept_ai_act_step.inc"
    ;
inline constexpr uint32_t kInterceptAiSettleStepSize =
#include "copies/intercept_ai_settle_step.inc"
    ;
inline constexpr uint32_t kInterceptAiRecheckStepSize =
#include "copies/intercept_ai_recheck_step.inc"
    ;
#undef COPY_SIZE

}  // namespace game

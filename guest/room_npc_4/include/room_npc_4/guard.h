#pragma once

// The guard behaviour: `GuardAI_Main` keeps an NPC at its post (the home point of its
// territory, facing the post heading), watching for the player; on noticing the player it
// shows an emote, plays a sound and hops in alarm or sets off at once, chases, gives up a
// while after losing the player, walks back to its post and watches again. The root calls
// its room's copies of the state handlers through the lookup at the addresses its record
// names; every room with guards carries its own copy of the root and the handlers. No
// copy's address is known, so none is registered yet: a placement found later is a row of
// each family.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// The guard's states of its own.
inline constexpr int32_t kGuardWatchStart = 0;
inline constexpr int32_t kGuardWatch = 1;
inline constexpr int32_t kGuardAlertHopStart = 10;
inline constexpr int32_t kGuardAlertHop = 11;
inline constexpr int32_t kGuardPursueStart = 12;
inline constexpr int32_t kGuardPursue = 13;
inline constexpr int32_t kGuardGiveUpWait = 14;
inline constexpr int32_t kGuardReturnStart = 15;
inline constexpr int32_t kGuardReturn = 16;

// What a copy of the root has of its own: its room's copies of the handlers.
struct GuardRootCopy {
  guest::addr_t watch_start;      // state 0
  guest::addr_t watch_step;       // state 1
  guest::addr_t alert_hop_start;  // state 10
  guest::addr_t alert_hop_step;   // state 11
  guest::addr_t pursue_start;     // state 12
  guest::addr_t pursue_step;      // state 13
  guest::addr_t give_up_wait;     // state 14
  guest::addr_t return_start;     // state 15
  guest::addr_t return_step;      // state 16
};
// The root: the NPC, the tuning and the territory view (height band 65); on the first
// call and on a suspend request the post heading kept in the enemy's first word, state 0
// (99 resuming in 15 on a request; 12 on a first call that asks for an immediate chase);
// then the state's handler, followed in the same frame by the next for states 0, 10, 12
// and 15. Returns 0 on every call.
int32_t GuardAI_Main(guest::Rdram rdram, const GuardRootCopy& copy, ScriptInstance script, bool isInitialCall);

// What a copy of the watch start has of its own: its room's speed divisor (a double).
struct GuardWatchStartCopy {
  guest::addr_t speed_divisor;
};
// What a copy of the return start has of its own: its room's speed factor and divisor.
struct GuardReturnStartCopy {
  guest::addr_t speed_factor;
  guest::addr_t speed_divisor;
};

// State 0: idle, the kept post heading where the enemy asks for it, the walking speed;
// state 1.
void guard_ai_watch_start(guest::Rdram rdram, const GuardWatchStartCopy& copy, ScriptInstance script,
                          NpcAiSettings settings, AiTerritoryView view);
// State 1: the player looked for every frame (never with a negative watch interval); on
// noticing, the reaction: emote, sound, the turn to the player, state 10 or 12.
void guard_ai_watch_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         NpcAiSettings settings, AiTerritoryView view);
// State 10: the alarm hop set off; state 11.
void guard_ai_alert_hop_start(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              NpcAiSettings settings, AiTerritoryView view);
// State 13: the chase along the yaw while the player is seen, back to 12 when the timer
// runs out; the player lost: emote, the give-up wait, state 14.
void guard_ai_pursue_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          NpcAiSettings settings, AiTerritoryView view);
// State 14: the give-up wait; state 15.
void guard_ai_give_up_wait(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                           NpcAiSettings settings, AiTerritoryView view);
// State 15: the walk back set off; state 16.
void guard_ai_return_start(guest::Rdram rdram, const GuardReturnStartCopy& copy, ScriptInstance script,
                           NpcAiSettings settings, AiTerritoryView view);
// State 16: the walk back to the post, the player looked for every watch interval; at the
// post, state 0.
void guard_ai_return_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          NpcAiSettings settings, AiTerritoryView view);

}  // namespace game

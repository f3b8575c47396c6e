// The cleft behaviour's root, one body for the six cleft rooms' copies: the records, the
// territory view, the first call's set-up, the hold, the charge check and the dispatch
// along the behaviour's links, each handler the copy of the root's own room.

#include "calls/game_states.h"
#include "guest/frame.h"
#include "room_npc_1/cleft.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kCleftHeightBand = 40.0f;

using CleftHandler = void (*)(guest::Rdram, const CleftRootCopy&, ScriptInstance, NpcAiSettings, AiTerritoryView);

// A handler of the root's own room, at the address its row names.
template <guest::addr_t CleftRootCopy::*Handler>
void room_handler(guest::Rdram rdram, const CleftRootCopy& copy, ScriptInstance script, NpcAiSettings settings,
                  AiTerritoryView view) {
  guest::call_pointer<void(ScriptInstance, NpcAiSettings, AiTerritoryView)>(rdram, copy.*Handler, script, settings,
                                                                            view);
}

void pursue_begin(guest::Rdram rdram, const CleftRootCopy&, ScriptInstance script, NpcAiSettings settings,
                  AiTerritoryView view) {
  call::enemy_ai_pursue_begin(rdram, script, settings, view);
}
void pursue(guest::Rdram rdram, const CleftRootCopy&, ScriptInstance script, NpcAiSettings settings,
            AiTerritoryView view) {
  call::enemy_ai_pursue(rdram, script, settings, view);
}
// State 14, the root's own: the chase is over when the NPC's timer runs out.
void lose_track_step(guest::Rdram rdram, const CleftRootCopy&, ScriptInstance script, NpcAiSettings, AiTerritoryView) {
  const NpcRecord npc = ai_npc(rdram, script);
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  if (npc.state_timer() == 0)
    ai_state(script) = kCleftWalkHomeBegin;
}

// What follows a state's handler in the same call: nothing, the next state's handler
// always, or the next state's handler only when the handler has set that state.
enum class CleftLink { kStop, kAlways, kIfSet };

struct CleftState {
  int32_t state;
  CleftHandler run;
  CleftLink then;  // every link leads to the state after
};

constexpr CleftState kCleftStates[] = {
    {kCleftDormantBegin, &room_handler<&CleftRootCopy::dormant_start>, CleftLink::kAlways},
    {kCleftDormant, &room_handler<&CleftRootCopy::dormant_step>, CleftLink::kIfSet},
    {kCleftReveal, &room_handler<&CleftRootCopy::reveal_step>, CleftLink::kIfSet},
    {kCleftRevealFinish, &room_handler<&CleftRootCopy::reveal_finish_step>, CleftLink::kIfSet},
    {kCleftTurnBegin, &room_handler<&CleftRootCopy::look_around_start>, CleftLink::kAlways},
    {kCleftLookAround, &room_handler<&CleftRootCopy::look_around_step>, CleftLink::kStop},
    {kAiPursueBegin, &pursue_begin, CleftLink::kIfSet},
    {kAiPursue, &pursue, CleftLink::kIfSet},
    {kAiLoseTrack, &lose_track_step, CleftLink::kStop},
    {kCleftWindupBegin, &room_handler<&CleftRootCopy::charge_windup_start>, CleftLink::kAlways},
    {kCleftWindup, &room_handler<&CleftRootCopy::charge_windup_step>, CleftLink::kStop},
    {kCleftCharge, &room_handler<&CleftRootCopy::charge_step>, CleftLink::kStop},
    {kCleftWalkHomeBegin, &room_handler<&CleftRootCopy::countdown_to_return>, CleftLink::kIfSet},
    {kCleftWalkHome, &room_handler<&CleftRootCopy::walk_home_step>, CleftLink::kStop},
    {kCleftHomeWait, &room_handler<&CleftRootCopy::home_wait_step>, CleftLink::kIfSet},
    {kCleftHomeAnim, &room_handler<&CleftRootCopy::home_anim_step>, CleftLink::kIfSet},
    {kCleftHomeCountdown, &room_handler<&CleftRootCopy::countdown_to_roam>, CleftLink::kStop},
};

const CleftState* cleft_state(int32_t state) {
  for (const CleftState& entry : kCleftStates) {
    if (entry.state == state)
      return &entry;
  }
  return nullptr;
}


}  // namespace

int32_t CleftAI_Main(guest::Rdram rdram, const CleftRootCopy& copy, ScriptInstance script, bool isInitialCall) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = ai_npc(rdram, script);
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  enemy.vars(kCleftWindupVar) = args.next_int();
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_territory_view(view, EnemyTerritoryRecord(rdram, enemy.territory()), kCleftHeightBand);

  if (isInitialCall) {
    ai_state(script) = kCleftDormantBegin;
    npc.state_timer() = 0;
    npc.flags() &= ~kNpcNoFloorHandling;
    if (EnemyTerritoryRecord(rdram, enemy.territory()).airborne() != 0) {
      npc.flags() |= kNpcNoDropToFloor;
      npc.flags() &= ~kNpcGravity;
    } else {
      npc.flags() &= ~kNpcNoDropToFloor;
      npc.flags() |= kNpcGravity;
    }
  }

  // Other code holds the behaviour with the enemy's hold bit and its suspend byte.
  if ((enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
    if (enemy.suspend_countdown() != 0)
      return kScriptBlocked;
    enemy.ai_flags() &= ~kEnemyAiRestartWaiting;
  }

  const int32_t chasing = ai_state(script);
  if (chasing >= kAiPursueBegin && chasing <= kAiLoseTrack &&
      guest::call_pointer<int32_t(ScriptInstance, NpcAiSettings, AiTerritoryView)>(rdram, copy.player_in_reach, script,
                                                                                   settings, view) != 0)
    ai_state(script) = kCleftWindupBegin;

  int32_t state = ai_state(script);
  for (const CleftState* entry = cleft_state(state); entry != nullptr; entry = cleft_state(state)) {
    entry->run(rdram, copy, script, settings, view);
    if (entry->then == CleftLink::kStop || (entry->then == CleftLink::kIfSet && ai_state(script) != state + 1))
      break;
    state += 1;
  }
  return kScriptBlocked;
}

}  // namespace game

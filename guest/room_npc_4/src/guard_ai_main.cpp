// The guard's root, one body for every room's copy: the (re)initialisation and the
// dispatch to its room's handler copies.

#include <array>

#include "calls/game_states.h"
#include "game_data/npc_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_npc_4/guard.h"
#include "script_interpreter/native.h"

namespace game {

namespace guard_root {

constexpr float kGuardHeightBand = 65.0f;
// A suspended guard may have been stopped anywhere along a chase, so it resumes with the walk back
// instead of watching from where it stands.
constexpr int32_t kGuardResumeState = kGuardReturnStart;
constexpr int kGuardPostHeadingWord = 0;

// A state's handler and the one that follows it in the same frame, whatever it set.
struct GuardState {
  // Pointers to members, not addresses: one constant table serves every room, and the copy passed
  // to the root supplies the actual handler address at dispatch.
  guest::addr_t GuardRootCopy::*handler;
  guest::addr_t GuardRootCopy::*then;
};
using C = GuardRootCopy;
// States 2 to 9 have no entry, so their null handler makes the root do nothing for them.
constexpr std::array<GuardState, kGuardReturn + 1> guard_states() {
  std::array<GuardState, kGuardReturn + 1> states{};
  states[kGuardWatchStart] = {&C::watch_start, &C::watch_step};
  states[kGuardWatch] = {&C::watch_step, nullptr};
  states[kGuardAlertHopStart] = {&C::alert_hop_start, &C::alert_hop_step};
  states[kGuardAlertHop] = {&C::alert_hop_step, nullptr};
  states[kGuardPursueStart] = {&C::pursue_start, &C::pursue_step};
  states[kGuardPursue] = {&C::pursue_step, nullptr};
  states[kGuardGiveUpWait] = {&C::give_up_wait, nullptr};
  states[kGuardReturnStart] = {&C::return_start, &C::return_step};
  states[kGuardReturn] = {&C::return_step, nullptr};
  return states;
}
constexpr std::array<GuardState, kGuardReturn + 1> kGuardStates = guard_states();

// State 0 is the default and is set first; a suspend request or an immediate chase then overrides
// it. The suspend request wins when both are present and leaves the chase flag set. Whichever flag
// is acted on is cleared, so it takes effect once.
void reset(ScriptInstance script, EnemyRecord enemy, NpcRecord npc, EnemyTerritoryRecord territory,
           bool isInitialCall) {
  ai_state(script) = kGuardWatchStart;
  npc.state_timer() = 0;
  // The fraction is dropped, so a yaw of 134.7 is kept as 134.
  enemy.vars(kGuardPostHeadingWord) = guest::trunc_w(npc.yaw().get());
  npc.animation() = static_cast<uint32_t>(enemy.animation(0).get());
  // The alarm hop sets this flag, so a reset in the middle of a hop has to take it off again.
  npc.flags() &= ~kNpcNoFloorHandling;
  if (territory.airborne() != 0)
    npc.flags() = (npc.flags() | kNpcNoDropToFloor) & ~kNpcGravity;
  else
    npc.flags() = (npc.flags() & ~kNpcNoDropToFloor) | kNpcGravity;
  if ((enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
    ai_state(script) = kAiWaitResume;
    ai_counter(script) = kGuardResumeState;
    enemy.ai_flags() &= ~kEnemyAiRestartWaiting;
  } else if (isInitialCall && (enemy.flags() & kEnemyStartsPursuing) != 0) {
    ai_state(script) = kGuardPursueStart;
    enemy.flags() &= ~kEnemyStartsPursuing;
  }
}

}  // namespace guard_root

int32_t GuardAI_Main(guest::Rdram rdram, const GuardRootCopy& copy, ScriptInstance script, bool isInitialCall) {
  using namespace guard_root;
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  const NpcAiSettings settings(rdram, ScriptArgs(script).next_address());
  const EnemyTerritoryRecord territory(rdram, enemy.territory());
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_territory_view(view, territory, kGuardHeightBand);
  // The reset comes before the state is read, so the state it picks, 99 included, is already
  // dispatched in this call.
  if (isInitialCall || (enemy.ai_flags() & kEnemyAiRestartWaiting) != 0)
    reset(script, enemy, npc, territory, isInitialCall);

  // As unsigned, a negative state becomes a huge index and fails the size test below: -1 turns
  // into 0xFFFFFFFF.
  const auto state = static_cast<uint32_t>(ai_state(script).get());
  if (state == static_cast<uint32_t>(kAiWaitResume)) {
    call::enemy_ai_wait_resume(rdram, script);
  } else if (state < kGuardStates.size() && kGuardStates[state].handler != nullptr) {
    using Handler = void(ScriptInstance, NpcAiSettings, AiTerritoryView);
    guest::call_pointer<Handler>(rdram, copy.*kGuardStates[state].handler, script, settings, view);
    // The follower is looked up by the state read before the first handler ran. From state 0, the
    // watch start stores 1 and the watch step runs at once; if that step notices the player and
    // stores 10 or 12, the new state waits for the next call.
    if (kGuardStates[state].then != nullptr)
      guest::call_pointer<Handler>(rdram, copy.*kGuardStates[state].then, script, settings, view);
  }
  return kScriptBlocked;
}

}  // namespace game

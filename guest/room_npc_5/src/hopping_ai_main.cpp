// The hopping behaviour's root, one body for the copies of every room that has hopping
// NPCs: the records, the territory view, the first call's set-up, the hold while the enemy
// is suspended, and the handlers of the state, each the copy of the root's own room.

#include "behaviour_steps.h"
#include "calls/game_states.h"
#include "guest/frame.h"
#include "room_npc_5/hopping_behaviour.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kHoppingHeightBand = 100.0f;

// The handlers of a state. The second runs right after the first: whatever state the
// first has left, or, where `second_when` is not negative, only when the state now reads it.
struct HoppingState {
  guest::addr_t HoppingRootCopy::*first;
  guest::addr_t HoppingRootCopy::*second;
  int32_t second_when;
};

constexpr HoppingState kHoppingStates[] = {
    {&HoppingRootCopy::roam_start, &HoppingRootCopy::roam_step, -1},          // 0
    {&HoppingRootCopy::roam_step, nullptr, -1},                               // 1
    {&HoppingRootCopy::pause_start, &HoppingRootCopy::pause_step, kAiPause},  // 2
    {&HoppingRootCopy::pause_step, nullptr, -1},                              // 3
    {nullptr, nullptr, -1},                                                   // 4
    {nullptr, nullptr, -1},                                                   // 5
    {nullptr, nullptr, -1},                                                   // 6
    {nullptr, nullptr, -1},                                                   // 7
    {nullptr, nullptr, -1},                                                   // 8
    {nullptr, nullptr, -1},                                                   // 9
    {nullptr, nullptr, -1},                                                   // 10
    {nullptr, nullptr, -1},                                                   // 11
    {&HoppingRootCopy::pursue_start, &HoppingRootCopy::pursue_step, -1},      // 12
    {&HoppingRootCopy::pursue_step, nullptr, -1},                             // 13
    {&HoppingRootCopy::countdown, nullptr, -1},                               // 14
};

}  // namespace

int32_t HoppingAI_Main(guest::Rdram rdram, const HoppingRootCopy& copy, ScriptInstance script, bool isInitialCall) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  enemy.vars(kHoppingSecondArgument) = args.next_int();
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_territory_view(view, EnemyTerritoryRecord(rdram, enemy.territory()), kHoppingHeightBand);

  if (isInitialCall) {
    ai_state(script) = kAiRoamBegin;
    npc.state_timer() = 0;
    ai_counter(script) = 0;
    npc.flags() = (npc.flags() & ~(kNpcNoFloorHandling | kNpcGravity)) | kNpcNoDropToFloor;
    enemy.ai_flags() |= kEnemyAiNoResetEmote | kEnemyAiNoResetAnimation;
    if ((enemy.flags() & kEnemyStartsPursuing) != 0) {
      ai_state(script) = kAiPursueBegin;
      enemy.flags() &= ~kEnemyStartsPursuing;
    }
  }

  // Other code holds the behaviour with the enemy's hold bit and its suspend byte.
  if ((enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
    if (enemy.suspend_countdown() != 0)
      return kScriptBlocked;
    enemy.ai_flags() &= ~kEnemyAiRestartWaiting;
  }

  const uint32_t state = static_cast<uint32_t>(ai_state(script).get());
  if (state >= std::size(kHoppingStates))
    return kScriptBlocked;
  const HoppingState& handlers = kHoppingStates[state];
  if (handlers.first != nullptr)
    steps::run_handler(rdram, copy.*handlers.first, script, settings, view);
  if (handlers.second != nullptr && (handlers.second_when < 0 || ai_state(script) == handlers.second_when))
    steps::run_handler(rdram, copy.*handlers.second, script, settings, view);
  return kScriptBlocked;
}

}  // namespace game

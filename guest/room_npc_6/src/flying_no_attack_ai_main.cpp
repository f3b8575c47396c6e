// The flying no-attack behaviour's root, one body for the copies of every room that has
// such NPCs: the records, the territory view, the first call's set-up, the draw offset,
// the hold, and the handlers of the state, each the copy of the root's own room.

#include <array>

#include "calls/game_states.h"
#include "guest/frame.h"
#include "room_npc_6/flying_no_attack.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kFlyingNoAttackHeightBand = 120.0f;
constexpr int8_t kFlyingNoAttackDrawOffset = -2;

// The handlers of a state: the second, where there is one, runs right after the first
// whatever state the first has set.
struct FlyingNoAttackState {
  guest::addr_t FlyingNoAttackRootCopy::*first;
  guest::addr_t FlyingNoAttackRootCopy::*second;
};

using C = FlyingNoAttackRootCopy;
constexpr std::array<FlyingNoAttackState, 21> kFlyingNoAttackStates = {{
    {&C::roam_start, &C::roam_step},        // 0
    {&C::roam_step, nullptr},               // 1
    {&C::pause_start, &C::pause_step},      // 2
    {&C::pause_step, nullptr},              // 3
    {}, {}, {}, {}, {}, {},                 // 4-9
    {&C::face_player, &C::alert_bob_step},  // 10
    {&C::alert_bob_step, nullptr},          // 11
    {&C::pursue_start, &C::pursue_step},    // 12
    {&C::pursue_step, nullptr},             // 13
    {}, {}, {}, {}, {}, {},                 // 14-19
    {&C::give_up_wait, nullptr},            // 20
}};

}  // namespace

int32_t FlyingNoAttackAI_Main(guest::Rdram rdram, const FlyingNoAttackRootCopy& copy, ScriptInstance script,
                              bool isInitialCall) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_territory_view(view, EnemyTerritoryRecord(rdram, enemy.territory()), kFlyingNoAttackHeightBand);
  if (isInitialCall) {
    guest::call_pointer<void(NpcRecord, EnemyRecord, ScriptInstance, NpcAiSettings)>(rdram, copy.init, npc, enemy,
                                                                                     script, settings);
    ai_state(script) = kAiRoamBegin;
  }
  npc.draw_offset_y() = kFlyingNoAttackDrawOffset;

  // Other code holds the behaviour with the enemy's hold bit and its suspend byte.
  if ((enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
    if (enemy.suspend_countdown() != 0)
      return kScriptBlocked;
    enemy.ai_flags() &= ~kEnemyAiRestartWaiting;
  }

  const uint32_t state = static_cast<uint32_t>(ai_state(script).get());
  if (state < kFlyingNoAttackStates.size()) {
    for (guest::addr_t C::*handler : {kFlyingNoAttackStates[state].first, kFlyingNoAttackStates[state].second}) {
      if (handler != nullptr)
        guest::call_pointer<void(ScriptInstance, NpcAiSettings, AiTerritoryView)>(rdram, copy.*handler, script,
                                                                                  settings, view);
    }
  }
  return kScriptBlocked;
}

}  // namespace game

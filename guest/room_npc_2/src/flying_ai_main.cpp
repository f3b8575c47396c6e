// The flying behaviour's root, one body for the copies of every room that has flying
// NPCs: the records, the territory view, the first call's set-up, the draw offset, the
// hold, and the handlers of the state, each the copy of the root's own room.

#include "calls/game_states.h"
#include "guest/frame.h"
#include "room_npc_2/flying_behaviour.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kFlyingHeightBand = 120.0f;
constexpr int8_t kFlyingDrawOffset = -2;

// The handlers of a state: the second, where there is one, runs right after the first
// whatever state the first has set.
struct FlyingState {
  guest::addr_t FlyingRootCopy::*first;
  guest::addr_t FlyingRootCopy::*second;
};

constexpr FlyingState kFlyingStates[] = {
    {&FlyingRootCopy::roam_start, &FlyingRootCopy::roam_step},        // 0
    {&FlyingRootCopy::roam_step, nullptr},                            // 1
    {&FlyingRootCopy::pause_start, &FlyingRootCopy::pause_step},      // 2
    {&FlyingRootCopy::pause_step, nullptr},                           // 3
    {nullptr, nullptr},                                               // 4
    {nullptr, nullptr},                                               // 5
    {nullptr, nullptr},                                               // 6
    {nullptr, nullptr},                                               // 7
    {nullptr, nullptr},                                               // 8
    {nullptr, nullptr},                                               // 9
    {&FlyingRootCopy::face_player, &FlyingRootCopy::alert_bob_step},  // 10
    {&FlyingRootCopy::alert_bob_step, nullptr},                       // 11
    {&FlyingRootCopy::pursue_start, nullptr},                         // 12
    {&FlyingRootCopy::pursue_delay, nullptr},                         // 13
    {&FlyingRootCopy::pursue_step, nullptr},                          // 14
};


}  // namespace

int32_t FlyingAI_Main(guest::Rdram rdram, const FlyingRootCopy& copy, ScriptInstance script, bool isInitialCall) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_territory_view(view, EnemyTerritoryRecord(rdram, enemy.territory()), kFlyingHeightBand);
  if (isInitialCall)
    guest::call_pointer<void(NpcRecord, EnemyRecord, ScriptInstance, NpcAiSettings)>(rdram, copy.init, npc, enemy,
                                                                                     script, settings);
  npc.draw_offset_y() = kFlyingDrawOffset;

  // Other code holds the behaviour with the enemy's hold bit and its suspend byte.
  if ((enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
    if (enemy.suspend_countdown() != 0)
      return kScriptBlocked;
    enemy.ai_flags() &= ~kEnemyAiRestartWaiting;
  }

  const uint32_t state = static_cast<uint32_t>(ai_state(script).get());
  if (state < std::size(kFlyingStates)) {
    for (guest::addr_t FlyingRootCopy::*handler : {kFlyingStates[state].first, kFlyingStates[state].second}) {
      if (handler != nullptr)
        guest::call_pointer<void(ScriptInstance, NpcAiSettings, AiTerritoryView)>(rdram, copy.*handler, script,
                                                                                  settings, view);
    }
  }
  return kScriptBlocked;
}

}  // namespace game

// The floating patroller's root, one body for the copies of both rooms that have one: the
// records, the patrol territory's view, the first call's set-up, the handlers of the state,
// each the copy of the root's own room, and the NPC's height left in the enemy's word.

#include <array>

#include "calls/game_states.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_npc_3/patrol_behaviour.h"
#include "room_npc_6/zid_patrol.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kZidHeightBand = 100.0f;

// The handlers of a state: the second, where there is one, runs right after the first
// whatever state the first has set.
struct ZidState {
  guest::addr_t ZidPatrolRootCopy::*first;
  guest::addr_t ZidPatrolRootCopy::*second;
};
constexpr std::array<ZidState, 5> kZidStates = {{
    {&ZidPatrolRootCopy::walk_start, &ZidPatrolRootCopy::walk_step},    // 0
    {&ZidPatrolRootCopy::walk_step, nullptr},                           // 1
    {&ZidPatrolRootCopy::pause_start, &ZidPatrolRootCopy::pause_step},  // 2
    {&ZidPatrolRootCopy::pause_step, nullptr},                          // 3
    {&ZidPatrolRootCopy::next_point, nullptr},                          // 4
}};

}  // namespace

int32_t ZidPatrolAI_Main(guest::Rdram rdram, const ZidPatrolRootCopy& copy, ScriptInstance script, bool isInitialCall) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_patrol_territory_view(view, PatrolTerritory(rdram, enemy.territory()), kZidHeightBand);

  if (isInitialCall) {
    ai_state(script) = kAiRoamBegin;
    npc.state_timer() = 0;
    npc.flags() &= ~kNpcNoFloorHandling;
  }

  const uint32_t state = static_cast<uint32_t>(ai_state(script).get());
  if (state < kZidStates.size()) {
    for (guest::addr_t ZidPatrolRootCopy::*handler : {kZidStates[state].first, kZidStates[state].second}) {
      if (handler != nullptr)
        guest::call_pointer<void(ScriptInstance, NpcAiSettings, AiTerritoryView)>(rdram, copy.*handler, script,
                                                                                  settings, view);
    }
  }
  enemy.vars(kZidHeightWord) = guest::trunc_w(npc.pos().y().get());
  return kScriptBlocked;
}

}  // namespace game

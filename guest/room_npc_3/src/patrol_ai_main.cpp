// The patrol behaviour's root, one body for the copies of every room that has
// patrollers: the territory view, the reset and the two requests an enemy can post, and
// the handlers of the state, each the copy of the root's own room.

#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "guest/frame.h"
#include "room_npc_3/patrol_behaviour.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kPatrolHeightBand = 65.0f;
constexpr float kFloorProbeLength = 100.0f;

// The handlers of a state: the second, where there is one, runs right after the first
// whatever state the first has set.
struct PatrolState {
  guest::addr_t PatrolRootCopy::*first;
  guest::addr_t PatrolRootCopy::*second;
};
constexpr PatrolState kPatrolStates[] = {
    {&PatrolRootCopy::walk_start, &PatrolRootCopy::walk_step},            // 0
    {&PatrolRootCopy::walk_step, nullptr},                                // 1
    {&PatrolRootCopy::pause_start, &PatrolRootCopy::pause_step},          // 2
    {&PatrolRootCopy::pause_step, nullptr},                               // 3
    {&PatrolRootCopy::next_point, nullptr},                               // 4
    {nullptr, nullptr},                                                   // 5
    {nullptr, nullptr},                                                   // 6
    {nullptr, nullptr},                                                   // 7
    {nullptr, nullptr},                                                   // 8
    {nullptr, nullptr},                                                   // 9
    {&PatrolRootCopy::alert_hop_start, &PatrolRootCopy::alert_hop_step},  // 10
    {&PatrolRootCopy::alert_hop_step, nullptr},                           // 11
    {&PatrolRootCopy::pursue_start, &PatrolRootCopy::pursue_step},        // 12
    {&PatrolRootCopy::pursue_step, nullptr},                              // 13
    {&PatrolRootCopy::give_up_wait, nullptr},                             // 14
    {&PatrolRootCopy::rejoin_route, nullptr},                             // 15
};

// The NPC back on its feet: no timer, not airborne, standing, falling or not by the
// territory, the suspend or the pursue-now request taken, on the floor below its top.
void reset_patroller(guest::Rdram rdram, guest::Frame& frame, ScriptInstance script, EnemyRecord enemy, NpcRecord npc,
                     PatrolTerritory territory) {
  ai_state(script) = kAiRoamBegin;
  npc.state_timer() = 0;
  npc.flags() &= ~kNpcNoFloorHandling;
  npc.animation() = static_cast<uint32_t>(enemy.animation(kPatrolStandAnimation).get());
  if (territory.no_gravity() != 0)
    npc.flags() = (npc.flags() | kNpcNoDropToFloor) & ~kNpcGravity;
  else
    npc.flags() = (npc.flags() | kNpcGravity) & ~kNpcNoDropToFloor;
  if ((enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
    ai_state(script) = kAiWaitResume;
    ai_counter(script) = 0;
    enemy.ai_flags() &= ~kEnemyAiRestartWaiting;
  } else if ((enemy.flags() & kEnemyStartsPursuing) != 0) {
    ai_state(script) = kAiPursueBegin;
    enemy.flags() &= ~kEnemyStartsPursuing;
  }
  const Vec3f probe = frame.alloc<Vec3f>();
  const guest::Field<float> length(rdram, frame.bytes(4));
  probe.set(npc.pos().x(), npc.pos().y() + static_cast<float>(npc.collision_height().get()), npc.pos().z());
  length = kFloorProbeLength;
  if (call::test_floor_two_rays(rdram, npc.collision_mask(), probe.x().address(), probe.y().address(),
                                probe.z().address(), length.address()) != 0)
    npc.pos().y() = probe.y();
}

}  // namespace

void build_patrol_territory_view(AiTerritoryView view, PatrolTerritory territory, float height_band) {
  view.chance() = 0;
  view.shape() = territory.detect_shape();
  view.centre_x() = territory.detect_centre_x();
  view.centre_z() = territory.detect_centre_z();
  view.size_x() = territory.detect_size_x();
  view.size_z() = territory.detect_size_z();
  view.height_band() = height_band;
  view.flags() = 0;
}

int32_t PatrolNoAttackAI_Main(guest::Rdram rdram, const PatrolRootCopy& copy, ScriptInstance script,
                              bool isInitialCall) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  const PatrolTerritory territory(rdram, enemy.territory());
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_patrol_territory_view(view, territory, kPatrolHeightBand);
  if (isInitialCall || (enemy.ai_flags() & kEnemyAiRestartWaiting) != 0)
    reset_patroller(rdram, frame, script, enemy, npc, territory);
  const uint32_t state = static_cast<uint32_t>(ai_state(script).get());
  if (state < std::size(kPatrolStates)) {
    for (guest::addr_t PatrolRootCopy::*handler : {kPatrolStates[state].first, kPatrolStates[state].second}) {
      if (handler != nullptr)
        guest::call_pointer<void(ScriptInstance, NpcAiSettings, AiTerritoryView)>(rdram, copy.*handler, script,
                                                                                  settings, view);
    }
  } else if (state == static_cast<uint32_t>(kAiWaitResume)) {
    call::enemy_ai_wait_resume(rdram, script);
  }
  return kScriptBlocked;
}

}  // namespace game

// The floating patroller's own states: the glide toward the current patrol point at the
// point's height above the floor, and the pause at the point.

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "guest/frame.h"
#include "room_npc_3/patrol_behaviour.h"
#include "room_npc_6/zid_patrol.h"

namespace game {

namespace {

constexpr float kZidFloorProbeLength = 1000.0f;
constexpr double kZidClimbStep = 2.0;

// The floor's height below (x, from, z), the probe's start when it finds none.
float zid_floor_or_start(guest::Rdram rdram, NpcRecord npc, float x, float from, float z) {
  guest::Frame frame(rdram);
  const Vec3f probe = frame.alloc<Vec3f>();
  const guest::Field<float> length(rdram, frame.bytes(4));
  probe.set(x, from, z);
  length = kZidFloorProbeLength;
  if (call::test_floor_two_rays(rdram, npc.collision_mask(), probe.x().address(), probe.y().address(),
                                probe.z().address(), length.address()) == 0)
    return from;
  return probe.y();
}

}  // namespace

void zid_ai_walk_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                      AiTerritoryView) {
  const NpcRecord npc = ai_npc(rdram, script);
  const PatrolTerritory territory = patrol_territory(script);
  // An index outside the ten slots (no handler sets one) heads for the route's first point
  // rather than reading past the territory.
  const int32_t index = patrol_point(script);
  const int32_t point = index >= 0 && index < kPatrolPoints ? index : 0;
  const float x = static_cast<float>(territory.point_x(point).get());
  const float lift = static_cast<float>(territory.point_y(point).get());
  const float z = static_cast<float>(territory.point_z(point).get());

  const float heading = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), x, z);
  npc.yaw() = heading;
  call::npc_move_along_heading(rdram, npc, npc.move_speed(), heading);

  // The point's height above the floor below the probe's start, which lies that height
  // above the NPC (so with no floor found the target is twice the height above it).
  const float floor = zid_floor_or_start(rdram, npc, npc.pos().x(), npc.pos().y() + lift, npc.pos().z());
  const float target = floor + lift;
  const float rise = target - npc.pos().y();
  if (rise > kZidClimbStep)
    npc.pos().y() = static_cast<float>(npc.pos().y() + kZidClimbStep);
  else if (rise < -kZidClimbStep)
    npc.pos().y() = static_cast<float>(npc.pos().y() - kZidClimbStep);
  else
    npc.pos().y() = target;

  if (call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), x, z) <= npc.move_speed())
    ai_state(script) = kAiPauseBegin;
}

void zid_ai_pause_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                       AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = ai_npc(rdram, script);
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  if (npc.state_timer() >= 0)
    return;
  npc.animation() = static_cast<uint32_t>(enemy.animation(kPatrolStandAnimation).get());
  ai_state(script) = kPatrolNextPoint;
}

}  // namespace game

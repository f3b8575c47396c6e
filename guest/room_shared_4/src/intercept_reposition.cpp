// The intercept behaviour's state 10, one body for the copies of every room that has it:
// the delay before the NPC reappears, and the placement beside the player on the side
// the player faces across the camera, kept out of walls (or inside the room's square and
// ring on open floor), inside the territory and on the floor.

#include <cmath>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/camera.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_shared_4/intercept.h"

namespace game {

namespace {

// The room's limits, doubles from the copy's address.
enum Limit { kSquareUpper, kSquareLower, kRingInner, kRingOuter, kSecondProbeHeight, kFloorDropHeight };
double limit(guest::Rdram rdram, const InterceptRepositionCopy& copy, Limit which) {
  return guest::load<double>(rdram, copy.limits + 8u * static_cast<uint32_t>(which));
}

// The approach distance by the placement (open floor or wall-probed) and the player's
// action state (0, 1, any other).
constexpr float kApproach[2][3] = {{32.0f, 90.0f, 100.0f}, {38.0f, 75.0f, 90.0f}};
constexpr float kSquareEdge = 380.0f;
constexpr float kRingInnerRadius = 305.0f, kRingOuterRadius = 375.0f;
constexpr double kFirstProbeHeight = 18.0, kThirdProbeHeight = 10.0;
// The step probe: from 100 above the NPC down 200; a floor between 80 and 120 below its
// start is a step the NPC may stand on.
constexpr double kStepProbeLift = 100.0;
constexpr float kStepProbeLength = 200.0f;
constexpr double kStepNearest = 80.0, kStepFarthest = 120.0;
constexpr float kFloorDropLength = 400.0f;
constexpr int32_t kArriveSound = 0x321;
constexpr int32_t kArriveAnimation = 9;
constexpr uint32_t kOneWallProbe = kNpcNoWallCollision;

struct Probe {
  Vec3f point;
  guest::Field<float> length;
};

// The spot at `distance` from the player along the side heading: from the player's
// point back by the NPC's diameter, then forward by the diameter and the distance.
void place_beside(guest::Rdram rdram, NpcRecord npc, PlayerRecord player, float distance, float side, float back) {
  const float diameter = static_cast<float>(npc.collision_diameter());
  npc.pos().x() = player.pos_x();
  npc.pos().z() = player.pos_z();
  call::move_point_by_heading(rdram, npc.pos().x().address(), npc.pos().z().address(), diameter, back);
  call::npc_move_along_heading(rdram, npc, diameter + distance, side);
}

// A wall probe from the player's point raised by `lift`, along the side heading.
bool wall_probe(guest::Rdram rdram, NpcRecord npc, PlayerRecord player, const Probe& probe, double lift, float distance,
                float side) {
  probe.point.set(player.pos_x(), static_cast<float>(static_cast<double>(player.pos_y()) + lift), player.pos_z());
  return call::npc_test_move_wall(rdram, npc.collision_mask(), probe.point.x().address(), probe.point.y().address(),
                                  probe.point.z().address(), distance, side, static_cast<float>(npc.collision_height()),
                                  static_cast<float>(npc.collision_diameter())) != 0;
}

bool floor_probe(guest::Rdram rdram, NpcRecord npc, const Probe& probe, float y, float length) {
  probe.point.set(npc.pos().x(), y, npc.pos().z());
  probe.length = length;
  return call::test_floor_two_rays(rdram, npc.collision_mask(), probe.point.x().address(), probe.point.y().address(),
                                   probe.point.z().address(), probe.length.address()) != 0;
}

// Open floor: inside the room's square, then out of the inner ring or into the outer one.
void keep_in_square_and_ring(guest::Rdram rdram, const InterceptRepositionCopy& copy, NpcRecord npc) {
  const auto square = [&](guest::Field<float> axis) {
    if (static_cast<double>(axis.get()) > limit(rdram, copy, kSquareUpper))
      axis = kSquareEdge;
    if (static_cast<double>(axis.get()) < limit(rdram, copy, kSquareLower))
      axis = -kSquareEdge;
  };
  square(npc.pos().x());
  square(npc.pos().z());
  const float x = npc.pos().x(), z = npc.pos().z();
  float r = std::sqrt(x * x + z * z);
  if (std::isnan(r))
    r = call::square_root_f(rdram, x * x + z * z);
  const float heading = call::angle_to_point(rdram, 0.0f, 0.0f, x, z);
  float radius;
  if (static_cast<double>(r) < limit(rdram, copy, kRingInner))
    radius = kRingInnerRadius;
  else if (static_cast<double>(r) > limit(rdram, copy, kRingOuter))
    radius = kRingOuterRadius;
  else
    return;
  npc.pos().x() = 0.0f;
  npc.pos().z() = 0.0f;
  call::move_point_by_heading(rdram, npc.pos().x().address(), npc.pos().z().address(), radius, heading);
}

// Back inside the territory: onto a circle's rim, or clamped into a box.
void keep_in_territory(guest::Rdram rdram, NpcRecord npc, AiTerritoryView view) {
  const float cx = static_cast<float>(view.centre_x().get()), cz = static_cast<float>(view.centre_z().get());
  const float sx = static_cast<float>(view.size_x().get()), sz = static_cast<float>(view.size_z().get());
  if (call::is_outside_territory(rdram, view.shape(), cx, cz, npc.pos().x(), npc.pos().z(), sx, sz) == 0)
    return;
  if (view.shape() == 0) {
    if (call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), cx, cz) > sx) {
      const float heading = call::angle_to_point(rdram, cx, cz, npc.pos().x(), npc.pos().z());
      npc.pos().x() = cx;
      npc.pos().z() = cz;
      call::move_point_by_heading(rdram, npc.pos().x().address(), npc.pos().z().address(), sx, heading);
    }
  } else if (view.shape() == 1) {
    const auto clamp = [](guest::Field<float> axis, int32_t centre, int32_t size) {
      const float upper = static_cast<float>(guest::add32(centre, size));
      const float lower = static_cast<float>(guest::sub32(centre, size));
      if (axis > upper)
        axis = upper;
      if (lower > axis)
        axis = lower;
    };
    clamp(npc.pos().x(), view.centre_x(), view.size_x());
    clamp(npc.pos().z(), view.centre_z(), view.size_z());
  }
}

}  // namespace

void intercept_ai_reposition_step(guest::Rdram rdram, const InterceptRepositionCopy& copy, ScriptInstance script,
                                  NpcAiSettings, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  npc.state_timer() = static_cast<int16_t>(static_cast<uint16_t>(npc.state_timer()) - 1u);
  const int16_t t = npc.state_timer();
  if (t <= enemy.vars(kInterceptHideWord))
    enemy.flags() |= kInterceptHiddenFlags;
  if (t != 0)
    return;

  const PlayerRecord player = player_record_ptr(rdram);
  const float facing = call::wrap_angle_360(rdram, player.sprite_rotation());
  const float camera_yaw = cameras(rdram, data::current_camera_id(rdram)).yaw();
  const float side = call::wrap_angle_360(rdram, facing < 180.0f ? camera_yaw - 90.0f : camera_yaw + 90.0f);
  const float back = call::wrap_angle_360(rdram, side + 180.0f);
  const bool open_floor = enemy.vars(kInterceptPlacementWord) == 0;
  const int action = player.action_state() == 0 ? 0 : player.action_state() == 1 ? 1 : 2;
  const float approach = kApproach[open_floor ? 0 : 1][action];
  place_beside(rdram, npc, player, approach, side, back);

  guest::Frame frame(rdram);
  const Probe probe{frame.alloc<Vec3f>(), guest::Field<float>(rdram, frame.bytes(4))};
  bool at_wall = false, force_drop = false;
  const auto place_at_probe = [&] {
    const float d = call::planar_distance(rdram, player.pos_x(), player.pos_z(), probe.point.x(), probe.point.z());
    place_beside(rdram, npc, player, d, side, back);
  };
  if (open_floor) {
    keep_in_square_and_ring(rdram, copy, npc);
  } else if ((npc.flags() & kOneWallProbe) != 0) {
    if (wall_probe(rdram, npc, player, probe, kFirstProbeHeight, approach, side))
      place_at_probe();
  } else if (wall_probe(rdram, npc, player, probe, kFirstProbeHeight, approach, side)) {
    const bool second = wall_probe(rdram, npc, player, probe, limit(rdram, copy, kSecondProbeHeight), approach, side);
    const bool floor = floor_probe(
        rdram, npc, probe, static_cast<float>(static_cast<double>(npc.pos().y()) + kStepProbeLift), kStepProbeLength);
    const double length = probe.length.get();
    if (!second && floor && length > kStepNearest && length < kStepFarthest && !(npc.pos().y() == probe.point.y())) {
      force_drop = true;
    } else {
      wall_probe(rdram, npc, player, probe, kThirdProbeHeight, approach, side);
      at_wall = true;
      place_at_probe();
    }
  }

  keep_in_territory(rdram, npc, view);

  if (!at_wall && ((npc.flags() & kNpcNoDropToFloor) == 0 || force_drop)) {
    const float start = static_cast<float>(limit(rdram, copy, kFloorDropHeight) + static_cast<double>(npc.pos().y()));
    if (floor_probe(rdram, npc, probe, start, kFloorDropLength))
      npc.pos().y() = probe.point.y();
  }

  npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  call::enemy_ai_play_sound(rdram, npc, kArriveSound, 0);
  npc.animation() = static_cast<uint32_t>(enemy.animation(kArriveAnimation).get());
  npc.state_timer() = static_cast<int16_t>(enemy.vars(kInterceptHoldWord).get());
  ai_state(script) = kInterceptHold;
}

}  // namespace game

// The NPCs' physical steps: walls, gravity and landing, floor snapping, pushing the
// player out of an NPC and NPCs out of each other, and moving along a heading.

#include <cmath>

#include "boot_core/trigonometry.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_states/npc_motion.h"
#include "game_states/npc_record.h"
#include "guest/frame.h"

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "player_data/partner_npc.h"
#include "player_movement/collision_probes.h"
#include "recomp/main_section.h"

namespace game {

namespace {

// A wall probe of the NPC code, called through the lookup at its address.
using WallProbe = int32_t(uint32_t, guest::addr_t, guest::addr_t, guest::addr_t, float, float, float, float);

// One probe of the wall step: from the NPC's current position, with the corrections of
// the probes before it; a hit moves the NPC to the corrected x and z.
bool probe_wall(guest::Rdram rdram, NpcRecord npc, guest::addr_t probe, float yaw) {
  guest::Frame frame(rdram);
  const Vec3f at = frame.alloc<Vec3f>();
  at.x() = npc.pos().x().get();
  at.y() = npc.pos().y().get();
  at.z() = npc.pos().z().get();
  const int32_t hit = guest::call_pointer<WallProbe>(rdram, probe, npc.collision_mask(), at.x().address(),
                                                     at.y().address(), at.z().address(), 0.0f,
                                                     call::wrap_angle_360(rdram, yaw), npc.height(), npc.diameter());
  if (hit == 0)
    return false;
  npc.pos().x() = at.x().get();
  npc.pos().z() = at.z().get();
  return true;
}

// Down from 13 above the feet; the three-ray probe for large bodies. On a hit within the
// length the NPC stands on the floor.
bool probe_floor(guest::Rdram rdram, NpcRecord npc, float length) {
  guest::Frame frame(rdram);
  const Vec3f at = frame.alloc<Vec3f>();
  const guest::addr_t reach = frame.bytes(4);
  at.x() = npc.pos().x().get();
  at.y() = npc.pos().y() + 13.0f;
  at.z() = npc.pos().z().get();
  guest::store<float>(rdram, reach, length);
  const uint32_t mask = npc.collision_mask();
  const int32_t hit =
      (npc.flags() & kNpcLargeBody) != 0
          ? call::test_floor_three_rays(rdram, mask, at.x().address(), at.y().address(), at.z().address(), reach,
                                        npc.yaw(), npc.diameter())
          : call::test_floor_two_rays(rdram, mask, at.x().address(), at.y().address(), at.z().address(), reach);
  if (hit == 0 || !(guest::load<float>(rdram, reach) <= length))
    return false;
  npc.pos().y() = at.y().get();
  npc.flags() |= kNpcOnFloor;
  npc.floor_collider() = guest::load<int16_t>(rdram, data::last_collider_hit.address + 2);
  return true;
}

}  // namespace

// Probes straight ahead and 45 degrees to either side (large bodies with the tall and
// twice probes, and two more behind them); a standing NPC is tested only when asked.
void npc_resolve_wall_contacts(guest::Rdram rdram, NpcRecord npc) {
  if ((npc.flags() & kNpcNoWallCollision) != 0) {
    npc.flags() |= kNpcWallTestDue;
    return;
  }
  if (npc.at_previous_pos() && (npc.flags() & kNpcWallTestDue) == 0)
    return;
  npc.flags() &= ~kNpcWallTestDue;
  const bool large = (npc.flags() & kNpcLargeBody) != 0;
  const float yaw = npc.yaw();
  if (probe_wall(rdram, npc, large ? call::npc_test_move_wall_tall.address : call::npc_test_move_wall.address, yaw)) {
    npc.flags() |= kNpcSideWallHit | kNpcFrontWallHit;
    npc.wall_collider() = guest::load<int16_t>(rdram, data::last_collider_hit.address + 2);
  } else {
    npc.flags() &= ~(kNpcSideWallHit | kNpcFrontWallHit);
  }
  const auto side = [&](guest::addr_t probe, float angle) {
    if (probe_wall(rdram, npc, probe, angle))
      npc.flags() |= kNpcSideWallHit;
    else
      npc.flags() &= ~kNpcSideWallHit;
  };
  const guest::addr_t side_probe = large ? call::npc_test_move_wall_twice.address : call::npc_test_move_wall.address;
  side(side_probe, yaw + 45.0f);
  side(side_probe, yaw - 45.0f);
  if (large) {
    side(call::npc_test_move_wall.address, yaw + 45.0f + 180.0f);
    side(call::npc_test_move_wall.address, yaw - 45.0f + 180.0f);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80038AFC, npc_resolve_wall_contacts)

// One unit a frame faster downward; a floor within the fall plus 16 units (from 13
// above the feet) stops it.
void npc_fall_under_gravity(guest::Rdram rdram, NpcRecord npc) {
  if ((npc.flags() & kNpcGravity) == 0)
    return;
  if ((npc.flags() & kNpcNoFloorHandling) != 0) {
    npc.flags() &= ~kNpcOnFloor;
    return;
  }
  npc.jump_scale() = 1.0f;
  npc.vertical_speed() -= 1.0f;
  npc.pos().y() += npc.vertical_speed();
  if (probe_floor(rdram, npc, std::fabs(npc.vertical_speed().get()) + 16.0f))
    npc.vertical_speed() = 0.0f;
  else
    npc.flags() &= ~kNpcOnFloor;
}
GUEST_FUNCTION(guest::kMainSection, 0x80039688, npc_fall_under_gravity)

int32_t npc_drop_to_floor(guest::Rdram rdram, NpcRecord npc, float extra) {
  if ((npc.flags() & (kNpcGravity | kNpcNoDropToFloor)) != 0)
    return 0;
  if ((npc.flags() & kNpcNoFloorHandling) == 0 && probe_floor(rdram, npc, std::fabs(extra) + 16.0f))
    return 1;
  npc.flags() &= ~kNpcOnFloor;
  return 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x800397E8, npc_drop_to_floor)

// The player moves out of the NPC's body along the line from the NPC's previous
// position: all the way when walking into it head-on, half otherwise, less while
// airborne; the NPC goes back to where it was.
int32_t npc_push_player_away(guest::Rdram rdram, NpcRecord npc) {
  if ((npc.flags() & (kNpcNoPush | kNpcLargeBody)) != 0 || data::npc_player_push_switch(rdram) == 0)
    return 0;
  const PlayerRecord player = player_record(rdram);
  const float px = player.pos_x(), py = player.pos_y(), pz = player.pos_z();
  if (py + static_cast<float>(player.collision_height().get()) < npc.pos().y() || npc.pos().y() + npc.height() < py)
    return 0;
  const float reach = static_cast<float>(npc.collision_diameter() / 2 + player.collision_width() / 2);
  if (call::planar_distance(rdram, px, pz, npc.pos().x(), npc.pos().z()) > reach)
    return 0;
  player.flags2() |= PlayerRecord::kFlag2_8000;
  const float previous_x = npc.previous_pos().x(), previous_z = npc.previous_pos().z();
  const float overlap = reach - call::planar_distance(rdram, px, pz, previous_x, previous_z);
  const float angle = call::angle_to_point(rdram, px, pz, previous_x, previous_z);
  const float a = degrees_to_radians(angle);
  const float push_x = overlap * call::sine_radians(rdram, a), push_z = -overlap * call::cosine_radians(rdram, a);
  const bool head_on = std::fabs(call::signed_angle_difference(rdram, angle, player.facing_heading())) < 45.0f;
  float factor;
  if ((player.flags2() & PlayerRecord::kRidingPartner) == 0) {
    factor = (player.flags() & (PlayerRecord::kJumping | PlayerRecord::kFalling)) != 0 ? 0.4f : head_on ? 1.0f : 0.5f;
  } else {
    factor = head_on ? 1.0f : 0.5f;
    const NpcRecord partner(rdram, data::partner_npc(rdram));
    partner.pos().x() -= factor * push_x;
    partner.pos().z() -= factor * push_z;
  }
  player.pos_x() = px - factor * push_x;
  player.pos_z() = pz - factor * push_z;
  npc.pos().x() = npc.previous_pos().x().get();
  npc.pos().y() = npc.previous_pos().y().get();
  npc.pos().z() = npc.previous_pos().z().get();
  return 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x800392D8, npc_push_player_away)

// A tenth of each overlap a frame, away from each other NPC that takes part; later NPCs
// of the scan see the corrected position.
void npc_separate_from_npcs(guest::Rdram rdram, NpcRecord npc) {
  if ((npc.flags() & kNpcNoPush) != 0)
    return;
  npc.flags() &= ~kNpcOverlapped;
  float x = npc.pos().x(), z = npc.pos().z();
  const float radius = npc.diameter() * 0.5f;
  const bool ability_in_use = partner_action(rdram).partner_ability_active() != 0;
  for (int32_t i = 0; i < kNpcSlots; ++i) {
    const NpcRecord other = call::npc_by_list_index(rdram, i);
    if (other.is_null() || other.address() == npc.address() || other.flags() == 0 ||
        (other.flags() & (kNpcDisabled | kNpcNoPush)) != 0)
      continue;
    const float y = npc.pos().y(), other_y = other.pos().y();
    if (!(y <= other_y + other.height() && other_y <= y + npc.height()))
      continue;
    const float d = call::planar_distance(rdram, other.pos().x(), other.pos().z(), x, z);
    const float other_radius = other.diameter() * 0.5f;
    if (!(d < radius + other_radius))
      continue;
    const bool large = ((npc.flags() | other.flags()) & kNpcLargeBody) != 0;
    if (!(large && ability_in_use)) {
      const float a = degrees_to_radians(call::angle_to_point(rdram, other.pos().x(), other.pos().z(), x, z));
      const float overlap = radius + other_radius - d;
      x += 0.1f * overlap * call::sine_radians(rdram, a);
      z += -0.1f * overlap * call::cosine_radians(rdram, a);
    }
    npc.flags() |= kNpcOverlapped;
  }
  npc.pos().x() = x;
  npc.pos().z() = z;
}
GUEST_FUNCTION(guest::kMainSection, 0x8003900C, npc_separate_from_npcs)

// Heading 0 moves toward -z, 90 toward +x.
void npc_move_along_heading(guest::Rdram rdram, NpcRecord npc, float distance, float heading) {
  const float a = degrees_to_radians(heading);
  npc.pos().x() += distance * call::sine_radians(rdram, a);
  npc.pos().z() += -distance * call::cosine_radians(rdram, a);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003AA54, npc_move_along_heading)

}  // namespace game

// Facing, the player push switch, sprite restoration and the NPC searches.

#include "game_states/npc_queries.h"

#include <cmath>

#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/player_movement.h"
#include "entities_models/entities.h"
#include "entities_models/shadows.h"
#include "game_data/camera.h"
#include "game_data/collision.h"
#include "game_states/npc_decorations.h"
#include "game_states/npc_imgfx.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "hud_sprites/sprites.h"
#include "npc_palettes.h"
#include "player_movement/collision_probes.h"
#include "recomp/main_section.h"

namespace game {

namespace {

constexpr uint32_t kFloorProbeMask = 0x38000;
constexpr float kFloorProbeLength = 16.0f;

bool searchable(NpcRecord npc) { return (npc.flags() & (kNpcDisabled | kNpcFrozen)) == 0; }

NpcRecord nearest(guest::Rdram rdram, float x, float z, float radius, bool large) {
  NpcRecord best(rdram, 0);
  float limit = radius;
  for (const auto [slot, npc] : active_npcs(rdram)) {
    if (!searchable(npc) || ((npc.flags() & kNpcLargeBody) != 0) != large)
      continue;
    const float distance = std::fabs(call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), x, z));
    if (distance <= radius && distance < limit) {
      best = npc;
      limit = distance;
    }
  }
  return best;
}

}  // namespace

// The side the sprite faces follows at once; the drawing animates the turn.
void npc_set_angle_and_facing(guest::Rdram rdram, NpcRecord npc, float yaw) {
  npc.yaw() = yaw;
  const float camera_yaw = cameras(rdram, data::current_camera_id(rdram)).yaw();
  const bool right = call::signed_angle_difference(rdram, camera_yaw, yaw) >= 0.0f;
  npc.facing_target() = right ? 180 : 0;
  npc.facing_side() = right ? 1 : 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8003B340, npc_set_angle_and_facing)

void npc_player_push_on(guest::Rdram rdram) { data::npc_player_push_switch(rdram) = 1; }
GUEST_FUNCTION(guest::kMainSection, 0x8003B184, npc_player_push_on)

void npc_player_push_off(guest::Rdram rdram) { data::npc_player_push_switch(rdram) = 0; }
GUEST_FUNCTION(guest::kMainSection, 0x8003B198, npc_player_push_off)

void npc_stub_empty(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x8003B1A8, npc_stub_empty)

// After a screen that reused the sprite memory: each NPC with a sprite of its own gets a
// new instance, its palette list again, and its decorations' and own image effects. An
// instance that cannot be made leaves -1, which the update asks for again; the effects
// wait for it.
void npc_restore_sprites(guest::Rdram rdram) {
  for (const auto [slot, npc] : active_npcs(rdram)) {
    const uint32_t flags = npc.flags();
    if ((flags & (kNpcPlayerSprite | kNpcNoSprite)) != 0)
      continue;
    npc.sprite_instance() = call::npc_sprite_instantiate(
        rdram, npc.animation() | ((flags & kNpcLargeBody) != 0 ? 0x80000000 : 0), npc.animation_list());
    if (npc.palswap_mode() != 0) {
      npc.palette_list() = call::sprite_palette_list(rdram, npc.sprite_id());
      scan_palette_list(rdram, npc);
      npc.palettes_per_group() = static_cast<uint8_t>(call::sprite_palette_count(rdram, npc.sprite_id()));
    }
    if (npc.sprite_instance() < 0)
      continue;
    call::npc_rearm_decoration(rdram, npc, 0);
    call::npc_rearm_decoration(rdram, npc, 1);
    call::npc_imgfx_update(rdram, npc);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8003B1B0, npc_restore_sprites)

NpcRecord npc_nearest_in_radius(guest::Rdram rdram, float x, float, float z, float radius) {
  return nearest(rdram, x, z, radius, false);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003CFB4, npc_nearest_in_radius)

NpcRecord npc_nearest_flagged_in_radius(guest::Rdram rdram, float x, float, float z, float radius) {
  return nearest(rdram, x, z, radius, true);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003D0C4, npc_nearest_flagged_in_radius)

// The first slot whose NPC stands on the entity, at most 10 below its top, or -1. An NPC
// that keeps no floor collider of its own (kNpcNoDropToFloor, kNpcCollisionMaskBit) is
// probed.
int32_t npc_slot_standing_on_entity(guest::Rdram rdram, int32_t entity) {
  const int32_t id = entity | kEntityColliderBit;
  const int32_t floor = guest::trunc_w(call::entity_lookup(rdram, id).pos().y() - 10.0f);
  for (const auto [slot, npc] : active_npcs(rdram)) {
    if (!searchable(npc) || npc.pos().y() < static_cast<float>(floor))
      continue;
    const bool probed = (npc.flags() & (kNpcNoDropToFloor | kNpcCollisionMaskBit)) != 0;
    if (probed ? call::npc_probe_floor_collider(rdram, npc) == id
               : (npc.floor_collider() & kEntityColliderBit) != 0 && npc.floor_collider() == id)
      return slot;
  }
  return -1;
}
GUEST_FUNCTION(guest::kMainSection, 0x8003D1D4, npc_slot_standing_on_entity)

// From 13 above the feet (for a large body, above its shadow), 16 units down.
int32_t npc_probe_floor_collider(guest::Rdram rdram, NpcRecord npc) {
  guest::Frame frame(rdram);
  const Vec3f at = frame.alloc<Vec3f>();
  const guest::addr_t length = frame.bytes(4);
  const float base = (npc.flags() & kNpcLargeBody) != 0 ? call::shadow_lookup(rdram, npc.shadow_index()).pos().y().get()
                                                        : npc.pos().y().get();
  at.x() = npc.pos().x().get();
  at.y() = base + 13.0f;
  at.z() = npc.pos().z().get();
  guest::store<float>(rdram, length, kFloorProbeLength);
  if (call::test_floor_two_rays(rdram, kFloorProbeMask, at.x().address(), at.y().address(), at.z().address(), length) !=
          0 &&
      guest::load<float>(rdram, length) <= kFloorProbeLength)
    return data::last_collider_hit(rdram);
  return 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8003D2F8, npc_probe_floor_collider)

}  // namespace game

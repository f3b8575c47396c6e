// The per-frame NPC update: every NPC of the active list, in slot order, runs its own
// update callback and then the shared steps in their fixed order.

#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "entities_models/entity_models.h"
#include "entities_models/shadows.h"
#include "game_data/display_list.h"
#include "game_data/player_record.h"
#include "game_states/npc_decorations.h"
#include "game_states/npc_motion.h"
#include "guest/call.h"
#include "guest/frame.h"
#include "hud_sprites/sprites.h"
#include "npc_fatal.h"
#include "recomp/main_section.h"

namespace game {

namespace {

constexpr float kShadowRayReach = 1000.0f;

// The shadow under the NPC: along with it without a ray, or on the ground the ray finds
// (only after a move, or when asked), scaled by the height above that ground.
void place_shadow(guest::Rdram rdram, NpcRecord npc) {
  const Shadow shadow = call::shadow_lookup(rdram, npc.shadow_index());
  const EntityModel model = call::entity_model_lookup(rdram, shadow.model());
  model.flags() &= ~kEntityModelMirroredZ;
  if ((npc.flags() & kNpcMirroredZ) != 0)
    model.flags() |= kEntityModelMirroredZ;
  if ((npc.flags() & kNpcShadowNoRay) != 0) {
    shadow.pos().x() = npc.pos().x().get();
    shadow.pos().z() = npc.pos().z().get();
    if ((npc.flags() & kNpcShadowKeepsHeight) == 0)
      shadow.pos().y() = npc.pos().y().get();
    return;
  }
  if (npc.at_previous_pos() && (npc.flags() & kNpcShadowRayDue) == 0)
    return;
  guest::Frame frame(rdram);
  const Vec3f ground = frame.alloc<Vec3f>();
  const guest::addr_t tilt_x = frame.bytes(4), tilt_z = frame.bytes(4), distance = frame.bytes(4);
  ground.x() = npc.pos().x().get();
  ground.y() = npc.pos().y() + static_cast<float>(npc.collision_height() / 2);
  ground.z() = npc.pos().z().get();
  guest::store<float>(rdram, distance, kShadowRayReach);
  call::shadow_find_ground(rdram, ground.x().address(), ground.y().address(), ground.z().address(), tilt_x, tilt_z,
                           distance);
  call::shadow_scale_for_npc(rdram, shadow, guest::load<float>(rdram, distance),
                             static_cast<float>(npc.collision_diameter().get()));
  shadow.pos().x() = ground.x().get();
  shadow.pos().y() = ground.y().get();
  shadow.pos().z() = ground.z().get();
  shadow.rotation().x() = guest::load<float>(rdram, tilt_x);
  shadow.rotation().y() = npc.drawn_yaw().get();
  shadow.rotation().z() = guest::load<float>(rdram, tilt_z);
  shadow.scale().x() = shadow.scale().x() * npc.shadow_scale();
  npc.flags() &= ~kNpcShadowRayDue;
}

// A negative instance counts up toward re-creating the sprite; an instance that cannot
// be made then stops the thread. The -1 a failed creation leaves is no countdown: the
// instance is asked for again each update until one is free, so that instance 0 of some
// other NPC is never used for this one.
void recreate_sprite(guest::Rdram rdram, NpcRecord npc) {
  if ((npc.flags() & (kNpcPlayerSprite | kNpcNoSprite)) != 0 || npc.sprite_instance() >= 0)
    return;
  const bool retry = npc.sprite_instance() == -1;
  if (!retry) {
    npc.sprite_instance() += 1;
    if (npc.sprite_instance() != -1)
      return;
  }
  npc.sprite_instance() = call::npc_sprite_instantiate(rdram, npc.animation(), npc.animation_list());
  if (npc.sprite_instance() < 0) {
    if (retry) {
      npc.sprite_instance() = -1;
      return;
    }
    stop_npc_thread(rdram, "no sprite instance for animation 0x%08X of the NPC at 0x%08X", npc.animation().get(),
                    npc.address());
  }
  call::npc_sprite_animate(rdram, npc.sprite_instance(), npc.animation(), npc.animation_speed());
}

void update_npc(guest::Rdram rdram, NpcRecord npc) {
  if ((npc.flags() & (kNpcFrozen | kNpcDisabled)) != 0) {
    call::npc_resolve_wall_contacts(rdram, npc);
    return;
  }
  guest::call_pointer<void(NpcRecord)>(rdram, npc.update_callback(), npc);
  if ((npc.flags() & kNpcCollisionMaskBit) != 0)
    npc.collision_mask() |= kNpcMaskFollowingFlag;
  else
    npc.collision_mask() &= ~kNpcMaskFollowingFlag;
  npc.floor_collider() = -1;
  npc.wall_collider() = -1;
  npc.flags() &= ~(kNpcSideWallHit | kNpcFrontWallHit);
  call::npc_resolve_wall_contacts(rdram, npc);
  call::npc_fall_under_gravity(rdram, npc);
  call::npc_drop_to_floor(rdram, npc, 0.0f);
  call::npc_push_player_away(rdram, npc);
  call::npc_separate_from_npcs(rdram, npc);
  if ((npc.flags() & kNpcMotionTrail) != 0)
    call::npc_push_trail_position(rdram, npc);
  if (npc.pos().y() < kNpcFallRescueHeight && (npc.flags() & kNpcLargeBody) == 0) {
    npc.pos().y() = player_record(rdram).pos_y().get();
    npc.vertical_speed() = 0.0f;
    npc.move_speed() = 0.0f;
    npc.jump_scale() = 0.0f;
    npc.flags() &= ~kNpcNoFloorHandling;
  }
  if ((npc.flags() & kNpcPlayerSprite) != 0)
    call::player_sprite_animate(rdram, 1, npc.animation(), npc.animation_speed());
  else if ((npc.flags() & kNpcNoSprite) == 0 && npc.animation() != 0 && npc.sprite_instance() >= 0)
    call::npc_sprite_animate(rdram, npc.sprite_instance(), npc.animation(), npc.animation_speed());
  if ((npc.flags() & kNpcHasShadow) != 0)
    place_shadow(rdram, npc);
  npc.previous_pos().x() = npc.pos().x().get();
  npc.previous_pos().y() = npc.pos().y().get();
  npc.previous_pos().z() = npc.pos().z().get();
  call::npc_update_decorations(rdram, npc);
  recreate_sprite(rdram, npc);
}

}  // namespace

// The player's touch bit is cleared every frame, also while the update is suspended.
void step_all_npcs(guest::Rdram rdram) {
  player_record(rdram).flags2() &= ~PlayerRecord::kFlag2_8000;
  if ((data::game_flags(rdram) & kFlagsSuspendNpcs) != 0)
    return;
  for (int32_t i = 0; i < kNpcSlots; ++i) {
    const NpcRecord npc(rdram, active_npc_slot(rdram, i));
    if (!npc.is_null() && npc.flags() != 0)
      update_npc(rdram, npc);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80039930, step_all_npcs)

// The ring keeps the last 20 positions, the newest just before the write index.
void npc_push_trail_position(guest::Rdram rdram, NpcRecord npc) {
  const NpcTrailBuffer trail(rdram, npc.trail_buffer());
  int32_t i = trail.write_index();
  trail.x(i) = npc.pos().x().get();
  trail.y(i) = npc.pos().y().get();
  trail.z(i) = npc.pos().z().get();
  i += 1;
  trail.write_index() = static_cast<int8_t>(i == kNpcTrailLength ? 0 : i);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003ADF8, npc_push_trail_position)

}  // namespace game

// The NPC lists and records: which list is active, creation from a creation record,
// deletion with everything an NPC owns, the lookups, and the shadow, motion trail and
// sprite an NPC may be given or relieved of.

#include "boot_core/heap.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "entities_models/shadows.h"
#include "game_data/game_status.h"
#include "game_states/npc_decorations.h"
#include "game_states/npc_record.h"
#include "hud_sprites/sprites.h"
#include "npc_fatal.h"
#include "recomp/main_section.h"

namespace game {

namespace {

// The list of the current mode, made active.
void activate_list_of_mode(guest::Rdram rdram) {
  data::active_npc_list(rdram) =
      game_status(rdram).in_battle() != 0 ? data::battle_npc_slots.address : data::field_npc_slots.address;
}

uint32_t sprite_animation_word(NpcRecord npc, uint32_t animation) {
  return (npc.flags() & kNpcLargeBody) != 0 ? animation | 0x80000000 : animation;
}

// A negative instance (a failed creation, or a countdown to the next one) is no instance:
// there is nothing to release. The game's release would read the sprite counts in front of
// the instance table as the record, clear four words of them and answer non-zero, which
// stops the thread; deleting an NPC that is waiting for its sprite is no fault.
void release_sprite(guest::Rdram rdram, NpcRecord npc) {
  const int32_t instance = npc.sprite_instance();
  if (instance < 0)
    return;
  if (call::npc_sprite_release(rdram, instance) != 0)
    stop_npc_thread(rdram, "the sprite instance %d of the NPC at 0x%08X cannot be released", instance, npc.address());
}

// Frees what the NPC owns and the record itself.
void tear_down(guest::Rdram rdram, NpcRecord npc) {
  if (npc.trail_buffer() != 0) {
    call::game_free(rdram, npc.trail_buffer());
    npc.trail_buffer() = 0;
  }
  if ((npc.flags() & (kNpcPlayerSprite | kNpcNoSprite)) == 0)
    release_sprite(rdram, npc);
  call::shadow_free(rdram, npc.shadow_index());
  call::npc_detach_decoration(rdram, npc, 0);
  call::npc_detach_decoration(rdram, npc, 1);
  if ((npc.flags() & kNpcMotionTrail) != 0)
    call::npc_disable_motion_trail(rdram, npc);
  call::game_free(rdram, npc.address());
}

NpcRecord find_by_id(guest::Rdram rdram, int32_t id) {
  for (const auto [slot, npc] : active_npcs(rdram)) {
    if (npc.npc_id() == id)
      return npc;
  }
  return NpcRecord(rdram, 0);
}

}  // namespace

void npc_system_empty_stub(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x8003845C, npc_system_empty_stub)

// The default update and draw callback.
void npc_callback_none(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x80038470, npc_callback_none)

// The records the slots pointed to are not freed.
void reset_npc_list(guest::Rdram rdram) {
  activate_list_of_mode(rdram);
  for (int32_t i = kNpcSlots - 1; i >= 0; --i)
    active_npc_slot(rdram, i) = 0;
  data::npc_list_count(rdram) = 0;
  data::npc_player_push_switch(rdram) = 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x800384BC, reset_npc_list)

// For the states that return to a mode whose NPCs still exist.
void select_npc_list(guest::Rdram rdram) {
  activate_list_of_mode(rdram);
  data::npc_list_count(rdram) = 0;
  data::npc_player_push_switch(rdram) = 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x8003852C, select_npc_list)

// Once a frame from the frame step: a count over slots 1 to 63 that touches nothing.
void npc_list_idle_pass(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x8003857C, npc_list_idle_pass)

// The list index of the new NPC in the lowest free slot; a full list or a failed
// allocation stops the thread. With the player-sprite switch the NPC gets no sprite
// instance of its own: it is animated and drawn through player sprite slot 1.
int32_t create_npc_record(guest::Rdram rdram, NpcCreateInfo info, guest::addr_t animation_list, int32_t player_sprite) {
  int32_t slot = 0;
  while (slot < kNpcSlots && active_npc_slot(rdram, slot) != 0)
    ++slot;
  if (slot == kNpcSlots)
    stop_npc_thread(rdram, "all %d NPC slots are taken", kNpcSlots);
  const NpcRecord npc(rdram, call::game_alloc(rdram, NpcRecord::kSize));
  active_npc_slot(rdram, slot) = npc.address();
  data::npc_list_count(rdram) += 1;
  if (npc.is_null())
    stop_npc_thread(rdram, "no memory for an NPC record");

  npc.flags() = info.flags() | kNpcCreationFlags | (player_sprite != 0 ? kNpcPlayerSprite : 0);
  npc.collision_diameter() = 32;
  npc.collision_height() = 64;
  npc.render_mode() = 13;
  npc.trail_buffer() = 0;
  npc.yaw() = 0.0f;
  npc.vertical_speed() = 0.0f;
  for (const Vec3f v : {npc.pos(), npc.previous_pos(), npc.rotation()}) {
    v.x() = 0.0f;
    v.y() = 0.0f;
    v.z() = 0.0f;
  }
  npc.pivot_height() = 0.0f;
  for (int32_t i = 0; i < 3; ++i)
    npc.home_pos(i) = 0;
  npc.cleared_096() = 0;
  npc.draw_offset_y() = 0;
  npc.base_alpha() = 255;
  npc.frame_alpha() = 255;
  npc.jump_scale() = 1.0f;
  npc.move_speed() = 4.0f;
  npc.scale().x() = 1.0f;
  npc.scale().y() = 1.0f;
  npc.scale().z() = 1.0f;
  npc.animation() = info.animation().get();
  npc.animation_speed() = 1.0f;
  npc.drawn_yaw() = 0.0f;
  npc.imgfx_kind() = 0;
  npc.imgfx_flags() = 0;
  npc.collision_mask() = 0x20000;
  npc.facing_side() = 0;
  npc.facing_target() = 0;
  npc.turn_angle() = 0;
  npc.floor_collider() = -1;
  npc.wall_collider() = -1;
  npc.palswap_mode() = 0;
  npc.palswap_previous_mode() = 0;
  npc.draw_offset_x2() = 0.0f;
  npc.draw_offset_y2() = 0.0f;
  npc.draw_scale_y() = 1.0f;
  for (int32_t s = 0; s < kNpcDecorationSlots; ++s) {
    npc.decoration_effect(s) = 0;
    npc.decoration_kind(s) = 0;
  }
  npc.update_callback() = info.update_callback() != 0 ? info.update_callback().get() : call::npc_callback_none.address;
  npc.draw_callback() = info.draw_callback() != 0 ? info.draw_callback().get() : call::npc_callback_none.address;

  if (player_sprite == 0) {
    npc.animation_list() = animation_list;
    if ((npc.flags() & kNpcNoSprite) != 0)
      npc.flags() |= kNpcNotDrawn;
    else  // a failed instantiation leaves -1 (see the delayed re-creation of the update)
      npc.sprite_instance() =
          call::npc_sprite_instantiate(rdram, sprite_animation_word(npc, npc.animation()), animation_list);
  }
  npc.shadow_index() = call::create_shadow_type(rdram, 0, npc.pos().x(), npc.pos().y(), npc.pos().z());
  npc.shadow_scale() = 1.0f;
  return game_status(rdram).in_battle() != 0 ? slot | static_cast<int32_t>(kBattleNpcIndex) : slot;
}
GUEST_FUNCTION(guest::kMainSection, 0x80038598, create_npc_record)

int32_t create_npc_basic(guest::Rdram rdram, NpcCreateInfo info) { return call::create_npc_record(rdram, info, 0, 0); }
GUEST_FUNCTION(guest::kMainSection, 0x80038844, create_npc_basic)

int32_t create_npc_with_anims(guest::Rdram rdram, NpcCreateInfo info, guest::addr_t animation_list) {
  return call::create_npc_record(rdram, info, animation_list, 0);
}
GUEST_FUNCTION(guest::kMainSection, 0x80038864, create_npc_with_anims)

int32_t create_npc_on_player_sprite(guest::Rdram rdram, NpcCreateInfo info) {
  return call::create_npc_record(rdram, info, 0, 1);
}
GUEST_FUNCTION(guest::kMainSection, 0x80038880, create_npc_on_player_sprite)

// A free slot, or a record whose flags are 0, is left alone (the count too).
void delete_npc_by_index(guest::Rdram rdram, int32_t index) {
  const int32_t slot = index & ~static_cast<int32_t>(kBattleNpcIndex);
  const NpcRecord npc(rdram, active_npc_slot(rdram, slot));
  if (npc.is_null() || npc.flags() == 0)
    return;
  tear_down(rdram, npc);
  active_npc_slot(rdram, slot) = 0;
  data::npc_list_count(rdram) -= 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x800388A0, delete_npc_by_index)

// A record that is not in the active list is torn down all the same, and no slot is
// written.
void delete_npc(guest::Rdram rdram, NpcRecord npc) {
  tear_down(rdram, npc);
  for (int32_t i = 0; i < kNpcSlots; ++i) {
    if (active_npc_slot(rdram, i) == npc.address()) {
      active_npc_slot(rdram, i) = 0;
      break;
    }
  }
  data::npc_list_count(rdram) -= 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x800389CC, delete_npc)

// No range check: an index of 64 or more (without 0x800) is outside the contract.
NpcRecord npc_by_list_index(guest::Rdram rdram, int32_t index) {
  return NpcRecord(rdram, active_npc_slot(rdram, index & ~static_cast<int32_t>(kBattleNpcIndex)));
}
GUEST_FUNCTION(guest::kMainSection, 0x80038ADC, npc_by_list_index)

NpcRecord find_npc_by_id(guest::Rdram rdram, int32_t id) {
  const NpcRecord npc = find_by_id(rdram, id);
  if (npc.is_null())
    stop_npc_thread(rdram, "no NPC has the id %d", id);
  return npc;
}
GUEST_FUNCTION(guest::kMainSection, 0x8003AAEC, find_npc_by_id)

NpcRecord find_npc_by_id_or_null(guest::Rdram rdram, int32_t id) { return find_by_id(rdram, id); }
GUEST_FUNCTION(guest::kMainSection, 0x8003AB48, find_npc_by_id_or_null)

void npc_enable_shadow(guest::Rdram rdram, NpcRecord npc) {
  if ((npc.flags() & kNpcHasShadow) != 0)
    return;
  call::shadow_lookup(rdram, npc.shadow_index()).flags() &= ~kShadowHidden;
  npc.flags() |= kNpcHasShadow | kNpcShadowRayDue;
}
GUEST_FUNCTION(guest::kMainSection, 0x8003ABA0, npc_enable_shadow)

void npc_disable_shadow(guest::Rdram rdram, NpcRecord npc) {
  if ((npc.flags() & kNpcHasShadow) == 0)
    return;
  call::shadow_lookup(rdram, npc.shadow_index()).flags() |= kShadowHidden;
  npc.flags() &= ~(kNpcHasShadow | kNpcShadowRayDue);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003ABFC, npc_disable_shadow)

// A release that fails or an instance that cannot be made stops the thread.
void npc_replace_sprite(guest::Rdram rdram, NpcRecord npc, uint32_t animation, guest::addr_t animation_list) {
  const bool own_sprite = (npc.flags() & kNpcNoSprite) == 0;
  if (own_sprite)
    release_sprite(rdram, npc);
  npc.animation_list() = animation_list;
  if (own_sprite) {
    npc.sprite_instance() = call::npc_sprite_instantiate(rdram, animation, animation_list);
    if (npc.sprite_instance() < 0)
      stop_npc_thread(rdram, "no sprite instance for animation 0x%08X of the NPC at 0x%08X", animation, npc.address());
  }
  npc.animation() = animation;
  if ((npc.flags() & (kNpcPlayerSprite | kNpcNoSprite)) == 0)
    call::npc_sprite_animate(rdram, npc.sprite_instance(), animation, npc.animation_speed());
}
GUEST_FUNCTION(guest::kMainSection, 0x8003AC5C, npc_replace_sprite)

// The ring starts filled with the NPC's position, so the first trail frames draw at the
// NPC itself.
void npc_enable_motion_trail(guest::Rdram rdram, NpcRecord npc) {
  if ((npc.flags() & kNpcMotionTrail) != 0)
    return;
  npc.flags() |= kNpcMotionTrail;
  npc.trail_buffer() = call::game_alloc(rdram, NpcTrailBuffer::kSize);
  const NpcTrailBuffer trail(rdram, npc.trail_buffer());
  if (trail.is_null())
    stop_npc_thread(rdram, "no memory for the motion trail of the NPC at 0x%08X", npc.address());
  trail.cleared() = 0;
  trail.write_index() = 0;
  for (int32_t i = 0; i < kNpcTrailLength; ++i) {
    trail.x(i) = npc.pos().x().get();
    trail.y(i) = npc.pos().y().get();
    trail.z(i) = npc.pos().z().get();
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8003AD24, npc_enable_motion_trail)

void npc_disable_motion_trail(guest::Rdram rdram, NpcRecord npc) {
  if ((npc.flags() & kNpcMotionTrail) == 0)
    return;
  npc.flags() &= ~kNpcMotionTrail;
  call::game_free(rdram, npc.trail_buffer());
  npc.trail_buffer() = 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8003ADAC, npc_disable_motion_trail)

}  // namespace game

/*
 * Switches the palette mode, image effect, flash mode, decorations and shadow of actor parts. The
 * functions for one part check that it qualifies and write its render record; those for an actor
 * walk its part list and do the same for the parts that pass a flag filter. Setting a mode draws
 * nothing: it leaves a restart flag, which the palette modes' draw code picks up and clears.
 * Decorations differ in that attaching one runs its spawn at once. Shadows are handled through the
 * part's own flag and shadow handle.
 */
#include "battle_actors/part_appearance.h"

#include "battle_actors/actor_lookup.h"
#include "battle_actors/palette_adjust.h"
#include "battle_actors/part_decoration.h"
#include "calls/battle_actors.h"
#include "calls/entities_models.h"

namespace game {

namespace {

// The usual filter of the actor walks. apply_palette_mode_to_actor filters on kHidden alone, so it
// also reaches parts placed on their own, which reset_actor_palette_modes passes over.
constexpr uint32_t kWalkExcluded = ActorPartRecord::kHidden | ActorPartRecord::kPlacedOnItsOwn;

// A part needs an animation table and must not be marked kNoRender. The functions for one part
// test this before they touch the render record.
bool qualifies(ActorPartRecord part) {
  return part.anim_table() != 0 && (part.flags() & ActorPartRecord::kNoRender) == 0;
}

// Mode, restart flag and step of one group: a new mode restarts the group.
void set_mode_group(guest::Field<int8_t> mode, guest::Field<int8_t> restart, guest::Field<int8_t> step, int32_t value) {
  // Asking for the mode that is already set changes nothing, so a caller may repeat the request on
  // every frame without restarting the effect. The value is narrowed to eight bits first, to
  // compare like with like.
  if (mode == static_cast<int8_t>(value))
    return;
  mode = static_cast<int8_t>(value);
  step = 0;
  restart = 1;
}

// Applies `apply` to every qualifying part of the actor whose flags have none of `excluded`.
template <class Apply>
void for_each_part(BattleActor actor, uint32_t excluded, Apply apply) {
  // The link to the next part is read after apply has returned, so apply must leave the part and
  // its link in place.
  for (ActorPartRecord part = actor.first_part(); !part.is_null(); part = part.next_part()) {
    if ((part.flags() & excluded) == 0 && qualifies(part))
      apply(part);
  }
}

}  // namespace

void apply_palette_mode_to_part(guest::Rdram, ActorPartRecord part, int32_t mode) {
  if (!qualifies(part))
    return;
  const PartRenderRecord rr = part.render();
  set_mode_group(rr.palette_mode(), rr.palette_restart(), rr.palette_step(), mode);
}
GUEST_FUNCTION(kBattleSection, 0x80266D6C, apply_palette_mode_to_part)

void apply_palette_mode_to_actor(guest::Rdram rdram, BattleActor actor, int32_t mode) {
  for_each_part(actor, ActorPartRecord::kHidden,
                [&](ActorPartRecord part) { call::apply_palette_mode_to_part(rdram, part, mode); });
}
GUEST_FUNCTION(kBattleSection, 0x80266DAC, apply_palette_mode_to_actor)

void reset_part_palette_mode(guest::Rdram, ActorPartRecord part) {
  // Only the mode is cleared; the restart flag and step stay. Applying the earlier mode again then
  // counts as a change and restarts it.
  if (qualifies(part))
    part.render().palette_mode() = palette_mode::kNone;
}
GUEST_FUNCTION(kBattleSection, 0x80266E14, reset_part_palette_mode)

void reset_actor_palette_modes(guest::Rdram, BattleActor actor) {
  for_each_part(actor, kWalkExcluded, [](ActorPartRecord part) {
    // The field refers to the render record, so the assignment below writes to the record and not
    // to a local copy.
    const guest::Field<int8_t> mode = part.render().palette_mode();
    // The two cycling modes survive a reset of the whole actor. To end one of them, use
    // reset_part_palette_mode, which makes no exception.
    if (mode != palette_mode::kCyclePair && mode != palette_mode::kCyclePairTimed)
      mode = palette_mode::kNone;
  });
}
GUEST_FUNCTION(kBattleSection, 0x80266E40, reset_actor_palette_modes)

void apply_image_effect_to_part(guest::Rdram, ActorPartRecord part, int32_t mode) {
  if (!qualifies(part))
    return;
  const PartRenderRecord rr = part.render();
  set_mode_group(rr.image_effect_mode(), rr.image_effect_restart(), rr.image_effect_step(), mode);
}
GUEST_FUNCTION(kBattleSection, 0x80266EA8, apply_image_effect_to_part)

void apply_image_effect_to_actor(guest::Rdram rdram, BattleActor actor, int32_t mode) {
  for_each_part(actor, kWalkExcluded,
                [&](ActorPartRecord part) { call::apply_image_effect_to_part(rdram, part, mode); });
}
GUEST_FUNCTION(kBattleSection, 0x80266EE8, apply_image_effect_to_actor)

void reset_part_image_effect(guest::Rdram, ActorPartRecord part) {
  if (qualifies(part))
    part.render().image_effect_mode() = 0;
}
GUEST_FUNCTION(kBattleSection, 0x80266F60, reset_part_image_effect)

void reset_actor_image_effect(guest::Rdram rdram, BattleActor actor) {
  for_each_part(actor, kWalkExcluded, [&](ActorPartRecord part) { call::reset_part_image_effect(rdram, part); });
}
GUEST_FUNCTION(kBattleSection, 0x80266F8C, reset_actor_image_effect)

void apply_flash_mode_to_part(guest::Rdram, ActorPartRecord part, int32_t mode) {
  if (!qualifies(part))
    return;
  const PartRenderRecord rr = part.render();
  // The flash group has its pattern in the place of the step, so a new flash mode sets the pattern
  // back to 0.
  set_mode_group(rr.flash_mode(), rr.flash_restart(), rr.flash_pattern(), mode);
}
GUEST_FUNCTION(kBattleSection, 0x80266FD8, apply_flash_mode_to_part)

void apply_flash_mode_to_actor(guest::Rdram rdram, BattleActor actor, int32_t mode) {
  for_each_part(actor, kWalkExcluded, [&](ActorPartRecord part) {
    // This walk also skips parts without a render record, a test the other walks do not make.
    if (part.render_ptr() != 0)
      call::apply_flash_mode_to_part(rdram, part, mode);
  });
}
GUEST_FUNCTION(kBattleSection, 0x80267018, apply_flash_mode_to_actor)

void reset_part_flash_mode(guest::Rdram, ActorPartRecord part) {
  if (qualifies(part))
    part.render().flash_mode() = 0;
}
GUEST_FUNCTION(kBattleSection, 0x8026709C, reset_part_flash_mode)

void reset_actor_flash_mode(guest::Rdram rdram, BattleActor actor) {
  for_each_part(actor, kWalkExcluded, [&](ActorPartRecord part) { call::reset_part_flash_mode(rdram, part); });
}
GUEST_FUNCTION(kBattleSection, 0x802670C8, reset_actor_flash_mode)

void attach_part_decoration(guest::Rdram rdram, ActorPartRecord part, int32_t slot, int32_t kind) {
  if (!qualifies(part))
    return;
  // The old decoration must go first, while the slot still holds its kind, state and effect. If
  // the state were set to kToSpawn before this call, the remove handler would take the slot for
  // one without an effect and leave the old effect running.
  call::_remove_part_decoration(rdram, part, slot);
  const PartRenderRecord rr = part.render();
  rr.decoration_kind(slot) = static_cast<int8_t>(kind);
  rr.decoration_restart(slot) = 1;
  rr.decoration_state(slot) = part_decoration::kToSpawn;
  // This runs every slot of the part, not just the new one: the new kind spawns now, and
  // decorations in other slots take one extra step. Kinds that fill in default params do so in
  // this spawn, so a caller's own values must be written after attaching.
  call::_add_part_decoration(rdram, part);
}
GUEST_FUNCTION(kBattleSection, 0x80267114, attach_part_decoration)

void attach_actor_decoration(guest::Rdram rdram, BattleActor actor, int32_t slot, int32_t kind) {
  for_each_part(actor, kWalkExcluded,
                [&](ActorPartRecord part) { call::attach_part_decoration(rdram, part, slot, kind); });
}
GUEST_FUNCTION(kBattleSection, 0x80267190, attach_actor_decoration)

void detach_part_decoration(guest::Rdram rdram, ActorPartRecord part, int32_t slot) {
  // No qualifying test is made here, so a decoration can be detached from a part that is marked
  // kNoRender.
  call::_remove_part_decoration(rdram, part, slot);
}
GUEST_FUNCTION(kBattleSection, 0x80267218, detach_part_decoration)

void detach_actor_decoration(guest::Rdram rdram, BattleActor actor, int32_t slot) {
  for_each_part(actor, kWalkExcluded, [&](ActorPartRecord part) { call::detach_part_decoration(rdram, part, slot); });
}
GUEST_FUNCTION(kBattleSection, 0x80267234, detach_actor_decoration)

void attach_shadow_to_part(guest::Rdram rdram, ActorPartRecord part) {
  part.flags() &= ~ActorPartRecord::kNoShadow;
  const Vec3f p = part.world_position();
  part.shadow() = call::create_shadow_type(rdram, 0, p.x(), p.y(), p.z());
  // A part 24 units wide gets size 1.0 and one 48 wide gets 2.0. The division is done in double
  // and then narrowed to float.
  part.shadow_size() = static_cast<float>(static_cast<double>(part.size_x()) / 24.0);
}
GUEST_FUNCTION(kBattleSection, 0x802673E4, attach_shadow_to_part)

// The part an id and index name; a null view when either is missing, which the shadow
// routines then leave alone.
static ActorPartRecord find_shadow_part(guest::Rdram rdram, int32_t actor_id, int32_t part_index) {
  const BattleActor actor = call::actor_from_id(rdram, actor_id);
  return actor.is_null() ? ActorPartRecord(rdram, 0) : call::actor_part_by_index(rdram, actor, part_index);
}

void attach_part_shadow(guest::Rdram rdram, int32_t actor_id, int32_t part_index) {
  const ActorPartRecord part = find_shadow_part(rdram, actor_id, part_index);
  if (!part.is_null())
    call::attach_shadow_to_part(rdram, part);
}
GUEST_FUNCTION(kBattleSection, 0x8026731C, attach_part_shadow)

void detach_part_shadow(guest::Rdram rdram, int32_t actor_id, int32_t part_index) {
  const ActorPartRecord part = find_shadow_part(rdram, actor_id, part_index);
  if (part.is_null())
    return;
  // attach_shadow_to_part clears this flag again when the part gets a new shadow.
  part.flags() |= ActorPartRecord::kNoShadow;
  call::shadow_free(rdram, part.shadow());
}
GUEST_FUNCTION(kBattleSection, 0x802673A0, detach_part_shadow)

}  // namespace game

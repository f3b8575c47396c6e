// Removing item entities, the setters other code calls by slot, the player-touch test
// that collects an item, the search a partner uses to fetch one, and the per-frame
// handlers of the kinds that only wait to be touched.

#include <cmath>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/encounter_records.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "item_entity_shared.h"
#include "messages_items/item_entities.h"

namespace game {

namespace {

// Removes item entities from the current table, changes them by slot, and decides when the player
// or a partner may take one. The touch handler asks the touch test for a hit. That test honours a
// forced collect first, then a list of blocking states, then compares the two bodies as upright
// cylinders. A hit turns the entity into the pickup kind and raises the shared item_pickup_active,
// which blocks further touches and partner searches. Removing an entity lowers it again.
constexpr int8_t kActionStateSpinning = 18;
constexpr int8_t kActionStatesNoTouchFirst = 29, kActionStatesNoTouchLast = 31;
constexpr uint8_t kPartnerAbilityNoTouch = 9;
constexpr uint8_t kEncounterContactNoTouch = 5;
constexpr uint32_t kPlayerSpinFlag = 0x1000000;
// The same bit as the spin flag but in another word: this one is tested in the sprite animation,
// the other in the player's flags.
constexpr uint32_t kPlayerBackFacing = 0x1000000;

// The slot is not range-checked, so callers must keep it within the table. Slot 3 gives the table
// address plus 12.
guest::addr_t item_table_word(guest::Rdram rdram, int32_t slot) {
  return data::current_item_entity_table(rdram) + 4u * static_cast<uint32_t>(slot);
}

// Physics and shadow go first because their handles are read out of the entity block, which is
// freed after them. The table word is zeroed so that later scans see the slot as empty. Lowering
// item_pickup_active lets touches and item motion run again.
void remove_in_slot(guest::Rdram rdram, int32_t slot, ItemEntity e) {
  if (e.address() == 0)
    return;  // an empty slot holds nothing to free
  if (e.physics() != 0)
    call::game_free(rdram, e.physics());
  if (item_kind_has_shadow(e.spawn_kind()))
    call::shadow_free(rdram, e.shadow_index());
  call::game_free(rdram, e.address());
  guest::store<uint32_t>(rdram, item_table_word(rdram, slot), 0);
  data::item_pickup_active(rdram) = 0;
}

// Checks the reasons that forbid collecting now, in any position. Encounter phases 0 and 2 are the
// ones that let a touch through.
bool touch_blocked(guest::Rdram rdram, ItemEntity e) {
  const uint32_t phase = data::encounter_phase(rdram);
  if (phase != 0 && phase != 2)
    return true;
  if (encounter_status(rdram).contact_kind() == kEncounterContactNoTouch)
    return true;
  // One item at a time: an active pickup blocks the others too, and a hidden item cannot be
  // touched, which includes the hidden frames of an expiry blink.
  if ((e.flags() & kItemEntityPendingCollect) != 0 || data::item_pickup_active(rdram) != 0 ||
      (e.flags() & kItemEntityHidden) != 0)
    return true;
  if (call::get_time_freeze_mode(rdram) != 0)
    return true;
  const PartnerActionRecord partner = partner_action(rdram);
  if (partner.partner_ability_active() != 0 && partner.partner_ability_id() == kPartnerAbilityNoTouch)
    return true;
  const int8_t action = player_record(rdram).action_state();
  // Coins are exempt: in action state 30 the player still collects a coin but passes through a
  // heart.
  if (action >= kActionStatesNoTouchFirst && action <= kActionStatesNoTouchLast && e.item_id() != kItemCoin)
    return true;
  return (data::game_flags(rdram) & kGameFlagNoItemCollection) != 0;
}

// The point 24 units to the player's side in which a spin also collects.
void side_point(guest::Rdram rdram, guest::addr_t x, guest::addr_t z) {
  // The caller stores the player's position at `x` and `z`, and the point is moved there in place.
  const PlayerRecord player = player_record(rdram);
  const float yaw = cameras(rdram, data::current_camera_id(rdram)).yaw();
  const bool back = (player.sprite_anim() & kPlayerBackFacing) != 0;
  float heading;
  // With yaw 0, a sprite rotation of 90 gives heading 270, or 300 when back-facing; a rotation of
  // 270 gives 90, or 60. Back-facing thus leans the point 30 degrees towards the camera's yaw on
  // either side.
  if (player.sprite_rotation() < 180.0f) {
    heading = call::wrap_angle_360(rdram, yaw - 90.0f);
    if (back)
      heading = call::wrap_angle_360(rdram, heading + 30.0f);
  } else {
    heading = call::wrap_angle_360(rdram, yaw + 90.0f);
    if (back)
      heading = call::wrap_angle_360(rdram, heading - 30.0f);
  }
  call::move_point_by_heading(rdram, x, z, 24.0f, heading);
}

}  // namespace

// Finds the slot by comparing addresses, since an entity is not asked for its own slot here. An
// entity missing from the current table is left alone, and a null one at most matches an empty
// slot, where nothing is freed.
void remove_item_entity_by_reference(guest::Rdram rdram, ItemEntity e) {
  for (int32_t slot = 0; slot < kItemEntitySlots; ++slot)
    if (guest::load<uint32_t>(rdram, item_table_word(rdram, slot)) == e.address()) {
      remove_in_slot(rdram, slot, e);
      return;
    }
}
GUEST_FUNCTION(guest::kSection2, 0x80133930, remove_item_entity_by_reference)

void remove_item_entity_by_index(guest::Rdram rdram, int32_t index) {
  // An index out of range looks up as address 0, so the removal returns before it computes a table
  // word from it.
  remove_in_slot(rdram, index, call::item_entity_lookup(rdram, index));
}
GUEST_FUNCTION(guest::kSection2, 0x801339FC, remove_item_entity_by_index)

void item_entity_set_item_id(guest::Rdram rdram, int32_t index, int32_t item) {
  const ItemEntity e = call::item_entity_lookup(rdram, index);
  if (e.address() == 0)
    return;
  e.item_id() = static_cast<int16_t>(item);
  // Large icon and scaled exclude each other, so one is cleared as the other is set. Both id and
  // flags are in place before the entity is loaded again.
  if ((item_type_flags(rdram, e.item_id()) & kItemTypeLargeIcon) != 0)
    e.flags() = (e.flags() & ~kItemEntityScaled) | kItemEntityLargeIcon;
  else
    e.flags() = (e.flags() & ~kItemEntityLargeIcon) | kItemEntityScaled;
  call::item_entity_load(rdram, e);
}
GUEST_FUNCTION(guest::kSection2, 0x80133A94, item_entity_set_item_id)

void item_entity_add_flags(guest::Rdram rdram, int32_t index, uint32_t bits) {
  const ItemEntity e = call::item_entity_lookup(rdram, index);
  if (e.address() == 0)
    return;
  e.flags() |= bits;
  // Tests the entity's flags after the merge, not `bits`, so adding an unrelated flag to an entity
  // already pending raises the shared mark again.
  if ((e.flags() & kItemEntityPendingCollect) != 0)
    data::item_pending_collect(rdram) = 1;
}
GUEST_FUNCTION(guest::kSection2, 0x80134148, item_entity_add_flags)

void item_entity_clear_flags(guest::Rdram rdram, int32_t index, uint32_t bits) {
  // Changes the entity alone; the shared item_pending_collect keeps its value even when the
  // pending bit is cleared.
  if (const ItemEntity e = call::item_entity_lookup(rdram, index); e.address() != 0)
    e.flags() &= ~bits;
}
GUEST_FUNCTION(guest::kSection2, 0x80134188, item_entity_clear_flags)

void item_entity_mark_collected(guest::Rdram rdram, int32_t index) {
  // The game flag goes up before the lookup, so it is set for an empty slot as well. The entity's
  // own flag is consumed by its next touch test.
  data::game_flags(rdram) |= kGameFlagItemCollecting;
  if (const ItemEntity e = call::item_entity_lookup(rdram, index); e.address() != 0)
    e.flags() |= kItemEntityForceCollect;
}
GUEST_FUNCTION(guest::kSection2, 0x801341B0, item_entity_mark_collected)

int32_t item_pickup_busy(guest::Rdram rdram) {
  return data::item_pickup_active(rdram) != 0 || data::item_pending_collect(rdram) != 0 ? 1 : 0;
}
GUEST_FUNCTION(guest::kSection2, 0x801341E8, item_pickup_busy)

void item_entity_move_to(guest::Rdram rdram, int32_t index, float x, float y, float z) {
  const ItemEntity e = call::item_entity_lookup(rdram, index);
  if (e.address() == 0)
    return;
  // Writes the position only; velocity and shadow are not touched here.
  e.position_x() = x;
  e.position_y() = y;
  e.position_z() = z;
}
GUEST_FUNCTION(guest::kSection2, 0x8013420C, item_entity_move_to)

void item_entity_set_render_group(guest::Rdram rdram, int32_t group) { data::item_render_group(rdram) = group; }
GUEST_FUNCTION(guest::kSection2, 0x80134230, item_entity_set_render_group)

int32_t item_entity_get_render_group(guest::Rdram rdram) { return data::item_render_group(rdram); }
GUEST_FUNCTION(guest::kSection2, 0x80134240, item_entity_get_render_group)

int32_t item_entity_test_player_touch(guest::Rdram rdram, ItemEntity e) {
  // A forced collect skips both the blocking states and the distance, and is cleared so that it
  // counts for one test.
  if ((e.flags() & kItemEntityForceCollect) != 0) {
    e.flags() &= ~kItemEntityForceCollect;
    return 1;
  }
  if (touch_blocked(rdram, e))
    return 0;
  const PlayerRecord player = player_record(rdram);
  const float px = player.pos_x(), py = player.pos_y(), pz = player.pos_z();
  const float half_height = static_cast<float>(player.collision_height() / 2);
  const float quarter_width = static_cast<float>(player.collision_width() / 4);
  // The helper moves the point through guest addresses, so x and z need room in guest memory
  // rather than in host variables.
  guest::Frame frame(rdram);
  const guest::addr_t sx = frame.bytes(8), sz = sx + 4;
  guest::store<float>(rdram, sx, px);
  guest::store<float>(rdram, sz, pz);
  side_point(rdram, sx, sz);
  const float ex = e.position_x(), ey = e.position_y(), ez = e.position_z();
  const float dx = ex - px, dz = ez - pz;
  // The item counts as 13.5 wide in radius and 27 high. With a player 24 wide and 36 high the
  // reach is 13.5 + 6 = 19.5, and the item's base may lie from 27 below the player's feet to 18
  // above them.
  bool touched = std::sqrt(dx * dx + dz * dz) < 13.5f + quarter_width && py <= ey + 27.0f && ey <= py + half_height;
  // A spin gets a second chance around the side point, with a radius of 27.5. As that point is 24
  // units out, the reach on that side grows to 51.5.
  if (!touched && player.action_state() == kActionStateSpinning && (player.flags() & kPlayerSpinFlag) != 0) {
    const float sdx = ex - guest::load<float>(rdram, sx), sdz = ez - guest::load<float>(rdram, sz);
    touched = std::sqrt(sdx * sdx + sdz * sdz) < 13.5f + 14.0f && py <= ey + 27.0f && ey <= py + 18.0f;
  }
  // Grace ends as soon as the player is out of reach, so coming back collects at once.
  if (!touched) {
    e.flags() &= ~kItemEntityGrace;
    return 0;
  }
  if ((e.flags() & kItemEntityGrace) == 0)
    return 1;
  // The countdown is shared by the items and runs only during contact. From 2, two tests return 0
  // and the third collects.
  if (data::item_grace_countdown(rdram) != 0) {
    data::item_grace_countdown(rdram) -= 1;
    return 0;
  }
  e.flags() &= ~kItemEntityGrace;
  return 1;
}
GUEST_FUNCTION(guest::kSection2, 0x80133B0C, item_entity_test_player_touch)

int32_t item_entity_find_near_point(guest::Rdram rdram, float x, float y, float z, float radius) {
  // The same global blocks as for a touch apply in part here, and -1 stands for no item.
  if (call::encounter_blocks_actions(rdram) != 0 || data::item_pickup_active(rdram) != 0 ||
      call::get_time_freeze_mode(rdram) != 0 || (data::game_flags(rdram) & kGameFlagNoItemCollection) != 0)
    return -1;
  for (int32_t slot = 0; slot < kItemEntitySlots; ++slot) {
    const ItemEntity e(rdram, guest::load<uint32_t>(rdram, item_table_word(rdram, slot)));
    // Zero flags mark an entity as not in use, as in the drawing passes. Static kinds are never
    // offered to the partner.
    if (e.address() == 0 || e.flags() == 0 || e.spawn_kind() == kItemKindStatic ||
        e.spawn_kind() == kItemKindStaticNoWorldDraw ||
        (e.flags() & (kItemEntityHidden | kItemEntityPendingCollect)) != 0)
      continue;
    const float dx = e.position_x() - x, dy = e.position_y() - y, dz = e.position_z() - z;
    // Takes the first match in slot order, not the nearest. The distance is a full 3D one and must
    // be below the radius: offsets 3, 0, 4 give 5, which a radius of 5 rejects.
    if (radius > std::sqrt(dx * dx + dy * dy + dz * dz))
      return slot;
  }
  return -1;
}
GUEST_FUNCTION(guest::kSection2, 0x80133FC8, item_entity_find_near_point)

void update_item_entity_touch(guest::Rdram rdram, ItemEntity e) {
  // The state check comes first because the touch test has side effects: it consumes the forced
  // flag and counts down the grace.
  if (e.pickup_state() != 0 || call::item_entity_test_player_touch(rdram, e) == 0)
    return;
  // Makes the same changes as turn_into_pickup in the motion code; keep the two in step.
  data::item_pickup_active(rdram) = 1;
  e.spawn_kind() = kItemKindPickup;
  e.pickup_state() = 0;
  data::item_pending_collect(rdram) = 0;
  data::game_flags(rdram) |= kGameFlagItemCollecting;
}
GUEST_FUNCTION(guest::kSection2, 0x80135658, update_item_entity_touch)

void draw_item_entity_touch_ui(guest::Rdram, ItemEntity) {}
// The UI pass still calls this handler for collect-on-touch items, so it has to exist although it
// draws nothing.
GUEST_FUNCTION(guest::kSection2, 0x801356C4, draw_item_entity_touch_ui)

void update_item_entity_static(guest::Rdram, ItemEntity) {}
GUEST_FUNCTION(guest::kSection2, 0x801356CC, update_item_entity_static)

void draw_item_entity_static_ui(guest::Rdram, ItemEntity) {}
GUEST_FUNCTION(guest::kSection2, 0x801356D4, draw_item_entity_static_ui)

}  // namespace game

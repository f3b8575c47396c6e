// Entity transforms and the player's contacts with entities.

#include "entities_models/entity_contacts.h"

#include <cmath>

#include "calls/system_library.h"
#include "game_data/collision.h"
#include "game_data/player_record.h"
#include "guest/call.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Which contact halfword gives which bit.
struct ContactSource {
  // A pointer to the accessor, not a value, so the table stays constant and each halfword is read
  // from the live record at every call.
  guest::Field<int16_t> (PlayerContactRecord::*collider)() const;
  uint32_t bit;
};
// The facing wall is not listed because it counts only together with a button press, which
// entity_collect_contacts tests apart.
constexpr ContactSource kContactSources[] = {
    {&PlayerContactRecord::floor_collider, kEntityContactFloor},
    {&PlayerContactRecord::ceiling_collider, kEntityContactShellToss},
    {&PlayerContactRecord::pushing_wall, kEntityContactWallAhead},
    {&PlayerContactRecord::hammer_collider, kEntityContactHammer},
    {&PlayerContactRecord::takeoff_collider, kEntityContactTakeoff},
};

// A collider halfword names an entity when the entity bit is set and its low byte equals the slot.
// The test for -1 must stay: -1 has every bit set, so it would pass the bit test and read as slot
// 255.
bool names_entity(int16_t collider, Entity entity) {
  return collider != -1 && (collider & kEntityColliderBit) != 0 && (collider & 0xFF) == entity.slot();
}

}  // namespace

// create_entity calls this after the kind's init function, so a position, scale or transform
// function set there already counts.
void entity_build_transform(guest::Rdram rdram, Entity entity) {
  // A kind's own function replaces the whole computation and has to fill in the transform itself.
  if (entity.transform_function() != 0) {
    guest::call_pointer<void(Entity)>(rdram, entity.transform_function(), entity);
    return;
  }
  guest::Frame frame(rdram);
  const FloatMatrix t = frame.alloc<FloatMatrix>(), rx = frame.alloc<FloatMatrix>(), ry = frame.alloc<FloatMatrix>(),
                    rz = frame.alloc<FloatMatrix>(), s = frame.alloc<FloatMatrix>(), m = frame.alloc<FloatMatrix>();
  call::mtx_f_translate(rdram, t, entity.pos().x(), entity.pos().y(), entity.pos().z());
  call::mtx_f_rotate_axis(rdram, rx, entity.rotation().x(), 1.0f, 0.0f, 0.0f);
  call::mtx_f_rotate_axis(rdram, ry, entity.rotation().y(), 0.0f, 1.0f, 0.0f);
  call::mtx_f_rotate_axis(rdram, rz, entity.rotation().z(), 0.0f, 0.0f, 1.0f);
  call::mtx_f_scale(rdram, s, entity.scale().x(), entity.scale().y(), entity.scale().z());
  // The product grows to scale, Z, X, Y, translation from left to right. Changing the order
  // changes the result, and m is both operand and destination from the second call on.
  call::mtx_f_multiply(rdram, rz, rx, m);
  call::mtx_f_multiply(rdram, m, ry, m);
  call::mtx_f_multiply(rdram, s, m, m);
  call::mtx_f_multiply(rdram, m, t, m);
  call::mtx_f_to_fixed(rdram, m, entity.transform());
}
GUEST_FUNCTION(guest::kSection2, 0x8011022C, entity_build_transform)

void entity_calc_unrotate_radius(guest::Rdram rdram, Entity entity) {
  guest::Frame frame(rdram);
  const FloatMatrix rx = frame.alloc<FloatMatrix>(), ry = frame.alloc<FloatMatrix>(), rz = frame.alloc<FloatMatrix>();
  call::mtx_f_rotate_axis(rdram, ry, -entity.rotation().y(), 0.0f, 1.0f, 0.0f);
  call::mtx_f_rotate_axis(rdram, rz, -entity.rotation().z(), 0.0f, 0.0f, 1.0f);
  call::mtx_f_rotate_axis(rdram, rx, -entity.rotation().x(), 1.0f, 0.0f, 0.0f);
  call::mtx_f_multiply(rdram, ry, rz, ry);
  call::mtx_f_multiply(rdram, ry, rx, entity.inverse_rotation());
  const int32_t sx = entity.box_size_x(), sz = entity.box_size_z(), h = entity.box_height();
  // Distance from the middle of the base to a top corner: half of each side but the full height.
  // Sides 6 and 8 with height 12 give sqrt(25 + 144) = 13. The entity's scale does not enter.
  entity.bounding_radius() = std::sqrt(static_cast<float>(sx * sx + sz * sz) * 0.25f + static_cast<float>(h * h));
}
GUEST_FUNCTION(guest::kSection2, 0x801104A4, entity_calc_unrotate_radius)

uint32_t entity_collect_contacts(guest::Rdram rdram, Entity entity) {
  uint32_t set = 0;
  // The request is cleared as it is read, so one request is reported by one call; the other bits
  // are worked out afresh each time.
  if ((entity.flags() & kEntityHitRequest) != 0) {
    entity.flags() &= ~kEntityHitRequest;
    set = kEntityContactHitRequest;
  }
  const PlayerContactRecord contact = player_contact(rdram);
  for (const ContactSource& source : kContactSources)
    if (names_entity((contact.*source.collider)(), entity))
      set |= source.bit;
  if (names_entity(contact.facing_wall(), entity) && (player_record_ptr(rdram).buttons_pressed() & kButtonA) != 0)
    set |= kEntityContactInteract;
  return set;
}
GUEST_FUNCTION(guest::kSection2, 0x801108B8, entity_collect_contacts)

int32_t entity_player_box_overlap(guest::Rdram rdram, Entity entity) {
  const PlayerRecord player = player_record(rdram);
  const float top = player.pos_y() + static_cast<float>(player.collision_height());
  // Positive when the entity's base is above the player's head.
  const float below = entity.pos().y() - top;
  if (below > 0.0f)
    return 0;
  // The player's feet are above the box. With the entity at 0, box height 20 and player height 40,
  // feet at 25 give 65 > 60 and miss, while feet at 20 give 60 and still touch.
  if (std::fabs(below) > static_cast<float>(entity.box_height() + player.collision_height()))
    return 0;
  // Half the summed widths, so 25 and 30 give 27.5. The box is taken along the world axes,
  // whatever the entity's rotation.
  const float half_x = static_cast<float>((player.collision_width() + entity.box_size_x()) * 0.5);
  const float half_z = static_cast<float>((player.collision_width() + entity.box_size_z()) * 0.5);
  return std::fabs(player.pos_x() - entity.pos().x()) <= half_x &&
                 std::fabs(player.pos_z() - entity.pos().z()) <= half_z
             ? 1
             : 0;
}
GUEST_FUNCTION(guest::kSection2, 0x80110AAC, entity_player_box_overlap)

int32_t entity_player_action_is(guest::Rdram rdram, int32_t action) {
  // The low byte is compared as a signed number, so an action of 255 matches a state of -1.
  return static_cast<int8_t>(action & 0xFF) == player_record(rdram).action_state() ? 1 : 0;
}
GUEST_FUNCTION(guest::kSection2, 0x80110BB0, entity_player_action_is)

}  // namespace game

// Shadows: creation from the game's blueprints, the lookup, the transform, the ground
// ray, the NPC distance rule and destruction.

#include "entities_models/shadows.h"
#include "data/game_data.h"

#include "boot_core/heap.h"
#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "data/entities_models.h"
#include "entities_models/animators.h"
#include "entities_models/entity_models.h"
#include "game_data/collision.h"
#include "game_data/game_status.h"
#include "guest/call.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "system_library/matrix.h"
#include "system_library/sdk.h"
#include "system_library/thread_stop.h"

namespace game {

namespace {

guest::Field<uint32_t> shadow_slot(guest::Rdram rdram, int32_t id) {
  return guest::Field<uint32_t>(rdram, data::current_shadow_table(rdram) + 4u * (static_cast<uint32_t>(id) & 0xFFF));
}

constexpr float kGroundReach = 32767.0f;
constexpr uint32_t kGroundRayMask = 0x10000;

}  // namespace

Shadow shadow_lookup(guest::Rdram rdram, int32_t id) { return Shadow(rdram, shadow_slot(rdram, id)); }
GUEST_FUNCTION(guest::kSection2, 0x80110604, shadow_lookup)

guest::addr_t shadow_table_for_mode(guest::Rdram rdram) {
  return game_status(rdram).in_battle() != 0 ? data::kBattleShadowTable : data::kFieldShadowTable;
}
GUEST_FUNCTION(guest::kSection2, 0x8011064C, shadow_table_for_mode)

// T, then Ry (Rz Rx), then S: M = (S R) T in fixed point.
void shadow_update_transform(guest::Rdram rdram, Shadow shadow) {
  guest::Frame frame(rdram);
  const FloatMatrix t = frame.alloc<FloatMatrix>(), rx = frame.alloc<FloatMatrix>(), ry = frame.alloc<FloatMatrix>(),
                    rz = frame.alloc<FloatMatrix>(), s = frame.alloc<FloatMatrix>();
  call::mtx_f_translate(rdram, t, shadow.pos().x(), shadow.pos().y(), shadow.pos().z());
  call::mtx_f_rotate_axis(rdram, rx, shadow.rotation().x(), 1.0f, 0.0f, 0.0f);
  call::mtx_f_rotate_axis(rdram, ry, shadow.rotation().y(), 0.0f, 1.0f, 0.0f);
  call::mtx_f_rotate_axis(rdram, rz, shadow.rotation().z(), 0.0f, 0.0f, 1.0f);
  call::mtx_f_scale(rdram, s, shadow.scale().x(), shadow.scale().y(), shadow.scale().z());
  call::mtx_f_multiply(rdram, rz, rx, rx);
  call::mtx_f_multiply(rdram, ry, rx, rx);
  call::mtx_f_multiply(rdram, s, rx, s);
  call::mtx_f_multiply(rdram, s, t, s);
  call::mtx_f_to_fixed(rdram, s, shadow.transform());
}
GUEST_FUNCTION(guest::kSection2, 0x80110374, shadow_update_transform)

// The first free slot of the current table gets a fresh record; a full table or no
// memory for the record stops the thread for good.
int32_t shadow_create(guest::Rdram rdram, ShadowBlueprint blueprint, float x, float y, float z) {
  int32_t slot = 0;
  while (slot < kShadowSlots && shadow_slot(rdram, slot) != 0)
    ++slot;
  if (slot == kShadowSlots)
    stop_guest_thread(rdram, "shadows", "all %d slots of the shadow table are in use", kShadowSlots);
  const Shadow shadow(rdram, call::game_alloc(rdram, Shadow::kSize));
  if (!shadow)
    stop_guest_thread(rdram, "shadows", "no memory for a shadow");
  shadow_slot(rdram, slot) = shadow.address();
  for (uint32_t i = 0; i < Shadow::kSize; i += 4)
    guest::store<uint32_t>(rdram, shadow.address() + i, 0);
  shadow.slot() = static_cast<uint8_t>(slot);
  shadow.alpha() = 128;
  shadow.byte_06() = 128;
  shadow.pos().x() = x;
  shadow.pos().y() = y;
  shadow.pos().z() = z;
  shadow.flags() = blueprint.flags() | kShadowInUse;
  shadow.scale().x() = 1.0f;
  shadow.scale().y() = 1.0f;
  shadow.scale().z() = 1.0f;
  if (blueprint.animator_data() != 0) {
    shadow.flags() |= kShadowAnimatorModel;
    const int32_t id = call::create_model_animator(rdram, blueprint.model_commands());
    shadow.model() = static_cast<int16_t>(id);
    call::animator_load_static_tree(rdram, id, blueprint.animator_data());
  } else {
    shadow.model() = static_cast<int16_t>(call::entity_model_create(rdram, blueprint.model_commands()));
  }
  if (blueprint.init() != 0)
    guest::call_pointer<void(guest::addr_t)>(rdram, blueprint.init(), shadow.address());
  call::shadow_update_transform(rdram, shadow);
  return slot;
}
GUEST_FUNCTION(guest::kSection2, 0x80111BD8, shadow_create)

// Kinds 2, 3 and 5 are the fixed-size forms of 0, 1 and 4; kinds past 5 are kind 0.
int32_t create_shadow_type(guest::Rdram rdram, int32_t kind, float x, float y, float z) {
  static constexpr struct {
    guest::addr_t blueprint;
    bool fixed_size;
  } kKinds[] = {{data::kShadowBlueprintRound, false}, {data::kShadowBlueprintSquare, false},
                {data::kShadowBlueprintRound, true},  {data::kShadowBlueprintSquare, true},
                {data::kShadowBlueprintThird, false}, {data::kShadowBlueprintThird, true}};
  const auto& entry = kKinds[static_cast<uint32_t>(kind) < std::size(kKinds) ? kind : 0];
  const int32_t id = call::shadow_create(rdram, ShadowBlueprint(rdram, entry.blueprint), x, y, z);
  if (entry.fixed_size)
    call::shadow_lookup(rdram, id).flags() |= kShadowFixedSize;
  return id;
}
GUEST_FUNCTION(guest::kSection2, 0x80112260, create_shadow_type)

void shadow_destroy(guest::Rdram rdram, int32_t id) {
  const Shadow shadow = (id & 0xFFF) < kShadowSlots ? call::shadow_lookup(rdram, id) : Shadow(rdram, 0);
  if (shadow.is_null())
    return;  // no shadow there (the game does not test)
  if ((shadow.flags() & kShadowAnimatorModel) != 0)
    call::delete_model_animator(rdram, call::animator_lookup(rdram, shadow.model()));
  else
    call::entity_model_destroy(rdram, shadow.model());
  call::game_free(rdram, shadow.address());
  shadow_slot(rdram, id) = 0;
}
GUEST_FUNCTION(guest::kSection2, 0x8011085C, shadow_destroy)

void shadow_free(guest::Rdram rdram, int32_t id) { call::shadow_destroy(rdram, id); }
GUEST_FUNCTION(guest::kSection2, 0x80112328, shadow_free)

// Straight down through the entity boxes, then through the world's colliders within
// the nearest box hit; on a hit y becomes the ground's height, the distance the height
// above it and the two rotations the ground's slope. A box of the flat-ground kind
// counts only where it faces straight up, but limits the world search all the same.
int32_t shadow_find_ground(guest::Rdram rdram, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                           guest::addr_t rotation_x, guest::addr_t rotation_z, guest::addr_t distance) {
  guest::store<float>(rdram, distance, kGroundReach);
  guest::Frame frame(rdram);
  const Vec3f hit = frame.alloc<Vec3f>(), normal = frame.alloc<Vec3f>();
  const guest::addr_t depth = frame.bytes(4);
  const float ox = guest::load<float>(rdram, x), oy = guest::load<float>(rdram, y), oz = guest::load<float>(rdram, z);
  guest::store<float>(rdram, depth, kGroundReach);
  int32_t id = call::raycast_entity_colliders(rdram, ox, oy, oz, 0.0f, -1.0f, 0.0f, hit.x().address(),
                                              hit.y().address(), hit.z().address(), depth, normal.x().address(),
                                              normal.y().address(), normal.z().address());
  if (id >= 0) {
    const bool flat = normal.x() == 0.0f && normal.y() == 1.0f && normal.z() == 0.0f;
    const bool counts = call::entity_lookup(rdram, id).blueprint().type() != kEntityTypeFlatGroundOnly || flat;
    id = counts ? (id | kEntityColliderBit) : -1;
  }
  const int32_t world = call::raycast_world_colliders(rdram, kGroundRayMask, ox, oy, oz, 0.0f, -1.0f, 0.0f,
                                                      hit.x().address(), hit.y().address(), hit.z().address(), depth,
                                                      normal.x().address(), normal.y().address(), normal.z().address());
  if (world >= 0)
    id = world;
  if (id < 0) {
    guest::store<float>(rdram, rotation_x, 0.0f);
    guest::store<float>(rdram, rotation_z, 0.0f);
    return 0;
  }
  guest::store<float>(rdram, distance, guest::load<float>(rdram, depth));
  guest::store<float>(rdram, y, hit.y());
  guest::store<float>(rdram, rotation_x,
                      -call::angle_to_point(rdram, 0.0f, 0.0f, normal.z() * 100.0f, normal.y() * 100.0f));
  guest::store<float>(rdram, rotation_z,
                      -call::angle_to_point(rdram, 0.0f, 0.0f, normal.x() * 100.0f, normal.y() * 100.0f));
  return 1;
}
GUEST_FUNCTION(guest::kSection2, 0x801125E8, shadow_find_ground)

// Scale x shrinks with the height above the ground (faster in the field); wide owners
// get a shadow twice as deep.
void shadow_scale_for_npc(guest::Rdram rdram, Shadow shadow, float height, float width) {
  const bool battle = game_status(rdram).in_battle() != 0;
  const double base = battle ? data::npc_shadow_battle_base(rdram) : data::npc_shadow_field_base(rdram);
  float scale = static_cast<float>(base - static_cast<double>(height / (battle ? 3600.0f : 2600.0f)));
  if (data::npc_shadow_floor(rdram) > static_cast<double>(scale))
    scale = 0.01f;
  shadow.scale().x() = scale;
  shadow.scale().z() = width > 60.0f ? scale * 2.0f : scale;
}
GUEST_FUNCTION(guest::kSection2, 0x80112900, shadow_scale_for_npc)

}  // namespace game

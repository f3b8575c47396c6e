// Entities: creation from a kind's blueprint, destruction and the kind type of a slot.

#include <algorithm>

#include "boot_core/heap.h"
#include "boot_core/utilities.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "entities_models/animators.h"
#include "entities_models/entities.h"
#include "entities_models/entity_contacts.h"
#include "entities_models/entity_models.h"
#include "entities_models/shadows.h"
#include "guest/resident_sections.h"
#include "system_library/thread_stop.h"

namespace game {

namespace {

constexpr uint32_t kEndOfExtraWords = 0x80000000;

guest::Field<uint32_t> entity_table_word(guest::Rdram rdram, int32_t slot) {
  return guest::Field<uint32_t>(rdram, data::current_entity_table(rdram) + 4u * static_cast<uint32_t>(slot));
}

// Zero-filled game memory; the game uses a failed allocation as it is, here it stops.
guest::addr_t zeroed_entity_block(guest::Rdram rdram, uint32_t size, const char* what) {
  const guest::addr_t block = call::game_alloc(rdram, size);
  if (block == 0)
    stop_guest_thread(rdram, "entities", "no memory for %s", what);
  call::fill_zero(rdram, block, static_cast<int32_t>(size));
  return block;
}

// The entity of a slot (id & 0xFFF, as the lookup takes it); a null view past the table.
Entity entity_in_slot(guest::Rdram rdram, int32_t slot) {
  return (slot & 0xFFF) < kEntitySlots ? call::entity_lookup(rdram, slot) : Entity(rdram, 0);
}

}  // namespace

// The command list does not run here: its first command runs in the first entity step,
// when the wait counter goes from 1 to 0.
int32_t create_entity(guest::Rdram rdram, EntityKindDescriptor blueprint, int32_t x, int32_t y, int32_t z,
                      int32_t rotation_y, guest::VarArgs extra) {
  call::entity_variant_overlay_load(rdram);
  const float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
  for (int32_t i = 2; i >= 0; --i)
    data::entity_creation_arguments(rdram, i) = 0;
  for (int32_t i = 0; i < 3; ++i) {
    const uint32_t word = guest::load<uint32_t>(rdram, extra.address + 4u * static_cast<uint32_t>(i));
    if (word == kEndOfExtraWords)
      break;
    data::entity_creation_arguments(rdram, i) = word;
  }

  int32_t slot = 0;
  while (slot < kEntitySlots && entity_table_word(rdram, slot) != 0)
    ++slot;
  if (slot == kEntitySlots)
    return -1;

  const Entity entity(rdram, zeroed_entity_block(rdram, Entity::kSize, "an entity"));
  entity_table_word(rdram, slot) = entity.address();
  if (blueprint.data_size() != 0)
    entity.data_buffer() = zeroed_entity_block(rdram, blueprint.data_size(), "an entity's data buffer");

  const uint32_t commands = blueprint.commands();
  entity.slot() = static_cast<uint8_t>(slot);
  entity.type() = blueprint.type();
  entity.blueprint_ptr() = blueprint.address();
  entity.wait_counter() = commands != 0 ? 1 : 0;
  entity.command_position() = commands;
  entity.labels(0) = commands;
  entity.pos().set(fx, fy, fz);
  entity.rotation().set(0.0f, static_cast<float>(rotation_y), 0.0f);
  entity.scale().set(1.0f, 1.0f, 1.0f);
  entity.flags() = kEntityInUse | blueprint.flags();
  entity.box_size_x() = blueprint.box_size_x();
  entity.box_height() = blueprint.box_height();
  entity.box_size_z() = blueprint.box_size_z();
  entity.byte_05() = 1;
  entity.byte_08() = 255;
  entity.alpha() = 255;
  entity.model_id() = -1;
  entity.shadow_index() = -1;

  if ((blueprint.flags() & kEntityAnimatorModel) != 0) {
    call::load_split_entity_data(rdram, entity, blueprint);
  } else {
    if (blueprint.data_start() != 0)
      call::entity_load_kind_data(rdram, entity, blueprint);
    if (blueprint.model_commands() != 0) {
      const int32_t id = call::entity_model_create(rdram, blueprint.model_commands());
      entity.model_id() = static_cast<int16_t>(id);
      call::entity_model_tick(rdram, id);
    }
  }
  if (entity.type() != kEntityTypeNoShadow && (entity.flags() & (kEntityShadow | kEntityFixedShadow)) != 0)
    call::entity_create_shadow(rdram, entity, fx, fy, fz);
  if (std::find(std::begin(kEntityFlag4000Types), std::end(kEntityFlag4000Types), entity.type()) !=
      std::end(kEntityFlag4000Types))
    entity.flags() |= kEntityKindFlag4000;
  if (blueprint.init() != 0)
    guest::call_pointer<void(Entity)>(rdram, blueprint.init(), entity);
  call::entity_build_transform(rdram, entity);
  return slot;
}
GUEST_FUNCTION(guest::kSection2, 0x801118C4, create_entity)

// The shadow is not freed here: it fades out and goes by itself. A slot that holds no
// entity (the game does not test) destroys nothing.
void entity_destroy(guest::Rdram rdram, int32_t slot) {
  const Entity entity = entity_in_slot(rdram, slot);
  if (entity.is_null())
    return;
  if (entity.data_buffer() != 0)
    call::game_free(rdram, entity.data_buffer());
  if (entity.model_id() >= 0) {
    if ((entity.flags() & kEntityAnimatorModel) != 0)
      call::delete_model_animator(rdram, call::animator_lookup(rdram, entity.model_id()));
    else
      call::entity_model_destroy(rdram, entity.model_id());
  }
  if (entity.shadow_index() >= 0)
    call::shadow_lookup(rdram, entity.shadow_index()).flags() |= kShadowFading;
  call::game_free(rdram, entity.address());
  entity_table_word(rdram, slot) = 0;
}
GUEST_FUNCTION(guest::kSection2, 0x801106D0, entity_destroy)

int32_t entity_type_of(guest::Rdram rdram, int32_t slot) {
  const Entity entity = entity_in_slot(rdram, slot);
  return entity.is_null() ? -1 : entity.blueprint().type();
}
GUEST_FUNCTION(guest::kSection2, 0x801106A4, entity_type_of)

}  // namespace game

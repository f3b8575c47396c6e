// The entity-model table: creation, lookup and destruction. Stepping the command lists
// and drawing come with the entity-model system.

#include "entities_models/entity_models.h"

#include "boot_core/heap.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "data/entities_models.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"
#include "system_library/sdk.h"
#include "system_library/thread_stop.h"

namespace game {

namespace {

guest::Field<uint32_t> model_slot(guest::Rdram rdram, int32_t id) {
  return guest::Field<uint32_t>(rdram,
                                data::current_entity_model_table(rdram) + 4u * (static_cast<uint32_t>(id) & ~0x800u));
}

}  // namespace

namespace {

// The record in the first free slot, counted; no free slot or no memory stops the
// calling thread for good (the count already raised when the memory runs out).
int32_t create_entity_model(guest::Rdram rdram, guest::addr_t commands, bool image) {
  int32_t slot = 0;
  while (slot < kEntityModelSlots && model_slot(rdram, slot) != 0)
    ++slot;
  if (slot == kEntityModelSlots)
    stop_guest_thread(rdram, "entity models", "all %d slots of the entity-model table are in use", kEntityModelSlots);
  const EntityModel model(rdram, call::game_alloc(rdram, EntityModel::kSize));
  model_slot(rdram, slot) = model.address();
  data::entity_model_count(rdram) += 1;
  if (model.is_null())
    stop_guest_thread(rdram, "entity models", "no memory for an entity model");
  if (image) {
    model.display_list() = call::game_alloc(rdram, EntityModelImage::kSize);
    if (model.display_list() == 0)
      stop_guest_thread(rdram, "entity models", "no memory for an entity model's image record");
  }
  const guest::addr_t list = commands != 0 ? commands : data::kDefaultEntityModelCommands;
  model.flags() = image ? kEntityModelCreated | kEntityModelImage : kEntityModelCreated;
  model.render_mode() = 1;
  if (!image)
    model.display_list() = 0;
  model.command_position() = list;
  model.time_left() = 1.0f;
  model.speed() = 1.0f;
  model.segment_base() = 0;
  model.setup_callback() = 0;
  model.restart_position() = list;
  return game_status(rdram).in_battle() != 0 ? slot | kBattleEntityModelBit : slot;
}

}  // namespace

int32_t entity_model_create(guest::Rdram rdram, guest::addr_t commands) {
  return create_entity_model(rdram, commands, false);
}
GUEST_FUNCTION(guest::kSection2, 0x80120CE0, entity_model_create)

int32_t entity_model_create_image(guest::Rdram rdram, guest::addr_t commands) {
  return create_entity_model(rdram, commands, true);
}
GUEST_FUNCTION(guest::kSection2, 0x80120DE4, entity_model_create_image)

EntityModel entity_model_lookup(guest::Rdram rdram, int32_t id) { return EntityModel(rdram, model_slot(rdram, id)); }
GUEST_FUNCTION(guest::kSection2, 0x80122DDC, entity_model_lookup)

// An id of no slot (the game does not test) destroys nothing.
void entity_model_destroy(guest::Rdram rdram, int32_t id) {
  if ((id & ~0x800) < 0 || (id & ~0x800) >= kEntityModelSlots)
    return;
  const EntityModel model = call::entity_model_lookup(rdram, id);
  if (model.is_null() || model.flags() == 0)
    return;
  if ((model.flags() & kEntityModelImage) != 0)
    call::game_free(rdram, model.display_list());
  call::game_free(rdram, model.address());
  model_slot(rdram, id) = 0;
  data::entity_model_count(rdram) -= 1;
}
GUEST_FUNCTION(guest::kSection2, 0x80122DFC, entity_model_destroy)

// Selects the table of the current mode and empties it; the fog colour 10, 10, 10, 10,
// near 800, far 1000, off.
namespace {
void select_entity_model_table(guest::Rdram rdram) {
  data::current_entity_model_table(rdram) =
      game_status(rdram).in_battle() != 0 ? data::kBattleEntityModelTable : data::kFieldEntityModelTable;
}
}  // namespace

void entity_models_init(guest::Rdram rdram) {
  select_entity_model_table(rdram);
  for (int32_t i = 0; i < kEntityModelSlots; ++i)
    model_slot(rdram, i) = 0;
  for (int32_t i = 0; i < 4; ++i)
    data::entity_model_fog_color(rdram, i) = 10;
  data::entity_model_fog_near(rdram) = 800;
  data::entity_model_fog_far(rdram) = 1000;
  data::entity_model_fog_enabled(rdram) = 0;
  data::entity_model_count(rdram) = 0;
}
GUEST_FUNCTION(guest::kSection2, 0x80120BB0, entity_models_init)

void entity_models_reselect(guest::Rdram rdram) { select_entity_model_table(rdram); }
GUEST_FUNCTION(guest::kSection2, 0x80120C58, entity_models_reselect)

}  // namespace game

// The entity models' command lists, their setters and the entity-model fog settings.

#include "calls/entities_models.h"
#include "data/entities_models.h"
#include "entities_models/entity_models.h"
#include "entities_models/entity_update.h"
#include "guest/resident_sections.h"

namespace game {

// Opcodes 1 and 7 make time pass; an opcode past 7 is read again at every later step.
int32_t step_entity_model_commandlist(guest::Rdram rdram, EntityModel model) {
  // The position is read once and the cases work from this copy, so word(i) keeps meaning the i-th
  // word after the opcode even after a case has written a new command_position().
  const guest::addr_t at = model.command_position();
  const auto word = [&](uint32_t i) { return guest::load<uint32_t>(rdram, at + 4 * i); };
  // The result steers the loop in entity_model_tick: 1 asks for the next command within the same
  // tick, 0 ends the steps for this tick.
  switch (word(0)) {
    case 0:
      // The record is given up here, so the case must return 0: another step would read its
      // command position from a destroyed model.
      call::entity_model_free_record(rdram, model);
      return 0;
    case 1:
      // With a count of 3 and speed 1.0, the next ticks leave 2, 1 and 0, and the third goes on to
      // the command at at + 12.
      model.time_left() = static_cast<float>(word(1));
      model.display_list() = word(2);
      model.command_position() = at + 12;
      return 0;
    case 2:
      // Returning 1 runs the loop's first command at once. A loop without opcode 1, 7 or another
      // one that returns 0 does not yield by itself; the limit in entity_model_tick ends it for
      // that tick.
      model.command_position() = model.restart_position();
      return 1;
    case 3:
      // The restart point lies past this opcode: for a list at 0x100 it is 0x104, so opcode 2 does
      // not run opcode 3 again.
      model.restart_position() = at + 4;
      model.command_position() = at + 4;
      return 1;
    case 4:
      model.render_mode() = static_cast<uint8_t>(word(1));
      model.command_position() = at + 8;
      return 1;
    case 5:
      // The tick tests the stopped and frozen flags on entry, not between commands, so a list that
      // sets one still runs on to its next wait.
      model.flags() |= word(1);
      model.command_position() = at + 8;
      return 1;
    case 6:
      model.flags() &= ~word(1);
      model.command_position() = at + 8;
      return 1;
    case 7: {
      model.time_left() = static_cast<float>(word(1));
      // For an image model display_list() is the address of an EntityModelImage. The new picture
      // is written into that descriptor in place, so other models that point at it change too, and
      // a display-list model must not use this opcode.
      const EntityModelImage image(rdram, model.display_list());
      image.raster() = word(2);
      image.palette() = word(3);
      image.width() = static_cast<int32_t>(word(4));
      image.height() = static_cast<int32_t>(word(5));
      // Six words are consumed: opcode, wait, raster, palette, width and height, 6 * 4 = 24 bytes.
      model.command_position() = at + 24;
      return 0;
    }
    default:
      return 0;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80120FB8, step_entity_model_commandlist)

void entity_model_free_record(guest::Rdram rdram, EntityModel model) {
  const guest::addr_t table = data::current_entity_model_table(rdram);
  for (int32_t slot = 0; slot < kEntityModelSlots; ++slot) {
    // The caller holds a record, but entity_model_destroy takes a slot number, so the table is
    // searched for the record's address. A record that is not in the current table is left alone.
    if (guest::load<uint32_t>(rdram, table + 4u * static_cast<uint32_t>(slot)) == model.address()) {
      call::entity_model_destroy(rdram, slot);
      return;
    }
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80122E94, entity_model_free_record)

void entity_model_set_commandlist(guest::Rdram rdram, int32_t id, guest::addr_t commands) {
  const EntityModel model = call::entity_model_lookup(rdram, id);
  // A zero flags word marks a record that is not live, so it is skipped like a null one.
  if (!model || model.flags() == 0)
    return;
  // A null list selects the default one, so command_position() does not become zero here.
  const guest::addr_t list = commands != 0 ? commands : data::kDefaultEntityModelCommands;
  model.command_position() = list;
  // The restart point is set as well, so an opcode 2 met before any opcode 3 goes back to the
  // start of this list and not into the previous one.
  model.restart_position() = list;
  // With one unit left at speed 1.0, the next tick brings the time to 0 and runs the first
  // command.
  model.time_left() = 1.0f;
  model.speed() = 1.0f;
}
GUEST_FUNCTION(guest::kSection2, 0x80122D7C, entity_model_set_commandlist)

void entity_set_model_commandlist(guest::Rdram rdram, Entity entity, guest::addr_t commands) {
  // For these entities model_id() is an animator's id, as entities_queue_render shows. Used as an
  // entity model id it could reach an unrelated model.
  if ((entity.flags() & kEntityAnimatorModel) == 0)
    call::entity_model_set_commandlist(rdram, entity.model_id(), commands);
}
GUEST_FUNCTION(guest::kSection2, 0x80110BCC, entity_set_model_commandlist)

void entity_model_add_flags(guest::Rdram rdram, int32_t id, uint32_t bits) {
  const EntityModel model = call::entity_model_lookup(rdram, id);
  // Adding bits to a zero flags word would make a dead record look live to the other routines,
  // hence the test.
  if (model && model.flags() != 0)
    model.flags() |= bits;
}
GUEST_FUNCTION(guest::kSection2, 0x80122EE8, entity_model_add_flags)

void entity_model_remove_flags(guest::Rdram rdram, int32_t id, uint32_t bits) {
  const EntityModel model = call::entity_model_lookup(rdram, id);
  if (model && model.flags() != 0)
    model.flags() &= ~bits;
}
GUEST_FUNCTION(guest::kSection2, 0x80122F24, entity_model_remove_flags)

// The three setters below do not ask whether the record is live; an empty slot is
// passed over rather than written through.
void entity_model_or_flags(guest::Rdram rdram, int32_t id, uint32_t bits) {
  const EntityModel model = call::entity_model_lookup(rdram, id);
  if (model)
    model.flags() |= bits;
}
GUEST_FUNCTION(guest::kSection2, 0x80122F8C, entity_model_or_flags)

void entity_model_set_camera_mask(guest::Rdram rdram, int32_t id, uint32_t mask) {
  const EntityModel model = call::entity_model_lookup(rdram, id);
  // The old camera bits are dropped before the new ones go in. Queueing tests bit 1 << camera
  // index, so a mask of 5 sets the bits of cameras 0 and 2. The mask is not trimmed: bits outside
  // kEntityModelCameraMask would be set too, and later calls would not clear them.
  if (model)
    model.flags() = (model.flags() & ~kEntityModelCameraMask) | mask;
}
GUEST_FUNCTION(guest::kSection2, 0x80122FB8, entity_model_set_camera_mask)

void entity_model_set_render_setup(guest::Rdram rdram, int32_t id, uint32_t argument, guest::addr_t callback) {
  const EntityModel model = call::entity_model_lookup(rdram, id);
  if (!model)
    return;
  // appendGfx_entity_model calls this with the argument just before the model's own list. The pair
  // stays until it is set again, and a zero callback turns the call off.
  model.setup_callback() = callback;
  model.setup_argument() = argument;
}
GUEST_FUNCTION(guest::kSection2, 0x80122F64, entity_model_set_render_setup)

void entity_model_fog_distances_set(guest::Rdram rdram, int32_t near, int32_t far) {
  // One pair serves all the models. It is read when a model's commands are built, not when the
  // model is queued, so a change also reaches models already waiting in the queue.
  data::entity_model_fog_near(rdram) = near;
  data::entity_model_fog_far(rdram) = far;
}
GUEST_FUNCTION(guest::kSection2, 0x80123010, entity_model_fog_distances_set)

void entity_model_fog_distances_get(guest::Rdram rdram, guest::addr_t near, guest::addr_t far) {
  // Both arguments are guest addresses that must each have room for a 32-bit word.
  guest::store<int32_t>(rdram, near, data::entity_model_fog_near(rdram));
  guest::store<int32_t>(rdram, far, data::entity_model_fog_far(rdram));
}
GUEST_FUNCTION(guest::kSection2, 0x80123060, entity_model_fog_distances_get)

void entity_model_fog_color_get(guest::Rdram rdram, guest::addr_t red, guest::addr_t green, guest::addr_t blue,
                                guest::addr_t alpha) {
  // The order matches indices 0 to 3 of the stored colour. Each component goes out as a full
  // 32-bit word, not as a byte.
  const guest::addr_t out[] = {red, green, blue, alpha};
  for (int32_t i = 0; i < 4; ++i)
    guest::store<int32_t>(rdram, out[i], data::entity_model_fog_color(rdram, i));
}
GUEST_FUNCTION(guest::kSection2, 0x8012307C, entity_model_fog_color_get)

int32_t entity_model_fog_is_enabled(guest::Rdram rdram) { return data::entity_model_fog_enabled(rdram); }
GUEST_FUNCTION(guest::kSection2, 0x80123050, entity_model_fog_is_enabled)

}  // namespace game

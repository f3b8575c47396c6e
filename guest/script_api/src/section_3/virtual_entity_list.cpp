/*
 * Keeps a fixed number of virtual entity slots, each with a heap record whose model id is negative
 * while the slot is empty. virtual_entity_list_select makes the battle or the field list current,
 * and virtual_entity_list_setup must give the slots their records before anything else here uses
 * them. Making an entity creates a model, stores its id in a record and resets the transform;
 * removing it destroys the model but keeps the record for reuse. Through the render hooks occupied
 * slots are ticked, then drawn in one of two passes chosen by a model flag. The script natives at
 * the end are thin wrappers over these functions.
 */
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/script_api.h"
#include "calls/system_library.h"
#include "game_data/game_status.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "occupied_virtual_entity.h"
#include "root_transform.h"
#include "script_api/virtual_entities.h"
#include "system_library/sdk.h"

namespace game {

namespace {

bool valid_slot(int32_t index) { return index >= 0 && index < kVirtualEntitySlots; }

// Stores the new model's id, resets the transform and runs the command list's first step.
VirtualEntityRecord prepare_slot(guest::Rdram rdram, VirtualEntityRecord record, int32_t id) {
  // An id of 0 or more is what marks the slot as taken. Only the id and the transform are set
  // here; speed, gravity and the other movement fields keep what the slot's earlier use left in
  // them.
  record.modelId() = id;
  record.position().set(0.0f, 0.0f, 0.0f);
  record.angles().set(0.0f, 0.0f, 0.0f);
  // Scale starts at 1, since 0 would collapse the model to a point in the root transform.
  record.scaling().set(1.0f, 1.0f, 1.0f);
  call::entity_model_tick(rdram, id);
  return record;
}

// The first slot whose record is empty, or -1.
int32_t first_empty_slot(guest::Rdram rdram) {
  // The lowest free index wins, so a removed entity's slot is soon taken again and an index held
  // by a script may come to mean another entity.
  for (int32_t i = 0; i < kVirtualEntitySlots; ++i)
    if (call::virtual_entity_slot_record(rdram, i).modelId() < 0)
      return i;
  return -1;
}

// Walks the occupied slots whose model's back-UI flag is `back_ui` with their matrix.
template <class Draw>
void draw_pass(guest::Rdram rdram, bool back_ui, Draw draw) {
  for (int32_t i = 0; i < kVirtualEntitySlots; ++i) {
    const VirtualEntityRecord record = occupied_virtual_entity(rdram, i);
    if (!record)
      continue;
    const EntityModel model = call::entity_model_lookup(rdram, record.modelId());
    // Both sides are reduced to bool, so a given flag state matches exactly one of the two passes
    // and no model is drawn by both.
    if (((model.flags() & kEntityModelBackUi) != 0) != back_ui)
      continue;
    // The matrix is built in guest memory because the draw functions take its guest address; the
    // frame is scoped to a single entity.
    guest::Frame frame(rdram);
    const FixedMatrix matrix = frame.alloc<FixedMatrix>();
    build_root_transform(rdram, record.position(), record.angles(), record.scaling(), matrix);
    draw(record.modelId(), matrix);
  }
}

}  // namespace

// Only the current list's address changes. Neither list is cleared, so the entities of the other
// one are still there when it is selected again.
void virtual_entity_list_select(guest::Rdram rdram) {
  data::current_virtual_entities(rdram) = game_status(rdram).in_battle() != 0 ? data::battle_virtual_entities.address
                                                                              : data::field_virtual_entities.address;
}
GUEST_FUNCTION(guest::kSection3, 0x802D4560, virtual_entity_list_select)

void virtual_entity_list_setup(guest::Rdram rdram) {
  // The selection comes first, so that the slots are filled with the right list already current.
  call::virtual_entity_list_select(rdram);
  for (int32_t i = 0; i < kVirtualEntitySlots; ++i) {
    const guest::addr_t block = call::game_alloc(rdram, VirtualEntityRecord::kSize);
    virtual_entity_slot(rdram, i) = block;
    if (block == 0)
      sdk::pause_self(rdram);
    // Fresh heap memory has no known content, and the search for an empty slot relies on a
    // negative id.
    VirtualEntityRecord(rdram, block).modelId() = -1;
  }
  // The world hook receives the step function together with its draw function. The back-UI hook
  // below gets 0 in that place, so the step is not registered a second time.
  call::render_hook_add_world(rdram, call::virtual_entities_step.address, call::virtual_entities_queue_world.address);
  call::render_hook_add_back_ui(rdram, 0, call::virtual_entities_draw_back_ui.address);
}
GUEST_FUNCTION(guest::kSection3, 0x802D4488, virtual_entity_list_setup)

VirtualEntityRecord virtual_entity_slot_record(guest::Rdram rdram, int32_t index) {
  // An index out of range gives a null record, which callers test for. An empty slot still gives a
  // real record, so code that needs a model must check further, as occupied_virtual_entity's
  // callers do.
  return VirtualEntityRecord(rdram, valid_slot(index) ? virtual_entity_slot(rdram, index).get() : 0);
}
GUEST_FUNCTION(guest::kSection3, 0x802D4164, virtual_entity_slot_record)

// An occupied slot is overwritten without destroying its model.
VirtualEntityRecord virtual_entity_make_in_slot(guest::Rdram rdram, int32_t index, guest::addr_t commands) {
  // The index is checked before the model is created, so a bad index leaves no model without an
  // owner.
  const VirtualEntityRecord record = call::virtual_entity_slot_record(rdram, index);
  if (!record)
    return record;
  return prepare_slot(rdram, record, call::entity_model_create(rdram, commands));
}
GUEST_FUNCTION(guest::kSection3, 0x802D417C, virtual_entity_make_in_slot)

// 0 when no slot is empty, as for slot 0.
int32_t virtual_entity_make(guest::Rdram rdram, guest::addr_t commands) {
  const int32_t index = first_empty_slot(rdram);
  // Tested before the create call, so a full list makes no model.
  if (index < 0)
    return 0;
  prepare_slot(rdram, call::virtual_entity_slot_record(rdram, index), call::entity_model_create(rdram, commands));
  return index;
}
GUEST_FUNCTION(guest::kSection3, 0x802D420C, virtual_entity_make)

VirtualEntityRecord virtual_entity_make_with_params(guest::Rdram rdram, guest::addr_t commands) {
  const int32_t index = first_empty_slot(rdram);
  // A null record tells a full list apart from slot 0, which the index returned by
  // virtual_entity_make cannot.
  if (index < 0)
    return VirtualEntityRecord(rdram, 0);
  return prepare_slot(rdram, call::virtual_entity_slot_record(rdram, index),
                      call::entity_model_create_image(rdram, commands));
}
GUEST_FUNCTION(guest::kSection3, 0x802D42AC, virtual_entity_make_with_params)

// An empty slot or an index outside the list is left alone.
void virtual_entity_remove(guest::Rdram rdram, int32_t index) {
  const VirtualEntityRecord record = occupied_virtual_entity(rdram, index);
  if (!record)
    return;
  // The model goes first because the record holds the only id used here to reach it; the next line
  // then frees the slot.
  call::entity_model_destroy(rdram, record.modelId());
  record.modelId() = -1;
}
GUEST_FUNCTION(guest::kSection3, 0x802D43F4, virtual_entity_remove)

void virtual_entity_remove_record(guest::Rdram rdram, VirtualEntityRecord record) {
  // Finds the slot by comparing record addresses, then removes by index, so the check for an empty
  // slot applies here too. A record that is in no slot is ignored.
  for (int32_t i = 0; i < kVirtualEntitySlots; ++i)
    if (virtual_entity_slot(rdram, i) == record.address()) {
      call::virtual_entity_remove(rdram, i);
      return;
    }
}
GUEST_FUNCTION(guest::kSection3, 0x802D4434, virtual_entity_remove_record)

void virtual_entities_step(guest::Rdram rdram) {
  for (int32_t i = 0; i < kVirtualEntitySlots; ++i)
    if (const VirtualEntityRecord record = occupied_virtual_entity(rdram, i))
      call::entity_model_tick(rdram, record.modelId());
}
GUEST_FUNCTION(guest::kSection3, 0x802D2FCC, virtual_entities_step)

void virtual_entities_queue_world(guest::Rdram rdram) {
  // Models without the back-UI flag are handed to the draw queue; virtual_entities_draw_back_ui
  // below takes the others and draws them by a direct call.
  draw_pass(rdram, false,
            [rdram](int32_t id, FixedMatrix matrix) { call::entity_model_queue_draw(rdram, id, matrix.address()); });
}
GUEST_FUNCTION(guest::kSection3, 0x802D3028, virtual_entities_queue_world)

void virtual_entities_draw_back_ui(guest::Rdram rdram) {
  draw_pass(rdram, true,
            [rdram](int32_t id, FixedMatrix matrix) { call::draw_entity_model_E(rdram, id, matrix.address()); });
}
GUEST_FUNCTION(guest::kSection3, 0x802D31E0, virtual_entities_draw_back_ui)

int32_t SelectVirtualEntityList(guest::Rdram rdram, ScriptInstance, bool) {
  call::virtual_entity_list_select(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D3398, SelectVirtualEntityList)

int32_t MakeVirtualEntityInSlot(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t index = args.next_int();
  const guest::addr_t commands = args.next_address();
  // The returned record is dropped, so the script gets no sign of an index that was out of range.
  call::virtual_entity_make_in_slot(rdram, index, commands);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D33D4, MakeVirtualEntityInSlot)

namespace {

// (command list, out index): nothing is written when every slot is taken.
template <class Create>
int32_t make_in_first_empty(guest::Rdram rdram, ScriptInstance script, Create create) {
  ScriptArgs args(script);
  const guest::addr_t commands = args.next_address();
  const ScriptVar out = args.next_var();
  const int32_t index = first_empty_slot(rdram);
  if (index >= 0) {
    // Create runs only once a slot is found. On a full list the out variable keeps its old value,
    // so a script that needs to notice this must set it beforehand, for example to -1.
    prepare_slot(rdram, call::virtual_entity_slot_record(rdram, index), create(commands));
    out.set_int(index);
  }
  return kScriptDoneGoOn;
}

}  // namespace

// Shares all slot handling with MakeVirtualEntityWithParams; the two differ only in the function
// that creates the model.
int32_t MakeVirtualEntity(guest::Rdram rdram, ScriptInstance script, bool) {
  return make_in_first_empty(rdram, script,
                             [rdram](guest::addr_t commands) { return call::entity_model_create(rdram, commands); });
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D3474, MakeVirtualEntity)

int32_t MakeVirtualEntityWithParams(guest::Rdram rdram, ScriptInstance script, bool) {
  return make_in_first_empty(
      rdram, script, [rdram](guest::addr_t commands) { return call::entity_model_create_image(rdram, commands); });
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D354C, MakeVirtualEntityWithParams)

int32_t RemoveVirtualEntity(guest::Rdram rdram, ScriptInstance script, bool) {
  // The index may be out of range or name an empty slot; virtual_entity_remove then does nothing.
  call::virtual_entity_remove(rdram, ScriptArgs(script).next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D3624, RemoveVirtualEntity)

}  // namespace game

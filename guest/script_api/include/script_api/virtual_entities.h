#pragma once

// Virtual entities: script-placed entity models with a free transform (position, angles
// about x, y and z in degrees, scale) and a little motion state for the movers, in the 64
// slots of the current list (one list for the field, one for battle). Scripts name them
// by slot index; room and battle code reaches them through the plain functions below.

#include "data/script_api.h"
#include "game_data/matrix.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "script_interpreter/native.h"

namespace game {

struct VirtualEntityRecord : guest::Record<VirtualEntityRecord, 0x4C> {
  using Record::Record;
  GUEST_FIELD(int32_t, modelId, 0x00);  // the entity model shown; -1 = slot empty
  GUEST_SUBRECORD(Vec3f, position, 0x04);
  GUEST_SUBRECORD(Vec3f, angles, 0x10);
  GUEST_SUBRECORD(Vec3f, scaling, 0x1C);
  GUEST_SUBRECORD(Vec3f, goal, 0x28);
  GUEST_FIELD(float, travelDistance, 0x34);
  GUEST_FIELD(float, travelHeading, 0x38);
  GUEST_FIELD(float, travelSpeed, 0x3C);
  GUEST_FIELD(float, fallAccel, 0x40);
  GUEST_FIELD(float, verticalSpeed, 0x44);
  GUEST_FIELD(float, framesLeft, 0x48);
};

inline constexpr int32_t kVirtualEntitySlots = 64;
GUEST_DATA(guest::kNoSection, 0x802DB6C0, field_virtual_entities, guest::GlobalArray<uint32_t, 64>)
GUEST_DATA(guest::kNoSection, 0x802DB5C0, battle_virtual_entities, guest::GlobalArray<uint32_t, 64>)
// The guest address of the list in use, read anew on every use.
GUEST_DATA(guest::kNoSection, 0x802DB7C0, current_virtual_entities, guest::Global<uint32_t>)
// A model with this flag is drawn in the back-UI pass instead of the world pass.
inline constexpr uint32_t kEntityModelBackUi = 0x8;

// The slot's word in the current list.
inline guest::Field<uint32_t> virtual_entity_slot(guest::Rdram rdram, int32_t index) {
  return guest::Field<uint32_t>(rdram, data::current_virtual_entities(rdram) + 4 * static_cast<guest::addr_t>(index));
}

void virtual_entity_list_setup(guest::Rdram rdram);
void virtual_entity_list_select(guest::Rdram rdram);
VirtualEntityRecord virtual_entity_slot_record(guest::Rdram rdram, int32_t index);
VirtualEntityRecord virtual_entity_make_in_slot(guest::Rdram rdram, int32_t index, guest::addr_t commands);
int32_t virtual_entity_make(guest::Rdram rdram, guest::addr_t commands);
VirtualEntityRecord virtual_entity_make_with_params(guest::Rdram rdram, guest::addr_t commands);
void virtual_entity_remove(guest::Rdram rdram, int32_t index);
void virtual_entity_remove_record(guest::Rdram rdram, VirtualEntityRecord record);
void virtual_entities_step(guest::Rdram rdram);
void virtual_entities_queue_world(guest::Rdram rdram);
void virtual_entities_draw_back_ui(guest::Rdram rdram);

int32_t SelectVirtualEntityList(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t MakeVirtualEntityInSlot(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t MakeVirtualEntity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t MakeVirtualEntityWithParams(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t RemoveVirtualEntity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Transforms, flags and movers.
void virtual_entity_place_int(guest::Rdram rdram, int32_t index, int32_t x, int32_t y, int32_t z);
void virtual_entity_orient(guest::Rdram rdram, int32_t index, float x, float y, float z);
void virtual_entity_resize(guest::Rdram rdram, int32_t index, float x, float y, float z);
void virtual_entity_move_along_heading(guest::Rdram rdram, VirtualEntityRecord record, float distance, float heading);

int32_t PlaceVirtualEntity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t OrientVirtualEntity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ResizeVirtualEntity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadVirtualEntityPosition(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ChangeVirtualEntitySpeed(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ChangeVirtualEntityGravity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetVirtualEntityCommandList(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReplaceVirtualEntityFlags(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ToggleVirtualEntityFlagBits(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetVirtualEntityRenderMode(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SlideVirtualEntityTo(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t HopVirtualEntityTo(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t DropVirtualEntityToGround(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

#pragma once

// Animated model slots: 16 numbered slots, each a model animator built from node-tree
// data with a root position, rotation (degrees about x, y, z) and scale, stepped and
// drawn every frame by one render hook. One table for the field, one for battle; the
// natives work on the current one.

#include "data/script_api.h"
#include "game_data/matrix.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "script_interpreter/native.h"

namespace game {

struct AnimSlot : guest::Record<AnimSlot, 0x70> {
  using Record::Record;
  GUEST_FIELD(int32_t, animatorId, 0x00);  // -1 = free
  GUEST_SUBRECORD(Vec3f, rootPosition, 0x04);
  GUEST_SUBRECORD(Vec3f, rootRotation, 0x10);
  GUEST_SUBRECORD(Vec3f, rootScale, 0x1C);
  GUEST_SUBRECORD(FixedMatrix, rootMatrix, 0x28);  // rebuilt by every draw
  GUEST_FIELD(uint32_t, animScript, 0x68);         // the script last started through the natives
};

inline constexpr int32_t kAnimSlots = 16;
GUEST_DATA(guest::kNoSection, 0x802DADF0, field_anim_slots, guest::GlobalArray<uint32_t, 16>)
GUEST_DATA(guest::kNoSection, 0x802DADB0, battle_anim_slots, guest::GlobalArray<uint32_t, 16>)
// The guest address of the table in use, read anew on every use.
GUEST_DATA(guest::kNoSection, 0x802DAE30, current_anim_slots, guest::Global<uint32_t>)

// The record of slot index of the current table; a null record outside 0..15.
inline AnimSlot anim_slot(guest::Rdram rdram, int32_t index) {
  if (index < 0 || index >= kAnimSlots)
    return AnimSlot(rdram, 0);
  return AnimSlot(
      rdram, guest::load<uint32_t>(rdram, data::current_anim_slots(rdram) + 4 * static_cast<guest::addr_t>(index)));
}

void anim_slots_init(guest::Rdram rdram);
void anim_slots_select(guest::Rdram rdram);
void anim_slots_update(guest::Rdram rdram);
void anim_slots_draw(guest::Rdram rdram);

int32_t SelectAnimSlotTable(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t CreateAnimSlotModel(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t CreateAnimSlotMesh(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t RunAnimSlotScript(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t RunAnimSlotScriptAhead(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SwitchAnimSlotScript(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PlaceAnimSlot(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadAnimSlotPosition(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ShiftAnimSlot(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t OrientAnimSlot(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ResizeAnimSlot(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetAnimSlotDrawMode(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FreeAnimSlot(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ChangeAnimSlotFlags(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadAnimSlotNodePosition(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadAnimSlotNodeRotation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadAnimSlotNodePositionByIndex(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadAnimSlotNodeRotationByIndex(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ChangeAnimSlotNodeFlags(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

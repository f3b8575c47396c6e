#pragma once

// Map rooms: buildings of a room that the player enters through a door. A room script
// creates one `MapRoom` per building; its two triggers start the overlay's door scripts
// with the record in local word 1, and the door scripts drive the natives below: the
// record's state and script ids, the door's sound, the fade of the world outside, the
// entity, NPC and item-entity filters of the inside, and copies into local words.

#include "data/script_api.h"
#include "game_data/item_entities.h"
#include "guest/data.h"
#include "recomp/guest_record.h"
#include "script_api/room_overlay.h"
#include "script_interpreter/native.h"

namespace game {

struct MapRoom : guest::Record<MapRoom, 0x64> {
  using Record::Record;
  GUEST_FIELD(int32_t, state, 0x00);
  GUEST_FIELD(int32_t, flags, 0x04);  // low byte: door kind; 0x800: the second trigger reacts to touching
  GUEST_FIELD(int16_t, insideDrawGroup, 0x08);
  GUEST_FIELD(int16_t, savedDrawGroup, 0x0A);
  GUEST_ARRAY(float, pointB, 0x0C, 2);  // x, z
  GUEST_ARRAY(float, pointA, 0x14, 2);
  GUEST_ARRAY(float, pointACopy, 0x1C, 2);
  GUEST_ARRAY(float, pointBCopy, 0x24, 2);
  GUEST_ARRAY(int32_t, params, 0x2C, 4);
  GUEST_FIELD(int32_t, modelGroup, 0x3C);
  GUEST_ARRAY(int32_t, savedBackground, 0x40, 3);
  GUEST_ARRAY(int32_t, scriptIds, 0x4C, 4);
  GUEST_FIELD(uint32_t, insideNpcList, 0x5C);  // NPC ids ended by -1, or 0
  GUEST_FIELD(int32_t, doorCollider, 0x60);
};

inline constexpr int32_t kMapRoomTouchTrigger = 0x800;
// The door scripts of the overlay's data, started by the room's two triggers.
GUEST_DATA(kRoomOverlaySection, 0x802847D4, kDoorScriptFront, guest::addr_t)
GUEST_DATA(kRoomOverlaySection, 0x80284F80, kDoorScriptBack, guest::addr_t)
// While an NPC has this flag, it fades with the model blend colour.
inline constexpr uint32_t kNpcFadesWithOutside = 0x800000;

int32_t CreateMapRoom(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PlayRoomDoorSound(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t BindRoomFromLocal1(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StoreRoomInLocal1(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadRoomState(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t WriteRoomState(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StoreRoomScriptId(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AwaitRoomScriptEnd(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FadeRoomSurroundings(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t OverrideCameraBlendRate(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetEntityDrawFilter1(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetEntityDrawFilter2(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ClearEntityDrawFilter(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FadeNpcsOutsideRoom(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StopNpcRoomFade(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t EnterRoomItemGroup(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t LeaveRoomItemGroup(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t CopyRoomToLocals(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StepPlayerHalfwayToLocals(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

/*
 * Builds a room record for a door on the map and lets scripts drive what happens when the player
 * passes through it. CreateMapRoom fills the record and hands its address to two triggers. Most
 * natives then find the room through scratch word 1, so BindRoomFromLocal1 must load that word
 * before they run. FadeRoomSurroundings uses the same word as its counter, takes the room from
 * local word 1 instead, and leaves 255 behind; a script that fades has to bind the room again
 * before the next native that relies on the binding. Draw group, camera rate and NPC fading come
 * as pairs, one call to change and one to put back.
 */
#include "script_api/map_rooms.h"

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/script_interpreter.h"
#include "data/script_api.h"
#include "game_data/camera.h"
#include "game_data/entities.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "script_api/partner_natives.h"

namespace game {

namespace {

// The floor points in front of and behind a door, by door kind: offsets from the door's
// centre along its normal N = (nx, nz) and sideways, x += side_x * nz and z += side_z * nx.
struct DoorOffset {
  float along, side_x, side_z;
};
struct DoorKind {
  DoorOffset a, b;
};
// The index is the low byte of the room's flags. The a entries lie against the normal and the b
// entries along it. Kinds 5, 6 and 7 repeat 0, 1 and 2 with the sideways-shifted point 60 units
// out instead of 30; kind 4 has no sideways shift.
constexpr DoorKind kDoorKinds[] = {
    {{-30, 0, 0}, {30, -20, 20}},  {{-30, -20, -20}, {30, 0, 0}}, {{-30, 0, 0}, {30, 20, -20}},
    {{-30, 20, 20}, {30, 0, 0}},   {{-30, 0, 0}, {30, 0, 0}},     {{-30, 0, 0}, {60, -20, 20}},
    {{-60, -20, -20}, {30, 0, 0}}, {{-30, 0, 0}, {60, 20, -20}},
};

// With centre (100, 50), normal (0, 1) and kind 0, point a lands at (100, 20) and point b at (80,
// 80). With normal (1, 0), b lands at (130, 70): side_x is scaled by nz and side_z by nx, so the
// shift turns with the door.
void place_point(guest::Field<float> x, guest::Field<float> z, const DoorOffset& offset, float cx, float cz, float nx,
                 float nz) {
  x = cx + offset.along * nx + offset.side_x * nz;
  z = cz + offset.along * nz + offset.side_z * nx;
}

// Scratch word 1 is taken as an address without a test, so it must hold a room and not a fade
// counter.
MapRoom bound_room(ScriptInstance script) { return MapRoom(script.rdram(), script.scratch(1)); }

}  // namespace

// (flags, four parameters, door collider, second collider, model group, inside NPC list).
int32_t CreateMapRoom(guest::Rdram rdram, ScriptInstance script, bool) {
  const MapRoom room(rdram, call::game_alloc(rdram, MapRoom::kSize));
  room.state() = 0;
  ScriptArgs args(script);
  // The arguments are consumed in order, so these reads have to keep the sequence the scripts
  // write them in.
  const int32_t first = args.next_int();
  int32_t params[4];
  for (int32_t& p : params)
    p = args.next_int();
  const int32_t door = args.next_int();
  const int32_t second_collider = args.next_int();
  const int32_t model_group = args.next_int();
  const guest::addr_t npc_list = args.next_address();
  // The first argument packs two values: 0x3205 gives flags 0x205, whose low byte is door kind 5,
  // and inside draw group 3.
  room.flags() = first & 0xFFF;
  room.insideDrawGroup() = static_cast<int16_t>((first >> 12) & 0xF);
  // LeaveRoomItemGroup called before any EnterRoomItemGroup would therefore select group 0.
  room.savedDrawGroup() = 0;
  room.modelGroup() = model_group;
  for (int i = 0; i < 4; ++i)
    room.params(i) = params[i];
  room.doorCollider() = door;
  room.insideNpcList() = npc_list;
  if (params[2] != 0)
    room.flags() = first | kMapRoomTouchTrigger;

  {
    guest::Frame frame(rdram);
    // Each buffer holds three floats, x, y and z at offsets 0, 4 and 8. Only x and z are read
    // back, since the door points lie on the ground plane.
    const guest::addr_t centre = frame.bytes(12), normal = frame.bytes(12);
    call::get_collider_midpoint(rdram, door, centre, centre + 4, centre + 8);
    call::get_collider_normal(rdram, door, normal, normal + 4, normal + 8);
    const float cx = guest::load<float>(rdram, centre), cz = guest::load<float>(rdram, centre + 8);
    const float nx = guest::load<float>(rdram, normal), nz = guest::load<float>(rdram, normal + 8);
    const uint32_t kind = static_cast<uint32_t>(room.flags()) & 0xFF;
    // The test keeps the lookup inside the eight table entries, as the low byte can hold up to
    // 255.
    if (kind < std::size(kDoorKinds)) {
      place_point(room.pointA(0), room.pointA(1), kDoorKinds[kind].a, cx, cz, nx, nz);
      place_point(room.pointB(0), room.pointB(1), kDoorKinds[kind].b, cx, cz, nx, nz);
    }
  }
  // This must follow the placement above, because the copies take the finished points.
  for (int i = 0; i < 2; ++i) {
    room.pointACopy(i) = room.pointA(i);
    room.pointBCopy(i) = room.pointB(i);
  }
  // The colour is sampled once, here, and every later fade scales this copy. Scaling the camera's
  // current colour instead would compound from call to call and could not come back from black.
  const CameraRecord camera = cameras(rdram, 0);
  for (int i = 0; i < 3; ++i)
    room.savedBackground(i) = camera.background_color(i);

  call::create_script_trigger(rdram, data::kDoorScriptFront, kTriggerOnInteract, door, 0,
                              static_cast<int32_t>(room.address()), 3);
  // The flag is read from the record, so the parameter test above has to run first. The door
  // collider's own trigger is on interaction in either case.
  const int32_t second_event = (room.flags() & kMapRoomTouchTrigger) != 0 ? kTriggerOnWallTouch : kTriggerOnInteract;
  call::create_script_trigger(rdram, data::kDoorScriptBack, second_event, second_collider, 1,
                              static_cast<int32_t>(room.address()), 3);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80281CAC, CreateMapRoom)

// (sound): at the middle of the door collider.
int32_t PlayRoomDoorSound(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t sound = ScriptArgs(script).next_int();
  guest::Frame frame(rdram);
  const guest::addr_t centre = frame.bytes(12);
  call::get_collider_midpoint(rdram, bound_room(script).doorCollider(), centre, centre + 4, centre + 8);
  call::sound_play_positional(rdram, sound, 0, guest::load<float>(rdram, centre), guest::load<float>(rdram, centre + 4),
                              guest::load<float>(rdram, centre + 8));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x802822A8, PlayRoomDoorSound)

int32_t BindRoomFromLocal1(guest::Rdram, ScriptInstance script, bool) {
  // The address is not checked. It stays bound until something else writes scratch word 1.
  script.scratch(1) = static_cast<uint32_t>(script.localWords(1));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80282314, BindRoomFromLocal1)

int32_t StoreRoomInLocal1(guest::Rdram, ScriptInstance script, bool) {
  // Run this before a fade: it puts the room where FadeRoomSurroundings looks for it and where
  // BindRoomFromLocal1 can fetch it again afterwards.
  script.localWords(1) = static_cast<int32_t>(script.scratch(1));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80282868, StoreRoomInLocal1)

int32_t ReadRoomState(guest::Rdram, ScriptInstance script, bool) {
  // This overwrites local word 0, which is also the mode of FadeRoomSurroundings, so the mode has
  // to be set after the state has been read.
  script.localWords(0) = bound_room(script).state();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80282324, ReadRoomState)

int32_t WriteRoomState(guest::Rdram, ScriptInstance script, bool) {
  bound_room(script).state() = ScriptArgs(script).next_int();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80282338, WriteRoomState)

// (slot, id); the slot is not range-tested.
int32_t StoreRoomScriptId(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t slot = args.next_int();
  bound_room(script).scriptIds(slot) = args.next_int();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x802823B0, StoreRoomScriptId)

// (slot): waits for the script whose id the slot holds.
int32_t AwaitRoomScriptEnd(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t slot = ScriptArgs(script).next_int();
  // Blocking makes the interpreter call again, and each call looks the id up anew, so a slot
  // rewritten during the wait changes which script is awaited.
  return call::is_script_id_live(rdram, bound_room(script).scriptIds(slot)) == 1 ? kScriptBlocked : kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x8028236C, AwaitRoomScriptEnd)

// Local word 0 the mode (0 darkens the outside, anything else brightens it back, 3 also
// ends the tinting), local word 1 the room, local word 15 the inside's model group. The
// counter (scratch word 1) goes up by 32 a call and stops at 255: eight calls.
int32_t FadeRoomSurroundings(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const int32_t mode = script.localWords(0);
  const MapRoom room(rdram, static_cast<guest::addr_t>(script.localWords(1)));
  const auto group = static_cast<uint16_t>(script.localWords(15));
  if (isInitialCall) {
    // Only darkening turns the tinting on. Brightening works on the tint modes an earlier
    // darkening left in place.
    if (mode == 0)
      call::model_group_set_tint_modes(rdram, group, -1, 1, 1);
    script.scratch(1) = 0;
  }
  int32_t counter = static_cast<int32_t>(script.scratch(1)) + 32;
  // The eighth step would reach 256, which the cast to uint8_t below would turn into 0; the clamp
  // ends the fade at exactly 255.
  if (counter >= 256)
    counter = 255;
  script.scratch(1) = static_cast<uint32_t>(counter);
  // Alpha is the strength of the black. Mode 0 runs 32, 64, up to 224, then 255; the other modes
  // run 223, 191, down to 31, then 0.
  const int32_t alpha = mode == 0 ? counter : 255 - counter;
  call::set_model_blend_color(rdram, 0, 0, 0, static_cast<uint8_t>(alpha));
  const CameraRecord camera = cameras(rdram, 0);
  // A saved component of 200 becomes 200 * 223 / 255 = 174 on the first darkening call and 0 on
  // the last; brightening ends at 200 again. Multiplying first matters, as (255 - alpha) / 255
  // alone is 0 in integers until alpha reaches 0.
  for (int i = 0; i < 3; ++i)
    camera.background_color(i) = static_cast<int16_t>(room.savedBackground(i) * (255 - alpha) / 255);
  if (counter <= 254)
    return kScriptBlocked;
  // The tinting ends only after alpha 0 has been set, so the models do not jump in brightness.
  // Modes other than 0 and 3 leave the tint modes as they are.
  if (mode == 3)
    call::model_group_set_tint_modes(rdram, group, -1, 0, 1);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80282414, FadeRoomSurroundings)

// (rate): a rate of 0 or more replaces camera 0's blend rate, keeping the old one; a
// negative rate puts the kept one back.
int32_t OverrideCameraBlendRate(guest::Rdram rdram, ScriptInstance script, bool) {
  const float rate = ScriptArgs(script).next_float();
  const CameraRecord camera = cameras(rdram, 0);
  if (rate >= 0.0f) {
    // There is one place for the kept rate. A second override before the restore stores the first
    // override's rate there, and the original is lost; restoring twice just writes the same rate
    // again.
    data::savedCameraBlendRate(rdram) = camera.next_blend_speed();
    camera.next_blend_speed() = rate;
  } else {
    camera.next_blend_speed() = data::savedCameraBlendRate(rdram);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80282594, OverrideCameraBlendRate)

int32_t SetEntityDrawFilter1(guest::Rdram rdram, ScriptInstance, bool) {
  // The three filter natives write one shared word, so the latest call wins and nothing nests:
  // clearing goes to 0 whatever was set before.
  data::entity_visibility_mode(rdram) = 1;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x802825FC, SetEntityDrawFilter1)

int32_t SetEntityDrawFilter2(guest::Rdram rdram, ScriptInstance, bool) {
  data::entity_visibility_mode(rdram) = 2;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80282610, SetEntityDrawFilter2)

int32_t ClearEntityDrawFilter(guest::Rdram rdram, ScriptInstance, bool) {
  data::entity_visibility_mode(rdram) = 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80282624, ClearEntityDrawFilter)

// Every NPC but the partner fades with the outside, except those of the room's list.
int32_t FadeNpcsOutsideRoom(guest::Rdram rdram, ScriptInstance script, bool) {
  const guest::addr_t list = bound_room(script).insideNpcList();
  // No list means no NPC is touched. A list that starts with -1 is different: it names nobody
  // inside, so all the NPCs marked below keep fading.
  if (list == 0)
    return kScriptDoneGoOn;
  // Marking comes first and the list then takes its NPCs out again; in the reverse order the
  // inside NPCs would end up marked. Records whose flags are 0 are skipped, which also keeps the
  // new bit from making them nonzero.
  for (int32_t i = 0; i < kNpcSlots; ++i) {
    const NpcRecord npc = call::npc_by_list_index(rdram, i);
    if (npc.address() != 0 && npc.flags() != 0 && npc.npc_id() != kPartnerNpcId)
      npc.flags() |= kNpcFadesWithOutside;
  }
  // The list is a run of 32-bit ids closed by -1. An id with no NPC at the moment is passed over.
  for (guest::addr_t id = list; guest::load<int32_t>(rdram, id) != -1; id += 4) {
    const NpcRecord npc = call::find_npc_by_id_or_null(rdram, guest::load<int32_t>(rdram, id));
    if (npc.address() != 0)
      npc.flags() &= ~kNpcFadesWithOutside;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80282634, FadeNpcsOutsideRoom)

int32_t StopNpcRoomFade(guest::Rdram rdram, ScriptInstance script, bool) {
  // The same test as in FadeNpcsOutsideRoom, so a room without a list leaves the flags alone on
  // the way out too.
  if (bound_room(script).insideNpcList() == 0)
    return kScriptDoneGoOn;
  for (int32_t i = 0; i < kNpcSlots; ++i) {
    const NpcRecord npc = call::npc_by_list_index(rdram, i);
    // The list is not consulted: the bit is cleared on every NPC in use, the partner included,
    // which is harmless where it was not set.
    if (npc.address() != 0 && npc.flags() != 0)
      npc.flags() &= ~kNpcFadesWithOutside;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80282700, StopNpcRoomFade)

int32_t EnterRoomItemGroup(guest::Rdram rdram, ScriptInstance script, bool) {
  const MapRoom room = bound_room(script);
  // The current group has to be saved before it is replaced. Entering twice without leaving saves
  // the inside group over the outer one, and leaving then no longer returns to it.
  room.savedDrawGroup() = static_cast<int16_t>(data::item_render_group(rdram));
  data::item_render_group(rdram) = room.insideDrawGroup();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80282774, EnterRoomItemGroup)

int32_t LeaveRoomItemGroup(guest::Rdram rdram, ScriptInstance script, bool) {
  data::item_render_group(rdram) = bound_room(script).savedDrawGroup();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x802827A8, LeaveRoomItemGroup)

// Local word 2 the flags, 3 to 10 the four points truncated, 11 to 14 the parameters,
// 15 the model group.
int32_t CopyRoomToLocals(guest::Rdram, ScriptInstance script, bool) {
  const MapRoom room = bound_room(script);
  script.localWords(2) = room.flags();
  // Point B comes before point A, but the copies go A then B: words 3 and 4 hold B, 5 and 6 A, 7
  // and 8 the copy of A, 9 and 10 the copy of B.
  const float points[8] = {room.pointB(0),     room.pointB(1),     room.pointA(0),     room.pointA(1),
                           room.pointACopy(0), room.pointACopy(1), room.pointBCopy(0), room.pointBCopy(1)};
  for (int i = 0; i < 8; ++i)
    script.localWords(3 + i) = guest::trunc_w(points[i]);
  for (int i = 0; i < 4; ++i)
    script.localWords(11 + i) = room.params(i);
  // Word 15 is where FadeRoomSurroundings reads its group. Words 0 and 1, its mode and room, are
  // not touched here.
  script.localWords(15) = room.modelGroup();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x802827CC, CopyRoomToLocals)

// Moves the player half way to (local word 0, local word 2) on the ground plane.
int32_t StepPlayerHalfwayToLocals(guest::Rdram rdram, ScriptInstance script, bool) {
  const PlayerRecord player = player_record(rdram);
  // Each call halves what is left, so from 100 units away the gaps are 50, 25 and 12.5. It
  // finishes at once without snapping to the target, so the script has to repeat it. Word 2 must
  // be set after CopyRoomToLocals, which puts the flags there.
  player.pos_x() = player.pos_x() + (static_cast<float>(script.localWords(0)) - player.pos_x()) * 0.5f;
  player.pos_z() = player.pos_z() + (static_cast<float>(script.localWords(2)) - player.pos_z()) * 0.5f;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80282880, StepPlayerHalfwayToLocals)

}  // namespace game

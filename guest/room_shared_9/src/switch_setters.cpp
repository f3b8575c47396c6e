// Flag and switch setters, shared by the rooms and overlays that turn world switches on
// and off from their scripts.

#include "room_shared_9/switch_setters.h"

#include "game_data/battle_record.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/encounter_records.h"
#include "game_data/entities.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "hud_sprites/sprite_shading.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

using NoCopy = guest::NoCopyValues;

// Writes fixed values and single bits into shared game records so that scripts can turn things on
// and off. Flag functions change only their own bit by OR or AND with a mask, while the others
// overwrite the whole field and save no earlier value. Nearly every function lets the script go on
// at once; the camera blend hold blocks it instead. Records are looked up again on each call, so
// no pointer is kept between calls.
constexpr uint32_t kGlobalFlag80 = 0x80, kGlobalFlag40000 = 0x40000;
constexpr uint8_t kStatusSecondCharacter = 0x01, kStatusFlag4 = 0x04, kStatusFlag8 = 0x08, kStatusFlag10 = 0x10;
constexpr int8_t kOwnerPendingState = 3;
constexpr float kCamera0FieldOfView = 35.0f;
constexpr float kBlendComplete = 1.0f;

// The camera functions here all go through this accessor, so they act on camera 0 whichever camera
// is in use.
CameraRecord camera0(guest::Rdram rdram) { return cameras(rdram, 0); }
auto status_flags(guest::Rdram rdram) { return game_status(rdram).character_flags(); }

// The profile pointer is read again for every light; only the light's kind byte changes.
int32_t turn_off_sprite_lights(guest::Rdram rdram, int32_t count) {
  // The count is not checked against the profile, so callers must pass no more lights than it
  // holds.
  for (int32_t i = 0; i < count; ++i)
    shading_profile_current(rdram).light(i).flags() = 0;
  return kScriptDoneGoOn;
}

}  // namespace

int32_t EnableEntityDrawFilter(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  // A plain store of 1, not a count: one DisableEntityDrawFilter undoes any number of these calls.
  data::entity_visibility_mode(rdram) = 1;
  return kScriptDoneGoOn;
}

int32_t DisableEntityDrawFilter(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  data::entity_visibility_mode(rdram) = 0;
  return kScriptDoneGoOn;
}

int32_t SetOverlayFlagWord(guest::Rdram rdram, const OverlayFlagWordCopy& copy, ScriptInstance, bool) {
  // The address comes from the copy record, so each placement sets its own overlay's word. The
  // whole word is replaced, not one bit.
  guest::store<int32_t>(rdram, copy.flag_word, 1);
  return kScriptDoneGoOn;
}

int32_t ClearOverlayFlagWord(guest::Rdram rdram, const OverlayFlagWordCopy& copy, ScriptInstance, bool) {
  guest::store<int32_t>(rdram, copy.flag_word, 0);
  return kScriptDoneGoOn;
}

int32_t SetEquipmentByte0To1(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  // Sets the level outright, so a higher one would drop to 1.
  player_stats(rdram).boots_level() = 1;
  return kScriptDoneGoOn;
}

int32_t ClearHammerLevel(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  player_stats(rdram).hammer_level() = 0;
  return kScriptDoneGoOn;
}

int32_t SetPlayerDataByte0ATo1(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  player_stats(rdram).ability_6_granted() = 1;
  return kScriptDoneGoOn;
}

int32_t SetCurrentPartnerTo1(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  // Only the current partner field is written; the status flag that SetCurrentPartnerFromLocal
  // clears stays as it was.
  player_stats(rdram).current_partner() = 1;
  return kScriptDoneGoOn;
}

int32_t ClearCurrentPartner(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  player_stats(rdram).current_partner() = 0;
  return kScriptDoneGoOn;
}

int32_t SetCurrentPartnerFromLocal(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  // Bit 0x01 is cleared before the partner is stored and the other flags stay: 0x15 becomes 0x14.
  // The cast is there because ~ widens the byte to int.
  status_flags(rdram) &= static_cast<uint8_t>(~kStatusSecondCharacter);
  // The low byte of local word 0, unchecked.
  player_stats(rdram).current_partner() = static_cast<int8_t>(script.localWords(0) & 0xFF);
  return kScriptDoneGoOn;
}

int32_t SetBattleRecordByte8BTo2(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  battle_record(rdram).room_set_byte() = 2;
  return kScriptDoneGoOn;
}

// Despite its name, the owner id is used as a guest address here, so a script whose owner word is
// anything else would write to unrelated memory.
int32_t SetOwnerEnemyPendingState3(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  // Only scripts an enemy owns call it: the owner word is that enemy's record.
  EnemyRecord(rdram, static_cast<guest::addr_t>(script.ownerActorId().get())).battle_byte() = kOwnerPendingState;
  return kScriptDoneGoOn;
}

int32_t ClearGlobalFlag80(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  // The mask is an unsigned 32-bit word, so its complement keeps all the other bits without a
  // cast.
  data::game_flags(rdram) &= ~kGlobalFlag80;
  return kScriptDoneGoOn;
}

int32_t ClearGlobalFlag40000(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  data::game_flags(rdram) &= ~kGlobalFlag40000;
  return kScriptDoneGoOn;
}

int32_t SetGameStatusFlag4(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  // The status bits share one byte, so OR keeps those that other functions set, and a repeated
  // call changes nothing.
  status_flags(rdram) |= kStatusFlag4;
  return kScriptDoneGoOn;
}

int32_t SetGameStatusFlag8(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  status_flags(rdram) |= kStatusFlag8;
  return kScriptDoneGoOn;
}

int32_t SetGameStatusFlag10(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  status_flags(rdram) |= kStatusFlag10;
  return kScriptDoneGoOn;
}

int32_t ClearGameStatusFlag10(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  status_flags(rdram) &= static_cast<uint8_t>(~kStatusFlag10);
  return kScriptDoneGoOn;
}

int32_t SetCamera0Flag1000(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  camera0(rdram).flags() |= kCameraCentred;
  return kScriptDoneGoOn;
}

int32_t ClearCamera0Flag1000(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  // The complement is cut to 16 bits to match the mask type used for this field.
  camera0(rdram).flags() &= static_cast<uint16_t>(~kCameraCentred);
  return kScriptDoneGoOn;
}

int32_t SetCamera0SecondFlag1(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  // This is a bit of mode_control, a separate field from the flags that SetCamera0Flag1000
  // changes.
  camera0(rdram).mode_control() |= kCameraHoldVerticalFollow;
  return kScriptDoneGoOn;
}

int32_t ClearCamera0SecondFlag1(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  camera0(rdram).mode_control() &= static_cast<uint16_t>(~kCameraHoldVerticalFollow);
  return kScriptDoneGoOn;
}

int32_t SetCamera0FieldOfView35(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  camera0(rdram).fov_y() = kCamera0FieldOfView;
  return kScriptDoneGoOn;
}

int32_t HoldCamera0BlendComplete(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  // Blocking makes the script call this again, so progress is written back to 1.0 each time. The
  // function never releases the script, so something else has to end it.
  camera0(rdram).follow_progress() = kBlendComplete;
  return kScriptBlocked;
}

int32_t ClearScratchWord1(guest::Rdram, const NoCopy&, ScriptInstance script, bool) {
  // Scratch words belong to the running script, so other scripts are not affected.
  script.scratch(1) = 0;
  return kScriptDoneGoOn;
}

int32_t ClearScratchWord3(guest::Rdram, const NoCopy&, ScriptInstance script, bool) {
  script.scratch(3) = 0;
  return kScriptDoneGoOn;
}

int32_t TurnOffSpriteLights7(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  return turn_off_sprite_lights(rdram, kShadingLights);
}

int32_t TurnOffSpriteLights2(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  // Clears lights 0 and 1 only; later lights keep their flags.
  return turn_off_sprite_lights(rdram, 2);
}

}  // namespace game

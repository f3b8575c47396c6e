// Room load callbacks and message image set-ups, shared by the rooms that choose their
// player sprites or show pictures in their messages.

#include "room_shared_9/room_load_setups.h"

#include "calls/messages_items.h"
#include "game_data/game_status.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Answers room loading and message image requests. The load callbacks may write the battle sprite
// set into the game status, and all of them return 0 so that loading goes on. Several only report,
// with the copy's section, what was asked for and what happens in its place. The image functions
// are script calls and return script results, not load results.
constexpr int32_t kGoOnLoading = 0;

// The set is stored in the game status, not in the room. Callbacks that do not come through here
// leave the earlier choice as it was.
int32_t choose_sprite_set(guest::Rdram rdram, int8_t set) {
  game_status(rdram).battle_sprite_set() = set;
  return kGoOnLoading;
}

// These texts go to the warning in pairs: first what the room asks for, then what is done in its
// place.
constexpr char kAssetNames[] = "the room's shape and hit asset names";
constexpr char kKeepAssetNames[] = "keeps the default asset names";
constexpr char kBackgroundName[] = "the room's background name";
constexpr char kKeepBackground[] = "keeps the default background name";
constexpr char kPicture[] = "the room's picture";
constexpr char kNoImage[] = "sets up no message image";

constexpr int16_t kBackgroundEntry3 = 3, kBackgroundEntry4 = 4;

}  // namespace

int32_t room_init_sprite_set_1(guest::Rdram rdram, const guest::NoCopyValues&) { return choose_sprite_set(rdram, 1); }
int32_t room_init_sprite_set_2(guest::Rdram rdram, const guest::NoCopyValues&) { return choose_sprite_set(rdram, 2); }
int32_t room_init_sprite_set_3(guest::Rdram rdram, const guest::NoCopyValues&) { return choose_sprite_set(rdram, 3); }

// The sprite set is applied even though the asset names stay at their defaults, so only the names
// half of the callback is reported.
int32_t room_init_sprite_set_1_and_asset_names_stand_in(guest::Rdram rdram, const guest::StandInCopy& copy) {
  guest::warn_stand_in("room_init_sprite_set_1_and_asset_names", copy.section, kAssetNames, kKeepAssetNames);
  return choose_sprite_set(rdram, 1);
}
int32_t room_init_sprite_set_2_and_asset_names_stand_in(guest::Rdram rdram, const guest::StandInCopy& copy) {
  guest::warn_stand_in("room_init_sprite_set_2_and_asset_names", copy.section, kAssetNames, kKeepAssetNames);
  return choose_sprite_set(rdram, 2);
}
// The game status is left alone here: no sprite set is chosen.
int32_t room_init_asset_names_stand_in(guest::Rdram, const guest::StandInCopy& copy) {
  guest::warn_stand_in("room_init_asset_names", copy.section, kAssetNames, kKeepAssetNames);
  return kGoOnLoading;
}
// The background callbacks need the room's name only when entered through their entrance.
int32_t room_init_background_for_entry_4_stand_in(guest::Rdram rdram, const guest::StandInCopy& copy) {
  // Coming in by entry 4 gives the warning; by any other entry the callback does nothing but
  // return 0.
  if (game_status(rdram).entry() == kBackgroundEntry4)
    guest::warn_stand_in("room_init_background_for_entry_4", copy.section, kBackgroundName, kKeepBackground);
  return kGoOnLoading;
}
int32_t room_init_background_for_entry_3_stand_in(guest::Rdram rdram, const guest::StandInCopy& copy) {
  if (game_status(rdram).entry() == kBackgroundEntry3)
    guest::warn_stand_in("room_init_background_for_entry_3", copy.section, kBackgroundName, kKeepBackground);
  return kGoOnLoading;
}

int32_t LoadMessageImage150x105_stand_in(guest::Rdram, const guest::StandInCopy& copy, ScriptInstance, bool) {
  guest::warn_stand_in("LoadMessageImage150x105", copy.section, kPicture, kNoImage);
  return kScriptDoneGoOn;
}
// Returns kScriptDone where its two neighbours return kScriptDoneGoOn, so the three cannot be
// folded into one without changing how the script proceeds.
int32_t UseMessageImage32_stand_in(guest::Rdram, const guest::StandInCopy& copy, ScriptInstance, bool) {
  guest::warn_stand_in("UseMessageImage32", copy.section, kPicture, kNoImage);
  return kScriptDone;
}
int32_t UseMessageImage48_stand_in(guest::Rdram, const guest::StandInCopy& copy, ScriptInstance, bool) {
  guest::warn_stand_in("UseMessageImage48", copy.section, kPicture, kNoImage);
  return kScriptDoneGoOn;
}

// The table's address belongs to the copy, so each room shows its own pictures through the same
// code.
int32_t UseRoomMessageImageTable(guest::Rdram rdram, const RoomImageTableCopy& copy, ScriptInstance, bool) {
  call::msg_use_image_table(rdram, copy.table);
  return kScriptDoneGoOn;
}

}  // namespace game

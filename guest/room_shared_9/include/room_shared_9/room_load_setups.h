#pragma once

// Room load callbacks and message image set-ups: the callbacks with which rooms choose the
// player sprite set the sprite system loads for them (each at the start of its room
// overlay, returning 0 so that the loader goes on), and the script function with which two
// rooms install the message image table they carry.

#include "game_data/script_instance.h"
#include "guest/copy.h"
#include "guest/stand_in.h"

namespace game {

int32_t room_init_sprite_set_1(guest::Rdram rdram, const guest::NoCopyValues& copy);
int32_t room_init_sprite_set_2(guest::Rdram rdram, const guest::NoCopyValues& copy);
int32_t room_init_sprite_set_3(guest::Rdram rdram, const guest::NoCopyValues& copy);

// What a copy of UseRoomMessageImageTable has of its own: its room's table.
struct RoomImageTableCopy {
  guest::addr_t table;
};
// Installs the room's table of message images. Returns 2.
int32_t UseRoomMessageImageTable(guest::Rdram rdram, const RoomImageTableCopy& copy, ScriptInstance script,
                                 bool isInitialCall);

// Stand-ins at the rooms whose replacement names are not known (guest/stand_in.h): the
// callbacks that would name the room's own shape and hit assets or its background keep
// the loader's default names, the sprite set chosen where the callback chooses one, and
// return 0 so that the loader goes on. Each says once, the first time it runs in a room,
// that it stands in.
int32_t room_init_sprite_set_1_and_asset_names_stand_in(guest::Rdram rdram, const guest::StandInCopy& copy);
int32_t room_init_sprite_set_2_and_asset_names_stand_in(guest::Rdram rdram, const guest::StandInCopy& copy);
int32_t room_init_asset_names_stand_in(guest::Rdram rdram, const guest::StandInCopy& copy);
int32_t room_init_background_for_entry_4_stand_in(guest::Rdram rdram, const guest::StandInCopy& copy);
int32_t room_init_background_for_entry_3_stand_in(guest::Rdram rdram, const guest::StandInCopy& copy);
// Stand-ins at the rooms whose pictures are not known: the message image set-ups set up no
// image (the message image table stays as it is) and answer as the set-up does, 2, or 1 for
// the 32-pixel one.
int32_t LoadMessageImage150x105_stand_in(guest::Rdram rdram, const guest::StandInCopy& copy, ScriptInstance script,
                                         bool isInitialCall);
int32_t UseMessageImage32_stand_in(guest::Rdram rdram, const guest::StandInCopy& copy, ScriptInstance script,
                                   bool isInitialCall);
int32_t UseMessageImage48_stand_in(guest::Rdram rdram, const guest::StandInCopy& copy, ScriptInstance script,
                                   bool isInitialCall);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kRoomInitSpriteSet1Copies[] = {
#include "copies/room_init_sprite_set_1.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kRoomInitSpriteSet2Copies[] = {
#include "copies/room_init_sprite_set_2.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kRoomInitSpriteSet3Copies[] = {
#include "copies/room_init_sprite_set_3.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address) {section, address, {section}},
inline constexpr guest::CopyRow<guest::StandInCopy> kRoomInitSpriteSet1AndAssetNamesStandIns[] = {
#include "copies/room_init_sprite_set_1_and_asset_names_stand_in.inc"
};
inline constexpr guest::CopyRow<guest::StandInCopy> kRoomInitSpriteSet2AndAssetNamesStandIns[] = {
#include "copies/room_init_sprite_set_2_and_asset_names_stand_in.inc"
};
inline constexpr guest::CopyRow<guest::StandInCopy> kRoomInitAssetNamesStandIns[] = {
#include "copies/room_init_asset_names_stand_in.inc"
};
inline constexpr guest::CopyRow<guest::StandInCopy> kRoomInitBackgroundForEntry4StandIns[] = {
#include "copies/room_init_background_for_entry_4_stand_in.inc"
};
inline constexpr guest::CopyRow<guest::StandInCopy> kRoomInitBackgroundForEntry3StandIns[] = {
#include "copies/room_init_background_for_entry_3_stand_in.inc"
};
inline constexpr guest::CopyRow<guest::StandInCopy> kLoadMessageImage150x105StandIns[] = {
#include "copies/LoadMessageImage150x105_stand_in.inc"
};
inline constexpr guest::CopyRow<guest::StandInCopy> kUseMessageImage32StandIns[] = {
#include "copies/UseMessageImage32_stand_in.inc"
};
inline constexpr guest::CopyRow<guest::StandInCopy> kUseMessageImage48StandIns[] = {
#include "copies/UseMessageImage48_stand_in.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, table) {section, address, {table}},
inline constexpr guest::CopyRow<RoomImageTableCopy> kUseRoomMessageImageTableCopies[] = {
#include "copies/UseRoomMessageImageTable.inc"
};
#undef COPY_ROW

}  // namespace game

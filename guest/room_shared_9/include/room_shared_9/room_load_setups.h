#pragma once

// Room load callbacks and message image set-ups: the callbacks with which rooms choose the
// player sprite set the sprite system loads for them (each at the start of its room
// overlay, returning 0 so that the loader goes on), and the script function with which two
// rooms install the message image table they carry.

#include "game_data/script_instance.h"
#include "guest/copy.h"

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
#define COPY_ROW(section, address, table) {section, address, {table}},
inline constexpr guest::CopyRow<RoomImageTableCopy> kUseRoomMessageImageTableCopies[] = {
#include "copies/UseRoomMessageImageTable.inc"
};
#undef COPY_ROW

}  // namespace game

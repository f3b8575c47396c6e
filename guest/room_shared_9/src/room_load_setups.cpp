// Room load callbacks and message image set-ups, shared by the rooms that choose their
// player sprites or show pictures in their messages.

#include "room_shared_9/room_load_setups.h"

#include "calls/messages_items.h"
#include "game_data/game_status.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int32_t kGoOnLoading = 0;

int32_t choose_sprite_set(guest::Rdram rdram, int8_t set) {
  game_status(rdram).battle_sprite_set() = set;
  return kGoOnLoading;
}

}  // namespace

int32_t room_init_sprite_set_1(guest::Rdram rdram, const guest::NoCopyValues&) { return choose_sprite_set(rdram, 1); }
int32_t room_init_sprite_set_2(guest::Rdram rdram, const guest::NoCopyValues&) { return choose_sprite_set(rdram, 2); }
int32_t room_init_sprite_set_3(guest::Rdram rdram, const guest::NoCopyValues&) { return choose_sprite_set(rdram, 3); }

int32_t UseRoomMessageImageTable(guest::Rdram rdram, const RoomImageTableCopy& copy, ScriptInstance, bool) {
  call::msg_use_image_table(rdram, copy.table);
  return kScriptDoneGoOn;
}

}  // namespace game

#pragma once

// Room render hooks: the script functions with which rooms register a draw hook of their
// own (a mirrored room, a reflection), each placed right before the draw callback it
// registers, and two callbacks rooms hand to hooks.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a registering copy has of its own: its room's draw callback.
struct RoomDrawHookCopy {
  guest::addr_t draw_callback;
};
// Registers a hook without an update function drawing the room's callback, in the world
// pass or in the front UI pass; the hook's id goes into script array word 0. Returns 2.
int32_t AddRoomWorldDrawHook(guest::Rdram rdram, const RoomDrawHookCopy& copy, ScriptInstance script,
                             bool isInitialCall);
int32_t AddRoomFrontUIDrawHook(guest::Rdram rdram, const RoomDrawHookCopy& copy, ScriptInstance script,
                               bool isInitialCall);

// What a hook callback has of its own: the room word that holds the id it works on.
struct RoomIdWordCopy {
  guest::addr_t id_word;
};
// Advances the animator the room's word names.
void hook_update_room_animator(guest::Rdram rdram, const RoomIdWordCopy& copy);
// Draws the HUD element the room's word names.
void hook_draw_room_hud_element(guest::Rdram rdram, const RoomIdWordCopy& copy);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address, draw_callback) {section, address, {draw_callback}},
inline constexpr guest::CopyRow<RoomDrawHookCopy> kAddRoomWorldDrawHookCopies[] = {
#include "copies/AddRoomWorldDrawHook.inc"
};
inline constexpr guest::CopyRow<RoomDrawHookCopy> kAddRoomFrontUIDrawHookCopies[] = {
#include "copies/AddRoomFrontUIDrawHook.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, id_word) {section, address, {id_word}},
inline constexpr guest::CopyRow<RoomIdWordCopy> kHookUpdateRoomAnimatorCopies[] = {
#include "copies/hook_update_room_animator.inc"
};
inline constexpr guest::CopyRow<RoomIdWordCopy> kHookDrawRoomHudElementCopies[] = {
#include "copies/hook_draw_room_hud_element.inc"
};
#undef COPY_ROW

}  // namespace game

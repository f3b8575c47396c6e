// The rooms' render hook registrations and hook callbacks.

#include "room_shared_9/room_draw_hooks.h"

#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// The id is kept for the hook's later removal; a script without an array keeps none.
void keep_hook_id(guest::Rdram rdram, ScriptInstance script, int32_t id) {
  if (script.arrayAddress() != 0)
    guest::store<int32_t>(rdram, script.arrayAddress(), id);
}

}  // namespace

int32_t AddRoomWorldDrawHook(guest::Rdram rdram, const RoomDrawHookCopy& copy, ScriptInstance script, bool) {
  keep_hook_id(rdram, script, call::render_hook_add_world(rdram, 0, copy.draw_callback));
  return kScriptDoneGoOn;
}

int32_t AddRoomFrontUIDrawHook(guest::Rdram rdram, const RoomDrawHookCopy& copy, ScriptInstance script, bool) {
  keep_hook_id(rdram, script, call::render_hook_add_front_ui(rdram, 0, copy.draw_callback));
  return kScriptDoneGoOn;
}

void hook_update_room_animator(guest::Rdram rdram, const RoomIdWordCopy& copy) {
  call::update_model_animator(rdram, guest::load<int32_t>(rdram, copy.id_word));
}

void hook_draw_room_hud_element(guest::Rdram rdram, const RoomIdWordCopy& copy) {
  call::hud_element_draw(rdram, guest::load<int32_t>(rdram, copy.id_word));
}

}  // namespace game

// The kmr room of section 353: leaving the room into another game mode, and a save as
// if the player stood in a named map.

#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/messages_items.h"
#include "game_data/game_status.h"
#include "guest/frame.h"
#include "room_unique_1/kmr_scene_rooms.h"
#include "script_interpreter/native.h"

namespace game {

namespace kmr_s353_room {
constexpr int32_t kTransition = 4;
constexpr int16_t kSavingEntry = 4;
}  // namespace kmr_s353_room

int32_t kmr_s353_init(guest::Rdram) { return 1; }
GUEST_FUNCTION(kKmrS353Section, 0x80240000, kmr_s353_init)

int32_t kmr_s353_LeaveRoom(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    call::choose_map_transition(rdram, kmr_s353_room::kTransition);
    script.scratch(1) = 0;
  }
  // The overlay steps a copy of the progress halfword (the word's low half).
  guest::Frame frame(rdram);
  const guest::addr_t progress = frame.bytes(4);
  guest::store<uint16_t>(rdram, progress, static_cast<uint16_t>(script.scratch(1) & 0xFFFF));
  if ((call::update_exit_map_screen_overlay(rdram, progress) & 0xFFFF) == 0) {
    script.scratch(1) = guest::load<uint16_t>(rdram, progress);
    return kScriptBlocked;
  }
  call::switch_game_mode(rdram, 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKmrS353Section, 0x80240010, kmr_s353_LeaveRoom)

int32_t kmr_s353_SaveAtMap(guest::Rdram rdram, ScriptInstance, bool) {
  const GameStatusRecord status = game_status(rdram);
  const int16_t area = status.area(), room = status.room(), entry = status.entry();
  guest::Frame frame(rdram);
  const guest::addr_t found_area = frame.bytes(4), found_room = frame.bytes(4);
  call::find_map_indices_by_name(rdram, data::kmr_s353_save_map_name, found_area, found_room);
  status.area() = guest::load<int16_t>(rdram, found_area);
  status.room() = guest::load<int16_t>(rdram, found_room);
  status.entry() = kmr_s353_room::kSavingEntry;
  call::write_game_save(rdram, status.save_slot());
  status.area() = area;
  status.room() = room;
  status.entry() = entry;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKmrS353Section, 0x80240074, kmr_s353_SaveAtMap)

}  // namespace game

/*
 * Starts a map change by storing the destination in the game status, choosing a transition and
 * switching the game mode. Three natives share request_map_change and differ only in the form they
 * pass, which decides how the arguments are read; they return kScriptDone where the query natives
 * return kScriptDoneGoOn. The queries copy the entry, the room or a loaded-from-save answer out of
 * the same status record.
 */
#include "script_api/map_change.h"

#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/messages_items.h"
#include "calls/script_api.h"
#include "game_data/game_status.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

constexpr int16_t kMapChangeMode = 5;

}  // namespace

// The forms read (area, room, entry), (name, entry) or (name, entry, transition), in that order.
void request_map_change(guest::Rdram rdram, ScriptInstance script, int32_t form) {
  ScriptArgs args(script);
  const GameStatusRecord status = game_status(rdram);
  int16_t area, room;
  if (form == kMapChangeByIndices) {
    area = static_cast<int16_t>(args.next_int());
    room = static_cast<int16_t>(args.next_int());
  } else {
    // A name the catalogue does not hold leaves the lookup's halfwords as they were: the
    // destination stays the previous one.
    const guest::addr_t name = args.next_address();
    // The lookup writes its results through guest addresses, so they need guest memory: area in
    // the first halfword, room in the second.
    guest::Frame frame(rdram);
    const guest::addr_t indices = frame.bytes(4);
    guest::store<int16_t>(rdram, indices, status.area());
    guest::store<int16_t>(rdram, indices + 2, status.room());
    call::find_map_indices_by_name(rdram, name, indices, indices + 2);
    area = guest::load<int16_t>(rdram, indices);
    room = guest::load<int16_t>(rdram, indices + 2);
  }
  status.area() = area;
  status.room() = room;
  status.entry() = static_cast<int16_t>(args.next_int());
  // Only the transition form has a further argument to read; the other two use kind 0.
  const int32_t kind = form == kMapChangeByNameWithTransition ? args.next_int() : 0;
  // The kind is cut to a signed halfword and widened again, so 65535 becomes -1.
  call::choose_map_transition(rdram, static_cast<int32_t>(static_cast<int16_t>(kind)));
  // Comes last, so the destination and the transition are already set when the mode switches.
  call::switch_game_mode(rdram, kMapChangeMode);
}
GUEST_FUNCTION(guest::kSection3, 0x802CA304, request_map_change)

int32_t ChangeMapByName(guest::Rdram rdram, ScriptInstance script, bool) {
  call::request_map_change(rdram, script, kMapChangeByName);
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CA400, ChangeMapByName)

int32_t ChangeMapByNameWithTransition(guest::Rdram rdram, ScriptInstance script, bool) {
  call::request_map_change(rdram, script, kMapChangeByNameWithTransition);
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CA420, ChangeMapByNameWithTransition)

int32_t ChangeMapByIndices(guest::Rdram rdram, ScriptInstance script, bool) {
  call::request_map_change(rdram, script, kMapChangeByIndices);
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CA440, ChangeMapByIndices)

int32_t FetchEntryIndex(guest::Rdram rdram, ScriptInstance script, bool) {
  // request_map_change writes this same field, so after a request it already holds the new entry.
  ScriptArgs(script).next_var().set_int(game_status(rdram).entry());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CA460, FetchEntryIndex)

int32_t FetchMapIndex(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs(script).next_var().set_int(game_status(rdram).room());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CA490, FetchMapIndex)

int32_t FetchRoomLoadedFromSave(guest::Rdram rdram, ScriptInstance script, bool) {
  // Any nonzero load type is reported as 1.
  ScriptArgs(script).next_var().set_int(game_status(rdram).load_type() != 0 ? 1 : 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CA4C0, FetchRoomLoadedFromSave)

}  // namespace game

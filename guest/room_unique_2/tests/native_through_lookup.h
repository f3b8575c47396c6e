#pragma once

// The rooms' script functions and callbacks called through the lookup at their guest
// addresses, as the interpreter and the display-list code reach them.

#include "game_data/script_instance.h"
#include "guest/call.h"

namespace game::testing {

inline int32_t call_room_native(guest::Rdram rdram, guest::addr_t address, ScriptInstance script, bool initial) {
  return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script, initial);
}

inline void call_room_callback(guest::Rdram rdram, guest::addr_t address) {
  guest::call_pointer<void()>(rdram, address);
}

}  // namespace game::testing

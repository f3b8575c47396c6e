#pragma once

// The screen transitions that close the screen before a room change (and a few other
// state changes) and open it again after: the caller picks a kind, then calls the exit
// update once a frame with the address of its own s16 progress counter until it
// reports the screen closed, and the entry update until it reports it open. Both drive
// only the front screen overlay.

#include "data/messages_items.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"

namespace game {

// Kinds 0 to 16; any other value takes the default row.
GUEST_DATA(guest::kSection2, 0x8014C6F0, map_transition_kind, guest::Global<uint32_t>)

void choose_map_transition(guest::Rdram rdram, int32_t kind);
// 1 once the counter stood at 255 at the call, else 0.
int32_t update_exit_map_screen_overlay(guest::Rdram rdram, guest::addr_t progress);
// 1 once the counter stood at 0 at the call, else 0.
int32_t update_enter_map_screen_overlay(guest::Rdram rdram, guest::addr_t progress);

}  // namespace game

#pragma once

// The own code of five jan rooms: a model group shown by the floor the player stands on
// (jan_02), a count of listed items the player carries (jan_03), an entity tilted upright
// and the partner's scene started (jan_x525), a query of enemy 0 (jan_05), and the A
// button read outside two windows of x (jan_22).

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kJan02Section, 523);
GUEST_SECTION(kJan03Section, 524);
GUEST_SECTION(kJanX525Section, 525);
GUEST_SECTION(kJan05Section, 526);
GUEST_SECTION(kJan22Section, 540);

GUEST_DATA(kJan02Section, 0x80242BD8, jan_02_floor_state, guest::Global<int32_t>)
// Item ids, one a word, up to a 0 word.
GUEST_DATA(kJan03Section, 0x8024A5AC, jan_03_listed_items, guest::addr_t)
GUEST_DATA(kJanX525Section, 0x8024625C, jan_x525_scene_state, guest::Global<int32_t>)
// Past the room image: in the memory the overlay leaves for its uninitialised data.
GUEST_DATA(guest::kNoSection, 0x8024A290, jan_x525_scene_script, guest::Global<uint32_t>)

// Every frame: model group 9's flag 2 cleared once the player reaches floor 0x2E or 0x2B,
// set again once it reaches floor 10 or 13. Returns 0.
int32_t jan_02_ToggleModelGroupByFloor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t jan_03_Done(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (variable): the number of matching (item slot, listed item) pairs. Returns 2.
int32_t jan_03_CountListedItems(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The entity of local variable 10 turned from -30 to 0 degrees about x and z, one a
// call; 2 on the 31st call.
int32_t jan_x525_TiltEntity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Launches the partner's scene script beside the player, waits two calls, then turns the
// player and the partner; 2 on the fourth call.
int32_t jan_x525_StartPartnerScene(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local variable 0 := 1 when enemy 0 exists, else 0. Returns 2.
int32_t jan_05_HasEnemy0(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (a, b): local variable 8 := the A press bit when the player's x is more than 17 from
// both, else -1. Returns 2.
int32_t jan_22_ReadAOutsideWindows(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

#pragma once

// Small functions of the nok rooms: nok_01 tests an NPC's facing against the camera,
// shows and hides the status bar and steers the second sequence player; nok_11 tests the
// coins; nok_12 sets an enemy's word; nok_13 turns the player's place into an angle and
// answers its player-orbit monitor's events.

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kNok01Section, 436);
GUEST_SECTION(kNok11Section, 440);
GUEST_SECTION(kNok12Section, 441);
GUEST_SECTION(kNok13Section, 442);

// nok_01's variations of the second sequence player by index (signed halfwords), and
// nok_13's script that its orbit events start.
GUEST_DATA(kNok01Section, 0x80250810, kNok01Seq2Variations, guest::addr_t)
GUEST_DATA(kNok13Section, 0x80242134, kNok13OrbitScript, guest::addr_t)

// Script functions, all 2.
int32_t nok_01_Done(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (NPC id, out): 1 when the NPC faces away from the camera's view within 90 degrees.
int32_t nok_01_TestNpcFacingCamera(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t nok_01_ShowStatusBar(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t nok_01_HideStatusBar(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (unused): sequence 16 and its variations, slot 0 faded to 1.
int32_t nok_01_StartSeq2Sequence16(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (index): the table's variation selected and raised, lowered, or selected.
int32_t nok_01_SelectAndRaiseSeq2(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t nok_01_LowerSeq2(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t nok_01_SelectSeq2(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local word 0: 1 below 100 coins.
int32_t nok_11_TestFewerThan100Coins(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (NPC id, -1 for the script's own enemy; index; value).
int32_t nok_12_SetEnemyVar(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (out): the angle from (-364, -135) to the player.
int32_t nok_13_GetPlayerAngleFromPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The orbit monitor's callback: its state record (the point's x, y, z words first) and
// the event's code.
void nok_13_on_orbit_event(guest::Rdram rdram, guest::addr_t state, int32_t code);

}  // namespace game

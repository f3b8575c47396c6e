#pragma once

// Battle area s218's own functions (section 218): a sway of the script actor's vertical
// offset one step a call, an entity that grows out of nothing while it spins up, two
// flashes of the back screen overlay over the whole screen (30 and 20 frames), and a
// world entity made to react as though the player's hammer had struck it.

#include "data/battle_unique.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kS218AreaSection, 218);

// The sway's phase in whole degrees; nothing resets it.
GUEST_DATA(kS218AreaSection, 0x802187E4, b_area_s218_sway_phase, guest::Global<int32_t>)

// Moves the phase 9 degrees and sets the own actor's vertical offset to 3 sin(phase).
// Returns 2.
int32_t b_area_s218_SwayOwnActor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The entity named by local word 9 grows from scale 0 to 1 over 61 calls while it turns,
// eased in and out, through 1080 degrees about y; 0 until the last call, then 2.
int32_t b_area_s218_GrowSpinEntity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The full-screen back overlay (type 12, amount 150) for 30 calls, switched off on the
// 31st (type 255, amount -1), which returns 2.
int32_t b_area_s218_FlashScreen(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The same flash for 20 calls, switched off on the 21st.
int32_t ShowBackOverlayFlash(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Calls the contact handler of the entity named by local word 9 with the player's hammer
// contact on it, then leaves it in its after-hit state. Returns 2.
int32_t TriggerEntityHandler(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

#pragma once

// The scenes that boost, hide, charge or heal one actor over many frames: the camera
// turns to the actor, an effect rises over it, the actor hears of it through its event
// script, the result is applied with a second effect and named in a popup, and the
// function waits for the popup and the actor's reaction to end. One byte for the whole
// battle tells whether a scene is running, so that a script can wait for all of them.

#include "data/battle_script_api.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "guest/global.h"
#include "script_interpreter/native.h"

namespace game {

GUEST_DATA(guest::kNoSection, 0x8029FBD4, btl_sequence_running, guest::Global<uint8_t>)
// The heal scene's variant (0: message 31, otherwise 32), kept from its set-up.
GUEST_DATA(guest::kNoSection, 0x8029FBD0, btl_heal_variant, guest::Global<int32_t>)

int32_t BoostAttack(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t BoostDefense(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t VanishActor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ElectrifyActor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t HealActor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AwaitActorSequences(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

#pragma once

// The ninth partner overlay: whether the battle is a special-mode one, and the bob that
// makes the calling script's actor hover a pixel or two up and down.

#include "battle_partners/partner_overlay.h"
#include "data/battle_partners.h"
#include "guest/data.h"
#include "guest/global.h"

namespace game {

// The bob's angle in whole degrees, kept in the overlay's data: every load of the overlay
// starts it again from the cartridge's value.
GUEST_DATA(kBattlePartner9Section, 0x802382F8, partner9_bob_angle, guest::Global<int32_t>)

// Local 0 := 1 in a special-mode battle, else 0.
int32_t battle_partner9_IsSpecialBattle(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// One step of the bob of the script's owner: 20 calls make one cycle.
int32_t battle_partner9_BobStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

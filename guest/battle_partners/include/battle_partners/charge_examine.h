#pragma once

// The rest of the first partner overlay: the charge that the storing moves raise and an
// attack spends (the partner actor's `boost_mark` byte, 0 to 99, with a battle flag
// while a charge is held), the repeated attack whose chance shrinks with every roll, the
// look at an enemy (its message, the point and distance to view it from, and the panel
// effect on the screen) and two effect spawners. Each finishes in one call.

#include "battle_partners/partner_overlay.h"
#include "data/battle_actors.h"
#include "data/battle_partners.h"
#include "guest/data.h"
#include "guest/global.h"

namespace game {

// `flags1`: a charge is held.
inline constexpr uint32_t kBattleChargeHeld = 0x40000000;
inline constexpr int32_t kPartner1ChargeMax = 99;
// The moves that store a charge.
inline constexpr int16_t kPartner1FirstChargingMove = 134, kPartner1LastChargingMove = 136;

// Overlay data: the running repeat chance (initialised data, so every load of the
// overlay starts it again from the cartridge's value); then, past the image, the panel
// effect kept from its opening to its closing and whether the last charge found one.
GUEST_DATA(kBattlePartner1Section, 0x8023BB98, partner1_repeat_chance, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8023CDA0, partner1_panel_effect, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8023CDA4, partner1_charge_was_held, guest::Global<int32_t>)

// Battle code data: the message id of the look at each actor type (0: type 0's message).
// The view point's shifts by type are the first three bytes of the actor types' four-byte
// rows whose last byte shifts the shadow (`data::kActorShadowOffsets`).
GUEST_DATA(guest::kNoSection, 0x80282B98, actor_examine_messages, guest::GlobalArray<uint32_t, 256>)

// Local 0 := 99 when the repeated attack hits, 0 when it misses.
int32_t battle_partner1_RollRepeatChance(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local 0 := the message of the chosen target's type; the type is recorded as examined.
int32_t battle_partner1_GetExamineMessage(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Locals 0 and 1 (the target's position, put there by the script) become the point to
// view the chosen target from, local 3 the distance.
int32_t battle_partner1_GetTargetViewPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t battle_partner1_OpenPanelEffect(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t battle_partner1_ClosePanelEffect(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local 0 := 1 when a storing move is selected and the charge is full, else 0.
int32_t battle_partner1_IsChargeFull(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (x, y, z): a storing move raises the charge by 2; the charge's effect at the point.
int32_t battle_partner1_AddCharge(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t battle_partner1_ClearCharge(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local 0 := the charge held (0 when none is), which is spent.
int32_t battle_partner1_TakeCharge(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t battle_partner1_GetCharge(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (x, y, z, scale)
int32_t battle_partner1_SpawnEnergyEffect(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local 0 := 37 when the last charge found one held, else 36.
int32_t battle_partner1_GetChargeMessage(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

#pragma once

// The fifth partner overlay's aura, for the partner that glows: an effect of two variants
// kept on the partner's anchor point while a looping script runs (with a bob of the
// partner as the aura turns), the switches the partner's scripts turn it with, and the
// darkening of the scene's models.

#include "battle_partners/partner_overlay.h"
#include "data/battle_partners.h"
#include "guest/data.h"
#include "guest/global.h"

namespace game {

GUEST_DATA(guest::kNoSection, 0x8023C1B8, partner5_aura_running, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8023C1BC, partner5_aura_spin, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8023C1C0, partner5_aura_phase, guest::Global<int32_t>)  // whole degrees
GUEST_DATA(guest::kNoSection, 0x8023C1C4, partner5_aura_visible, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8023C1C8, partner5_aura_variant, guest::Global<int32_t>)  // 0 or 1
// The aura's instance of each variant; 0 while that variant is not shown.
GUEST_DATA(guest::kNoSection, 0x8023C1CC, partner5_aura_effect, guest::GlobalArray<uint32_t, 2>)

// The point effects are kept at: the partner's anchor, raised by its bob and 12 units.
struct Partner5Point {
  float x, y, z;
};
Partner5Point partner5_anchor_point(guest::Rdram rdram);

// 0 every frame while the aura runs, 2 once it was stopped.
int32_t battle_partner5_AuraEffectsLoop(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Stops the loop and frees both instances at once.
int32_t battle_partner5_StopAuraEffects(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t battle_partner5_StartAuraSpin(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t battle_partner5_StopAuraSpin(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t battle_partner5_ShowAura(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t battle_partner5_HideAura(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (variant)
int32_t battle_partner5_SetAuraVariant(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Every model of the scene tinted by the blend colour, black and clear.
int32_t battle_partner5_EnableModelTint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (alpha): how dark the tinted scene is, its low byte.
int32_t battle_partner5_SetModelTintAlpha(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

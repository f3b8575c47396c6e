#pragma once

// The fifth partner overlay's aura, for the partner that glows: an effect of two variants
// kept on the partner's anchor point while a looping script runs (with a bob of the
// partner as the aura turns), the switches the partner's scripts turn it with, and the
// darkening of the scene's models.

#include "battle_partners/partner_overlay.h"
#include "guest/global.h"

namespace game {

inline constexpr guest::Global<int32_t> partner5_aura_running{0x8023C1B8};
inline constexpr guest::Global<int32_t> partner5_aura_spin{0x8023C1BC};
inline constexpr guest::Global<int32_t> partner5_aura_phase{0x8023C1C0};  // whole degrees
inline constexpr guest::Global<int32_t> partner5_aura_visible{0x8023C1C4};
inline constexpr guest::Global<int32_t> partner5_aura_variant{0x8023C1C8};  // 0 or 1
// The aura's instance of each variant; 0 while that variant is not shown.
inline constexpr guest::GlobalArray<uint32_t, 2> partner5_aura_effect{0x8023C1CC};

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

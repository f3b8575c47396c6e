#pragma once

// The seventh partner overlay's power and boost functions: the power level a meter value
// gives at the partner's rank, the battle's best count of the second boost with the
// effect that grows on the player for it, and a burst of random effects at the partner.

#include "battle_partners/partner_overlay.h"
#include "data/battle_partners.h"
#include "guest/data.h"
#include "guest/global.h"

namespace game {

// The overlay's initialised data: the growth per frame of the effect on the player.
GUEST_DATA(kBattlePartner7Section, 0x8023D1B8, partner7_growth_step, guest::Global<double>)
// Working storage: the size the growing effect has reached.
GUEST_DATA(guest::kNoSection, 0x8023D1E0, partner7_growth_size, guest::Global<float>)

// The value the scripts hand these functions, and what they get back.
inline constexpr int32_t kPartner7ValueLocal = 10;
inline constexpr int32_t kPartner7FullLocal = 0;    // 1 when the meter reached 100
inline constexpr int32_t kPartner7LevelLocal = 15;  // the power level

int32_t battle_partner7_SpawnRandomEffect(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local 0 := the meter value (local 10) reached 100; local 15 := its level at the rank.
int32_t battle_partner7_PowerFromMeter(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t battle_partner7_FreeBattleEffect(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// 0 while the effect on the player grows, 2 once it is full size.
int32_t battle_partner7_GrowEffectStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Raises the battle's best count of the second boost to local 10.
int32_t battle_partner7_RecordBestCount(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

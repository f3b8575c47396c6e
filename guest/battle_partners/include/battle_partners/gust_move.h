#pragma once

// The seventh partner overlay's gust move. Before it each target gets a chance of being
// blown away, from its blueprint, its health and its status; while it runs, the partner
// breathes in and out (a charging and releasing cycle whose force feeds the meter), gust
// streaks fly across the field faster and more often the stronger the release, an
// effect beside the partner shows the charging and the targets that can be blown away
// spin. A roll then settles each target against the action command's result, and a
// per-frame function carries a target that was hit off the right edge of the field.
//
// The movement records as the move uses them: the partner's `heading` is its lean,
// `move_time` the frames left and `jump_kind` 1 while it charges; a carried target's
// `position` is its path, `pace` its speed and `move_time` the phase of its wobble.

#include "battle_partners/partner_overlay.h"
#include "data/battle_partners.h"
#include "guest/data.h"
#include "guest/global.h"

namespace game {

// The breath record the move works its cycle in (its address is in the overlay's data).
struct GustBreathRecord : guest::Record<GustBreathRecord, 0x74> {
  using Record::Record;
  // `phase`
  static constexpr int8_t kCharging = 0, kTurningToRelease = 1, kReleasing = 10, kTurningToCharge = 11;
  GUEST_FIELD(int16_t, fill, 0x44);  // 0 to 10000
  GUEST_FIELD(int16_t, spare_46, 0x46);
  GUEST_FIELD(int16_t, word_54, 0x54);
  GUEST_FIELD(int16_t, charge_start_level, 0x5A);  // -1: no charge yet
  GUEST_FIELD(int8_t, phase, 0x5C);
  GUEST_FIELD(uint8_t, turn_marker, 0x5D);  // 5 at each turn
  GUEST_FIELD(int16_t, force, 0x70);
  GUEST_FIELD(int16_t, level, 0x72);  // starts at 5000
};

// The overlay's initialised data.
GUEST_DATA(kBattlePartner7Section, 0x8023CCC0, partner7_breath_record, guest::Global<uint32_t>)  // a GustBreathRecord
GUEST_DATA(kBattlePartner7Section, 0x8023D1C0, partner7_slow_streak_size,
           guest::Global<double>)  // base size of the second streak
GUEST_DATA(kBattlePartner7Section, 0x8023D1C8, partner7_force_decay,
           guest::Global<double>)  // divisor of the force at each turn
GUEST_DATA(kBattlePartner7Section, 0x8023D1D0, partner7_wobble, guest::Global<double>)  // of a carried target

// Working storage. The chances, one per entry of the partner's target list: -1 excluded or
// already hit, 0 no chance or missed, otherwise the chance still to be rolled.
GUEST_DATA(guest::kNoSection, 0x8023D2D0, partner7_target_chances, guest::GlobalArray<int32_t, 24>)
GUEST_DATA(guest::kNoSection, 0x8023D330, partner7_carry_count, guest::Global<int32_t>)  // targets being carried off
GUEST_DATA(guest::kNoSection, 0x8023D334, partner7_gust_running, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8023D1E4, partner7_charge_effect, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8023D26C, partner7_lean, guest::Global<int32_t>)      // level / 100
GUEST_DATA(guest::kNoSection, 0x8023D270, partner7_strength, guest::Global<int32_t>)  // force / 100, at most 10
GUEST_DATA(guest::kNoSection, 0x8023D274, partner7_breath_mode,
           guest::Global<int32_t>)  // 1 charging, -1 releasing, 0 turning
GUEST_DATA(guest::kNoSection, 0x8023D278, partner7_breath_pace, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8023D280, partner7_fill_percent, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8023D284, partner7_breath_margin, guest::Global<int32_t>)

inline constexpr int32_t kPartner7NoChance = 0, kPartner7Excluded = -1;
inline constexpr int32_t kPartner7CarriedLocal = 10;  // the actor id a carry takes
inline constexpr int32_t kPartner7BlownAwayEvent = 22;

// Local 0 := the mean chance of the candidates, which every candidate then carries.
int32_t battle_partner7_ComputeTargetChances(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Settles the target at the partner's place in its target order: local 0 := its actor id
// when it is blown away, else 0 (or its table value when there was nothing to roll).
int32_t battle_partner7_RollTargetHit(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// 0 while the gust lasts, 2 at its end.
int32_t battle_partner7_GustAttackStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Carries the actor of local 10 off the field: 0 while carrying, 2 once it has left.
int32_t battle_partner7_BlowTargetAwayStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// 0 while any carry runs, 2 when none does.
int32_t battle_partner7_WaitFlagClear(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local 0 := 1 while the gust runs.
int32_t battle_partner7_GetResultFlag(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

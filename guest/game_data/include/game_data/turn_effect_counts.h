#pragma once

// The data of the display of the player's turn-limited effects (the effect instance in
// the battle record's `player_effects_display`): the count each one shows. The turn
// counts it mirrors are the battle record's; whoever changes one updates its count here.

#include "recomp/guest_record.h"

namespace game {

struct TurnEffectCounts : guest::Record<TurnEffectCounts, 0x28> {
  using Record::Record;
  GUEST_FIELD(int16_t, shown, 0x02);   // 1 while the display is drawn
  GUEST_FIELD(int16_t, first, 0x10);   // `player_follow_a_turns`
  GUEST_FIELD(int16_t, second, 0x1A);  // `player_follow_b_turns`
  GUEST_FIELD(int16_t, third, 0x24);   // `player_effect_11_turns`
};

}  // namespace game

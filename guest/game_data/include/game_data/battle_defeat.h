#pragma once

// A battle lost for good: the encounter's outcome is the defeat and the battle did not let
// the game go on after it. Such a defeat has chosen the map it leads to (the battle code's
// defeat map), which the game status holds as its destination.

#include "game_data/battle_record.h"
#include "game_data/encounter_records.h"

namespace game {

inline constexpr uint8_t kBattleOutcomeDefeat = 1;

inline bool battle_lost_for_good(guest::Rdram rdram) {
  return encounter_status(rdram).battle_outcome() == kBattleOutcomeDefeat &&
         (battle_record(rdram).flags1() & BattleRecord::kDefeatIsNotOver) == 0;
}

}  // namespace game

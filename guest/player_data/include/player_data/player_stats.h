#pragma once

// The player's persistent statistics and inventory, one record at a fixed address,
// saved and restored whole with the game. So far the fields the base code reads.

#include "guest/global.h"
#include "guest/record.h"

namespace game {

struct PlayerStatsRecord : guest::Record<PlayerStatsRecord, 0x428> {
  using Record::Record;
  GUEST_FIELD(int8_t, level, 0x009);
  GUEST_FIELD(int32_t, play_time, 0x2BC);  // in 1/60 s
};

inline constexpr guest::GlobalRecord<PlayerStatsRecord> player_stats{0x8010F290};

}  // namespace game

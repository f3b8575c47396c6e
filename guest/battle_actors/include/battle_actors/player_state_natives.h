#pragma once

// The small script functions of the player's and the partner's actions: what keeps the
// player from acting, the partner's presence, the gear levels and a chance roll, battle
// flag bits, a fixed popup and a rating, a status on the script's own actor, and a
// weighted random answer that leans on the player's health.

#include "guest/global.h"
#include "recomp/guest_record.h"

namespace game {

// One answer of the response lists and its weight.
struct WeightedResponse : guest::Record<WeightedResponse, 0x8> {
  using Record::Record;
  GUEST_FIELD(int32_t, weight, 0x0);
  GUEST_FIELD(int32_t, value, 0x4);
};

struct ResponseList : guest::Record<ResponseList, 0x40> {
  using Record::Record;
  static constexpr int32_t kEntries = 8;
  GUEST_SUBRECORDS(WeightedResponse, entries, 0x0, kEntries);
};

// List 0 is taken with weight `fixed_weight` against `health_weight`; otherwise the
// player's HP share picks lists 1 (a quarter or less) to 4 (above three quarters).
struct ResponseTable : guest::Record<ResponseTable, 0x144> {
  using Record::Record;
  static constexpr int32_t kLists = 5;
  GUEST_FIELD(int16_t, fixed_weight, 0x0);
  GUEST_FIELD(int16_t, health_weight, 0x2);
  GUEST_SUBRECORDS(ResponseList, lists, 0x4, kLists);
};
inline constexpr guest::GlobalRecord<ResponseTable> btl_response_table{0x80280FC0};

// Battle flags 1 bits these functions set and clear.
inline constexpr uint32_t kBattleFlags1Bit40000 = 0x40000;
inline constexpr uint32_t kBattleFlags1BitsE000 = 0xE000;

}  // namespace game

// The random slot countdown, one shared source of the battle areas that carry it.

#include "battle_shared_2/slot_countdown.h"

#include <array>

#include "calls/boot_core.h"
#include "game_data/battle_record.h"
#include "game_data/player_stats.h"
#include "script_interpreter/native.h"

namespace game {

namespace slot_countdown {

constexpr int32_t kFree = -1;
constexpr int32_t kSlots = 3, kLevels = 3;
constexpr int32_t kShortestCount = 2, kCountSpread = 2;  // 2, 3 or 4
constexpr int32_t kSlot2First = 364, kSlot2Second = 79;

// Slot 0's and slot 1's values: a first and a second word per equipment level.
struct SlotValues {
  guest::addr_t first, second;
};
SlotValues values_of(const SlotCountdownCopy& copy, int32_t slot, int32_t level) {
  const guest::addr_t block = copy.slot_values + 4 * static_cast<uint32_t>(2 * kLevels * slot);
  const guest::addr_t first = block + 4 * static_cast<uint32_t>(level);
  return {first, first + 4 * kLevels};
}

}  // namespace slot_countdown

int32_t StartRandomSlotCountdown(guest::Rdram rdram, const SlotCountdownCopy& copy, ScriptInstance script, bool) {
  BattleRecord battle = battle_record(rdram);
  std::array<int32_t, slot_countdown::kSlots> free{};
  int32_t count = 0;
  for (int32_t slot = 0; slot < slot_countdown::kSlots; ++slot)
    if (battle.script_countdowns(slot) == slot_countdown::kFree)
      free[count++] = slot;
  // The game draws a position in an empty list that names no slot; nothing is armed then.
  if (count == 0)
    return kScriptDoneGoOn;
  const int32_t countdown = call::random_number(rdram, slot_countdown::kCountSpread) + slot_countdown::kShortestCount;
  const int32_t slot = free[call::random_number(rdram, count - 1)];
  battle.script_countdowns(slot) = static_cast<int8_t>(countdown);
  ScriptArgs args(script);
  const ScriptVar first = args.next_var(), second = args.next_var();
  if (slot == 2) {
    first.set_int(slot_countdown::kSlot2First);
    second.set_int(slot_countdown::kSlot2Second);
    return kScriptDoneGoOn;
  }
  const PlayerStatsRecord stats = player_stats(rdram);
  const int32_t level = slot == 0 ? stats.hammer_level() : stats.boots_level();
  // No hammer yet (-1) reads as level 0 rather than the word before the table.
  const slot_countdown::SlotValues words = slot_countdown::values_of(copy, slot, level < 0 ? 0 : level);
  first.set_int(guest::load<int32_t>(rdram, words.first));
  second.set_int(guest::load<int32_t>(rdram, words.second));
  return kScriptDoneGoOn;
}

}  // namespace game

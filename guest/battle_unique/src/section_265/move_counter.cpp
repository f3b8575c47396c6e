// Section 265's move: its use counter, and the best count the player data keeps of it.

#include "battle_unique/move_effects.h"
#include "data/battle_unique.h"
#include "game_data/player_stats.h"
#include "guest/data.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// The first word after the overlay's image; the overlay's own reset clears it.
GUEST_DATA(guest::kNoSection, 0x802A4020, move_counter, guest::Global<int32_t>)

// The player data's counter that keeps the best count.
constexpr int32_t kMoveCounterBest = 6;

}  // namespace

int32_t IncrementMoveCounter(guest::Rdram rdram, ScriptInstance, bool) {
  data::move_counter(rdram) += 1;
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kMoveOverlay265, 0x802A11A4, IncrementMoveCounter)

// The best count read unsigned; a negative counter never beats it.
int32_t RecordMoveCounterBest(guest::Rdram rdram, ScriptInstance, bool) {
  const guest::Field<int16_t> best = player_stats(rdram).stat_counters(kMoveCounterBest);
  const int32_t counter = data::move_counter(rdram);
  if (static_cast<int32_t>(static_cast<uint16_t>(best.get())) < counter)
    best = static_cast<int16_t>(counter);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kMoveOverlay265, 0x802A11C0, RecordMoveCounterBest)

}  // namespace game

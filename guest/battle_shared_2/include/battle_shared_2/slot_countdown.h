#pragma once

// The random slot countdown of three battle areas: arms one of the battle's free script
// countdown slots, at random, with a count of 2 to 4, and hands its script the slot's
// two values, those of slots 0 and 1 by the levels of the player's hammer and boots.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a copy has of its own: its area's twelve words of slot values (slot 0's first
// and second value by hammer level, then slot 1's by boots level).
struct SlotCountdownCopy {
  guest::addr_t slot_values;
};

// (first, second: variables) the chosen slot's two values. With no slot free it arms
// nothing and writes nothing. Returns 2.
int32_t StartRandomSlotCountdown(guest::Rdram rdram, const SlotCountdownCopy& copy, ScriptInstance script,
                                 bool isInitialCall);

// The copies (the game's data counts none of them), from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, slot_values) {section, address, {slot_values}},
inline constexpr guest::CopyRow<SlotCountdownCopy> kStartRandomSlotCountdownCopies[] = {
#include "copies/StartRandomSlotCountdown.inc"
};
#undef COPY_ROW

}  // namespace game

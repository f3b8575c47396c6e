/*
 * Blinks a battle part white after a hit. While the part's flash mode is 1, part_flash_on picks a
 * pattern from the recorded damage on a restart, then counts flash_frame down and turns each
 * counter value into the white flag. Reaching 0 marks the pattern as ending, and the next call
 * clears the flag and resets the mode. Between calls all of this state lives in the part's render
 * record.
 */
#include "battle_actors/part_flash.h"

#include <iterator>

#include "battle_actors/part_appearance.h"
#include "calls/battle_actors.h"
#include "game_data/battle_record.h"

namespace game {

namespace {

struct FlashStart {
  int8_t pattern;
  // For the table patterns this is the last index, 8 of nine entries or 14 of fifteen;
  // apply_flash_row ignores a counter beyond the table.
  int8_t frames;
};
// By damage class.
constexpr FlashStart kFlashStarts[] = {{kFlashSingle, 1}, {kFlashShort, 8}, {kFlashLong, 14}, {kFlashLong, 14}};

// Whether the pattern is white at each counter value (index = counter).
constexpr bool kShortWhite[] = {false, true, true, false, false, true, true, false, false};
// Read from the high end down: from 14, white falls on 12-11, 8-7 and 4-3, three blinks.
constexpr bool kLongWhite[] = {false, false, false, true, true, false, false, true,
                               true,  false, false, true, true, false, false};

// Counter 0 ends the pattern (the flag stays); other counters within the table set it.
void apply_flash_row(PartRenderRecord rr, const bool* white, int32_t rows, int8_t t) {
  if (t < 0 || t >= rows)
    return;
  if (t == 0)
    rr.flash_pattern() = kFlashEnding;
  else
    rr.white() = white[t] ? kFlashWhite : 0;
}

}  // namespace

// The result indexes the four rows of kFlashStarts: damage 4 gives 1, 8 gives 2, 9 gives 3, and
// negative damage gives 0.
int32_t flash_pattern_for_damage(guest::Rdram rdram, int32_t) {
  const int16_t damage = battle_record(rdram).hit_damage();
  if (damage < 3)
    return 0;
  if (damage < 5)
    return 1;
  return damage < 9 ? 2 : 3;
}
GUEST_FUNCTION(kBattleSection, 0x80254250, flash_pattern_for_damage)

void step_part_flash(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw, int32_t no_advance) {
  if ((part.flags() & ActorPartRecord::kNoRender) != 0)
    return;
  switch (part.render().flash_mode()) {
    case 0:
      call::part_flash_reset(rdram, npc_sprite, part);
      break;
    case 1:
      call::part_flash_on(rdram, npc_sprite, part, yaw, no_advance);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kBattleSection, 0x8025CCC8, step_part_flash)

void part_flash_reset(guest::Rdram, int32_t, ActorPartRecord part) {
  const PartRenderRecord rr = part.render();
  if (rr.flash_restart() != 0)
    rr.flash_restart() = 0;
  rr.white() = 0;
}
GUEST_FUNCTION(kBattleSection, 0x8025CD28, part_flash_reset)

void part_flash_on(guest::Rdram rdram, int32_t, ActorPartRecord part, int32_t, int32_t no_advance) {
  const PartRenderRecord rr = part.render();
  if (rr.flash_restart() != 0) {
    const FlashStart start = kFlashStarts[call::flash_pattern_for_damage(rdram, 0)];
    rr.flash_pattern() = start.pattern;
    rr.flash_frame() = start.frames;
    rr.white() = 0;
    rr.flash_restart() = 0;
  }
  // Runs one call after the counter reached 0, so the last flag value lasts for one more draw.
  if (rr.flash_pattern() == kFlashEnding) {
    rr.white() = 0;
    call::reset_part_flash_mode(rdram, part);
  }
  const int8_t t = rr.flash_frame();
  switch (rr.flash_pattern()) {
    case kFlashShort:
      apply_flash_row(rr, kShortWhite, std::size(kShortWhite), t);
      break;
    case kFlashSingle:
      // From a start of 1, the first call is dark and this second one is white.
      if (t == 0) {
        rr.white() = kFlashWhite;
        rr.flash_pattern() = kFlashEnding;
        return;
      }
      rr.white() = 0;
      break;
    case kFlashLong:
      apply_flash_row(rr, kLongWhite, std::size(kLongWhite), t);
      break;
    default:
      return;
  }
  // no_advance holds only the counter; a restart or an ending above still takes place.
  if (no_advance == 0)
    rr.flash_frame() -= 1;
}
GUEST_FUNCTION(kBattleSection, 0x8025CD40, part_flash_on)

}  // namespace game

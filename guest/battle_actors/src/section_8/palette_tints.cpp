// Palette tints and position twitches: modes 3 and 8 scale every channel by constant
// factors, mode 5 halves them and twitches the part sideways, mode 7 brightens it on two
// draws of every thirteen and twitches it up and down.

#include "battle_actors/palette_adjust.h"
#include "calls/boot_core.h"
#include "palette_work.h"

namespace game {

namespace {

constexpr int16_t kTwitchTableEnd = 255;

// Each channel loses its lowest bit, so 31 becomes 15 and 1 becomes 0, while the alpha bit passes
// through. A colour of 0xFFFF comes out as 0x7BDF.
uint16_t halve_colour(uint16_t c) {
  using namespace palette_work;
  return build(red(c) >> 1, green(c) >> 1, blue(c) >> 1, alpha(c));
}
uint16_t brighten_colour(uint16_t c) {
  using namespace palette_work;
  // Adds 4 and stops at 31: 27 gives 31, while 28 would give 32, which no longer fits five bits.
  // build masks a channel to eight bits, not five, so without the stop a bright blue would carry
  // into the green bits.
  const auto up = [](uint32_t channel) { return channel + 4 >= 32 ? 31u : channel + 4; };
  return build(up(red(c)), up(green(c)), up(blue(c)), alpha(c));
}

// Buffer i := the scaled entry i for every present entry below the count.
void scale_all(guest::Rdram rdram, PartRenderRecord rr, guest::GlobalArray<double, 3> factors) {
  const double fr = factors(rdram, 0), fg = factors(rdram, 1), fb = factors(rdram, 2);
  for (int32_t i = 0; i < rr.palette_count(); ++i)
    palette_work::fill_buffer(rdram, rr, i, palette_work::entry(rdram, rr, i),
                              [=](uint16_t c) { return palette_work::scale(c, fr, fg, fb); });
}

// While the timer is 0 or below, the offset takes entry -timer of the table; at the
// table's end it goes back to 0 for a random pause.
void twitch_step(guest::Rdram rdram, PartRenderRecord rr, guest::Field<int16_t> offset, guest::addr_t table,
                 int32_t no_advance) {
  // The timer is read before the countdown below, so timer 0 takes entry 0, -1 entry 1 and -2
  // entry 2. A draw that does not advance keeps the timer and shows the same entry again.
  const int16_t t = rr.palette_timer();
  if (t <= 0) {
    const int16_t value = guest::load<int16_t>(rdram, table + 2u * static_cast<uint32_t>(-t));
    offset = value;
    // The end mark has just been written to the offset, so it must be replaced by 0 before the
    // caller draws. The positive timer then leaves the offset at 0 until the countdown is back at
    // 0, where entry 0 starts the next run.
    if (value == kTwitchTableEnd) {
      offset = 0;
      rr.palette_timer() = static_cast<int16_t>(call::random_number(rdram, 60) + 30);
    }
  }
  if (no_advance == 0)
    rr.palette_timer() -= 1;
}

}  // namespace

void adjust_palettes_scale_a(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                             guest::addr_t matrix, int32_t) {
  const PartRenderRecord rr = part.render();
  if (rr.palette_restart() != 0) {
    palette_work::capture(rdram, npc_sprite, part);
    rr.palette_step() = 0;
    rr.palette_restart() = 0;
  }
  palette_work::point_slots(rr);
  // The buffers are refilled from the captured entries on every call, not from their own last
  // contents, so the scaling does not build up from draw to draw.
  scale_all(rdram, rr, data::palette_scale_a_factors);
  // A restart sets the step to 0, which lets the part be drawn. With a step other than 0 or 1 the
  // buffers are still filled, but this mode draws nothing.
  if (rr.palette_step() == 0 || rr.palette_step() == 1)
    palette_work::draw_adjusted(rdram, npc_sprite, part, yaw, matrix);
}
GUEST_FUNCTION(kBattleSection, 0x80259AAC, adjust_palettes_scale_a)

void adjust_palettes_halve_shift_x(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                                   guest::addr_t matrix, int32_t no_advance) {
  const PartRenderRecord rr = part.render();
  if (rr.palette_restart() != 0) {
    // The player sprite's first two entries are taken as present.
    palette_work::capture(rdram, npc_sprite, part, npc_sprite != 0 ? 0 : 2);
    rr.palette_step() = 0;
    rr.palette_counter() = 0;
    // Timer 0 makes the twitch begin at the table's first entry on this same draw.
    rr.palette_timer() = 0;
    rr.palette_restart() = 0;
  }
  palette_work::point_slots(rr);
  for (int32_t i = 0; i < rr.palette_count(); ++i)
    palette_work::fill_buffer(rdram, rr, i, palette_work::entry(rdram, rr, i), halve_colour);
  twitch_step(rdram, rr, part.draw_offset(0), data::palette_shift_x_table.address, no_advance);
  palette_work::draw_adjusted(rdram, npc_sprite, part, yaw, matrix);
}
GUEST_FUNCTION(kBattleSection, 0x8025A2C4, adjust_palettes_halve_shift_x)

void adjust_palettes_blink_shift_y(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                                   guest::addr_t matrix, int32_t no_advance) {
  const PartRenderRecord rr = part.render();
  if (rr.palette_restart() != 0) {
    palette_work::capture(rdram, npc_sprite, part);
    rr.palette_step() = 0;
    rr.palette_timer() = 0;
    // Starting at 10 makes the first draw a bright one. The counter then runs 10, 11, 12, 13 and
    // on from 1 to 9: thirteen advancing draws, bright at 10 and 12.
    rr.palette_counter() = 10;
    rr.palette_restart() = 0;
  }
  for (int32_t i = 0; i < rr.palette_count(); ++i)
    palette_work::fill_buffer(rdram, rr, i, palette_work::entry(rdram, rr, i), brighten_colour);
  palette_work::point_slots(rr);
  // Returning here also leaves the twitch timer and the blink counter where they are.
  if (rr.palette_step() != 0 && rr.palette_step() != 1)
    return;
  twitch_step(rdram, rr, part.draw_offset(1), data::palette_shift_y_table.address, no_advance);
  const int16_t c = rr.palette_counter();
  if (c == 10 || c == 12) {
    palette_work::draw_adjusted(rdram, npc_sprite, part, yaw, matrix);
  } else {
    // The reset to 0 comes before the increment below, so the next advancing draw finds 1.
    if (c == 13)
      rr.palette_counter() = 0;
    palette_work::draw_default(rdram, npc_sprite, part, yaw, matrix);
  }
  if (no_advance == 0)
    rr.palette_counter() += 1;
}
GUEST_FUNCTION(kBattleSection, 0x8025A74C, adjust_palettes_blink_shift_y)

void adjust_palettes_scale_b(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                             guest::addr_t matrix, int32_t) {
  const PartRenderRecord rr = part.render();
  if (rr.palette_restart() != 0) {
    palette_work::capture(rdram, npc_sprite, part);
    rr.palette_step() = 0;
    rr.palette_counter() = 0;
    rr.palette_restart() = 0;
  }
  scale_all(rdram, rr, data::palette_scale_b_factors);
  palette_work::point_slots(rr);
  palette_work::draw_adjusted(rdram, npc_sprite, part, yaw, matrix);
}
GUEST_FUNCTION(kBattleSection, 0x8025AA80, adjust_palettes_scale_b)

}  // namespace game

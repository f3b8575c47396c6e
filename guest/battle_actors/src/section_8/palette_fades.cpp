// Palette fades: modes 12 and 13 fade the base set or set 1 into set 2 once, after a
// delay; modes 14 and 15 cycle palette slot 0 between palettes A and B (hold A, fade to
// B, hold B, fade back); mode 16 runs the four phases on the first set, fading from set
// A toward set B in both fades. The counter holds the blend weight times 100.

#include <algorithm>

#include "battle_actors/palette_adjust.h"
#include "game_data/battle_record.h"
#include "palette_work.h"

namespace game {

namespace {

// Advancing draws for which the start palettes stand before the fade begins.
constexpr int16_t kFadeDelay = 10;
// Ten steps complete the fade: nine give 23040, weight 230, and the tenth is capped at 25500,
// weight 255.
constexpr int32_t kFadeDelayStep = 2560;
// Weight 255 times 100. It also fits the signed 16-bit counter, whose limit is 32767.
constexpr int32_t kWeightFull = 25500;
constexpr int32_t kSpecialModePlayerPalettesPerSet = 4;

// Dividing drops the hundredths: a counter of 2560 gives weight 25.
int32_t fade_weight(PartRenderRecord rr) { return rr.palette_counter() / 100; }
bool fade_complete(int32_t w) { return (w & 0xFF) == 255; }

void raise_weight(PartRenderRecord rr, int32_t step) {
  // The sum is made in 32 bits and capped before it is narrowed; 25500 + 25600 would not fit the
  // counter.
  rr.palette_counter() = static_cast<int16_t>(std::min(rr.palette_counter() + step, kWeightFull));
}

// The weight step of a fade lasting `duration` advancing draws. A duration of 0 has no
// step; it is taken as a fade that completes in one draw.
int32_t fade_step_for(int16_t duration) { return duration == 0 ? 25600 : 25600 / duration; }

// Gives the field itself, so callers can also write a phase's duration through it.
guest::Field<int16_t> phase_duration(PartRenderRecord rr, int32_t phase) {
  return rr.palette_params(kPaletteParamPhase0 + phase);
}

// Restart of the cycles: every palette copied, every slot pointed at its buffer.
void restart_cycle(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part) {
  const PartRenderRecord rr = part.render();
  palette_work::capture(rdram, npc_sprite, part);
  for (int32_t i = 0; i < rr.palette_count(); ++i) {
    rr.draw_palettes(i) = palette_work::buffer(rr, i, 0).address();
    palette_work::copy_buffer(rdram, rr, i, palette_work::entry(rdram, rr, i));
  }
}

// The four-phase cycle of modes 14 to 16; `fade` blends the buffers for phase 1 or 3.
template <class Fade>
void run_cycle(PartRenderRecord rr, int32_t no_advance, Fade fade) {
  // The checks run in phase order on the live step, so one draw can end a hold and make the first
  // fade step. With a hold of 0 no draw is spent waiting.
  if (rr.palette_step() == 0 && no_advance == 0) {
    if (rr.palette_timer() == 0) {
      rr.palette_counter() = 0;
      rr.palette_step() = 1;
    } else {
      rr.palette_timer() -= 1;
    }
  }
  if (rr.palette_step() == 1) {
    if (no_advance == 0)
      raise_weight(rr, fade_step_for(phase_duration(rr, 1)));
    // Blends even when no_advance is set, at the unchanged weight, so a repeated draw shows the
    // same colours.
    fade(1, fade_weight(rr));
    if (fade_complete(fade_weight(rr))) {
      // The full weight has already been blended, so the buffers hold the end of the fade
      // throughout the hold.
      rr.palette_step() = 2;
      rr.palette_timer() = phase_duration(rr, 2);
    }
  }
  const int8_t phase = rr.palette_step();
  // The draw that completes the fade also counts here: with a duration of 3 it takes the timer to
  // 2, two more draws bring it to 0, and the next starts the second fade.
  if (phase == 2 && no_advance == 0) {
    if (rr.palette_timer() == 0) {
      rr.palette_counter() = 0;
      rr.palette_step() = 3;
    } else {
      rr.palette_timer() -= 1;
    }
  }
  if (rr.palette_step() == 3) {
    if (no_advance == 0)
      raise_weight(rr, fade_step_for(phase_duration(rr, 3)));
    fade(3, fade_weight(rr));
    if (fade_complete(fade_weight(rr))) {
      // Phase 0 was tested at the top, so its timer is first looked at on the next draw.
      rr.palette_step() = 0;
      rr.palette_timer() = phase_duration(rr, 0);
    }
  }
}

// The cast makes a negative step large, so -1 becomes 255 and is not drawn.
bool cycle_drawn(PartRenderRecord rr) { return static_cast<uint8_t>(rr.palette_step()) <= 3; }

}  // namespace

void adjust_palettes_fade_to_set2(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                                  guest::addr_t matrix, int32_t no_advance, int32_t variant) {
  const PartRenderRecord rr = part.render();
  if (rr.palette_restart() != 0) {
    palette_work::capture(rdram, npc_sprite, part);
    if (npc_sprite != 0) {
      palette_work::set_palettes_per_set(rdram, npc_sprite, part);
    } else {
      // The player sprite's set size depends on the battle mode, and a wrong size would shift the
      // start of each later set.
      const bool special = (battle_record(rdram).flags2() & BattleRecord::kSpecialMode) != 0;
      rr.palettes_per_set() =
          static_cast<int8_t>(special ? kSpecialModePlayerPalettesPerSet : palette_work::kPlayerPalettesPerSet);
    }
    for (int32_t i = 0; i < rr.palette_count(); ++i) {
      rr.draw_palettes(i) = palette_work::buffer(rr, i, 0).address();
      palette_work::copy_buffer(rdram, rr, i, palette_work::entry(rdram, rr, i));
    }
    const int32_t n = rr.palettes_per_set();
    // Replaces the first n copies with set 1, so the delay already shows the palettes the fade
    // starts from.
    if (variant == 1) {
      for (int32_t i = 0; i < n; ++i)
        palette_work::copy_buffer(rdram, rr, i, palette_work::entry(rdram, rr, n + i));
    }
    rr.palette_timer() = kFadeDelay;
    rr.palette_counter() = 0;
    rr.palette_step() = 0;
    rr.palette_restart() = 0;
  }
  const int32_t n = rr.palettes_per_set();
  if (rr.palette_step() == 0) {
    // Stays true when no_advance is set. During the delay the counter is still 0, so such a draw
    // blends at weight 0 and leaves the timer alone.
    bool blend = true;
    if (no_advance == 0) {
      if (rr.palette_timer() != 0) {
        rr.palette_timer() -= 1;
        blend = false;
      } else {
        raise_weight(rr, kFadeDelayStep);
      }
    }
    if (blend) {
      const int32_t w = fade_weight(rr);
      const int32_t from_set = variant == 1 ? 1 : 0;
      // Only the first n buffers are blended; further ones keep their plain copies. With n at 6
      // and variant 1, buffer 0 goes from entry 6 to entry 12.
      for (int32_t i = 0; i < n; ++i)
        palette_work::blend_buffer(rdram, rr, i, palette_work::entry(rdram, rr, from_set * n + i),
                                   palette_work::entry(rdram, rr, 2 * n + i), w);
      if (fade_complete(w))
        rr.palette_step() = 1;
    }
  }
  palette_work::point_slots(rr);
  if (static_cast<uint8_t>(rr.palette_step()) <= 1)
    palette_work::draw_adjusted(rdram, npc_sprite, part, yaw, matrix);
}
GUEST_FUNCTION(kBattleSection, 0x8025B5C0, adjust_palettes_fade_to_set2)

void adjust_palettes_cycle_pair(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                                int32_t variant, guest::addr_t matrix, int32_t no_advance) {
  const PartRenderRecord rr = part.render();
  if (rr.palette_restart() != 0) {
    restart_cycle(rdram, npc_sprite, part);
    // Spreads the one given duration: a first value of 20 becomes 0, 20, 20, 20, so the first fade
    // starts without a hold. This uses up the first value, which must be written again before
    // another restart in this variant.
    if (variant == 0) {
      const int16_t duration = phase_duration(rr, 0);
      for (int32_t phase = 1; phase < 4; ++phase)
        phase_duration(rr, phase) = duration;
      phase_duration(rr, 0) = 0;
    }
    rr.palette_counter() = 0;
    rr.palette_step() = 0;
    rr.palette_restart() = 0;
    // Has to follow the spreading above, which changes the phase 0 duration.
    rr.palette_timer() = phase_duration(rr, 0);
  }
  // Looked up on each draw, so a changed parameter takes effect without a restart.
  const guest::addr_t a = palette_work::entry(rdram, rr, rr.palette_params(kPaletteParamA));
  const guest::addr_t b = palette_work::entry(rdram, rr, rr.palette_params(kPaletteParamB));
  run_cycle(rr, no_advance, [&](int32_t phase, int32_t w) {
    // Swapping the two ends lets the weight rise from 0 in both fades.
    if (phase == 1)
      palette_work::blend_buffer(rdram, rr, 0, a, b, w);
    else
      palette_work::blend_buffer(rdram, rr, 0, b, a, w);
    rr.draw_palettes(0) = palette_work::buffer(rr, 0, 0).address();
  });
  if (cycle_drawn(rr))
    palette_work::draw_adjusted(rdram, npc_sprite, part, yaw, matrix);
}
GUEST_FUNCTION(kBattleSection, 0x8025BAA0, adjust_palettes_cycle_pair)

void adjust_palettes_cycle_set_pair(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                                    guest::addr_t matrix, int32_t no_advance) {
  const PartRenderRecord rr = part.render();
  if (rr.palette_restart() != 0) {
    restart_cycle(rdram, npc_sprite, part);
    // The player sprite takes its six palettes a set here as in the other set modes.
    palette_work::set_palettes_per_set(rdram, npc_sprite, part);
    rr.palette_counter() = 0;
    rr.palette_step() = 0;
    rr.palette_restart() = 0;
    rr.palette_timer() = phase_duration(rr, 0);
  }
  const int32_t n = rr.palettes_per_set();
  const int32_t set_a = rr.palette_params(kPaletteParamA), set_b = rr.palette_params(kPaletteParamB);
  // The phase is ignored, so the second fade begins again near set A instead of running back from
  // set B. Sets are numbered from 0: with n at 6, set 2 begins at entry 12.
  run_cycle(rr, no_advance, [&](int32_t, int32_t w) {
    for (int32_t i = 0; i < n; ++i) {
      palette_work::blend_buffer(rdram, rr, i, palette_work::entry(rdram, rr, n * set_a + i),
                                 palette_work::entry(rdram, rr, n * set_b + i), w);
      rr.draw_palettes(i) = palette_work::buffer(rr, i, 0).address();
    }
  });
  if (cycle_drawn(rr))
    palette_work::draw_adjusted(rdram, npc_sprite, part, yaw, matrix);
}
GUEST_FUNCTION(kBattleSection, 0x8025C120, adjust_palettes_cycle_set_pair)

}  // namespace game

// The palette modes of the NPC drawing: their setters, the per-draw state machines and
// the colour blend.

#include "game_states/npc_palswap.h"

#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "data/game_states.h"
#include "hud_sprites/sprites.h"
#include "npc_palettes.h"
#include "recomp/main_section.h"

namespace game {

namespace {

constexpr uint32_t kPaletteListEnd = 0xFFFFFFFF;
constexpr uint8_t kCycleEnd = 0xFF;
constexpr int32_t kColours = 16;
constexpr int32_t kFadePhaseRest = 0, kFadePhaseUp = 1, kFadePhaseHold = 2, kFadePhaseDown = 3;

// Two alphas of 255 give 255, and two of 128 give 128 * 128 / 255 = 64. The product is formed
// before the division so that the integer result keeps its precision.
int32_t draw_alpha(NpcRecord npc) { return npc.base_alpha() * npc.frame_alpha() / 255; }

uint32_t translucency(int32_t alpha) { return alpha < 255 ? kSpriteTranslucent : 0; }

guest::addr_t list_entry(guest::Rdram rdram, NpcRecord npc, int32_t p) {
  // Entries are 32-bit guest addresses, so entry 3 lies 12 bytes into the list. The index is not
  // checked against palette_count; callers must stay inside the list.
  return guest::load<uint32_t>(rdram, npc.palette_list() + 4u * static_cast<uint32_t>(p));
}

// Copies list entry p into copy i; an entry of 0 leaves the copy as it is.
void copy_palette(guest::Rdram rdram, NpcRecord npc, int32_t p, int32_t i) {
  const guest::addr_t palette = list_entry(rdram, npc, p);
  if (palette == 0)
    return;
  // Copies lie back to back, 16 colours of 2 bytes each, so copy 2 fills colours 32 to 47.
  for (int32_t c = 0; c < kColours; ++c)
    npc.palette_copy_colour(kColours * i + c) = guest::load<uint16_t>(rdram, palette + 2u * static_cast<uint32_t>(c));
}

// Copy i := list[from] toward list[to] by t, and pointer i at it; like a copy, a blend
// from or to an entry of 0 leaves the copy's colours as they are.
void blend_palette(guest::Rdram rdram, NpcRecord npc, int32_t i, int32_t from, int32_t to, int32_t t) {
  const guest::addr_t a = list_entry(rdram, npc, from), b = list_entry(rdram, npc, to);
  for (int32_t c = 0; c < kColours && a != 0 && b != 0; ++c) {
    const auto offset = 2u * static_cast<uint32_t>(c);
    npc.palette_copy_colour(kColours * i + c) = call::npc_blend_rgba5551(
        rdram, guest::load<uint16_t>(rdram, a + offset), guest::load<uint16_t>(rdram, b + offset), t);
  }
  npc.palette_pointer(i) = npc.palette_copy(i);
}

void point_at_copies(NpcRecord npc) {
  // The count is a byte from the last scan; the second bound keeps the pointers inside the fixed
  // array of copies.
  for (int32_t i = 0; i < npc.palette_count() && i < kNpcPaletteCopies; ++i)
    npc.palette_pointer(i) = npc.palette_copy(i);
}

void draw_with_copies(guest::Rdram rdram, NpcRecord npc, int32_t yaw, guest::addr_t matrix) {
  // NPCs on a player sprite have no sprite instance of their own to pass on, so the palette modes
  // draw nothing for them; only the plain mode does.
  if ((npc.flags() & kNpcPlayerSprite) != 0)
    return;
  const int32_t alpha = draw_alpha(npc);
  // With kSpriteOwnPalettes the renderer receives the address of the pointer array, not of one
  // palette, so the pointers must be set before this call.
  call::npc_sprite_render(rdram,
                          static_cast<uint32_t>(npc.sprite_instance()) | kSpriteOwnPalettes | translucency(alpha), yaw,
                          alpha, npc.palette_pointer(0).address(), matrix);
}

// Advances the fade accumulator by one draw of a fade lasting `duration` draws; the
// weight reached. A duration of 0 completes the fade at once.
int32_t advance_fade(NpcRecord npc, int16_t duration) {
  // A duration of 10 gives a step of 2560, so the weight returned is 25 after the first draw and
  // 51 after the second.
  const int32_t step = duration == 0 ? kBlendFull : 25600 / duration;
  const int32_t blend = npc.palswap_blend() + step;
  // The sum is held in 32 bits and capped before it is narrowed, since a nearly full accumulator
  // plus a large step would not fit in 16 bits.
  npc.palswap_blend() = static_cast<int16_t>(blend > kBlendFull ? kBlendFull : blend);
  return npc.palswap_blend() / 100;
}

// Modes 2 to 4: rest on A, fade up to B, hold B, fade down to A, and again; mode 4 fades
// palette 3 from A2 to B2 alongside palette 0.
void step_fade(guest::Rdram rdram, NpcRecord npc, bool pair) {
  // Swapping the two ends lets the weight climb to 255 in both directions: going up it leads from
  // A to B, going down from B to A.
  const auto fade = [&](int32_t t, bool up) {
    blend_palette(rdram, npc, 0, up ? npc.palswap_index_a() : npc.palswap_index_b(),
                  up ? npc.palswap_index_b() : npc.palswap_index_a(), t);
    if (pair)
      blend_palette(rdram, npc, 3, up ? npc.palswap_index_a2() : npc.palswap_index_b2(),
                    up ? npc.palswap_index_b2() : npc.palswap_index_a2(), t);
  };
  // Each phase's test sees what the ones before it changed in this call.
  if (npc.palswap_state() == kFadePhaseRest) {
    // A rest time of 3 uses up three calls here; the fourth finds 0 and already makes the first
    // step of the fade up.
    if (npc.palswap_timer() != 0) {
      npc.palswap_timer() -= 1;
      return;
    }
    npc.palswap_blend() = 0;
    npc.palswap_state() = kFadePhaseUp;
  }
  if (npc.palswap_state() == kFadePhaseUp) {
    const int32_t t = advance_fade(npc, npc.palswap_fade_up_time());
    fade(t, true);
    // Only the full weight of 255 ends the phase. The same call then enters the hold, so a hold
    // time of 3 shows pure B for three draws, the finishing one included. With a hold time of 0
    // the fade down starts in this very call.
    if (t != 255)
      return;
    npc.palswap_state() = kFadePhaseHold;
    npc.palswap_timer() = npc.palswap_hold_time().get();
  }
  if (npc.palswap_state() == kFadePhaseHold) {
    if (npc.palswap_timer() != 0) {
      npc.palswap_timer() -= 1;
      return;
    }
    // The accumulator still stands at its cap from the fade up; without this reset the fade down
    // would finish in one draw.
    npc.palswap_blend() = 0;
    npc.palswap_state() = kFadePhaseDown;
  }
  if (npc.palswap_state() == kFadePhaseDown) {
    const int32_t t = advance_fade(npc, npc.palswap_fade_down_time());
    fade(t, false);
    // The rest timer is loaded for the next call, because the rest test above has already been
    // passed in this one.
    if (t == 255) {
      npc.palswap_state() = kFadePhaseRest;
      npc.palswap_timer() = npc.palswap_rest_time().get();
    }
  }
}

void fade_draw(guest::Rdram rdram, NpcRecord npc, int32_t yaw, bool own_times, bool pair, guest::addr_t matrix) {
  // One-time set-up after a mode change. The list must be known before the scan, and the scan
  // before the loop, whose bound it sets. Copy i starts out as list entry i.
  if (npc.palswap_restart() != 0) {
    if ((npc.flags() & kNpcPlayerSprite) == 0)
      npc.palette_list() = call::sprite_palette_list(rdram, npc.sprite_id());
    scan_palette_list(rdram, npc);
    for (int32_t i = 0; i < npc.palette_count(); ++i) {
      npc.palette_pointer(i) = npc.palette_copy(i);
      copy_palette(rdram, npc, i, i);
    }
    // Mode 2 has a single time: a rest time of 20 becomes 20 for the fade up, the hold and the
    // fade down, with no rest in between. Since the rest time is consumed, the timing has to be
    // set again before another restart.
    if (!own_times) {
      const int16_t t = npc.palswap_rest_time();
      npc.palswap_rest_time() = 0;
      npc.palswap_fade_up_time() = t;
      npc.palswap_hold_time() = t;
      npc.palswap_fade_down_time() = t;
    }
    npc.palswap_blend() = 0;
    npc.palswap_state() = kFadePhaseRest;
    npc.palswap_restart() = 0;
    // This must follow the redistribution above, which may just have set the rest time to 0.
    npc.palswap_timer() = npc.palswap_rest_time().get();
  }
  step_fade(rdram, npc, pair);
  // The cast turns a negative state into a large number, so one comparison rejects everything
  // outside the four phases.
  if (static_cast<uint8_t>(npc.palswap_state().get()) <= kFadePhaseDown)
    draw_with_copies(rdram, npc, yaw, matrix);
}

void set_mode(NpcRecord npc, int32_t mode, int8_t restart) {
  if (mode == npc.palswap_mode())
    return;
  // Only one earlier mode is remembered. The restart value is left for the next draw, which does
  // the set-up; the draws here test it for non-zero only, so 1 and -1 both trigger it.
  npc.palswap_previous_mode() = npc.palswap_mode().get();
  npc.palswap_mode() = static_cast<int8_t>(mode);
  npc.palswap_state() = 0;
  npc.palswap_restart() = restart;
}

}  // namespace

void scan_palette_list(guest::Rdram rdram, NpcRecord npc) {
  int32_t count = 0;
  if (npc.palette_list() != 0) {
    // Entries of 0 are counted like others; only the end marker or the number of copies stops the
    // scan. A null list gives a count of 0.
    while (count < kNpcPaletteCopies && list_entry(rdram, npc, count) != kPaletteListEnd)
      ++count;
  }
  npc.palette_count() = static_cast<uint8_t>(count);
}

// The same mode again changes nothing (no restart).
void npc_set_palswap_mode(guest::Rdram, NpcRecord npc, int32_t mode) { set_mode(npc, mode, 1); }
GUEST_FUNCTION(guest::kMainSection, 0x8003B3D0, npc_set_palswap_mode)

void npc_set_palswap_mode_2(guest::Rdram, NpcRecord npc, int32_t mode) { set_mode(npc, mode, -1); }
GUEST_FUNCTION(guest::kMainSection, 0x8003B3F8, npc_set_palswap_mode_2)

// Back to the mode before the last change, which is forgotten; with none, mode 0
// without a restart.
void npc_restore_palswap_mode(guest::Rdram, NpcRecord npc) {
  // After changes from 0 to 2 to 3, the first restore returns to 2 and the second to 0.
  if (npc.palswap_previous_mode() != 0) {
    npc.palswap_mode() = npc.palswap_previous_mode().get();
    npc.palswap_previous_mode() = 0;
    npc.palswap_state() = 0;
    npc.palswap_restart() = 1;
  } else {
    npc.palswap_mode() = kPalswapPlain;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8003B420, npc_restore_palswap_mode)

void npc_set_palswap_timing(guest::Rdram, NpcRecord npc, int32_t index_a, int32_t index_b, int32_t rest_time,
                            int32_t fade_up_time) {
  // The indices are read at every blend, so a change shows even in mid-fade, while the rest time
  // is loaded only when a rest begins. In mode 2 the set-up replaces the fade-up time given here.
  npc.palswap_index_a() = static_cast<int16_t>(index_a);
  npc.palswap_index_b() = static_cast<int16_t>(index_b);
  npc.palswap_rest_time() = static_cast<int16_t>(rest_time);
  npc.palswap_fade_up_time() = static_cast<int16_t>(fade_up_time);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003B44C, npc_set_palswap_timing)

void npc_set_palswap_timing_2(guest::Rdram, NpcRecord npc, int32_t hold_time, int32_t fade_down_time, int32_t index_a2,
                              int32_t index_b2) {
  // The second pair of indices is used by mode 4 alone. Mode 2 overwrites the hold and fade-down
  // times in its set-up, so for that mode they have no effect.
  npc.palswap_hold_time() = static_cast<int16_t>(hold_time);
  npc.palswap_fade_down_time() = static_cast<int16_t>(fade_down_time);
  npc.palswap_index_a2() = static_cast<int16_t>(index_a2);
  npc.palswap_index_b2() = static_cast<int16_t>(index_b2);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003B464, npc_set_palswap_timing_2)

// A mode byte outside 0..4 (negative ones too) draws nothing.
void npc_draw_with_palswap(guest::Rdram rdram, NpcRecord npc, int32_t yaw, guest::addr_t matrix) {
  switch (npc.palswap_mode()) {
    case kPalswapPlain:
      call::npc_draw_palswap_plain(rdram, npc, yaw, matrix);
      break;
    case kPalswapCycle:
      call::npc_draw_palswap_cycle(rdram, npc, yaw, matrix);
      break;
    case kPalswapFade:
      call::npc_draw_palswap_blend(rdram, npc, yaw, 0, matrix);
      break;
    case kPalswapTimed:
      call::npc_draw_palswap_blend(rdram, npc, yaw, 1, matrix);
      break;
    case kPalswapFadePair:
      call::npc_draw_palswap_blend_pair(rdram, npc, yaw, matrix);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8003B47C, npc_draw_with_palswap)

// Mode 0: the sprite's own palettes; its set-up also resets the extra offsets and scale.
void npc_draw_palswap_plain(guest::Rdram rdram, NpcRecord npc, int32_t yaw, guest::addr_t matrix) {
  if (npc.palswap_restart() != 0) {
    npc.draw_offset_x2() = 0.0f;
    npc.draw_offset_y2() = 0.0f;
    npc.palswap_restart() = 0;
    npc.draw_scale_y() = 1.0f;
  }
  // The player sprite is drawn without the NPC's alphas, which are not passed on.
  if ((npc.flags() & kNpcPlayerSprite) != 0) {
    call::player_sprite_render(rdram, kSpriteYawIsRelative | 1, yaw, 0, 0, matrix);
    return;
  }
  const int32_t alpha = draw_alpha(npc);
  call::npc_sprite_render(rdram, static_cast<uint32_t>(npc.sprite_instance()) | translucency(alpha), yaw, alpha, 0,
                          matrix);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003B500, npc_draw_palswap_plain)

// Mode 1: group 0 shows palettes 0..n-1 of the list, group 1 palettes 5n..6n-1, group 2
// palettes 6n..7n-1 (n palettes to a group); the table's durations count in half steps.
void npc_draw_palswap_cycle(guest::Rdram rdram, NpcRecord npc, int32_t yaw, guest::addr_t matrix) {
  if (npc.palswap_restart() != 0) {
    npc.palette_list() = call::sprite_palette_list(rdram, npc.sprite_id());
    scan_palette_list(rdram, npc);
    npc.palettes_per_group() = static_cast<uint8_t>(call::sprite_palette_count(rdram, npc.sprite_id()));
    for (int32_t i = 0; i < npc.palette_count(); ++i)
      copy_palette(rdram, npc, i, i);
    // Starting at -2 with an expired timer makes the advance below land on offset 0 in this same
    // draw.
    npc.palswap_state() = -2;
    npc.palswap_blend() = 0;
    npc.palswap_restart() = 0;
    npc.palswap_timer() = 0;
  }
  const auto table = [&](int32_t offset) { return guest::load<uint8_t>(rdram, data::kPaletteCycleTable + offset); };
  if (npc.palswap_timer() == 0) {
    // The table holds byte pairs, a group and then a duration, hence the step of 2. The end marker
    // stands in the group's place and wraps the offset to 0.
    npc.palswap_state() += 2;
    if (table(npc.palswap_state()) == kCycleEnd)
      npc.palswap_state() = 0;
    // A duration byte of 8 gives a timer of 4, and the pair stays for four draws, this one
    // included. Durations must be at least 2, because the decrement below would take a timer of 0
    // past the zero test.
    npc.palswap_timer() = static_cast<int16_t>(table(npc.palswap_state() + 1) >> 1);
  }
  npc.palswap_timer() -= 1;
  const int32_t n = npc.palettes_per_group();
  // With two palettes to a group the groups start at entries 0, 10 and 12, so a list that uses
  // group 2 needs 14 entries.
  const int32_t first_of_group[] = {0, 5 * n, 6 * n};
  // A group number above 2 copies nothing, and the colours of the previous step stay on display.
  if (const uint8_t group = table(npc.palswap_state()); group < std::size(first_of_group)) {
    for (int32_t i = 0; i < n && i < kNpcPaletteCopies; ++i)
      copy_palette(rdram, npc, first_of_group[group] + i, i);
  }
  point_at_copies(npc);
  draw_with_copies(rdram, npc, yaw, matrix);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003B5B4, npc_draw_palswap_cycle)

uint16_t npc_blend_rgba5551(guest::Rdram, uint16_t a, uint16_t b, int32_t t) {
  const auto channel = [&](int shift) {
    // Each 5-bit channel is mixed on its own: 31 toward 0 with a weight of 51 gives 31 * 204 / 255
    // = 24, rounded down.
    const int32_t ca = (a >> shift) & 0x1F, cb = (b >> shift) & 0x1F;
    return static_cast<uint32_t>(((ca * (255 - t) + cb * t) / 255) & 0xFF) << shift;
  };
  // The alpha bit cannot be mixed and comes from b at any weight, so in a fade it takes the
  // target's value from the first step.
  return static_cast<uint16_t>(channel(11) | channel(6) | channel(1) | (b & 1u));
}
GUEST_FUNCTION(guest::kMainSection, 0x8003B96C, npc_blend_rgba5551)

// Modes 2 (own_times 0: the rest time gives every phase) and 3.
void npc_draw_palswap_blend(guest::Rdram rdram, NpcRecord npc, int32_t yaw, int32_t own_times, guest::addr_t matrix) {
  fade_draw(rdram, npc, yaw, own_times != 0, false, matrix);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003BA60, npc_draw_palswap_blend)

void npc_draw_palswap_blend_pair(guest::Rdram rdram, NpcRecord npc, int32_t yaw, guest::addr_t matrix) {
  // Mode 4 keeps its own times, so it depends on both timing setters having filled the four times
  // and both index pairs.
  fade_draw(rdram, npc, yaw, true, true, matrix);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003BED8, npc_draw_palswap_blend_pair)

}  // namespace game

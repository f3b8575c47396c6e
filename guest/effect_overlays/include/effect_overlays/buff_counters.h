#pragma once

// Effect 0x7f, the partner buff counters: up to three counters near the top left of the
// screen in battle, drawn in the interface pass. Each is a 32 x 32 icon with a one-digit
// number over it that fades in when its target becomes positive, steps down by one or
// jumps up to the target with a small digit animation when the target changes, and fades
// out when number and target are both 0. Shown counters are packed from the left, 32
// pixels apart. Battle code writes the targets and the shown flag; kind 1 shows itself
// and picks random targets every 30 frames.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kBuffCountersSection, 146);

inline constexpr int32_t kBuffCountersEffectId = 0x7F;
inline constexpr int32_t kBuffCounters = 3;

// A counter's states.
enum BuffCounterState : int16_t {
  kBuffCounterIdle = 0,
  kBuffCounterStepDown = 1,
  kBuffCounterStepUp = 2,
  kBuffCounterFadeOut = 3,
  kBuffCounterFadeIn = 4,
  kBuffCounterSteppingDown = 10,
  kBuffCounterSteppingUp = 20,
  kBuffCounterFadingIn = 40,
};

struct PartnerBuffCounter : guest::Record<PartnerBuffCounter, 10> {
  using Record::Record;
  GUEST_FIELD(int16_t, alpha, 0x0);   // 0 hidden, to 255
  GUEST_FIELD(int16_t, shown, 0x2);   // the digit on the screen
  GUEST_FIELD(int16_t, target, 0x4);  // written by the effect's user
  GUEST_FIELD(int16_t, state, 0x6);   // BuffCounterState
  GUEST_FIELD(int16_t, timer, 0x8);   // of the stepping states
};

// The one part.
struct PartnerBuffPart : guest::Record<PartnerBuffPart, 44> {
  using Record::Record;
  GUEST_FIELD(int16_t, kind, 0x00);     // 1: shown from the start, random targets
  GUEST_FIELD(int16_t, visible, 0x02);  // nothing is drawn while 0
  GUEST_FIELD(int32_t, life, 0x04);     // frames left; 1000 or more does not count down
  GUEST_FIELD(int32_t, age, 0x08);
  GUEST_SUBRECORDS(PartnerBuffCounter, counter, 0x0C, kBuffCounters);
};

// The overlay's read-only data, as its image brings it: the list drawn before the icons,
// the digits' lists (0 draws nothing), and by timer the incoming digit's size, the current
// digit's size (percent) and its offset (pixels); the state switch's table.
GUEST_DATA(kBuffCountersSection, 0xE011AC20, partner_buff_setup_list, guest::Global<uint32_t>)
GUEST_DATA(kBuffCountersSection, 0xE011AC24, partner_buff_digit_lists, guest::GlobalArray<uint32_t, 10>)
GUEST_DATA(kBuffCountersSection, 0xE011AC4C, partner_buff_incoming_sizes, guest::GlobalArray<int8_t, 12>)
GUEST_DATA(kBuffCountersSection, 0xE011AC58, partner_buff_current_sizes, guest::GlobalArray<int8_t, 12>)
GUEST_DATA(kBuffCountersSection, 0xE011AC64, partner_buff_current_offsets, guest::GlobalArray<int8_t, 12>)
GUEST_DATA(kBuffCountersSection, 0xE011AC70, partner_buff_state_table, guest::GlobalArray<uint32_t, 41>)

// (kind, x, y, z, scale, life in frames; the place and scale unused): the instance
EffectObject partner_buff_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t life);
void partner_buff_init(guest::Rdram rdram, EffectObject effect);
void partner_buff_update(guest::Rdram rdram, EffectObject effect);
void partner_buff_render(guest::Rdram rdram, EffectObject effect);
void partner_buff_render_ui(guest::Rdram rdram, EffectObject effect);
// (the counter's alpha): the render mode, combiner and primitive alpha of one counter
void partner_buff_set_draw_mode(guest::Rdram rdram, int16_t alpha);
// (left x, top y in pixels, tile 0 to 7, texture step per pixel in 1/1024): one 32 x 32
// texture rectangle
void partner_buff_draw_rect(guest::Rdram rdram, int32_t x, int32_t y, int32_t tile, float step);
void partner_buff_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game

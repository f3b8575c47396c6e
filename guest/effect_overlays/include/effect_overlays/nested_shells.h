#pragma once

// Effect 0x68, the nested shells: a short burst at a point of three shells (seven for
// kind 0) that appear two frames apart, each a copy of one model turned a further 30
// degrees about the vertical axis and wider and flatter than the one before. Every shell
// scrolls its two textures and scales its width and depth by the overlay's factor each
// frame; the group turns with the camera's heading, is drawn red over an orange
// environment colour twice (front faces culled, then back faces), and its alpha falls by
// the overlay's factor every frame after the seventh. It lasts 60 frames; the end request
// is not taken.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kNestedShellsSection, 125);

inline constexpr int32_t kNestedShellsEffectId = 0x68;

// Part 0 is the burst's header, the others its shells.
struct Effect68Part : guest::Record<Effect68Part, 88> {
  using Record::Record;
  GUEST_FIELD(uint16_t, kind, 0x00);  // header
  GUEST_FIELD(float, x, 0x04);        // header: the point; shell: its offset from it
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, scale_x, 0x1C);      // header: the base scale; shell: width
  GUEST_FIELD(float, scale_y, 0x20);      // shell: height
  GUEST_FIELD(float, scale_z, 0x24);      // shell: depth
  GUEST_FIELD(int32_t, time_left, 0x28);  // header
  GUEST_FIELD(int32_t, age, 0x2C);        // header
  GUEST_FIELD(float, turn_y, 0x30);       // shell: about the vertical axis
  GUEST_FIELD(float, turn_z, 0x34);       // shell
  GUEST_FIELD(int32_t, alpha, 0x38);      // header: its low byte is drawn
  GUEST_FIELD(float, scroll0, 0x3C);      // shell: tile 0's t in quarter texels, at most 128
  GUEST_FIELD(float, scroll0_growth, 0x40);
  GUEST_FIELD(float, scroll1, 0x44);  // shell: tile 1's t
  GUEST_FIELD(float, scroll1_growth, 0x48);
  GUEST_FIELD(int32_t, start, 0x4C);        // shell: active from 0 on
  GUEST_ARRAY(uint8_t, prim_rgb, 0x50, 3);  // header
  GUEST_ARRAY(uint8_t, env_rgb, 0x53, 3);   // header
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kNestedShellsSection, 0xE00D0B10, effect_68_setup_lists, guest::GlobalArray<uint32_t, 4>)  // segment 9
GUEST_DATA(kNestedShellsSection, 0xE00D0B20, effect_68_fade, guest::Global<double>)    // the alpha's factor
GUEST_DATA(kNestedShellsSection, 0xE00D0B28, effect_68_spread, guest::Global<double>)  // width and depth's factor
GUEST_DATA(kNestedShellsSection, 0xE00D0B30, effect_68_height, guest::Global<double>)  // height's factor past kind 0
GUEST_DATA(kNestedShellsSection, 0xE00D0B38, effect_68_scroll_easing,
           guest::Global<double>)  // tile 0's growth's factor
GUEST_DATA(kNestedShellsSection, 0xE00D0B40, effect_68_draw_scale, guest::Global<double>)

// (kind, x, y, z, scale): the instance
EffectObject effect_68_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale);
void effect_68_init(guest::Rdram rdram, EffectObject effect);
void effect_68_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_68_render(guest::Rdram rdram, EffectObject effect);
void effect_68_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game

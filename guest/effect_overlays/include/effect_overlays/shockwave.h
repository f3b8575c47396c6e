#pragma once

// The shockwave (effect 0x25): two or three textured rings round a point, started three
// frames apart, each turned 30 degrees further about the vertical axis, spreading in x
// and z by a factor every frame while the two tiles of its texture scroll with decaying
// speeds. All rings are drawn twice from one sub-list, first in a quarter-bright colour
// culling front faces, then in the full colour culling back faces; their shared alpha
// decays from the eighth frame on, and the wave ends after 60 frames (50 for style 4).

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kShockwaveSection, 59);

inline constexpr int32_t kShockwaveEffectId = 0x25;
inline constexpr int32_t kShockwaveStyles = 6;  // 2 to 5 are used

// One 88-byte part, cleared by the entry. The first is the wave's header; the others are the
// rings.
struct ShockwaveData : guest::Record<ShockwaveData, 88> {
  using Record::Record;
  GUEST_FIELD(uint16_t, style, 0x00);  // header
  GUEST_FIELD(float, x, 0x04);         // header: the centre; a ring: its offset from it
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, scale_x, 0x1C);  // rings, from here to the start delay
  GUEST_FIELD(float, scale_y, 0x20);
  GUEST_FIELD(float, scale_z, 0x24);
  GUEST_FIELD(int32_t, frames_left, 0x28);  // header: the wave ends once it is negative
  GUEST_FIELD(int32_t, counter, 0x2C);      // header
  GUEST_FIELD(float, turn, 0x30);           // degrees about the vertical axis
  GUEST_FIELD(float, roll, 0x34);           // degrees about the z axis
  GUEST_FIELD(int32_t, alpha, 0x38);        // header: every ring's
  GUEST_FIELD(float, scroll0, 0x3C);        // tile 0's vertical offset, at most 128
  GUEST_FIELD(float, scroll0_speed, 0x40);
  GUEST_FIELD(float, scroll1, 0x44);
  GUEST_FIELD(float, scroll1_speed, 0x48);
  GUEST_FIELD(int32_t, start_delay, 0x4C);  // negative while waiting, 0 on the start frame
  GUEST_FIELD(uint8_t, prim_r, 0x50);       // header, the colours
  GUEST_FIELD(uint8_t, prim_g, 0x51);
  GUEST_FIELD(uint8_t, prim_b, 0x52);
  GUEST_FIELD(uint8_t, env_r, 0x53);
  GUEST_FIELD(uint8_t, env_g, 0x54);
  GUEST_FIELD(uint8_t, env_b, 0x55);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kShockwaveSection, 0xE004AE60, shockwave_setup_lists, guest::GlobalArray<uint32_t, 6>)  // by style
GUEST_DATA(kShockwaveSection, 0xE004AEA0, shockwave_fade, guest::Global<double>)    // the alpha's factor from frame 8
GUEST_DATA(kShockwaveSection, 0xE004AEA8, shockwave_spread, guest::Global<double>)  // scale x and z, every frame
GUEST_DATA(kShockwaveSection, 0xE004AEC8, shockwave_narrow_height,
           guest::Global<double>)  // style 4's height at the start
GUEST_DATA(kShockwaveSection, 0xE004AED8, shockwave_scroll1_slowing, guest::Global<double>)         // styles 2 and 5
GUEST_DATA(kShockwaveSection, 0xE004AEE0, shockwave_narrow_scroll1_slowing, guest::Global<double>)  // styles 3 and 4
GUEST_DATA(kShockwaveSection, 0xE004AEE8, shockwave_drawn_scale, guest::Global<double>)  // the three scales, when drawn

// (type, centre x, y, z): type 0 two rings (style 3), 1 three (style 2), 2 two narrow
// ones (style 4), any other three (style 5)
void shockwave_main(guest::Rdram rdram, int32_t type, float x, float y, float z);
void shockwave_init(guest::Rdram rdram, EffectObject effect);
void shockwave_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry shockwave_render(guest::Rdram rdram, EffectObject effect);
void shockwave_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game

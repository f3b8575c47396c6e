#pragma once

// Effect 0x82, the scrolling strips: a flat layer of five strips drawn under a projection
// of its own (x from -1600 to 1600, y from -1200 to 1200), apart from the camera. Each
// strip's texture window slides sideways by its own offset, which two sine waves of the
// age drive at varying speeds. The layer is drawn at half its alpha, which eases towards
// a target its holder may change, 8 a frame, and falls over the last 16 frames; kinds
// other than 0 draw it mirrored left to right. A duration of 0 or less gives 1000, which
// does not count down; the end request then leaves it 16 more frames.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kScrollingStripsSection, 149);

inline constexpr int32_t kScrollingStripsEffectId = 0x82;
inline constexpr int32_t kScrollingStrips = 5;

struct Effect82Part : guest::Record<Effect82Part, 64> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // 0 normal, any other mirrored
  GUEST_FIELD(float, x, 0x04);       // kept, read by nobody
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, life, 0x10);  // frames left
  GUEST_FIELD(int32_t, age, 0x14);
  GUEST_ARRAY(uint8_t, prim, 0x18, 3);                 // red, green, blue
  GUEST_ARRAY(uint8_t, env, 0x1B, 4);                  // red, green, blue, alpha
  GUEST_ARRAY(float, offset, 0x20, kScrollingStrips);  // texels, 0 to 256
  GUEST_FIELD(float, scale, 0x34);                     // kept, read by nobody
  GUEST_FIELD(int32_t, alpha, 0x38);                   // half of it is drawn
  GUEST_FIELD(int32_t, target_alpha, 0x3C);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kScrollingStripsSection, 0xE0120780, scrolling_strips_lists, guest::GlobalArray<uint32_t, 5>)
GUEST_DATA(kScrollingStripsSection, 0xE0120794, scrolling_strips_setup_list, guest::Global<uint32_t>)  // drawn first
// The strips' speed: its swing and its base.
GUEST_DATA(kScrollingStripsSection, 0xE01207A0, scrolling_strips_speed_swing, guest::Global<double>)
GUEST_DATA(kScrollingStripsSection, 0xE01207A8, scrolling_strips_speed_base, guest::Global<double>)

// (kind, x, y, z, scale, duration in frames): the instance
EffectObject effect_82_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t duration);
void effect_82_init(guest::Rdram rdram, EffectObject effect);
void effect_82_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_82_render(guest::Rdram rdram, EffectObject effect);
void effect_82_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game

#pragma once

// Effect 0x75, the shimmer: one textured shape at a point facing the camera, whose two
// texture layers scroll at their own speeds while its primitive alpha pulses between a
// low and a high level every 18 frames. The speeds and the pulse's levels ease towards
// targets the record holds, so that whoever holds the instance can change them smoothly.
// Kind 1 turns the shape half round the view axis and draws the second list. It fades in
// over its first 16 frames and out over its last 16; its draw task's depth comes from the
// point's place in the current camera's view. A duration of 0 or less gives 1000, which
// does not count down, and the end request then leaves it 16 more frames.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kShimmerLayersSection, 137);

inline constexpr int32_t kShimmerLayersEffectId = 0x75;
inline constexpr int32_t kShimmerLayersHeldLife = 1000;  // frames left from this on do not count down
inline constexpr int32_t kShimmerLayersKinds = 2;

// The eased values, current ones and their targets in the same order.
struct ShimmerEased : guest::Record<ShimmerEased, 24> {
  using Record::Record;
  GUEST_FIELD(float, layer0_speed_s, 0x00);  // texels a half frame
  GUEST_FIELD(float, layer0_speed_t, 0x04);
  GUEST_FIELD(float, layer1_speed_s, 0x08);
  GUEST_FIELD(float, layer1_speed_t, 0x0C);
  GUEST_FIELD(float, pulse_low, 0x10);
  GUEST_FIELD(float, pulse_high, 0x14);
};

struct Effect75Part : guest::Record<Effect75Part, 128> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // 0 or 1
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, life, 0x10);              // frames left
  GUEST_FIELD(int32_t, age, 0x14);               // starts again at 0 past 108000
  GUEST_ARRAY(int32_t, prim, 0x18, 3);           // red, green, blue; their low bytes are drawn
  GUEST_FIELD(int32_t, alpha, 0x24);             // the fade
  GUEST_ARRAY(int32_t, env, 0x28, 3);            // red, green, blue
  GUEST_FIELD(int32_t, pulse, 0x34);             // the primitive alpha
  GUEST_FIELD(int32_t, env_alpha_factor, 0x38);  // in 255ths of the fade
  GUEST_FIELD(float, scale, 0x3C);
  GUEST_FIELD(float, layer0_s, 0x40);  // texels, kept within 0 to 256
  GUEST_FIELD(float, layer0_t, 0x44);
  GUEST_FIELD(float, layer0_speed_s, 0x48);
  GUEST_FIELD(float, layer0_speed_t, 0x4C);
  GUEST_FIELD(float, layer1_s, 0x50);
  GUEST_FIELD(float, layer1_t, 0x54);
  GUEST_FIELD(float, layer1_speed_s, 0x58);
  GUEST_FIELD(float, layer1_speed_t, 0x5C);
  GUEST_FIELD(float, pulse_low, 0x60);
  GUEST_FIELD(float, pulse_high, 0x64);
  GUEST_SUBRECORD(ShimmerEased, targets, 0x68);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kShimmerLayersSection, 0xE00EAA50, shimmer_layers_shape_lists, guest::GlobalArray<uint32_t, 2>)  // seg. 9
GUEST_DATA(kShimmerLayersSection, 0xE00EAA58, shimmer_layers_setup_list, guest::Global<uint32_t>)
GUEST_DATA(kShimmerLayersSection, 0xE00EAA60, shimmer_layers_easing,
           guest::Global<double>)  // of the current values to their targets
// A view's w strictly between these bounds puts the draw at depth 0.
GUEST_DATA(kShimmerLayersSection, 0xE00EAA68, shimmer_layers_near_w_top, guest::Global<double>)
GUEST_DATA(kShimmerLayersSection, 0xE00EAA70, shimmer_layers_near_w_bottom, guest::Global<double>)

// (kind 0 or 1, x, y, z, scale, duration in frames): the instance
EffectObject effect_75_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t duration);
void effect_75_init(guest::Rdram rdram, EffectObject effect);
void effect_75_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_75_render(guest::Rdram rdram, EffectObject effect);
void effect_75_nop(guest::Rdram rdram, EffectObject effect);
void effect_75_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game

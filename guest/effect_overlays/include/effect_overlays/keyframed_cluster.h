#pragma once

// Effect 0x5c, the keyframed sprite cluster: at a world point, facing the camera, a
// central sprite that its holder may turn and stretch in the view plane, and three rows
// of smaller sprites whose offsets, sizes, angles and opacity follow the overlay's
// keyframe tables (20 phases for kind 0, 11 for the others). A row's sprites stand two
// keyframes apart and advance one a frame; five more phases show each frame at the
// start, and as an ending instance counts down they vanish phase by phase. It fades in
// over its first eight frames; its holder may rewrite the colours and the central
// sprite's angle and scales, which the draw reads every frame.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kKeyframedClusterSection, 113);

inline constexpr int32_t kKeyframedClusterEffectId = 0x5C;
inline constexpr int32_t kKeyframedClusterRows = 3;
inline constexpr int32_t kKeyframedClusterLongPhases = 20, kKeyframedClusterShortPhases = 11;

struct Effect5CData : guest::Record<Effect5CData, 0x44> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // 0: the 20-phase table; others the 11-phase one
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, life, 0x10);  // 1000 and above: until ended
  GUEST_FIELD(int32_t, age, 0x14);
  GUEST_FIELD(int32_t, prim_red, 0x18);  // low bytes drawn
  GUEST_FIELD(int32_t, prim_green, 0x1C);
  GUEST_FIELD(int32_t, prim_blue, 0x20);
  GUEST_FIELD(int32_t, alpha, 0x24);
  GUEST_FIELD(int32_t, env_red, 0x28);
  GUEST_FIELD(int32_t, env_green, 0x2C);
  GUEST_FIELD(int32_t, env_blue, 0x30);
  GUEST_FIELD(float, scale, 0x34);
  GUEST_FIELD(float, angle, 0x38);    // the central sprite's, about the view axis, degrees
  GUEST_FIELD(float, x_scale, 0x3C);  // the central sprite's
  GUEST_FIELD(float, y_scale, 0x40);
};

// A keyframe of a row's sprite.
struct ClusterKeyframe : guest::Record<ClusterKeyframe, 10> {
  using Record::Record;
  GUEST_FIELD(int8_t, x, 0x0);  // offset in the view plane
  GUEST_FIELD(int8_t, y, 0x1);
  GUEST_FIELD(int16_t, x_scale, 0x2);  // in units of the overlay's scale factor
  GUEST_FIELD(int16_t, y_scale, 0x4);
  GUEST_FIELD(int16_t, angle, 0x6);    // degrees, onto the sprite's base angle
  GUEST_FIELD(uint8_t, opacity, 0x8);  // of 256
};

// The overlay's read-only data, as its image brings it: the keyframes row by row.
inline constexpr guest::GlobalRecordArray<ClusterKeyframe, kKeyframedClusterRows * kKeyframedClusterLongPhases>
    keyframed_cluster_long_keys{0xE00B8900};
inline constexpr guest::GlobalRecordArray<ClusterKeyframe, kKeyframedClusterRows * kKeyframedClusterShortPhases>
    keyframed_cluster_short_keys{0xE00B8B58};
GUEST_DATA(kKeyframedClusterSection, 0xE00B8CA4, keyframed_cluster_base_angles, guest::GlobalArray<int32_t, 8>)
GUEST_DATA(kKeyframedClusterSection, 0xE00B8CD0, keyframed_cluster_scale_unit, guest::Global<double>)

// (kind, x, y, z, scale, duration in frames: 0 or less until ended): the instance
EffectObject effect_5c_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t duration);
void effect_5c_init(guest::Rdram rdram, EffectObject effect);
void effect_5c_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_5c_render(guest::Rdram rdram, EffectObject effect);
void effect_5c_empty(guest::Rdram rdram);  // named by no descriptor, called by nobody
void effect_5c_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game

#pragma once

// Effect 0x3b, the attached shape: a camera-facing shape (kind 2: turned by its own angle
// instead) of two pieces, one drawn at an anchor its owner may move and one at a point that
// follows the anchor with easing, with two texture windows scrolling at eased speeds. It
// fades in over its first ten updates and lives until its owner asks it to end; it then
// halves its alpha on each of five more updates and ends. The kind picks the colours, the
// speeds and, for kind 0, a stretch of the shape that settles. The entry hands the
// instance to its owner through a word.

#include "data/effect_overlays.h"
#include "entities_models/render_queue.h"
#include "game_data/effects.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kAttachedShapeSection, 80);

inline constexpr int32_t kAttachedShapeEffectId = 0x3b;
inline constexpr int32_t kAttachedShapeKinds = 4;  // of the overlay's tables

// One scrolling coordinate of a texture window: where it is, its speed and the speed the
// update eases it towards.
struct Effect3BScroll : guest::Record<Effect3BScroll, 12> {
  using Record::Record;
  GUEST_FIELD(float, position, 0x0);
  GUEST_FIELD(float, speed, 0x4);
  GUEST_FIELD(float, goal, 0x8);
};

struct Effect3BData : guest::Record<Effect3BData, 112> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);
  GUEST_ARRAY(float, anchor, 0x04, 3);  // its owner may move it
  GUEST_ARRAY(float, drawn, 0x10, 3);   // follows the anchor
  GUEST_FIELD(float, scale_x, 0x1C);
  GUEST_FIELD(float, scale_y, 0x20);
  GUEST_FIELD(float, size, 0x24);     // the entry's; kind 0's scales settle on it
  GUEST_FIELD(int32_t, alpha, 0x28);  // its low byte is drawn
  GUEST_FIELD(int32_t, life, 0x2C);   // counted down only from 10
  GUEST_FIELD(int32_t, age, 0x30);
  // The first window's s (kept in 0 to 64) and t (0 to 128), then the second's.
  GUEST_SUBRECORDS(Effect3BScroll, scroll, 0x34, 4);
  GUEST_FIELD(float, turn, 0x64);  // kind 2: degrees about the vertical axis
  GUEST_ARRAY(uint8_t, prim_rgb, 0x68, 3);
  GUEST_ARRAY(uint8_t, env_rgba, 0x6B, 4);
};

// The overlay's data, as its image brings it: five lists by kind, in segment 9, and the
// easing rates.
GUEST_DATA(kAttachedShapeSection, 0xE0076E90, attached_shape_first_window_lists, guest::GlobalArray<uint32_t, 4>)
GUEST_DATA(kAttachedShapeSection, 0xE0076EA0, attached_shape_second_window_lists, guest::GlobalArray<uint32_t, 4>)
GUEST_DATA(kAttachedShapeSection, 0xE0076EB0, attached_shape_anchor_lists, guest::GlobalArray<uint32_t, 4>)
GUEST_DATA(kAttachedShapeSection, 0xE0076EC0, attached_shape_point_lists, guest::GlobalArray<uint32_t, 4>)
GUEST_DATA(kAttachedShapeSection, 0xE0076ED0, attached_shape_setup_lists, guest::GlobalArray<uint32_t, 4>)
GUEST_DATA(kAttachedShapeSection, 0xE0076EE0, attached_shape_stretch,
           guest::Global<double>)  // kind 0's starting y scale
GUEST_DATA(kAttachedShapeSection, 0xE0076EE8, attached_shape_speed_easing, guest::Global<double>)  // kind 0's speeds
GUEST_DATA(kAttachedShapeSection, 0xE0076EF0, attached_shape_scale_easing, guest::Global<double>)  // kind 0's scales
GUEST_DATA(kAttachedShapeSection, 0xE0076EF8, attached_shape_other_easing,
           guest::Global<double>)  // the other kinds' speeds
GUEST_DATA(kAttachedShapeSection, 0xE0076F00, attached_shape_follow_easing,
           guest::Global<double>)  // of the drawn point

// (kind, anchor x, y, z, size, the word that receives the instance)
void effect_3b_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float size,
                    guest::addr_t instance_word);
void effect_3b_init(guest::Rdram rdram, EffectObject effect);
void effect_3b_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_3b_render(guest::Rdram rdram, EffectObject effect);
// Two empty functions of the overlay that nothing names.
void effect_3b_spare_a(guest::Rdram rdram);
void effect_3b_spare_b(guest::Rdram rdram);
void effect_3b_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game

#pragma once

// Effect 0x41: a badge with a count at a world point, turned to the camera and drawn in
// the interface pass. Its owner keeps the instance and writes a target count into it;
// kind 0 steps its shown count towards the target one unit every nine updates, playing
// a sound at each step up and throwing off a copy of itself (kind 10, a badge that
// jumps aside, falls, spins and fades) at each step down. Kind 1 is a badge without a
// number. It bobs while it lives; the end request makes it jump off and fade over 21
// updates.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kCounterBadgeSection, 86);

inline constexpr int32_t kCounterBadgeEffectId = 0x41;
inline constexpr int32_t kCounterBadgeCountingKind = 0, kCounterBadgePlainKind = 1, kCounterBadgeThrownKind = 10;
// A life from which the badge is held, not counted down.
inline constexpr int32_t kCounterBadgeHeldLife = 100;

// Two 72-byte records: record 0 the badge's state, record 1 the moving badge.
struct Effect41Data : guest::Record<Effect41Data, 72> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);     // record 0
  GUEST_FIELD(int32_t, visible, 0x04);  // record 0: nothing is drawn while it is 0
  GUEST_FIELD(float, x, 0x08);          // record 0: the point; record 1: the offset from it
  GUEST_FIELD(float, y, 0x0C);
  GUEST_FIELD(float, z, 0x10);
  GUEST_FIELD(float, velocity_x, 0x14);  // record 1
  GUEST_FIELD(float, velocity_y, 0x18);
  GUEST_FIELD(float, velocity_z, 0x1C);
  GUEST_FIELD(float, lift, 0x20);            // record 1: the bob, applied after the scale and roll
  GUEST_FIELD(int32_t, alpha, 0x24);         // record 1
  GUEST_FIELD(int32_t, life, 0x28);          // record 0
  GUEST_FIELD(int32_t, step_counter, 0x28);  // record 1: 0 restarts the pop-in
  GUEST_FIELD(int32_t, age, 0x2C);           // record 0: the bob's counter
  GUEST_FIELD(float, scale, 0x30);           // record 1: written by every update
  GUEST_FIELD(float, overall_scale, 0x34);   // record 0
  GUEST_FIELD(int32_t, shown_count, 0x38);   // record 0
  GUEST_FIELD(int32_t, target_count, 0x3C);  // record 0: written by the owner
  GUEST_FIELD(float, roll, 0x40);            // record 1: degrees about z
  GUEST_FIELD(int32_t, step_delay, 0x44);    // record 0: updates before the next count step
};

// The overlay's data, as its image brings it: the digits' lists, the pop-in scales and
// the bob's damping.
GUEST_DATA(kCounterBadgeSection, 0xE0082D00, counter_badge_digits, guest::GlobalArray<uint32_t, 10>)
inline constexpr int32_t kCounterBadgePopInSteps = 9;
GUEST_DATA(kCounterBadgeSection, 0xE0082D30, counter_badge_pop_in, guest::GlobalArray<float, 9>)
GUEST_DATA(kCounterBadgeSection, 0xE0082D60, counter_badge_bob_damping, guest::Global<double>)

// (kind, x, y, z, target count; not read for kind 1): the instance
EffectObject effect_41_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, int32_t target);
void effect_41_init(guest::Rdram rdram, EffectObject effect);
void effect_41_update(guest::Rdram rdram, EffectObject effect);
void effect_41_render(guest::Rdram rdram, EffectObject effect);
void effect_41_render_ui(guest::Rdram rdram, EffectObject effect);
// (record 0): the frame at the point, turned to the camera, pushed; its caller pops it.
void effect_41_push_facing_matrix(guest::Rdram rdram, Effect41Data badge);
// (record 1): its matrix pushed, its colour and modes set.
void effect_41_part_matrix(guest::Rdram rdram, Effect41Data part);
void effect_41_draw_badge(guest::Rdram rdram, EffectObject effect);
void effect_41_draw_number(guest::Rdram rdram, EffectObject effect);

}  // namespace game

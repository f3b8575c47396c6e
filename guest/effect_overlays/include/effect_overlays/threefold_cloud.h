#pragma once

// Effect 0x38: a cloud of up to 60 particles round a point, drawn three times, unturned
// and turned by 120 and -120 degrees about one tilted axis, so it shows a threefold
// pattern; tinted by the kind (pale green for kind 0, pink for others) and scaled by
// the caller's size. The particles start one after another over the duration and live in
// cycles of 20 frames: each cycle places a particle afresh at random round the centre
// (kind 0 on a shell, other kinds in a box), sets it drifting from there, its velocity
// easing towards a goal, turning and sized by a 20-step curve. The cloud ends after its
// duration (1000 frames or more: held until the end request, which leaves it 16 more)
// and fades over its last 8 frames.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kThreefoldCloudSection, 77);

inline constexpr int32_t kThreefoldCloudEffectId = 0x38;
inline constexpr int32_t kThreefoldCloudParts = 61;  // the header and 60 particles
inline constexpr int32_t kThreefoldCloudCycle = 20;
inline constexpr int32_t kThreefoldCloudLists = 8;
inline constexpr int32_t kThreefoldCloudHeld = 1000;  // frames left from this on do not count down

// Part 0 is the cloud's header, parts 1 to 60 its particles; the block is not cleared:
// the entry writes the header and the particles' counters, each particle's start the rest.
struct Effect38Data : guest::Record<Effect38Data, 108> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // header
  GUEST_FIELD(float, x, 0x04);       // header: the centre; particle: its place from the centre
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, spread, 0x10);      // header: across, for the particles' places
  GUEST_FIELD(float, height, 0x14);      // header: up
  GUEST_FIELD(float, velocity_x, 0x18);  // particle, from here to its turn
  GUEST_FIELD(float, velocity_y, 0x1C);
  GUEST_FIELD(float, velocity_z, 0x20);
  GUEST_FIELD(float, goal_x, 0x24);  // the velocity it eases towards
  GUEST_FIELD(float, goal_y, 0x28);
  GUEST_FIELD(float, goal_z, 0x2C);
  GUEST_FIELD(int32_t, counter, 0x30);      // below 0 waiting, then the frame of its cycle
  GUEST_FIELD(float, roll, 0x34);           // degrees
  GUEST_FIELD(int32_t, frames_left, 0x38);  // header
  GUEST_FIELD(int32_t, age, 0x3C);          // header
  GUEST_ARRAY(int32_t, env_rgb, 0x40, 3);   // header: low bytes drawn
  GUEST_FIELD(int32_t, alpha, 0x4C);        // header: the cloud's; particle: its own
  GUEST_ARRAY(int32_t, prim_rgb, 0x50, 3);  // header
  GUEST_FIELD(int32_t, env_alpha, 0x5C);    // header
  GUEST_FIELD(float, size, 0x60);           // header: the cloud's; particle: its own
  GUEST_FIELD(float, ramp_a, 0x64);         // particle: drawn 0 to 15 at each start, then stepped
  GUEST_FIELD(float, ramp_b, 0x68);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kThreefoldCloudSection, 0xE0070CD0, threefold_cloud_lists, guest::GlobalArray<uint32_t, 8>)
GUEST_DATA(kThreefoldCloudSection, 0xE0070CF0, threefold_cloud_sizes, guest::GlobalArray<float, 20>)  // by frame
GUEST_DATA(kThreefoldCloudSection, 0xE0070D60, threefold_cloud_box_goal,
           guest::Global<double>)  // goal of the box's velocity
GUEST_DATA(kThreefoldCloudSection, 0xE0070D68, threefold_cloud_easing,
           guest::Global<double>)  // the velocity's towards its goal
GUEST_DATA(kThreefoldCloudSection, 0xE0070D70, threefold_cloud_shell_start,
           guest::Global<double>)  // velocity from the place, kind 0
GUEST_DATA(kThreefoldCloudSection, 0xE0070D78, threefold_cloud_shell_goal, guest::Global<double>)
GUEST_DATA(kThreefoldCloudSection, 0xE0070D80, threefold_cloud_box_start, guest::Global<double>)
GUEST_DATA(kThreefoldCloudSection, 0xE0070D88, threefold_cloud_ramp_a_step, guest::Global<double>)
GUEST_DATA(kThreefoldCloudSection, 0xE0070D90, threefold_cloud_ramp_b_step, guest::Global<double>)
// The set-up list of the graphics, before the particles'.
inline constexpr uint32_t kThreefoldCloudSetupList = 0x09000F20;

// (kind, x, y, z, size, duration in frames: 0 or less lasts until the end request): the
// instance
EffectObject effect_38_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float size, int32_t duration);
void effect_38_init(guest::Rdram rdram, EffectObject effect);
void effect_38_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_38_render(guest::Rdram rdram, EffectObject effect);
// An empty function of the overlay that nothing names.
void effect_38_empty(guest::Rdram rdram);
void effect_38_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game

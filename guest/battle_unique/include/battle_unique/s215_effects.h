#pragma once

// Battle area s215's effect spectacles (section 215), staged by the script functions of
// the area's enemies around their own actor: trios of effect 0x85 that change size in
// place or rise while they spin and fade, a ring of three instances of effect 0x5e sent
// round a point on a widening, slowing circle, and a fan of six streaks of it. The trios
// and the ring keep their state in a block from `game_alloc` that the actor's work word
// holds while they run; each enemy kind of the area carries its own copies.

#include "battle_unique/s215_area.h"
#include "data/battle_unique.h"
#include "game_data/script_instance.h"
#include "guest/copy.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

// The area's own numbers, as its image brings them: each rising trio's block of doubles
// (its size factor under status 10 first, then its heights and rise steps), the ring's and
// the orbit's slow-down of the angle step, the fan's six angles in degrees and its height
// factor under status 10.
GUEST_DATA(kS215AreaSection, 0x80234740, b_area_s215_rise_constants_80234740, guest::GlobalArray<double, 7>)
GUEST_DATA(kS215AreaSection, 0x80234780, b_area_s215_rise_constants_80234780, guest::GlobalArray<double, 7>)
GUEST_DATA(kS215AreaSection, 0x802347C0, b_area_s215_rise_constants_802347C0, guest::GlobalArray<double, 8>)
GUEST_DATA(kS215AreaSection, 0x80234800, b_area_s215_ring_slow_down, guest::Global<double>)
GUEST_DATA(kS215AreaSection, 0x80234810, b_area_s215_fan_angles, guest::GlobalArray<int32_t, 6>)
GUEST_DATA(kS215AreaSection, 0x80234828, b_area_s215_fan_height_factor, guest::Global<double>)
GUEST_DATA(kS215AreaSection, 0x80234830, b_area_s215_rise_constants_80234830, guest::GlobalArray<double, 8>)
GUEST_DATA(kS215AreaSection, 0x80234870, b_area_s215_orbit_slow_down, guest::Global<double>)

inline constexpr int32_t kEffectTrioEntries = 3;

// One instance of a scaling trio (the block holds three, 180 bytes).
struct EffectTrioEntry : guest::Record<EffectTrioEntry, 0x3C> {
  using Record::Record;
  GUEST_FIELD(uint32_t, instance, 0x00);
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, start_size, 0x10);
  GUEST_FIELD(float, end_size, 0x14);
  GUEST_FIELD(float, size, 0x18);
  GUEST_FIELD(int32_t, delay, 0x1C);  // frames until the instance is spawned
  GUEST_FIELD(int32_t, frames_left, 0x20);
  GUEST_FIELD(int32_t, opacity_a, 0x24);
  GUEST_FIELD(int32_t, opacity_b, 0x28);
  GUEST_ARRAY(float, rotation, 0x2C, 3);  // z turns
  GUEST_FIELD(int32_t, finished, 0x38);
};

// One instance of a rising trio (the block holds three, 156 bytes).
struct RiseTrioEntry : guest::Record<RiseTrioEntry, 0x34> {
  using Record::Record;
  GUEST_FIELD(uint32_t, instance, 0x00);
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);  // rises
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, size, 0x10);
  GUEST_FIELD(int32_t, delay, 0x14);
  GUEST_FIELD(int32_t, frames_left, 0x18);
  GUEST_FIELD(int32_t, opacity_a, 0x1C);
  GUEST_FIELD(int32_t, opacity_b, 0x20);
  GUEST_ARRAY(float, rotation, 0x24, 3);  // y turns
  GUEST_FIELD(int32_t, finished, 0x30);
};

// One instance of the ring (the block holds three, 96 bytes).
struct EffectRingEntry : guest::Record<EffectRingEntry, 0x20> {
  using Record::Record;
  GUEST_FIELD(uint32_t, instance, 0x00);
  GUEST_FIELD(float, centre_x, 0x04);
  GUEST_FIELD(float, centre_y, 0x08);  // written, never read
  GUEST_FIELD(float, centre_z, 0x0C);
  GUEST_FIELD(float, radius, 0x10);
  GUEST_FIELD(float, angle, 0x14);  // degrees
  GUEST_FIELD(float, speed, 0x18);  // degrees a frame
  GUEST_FIELD(int32_t, frames_left, 0x1C);
};

// A rising trio's heights: the rise per frame below each limit, in order, the last for
// every height above; a number or the double at `slot` of the copy's block (slot -1: the
// number).
struct RiseBand {
  double limit;
  int32_t limit_slot;
  double step;
  int32_t step_slot;
};
struct RiseTrioCopy {
  guest::addr_t constants;         // the copy's block of doubles; slot 0 the size factor under status 10
  const RiseBand* bands;           // four for other actors
  const RiseBand* status10_bands;  // four for an actor under status 10
  bool writes_last_frame;          // the last frame's values reach the instance before it is freed
};

// (x, y, z, start size, end size): three instances spawned 10 frames apart that spin and
// go from the end size plus the size distance to the end size over 40 frames, fading over
// their last 10. 0 while they run, 2 once all three are over (or without an actor).
int32_t b_area_s215_ScaleEffectTrio(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                    bool isInitialCall);
int32_t SpawnScalingEffectTrio(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (x, y, z, size): three instances spawned 16 frames apart that rise by the height's step,
// spin and fade over the last 16 of their 50 frames. 0 while they run, 2 once all three are
// over (or without an actor).
int32_t b_area_s215_RiseEffectTrio(guest::Rdram rdram, const RiseTrioCopy& copy, ScriptInstance script,
                                   bool isInitialCall);
int32_t SpawnRisingEffectTrio(guest::Rdram rdram, const RiseTrioCopy& copy, ScriptInstance script, bool isInitialCall);
// (centre x, centre z): three instances 120 degrees apart sent round the centre for 45
// frames, the radius growing by 1.5 on the first 35, the angle step slowing on the first
// 15. 0 while they run, 2 once over (or without an actor).
int32_t b_area_s215_SpinEffectRing(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SpawnOrbitingEffectTrio(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (x, y, z, size): six streaks from one point, each at its angle of the table turned by a
// random -15 to 14 degrees, each with a random colour. Returns 2.
int32_t b_area_s215_SprayEffectFan(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

inline constexpr RiseBand kRiseEffectTrioBands[] = {
    {40.0, -1, 3.0, -1}, {60.0, -1, 0.0, 1}, {80.0, -1, 0.0, 2}, {0.0, -1, 1.0, -1}};
inline constexpr RiseBand kRiseEffectTrioStatus10Bands[] = {
    {16.0, -1, 0.0, 3}, {24.0, -1, 0.0, 4}, {32.0, -1, 0.0, 6}, {0.0, -1, 0.0, 5}};
inline constexpr RiseBand kSpawnRisingEffectTrioBands[] = {
    {60.0, -1, 4.5, -1}, {0.0, 1, 0.0, 2}, {120.0, -1, 0.0, 3}, {0.0, -1, 1.5, -1}};
inline constexpr RiseBand kSpawnRisingEffectTrioStatus10Bands[] = {
    {24.0, -1, 0.0, 4}, {36.0, -1, 0.0, 5}, {48.0, -1, 0.0, 6}, {0.0, -1, 0.0, 7}};

// The copies: one per enemy kind of the area that carries the function.
inline constexpr guest::CopyRow<guest::NoCopyValues> kScaleEffectTrioCopies[] = {
    {kS215AreaSection.value, 0x802186D0, {}},
    {kS215AreaSection.value, 0x8021A804, {}},
    {kS215AreaSection.value, 0x8021C14C, {}},
};
inline constexpr guest::CopyRow<RiseTrioCopy> kRiseEffectTrioCopies[] = {
    {kS215AreaSection.value,
     0x80218AA4,
     {data::b_area_s215_rise_constants_80234740.address, kRiseEffectTrioBands, kRiseEffectTrioStatus10Bands, false}},
    {kS215AreaSection.value,
     0x80219818,
     {data::b_area_s215_rise_constants_80234780.address, kRiseEffectTrioBands, kRiseEffectTrioStatus10Bands, false}},
};
inline constexpr guest::CopyRow<RiseTrioCopy> kSpawnRisingEffectTrioCopies[] = {
    {kS215AreaSection.value,
     0x8021ABD8,
     {data::b_area_s215_rise_constants_802347C0.address, kSpawnRisingEffectTrioBands,
      kSpawnRisingEffectTrioStatus10Bands, true}},
    {kS215AreaSection.value,
     0x8021C520,
     {data::b_area_s215_rise_constants_80234830.address, kSpawnRisingEffectTrioBands,
      kSpawnRisingEffectTrioStatus10Bands, true}},
};

}  // namespace game

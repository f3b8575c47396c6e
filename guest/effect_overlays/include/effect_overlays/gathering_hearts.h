#pragma once

// Effect 0x66, the gathering hearts: 25 small camera-facing pictures that appear one after
// another on a circle of radius 120 round the origin, each at its own height from the
// overlay's table, and grow in over eight frames. Kind 0 then pulls them in at full size
// to a circle of radius 15, waits for the last, swirls them all for 70 frames with a
// radius from the swirl table, and bursts them outward for 17 frames under damping and a
// pull; every other kind pulls them in over 20 frames and bursts at once. Each picture
// then vanishes, leaving a rising pulse (effect 0x69) in dark red where it was. Outside
// the grow-in and the pull the pictures pulse on a seven-frame cycle, wider as they get
// flatter. The end request leaves the effect 64 frames.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kGatheringHeartsSection, 123);

inline constexpr int32_t kGatheringHeartsEffectId = 0x66;
inline constexpr int32_t kGatheringHearts = 25;

// A picture's state.
enum GatheringHeartState : int32_t {
  kHeartWaiting = 0,
  kHeartGrowing = 1,
  kHeartGathering = 2,      // kind 0
  kHeartWaitingForAll = 3,  // kind 0
  kHeartSwirling = 4,       // kind 0
  kHeartBursting = 5,
  kHeartVanishing = 6,
  kHeartGone = 7,
  kHeartGatheringFast = 20,  // other kinds
  kHeartStates = 21,
};

// The one 1944-byte part: a header and an array of 25 words a field, one word a picture.
struct BruteHeartAttackPart : guest::Record<BruteHeartAttackPart, 1944> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);
  GUEST_FIELD(float, x, 0x04);  // the origin
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, time_left, 0x10);
  GUEST_FIELD(int32_t, age, 0x14);
  GUEST_ARRAY(int32_t, prim_rgb, 0x18, 3);  // low bytes drawn
  GUEST_FIELD(int32_t, alpha, 0x24);        // low byte drawn
  GUEST_FIELD(float, scale, 0x28);          // of the whole effect
  // Each picture, relative to the origin.
  GUEST_ARRAY(float, pos_x, 44, kGatheringHearts);
  GUEST_ARRAY(float, pos_y, 144, kGatheringHearts);
  GUEST_ARRAY(float, pos_z, 244, kGatheringHearts);
  GUEST_ARRAY(float, start_x, 344, kGatheringHearts);
  GUEST_ARRAY(float, start_y, 444, kGatheringHearts);
  GUEST_ARRAY(float, start_z, 544, kGatheringHearts);
  GUEST_ARRAY(float, gather_x, 644, kGatheringHearts);
  GUEST_ARRAY(float, gather_y, 744, kGatheringHearts);
  GUEST_ARRAY(float, gather_z, 844, kGatheringHearts);
  GUEST_ARRAY(float, scale_x, 944, kGatheringHearts);
  GUEST_ARRAY(float, scale_y, 1044, kGatheringHearts);
  GUEST_ARRAY(float, tilt, 1144, kGatheringHearts);  // about the view axis, degrees
  GUEST_ARRAY(float, turn, 1244, kGatheringHearts);  // about the vertical axis; stays 0
  GUEST_ARRAY(float, burst_x, 1344, kGatheringHearts);
  GUEST_ARRAY(float, burst_y, 1444, kGatheringHearts);
  GUEST_ARRAY(float, burst_z, 1544, kGatheringHearts);
  GUEST_ARRAY(int32_t, delay, 1644, kGatheringHearts);
  GUEST_ARRAY(int32_t, state, 1744, kGatheringHearts);
  GUEST_ARRAY(int32_t, counter, 1844, kGatheringHearts);  // frames into the state
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kGatheringHeartsSection, 0xE00CCDD0, brute_heart_attack_pulse, guest::GlobalArray<uint8_t, 7>)
GUEST_DATA(kGatheringHeartsSection, 0xE00CCDD8, brute_heart_attack_grow, guest::GlobalArray<uint8_t, 8>)
GUEST_DATA(kGatheringHeartsSection, 0xE00CCDE0, brute_heart_attack_gather, guest::GlobalArray<uint8_t, 15>)  // kind 0
GUEST_DATA(kGatheringHeartsSection, 0xE00CCDF0, brute_heart_attack_gather_fast,
           guest::GlobalArray<uint8_t, 20>)  // other kinds
GUEST_DATA(kGatheringHeartsSection, 0xE00CCE04, brute_heart_attack_swirl, guest::GlobalArray<uint8_t, 70>)
GUEST_DATA(kGatheringHeartsSection, 0xE00CCE4C, brute_heart_attack_heights, guest::GlobalArray<int8_t, 25>)
GUEST_DATA(kGatheringHeartsSection, 0xE00CCE70, brute_heart_attack_unit, guest::Global<double>)  // of the byte tables
GUEST_DATA(kGatheringHeartsSection, 0xE00CCED0, brute_heart_attack_damping, guest::Global<double>)
GUEST_DATA(kGatheringHeartsSection, 0xE00CCED8, brute_heart_attack_pull, guest::Global<double>)
GUEST_DATA(kGatheringHeartsSection, 0xE00CCEE0, brute_heart_attack_tilt_decay, guest::Global<double>)

// (kind, x, y, z, scale, duration in frames, 0 or less to hold it): the instance
EffectObject brute_heart_attack_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale,
                                     int32_t duration);
void brute_heart_attack_init(guest::Rdram rdram, EffectObject effect);
void brute_heart_attack_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry brute_heart_attack_render(guest::Rdram rdram, EffectObject effect);
void brute_heart_attack_nop(guest::Rdram rdram, EffectObject effect);
void brute_heart_attack_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game

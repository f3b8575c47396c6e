#pragma once

// Effect 0x43: a burst of pieces thrown out from a point on a ring, each at an evenly
// spaced angle and tilted at random, at the distance a per-frame table gives; the burst
// steps through five drawing stages along a progress curve, faces the camera and is drawn
// three times, each copy turned a further 120 degrees about the diagonal axis. The kind
// picks the colours (white; yellow darkening towards red; yellow and pale green
// flickering every other frame) and the life. It draws in the interface pass.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kThreefoldBurstSection, 88);

inline constexpr int32_t kThreefoldBurstEffectId = 0x43;
inline constexpr int32_t kThreefoldBurstKinds = 3;
inline constexpr int32_t kThreefoldBurstStages = 5;

// One 68-byte record: record 0 the burst, records 1 to n - 1 its pieces.
struct Effect43Data : guest::Record<Effect43Data, 68> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // record 0; a piece: its index into the kind lists (0)
  GUEST_FIELD(float, x, 0x04);       // record 0: the centre; a piece: its translation (x the distance)
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, word_10, 0x10);  // a piece: 0, not used further
  GUEST_FIELD(int32_t, word_14, 0x14);
  GUEST_FIELD(float, ring_angle, 0x1C);  // a piece: degrees about z
  GUEST_FIELD(int32_t, word_20, 0x20);
  GUEST_FIELD(float, tilt, 0x24);   // a piece: degrees about y
  GUEST_FIELD(float, scale, 0x28);  // record 0
  GUEST_FIELD(int32_t, alpha, 0x2C);
  GUEST_FIELD(int32_t, frames_left, 0x30);  // record 0
  GUEST_FIELD(int32_t, frame_counter, 0x34);
  GUEST_FIELD(float, progress, 0x38);
  GUEST_ARRAY(uint8_t, colour_a, 0x3C, 3);  // record 0: red, green, blue
  GUEST_ARRAY(uint8_t, colour_b, 0x3F, 3);
};

// The overlay's data, as its image brings it: the lists of the stages and of the kinds,
// the life by kind, the progress curve and the pieces' distance by frame, and kind 1's
// brightness by frame.
GUEST_DATA(kThreefoldBurstSection, 0xE0086AA0, threefold_burst_stage_lists, guest::GlobalArray<uint32_t, 5>)
GUEST_DATA(kThreefoldBurstSection, 0xE0086AB4, threefold_burst_kind_lists, guest::GlobalArray<uint32_t, 3>)
GUEST_DATA(kThreefoldBurstSection, 0xE0086AC0, threefold_burst_lives, guest::GlobalArray<uint8_t, 3>)
GUEST_DATA(kThreefoldBurstSection, 0xE0086AC4, threefold_burst_progress, guest::GlobalArray<uint8_t, 16>)
GUEST_DATA(kThreefoldBurstSection, 0xE0086AD4, threefold_burst_distance, guest::GlobalArray<uint8_t, 16>)
inline constexpr int32_t kThreefoldBurstBrightFrames = 14;
GUEST_DATA(kThreefoldBurstSection, 0xE0086AE3, threefold_burst_brightness, guest::GlobalArray<uint8_t, 14>)

// (kind, x, y, z, scale, size level 0 to 3): the instance
EffectObject effect_43_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t level);
void effect_43_init(guest::Rdram rdram, EffectObject effect);
void effect_43_update(guest::Rdram rdram, EffectObject effect);
void effect_43_render(guest::Rdram rdram, EffectObject effect);
void effect_43_render_ui(guest::Rdram rdram, EffectObject effect);
void effect_43_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game

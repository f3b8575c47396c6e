#pragma once

// Effect 0x34: one camera-facing marker at a point, scaled by its caller and coloured by
// its kind (black over white for kinds 0 and 1, white over a pale green for any other),
// that flickers: on frames of even age its alpha is scaled down by the overlay's factor.
// It holds at full alpha for as long as its owner, handed the instance through a word,
// wants it; the end request fades it out by 25 a frame and ends it on the eleventh
// update. One main list of the kind's can stand for a 14-frame animation, one frame an
// update. Kind 0 is drawn in render mode 1, every other kind with the camera-facing
// pictures.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kHeldMarkerSection, 73);

inline constexpr int32_t kHeldMarkerEffectId = 0x34;
inline constexpr int32_t kHeldMarkerKinds = 3;
inline constexpr int32_t kHeldMarkerFrames = 14;
inline constexpr int32_t kHeldMarkerHeld = 10;  // the end timer holds above this

// The instance's one part; the entry writes all of it but the last two bytes.
struct Effect34Data : guest::Record<Effect34Data, 44> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, scale, 0x10);       // the marker's uniform scale
  GUEST_FIELD(float, scale_copy, 0x14);  // the same argument, not read
  GUEST_FIELD(int32_t, alpha, 0x18);
  GUEST_FIELD(int32_t, end_timer, 0x1C);  // 100 while held; the end request sets 10
  GUEST_FIELD(int32_t, age, 0x20);
  GUEST_ARRAY(uint8_t, prim_rgb, 0x24, 3);
  GUEST_ARRAY(uint8_t, env_rgb, 0x27, 3);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kHeldMarkerSection, 0xE00685B0, held_marker_main_lists, guest::GlobalArray<uint32_t, 3>)  // by kind
GUEST_DATA(kHeldMarkerSection, 0xE00685BC, held_marker_frame_lists, guest::GlobalArray<uint32_t, 14>)
GUEST_DATA(kHeldMarkerSection, 0xE00685F4, held_marker_setup_lists, guest::GlobalArray<uint32_t, 3>)  // by kind
GUEST_DATA(kHeldMarkerSection, 0xE0068600, held_marker_flicker,
           guest::Global<double>)  // the alpha's factor at even ages
// The main list that stands for the animation's frames.
inline constexpr uint32_t kHeldMarkerAnimatedList = 0x09001E40;

// (kind, x, y, z, scale, the word that receives the instance)
void effect_34_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale,
                    guest::addr_t instance_word);
void effect_34_init(guest::Rdram rdram, EffectObject effect);
void effect_34_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_34_render(guest::Rdram rdram, EffectObject effect);
void effect_34_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game

#pragma once

// Effect 0x80, the side image: one image at a point, turned to the current camera, set
// 89.5 units to its side and scaled to 5/7. It is a still first image, or an animation
// through a five-step or a four-step image sequence by age, as its frame mode chooses; its
// grey level is its alpha field, which falls to 0 over its last 16 frames. Its holder may
// drive the alpha and the frame mode every frame.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kSideImageSection, 147);

inline constexpr int32_t kSideImageEffectId = 0x80;

// The frame modes; any other value runs the four-step cycle.
inline constexpr int32_t kSideImageStill = 0, kSideImageFiveSteps = 1;

// The one part. Its holder may write the alpha and the frame mode.
struct Effect80Part : guest::Record<Effect80Part, 32> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // not read
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, life, 0x10);  // frames left; 1000 or more does not count down
  GUEST_FIELD(int32_t, age, 0x14);
  GUEST_FIELD(int32_t, alpha, 0x18);       // the image's grey level; low byte drawn
  GUEST_FIELD(int32_t, frame_mode, 0x1C);  // 0 still, 1 five steps, else four steps
};

// The overlay's read-only data, as its image brings it: the five images' lists, the list
// drawn before the image, and the image numbers of the five-step and the four-step cycles.
GUEST_DATA(kSideImageSection, 0xE011C500, effect_80_image_lists, guest::GlobalArray<uint32_t, 5>)
GUEST_DATA(kSideImageSection, 0xE011C514, effect_80_setup_list, guest::Global<uint32_t>)
GUEST_DATA(kSideImageSection, 0xE011C518, effect_80_five_step_images, guest::GlobalArray<int32_t, 5>)
GUEST_DATA(kSideImageSection, 0xE011C52C, effect_80_four_step_images, guest::GlobalArray<int32_t, 4>)

// (kind, x, y, z, scale unused, life in frames): the instance
EffectObject effect_80_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t life);
void effect_80_init(guest::Rdram rdram, EffectObject effect);
void effect_80_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_80_render(guest::Rdram rdram, EffectObject effect);
void effect_80_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game

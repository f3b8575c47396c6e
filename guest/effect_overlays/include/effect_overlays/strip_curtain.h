#pragma once

// Effect 0x5b, the rising strip curtain: twelve side-by-side vertical strips facing the
// camera at a world point, in a blue primitive colour, each more transparent than the
// one before it. All start at one base line and change height at their own random
// speeds, which accelerate and are held near a limit; the texture scrolls sideways with
// the age. The curtain fades in over its first 16 frames and out over its last 16.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kStripCurtainSection, 112);

inline constexpr int32_t kStripCurtainEffectId = 0x5B;
inline constexpr int32_t kStripCurtainStrips = 12;

// The one part record; strip i's fields are the arrays' element i.
struct Effect5BData : guest::Record<Effect5BData, 0x8C> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // read by nobody
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, life, 0x10);  // 1000 and above: until ended
  GUEST_FIELD(int32_t, age, 0x14);   // scrolls the texture
  GUEST_FIELD(int32_t, red, 0x18);   // low bytes drawn
  GUEST_FIELD(int32_t, green, 0x1C);
  GUEST_FIELD(int32_t, blue, 0x20);
  GUEST_FIELD(int32_t, alpha, 0x24);
  GUEST_FIELD(float, scale, 0x28);
  GUEST_ARRAY(float, height, 0x2C, kStripCurtainStrips);
  GUEST_ARRAY(float, speed, 0x5C, kStripCurtainStrips);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kStripCurtainSection, 0xE00B6750, strip_curtain_speed_unit,
           guest::Global<double>)  // a start speed per random step
GUEST_DATA(kStripCurtainSection, 0xE00B6758, strip_curtain_speed_step,
           guest::Global<double>)  // added to a speed each frame
GUEST_DATA(kStripCurtainSection, 0xE00B6760, strip_curtain_speed_ease,
           guest::Global<double>)  // pulls a speed above 5 back
GUEST_DATA(kStripCurtainSection, 0xE00B6768, strip_curtain_model_scale, guest::Global<double>)

// (kind, x, y, z, scale, life in frames: 0 or less until ended): the instance
EffectObject effect_5b_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t life);
void effect_5b_init(guest::Rdram rdram, EffectObject effect);
void effect_5b_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_5b_render(guest::Rdram rdram, EffectObject effect);
void effect_5b_empty(guest::Rdram rdram);  // named by no descriptor, called by nobody
void effect_5b_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game

#pragma once

// Effect 0x31, the ray burst: seven rays evenly round a point in the plane that faces
// the camera, each turned about the view axis by its own angle. Over the first nine
// frames the rays ease from a tiny start towards length 7, width 1 and radius 10; from
// frame 11 on towards length 1, width 2.4 and radius 100 while the burst fades. It lives
// 31 updates, in blue for kind 0 and magenta for any other kind.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kRayBurstSection, 70);

inline constexpr int32_t kRayBurstEffectId = 0x31;
inline constexpr int32_t kRayBurstParts = 8;  // the header and seven rays

// Part 0 is the burst's header, parts 1 to 7 its rays.
struct Effect31Data : guest::Record<Effect31Data, 64> {
  using Record::Record;
  GUEST_FIELD(int16_t, kind, 0x00);  // header
  GUEST_FIELD(float, x, 0x04);       // header: the centre; ray: its offset from it
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_ARRAY(float, spare, 0x10, 3);       // ray: zeroed by the entry, read by nobody
  GUEST_FIELD(float, length, 0x1C);         // ray: its local y scale
  GUEST_FIELD(float, width, 0x20);          // ray: its local x scale
  GUEST_FIELD(int32_t, life, 0x24);         // header: frames left
  GUEST_FIELD(int32_t, age, 0x28);          // header
  GUEST_FIELD(float, angle, 0x2C);          // ray: degrees round the centre
  GUEST_FIELD(float, radius, 0x30);         // ray: its distance from the centre
  GUEST_FIELD(int32_t, alpha, 0x34);        // header: its low byte is drawn
  GUEST_ARRAY(uint8_t, prim_rgb, 0x38, 3);  // header
  GUEST_ARRAY(uint8_t, env_rgb, 0x3B, 3);   // header
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kRayBurstSection, 0xE00628C0, ray_burst_ray_list, guest::Global<uint32_t>)    // in segment 9
GUEST_DATA(kRayBurstSection, 0xE00628C4, ray_burst_setup_list, guest::Global<uint32_t>)  // in segment 9
GUEST_DATA(kRayBurstSection, 0xE00628D0, ray_burst_fade, guest::Global<double>)  // the alpha's factor from age 11
GUEST_DATA(kRayBurstSection, 0xE00628D8, ray_burst_ease,
           guest::Global<double>)  // length and width from age 11, width before
GUEST_DATA(kRayBurstSection, 0xE00628E0, ray_burst_early_ease,
           guest::Global<double>)  // length and radius before age 10
GUEST_DATA(kRayBurstSection, 0xE00628E8, ray_burst_late_radius,
           guest::Global<double>)  // the radius's two factors from age 11
GUEST_DATA(kRayBurstSection, 0xE00628F0, ray_burst_late_radius_scale, guest::Global<double>)
GUEST_DATA(kRayBurstSection, 0xE00628F8, ray_burst_early_radius_scale, guest::Global<double>)  // with the early ease

// (kind, centre x, y, z): the instance
EffectObject effect_31_main(guest::Rdram rdram, int32_t kind, float x, float y, float z);
void effect_31_init(guest::Rdram rdram, EffectObject effect);
void effect_31_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_31_render(guest::Rdram rdram, EffectObject effect);
void effect_31_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game

#pragma once

// Effect 0x19: a burst of 60 frames at a point, two camera-facing layers: the first
// scaled in the screen plane, its growth and alpha following one rule before step 8 and
// another from step 8 (kind 0 draws none of it); the second spinning 30 degrees a frame,
// held at its start scale for two frames, restarted from 1.0 on the third, its growth,
// alpha and the blue of its colour changing step by step. Its first update starts the
// confetti at the point, its seventh the ring of effect 0x17, both of its kind.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kLayeredBurstSection, 47);

inline constexpr int32_t kLayeredBurstEffectId = 0x19;
inline constexpr int32_t kLayeredBurstLists = 3;

// One 60-byte part: part 0 the header, part 1 the first layer, part 2 the second.
struct Effect19Data : guest::Record<Effect19Data, 60> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // the first layer: -1 when it is not drawn
  GUEST_FIELD(float, x, 0x04);       // header, the three
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, scale, 0x20);  // layers, from here to the spin
  GUEST_FIELD(float, growth, 0x24);
  GUEST_FIELD(float, spin, 0x28);  // the second layer: degrees about the viewing axis
  GUEST_FIELD(float, spin_speed, 0x2C);
  GUEST_FIELD(int32_t, life, 0x30);   // header: frames left
  GUEST_FIELD(int32_t, step, 0x34);   // header: updates run
  GUEST_FIELD(int32_t, alpha, 0x38);  // layers: the low byte is drawn
};
inline constexpr int32_t kLayeredBurstUndrawn = -1;

// The overlay's data, as its image brings it.
GUEST_DATA(kLayeredBurstSection, 0xE00328B0, layered_burst_lists, guest::GlobalArray<uint32_t, 3>)  // by step mod 3
GUEST_DATA(kLayeredBurstSection, 0xE00328C0, layered_burst_early_growth,
           guest::Global<double>)  // first layer, before step 8
GUEST_DATA(kLayeredBurstSection, 0xE00328C8, layered_burst_early_alpha,
           guest::Global<double>)  // on 255 - alpha, before step 8
GUEST_DATA(kLayeredBurstSection, 0xE00328D0, layered_burst_late_fade,
           guest::Global<double>)  // first layer, from step 8
GUEST_DATA(kLayeredBurstSection, 0xE00328D8, layered_burst_late_growth,
           guest::Global<double>)  // first layer, from step 8
GUEST_DATA(kLayeredBurstSection, 0xE00328E0, layered_burst_spin_growth,
           guest::Global<double>)  // second layer, steps 3 to 5
GUEST_DATA(kLayeredBurstSection, 0xE00328E8, layered_burst_spin_fade,
           guest::Global<double>)  // second layer, from step 6

// (kind 0 to 2, x, y, z)
void effect_19_main(guest::Rdram rdram, int32_t kind, float x, float y, float z);
void effect_19_init(guest::Rdram rdram, EffectObject effect);
void effect_19_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_19_render(guest::Rdram rdram, EffectObject effect);
void effect_19_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game

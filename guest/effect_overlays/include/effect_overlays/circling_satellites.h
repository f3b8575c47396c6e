#pragma once

// Effect 0x2f: a ring of satellites circling a point in a horizontal ring, drawn in the
// interface pass. The ring's radius eases from 0 towards its target; each satellite moves
// 16 degrees along the ring and spins 20 degrees in the camera-facing plane a frame. The
// instance has no life of its own: the entry hands it to its owner through a word, and the
// owner moves the centre, may tilt a satellite for one frame, freezes and hides the ring
// with its active flag and ends it through the effect system.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kCirclingSatellitesSection, 68);

inline constexpr int32_t kCirclingSatellitesEffectId = 0x2f;

// One 44-byte part: part 0 the ring, parts 1 to n its satellites.
struct Effect2FData : guest::Record<Effect2FData, 44> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // ring: stored, read by nobody
  GUEST_FIELD(float, x, 0x04);       // ring: the centre; a satellite: its offset from it
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, radius, 0x10);  // ring
  GUEST_FIELD(float, target_radius, 0x14);
  GUEST_FIELD(float, spin, 0x18);  // a satellite, from here to the orbit: degrees about the view axis
  GUEST_FIELD(float, spin_speed, 0x1C);
  GUEST_FIELD(float, tilt, 0x20);             // degrees, for one update: read and reset by it
  GUEST_FIELD(int32_t, orbit, 0x24);          // whole degrees along the ring, 1 to 360 once wrapped
  GUEST_FIELD(int32_t, frame_counter, 0x24);  // ring: counted while active, read by nobody
  GUEST_FIELD(int32_t, active, 0x28);         // ring: 0 freezes and hides it
};

// The overlay's data, as its image brings it: the satellite's and the ring's set-up list,
// and the easing of the radius.
GUEST_DATA(kCirclingSatellitesSection, 0xE005E670, circling_satellites_satellite_list, guest::Global<uint32_t>)
GUEST_DATA(kCirclingSatellitesSection, 0xE005E674, circling_satellites_setup_list, guest::Global<uint32_t>)
GUEST_DATA(kCirclingSatellitesSection, 0xE005E680, circling_satellites_easing, guest::Global<double>)

// (kind, centre x, y, z, target radius, satellite count n, the word that receives the instance)
void effect_2f_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float target_radius,
                    int32_t satellites, guest::addr_t instance_word);
void effect_2f_init(guest::Rdram rdram, EffectObject effect);
void effect_2f_update(guest::Rdram rdram, EffectObject effect);
void effect_2f_render(guest::Rdram rdram, EffectObject effect);
void effect_2f_render_ui(guest::Rdram rdram, EffectObject effect);
void effect_2f_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game

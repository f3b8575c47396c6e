#pragma once

// The sparkle burst drawn over the status bar: one record of 57 slots of 28 bytes, whose
// slot 0 is the emitter and slots 1 to 56 the particles. The burst draws itself straight
// into the frame's display list with its own orthographic projection.

#include "data/player_data.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

struct SparkleParticle : guest::Record<SparkleParticle, 0x1C> {
  using Record::Record;
  GUEST_ARRAY(uint8_t, color, 0x03, 4);  // red, green, blue, alpha
  GUEST_FIELD(int8_t, age, 0x07);        // -1 not started, 0 to 29 alive, -31 retired
  GUEST_FIELD(float, x, 0x08);
  GUEST_FIELD(float, y, 0x0C);
  GUEST_FIELD(float, vel_x, 0x10);
  GUEST_FIELD(float, vel_y, 0x14);
  GUEST_FIELD(float, scale, 0x18);
};

struct SparkleBurstRecord : guest::Record<SparkleBurstRecord, 0x63C> {
  using Record::Record;
  static constexpr int32_t kParticles = 56;
  GUEST_FIELD(uint8_t, active, 0x00);  // 1 while the burst runs
  GUEST_FIELD(int8_t, life, 0x01);     // frames left
  GUEST_FIELD(float, x, 0x08);         // the burst's centre on the screen
  GUEST_FIELD(float, y, 0x0C);
  GUEST_FIELD(float, scale, 0x18);
  // Slot 0 is the emitter; particle k is slot k, 1 to 56.
  GUEST_SUBRECORDS(SparkleParticle, slot, 0x00, kParticles + 1);
};
inline constexpr guest::GlobalRecord<SparkleBurstRecord> status_bar_sparkles{0x8010D000};

// Game data the burst reads: a velocity pair (x, y signed bytes) per particle, the scale
// by age, the three factors (doubles), and its viewport and two display lists.
GUEST_DATA(guest::kSection1, 0x80109820, kSparkleVelocities, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x80109800, kSparkleScaleCurve, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x8010C310, sparkle_speed_factor, guest::Global<double>)
GUEST_DATA(guest::kSection1, 0x8010C318, sparkle_drag, guest::Global<double>)
GUEST_DATA(guest::kSection1, 0x8010C320, sparkle_scale_factor, guest::Global<double>)
GUEST_DATA(guest::kSection1, 0x801096B0, kSparkleViewport, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x80109710, kSparkleSetupList, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x801097D8, kSparkleList, guest::addr_t)

// Starts a burst (only index 0 exists) at a point of the screen.
void status_bar_sparkle_spawn(guest::Rdram rdram, int32_t index, float x, float y, float scale);
// Stops every burst.
void status_bar_sparkle_clear(guest::Rdram rdram);
void status_bar_sparkle_update(guest::Rdram rdram);
// Appends the burst's projection and set-up, then every live particle.
void status_bar_sparkle_draw(guest::Rdram rdram);

}  // namespace game

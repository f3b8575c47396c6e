#pragma once

// The effect ring sent to the partner: three sparks open into an upright circle facing
// the camera at an entity, then fly to where the partner stood when the command began.

#include "game_data/script_instance.h"
#include "guest/copy.h"
#include "recomp/guest_record.h"

namespace game {

// The command's state between its calls, one block from the general heap kept in the
// script's owned-block word. Per-spark values are stored axis by axis.
struct EffectRingRecord : guest::Record<EffectRingRecord, 0x68> {
  using Record::Record;
  static constexpr int32_t kSparks = 3;
  GUEST_FIELD(int32_t, ring_phase, 0x00);    // 0 opening, 1 holding, 2 lingering
  GUEST_FIELD(int32_t, travel_phase, 0x04);  // 0 waiting, 1 travelling, 2 arrived
  GUEST_ARRAY(uint32_t, sparks, 0x08, kSparks);
  // Each spark's displacement from its spawn point, published to its effect.
  GUEST_ARRAY(float, offset_x, 0x14, kSparks);
  GUEST_ARRAY(float, offset_y, 0x20, kSparks);
  GUEST_ARRAY(float, offset_z, 0x2C, kSparks);
  // From the spark's point on the full circle to the partner's first position.
  GUEST_ARRAY(float, travel_x, 0x38, kSparks);
  GUEST_ARRAY(float, travel_y, 0x44, kSparks);
  GUEST_ARRAY(float, travel_z, 0x50, kSparks);
  GUEST_FIELD(uint32_t, entity, 0x5C);
  GUEST_FIELD(int32_t, ring_timer, 0x60);
  GUEST_FIELD(int32_t, travel_timer, 0x64);
};

// The spark effect's own data: the offset it adds to its spawn point when it draws.
struct RingSparkData : guest::Record<RingSparkData, 0x1C> {
  using Record::Record;
  GUEST_FIELD(float, offset_x, 0x10);
  GUEST_FIELD(float, offset_y, 0x14);
  GUEST_FIELD(float, offset_z, 0x18);
};

// A room's three headings in degrees, one per spark, that place the sparks on the
// circle: 0 straight below its centre, 90 level with it.
struct EffectRingHeadings : guest::Record<EffectRingHeadings, 0x0C> {
  using Record::Record;
  GUEST_ARRAY(float, heading, 0x00, 3);
};

// A copy's own value: its room's three headings (f32 degrees) that place the sparks
// on the circle.
struct EffectRingCopy {
  guest::addr_t headings;
};

// Argument: an entity index. Returns 0 until the 53rd call, which asks the sparks to end
// and returns 2.
int32_t SendEffectRingToPartner(guest::Rdram rdram, const EffectRingCopy& copy, ScriptInstance script,
                                bool isInitialCall);

#define COPY_ROW(section, address, headings) {section, address, {headings}},
inline constexpr guest::CopyRow<EffectRingCopy> kSendEffectRingToPartnerCopies[] = {
#include "copies/SendEffectRingToPartner.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kSendEffectRingToPartnerCounts[] = {
#include "copies/SendEffectRingToPartner.inc"
};
#undef COPY_COUNT

}  // namespace game

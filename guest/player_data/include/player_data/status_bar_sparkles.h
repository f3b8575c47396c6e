#pragma once

// The sparkle burst drawn over the status bar: one record, whose first slot is the
// emitter. It grows here with the burst's update and drawing.

#include "guest/call.h"
#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"
#include "guest/resident_sections.h"

namespace game {

struct SparkleBurstRecord : guest::Record<SparkleBurstRecord, 0x63C> {
  using Record::Record;
  GUEST_FIELD(uint8_t, active, 0x00);  // 1 while the burst runs
  GUEST_FIELD(int8_t, life, 0x01);     // frames left
};
inline constexpr guest::GlobalRecord<SparkleBurstRecord> status_bar_sparkles{0x8010D000};

// Stops every burst.
void status_bar_sparkle_clear(guest::Rdram rdram);

}  // namespace game

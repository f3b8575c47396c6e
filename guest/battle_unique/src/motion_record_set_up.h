#pragma once

// The set-up of a battle area's motion record from a script's arguments, as two areas'
// own functions do it: the start point, a random fall and rise, the time back to 0 and
// the end point.

#include <cstdint>

#include "battle_unique/area_records.h"
#include "calls/boot_core.h"
#include "script_interpreter/native.h"

namespace game::motion_record_set_up {

inline constexpr int32_t kFallDraw = 20, kRiseDraw = 40;

// The record from the next six argument words, the rise at least `rise_base`.
inline void set_up_motion_record(guest::Rdram rdram, ScriptArgs& args, const MotionRecord& record,
                                 int32_t rise_base) {
  record.start().x() = static_cast<float>(args.next_int());
  record.start().y() = static_cast<float>(args.next_int());
  record.start().z() = static_cast<float>(args.next_int());
  record.fall() = -static_cast<float>(call::random_number(rdram, kFallDraw));
  record.rise() = static_cast<float>(call::random_number(rdram, kRiseDraw) + rise_base);
  record.time() = 0;
  record.end().x() = static_cast<float>(args.next_int());
  record.end().y() = static_cast<float>(args.next_int());
  record.end().z() = static_cast<float>(args.next_int());
}

}  // namespace game::motion_record_set_up

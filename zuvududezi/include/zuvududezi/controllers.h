#pragma once

// The guest's controller and rumble services, answered from the front end's input
// callbacks. No serial transfer takes place, so the SI message is sent at once.

#include <cstdint>

namespace zuvududezi {

inline constexpr int kMaxControllers = 4;

// Guest addresses: the pattern byte, the 4-byte status records, the 6-byte pad records.
int32_t controller_init(uint8_t* rdram, uint32_t pattern, uint32_t statuses);
int32_t controller_get_status(uint8_t* rdram, uint32_t statuses);
int32_t controller_start_query(uint8_t* rdram);
int32_t controller_start_read(uint8_t* rdram);
void controller_get_read_data(uint8_t* rdram, uint32_t pads);
int32_t controller_reset();
int32_t set_controller_count(uint32_t count);

// The rumble record's channel word is at +8.
int32_t rumble_init(uint8_t* rdram, uint32_t record, uint32_t channel);
int32_t rumble_set(uint8_t* rdram, uint32_t record, uint32_t on);
int32_t rumble_start(uint8_t* rdram, uint32_t record);
int32_t rumble_stop(uint8_t* rdram, uint32_t record);

// The stick byte for a reading in [-1, 1]: clamped first, then x 127, truncated.
int8_t stick_byte(float value);

}  // namespace zuvududezi

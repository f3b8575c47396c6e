#pragma once

// The serial-interface device library: the controller, pak and rumble devices that
// register with the SI manager, and the requests sent to them.

#include "guest/function.h"

namespace game {

// Four 6-byte records {u16 buttons, s8 stick x, s8 stick y, error byte}.
inline constexpr guest::addr_t kControllerDataTable = 0x800B1D68;

void controller_device_init(guest::Rdram rdram);
void pak_device_add(guest::Rdram rdram);
void rumble_device_init(guest::Rdram rdram);
uint32_t si_post_reset_request(guest::Rdram rdram);
void get_controller_data(guest::Rdram rdram, guest::addr_t destination, int32_t n);

}  // namespace game

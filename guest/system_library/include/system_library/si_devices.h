#pragma once

// The serial-interface device library: the controller, pak and rumble devices that
// register with the SI manager, and the requests sent to them.

#include "guest/function.h"

namespace game {

void controller_device_init(guest::Rdram rdram);
void pak_device_add(guest::Rdram rdram);
void rumble_device_init(guest::Rdram rdram);
uint32_t si_post_reset_request(guest::Rdram rdram);

}  // namespace game

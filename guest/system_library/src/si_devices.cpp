// The device library's start-ups register nothing yet: a registered device's handler
// table names the controller poll, the pak handlers and the rumble service, which
// come with the device library itself.

#include "system_library/si_devices.h"

#include "boot_core/si_manager.h"
#include "guest/main_section.h"
#include "system_library/memory.h"

namespace game {

void controller_device_init(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x80060510, controller_device_init)

void pak_device_add(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x8005F6B0, pak_device_add)

void rumble_device_init(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x8005FC8C, rumble_device_init)

// The latest data of controller n (the controller device's retrace handler fills the
// table; the copy is guarded by the device's lock once the device exists).
void get_controller_data(guest::Rdram rdram, guest::addr_t destination, int32_t n) {
  move_bytes(rdram, kControllerDataTable + 6 * static_cast<guest::addr_t>(n), destination, 6);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005F650, get_controller_data)

// Suspends all rumble; answered once the rumble device is registered.
uint32_t si_post_reset_request(guest::Rdram rdram) { return si_request(rdram, 0x304, 0); }
GUEST_FUNCTION(guest::kMainSection, 0x800600A0, si_post_reset_request)

}  // namespace game

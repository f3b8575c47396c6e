// The device list the SI manager walks. It only grows during start-up; the interrupt
// mask around each edit is the guest's own bracket (a no-op here, where guest threads
// run one at a time).

#include "system_library/si_devices.h"

#include "recomp/main_section.h"
#include "system_library/sdk.h"

namespace game {

void si_register_device(guest::Rdram rdram, SiDevice device) {
  SiDevice last(rdram, 0);
  for (SiDevice listed(rdram, data::si_devices(rdram)); !listed.is_null(); listed = SiDevice(rdram, listed.next())) {
    // A second record for a listed device code is ignored.
    if (listed.code() == device.code())
      return;
    last = listed;
  }
  // Entry 0, the retrace handler, may be 0; the request handlers end at the first 0.
  uint32_t count = 1;
  while (guest::load<uint32_t>(rdram, device.handlers() + 4 * count) != 0)
    ++count;
  const uint32_t mask = sdk::osSetInterruptMask_recomp(rdram, 1);
  if (last.is_null())
    data::si_devices(rdram) = device.address();
  else
    last.next() = device.address();
  device.next() = 0;
  device.handler_count() = static_cast<uint8_t>(count);
  sdk::osSetInterruptMask_recomp(rdram, mask);
}
GUEST_FUNCTION(guest::kMainSection, 0x800603F0, si_register_device)

// Only successors are compared, so the first device of the list stays.
void si_unregister_device(guest::Rdram rdram, SiDevice device) {
  if (data::si_devices(rdram) == 0)
    return;
  for (SiDevice listed(rdram, data::si_devices(rdram)); listed.next() != 0; listed = SiDevice(rdram, listed.next())) {
    if (listed.next() == device.address()) {
      const uint32_t mask = sdk::osSetInterruptMask_recomp(rdram, 1);
      listed.next() = device.next();
      device.next() = 0;
      sdk::osSetInterruptMask_recomp(rdram, mask);
      return;
    }
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80060490, si_unregister_device)

}  // namespace game

#pragma once

// The serial-interface device records of the game's data and their handler tables, as
// tests lay them out: the tables at addresses of the tests' choosing, the pak device's
// code and the rumble probe period values of their own.

#include <cstdint>

#include "recomp/guest_memory.h"
#include "system_library/si_devices.h"

namespace game::test_data {

inline constexpr guest::addr_t kControllerHandlers = 0x80093C00;
inline constexpr guest::addr_t kPakHandlers = 0x80093C20;
inline constexpr guest::addr_t kRumbleHandlers = 0x80093C50;
inline constexpr uint16_t kPakDeviceCode = 0x0200;
inline constexpr uint32_t kRumbleProbePeriod = 30;

// Each word goes through put(address, word), so that a cartridge image can take them
// as well as guest memory.
template <class Put>
void put_si_device_data(Put put) {
  struct Device {
    guest::addr_t record, table;
    uint16_t code;
    uint32_t handlers[9];  // entry 0 is the retrace handler; the list ends at the first 0 after it
  };
  const Device devices[] = {
      {controller_device.address,
       kControllerHandlers,
       0x0100,
       {0x8006065C, 0x80060738, 0x800607B4, 0x80060870, 0x800608C0, 0x800608F0}},
      {pak_device.address,
       kPakHandlers,
       kPakDeviceCode,
       {0, 0x8005F6F8, 0x8005F748, 0x8005F770, 0x8005F7B0, 0x8005F864, 0x8005F8A4, 0x8005F8D0, 0x8005F8FC}},
      {rumble_device.address,
       kRumbleHandlers,
       0x0300,
       {0x8005FB10, 0x8005FD10, 0x8005FD58, 0x8005FDE4, 0x8005FE0C, 0x8005FE54}},
  };
  for (const Device& d : devices) {
    put(d.record, 0u);
    put(d.record + 4, d.table);
    put(d.record + 8, uint32_t{d.code} << 16);
    for (guest::addr_t i = 0; i < 9; ++i)
      put(d.table + 4 * i, d.handlers[i]);
    put(d.table + 4 * 9, 0u);
  }
  put(data::controller_read_hook.address, 0u);
  put(data::rumble_probe_period.address, kRumbleProbePeriod);
}

inline void install_si_device_data(guest::Rdram rdram) {
  put_si_device_data([&](guest::addr_t address, uint32_t word) { guest::store<uint32_t>(rdram, address, word); });
}

}  // namespace game::test_data

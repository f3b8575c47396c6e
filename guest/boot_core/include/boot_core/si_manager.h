#pragma once

// The serial-interface manager: one thread that owns the serial-interface event queue,
// ticks every registered device once per retrace and runs the requests other threads
// send it, one at a time, each answered on the requester's own reply queue.

#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"

namespace game {

// Built on the requester's stack by si_request.
struct SiRequest : guest::Record<SiRequest, 0x10> {
  using Record::Record;
  GUEST_FIELD(int16_t, code, 0x0);          // device code in the high byte, handler index in the low byte
  GUEST_FIELD(uint32_t, reply_queue, 0x4);  // 0 = no reply wanted
  GUEST_FIELD(uint32_t, result, 0x8);
  GUEST_FIELD(uint32_t, argument, 0xC);
};
inline constexpr int16_t kSiStopRequest = 0x7F00;

// Owned by the device library; the manager only reads them.
struct SiDevice : guest::Record<SiDevice, 0xC> {
  using Record::Record;
  GUEST_FIELD(uint32_t, next, 0x0);
  GUEST_FIELD(uint32_t, handlers, 0x4);  // entry 0: the retrace handler (may be 0); 1 up: requests
  GUEST_FIELD(uint16_t, code, 0x8);      // a multiple of 0x100
  GUEST_FIELD(uint8_t, handler_count, 0xA);
};

// {u16 type, byte status, byte error}, written by the runtime's controller start-up.
struct ControllerStatus : guest::Record<ControllerStatus, 0x4> {
  using Record::Record;
  GUEST_FIELD(uint16_t, type, 0x0);
  GUEST_FIELD(uint8_t, status, 0x2);
  GUEST_FIELD(uint8_t, error, 0x3);
};

inline constexpr guest::addr_t kSiEventQueue = 0x800DAC78;  // 8 slots at 0x8009E6F0
inline constexpr guest::addr_t kSiRequestQueue = 0x800D91F8;
inline constexpr guest::addr_t kSiManagerThread = 0x8009E710;
inline constexpr guest::Global<uint32_t> si_devices{0x80077400};  // head of the device list

uint32_t controllers_init(guest::Rdram rdram);
uint32_t si_manager_init(guest::Rdram rdram);
uint32_t si_request(guest::Rdram rdram, int32_t code, uint32_t argument);
void si_manager_stop(guest::Rdram rdram);
void si_manager_restart(guest::Rdram rdram);
void si_manager_thread(guest::Rdram rdram, uint32_t argument);

}  // namespace game

#pragma once

// The serial-interface manager: one thread that owns the serial-interface event queue,
// ticks every registered device once per retrace and runs the requests other threads
// send it, one at a time, each answered on the requester's own reply queue.
//
// This header holds the records, constants and globals; the functions are declared in
// `boot_core/si_manager.h`.

#include "data/game_data.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "recomp/main_section.h"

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

GUEST_DATA(guest::kNoSection, 0x800DAC78, kSiEventQueue, guest::addr_t)  // 8 slots at 0x8009E6F0
GUEST_DATA(guest::kNoSection, 0x800D91F8, kSiRequestQueue, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x8009E710, kSiManagerThread, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80077400, si_devices, guest::Global<uint32_t>)  // head of the device list

}  // namespace game

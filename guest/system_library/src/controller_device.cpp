// The controller device: on each retrace it reads every controller into the shared
// table, which the game copies from under a one-slot lock queue so that a reader never
// sees a half-written entry; on request it reads into a buffer or queries the
// controllers' status.

#include "calls/boot_core.h"
#include "calls/system_library.h"
#include "data/boot_core.h"
#include "data/game_data.h"
#include "data/system_library.h"
#include "guest/call.h"
#include "recomp/main_section.h"
#include "system_library/memory.h"
#include "system_library/sdk.h"
#include "system_library/si_devices.h"

namespace game {

namespace {

// Masked edits of the polling word, as the guest brackets them.
void set_polling_suspended(guest::Rdram rdram, uint32_t value) {
  const uint32_t mask = sdk::osSetInterruptMask_recomp(rdram, 1);
  data::controller_polling_suspended(rdram) = value;
  sdk::osSetInterruptMask_recomp(rdram, mask);
}

void call_read_hook(guest::Rdram rdram, SiRequest request) {
  if (const uint32_t hook = data::controller_read_hook(rdram); hook != 0)
    guest::call_pointer<void(int32_t)>(rdram, hook, static_cast<int32_t>(request.code()));
}

void wait_for_si_event(guest::Rdram rdram) {
  call::osReceiveMessage_recomp(rdram, data::kSiEventQueue, 0, sdk::kBlock);
}

bool is_standard_controller(ControllerStatus status) {
  return status.error() == 0 && (status.type() & kControllerTypeMask) == kStandardController;
}

}  // namespace

void lock_controller_data(guest::Rdram rdram) {
  call::osSendMessage_recomp(rdram, data::kControllerDataLock, 0, sdk::kBlock);
}
GUEST_FUNCTION(guest::kMainSection, 0x8006060C, lock_controller_data)

void unlock_controller_data(guest::Rdram rdram) {
  call::osReceiveMessage_recomp(rdram, data::kControllerDataLock, 0, sdk::kBlock);
}
GUEST_FUNCTION(guest::kMainSection, 0x80060634, unlock_controller_data)

// The latest reading of controller n, as the last retrace poll left it.
void get_controller_data(guest::Rdram rdram, guest::addr_t destination, int32_t n) {
  call::lock_controller_data(rdram);
  call::move_bytes(rdram, controller_data(rdram, n).address(), destination, ControllerData::kSize);
  call::unlock_controller_data(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005F650, get_controller_data)

uint32_t request_controller_status(guest::Rdram rdram) { return call::si_request(rdram, kRequestControllerStatus, 0); }
GUEST_FUNCTION(guest::kMainSection, 0x80060920, request_controller_status)

// Runs once, from controllers_init, with the SI manager already serving requests.
void controller_device_init(guest::Rdram rdram) {
  call::controller_device_resume_polling(rdram);
  call::osCreateMessageQueue_recomp(rdram, data::kSiAccessQueue, data::kSiAccessSlot, 1);
  call::osCreateMessageQueue_recomp(rdram, data::kControllerDataLock, data::kControllerDataLockSlot, 1);
  call::si_register_device(rdram, controller_device(rdram));
  call::request_controller_status(rdram);
  uint32_t found = 0;
  for (int32_t i = 0; i < 4; ++i)
    found += is_standard_controller(controller_statuses(rdram, i)) ? 1 : 0;
  data::controllers_found(rdram) = found;
}
GUEST_FUNCTION(guest::kMainSection, 0x80060510, controller_device_init)

void controller_device_remove(guest::Rdram rdram) { call::si_unregister_device(rdram, controller_device(rdram)); }
GUEST_FUNCTION(guest::kMainSection, 0x800605E8, controller_device_remove)

// Handler 0: every retrace, unless polling is suspended.
int32_t controller_device_retrace(guest::Rdram rdram, SiRequest request) {
  if (data::controller_polling_suspended(rdram) != 0)
    return 0;
  call::osReceiveMessage_recomp(rdram, data::kSiAccessQueue, 0, sdk::kNoBlock);
  if (call::osControllerStartRead_recomp(rdram, data::kSiEventQueue) == 0) {
    wait_for_si_event(rdram);
    if ((data::controller_polling_suspended(rdram) & 1) == 0) {
      call::lock_controller_data(rdram);
      call::osControllerGetReadData_recomp(rdram, controller_data(rdram, 0).address());
      call::unlock_controller_data(rdram);
    }
  }
  call_read_hook(rdram, request);
  call::osSendMessage_recomp(rdram, data::kSiAccessQueue, 0, sdk::kNoBlock);
  return 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8006065C, controller_device_retrace)

// Request 0x101: every controller into the buffer the argument names.
int32_t controller_device_read_into(guest::Rdram rdram, SiRequest request) {
  const guest::addr_t destination = request.argument();
  if (const int32_t result = call::osControllerStartRead_recomp(rdram, data::kSiEventQueue); result != 0)
    return result;
  wait_for_si_event(rdram);
  call::lock_controller_data(rdram);
  call::osControllerGetReadData_recomp(rdram, destination);
  call::unlock_controller_data(rdram);
  return 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x80060738, controller_device_read_into)

// Request 0x102: the shared table at once, then the read hook. The access token it
// takes is not put back.
int32_t controller_device_read_now(guest::Rdram rdram, SiRequest request) {
  call::osReceiveMessage_recomp(rdram, data::kSiAccessQueue, 0, sdk::kNoBlock);
  if (const int32_t result = call::osControllerStartRead_recomp(rdram, data::kSiEventQueue); result != 0)
    return result;
  wait_for_si_event(rdram);
  call::lock_controller_data(rdram);
  call::osControllerGetReadData_recomp(rdram, controller_data(rdram, 0).address());
  call::unlock_controller_data(rdram);
  call_read_hook(rdram, request);
  return 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x800607B4, controller_device_read_now)

// Request 0x103: the status of every controller into the status table.
int32_t controller_device_query_status(guest::Rdram rdram, SiRequest) {
  if (const int32_t result = call::osControllerStartQuery_recomp(rdram, data::kSiEventQueue); result != 0)
    return result;
  wait_for_si_event(rdram);
  call::osControllerGetStatus_recomp(rdram, controller_statuses(rdram, 0).address());
  return 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x80060870, controller_device_query_status)

// Requests 0x104 and 0x105; their results mean nothing.
void controller_device_suspend_polling(guest::Rdram rdram) { set_polling_suspended(rdram, 1); }
GUEST_FUNCTION(guest::kMainSection, 0x800608C0, controller_device_suspend_polling)

void controller_device_resume_polling(guest::Rdram rdram) { set_polling_suspended(rdram, 0); }
GUEST_FUNCTION(guest::kMainSection, 0x800608F0, controller_device_resume_polling)

}  // namespace game

/*
 * Brings up the serial interface: finds which ports hold controllers, starts a manager thread,
 * then runs the device start-ups. A caller blocks in si_request while the address of its record
 * goes through a message queue to that thread, which picks a device and handler from the code,
 * stores the result in the record and replies. Scheduler retrace messages arrive on the same queue
 * and drive the devices' retrace handlers. A stop request also goes through it, and a restart
 * resumes the thread where it stopped itself.
 */
#include "boot_core/si_manager.h"

#include "calls/boot_core.h"
#include "calls/system_library.h"
#include "data/boot_core.h"
#include "data/game_data.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/frame.h"
#include "recomp/main_section.h"
#include "system_library/scheduler.h"
#include "system_library/sdk.h"

namespace game {

namespace {

GUEST_DATA(guest::kNoSection, 0x8009E6F0, kSiEventSlots, guest::addr_t)
constexpr uint32_t kEventSi = 5;
constexpr uint16_t kControllerType = 5;
// The device library's start-ups, in their order.
constexpr guest::Step kDeviceInits[] = {
    guest::step<call::controller_device_init>,
    guest::step<call::pak_device_add>,
    guest::step<call::rumble_device_init>,
};

}  // namespace

uint32_t controllers_init(guest::Rdram rdram) {
  const uint32_t pattern = call::si_manager_init(rdram);
  for (const guest::Step init : kDeviceInits)
    init(rdram);
  return pattern & 0xFF;
}
GUEST_FUNCTION(guest::kMainSection, 0x8005F610, controllers_init)

uint32_t si_manager_init(guest::Rdram rdram) {
  call::osCreateMessageQueue_recomp(rdram, data::kSiEventQueue, data::kSiEventSlots, 8);
  // The SI event has to be bound to the queue before osControllerInit, which waits there for its
  // transfers to finish.
  call::osSetEventMessage_recomp(rdram, kEventSi, data::kSiEventQueue, 0);
  guest::Frame frame(rdram);
  const guest::addr_t pattern_byte = frame.bytes(4);
  const guest::addr_t statuses = frame.bytes(4 * ControllerStatus::kSize);
  call::osControllerInit_recomp(rdram, data::kSiEventQueue, pattern_byte, statuses);
  uint32_t pattern = guest::load<uint8_t>(rdram, pattern_byte);
  // One bit per port. With pattern 0b0011 and an error-free device of type 0x0002 in port 1, the
  // masked type is 2, not 5, so bit 1 is cleared and 0b0001 is left.
  for (int32_t i = 0; i < 4; ++i) {
    const ControllerStatus status(rdram, statuses + static_cast<guest::addr_t>(i) * ControllerStatus::kSize);
    // A controller that reports an error keeps its bit; a present device of another
    // type loses it.
    if ((pattern & (1u << i)) != 0 && status.error() == 0 && (status.type() & 0x1F07) != kControllerType)
      pattern &= ~(1u << i);
  }
  call::osCreateThread_recomp(rdram, data::kSiManagerThread, 6, call::si_manager_thread.address, 0, 0x800A08C0, 115);
  call::osStartThread_recomp(rdram, data::kSiManagerThread);
  return pattern;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002CE30, si_manager_init)

uint32_t si_request(guest::Rdram rdram, int32_t code, uint32_t argument) {
  const sdk::CompletionQueue reply(rdram);
  guest::Frame frame(rdram);
  // The record lives in this call's frame and only its address is sent, so the call must not
  // return before the reply: the thread still writes the result into it.
  const SiRequest request = frame.alloc<SiRequest>();
  request.code() = static_cast<int16_t>(code);
  request.reply_queue() = reply.address();
  request.argument() = argument;
  call::osSendMessage_recomp(rdram, data::kSiRequestQueue, request.address(), sdk::kBlock);
  reply.wait();
  return request.result();
}
GUEST_FUNCTION(guest::kMainSection, 0x8002CF28, si_request)

void si_manager_stop(guest::Rdram rdram) { call::si_request(rdram, kSiStopRequest, 0); }
GUEST_FUNCTION(guest::kMainSection, 0x8002CF8C, si_manager_stop)

void si_manager_restart(guest::Rdram rdram) { call::osStartThread_recomp(rdram, data::kSiManagerThread); }
GUEST_FUNCTION(guest::kMainSection, 0x8002CFAC, si_manager_restart)

void si_manager_thread(guest::Rdram rdram, uint32_t) {
  guest::Frame frame(rdram);
  // The queue's eight 4-byte slots can live in this frame because the loop below never returns.
  // The queue is created before the client is registered, so the first retrace message has
  // somewhere to go.
  const guest::addr_t slots = frame.bytes(8 * 4);
  const SchedulerClient client = frame.alloc<SchedulerClient>();
  const guest::addr_t received = frame.bytes(4);
  call::osCreateMessageQueue_recomp(rdram, data::kSiRequestQueue, slots, 8);
  call::sched_register_client(rdram, client, data::kSiRequestQueue, kSchedRetrace);
  for (;;) {
    call::osReceiveMessage_recomp(rdram, data::kSiRequestQueue, received, sdk::kBlock);
    const SiRequest request(rdram, guest::load<uint32_t>(rdram, received));
    const int16_t code = request.code();
    if (code == static_cast<int16_t>(kSchedRetrace)) {
      // A retrace tick: every device's retrace handler, until one returns non-zero.
      for (SiDevice device(rdram, data::si_devices(rdram)); !device.is_null();
           device = SiDevice(rdram, device.next())) {
        // Entry 0 of a device's handler table serves the retrace; 0 there means the device has
        // none.
        const uint32_t handler = guest::load<uint32_t>(rdram, device.handlers());
        if (handler != 0 && guest::call_pointer<int32_t(guest::addr_t)>(rdram, handler, request.address()) != 0)
          break;
      }
    } else if (code == kSiStopRequest) {
      // The reply goes out first, since nothing after the stop runs until si_manager_restart. The
      // mask is cleared so that retrace messages do not fill the queue meanwhile; thread 0 means
      // the calling thread, which resumes at the line that restores the mask.
      call::osSendMessage_recomp(rdram, request.reply_queue(), 0, sdk::kBlock);
      call::sched_set_client_mask(rdram, client, 0);
      call::osStopThread_recomp(rdram, 0);
      call::sched_set_client_mask(rdram, client, kSchedRetrace);
    } else {
      // The high byte selects the device and the low byte its handler: 0x0102 gives device code
      // 0x0100 and index 2, the table word at offset 8.
      const uint16_t device_code = static_cast<uint16_t>(code) & 0xFF00;
      const uint32_t index = static_cast<uint16_t>(code) & 0xFF;
      SiDevice device(rdram, data::si_devices(rdram));
      while (!device.is_null() && device.code() != device_code)
        device = SiDevice(rdram, device.next());
      // A request for a device that is not registered runs nothing but is still
      // answered, so that its requester does not wait for ever.
      if (!device.is_null() && index < device.handler_count()) {
        const uint32_t handler = guest::load<uint32_t>(rdram, device.handlers() + 4 * index);
        request.result() = guest::call_pointer<uint32_t(guest::addr_t)>(rdram, handler, request.address());
      }
      // A reply queue of 0 marks a request whose sender does not wait.
      if (request.reply_queue() != 0)
        call::osSendMessage_recomp(rdram, request.reply_queue(), 0, sdk::kBlock);
    }
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8002CFD0, si_manager_thread)

}  // namespace game

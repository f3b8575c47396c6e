#include "system_library/boot.h"

#include "calls/boot_core.h"
#include "calls/system_library.h"
#include "calls/vivezuzor.h"
#include "data/boot_core.h"
#include "data/system_library.h"
#include "guest/data.h"
#include "recomp/main_section.h"
#include "system_library/scheduler.h"
#include "system_library/sdk.h"

namespace game {

namespace {

GUEST_DATA(guest::kNoSection, 0x800A65D0, kIdleThreadStack, guest::addr_t)
constexpr int32_t kStartPriority = 10;

// The console's cartridge-access manager, which the runtime does not need.
GUEST_DATA(guest::kNoSection, 0x800AC5D0, kCartCommandQueue, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x800AC5E8, kCartCommandSlots, guest::addr_t)

}  // namespace

void boot_main(guest::Rdram rdram) {
  call::os_noop_system_start(rdram);
  call::osCreateThread_recomp(rdram, data::kIdleThreadRecord, 1, call::idle_thread.address, 0, data::kIdleThreadStack,
                              kStartPriority);
  call::osStartThread_recomp(rdram, data::kIdleThreadRecord);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005E8B0, boot_main)

void cart_init(guest::Rdram rdram) {
  call::os_noop_cart_manager(rdram, 150, data::kCartCommandQueue, data::kCartCommandSlots, 50);
  data::cart_handle(rdram) = call::osCartHandleInit_recomp(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005F450, cart_init)

void idle_thread(guest::Rdram rdram, uint32_t) {
  data::idle_hook(rdram) = 0;
  call::cart_init(rdram);
  call::sched_create(rdram, 2, 1);
  call::osViSetSpecialFeatures_recomp(rdram, 0x5A);
  // The main thread's stack ends where the graphics tasks' yield buffer starts.
  call::osCreateThread_recomp(rdram, data::kMainThreadRecord, 3, call::main_thread.address, 0, data::kYieldBuffer,
                              kStartPriority);
  call::osStartThread_recomp(rdram, data::kMainThreadRecord);
  // Below the main thread now, which starts running here.
  call::osSetThreadPriority_recomp(rdram, data::kIdleThreadRecord, 0);
  // The guest spins on the hook word once it reads 0, never reading it again.
  for (;;) {
    const uint32_t hook = data::idle_hook(rdram);
    if (hook == 0)
      sdk::pause_self(rdram);
    guest::call_pointer<void()>(rdram, hook);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8005E90C, idle_thread)

}  // namespace game

#include "system_library/boot.h"

#include "guest/main_section.h"
#include "system_library/scheduler.h"
#include "system_library/sdk.h"

namespace game {

namespace {

constexpr guest::addr_t kIdleThreadEntry = 0x8005E90C;
constexpr guest::addr_t kIdleThreadStack = 0x800A65D0;
constexpr guest::addr_t kMainThreadEntry = 0x80025F70;
constexpr guest::addr_t kMainThreadStack = 0x800B8590;
constexpr int32_t kStartPriority = 10;

constexpr guest::addr_t kNoopSystemStart = 0x8006A708;
// The console's cartridge-access manager, which the runtime does not need.
constexpr guest::addr_t kNoopCartManager = 0x800609E0;
constexpr guest::addr_t kCartCommandQueue = 0x800AC5D0;
constexpr guest::addr_t kCartCommandSlots = 0x800AC5E8;

}  // namespace

void boot_main(guest::Rdram rdram) {
  sdk::os_noop_recomp(rdram, kNoopSystemStart);
  sdk::osCreateThread_recomp(rdram, kIdleThreadRecord, 1, kIdleThreadEntry, 0, kIdleThreadStack, kStartPriority);
  sdk::osStartThread_recomp(rdram, kIdleThreadRecord);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005E8B0, boot_main)

void cart_init(guest::Rdram rdram) {
  sdk::os_noop_recomp(rdram, kNoopCartManager, 150, kCartCommandQueue, kCartCommandSlots, 50);
  cart_handle(rdram) = sdk::osCartHandleInit_recomp(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005F450, cart_init)

void idle_thread(guest::Rdram rdram, uint32_t) {
  idle_hook(rdram) = 0;
  cart_init(rdram);
  sched_create(rdram, 2, 1);
  sdk::osViSetSpecialFeatures_recomp(rdram, 0x5A);
  sdk::osCreateThread_recomp(rdram, kMainThreadRecord, 3, kMainThreadEntry, 0, kMainThreadStack, kStartPriority);
  sdk::osStartThread_recomp(rdram, kMainThreadRecord);
  // Below the main thread now, which starts running here.
  sdk::osSetThreadPriority_recomp(rdram, kIdleThreadRecord, 0);
  // The guest spins on the hook word once it reads 0, never reading it again.
  for (;;) {
    const uint32_t hook = idle_hook(rdram);
    if (hook == 0)
      sdk::pause_self(rdram);
    guest::call(rdram, hook);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8005E90C, idle_thread)

}  // namespace game

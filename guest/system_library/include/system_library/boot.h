#pragma once

// Boot main and the idle thread: the first guest code on a proper stack, which brings
// up the cartridge handle, the scheduler and the main thread, and then idles at the
// lowest priority.

#include "data/system_library.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_DATA(guest::kNoSection, 0x800A4270, kIdleThreadRecord, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x800A4420, kMainThreadRecord, guest::addr_t)
// A guest function the idle thread calls while it is non-zero; nothing sets one.
GUEST_DATA(guest::kNoSection, 0x8009A630, idle_hook, guest::Global<uint32_t>)
// The cartridge handle; every cartridge transfer of the game passes it.
GUEST_DATA(guest::kNoSection, 0x8009A638, cart_handle, guest::Global<uint32_t>)

void boot_main(guest::Rdram rdram);
void idle_thread(guest::Rdram rdram, uint32_t argument);
void cart_init(guest::Rdram rdram);

}  // namespace game

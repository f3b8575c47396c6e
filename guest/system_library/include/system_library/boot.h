#pragma once

// Boot main and the idle thread: the first guest code on a proper stack, which brings
// up the cartridge handle, the scheduler and the main thread, and then idles at the
// lowest priority.

#include "guest/function.h"
#include "guest/global.h"

namespace game {

inline constexpr guest::addr_t kIdleThreadRecord = 0x800A4270;
inline constexpr guest::addr_t kMainThreadRecord = 0x800A4420;
// A guest function the idle thread calls while it is non-zero; nothing sets one.
inline constexpr guest::Global<uint32_t> idle_hook{0x8009A630};
// The cartridge handle; every cartridge transfer of the game passes it.
inline constexpr guest::Global<uint32_t> cart_handle{0x8009A638};

void boot_main(guest::Rdram rdram);
void idle_thread(guest::Rdram rdram, uint32_t argument);
void cart_init(guest::Rdram rdram);

}  // namespace game

#pragma once

// The NPC system's fatal stops. The game parks the calling guest thread for good when
// an NPC list is full, memory runs out, a sprite cannot be made or released, or an NPC
// looked up by id does not exist; here each stop first prints one line that says which,
// so that a frozen game can be diagnosed.

#include "recomp/guest_memory.h"

namespace game {

// "[npc] <what>; the thread stops here"
[[noreturn, gnu::format(printf, 2, 3)]] void stop_npc_thread(guest::Rdram rdram, const char* format, ...);

}  // namespace game

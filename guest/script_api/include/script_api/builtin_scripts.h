#pragma once

// The built-in scripts other systems start with a few arguments.

#include "guest/call.h"
#include "guest/function.h"
#include "guest/resident_sections.h"

namespace game {

// Starts built-in script `script` with three integer arguments.
void launch_builtin_script_3i(guest::Rdram rdram, int32_t script, int32_t a, int32_t b);
GUEST_PENDING(guest::kSection3, 0x802CB56C, launch_builtin_script_3i)

}  // namespace game

#pragma once

// The two built-in scripts of the script API's data that other systems start with a few
// values in the new script's local words (group 4, priority 1).

#include "data/script_api.h"
#include "game_data/script_instance.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"

namespace game {

// The built-in scripts' bytecode, cartridge data loaded with the script API's code.
GUEST_DATA(guest::kSection3, 0x802D9CB0, kBuiltinScript3i, guest::addr_t)
GUEST_DATA(guest::kSection3, 0x802D9CE8, kBuiltinScript3i1f, guest::addr_t)

// Starts the first built-in script with local words 0 to 2 := a, b, c; returns it.
ScriptInstance launch_builtin_script_3i(guest::Rdram rdram, int32_t a, int32_t b, int32_t c);
// Starts the second with local words 0 to 2 := a, b, c and local word 3 := the float f.
void launch_builtin_script_3i1f(guest::Rdram rdram, int32_t a, int32_t b, int32_t c, float f);

}  // namespace game

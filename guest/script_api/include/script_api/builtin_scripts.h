#pragma once

// The two built-in scripts of the script API's data that other systems start with a few
// values in the new script's local words (group 4, priority 1).

#include "guest/call.h"
#include "guest/function.h"
#include "guest/resident_sections.h"
#include "script_interpreter/script_instance.h"

namespace game {

// The built-in scripts' bytecode, cartridge data loaded with the script API's code.
inline constexpr guest::addr_t kBuiltinScript3i = 0x802D9CB0;
inline constexpr guest::addr_t kBuiltinScript3i1f = 0x802D9CE8;

// Starts the first built-in script with local words 0 to 2 := a, b, c; returns it.
ScriptInstance launch_builtin_script_3i(guest::Rdram rdram, int32_t a, int32_t b, int32_t c);
// Starts the second with local words 0 to 2 := a, b, c and local word 3 := the float f.
void launch_builtin_script_3i1f(guest::Rdram rdram, int32_t a, int32_t b, int32_t c, float f);

}  // namespace game

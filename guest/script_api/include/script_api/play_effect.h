#pragma once

// The native that starts any visual effect by its play id (0 to 134; the ids
// without an entry spawn nothing).

#include "script_interpreter/native.h"

namespace game {

int32_t PlayEffect_impl(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

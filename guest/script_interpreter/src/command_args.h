#pragma once

// What the opcode handlers share: their argument words, read by position from the
// command in progress.

#include "calls/script_interpreter.h"
#include "script_interpreter/arguments.h"
#include "script_interpreter/native.h"

namespace game {

inline int32_t raw_arg(ScriptInstance script, uint32_t i) {
  return guest::load<int32_t>(script.rdram(), script.argPointer() + 4 * i);
}
inline int32_t int_arg(ScriptInstance script, uint32_t i) {
  return call::evt_resolve_int(script.rdram(), script, raw_arg(script, i));
}
inline float float_arg(ScriptInstance script, uint32_t i) {
  return call::evt_resolve_float(script.rdram(), script, raw_arg(script, i));
}

}  // namespace game

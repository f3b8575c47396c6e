#pragma once

// The kzn rooms' distance from a fixed point of their own, as their scripts read it.

#include "calls/boot_core.h"
#include "calls/script_interpreter.h"
#include "game_data/script_instance.h"
#include "guest/arith.h"
#include "script_interpreter/script_arg_word.h"

namespace game::kzn_distance {

// Local variable 3 := trunc(-|(px, pz) - (local 0, local 2)|), the differences formed in
// double and the rest in float.
inline void store_neg_distance(guest::Rdram rdram, ScriptInstance script, double px, double pz) {
  const float dx = static_cast<float>(px - static_cast<double>(script.localWords(0).get()));
  const float dz = static_cast<float>(pz - static_cast<double>(script.localWords(2).get()));
  const float d = call::square_root_f(rdram, dx * dx + dz * dz);
  call::evt_store_int(rdram, script, ScriptArgWord::variable(VarSpace::LocalWords, 3).word, guest::trunc_w(-d));
}

}  // namespace game::kzn_distance

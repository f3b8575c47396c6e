#pragma once

// The instance whose update routine the frame update is running. A routine that frees
// its instance and spawns a follow-up hands the follow-up the same record and the same
// table index, so only the free itself can say that the instance the pass marks as
// updated is gone. It holds for the one routine's call, never across frames.

#include <cstdint>

namespace game {

struct EffectUpdateInProgress {
  int32_t index = -1;  // -1: no update routine runs
  bool freed = false;
};

EffectUpdateInProgress& effect_update_in_progress();

}  // namespace game

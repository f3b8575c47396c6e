#pragma once

// The models a full model list refuses while a map's tree is built: the build says so
// once, with their count, where a warning for each would print up to 256 lines for one
// map. A model refused outside a build is reported on its own.

#include <cstdint>

namespace game::model_list_refusals {

struct Refusals {
  bool building = false;
  int32_t count = 0;
  int32_t first_position = 0;
};

// The tree build's refusals, on the thread that runs the guest code.
inline thread_local Refusals refusals;

}  // namespace game::model_list_refusals

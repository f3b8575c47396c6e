#pragma once

// The one wait of a try at the moment for a state (see restored_state.h): the hold of
// the screen updates, the end of the host's work and the renderer's work on guest
// memory each wait with it for what they need, as long as the try goes on. The try's
// end (its retraces or its time run out, or the program quits) wakes no wait, so the
// wait asks whether the try goes on at every look (recomp::kTryLook).

#include <chrono>
#include <functional>

#include "recomp/state_bounds.h"

namespace zuvududezi {

// `look(wait)` waits at most `wait` for what the caller needs (no wait at the first
// look, kTryLook at each one after) and says whether it has come. True once it has;
// false once `goes_on` says the try is over before it came.
template <class Look>
bool wait_in_try(const std::function<bool()>& goes_on, Look&& look) {
  for (std::chrono::milliseconds wait{0};; wait = recomp::kTryLook) {
    if (look(wait))
      return true;
    if (!goes_on())
      return false;
  }
}

}  // namespace zuvududezi

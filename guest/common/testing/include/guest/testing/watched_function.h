#pragma once

// A replacement at a guest function's address, where a mod's replacement or hook would
// sit: it counts the calls the lookup brings it and then runs the function itself, so that
// its callers go on as they would. A test watches a function to see that its callers reach
// it through the lookup; the fixture puts the function back for the next test.
//
//   guest::testing::watch<&snd_cancel_effect>(call::snd_cancel_effect.address);
//   ... run the caller ...
//   EXPECT_EQ(guest::testing::watched_calls<&snd_cancel_effect>(), 1);

#include "recomp/guest_function.h"
#include "recomp/overlays.h"

namespace guest::testing {

template <auto Function>
int& watched_calls() {
  static int calls = 0;
  return calls;
}

template <auto Function>
void watched_entry(uint8_t* rdram, recomp_context* ctx) {
  ++watched_calls<Function>();
  entry<Function>(rdram, ctx);
}

// Puts the watch at the function's address, its count at 0.
template <auto Function>
void watch(addr_t address) {
  watched_calls<Function>() = 0;
  recomp::overlays::replace_function(address, &watched_entry<Function>);
}

}  // namespace guest::testing

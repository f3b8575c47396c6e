#pragma once

// A running game with two rooms for save states to name: the save-state tests and the
// save-state fuzz target start it.

#include <cstdint>

#include "recomp/game_status.h"
#include "recomp/overlays.h"
#include "recomp/save_state.h"

namespace recomp::testing {

template <int N>
void room_function(uint8_t*, recomp_context* ctx) {
  ctx->r2 = N;
}

// Two rooms linked for the same address, registered out of cartridge order: room A is
// number 1 but comes first once the table is sorted.
inline FuncEntry room_a[] = {{room_function<1>, 0, 0x10}};
inline FuncEntry room_b[] = {{room_function<2>, 0, 0x10}};
inline SectionTableEntry room_sections[] = {{0x20000, 0x80400000, 0x100, room_b, 1, nullptr, 0, 2},
                                            {0x10000, 0x80400000, 0x100, room_a, 1, nullptr, 0, 1}};

// The game started over `rdram` with the two rooms registered and none loaded.
inline void start_game_with_rooms(uint8_t* rdram) {
  publish_guest_memory(rdram);
  request_game_start("state.test");
  overlays::register_overlays(room_sections, 2, 3, {});
  overlays::init_overlays();
}

}  // namespace recomp::testing

#pragma once

// The hanging chain's set-up, polar helpers and update, one body each for the copies of
// battle areas 189 and 190.

#include "battle_unique/hanging_chain.h"
#include "guest/call.h"

namespace game {

// The copies an area's update calls, and its decay scale.
struct HangingChainArea {
  using PolarHelper = guest::Callee<void (*)(guest::Rdram, guest::addr_t, float, float)>;
  PolarHelper add_polar_offset;
  PolarHelper polar_cosine_term;
  guest::addr_t pull_decay_scale;
};

int32_t init_hanging_chain(guest::Rdram rdram, ScriptInstance script);
void add_polar_offset(guest::Rdram rdram, guest::addr_t point, float radius, float angle);
void polar_cosine_term(guest::Rdram rdram, guest::addr_t out, float radius, float angle);
// `depth_argument`: the segments' depth is read from the script's first argument.
int32_t update_hanging_chain(guest::Rdram rdram, ScriptInstance script, const HangingChainArea& area,
                             bool depth_argument);

}  // namespace game

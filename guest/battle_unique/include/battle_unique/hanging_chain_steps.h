#pragma once

// The hanging chain's update, one body for the copies of battle areas 189 and 190.

#include "battle_unique/hanging_chain.h"
#include "guest/call.h"

namespace game {

// The area's copies of the polar helpers its update calls through the lookup, and its
// decay scale.
struct HangingChainArea {
  guest::addr_t add_polar_offset_xy;
  guest::addr_t scaled_cosine_deg;
  guest::addr_t pull_decay_scale;
};

// `depth_argument`: the segments' depth is read from the script's first argument.
int32_t update_hanging_chain(guest::Rdram rdram, ScriptInstance script, const HangingChainArea& area,
                             bool depth_argument);

}  // namespace game

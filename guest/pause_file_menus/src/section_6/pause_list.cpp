/*
 * Sets the scissor for list drawing; a rejected area appends nothing, so the previous scissor
 * stays in force.
 */
#include "pause_list.h"

#include "game_data/display_list.h"
#include "gbi/commands.h"

namespace game::pause_list {

bool set_clip(guest::Rdram rdram, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  left = std::max(left, 1);
  top = std::max(top, 1);
  if (right < 1 || bottom < 1 || left >= 319 || top >= 239)
    return false;
  right = std::min(right, 319);
  bottom = std::min(bottom, 239);
  // Scissor corners are 12-bit quarter pixels: 319 becomes 1276.
  const auto q = [](int32_t v) { return static_cast<uint16_t>((4 * v) & 0xFFF); };
  gfx_append(rdram, gbi::set_scissor({0, q(left), q(top), q(right), q(bottom)}));
  return true;
}

}  // namespace game::pause_list

/*
 * Places the two halves of a target marker, above and below the meter, from marker_value on a
 * scale of 0 to full.
 */
#include "action_commands/target_marker.h"

#include "calls/hud_sprites.h"

namespace game {

namespace {
constexpr int32_t kTargetMeterWidth = 60, kTargetMarkerDx = -29, kTargetMarkerTopDy = -1, kTargetMarkerBottomDy = 17;
}  // namespace

void place_target_marker(guest::Rdram rdram, int32_t full) {
  if (full <= 0)
    return;  // no scale set: the marker stays where it is
  const ActionCommandState state = action_command_state(rdram);
  // The marker runs right to left: with full 100, a value of 100 gives 0 and 75 gives 25 * 60 /
  // 100 = 15.
  const int32_t along = (full - state.marker_value()) * kTargetMeterWidth / full;
  const int32_t x = state.hud_x() + along + kTargetMarkerDx;
  call::hud_element_set_screen_pos(rdram, state.hud_element_ids(kTargetMarkerBottom), x,
                                   state.hud_y() + kTargetMarkerBottomDy);
  call::hud_element_set_screen_pos(rdram, state.hud_element_ids(kTargetMarkerTop), x,
                                   state.hud_y() + kTargetMarkerTopDy);
}

}  // namespace game

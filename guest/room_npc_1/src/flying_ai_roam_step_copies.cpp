// The copies of flying_ai_roam_step, one in each room with flying NPCs.

#include "room_npc_1/flying_roam.h"

namespace game {

namespace {

constexpr bool factors_side_by_side() {
  for (const auto& row : kFlyingAiRoamStepCopies) {
    if (row.values.fixed_level_climb_factor + 8 != row.values.floor_climb_factor)
      return false;
  }
  return true;
}
static_assert(factors_side_by_side(), "a room's fixed-level climb factor lies 8 bytes below its floor climb factor");

}  // namespace

GUEST_COPY_COUNTS(kFlyingAiRoamStepCopies, kFlyingAiRoamStepCounts);
GUEST_COPY_FAMILY(kFlyingAiRoamStepCopies, flying_ai_roam_step)

}  // namespace game

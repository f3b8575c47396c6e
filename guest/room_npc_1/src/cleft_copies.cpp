// The copies of the cleft behaviour's root and handlers, one of each in every cleft room.

#include <string_view>

#include "room_npc_1/cleft.h"

namespace game {

namespace {

// Each root's range trap reports the jump 0x16C bytes into the copy and the room's name.
constexpr bool cleft_traps_in_place() {
  // Each row is checked while compiling: a copy at 0x80240000 would have to name the jump
  // 0x8024016C. The suffix test leaves the room's part of the name free, and one bad row fails the
  // whole table.
  for (const auto& row : kCleftAIMainCopies) {
    if (row.values.state_table_jump != row.address + 0x16C ||
        !std::string_view(row.values.name).ends_with("_CleftAI_Main"))
      return false;
  }
  return true;
}
static_assert(cleft_traps_in_place(), "a cleft root's trap reports its own jump and its room's name");

}  // namespace

GUEST_COPY_COUNTS(kCleftAIMainCopies, kCleftAIMainCounts);
// The root's rows also carry the guest addresses of its own room's handlers. The root calls those
// handlers through these addresses, so a row must name the handlers of its own room.
GUEST_COPY_FAMILY(kCleftAIMainCopies, CleftAI_Main, kCleftAIMainSize)
GUEST_COPY_COUNTS(kCleftAiPlayerInReachCopies, kCleftAiPlayerInReachCounts);
// Unlike the state handlers, this one returns a value: the root calls it before the dispatch while
// the state lies between the start of the pursuit and losing track, and a nonzero result starts
// the wind-up.
GUEST_COPY_FAMILY(kCleftAiPlayerInReachCopies, cleft_ai_player_in_reach, kCleftAiPlayerInReachSize)
GUEST_COPY_COUNTS(kCleftAiDormantStartCopies, kCleftAiDormantStartCounts);
GUEST_COPY_FAMILY(kCleftAiDormantStartCopies, cleft_ai_dormant_start)
GUEST_COPY_COUNTS(kCleftAiDormantStepCopies, kCleftAiDormantStepCounts);
// This handler's rows hold a guest address, not a number: the room's double that scales the roam
// radius is loaded at each look.
GUEST_COPY_FAMILY(kCleftAiDormantStepCopies, cleft_ai_dormant_step)
GUEST_COPY_COUNTS(kCleftAiRevealStepCopies, kCleftAiRevealStepCounts);
GUEST_COPY_FAMILY(kCleftAiRevealStepCopies, cleft_ai_reveal_step, kCleftAiRevealStepSize)
GUEST_COPY_COUNTS(kCleftAiRevealFinishStepCopies, kCleftAiRevealFinishStepCounts);
GUEST_COPY_FAMILY(kCleftAiRevealFinishStepCopies, cleft_ai_reveal_finish_step, kCleftAiRevealFinishStepSize)
GUEST_COPY_COUNTS(kCleftAiLookAroundStepCopies, kCleftAiLookAroundStepCounts);
GUEST_COPY_FAMILY(kCleftAiLookAroundStepCopies, cleft_ai_look_around_step, kCleftAiLookAroundStepSize)
GUEST_COPY_COUNTS(kCleftAiChargeWindupStartCopies, kCleftAiChargeWindupStartCounts);
GUEST_COPY_FAMILY(kCleftAiChargeWindupStartCopies, cleft_ai_charge_windup_start)
GUEST_COPY_COUNTS(kCleftAiChargeWindupStepCopies, kCleftAiChargeWindupStepCounts);
// Here too the row holds an address, that of the double added to the run's frame count.
GUEST_COPY_FAMILY(kCleftAiChargeWindupStepCopies, cleft_ai_charge_windup_step)
GUEST_COPY_COUNTS(kCleftAiChargeStepCopies, kCleftAiChargeStepCounts);
GUEST_COPY_FAMILY(kCleftAiChargeStepCopies, cleft_ai_charge_step)
GUEST_COPY_COUNTS(kCleftAiWalkHomeStepCopies, kCleftAiWalkHomeStepCounts);
GUEST_COPY_FAMILY(kCleftAiWalkHomeStepCopies, cleft_ai_walk_home_step, kCleftAiWalkHomeStepSize)
GUEST_COPY_COUNTS(kCleftAiHomeWaitStepCopies, kCleftAiHomeWaitStepCounts);
GUEST_COPY_FAMILY(kCleftAiHomeWaitStepCopies, cleft_ai_home_wait_step, kCleftAiHomeWaitStepSize)
GUEST_COPY_COUNTS(kCleftAiHomeAnimStepCopies, kCleftAiHomeAnimStepCounts);
GUEST_COPY_FAMILY(kCleftAiHomeAnimStepCopies, cleft_ai_home_anim_step, kCleftAiHomeAnimStepSize)

}  // namespace game

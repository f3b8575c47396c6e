// The copies of ScrollTexPanOffsets: each lies directly after the overlay's copy of
// ScrollTexPanOffsetsEveryStep, 0x124 bytes on.

#include "room_shared_1/tex_pan_scroll.h"

namespace game {

namespace {

constexpr bool follows_every_step_copies() {
  constexpr auto& every_step = kScrollTexPanOffsetsEveryStepCopies;
  if (std::size(kScrollTexPanOffsetsCopies) != std::size(every_step))
    return false;
  for (size_t i = 0; i < std::size(every_step); ++i) {
    const auto& copy = kScrollTexPanOffsetsCopies[i];
    if (copy.section != every_step[i].section || copy.address != every_step[i].address + 0x124)
      return false;
  }
  return true;
}
static_assert(follows_every_step_copies(), "each copy lies 0x124 bytes after its overlay's every-step scroller");

}  // namespace

GUEST_COPY_COUNTS(kScrollTexPanOffsetsCopies, kScrollTexPanOffsetsCounts);
GUEST_COPY_FAMILY(kScrollTexPanOffsetsCopies, ScrollTexPanOffsets, kScrollTexPanOffsetsSize)

}  // namespace game

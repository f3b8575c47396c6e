// The copies of RaiseAndBobItemEntity: in every overlay the item kind-flag test's copy
// follows each, 0x150 bytes on.

#include "room_shared_1/item_kind_flag.h"
#include "room_shared_1/item_rise_bob.h"

namespace game {

namespace {

constexpr bool followed_by_kind_flag_tests() {
  constexpr auto& tests = kTestItemKindFlag40Copies;
  if (std::size(kRaiseAndBobItemEntityCopies) != std::size(tests))
    return false;
  for (size_t i = 0; i < std::size(tests); ++i) {
    const auto& copy = kRaiseAndBobItemEntityCopies[i];
    if (copy.section != tests[i].section || copy.address + kRaiseAndBobItemEntitySize != tests[i].address)
      return false;
  }
  return true;
}
static_assert(followed_by_kind_flag_tests(), "each copy is followed by its overlay's item kind-flag test");

}  // namespace

GUEST_COPY_COUNTS(kRaiseAndBobItemEntityCopies, kRaiseAndBobItemEntityCounts);
GUEST_COPY_FAMILY(kRaiseAndBobItemEntityCopies, RaiseAndBobItemEntity, kRaiseAndBobItemEntitySize)

}  // namespace game

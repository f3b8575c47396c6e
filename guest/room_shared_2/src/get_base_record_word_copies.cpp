// The copies of GetBaseRecordWord: each follows its room's copy of the local-variable
// stash, 0xB4 bytes on.

#include "room_shared_2/item_name.h"
#include "room_shared_2/locals_stash.h"

namespace game {

namespace {

constexpr bool each_follows_a_stash() {
  if (std::size(kGetBaseRecordWordCopies) != std::size(kSwapLocalsWithSavedCopies))
    return false;
  for (size_t i = 0; i < std::size(kGetBaseRecordWordCopies); ++i) {
    const auto& copy = kGetBaseRecordWordCopies[i];
    const auto& stash = kSwapLocalsWithSavedCopies[i];
    if (copy.section != stash.section || copy.address != stash.address + kSwapLocalsWithSavedSize)
      return false;
  }
  return true;
}
static_assert(each_follows_a_stash(), "each copy follows a copy of the local-variable stash in its room");

}  // namespace

GUEST_COPY_COUNTS(kGetBaseRecordWordCopies, kGetBaseRecordWordCounts);
GUEST_COPY_FAMILY(kGetBaseRecordWordCopies, GetBaseRecordWord)

}  // namespace game

// The copies of FillRoomHighWordList: in a room that also carries FillRoomWordList, the
// copy directly follows one copy of it and its list starts one word past that copy's list.

#include "room_shared_8/word_list.h"

namespace game {

namespace {

// The rooms that carry FillRoomHighWordList alone.
constexpr size_t kAloneIn[] = {364, 604, 610, 617, 619, 668, 676};
// Where the high list starts from the start of the list its copy follows: one word
// past the end of that list.
constexpr uint32_t kHighListAfterRoomWordList = 4 * (kRoomWordListValues + 1) + 4;

constexpr bool each_follows_a_room_word_list() {
  size_t following = 0;
  for (const auto& copy : kFillRoomHighWordListCopies) {
    bool alone = true, follows = false;
    for (const auto& word : kFillRoomWordListCopies) {
      if (word.section != copy.section)
        continue;
      alone = false;
      follows = follows || (copy.address == word.address + kFillRoomWordListSize &&
                            copy.values.list == word.values.list + kHighListAfterRoomWordList);
    }
    bool listed_alone = false;
    for (size_t section : kAloneIn)
      listed_alone = listed_alone || section == copy.section;
    if (alone != listed_alone || (!alone && !follows))
      return false;
    following += follows ? 1 : 0;
  }
  return following == 20;  // the twenty rooms that carry both
}
static_assert(each_follows_a_room_word_list(),
              "each copy in a room with FillRoomWordList follows one of its copies, list after list");

}  // namespace

GUEST_COPY_COUNTS(kFillRoomHighWordListCopies, kFillRoomHighWordListCounts);
GUEST_COPY_FAMILY(kFillRoomHighWordListCopies, FillRoomHighWordList, kFillRoomHighWordListSize)

}  // namespace game

// The room tattle getter: every copy registered at the start of its room's overlay and
// reached through the lookup with its section resident, against the rule: the story
// value (save byte 0) below the copy's threshold gives its first message, at or above
// it the next one.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game_data/game_save.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_2/room_tattle.h"

namespace game {
namespace room_tattle_test {
namespace {

using guest::addr_t;
using Rows = std::span<const guest::CopyRow<RoomTattleCopy>>;

class RoomTattle : public guest::testing::GuestTest {};

TEST_F(RoomTattle, EveryCopyTellsItsMessageByTheStoryValue) {
  EXPECT_CHILD_OK([&] {
    const Rows rows = kGetRoomTattleMsgCopies;
    const std::map<size_t, addr_t> addresses = guest::testing::bind_copy_sections(rows);
    load_section(guest::kSection3);  // the variable store
    struct Case {
      size_t section;
      int8_t story;
      int32_t message;
    };
    const Case cases[] = {
        {383, -53, 0x00190076}, {383, -52, 0x00190077}, {383, 127, 0x00190077}, {383, -128, 0x00190076},
        {364, -63, 0x00190062}, {364, -62, 0x00190063}, {364, 0, 0x00190063},   {364, -128, 0x00190062},
    };
    for (const auto& row : rows)
      ASSERT_TRUE(guest::testing::expect_copy_entry<&get_room_tattle_msg>(row, addresses));
    for (const Case& c : cases) {
      const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.section == c.section; });
      ASSERT_NE(row, rows.end());
      guest::testing::make_section_resident(row->section, addresses.at(row->section));
      game_save(rdram).save_bytes(0) = c.story;
      // Whatever the caller leaves in a0 to a3 plays no part.
      for (const uint32_t junk : {0u, 0xDEADBEEFu}) {
        const int32_t message = guest::call_pointer<int32_t(uint32_t, uint32_t, uint32_t, uint32_t)>(
            rdram, row->address, junk, junk + 1, junk + 2, junk + 3);
        EXPECT_EQ(message, c.message) << "section " << c.section << ", story value " << int(c.story);
      }
    }
  });
}

}  // namespace
}  // namespace room_tattle_test
}  // namespace game

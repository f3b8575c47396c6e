// The wait while a global holds a value: each copy registered at its address in its
// section, reached through the lookup with its section resident, and holding its script
// exactly while its own global (the player's floor collider, the partner ability in use)
// reads its room's value.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_4/global_wait.h"
#include "script_interpreter/native.h"

namespace game {
namespace global_wait_test {
namespace {

using guest::addr_t;
using Rows = std::span<const guest::CopyRow<GlobalWaitCopy>>;

constexpr addr_t kScript = 0x80420000;

class GlobalWait : public guest::testing::GuestTest {
 protected:
  int32_t wait(addr_t address, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, ScriptInstance(rdram, kScript), initial);
  }
};

struct Room {
  std::function<addr_t(guest::Rdram)> global;        // the global as the game's records name it
  std::function<void(guest::Rdram, int32_t)> store;  // writes a value there
  int32_t waits_on;
  std::vector<int32_t> others;
};

TEST_F(GlobalWait, EachCopyWaitsExactlyWhileItsGlobalHoldsItsValue) {
  EXPECT_CHILD_OK([&] {
    const Rows rows = kWaitWhileGlobalEqualsCopies;
    const std::map<size_t, addr_t> addresses = guest::testing::bind_copy_sections(rows);
    const std::map<size_t, Room> rooms = {
        {416,
         {[](guest::Rdram r) { return player_contact(r).floor_collider().address(); },
          [](guest::Rdram r, int32_t v) { player_contact(r).floor_collider() = static_cast<int16_t>(v); },
          37,
          {-1, 0, 36, 38, 0x4025}}},
        {337,
         {[](guest::Rdram r) { return partner_action(r).partner_ability_id().address(); },
          [](guest::Rdram r, int32_t v) { partner_action(r).partner_ability_id() = static_cast<uint8_t>(v); },
          6,
          {0, 7, 8, 0x86, -6}}},
    };
    ASSERT_EQ(rows.size(), rooms.size());
    for (const auto& row : rows) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&WaitWhileGlobalEquals>(row, addresses, kWaitWhileGlobalEqualsSize));
      const Room& room = rooms.at(row.section);
      EXPECT_EQ(row.values.global, room.global(rdram)) << where;
      // The other room's global holding this room's value does not hold this wait.
      for (const auto& [section, other] : rooms)
        other.store(rdram, section == row.section ? 0 : room.waits_on);
      for (const bool initial : {true, false}) {
        room.store(rdram, room.waits_on);
        EXPECT_EQ(wait(row.address, initial), kScriptBlocked) << where;
        for (const int32_t value : room.others) {
          room.store(rdram, value);
          EXPECT_EQ(wait(row.address, initial), kScriptDoneGoOn) << where << " value " << value;
        }
      }
    }
  });
}

}  // namespace
}  // namespace global_wait_test
}  // namespace game

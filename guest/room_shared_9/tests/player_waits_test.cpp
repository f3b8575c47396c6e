// Waits on the player's position and action: every placement registered at its address
// in its section and reached through the lookup with its section resident, each wait
// over the values at and around its threshold (and an unordered one) as the
// game has them, and the listed-floor wait over its room's own list.

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/player_waits.h"
#include "script_interpreter/native.h"

namespace game {
namespace player_waits_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80420000;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A copy's room, the room's load address and the copy's address.
struct Placement {
  size_t section;
  addr_t load_address;
  addr_t address;
};

class PlayerWaits : public guest::testing::GuestTest {
 protected:
  int32_t wait(addr_t address, bool initial = true) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, ScriptInstance(rdram, kScript), initial);
  }

  // Checks every placement of a family and returns them, each with its section's load
  // address, so that a call can bring its own room in first (the rooms share one range).
  template <auto Body, class Values>
  std::vector<Placement> placements(std::span<const guest::CopyRow<Values>> rows) {
    const std::map<size_t, addr_t> sections = guest::testing::bind_copy_sections(rows);
    std::vector<Placement> out;
    for (const auto& row : rows) {
      EXPECT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections));
      out.push_back({row.section, sections.at(row.section), row.address});
    }
    return out;
  }
  // A copy called with its room resident.
  int32_t wait_in_room(const Placement& p, bool initial = true) {
    guest::testing::make_section_resident(p.section, p.load_address);
    return wait(p.address, initial);
  }
};

struct PositionCase {
  const char* name;
  std::vector<Placement> placements;
  bool on_x;
  std::vector<std::pair<float, int32_t>> values;  // the coordinate, the status it gives
};

TEST_F(PlayerWaits, EachPositionWaitEndsOnItsSideOfItsThreshold) {
  EXPECT_CHILD_OK([&] {
    using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;
    constexpr int32_t kWait = kScriptBlocked, kGoOn = kScriptDoneGoOn;
    const std::vector<PositionCase> cases = {
        {"below -50",
         placements<&WaitUntilPlayerBelowMinus50>(Rows(kWaitUntilPlayerBelowMinus50Copies)),
         false,
         {{0.0f, kWait}, {-50.0f, kWait}, {-50.001f, kGoOn}, {-1000.0f, kGoOn}, {kNaN, kWait}}},
        {"below -10",
         placements<&WaitUntilPlayerBelowMinus10>(Rows(kWaitUntilPlayerBelowMinus10Copies)),
         false,
         {{-9.99f, kWait}, {-10.0f, kWait}, {-10.01f, kGoOn}, {kNaN, kWait}}},
        {"at or below -60",
         placements<&WaitUntilPlayerAtOrBelowMinus60>(Rows(kWaitUntilPlayerAtOrBelowMinus60Copies)),
         false,
         {{-59.9f, kWait}, {-60.0f, kGoOn}, {-61.0f, kGoOn}, {kNaN, kGoOn}}},
        {"at or below -270",
         placements<&WaitUntilPlayerAtOrBelowMinus270>(Rows(kWaitUntilPlayerAtOrBelowMinus270Copies)),
         false,
         {{0.0f, kWait}, {-269.99f, kWait}, {-270.0f, kGoOn}, {kNaN, kGoOn}}},
        {"x at least 100",
         placements<&WaitUntilPlayerXAtLeast100>(Rows(kWaitUntilPlayerXAtLeast100Copies)),
         true,
         {{99.99f, kWait}, {-500.0f, kWait}, {100.0f, kGoOn}, {100.5f, kGoOn}, {kNaN, kGoOn}}},
        {"x at least 850",
         placements<&WaitUntilPlayerXAtLeast850>(Rows(kWaitUntilPlayerXAtLeast850Copies)),
         true,
         {{849.9f, kWait}, {850.0f, kGoOn}, {kNaN, kGoOn}}},
    };
    const PlayerRecord player = player_record(rdram);
    for (const PositionCase& c : cases) {
      ASSERT_FALSE(c.placements.empty()) << c.name;
      for (const Placement& p : c.placements) {
        for (const auto& [value, status] : c.values) {
          // The other coordinate far on the finishing side: only the tested one counts.
          player.pos_x() = c.on_x ? value : 10000.0f;
          player.pos_y() = c.on_x ? -10000.0f : value;
          for (const bool initial : {true, false})
            EXPECT_EQ(wait_in_room(p, initial), status) << c.name << " at " << p.address << " value " << value;
        }
      }
    }
  });
}

TEST_F(PlayerWaits, TheListedFloorWaitHoldsOnlyWhileTheRoomsFloorIsWorkedOn) {
  EXPECT_CHILD_OK([&] {
    using Rows = std::span<const guest::CopyRow<ListedFloorCopy>>;
    const Rows rows = kWaitWhileActingOnListedFloorCopies;
    const std::vector<Placement> placed = placements<&WaitWhileActingOnListedFloor>(rows);
    const std::map<size_t, addr_t> lists = {{316, 0x80242930}, {320, 0x802449B0}};
    ASSERT_EQ(rows.size(), lists.size());
    const int32_t listed[4] = {12, -1, 40, 12};
    struct Case {
      int16_t floor;
      int8_t action;
      int32_t status;
    };
    const Case cases[] = {{12, 14, kScriptBlocked}, {40, 16, kScriptBlocked}, {12, 15, kScriptDoneGoOn},
                          {40, 0, kScriptDoneGoOn}, {7, 14, kScriptDoneGoOn}, {-1, 16, kScriptBlocked},
                          {-2, 16, kScriptDoneGoOn}};
    for (size_t r = 0; r < rows.size(); ++r) {
      const auto& row = rows[r];
      EXPECT_EQ(row.values.listed_colliders, lists.at(row.section));
      for (int i = 0; i < 4; ++i)
        guest::store<int32_t>(rdram, row.values.listed_colliders + 4 * static_cast<addr_t>(i), listed[i]);
      for (const Case& c : cases) {
        player_contact(rdram).floor_collider() = c.floor;
        player_record(rdram).action_state() = c.action;
        EXPECT_EQ(wait_in_room(placed[r]), c.status)
            << "section " << row.section << " floor " << c.floor << " action " << int{c.action};
      }
    }
  });
}

}  // namespace
}  // namespace player_waits_test
}  // namespace game

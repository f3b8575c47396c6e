// The isk area's one-off script functions, each with its room brought in: the dust at
// the locals' point, the nearness test at its edge, the encounters left, the floor wait,
// the height monitor's three bands and the item-record lookup.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "calls/room_unique_1.h"
#include "data/game_data.h"
#include "data/room_unique_1.h"
#include "game_data/effect_spawn.h"
#include "game_data/encounter_records.h"
#include "game_data/player_record.h"
#include "room_test.h"
#include "room_unique_1/isk_area.h"

namespace game {
namespace isk_area_test {
namespace {

using namespace game::testing;

std::vector<std::array<float, 5>> dusts;
// Takes the place of the effect spawner. The whole-number kind is widened to float so that one
// array holds the whole call and a single comparison checks all five arguments.
void dust(guest::Rdram, int32_t kind, float x, float y, float z, float angle) {
  dusts.push_back({static_cast<float>(kind), x, y, z, angle});
}

class IskArea : public RoomTest {
 protected:
  PlayerRecord player() const { return player_record(rdram); }
};

TEST_F(IskArea, TheDustRisesAtLocalsTwoZeroAndFour) {
  bring_in_field_room(kIsk05Section.value);
  dusts.clear();
  recomp::overlays::replace_function(effects::spawn_landing_dust.address, &guest::entry<&dust>);
  // Three different values show which local feeds which axis: local 2 gives x = -7, local 0 gives
  // y = 8 and local 4 gives z = 9.
  script.localWords(0) = 8, script.localWords(2) = -7, script.localWords(4) = 9;
  // Status 2 means that the native has finished; 0 would ask for another call.
  EXPECT_EQ(run_native(call::isk_05_SpawnLandingDust.address, true), 2);
  EXPECT_EQ(dusts, (std::vector<std::array<float, 5>>{{0.0f, -7.0f, 8.0f, 9.0f, 0.0f}}));
}

TEST_F(IskArea, ThePlayerIsNearUpTo250Inclusive) {
  bring_in_field_room(kRoomS413Section.value);
  struct Case {
    float x, z;
    int32_t near;
  };
  // From (10, -20): 150 across and 200 along is 250 exactly.
  for (const Case& c : {Case{160.0f, 180.0f, 1}, Case{160.0f, 180.5f, 0}, Case{10.0f, -20.0f, 1}}) {
    SCOPED_TRACE(c.z);
    player().pos_x() = c.x, player().pos_z() = c.z;
    // 7 is neither answer, so a native that left the local alone would fail.
    script.localWords(0) = 7;
    words({10, -20});
    EXPECT_EQ(run_native(call::room_s413_IsPlayerNear.address, true), 2);
    EXPECT_EQ(script.localWords(0), c.near);
  }
}

TEST_F(IskArea, OnlyExactlyOneEncounterWithAnEnemyLeftCounts) {
  bring_in_field_room(kIskS416Section.value);
  constexpr addr_t kEncounters = 0x80323000;
  struct Case {
    std::string name;
    std::vector<std::vector<uint32_t>> encounters;  // each one's enemy words; none: no pointer
    int8_t count;
    int32_t one;
  };
  // The fifth case counts three slots: one whose only enemy word is 0, one null pointer, and one
  // whose enemy comes third, so the scan must pass over gaps in both lists. In the last case slot
  // 1 has an enemy but lies beyond the count of 1, so the answer stays 1.
  const std::vector<Case> cases = {
      {"none", {}, 0, 0},
      {"one with an enemy", {{0, 0x80324000}}, 1, 1},
      {"one, its enemies gone", {{0, 0}}, 1, 0},
      {"two with enemies", {{0x80324000}, {0x80324000}}, 2, 0},
      {"two, one emptied, one absent", {{0}, {}, {0, 0, 0x80324000}}, 3, 1},
      {"the count leaves the second out", {{0x80324000}, {0x80324000}}, 1, 1},
  };
  const EncounterStatusRecord status = encounter_status(rdram);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one memory; without this, pointers from a longer case would still be there
    // for the next.
    for (int i = 0; i < 4; ++i)
      status.encounter(i) = 0;
    for (size_t i = 0; i < c.encounters.size(); ++i) {
      if (c.encounters[i].empty())
        continue;
      const EncounterRecord e(rdram, kEncounters + 0x100 * static_cast<uint32_t>(i));
      // The count takes in the zero words too: {0, 0} is an encounter of two enemies that are both
      // gone, not an empty one.
      e.count() = static_cast<int32_t>(c.encounters[i].size());
      for (size_t k = 0; k < c.encounters[i].size(); ++k)
        e.enemy(static_cast<int32_t>(k)) = c.encounters[i][k];
      status.encounter(static_cast<int32_t>(i)) = e.address();
    }
    status.encounter_count() = c.count;
    script.localWords(1) = 9;
    EXPECT_EQ(run_native(call::isk_s416_IsOneEncounterLeft.address, true), 2);
    EXPECT_EQ(script.localWords(1), c.one);
  }
}

TEST_F(IskArea, TheFloorWaitHoldsWhileThePlayerStandsOnTheCollider) {
  bring_in_field_room(kIskS418Section.value);
  // The collider waited on is the native's argument, and the player's contact is set to the same
  // number.
  words({5});
  player_contact(rdram).floor_collider() = 5;
  EXPECT_EQ(run_native(call::isk_s418_WaitWhileOnFloor.address, true), 0);
  // The later call holds as well, so the wait rests on the contact and not on the first-call flag.
  EXPECT_EQ(run_native(call::isk_s418_WaitWhileOnFloor.address, false), 0);
  player_contact(rdram).floor_collider() = -1;
  EXPECT_EQ(run_native(call::isk_s418_WaitWhileOnFloor.address, false), 2);
}

TEST_F(IskArea, TheHeightMonitorSetsVariable9AboveAndBelowItsBandsAndNeverEnds) {
  bring_in_field_room(kIskS419Section.value);
  // The test sets both limits itself. A height above the first stores 0 and one below the second
  // stores 1.
  data::isk_s419_low_above(rdram) = 100.0;
  data::isk_s419_high_below(rdram) = 20.0;
  struct Case {
    int16_t height;
    int32_t before, after;
  };
  // Both comparisons are strict: 100 and 20 leave the 7 in place, as 50 between them does. The
  // last case starts from 0, so its 1 must have been written.
  for (const Case& c :
       {Case{101, 7, 0}, Case{19, 7, 1}, Case{100, 7, 7}, Case{20, 7, 7}, Case{50, 7, 7}, Case{-300, 0, 1}}) {
    SCOPED_TRACE(c.height);
    set_var(room_var(9), c.before);
    player().safe_pos_y() = c.height;
    EXPECT_EQ(run_native(call::isk_s419_TrackPlayerHeight.address, true), 0);
    EXPECT_EQ(resolve(room_var(9)), c.after);
  }
  // Bands that overlap: below the second wins.
  data::isk_s419_low_above(rdram) = 10.0;
  // 15 is above 10 and also below 20, so both conditions hold, and the variable must end at 1.
  player().safe_pos_y() = 15;
  EXPECT_EQ(run_native(call::isk_s419_TrackPlayerHeight.address, false), 0);
  EXPECT_EQ(resolve(room_var(9)), 1);
}

TEST_F(IskArea, TheItemLookupDropsBits16To19OfTheIndex) {
  bring_in_field_room(kIskS420Section.value);
  // Entries are 32 bytes apart. Different words at entry 5 and at entry 0x10005, 0x200000 bytes
  // further on, show which index was used.
  guest::store<int32_t>(rdram, data::kItemTable + 32 * 5, 0x1234);
  guest::store<int32_t>(rdram, data::kItemTable + 32 * 0x10005, 0x5678);
  // The second argument names the variable that takes the result, here local 3.
  words({0x00010005, local_word(3)});
  EXPECT_EQ(run_native(call::isk_s420_GetItemRecordWord.address, true), 2);
  EXPECT_EQ(script.localWords(3), 0x1234);
}

}  // namespace
}  // namespace isk_area_test
}  // namespace game

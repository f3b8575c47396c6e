// Chests: the front test over a table of player bearings, the inspect that opens them,
// the lid's opening and closing frame by frame, an opened chest's look, the lid's
// drawing, and the giant chest's equipment and item scene.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calls/entity_kinds.h"
#include "data/entity_kinds.h"
#include "entity_kinds/chests.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "kind_fixture.h"

namespace game::kind_testing {
namespace chests_test {
namespace {

// Runs the chest step functions of the guest code one call per frame and compares what they leave
// in guest memory, and in the recorder of outside calls, with values worked out here. The fixture
// builds a chest whose command list pauses at waits and calls a counted test function after each
// of the first two, so those counts tell when a step has resumed the list. The tests share guest
// memory, the player and the recorder, so loops over cases reset the entities, and where needed
// the recorder, between rounds.
class Chests : public KindTest {
 protected:
  Entity chest(float yaw = 0.0f) {
    // The list has three waits: the first resume reaches test_function(1) and the second
    // test_function(2). A step that resumes the list twice or not at all therefore shows up in the
    // counts.
    const Entity e = create(blueprint(0, {.type = 50,
                                          .data_size = ChestData::kSize,
                                          .commands = list(0, {kWait, 0, 0, kCall, test_function(1), kWait, 0, 0, kCall,
                                                               test_function(2), kWait, 0, 0})}));
    e.rotation().y() = yaw;
    start(e);
    // 0xFFFF stands for no save flag, so a test that needs one must set its own number after this.
    chest_data(rdram, e).save_flag() = 0xFFFF;
    return e;
  }
  // The player at a bearing from the chest (0 toward -z, 90 toward +x).
  void player_at_bearing(float degrees) {
    // Distance is fixed at 100. Bearing 180 gives (0, 100), which is straight in front of a chest
    // with yaw 0.
    const double r = degrees * 3.14159265358979 / 180.0;
    player().pos_x() = static_cast<float>(100.0 * std::sin(r));
    player().pos_z() = static_cast<float>(-100.0 * std::cos(r));
  }
};

TEST_F(Chests, AChestIsInspectableFromItsFrontOnly) {
  // The edges fit a window of 40 degrees to each side of 180 minus the yaw. With yaw 0 that is 140
  // to 220; with yaw 170 the centre is 10, so the window wraps through 0 and its low edge is 330.
  // The last two rows stand in front but are refused, one for a player flag and one for contact
  // bit 0x01.
  const struct {
    float yaw, bearing;
    uint32_t flags2;
    uint8_t contact;
    bool inspectable;
  } cases[] = {
      {0, 180, 0, 0, true},       {0, 140.5f, 0, 0, true},  {0, 139.5f, 0, 0, false},
      {0, 219.5f, 0, 0, true},    {0, 220.5f, 0, 0, false}, {170, 330.5f, 0, 0, true},
      {170, 329.5f, 0, 0, false}, {0, 180, 1, 0, false},    {0, 180, 0, 0x01, false},
  };
  for (const auto& c : cases) {
    const Entity e = chest(c.yaw);
    player_at_bearing(c.bearing);
    player().flags2() = c.flags2;
    e.contact_set() = c.contact;
    call::entity_Chest_idle_step(rdram, e);
    EXPECT_EQ((e.flags() & kEntityInspectable) != 0, c.inspectable) << c.yaw << " " << c.bearing;
    entities_init(rdram, 0);
  }
}

TEST_F(Chests, AnInspectFromTheFrontOpensTheChest) {
  for (const int32_t item : {0, 0x44}) {
    entities_init(rdram, 0);
    recorded().clear();
    player().input_lock_count() = 0;
    const Entity e = chest();
    chest_data(rdram, e).item() = item;
    // A non-zero start value, so that the 0 expected below shows that opening resets the substate.
    chest_data(rdram, e).substate() = 3;
    player_at_bearing(180);
    player().flags2() = 0x10;
    // Bit 0x08 asks for the inspect, but bit 0x01 blocks it; the second step drops only 0x01, so
    // that bit alone makes the difference.
    e.contact_set() = 0x01 | 0x08;
    call::entity_Chest_idle_step(rdram, e);
    EXPECT_EQ(count(test_function(1)), 0u) << "standing on it";
    e.contact_set() = 0x08;
    call::entity_Chest_idle_step(rdram, e);
    EXPECT_EQ(count(test_function(1)), 1u);
    EXPECT_EQ(chest_data(rdram, e).substate(), 0);
    EXPECT_EQ(e.flags() & kEntityInspectable, 0u);
    // An empty chest opens without locking the player's input; only a chest with an item adds a
    // lock.
    EXPECT_EQ(player().input_lock_count(), item != 0 ? 1 : 0);
    EXPECT_EQ(count(kPartnerMode15), 1u);
  }
}

TEST_F(Chests, TheLidLiftsPausesSwingsReboundsAndHolds) {
  const Entity e = chest();
  const ChestData d = chest_data(rdram, e);
  call::entity_Chest_start_opening(rdram, e);
  EXPECT_EQ(calls_to(kSoundStart).back().ia(0), 0x1D3);
  EXPECT_EQ(d.scene_timer(), 40);
  std::vector<int> frames_in(6, 0);
  std::vector<float> phases;
  int frames = 0;
  while (d.open_state() != 5 && frames < 200) {
    // The state is read before the call because the call may move on to the next one; the frame
    // belongs to the state it started in.
    const uint8_t before = d.open_state();
    ++frames_in[before];
    call::entity_Chest_open(rdram, e);
    if (before == 2 || before == 3)
      phases.push_back(d.lid_phase());
    ++frames;
  }
  // The counts add up to the 83 frames below. Slot 5 stays 0 because the loop ends on reaching
  // that state.
  EXPECT_EQ(frames_in, (std::vector<int>{10, 8, 45, 10, 10, 0}));
  EXPECT_EQ(frames, 83);
  EXPECT_EQ(phases.front(), 4.0f);
  // 45 frames in state 2 at 4 degrees each end at 180, at index 44; the 10 frames of state 3 add
  // the last 10 degrees.
  EXPECT_EQ(phases[44], 180.0f);
  EXPECT_EQ(phases.back(), 190.0f);
  EXPECT_LT(d.lid_angle(), -85.0f);
  EXPECT_GT(d.lid_angle(), -91.0f);
  const float open = d.lid_angle();
  call::entity_Chest_open(rdram, e);
  EXPECT_EQ(d.lid_angle(), open) << "state 5 does nothing";

  // Closing from there leaves it near the opened look, then shut.
  d.substate() = 0;
  frames = 0;
  while (d.substate() != 4 && frames < 200) {
    call::entity_Chest_close(rdram, e);
    ++frames;
  }
  EXPECT_EQ(frames, 36 + 5 + 10);
  // The tolerance of 2 also takes in -28.7, the angle given to a chest that was opened earlier.
  EXPECT_NEAR(d.lid_angle(), -27.0f, 2.0f);
  EXPECT_NE(e.flags() & 0x4000u, 0u);
}

TEST_F(Chests, TheGiantChestsHoldResumesItsListEvery256Frames) {
  const Entity e = chest();
  const ChestData d = chest_data(rdram, e);
  d.giant() = 1;
  d.open_state() = 4;
  // With 1 left on the timer the first call ends the hold and resumes the list. The next 255 calls
  // must do nothing and the 256th resumes it again, with the state still 4.
  d.lid_timer() = 1;
  call::entity_Chest_open(rdram, e);
  EXPECT_EQ(count(test_function(1)), 1u);
  for (int i = 0; i < 255; ++i)
    call::entity_Chest_open(rdram, e);
  EXPECT_EQ(count(test_function(1)), 1u);
  call::entity_Chest_open(rdram, e);
  EXPECT_EQ(count(test_function(2)), 1u);
  EXPECT_EQ(d.open_state(), 4);
}

TEST_F(Chests, AnOpenedChestTakesItsOpenLook) {
  const Entity e = chest();
  const ChestData d = chest_data(rdram, e);
  d.item() = 9;
  call::entity_Chest_check_opened(rdram, e);
  EXPECT_EQ(d.item(), 9) << "no save flag";
  d.save_flag() = 33;
  call::entity_Chest_check_opened(rdram, e);
  EXPECT_EQ(d.item(), 9) << "its flag is clear";
  // Flags are packed 32 to a word: flag 33 is bit 1 of the second word, at offset 4.
  guest::store<uint32_t>(rdram, 0x800DBC70 + 4, 1u << 1);
  call::entity_Chest_check_opened(rdram, e);
  EXPECT_EQ(d.item(), -1);
  EXPECT_EQ(d.lid_angle(), -28.7f);
  EXPECT_NE(e.flags() & 0x4000u, 0u);
  EXPECT_EQ(e.command_position(), data::kChestOpenedList);
}

TEST_F(Chests, TheLidIsDrawnTurnedAboutItsHinge) {
  const Entity e = chest();
  e.kind_data() = 0x80464000;
  const FixedMatrix hinge(rdram, 0x80464000 + 0xC48);
  for (int w = 0; w < 8; ++w) {
    hinge.integer_word(w) = 0;
    hinge.fraction_word(w) = 0;
  }
  // Each integer word packs the whole parts of two neighbouring matrix entries, so these words
  // make an identity matrix with a translation of 5 in y.
  hinge.integer_word(0) = 0x00010000;
  hinge.integer_word(2) = 0x00000001;
  hinge.integer_word(5) = 0x00010000;
  hinge.integer_word(6) = 0x00000005;  // translation y 5
  hinge.integer_word(7) = 0x00000001;
  const addr_t head = 0x80466000, pool = 0x80470000;
  data::display_list_head(rdram) = head;
  data::display_list_pool(rdram) = pool;
  // Two slots are already taken, so the new matrix must go to slot 2, which is 2 * 64 bytes past
  // the first.
  data::matrix_slot_count(rdram) = 2;
  chest_data(rdram, e).lid_angle() = 0.0f;
  call::entity_Chest_setup_render(rdram, e.slot());
  ASSERT_EQ(data::display_list_head(rdram), head + 24);
  std::vector<uint32_t> words;
  for (addr_t a = head; a < head + 24; a += 4)
    words.push_back(guest::load<uint32_t>(rdram, a));
  const addr_t slot = pool + 0x11630 + 2 * 64;
  // Three commands of 8 bytes: push the lid's matrix, draw the lid's list, and pop 64 bytes, one
  // matrix, so the stack is left as it was.
  EXPECT_EQ(words, (std::vector<uint32_t>{0xDA380000, slot, 0xDE000000, 0x80464000 + 0xDC0, 0xD8380002, 0x40}));
  // At lid angle 0 the turn is the identity, so the result must equal the hinge matrix word for
  // word.
  for (uint32_t i = 0; i < 64; i += 4)
    EXPECT_EQ(guest::load<uint32_t>(rdram, slot + i), guest::load<uint32_t>(rdram, hinge.address() + i)) << i;
}

TEST_F(Chests, TheGiantChestSetsTheEquipmentItHolds) {
  const struct {
    int32_t item;
    int8_t boots, hammer;
  } cases[] = {{1, 0, -1}, {2, 1, -1}, {3, 2, -1}, {4, -1, 0}, {5, -1, 1}, {6, -1, 2}, {7, -1, -1}, {0, -1, -1}};
  for (const auto& c : cases) {
    entities_init(rdram, 0);
    recorded().clear();
    // Both levels start at -1 so that an untouched one can be told from level 0. Items 1 to 3 give
    // boots level item - 1, items 4 to 6 give hammer level item - 4, and 7 and 0 change neither.
    stats().boots_level() = -1;
    stats().hammer_level() = -1;
    const Entity e = chest(90.0f);
    e.pos().set(10.0f, 5.0f, 20.0f);
    chest_data(rdram, e).item() = c.item;
    chest_data(rdram, e).save_flag() = 70;
    results()[kItemSpawn] = [](const Recorded&) { return 12u; };
    call::entity_GiantChest_give_equipment(rdram, e);
    EXPECT_EQ(stats().boots_level(), c.boots) << c.item;
    EXPECT_EQ(stats().hammer_level(), c.hammer) << c.item;
    // 70 is 2 * 32 + 6, hence bit 6 at offset 8. It is set for the empty chest too.
    EXPECT_NE(guest::load<uint32_t>(rdram, 0x800DBC70 + 8) & (1u << 6), 0u) << "save flag 70";
    ASSERT_EQ(count(kItemSpawn), c.item != 0 ? 1u : 0u) << c.item;
    if (c.item == 0)
      continue;
    const Recorded r = calls_to(kItemSpawn)[0];
    EXPECT_EQ(r.ia(0), c.item);
    // The item appears 10 units from the chest; yaw 90 turns that offset to +x, so x is 10 + 10
    // and z stays 20.
    EXPECT_NEAR(r.fa(1), 20.0f, 1e-3);
    EXPECT_EQ(r.fa(2), 5.0f);
    EXPECT_NEAR(r.fa(3), 20.0f, 1e-3);
    EXPECT_EQ(r.is(0), 1);
    EXPECT_EQ(r.is(1), -1);
    EXPECT_EQ(chest_data(rdram, e).item_index(), 12);
  }
}

TEST_F(Chests, TheGiantChestCarriesItsItemToThePlayer) {
  data::giant_chest_rise_slowdown(rdram) = 1.5;
  data::giant_chest_descent_threshold(rdram) = 0.4;
  for (const int16_t area : {int16_t{3}, int16_t{18}}) {
    entities_init(rdram, 0);
    recorded().clear();
    status.area() = area;
    const Entity e = chest();
    const ChestData d = chest_data(rdram, e);
    d.giant() = 1;
    d.item() = 4;
    // Planted by hand, since nothing here spawns an item; the move calls must carry this number.
    d.item_index() = 12;
    d.item_y() = 10.0f;
    call::entity_Chest_start_opening(rdram, e);
    player_at_bearing(90);  // toward +x
    int frames = 0;
    std::vector<float> xs;
    while (d.substate() != 3 && frames < 200) {
      call::entity_GiantChest_present_item(rdram, e);
      if (d.substate() == 2)
        xs.push_back(d.item_x());
      ++frames;
    }
    EXPECT_EQ(frames, 40 + 4 + 13) << area;  // the wait, the rise from 8 by 1.5, the arc from 20 by 13
    ASSERT_GE(xs.size(), 3u);
    EXPECT_EQ(xs[1], xs[0]) << "the sweep starts at 0";
    // The second sweep frame is at 8 degrees, so the item moves by speed * sin(8): about 0.56 at
    // speed 4, and about 0.42 at the speed 3 used in area 18.
    EXPECT_NEAR(xs[2] - xs[1], (area == 18 ? 3.0f : 4.0f) * std::sin(8.0 * 3.14159265 / 180.0), 1e-2) << area;
    EXPECT_GT(d.item_x(), 20.0f);
    ASSERT_EQ(count(kSetAnimHeld), 1u);
    EXPECT_EQ(calls_to(kSetAnimHeld)[0].a[0], 0x6000Cu);
    ASSERT_EQ(count(kRadialShimmer), 1u);
    ASSERT_EQ(count(kEffect1B), 1u);
    // The effect is handed the address of the chest's sparkle field, not its value.
    EXPECT_EQ(calls_to(kEffect1B)[0].stack[1], d.sparkle().address());
    const Recorded moved = calls_to(kItemMoveTo).back();
    EXPECT_EQ(moved.ia(0), 12);
    for (int i = 0; i < 7; ++i)
      call::entity_GiantChest_present_item(rdram, e);
    EXPECT_EQ(d.substate(), 0);
  }
}

TEST_F(Chests, AreaScriptsStartByTheAreaNumber) {
  const Entity e = chest();
  const struct {
    int16_t area;
    addr_t first, second;
  } cases[] = {
      {11, 0x802EAB30, 0x802EAC0C}, {2, 0x802EAC40, 0x802EACC8}, {18, 0x802EAC84, 0x802EACC8}, {5, 0, 0x802EACC8}};
  for (const auto& c : cases) {
    recorded().clear();
    status.area() = c.area;
    call::entity_GiantChest_start_area_script(rdram, e);
    call::entity_GiantChest_start_area_script_b(rdram, e);
    const std::vector<Recorded> launched = calls_to(kLaunchScript);
    // Area 5 has no first script, so its only launch is the second one; that is why the second is
    // read with back().
    ASSERT_EQ(launched.size(), c.first != 0 ? 2u : 1u) << c.area;
    if (c.first != 0) {
      EXPECT_EQ(launched[0].a[0], c.first);
    }
    EXPECT_EQ(launched.back().a[0], c.second);
    EXPECT_EQ(launched.back().ia(1), 10);
    EXPECT_EQ(launched.back().ia(2), 0x20);
  }
  // The sparkle's end: word +0x14 of the effect's data.
  const addr_t effect = 0x8046B000, block = 0x8046B100;
  // The end call follows two pointers, from the chest's sparkle field to the effect and from its
  // word at 0x0C to the data block, and writes 10 there.
  guest::store<uint32_t>(rdram, effect + 0x0C, block);
  chest_data(rdram, e).sparkle() = effect;
  call::entity_GiantChest_end_sparkle(rdram, e);
  EXPECT_EQ(guest::load<int32_t>(rdram, block + 0x14), 10);
}

}  // namespace
}  // namespace chests_test
}  // namespace game::kind_testing

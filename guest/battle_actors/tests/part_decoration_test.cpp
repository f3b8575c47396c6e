// Part decorations over frames: what each kind spawns, where it keeps its effect, how
// often the repeating kinds spawn again, and how removal ends the kept effects.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle_actors/part_appearance.h"
#include "battle_actors/part_decoration.h"
#include "guest/testing/watched_function.h"
#include "part_fixture.h"

namespace game {
namespace part_decoration_test {
namespace {

using guest::addr_t;
using testing::PartWorld;

class PartDecorationTest : public testing::PartTest {
 protected:
  void SetUp() override {
    PartTest::SetUp();
    part().world_position().set(10.0f, 20.0f, 30.0f);
    part().size_x() = 40;
    part().size_y() = 25;
  }
  void frame() { call::_add_part_decoration(rdram, part()); }
  // Goes through the instance's data pointer, as the effect's position and settings lie in a
  // separate record and not in the instance itself.
  float data_float(addr_t instance, uint32_t offset) const {
    return guest::load<float>(rdram, EffectObject(rdram, instance).data() + offset);
  }
  int32_t data_word(addr_t instance, uint32_t offset) const {
    return guest::load<int32_t>(rdram, EffectObject(rdram, instance).data() + offset);
  }
  // The parameters of all slots form one flat array, so slot 1 starts at kDecorationParams.
  guest::Field<int16_t> param(int32_t slot, int32_t p) const {
    return render().decoration_param(slot * PartRenderRecord::kDecorationParams + p);
  }
};

// Kind 1: spawned by the setter, placed from the next frame with its parameters.
TEST_F(PartDecorationTest, AGlowFollowsThePartWithItsParameters) {
  call::attach_part_decoration(rdram, part(), 1, 1);
  ASSERT_EQ(PartWorld::spawns.size(), 1u);
  const testing::SpawnCall spawn = PartWorld::spawns[0];
  EXPECT_EQ(spawn.effect, 0x3B);
  EXPECT_EQ(spawn.ints, (std::vector<int32_t>{3}));
  EXPECT_EQ(spawn.floats, (std::vector<float>{10.0f, 20.0f, 30.0f, 0.4f}));
  EXPECT_EQ(render().decoration_effect(1), spawn.instance);
  EXPECT_EQ(render().decoration_state(1), part_decoration::kRunning);
  EXPECT_EQ(render().decoration_restart(1), 1);
  EXPECT_EQ(data_float(spawn.instance, 0x1C), 0.0f) << "not placed in the spawning call";
  // Parameter 0 counts in hundredths, 150 giving 1.5, and parameter 2 shifts x: 1 + -6 = -5.
  param(1, 0) = 150;
  param(1, 2) = -6;
  part().world_position().set(1.0f, 2.0f, 3.0f);
  frame();
  EXPECT_EQ(data_float(spawn.instance, 0x4), -5.0f);
  EXPECT_EQ(data_float(spawn.instance, 0x8), 2.0f);
  EXPECT_EQ(data_float(spawn.instance, 0xC), 3.0f);
  EXPECT_EQ(data_float(spawn.instance, 0x1C), 1.5f);
  EXPECT_EQ(data_float(spawn.instance, 0x20), 0.4f);
  EXPECT_EQ(PartWorld::spawns.size(), 1u);
  call::detach_part_decoration(rdram, part(), 1);
  // This kind is ended by a 5 at 0x2C of its data, and the slot is emptied in the same call.
  EXPECT_EQ(data_word(spawn.instance, 0x2C), 5);
  EXPECT_EQ(render().decoration_kind(1), part_decoration::kNone);
}

// Kind 2 spawns above the part every 12 frames, leaning by the part's yaw at each spawn.
TEST_F(PartDecorationTest, ThePuffAboveThePartComesBackEveryTwelveFrames) {
  call::attach_part_decoration(rdram, part(), 0, 2);
  std::vector<int> spawned = {0};
  for (int f = 1; f <= 30; ++f) {
    // Yaw 180 holds only between two spawns and is 45 again by frame 12, so the second puff's -45
    // shows that the yaw is read at the spawn and not kept from an earlier frame.
    part().yaw() = f < 12 ? 180.0f : 45.0f;
    const size_t before = PartWorld::spawns.size();
    frame();
    if (PartWorld::spawns.size() > before)
      spawned.push_back(f);
  }
  EXPECT_EQ(spawned, (std::vector<int>{0, 12, 24}));
  // The height 45 is the part's y of 20 plus its size of 25.
  EXPECT_EQ(PartWorld::spawns[0].floats, (std::vector<float>{10.0f, 45.0f, 30.0f, 5.0f, -45.0f}))
      << "yaw 0 at the first spawn";
  EXPECT_EQ(PartWorld::spawns[1].floats[4], -45.0f);
  EXPECT_EQ(PartWorld::spawns[0].ints, (std::vector<int32_t>{0, 20}));
  part().yaw() = 91.0f;
  // The last puff came on frame 24, so the next is due on frame 36, within the frames 31 to 42 run
  // here, and leans by the new yaw of 91.
  for (int f = 0; f < 12; ++f)
    frame();
  EXPECT_EQ(PartWorld::spawns.back().floats[4], 45.0f);
}

// Kind 8 puffs dust beside the part every fourth call, on the side its yaw faces.
TEST_F(PartDecorationTest, DustPuffsBesideThePartEveryFourthCall) {
  for (const float yaw : {0.0f, 90.0f}) {
    PartWorld::spawns.clear();
    part().yaw() = yaw;
    call::attach_part_decoration(rdram, part(), 0, 8);
    // With the attach as call 1, these make 12 calls. Attaching again for the second yaw restarts
    // the count, so that pass also spawns three times.
    for (int f = 0; f < 11; ++f)
      frame();
    ASSERT_EQ(PartWorld::spawns.size(), 3u) << "calls 4, 8 and 12";
    const testing::SpawnCall puff = PartWorld::spawns[0];
    EXPECT_EQ(puff.effect, 0x07);
    // The offset is a fifth of the width, 40 * 0.2 = 8. Yaw 0 puts the puff at x 10, z 38; yaw 90
    // gives an angle of -90 degrees and so x 2, z 30.
    const float a = static_cast<float>(-yaw * 3.14159265 / 180.0);
    // The comparison is loose because the fixture supplies the guest's sine and cosine from
    // tables.
    EXPECT_NEAR(puff.floats[0], 10.0f + 40.0f * std::sin(a) * 0.2f, 0.02) << yaw;
    EXPECT_EQ(puff.floats[1], 21.5f);
    EXPECT_NEAR(puff.floats[2], 30.0f + 40.0f * std::cos(a) * 0.2f, 0.02) << yaw;
    EXPECT_NEAR(puff.floats[3], std::sin(a), 5e-3);
    EXPECT_NEAR(puff.floats[4], std::cos(a), 5e-3);
  }
}

// Kind 9 sparkles every (period + 1) calls, the period from the table by p0; a negative
// period does nothing at all.
TEST_F(PartDecorationTest, SparklesFollowTheirPeriod) {
  status.step_counter() = 100;  // clear of the frames whose counter >> 2 is 0
  for (const int16_t period : {int16_t{2}, int16_t{-1}}) {
    // Both entries get the period because the attaching call runs before parameter 0 is set to 3,
    // while the later calls look up entry 3. Entries are two bytes apart.
    for (const uint32_t p0 : {0u, 3u})
      guest::store<int16_t>(rdram, data::decoration_sparkle_periods.address + 2 * p0, period);
    PartWorld::spawns.clear();
    call::attach_part_decoration(rdram, part(), 0, 9);
    param(0, 0) = 3;
    for (int f = 0; f < 8; ++f)
      frame();
    if (period < 0) {
      EXPECT_TRUE(PartWorld::spawns.empty());
      // A negative period must not even start the timer; otherwise the slot would be counting
      // towards a spawn.
      EXPECT_EQ(render().decoration_timer(0), 0);
      continue;
    }
    ASSERT_EQ(PartWorld::spawns.size(), 3u) << "calls 3, 6 and 9";
    const testing::SpawnCall s = PartWorld::spawns.back();
    EXPECT_EQ(s.effect, 0x11);
    EXPECT_EQ(s.ints, (std::vector<int32_t>{1}));
    EXPECT_EQ(s.floats, (std::vector<float>{10.0f, 32.0f, 25.0f, 20.0f}));
    // The ninth call spawned, and a spawn puts the timer back to 0.
    EXPECT_EQ(render().decoration_timer(0), 0);
  }
}

// Kinds 5, 6, 7 and 11 keep the instance their spawn returns and end it by request;
// kinds 4, 10 and 11 place it in the spawning call already.
TEST_F(PartDecorationTest, KeptEffectsArePlacedAndEnded) {
  guest::store<double>(rdram, data::decoration_glow_height_factor.address, 0.5);
  // Two ways of ending appear here: kinds 5, 6, 7 and 11 get the end-request flag on the instance,
  // kinds 4 and 10 a 5 at 0x2C of the data. Position offsets differ by effect, x lying at 0x38 for
  // 0x65 and at 0x4 for the others.
  const struct {
    int8_t kind;
    int32_t effect;
    uint32_t x_at;  // where the data record holds the position
    bool placed_at_once;
    bool ends_by_request;
  } cases[] = {
      {4, 0x3B, 0x4, true, false}, {5, 0x65, 0x38, false, true}, {6, 0x65, 0x38, false, true},
      {7, 0x67, 0x4, false, true}, {10, 0x3B, 0x4, true, false}, {11, 0x6B, 0x4, true, true},
  };
  for (const auto& c : cases) {
    // Only the list of spawns is emptied; the instance numbering goes on, so each kind gets a
    // fresh, zeroed record and nothing left by the previous kind can pass for a placement.
    PartWorld::spawns.clear();
    call::attach_part_decoration(rdram, part(), 0, c.kind);
    ASSERT_EQ(PartWorld::spawns.size(), 1u) << int{c.kind};
    const addr_t instance = PartWorld::spawns[0].instance;
    EXPECT_EQ(PartWorld::spawns[0].effect, c.effect);
    EXPECT_EQ(render().decoration_effect(0), instance) << int{c.kind};
    EXPECT_EQ(data_float(instance, c.x_at), c.placed_at_once ? 10.0f : 0.0f) << int{c.kind};
    frame();
    EXPECT_EQ(data_float(instance, c.x_at), 10.0f) << int{c.kind};
    call::detach_part_decoration(rdram, part(), 0);
    EXPECT_EQ((EffectObject(rdram, instance).flags() & kEffectEndRequest) != 0, c.ends_by_request) << int{c.kind};
    // Checks the other half as well: a kind ended by request must leave 0x2C at 0, so no kind uses
    // both ways.
    EXPECT_EQ(data_word(instance, 0x2C), c.ends_by_request ? 0 : 5) << int{c.kind};
  }
}

TEST_F(PartDecorationTest, TheGlowOfKindTenTakesThePartsYawAndTheHeightFactor) {
  guest::store<double>(rdram, data::decoration_glow_height_factor.address, 0.5);
  part().yaw() = 33.0f;
  call::attach_part_decoration(rdram, part(), 0, 10);
  const addr_t instance = PartWorld::spawns[0].instance;
  EXPECT_EQ(data_float(instance, 0x1C), 1.5f);
  // 1.5 times the height factor of 0.5.
  EXPECT_EQ(data_float(instance, 0x20), 0.75f);
  EXPECT_EQ(data_word(instance, 0x28), 255);
  EXPECT_EQ(data_float(instance, 0x64), 33.0f);
  // Parameter 3 shifts z, so the next frame places the glow at 30 + 7 = 37.
  param(0, 3) = 7;
  frame();
  EXPECT_EQ(data_float(instance, 0xC), 37.0f);
}

// A slot holds one effect address, so the old effect has to be ended before the new spawn
// overwrites it; otherwise nothing would refer to it any more.
TEST_F(PartDecorationTest, AttachingAnotherKindEndsTheOneTheSlotHeld) {
  call::attach_part_decoration(rdram, part(), 1, 5);
  const addr_t first = PartWorld::spawns[0].instance;
  call::attach_part_decoration(rdram, part(), 1, 7);
  EXPECT_NE(EffectObject(rdram, first).flags() & kEffectEndRequest, 0u);
  EXPECT_EQ(render().decoration_kind(1), 7);
  EXPECT_EQ(PartWorld::spawns.size(), 2u);
}

TEST_F(PartDecorationTest, PartsWithoutARenderRecordAndUnknownKindsAreLeftAlone) {
  call::attach_part_decoration(rdram, part(), 0, 1);
  const addr_t instance = PartWorld::spawns[0].instance;
  part().flags() = ActorPartRecord::kNoRender;
  // The move to x 99 would show in the effect's data if the frame still placed it. The attach that
  // follows is refused too, so the slot keeps kind 1.
  part().world_position().set(99.0f, 0.0f, 0.0f);
  frame();
  EXPECT_EQ(data_float(instance, 0x4), 0.0f) << "the effect stays where it was";
  call::attach_part_decoration(rdram, part(), 0, 2);
  EXPECT_EQ(render().decoration_kind(0), 1);
  part().flags() = 0;
  // Written straight into the slot, past the attach, to give the add a kind it has no function
  // for. Slot 0 is already running, so the frame spawns nothing for it either.
  render().decoration_kind(1) = 12;
  frame();
  EXPECT_EQ(PartWorld::spawns.size(), 1u);
  call::_remove_part_decoration(rdram, part(), 1);
  EXPECT_EQ(render().decoration_kind(1), 0) << "removal empties any kind";
}

// The attach and detach reach the add and the remove, and those each kind's own, through
// the lookup at their addresses, where a mod's replacement would sit.
TEST_F(PartDecorationTest, TheServicesAndEachKindsFunctionsAreReachedThroughTheLookup) {
  using guest::testing::watch, guest::testing::watched_calls;
  // The counts run on through the attach and the detach, so the shared remove stands at 1 after
  // the first and at 2 after the second.
  watch<&_add_part_decoration>(call::_add_part_decoration.address);
  watch<&_remove_part_decoration>(call::_remove_part_decoration.address);
  watch<&_add_part_decoration_5>(call::_add_part_decoration_5.address);
  watch<&_remove_part_decoration_0>(call::_remove_part_decoration_0.address);
  watch<&_remove_part_decoration_5>(call::_remove_part_decoration_5.address);
  call::attach_part_decoration(rdram, part(), 1, 5);
  EXPECT_EQ(watched_calls<&_remove_part_decoration>(), 1) << "the slot's earlier kind is removed first";
  // The slot was empty, and kind 0 has a remove function of its own that is called like any other.
  EXPECT_EQ(watched_calls<&_remove_part_decoration_0>(), 1);
  EXPECT_EQ(watched_calls<&_add_part_decoration>(), 1);
  EXPECT_EQ(watched_calls<&_add_part_decoration_5>(), 1);
  call::detach_part_decoration(rdram, part(), 1);
  EXPECT_EQ(watched_calls<&_remove_part_decoration>(), 2);
  EXPECT_EQ(watched_calls<&_remove_part_decoration_5>(), 1);
  EXPECT_EQ(render().decoration_kind(1), 0);
}

// A slot whose effect was never spawned has nothing to end.
TEST_F(PartDecorationTest, RemovingAnUnspawnedSlotTouchesNoEffect) {
  // The slot is filled by hand to get a kind with a null effect address, the state before its
  // first spawn. A remove that went on to write the ending value would follow address 0.
  render().decoration_kind(0) = 1;
  render().decoration_state(0) = part_decoration::kToSpawn;
  render().decoration_effect(0) = 0;
  call::_remove_part_decoration(rdram, part(), 0);
  EXPECT_EQ(render().decoration_kind(0), 0);
}

}  // namespace
}  // namespace part_decoration_test
}  // namespace game

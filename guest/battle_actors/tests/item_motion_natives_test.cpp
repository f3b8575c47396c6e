// The item motion script functions frame by frame: the fall and the two bounces of a
// dropped item (its height and x on every call, spelled out from the fall's steps), the
// countdowns the landing sets and the wait on one of them, and the flight to a point
// above the player (against a model of the path, landing exactly on the point).

#include <cmath>
#include <vector>

#include "battle_actors/item_motion_natives.h"
#include "battle_native_fixture.h"
#include "calls/messages_items.h"
#include "game_data/item_entities.h"

namespace game::battle_testing {
namespace item_motion_natives_test {
namespace {

constexpr addr_t kItems = 0x80640000;
constexpr int32_t kItemIndex = 3;

ItemEntity stand_in_item_lookup(guest::Rdram rdram, int32_t index) {
  recorded().push_back({call::item_entity_lookup.address, {static_cast<uint32_t>(index)}});
  return ItemEntity(rdram, kItems + ItemEntity::kSize * static_cast<uint32_t>(index));
}

class ItemMotionNativesTest : public BattleNativeTest {
 protected:
  void SetUp() override {
    BattleNativeTest::SetUp();
    clear(kItems, ItemEntity::kSize * 8);
    stand_in(call::item_entity_lookup.address, guest::entry<&stand_in_item_lookup>);
  }
  ItemEntity item() { return ItemEntity(rdram, kItems + ItemEntity::kSize * kItemIndex); }
  ScriptInstance item_script(addr_t native) {
    const ScriptInstance script = call_script(native);
    script.localWords(10) = kItemIndex;
    script.scratch(0) = 0x55;  // left by an earlier command
    script.scratch(1) = 0x66;
    return script;
  }
  std::vector<int32_t> countdowns() {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < kItemCountdowns; ++i)
      out.push_back(data::btl_item_countdowns(rdram, i));
    return out;
  }
};

TEST_F(ItemMotionNativesTest, ADroppedItemFallsBouncesTwiceToTheRightAndStartsTheCountdowns) {
  item().position_x() = 0.0f;
  item().position_y() = 10.0f;
  item().position_z() = -2.0f;
  data::btl_item_second_bounce_step(rdram) = 0.75;
  for (int32_t i = 0; i < kItemCountdowns; ++i)
    data::btl_item_countdowns(rdram, i) = 7 * i;
  // The fall (speeds -1 to -4, then below the floor), the first bounce from speed 8 and
  // the second from speed 4, each ending on the call that would go below 0.
  const std::vector<float> heights = {9,  7,  4,  0, 0, 7, 13, 18, 22, 25, 27, 28, 28, 27, 25,
                                      22, 18, 13, 7, 0, 0, 3,  5,  6,  6,  5,  3,  0,  0,  0};
  std::vector<float> xs(5, 0.0f);
  for (int32_t k = 1; k <= 16; ++k)
    xs.push_back(1.5f * static_cast<float>(k));
  for (int32_t k = 1; k <= 8; ++k)
    xs.push_back(24.0f + 0.75f * static_cast<float>(k));
  xs.push_back(30.0f);
  ASSERT_EQ(xs.size(), heights.size());

  const ScriptInstance script = item_script(call::BounceDroppedItem.address);
  for (size_t call = 0; call < heights.size(); ++call) {
    SCOPED_TRACE(::testing::Message() << "call " << call + 1);
    frames(1);
    EXPECT_EQ(item().position_y(), heights[call]);
    EXPECT_EQ(item().position_x(), xs[call]);
    EXPECT_EQ(item().position_z(), -2.0f);
    const bool last = call + 1 == heights.size();
    EXPECT_EQ(passed(script), last);
    const std::vector<int32_t> expected = last ? std::vector<int32_t>{20, 20, 20} : std::vector<int32_t>{0, 7, 14};
    EXPECT_EQ(countdowns(), expected);
  }
  for (const Recorded& r : calls_to(call::item_entity_lookup.address))
    EXPECT_EQ(r.arg(0), kItemIndex);
}

TEST_F(ItemMotionNativesTest, TheWaitCountsItsCountdownDownAndGoesOnAtZero) {
  for (int32_t i = 0; i < kItemCountdowns; ++i)
    data::btl_item_countdowns(rdram, i) = 20;
  ScriptInstance script = call_script(call::WaitItemSlotTimer.address);
  script.localWords(14) = 1;
  for (int32_t call = 1; call <= 20; ++call) {
    frames(1);
    EXPECT_FALSE(passed(script)) << call;
    EXPECT_EQ(countdowns(), (std::vector<int32_t>{20, 20 - call, 20})) << call;
  }
  frames(1);
  EXPECT_TRUE(passed(script));
  EXPECT_EQ(countdowns(), (std::vector<int32_t>{20, 0, 20}));

  // An index past the three countdowns has nothing to wait on.
  for (const int32_t index : {3, -1, 1000}) {
    script = call_script(call::WaitItemSlotTimer.address);
    script.localWords(14) = index;
    frames(1);
    EXPECT_TRUE(passed(script)) << index;
    EXPECT_EQ(countdowns(), (std::vector<int32_t>{20, 0, 20})) << index;
  }
}

TEST_F(ItemMotionNativesTest, AFlyingItemReachesThePointAboveThePlayerInTenStepsOnARaisedPath) {
  player().position().x() = 100.0f;
  player().position().y() = 0.0f;
  player().position().z() = 50.0f;
  item().position_x() = 0.0f;
  item().position_y() = 0.0f;
  item().position_z() = 0.0f;
  const float tx = 100.0f, ty = 12.0f, tz = 45.0f;
  // The path: a tenth, a ninth, ... of the way, lifted by a fifth of the distance left.
  float x = 0.0f, y = 0.0f, z = 0.0f;
  const ScriptInstance script = item_script(call::FlyItemToPlayer.address);
  for (int32_t call = 1; call <= 10; ++call) {
    SCOPED_TRACE(::testing::Message() << "call " << call);
    const float n = static_cast<float>(11 - call);
    x += (tx - x) / n;
    y += (ty - y) / n;
    z += (tz - z) / n;
    y += std::hypot(tx - x, ty - y) / 5.0f;
    frames(1);
    EXPECT_NEAR(item().position_x().get(), x, 1e-3);
    EXPECT_NEAR(item().position_y().get(), y, 1e-3);
    EXPECT_NEAR(item().position_z().get(), z, 1e-3);
    EXPECT_FALSE(passed(script));
    if (call < 10) {
      EXPECT_GT(item().position_y().get(), 0.0f);
    }
  }
  EXPECT_EQ(item().position_x(), tx);
  EXPECT_EQ(item().position_y(), ty);
  EXPECT_EQ(item().position_z(), tz);
  frames(1);
  EXPECT_TRUE(passed(script));
  EXPECT_EQ(item().position_y(), ty);
}

}  // namespace
}  // namespace item_motion_natives_test
}  // namespace game::battle_testing

// Block motion over the collision fixture's floor: the sink, wait and rise of a floating
// block against a model of its speed rule, its stops (the bottom, its shadow, a hit from
// below), the item riding on it, and the bounce and the bump of a hit block.

#include <gtest/gtest.h>

#include <cmath>

#include "calls/entity_kinds.h"
#include "entity_kinds/blocks.h"
#include "game_data/item_entities.h"
#include "kind_fixture.h"

namespace game::kind_testing {
namespace block_motion_test {
namespace {

constexpr double kSinkMax = 1.0, kSinkMin = 0.4, kRiseMax = 0.9, kRiseMin = 0.35;

class BlockMotion : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    floor_at(0.0f);
    data::block_sink_speed_max(rdram) = kSinkMax;
    data::block_sink_speed_min(rdram) = kSinkMin;
    data::block_rise_speed_max(rdram) = kRiseMax;
    data::block_rise_speed_min(rdram) = kRiseMin;
  }
  Entity floating_block(int32_t y) {
    const Entity e = create(blueprint(0, {.type = 16,
                                          .init = call::entity_block_init_common.address,
                                          .commands = list(0, {kWait, 0, 0, kCall, test_function(1), kWait, 0, 0})}),
                            0, y, 0);
    start(e);
    e.flags() |= kBlockSinkActive;
    return e;
  }
  // A shadow record of the test's own in shadow slot 5, at height y.
  void give_shadow(Entity e, float y) {
    const addr_t record = 0x80458000;
    for (uint32_t i = 0; i < Shadow::kSize; i += 4)
      guest::store<uint32_t>(rdram, record + i, 0);
    Shadow(rdram, record).pos().y() = y;
    guest::store<uint32_t>(rdram, data::current_shadow_table(rdram) + 4 * 5, record);
    e.shadow_index() = 5;
  }
};

// The game's speed rule, written apart from the code: faster through the middle of the
// way, clamped in each direction.
float model_speed(float y, float base, double fast_above, double slow_below) {
  float speed = base - 25.0f > y ? 0.125f * (y - base + 50.0f) : 0.125f * (base - y);
  if (fast_above < speed)
    speed = 1.2f;
  if (slow_below > speed)
    speed = 0.3f;
  return speed;
}

TEST_F(BlockMotion, AFloatingBlockSinksWaitsAndRisesBackToItsBase) {
  const Entity e = floating_block(80);
  const BlockData d = block_data(rdram, e);
  float y = 80.0f;
  int16_t state = -1;
  bool at_bottom = false;
  for (int frame = 0; frame < 600 && (e.flags() & kBlockSinkActive) != 0; ++frame) {
    EXPECT_EQ(call::entity_block_update_sink(rdram, e), 1);
    if (state < 0) {
      y -= model_speed(y, 80.0f, kSinkMax, kSinkMin);
      if (y < 30.0f) {
        y = 30.0f;
        state = 1;
        at_bottom = true;
      }
    } else if (state < 150) {
      ++state;
    } else {
      y += model_speed(y, 80.0f, kRiseMax, kRiseMin);
      if (y > 80.0f) {
        y = 80.0f;
        state = -1;
      }
    }
    ASSERT_EQ(e.pos().y(), y) << frame;
    ASSERT_EQ(d.sink_state(), state) << frame;
  }
  EXPECT_TRUE(at_bottom);
  EXPECT_EQ(e.flags() & kBlockSinkActive, 0u);
  EXPECT_EQ(e.pos().y(), 80.0f);
  EXPECT_EQ(call::entity_block_update_sink(rdram, e), 0) << "the motion ended with its flag";
}

TEST_F(BlockMotion, TheSinkStopsAtItsShadowOrWhenStruckFromBelow) {
  // Its shadow above the block: it lands on it.
  Entity e = floating_block(80);
  e.pos().y() = 60.0f;
  give_shadow(e, 61.5f);
  call::entity_block_update_sink(rdram, e);
  EXPECT_EQ(e.pos().y(), 61.5f);
  EXPECT_EQ(block_data(rdram, e).sink_state(), 1);

  // Struck from below by a jumping player: it stops where it is.
  entities_init(rdram, 0);
  e = floating_block(80);
  e.contact_set() = 0x04;
  player().flags() = 0x2;
  call::entity_block_update_sink(rdram, e);
  EXPECT_EQ(e.pos().y(), 80.0f);
  EXPECT_EQ(block_data(rdram, e).sink_state(), 1);

  // Struck from below otherwise, with a shadow: it goes to just above the player's head.
  entities_init(rdram, 0);
  e = floating_block(80);
  give_shadow(e, 0.0f);
  e.contact_set() = 0x04;
  player().flags() = 0;
  player().collision_height() = 37;
  call::entity_block_update_sink(rdram, e);
  EXPECT_EQ(e.pos().y(), 38.0f);
  EXPECT_EQ(block_data(rdram, e).sink_state(), 1);

  // A translucent block drops the flag and never moves; a block on the ground has no motion.
  entities_init(rdram, 0);
  e = floating_block(80);
  e.alpha() = 254;
  EXPECT_EQ(call::entity_block_update_sink(rdram, e), 1);
  EXPECT_EQ(e.flags() & kBlockSinkActive, 0u);
  EXPECT_EQ(e.pos().y(), 80.0f);
  entities_init(rdram, 0);
  e = floating_block(0);
  EXPECT_EQ(call::entity_block_update_sink(rdram, e), 0);
}

TEST_F(BlockMotion, AnItemEntityRidesOnTheSinkingBlock) {
  const addr_t table = 0x80459000, record = 0x80459800;
  for (uint32_t i = 0; i < 4 * kItemEntitySlots; i += 4)
    guest::store<uint32_t>(rdram, table + i, 0);
  guest::store<uint32_t>(rdram, table + 4 * 3, record);
  data::current_item_entity_table(rdram) = table;
  const Entity e = floating_block(80);
  block_data(rdram, e).item() = 3;
  call::entity_block_update_sink(rdram, e);
  EXPECT_EQ(ItemEntity(rdram, record).position_y(), e.pos().y() + 4.0f);
  block_data(rdram, e).item() = 4;  // an empty slot is left alone
  call::entity_block_update_sink(rdram, e);
}

TEST_F(BlockMotion, ABounceEndsHigherAndABumpReturnsToTheBase) {
  const Entity e = floating_block(20);
  e.flags() &= ~kBlockSinkActive;
  const BlockData d = block_data(rdram, e);
  call::entity_block_bounce_init(rdram, e);
  EXPECT_EQ(d.bounce_angle(), 90.0f);
  int frames = 0;
  double model = 20.0;
  while (count(test_function(1)) == 0 && frames < 20) {
    model += 2.0 * std::sin((90.0 + 60.0 * frames) * 3.14159265358979 / 180.0);
    call::entity_block_bounce_update(rdram, e);
    ++frames;
    EXPECT_NEAR(e.pos().y(), model, 0.01) << frames;
  }
  EXPECT_EQ(frames, 7);
  EXPECT_NEAR(e.pos().y(), 22.0f, 0.01);
  EXPECT_EQ(d.bounce_angle(), 150.0f) << "510 wrapped";

  call::entity_start_commandlist(rdram, e, list(1, {kWait, 0, 0, kCall, test_function(2), kWait, 0, 0}));
  start(e);
  d.bounce_angle() = 0.0f;
  frames = 0;
  while (count(test_function(2)) == 0 && frames < 20) {
    call::entity_block_bump_update(rdram, e);
    ++frames;
  }
  EXPECT_EQ(frames, 6);
  EXPECT_EQ(e.pos().y(), 20.0f);
  EXPECT_EQ(d.bounce_angle(), 0.0f);
}

}  // namespace
}  // namespace block_motion_test
}  // namespace game::kind_testing

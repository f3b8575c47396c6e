// The staggered sprite flashes (effect 0x49) spawned through the effect system from their
// overlay at its own cartridge range: the sprites from the placement table, each waiting
// for its delay and playing its ten frames, the end after 15 updates, and the draw: the
// point loaded, each playing sprite at its offset and size turned to the camera with its
// image.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/sprite_flashes.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace sprite_flashes_test {
namespace {

// The overlay's data on this cartridge: (delay, x, y, z, size) a sprite.
constexpr int32_t kRows[4][5] = {{0, 10, 0, 0, 1}, {3, -10, 5, 0, 2}, {6, 0, -8, 4, 3}, {15, 3, -3, 7, 4}};
constexpr uint32_t kImages[5] = {0x09000500, 0x09000540, 0x09000580, 0x090005C0, 0x09000600};
constexpr double kSizeFactor = 0.25;

class SpriteFlashes : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kSpriteFlashesEffectId, kSpriteFlashesSection.value, call::effect_49_main.address);
    for (uint32_t k = 0; k < 5; ++k)
      overlay_word(data::sprite_flashes_image_lists.address + 4 * k, kImages[k]);
    for (uint32_t r = 0; r < 4; ++r) {
      for (uint32_t w = 0; w < 5; ++w)
        overlay_word(sprite_flashes_placements.address + 20 * r + 4 * w, static_cast<uint32_t>(kRows[r][w]));
    }
    overlay_double(data::sprite_flashes_size_factor.address, kSizeFactor);
  }
  EffectObject spawn(int32_t kind, float scale, int32_t index = 0) {
    effects::spawn_effect_49(rdram, kind, 1.0f, 2.0f, 3.0f, scale, 77);
    const EffectObject effect(rdram, data::effect_instances(rdram, index));
    EXPECT_EQ(static_cast<uint32_t>(ctx.r2), effect.address()) << "the instance comes back in v0";
    return effect;
  }
  Effect49Data record(EffectObject effect, int32_t i) const { return effect_part<Effect49Data>(rdram, effect, i); }
};

TEST_F(SpriteFlashes, TheEntryTakesEachSpriteFromItsRowOfThePlacementTable) {
  const EffectObject effect = spawn(2, 4.0f);
  EXPECT_EQ(effect.effect_id(), kSpriteFlashesEffectId);
  EXPECT_EQ(effect.part_count(), 5);
  const EffectCodeSlot slot(rdram, effect.code_slot());
  EXPECT_EQ(slot.update(), call::effect_49_update.address);
  EXPECT_EQ(slot.render_world(), call::effect_49_render.address);
  const Effect49Data point = record(effect, 0);
  EXPECT_EQ(point.kind(), 2);
  EXPECT_EQ(point.x(), 1.0f);
  EXPECT_EQ(point.y(), 2.0f);
  EXPECT_EQ(point.z(), 3.0f);
  EXPECT_EQ(point.frames_left(), 14);
  EXPECT_EQ(point.frame_counter(), 0);
  const float sizes[4] = {1.0f, 2.0f, 3.0f, 4.0f};  // the row's size x 4 x 0.25
  for (int32_t i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    const Effect49Data s = record(effect, i);
    const int32_t* row = kRows[i - 1];
    EXPECT_EQ(s.frame_index(), -1);
    EXPECT_EQ(s.x(), static_cast<float>(row[1]));
    EXPECT_EQ(s.y(), static_cast<float>(row[2]));
    EXPECT_EQ(s.z(), static_cast<float>(row[3]));
    EXPECT_EQ(s.size(), sizes[i - 1]);
    EXPECT_EQ(s.start_delay(), row[0]);
  }
  EXPECT_EQ(record(spawn(0, 0.3f, 1), 2).size(), static_cast<float>(static_cast<double>(2.0f * 0.3f) * kSizeFactor))
      << "the product in single precision, then the factor in double";
}

// Each sprite against its delay: a delay of d waits d - 1 updates, counts frame 0 on the
// d-th (the first for 0) and is hidden (-1) on the update that counts frame 10; the delay
// of 15 never runs out. The 15th update ends the instance.
TEST_F(SpriteFlashes, EachSpriteWaitsItsDelayPlaysTenFramesAndHides) {
  const EffectObject effect = spawn(0, 4.0f);
  for (int32_t update = 1; update <= 14; ++update) {
    SCOPED_TRACE(update);
    step(1);
    ASSERT_TRUE(live(effect));
    EXPECT_EQ(record(effect, 0).frames_left(), 14 - update);
    EXPECT_EQ(record(effect, 0).frame_counter(), update);
    for (int32_t i = 1; i <= 4; ++i) {
      SCOPED_TRACE(i);
      const int32_t delay = kRows[i - 1][0];
      const int32_t start = delay > 0 ? delay : 1;  // the update that counts frame 0
      const Effect49Data s = record(effect, i);
      if (update < start) {
        EXPECT_EQ(s.start_delay(), delay - update);
        EXPECT_EQ(s.frame_index(), -1);
      } else {
        const int32_t frame = update - start;
        EXPECT_EQ(s.frame_index(), frame);
        EXPECT_EQ(s.start_delay(), frame >= 10 ? -1 : 0);
      }
    }
  }
  step(1);
  EXPECT_FALSE(live(effect));
}

TEST_F(SpriteFlashes, TheRenderQueuesOneFacingTaskMarkedForTheMirror) {
  const EffectObject effect = spawn(0, 1.0f);
  const DrawQueueEntry entry = call::effect_49_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_49_appendGfx.address);
}

// After four updates sprite 1 shows frame 3 (image 1) and sprite 2 frame 0 (image 0);
// sprites 3 and 4 still wait. The facing matrix takes slot 0 before any command.
TEST_F(SpriteFlashes, TheDrawShowsEachPlayingSpriteAtItsOffsetAndSizeWithItsImage) {
  const EffectObject effect = spawn(0, 4.0f);
  step(4);
  cameras(rdram, 0).yaw() = 90.0f;
  const std::vector<gbi::Command> list = draw_frame();
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDA380002, matrix_slot(1)});
  expected.push_back({0xDE000000, 0x090002C0});
  expected.push_back({0xFA000000, 0xFFFF0FFF});
  const uint32_t images[2] = {kImages[1], kImages[0]};
  for (uint32_t k = 0; k < 2; ++k) {
    expected.push_back({0xDA380000, matrix_slot(2 + k)});
    expected.push_back({0xDA380001, matrix_slot(0)});
    expected.push_back({0xDE000000, images[k]});
    expected.push_back({0xDE000000, 0x09000470});
    expected.push_back({0xD8380002, 0x40});
  }
  expected.push_back({0xD8380002, 0x40});
  expected.push_back({0xE7000000, 0});
  EXPECT_EQ(list, expected);

  const FixedMatrix facing(rdram, matrix_slot(0)), point(rdram, matrix_slot(1)), first(rdram, matrix_slot(2)),
      second(rdram, matrix_slot(3));
  EXPECT_NEAR(facing.element(0, 2), 1.0f, 1e-3f);
  EXPECT_NEAR(facing.element(2, 0), -1.0f, 1e-3f);
  EXPECT_EQ(point.element(3, 0), 1.0f);
  EXPECT_EQ(point.element(3, 1), 2.0f);
  EXPECT_EQ(point.element(3, 2), 3.0f);
  EXPECT_EQ(first.element(0, 0), 1.0f) << "size 1 places it unscaled";
  EXPECT_EQ(first.element(3, 0), 10.0f);
  EXPECT_EQ(second.element(0, 0), 2.0f) << "across and up";
  EXPECT_EQ(second.element(1, 1), 2.0f);
  EXPECT_EQ(second.element(2, 2), 1.0f) << "not in depth";
  EXPECT_EQ(second.element(3, 0), -10.0f);
  EXPECT_EQ(second.element(3, 1), 5.0f);

  step(8);  // sprite 1 hidden at frame 10; sprite 2 at frame 8 (image 4); sprite 3 at frame 6
  const std::vector<gbi::Command> later = draw_frame();
  ASSERT_EQ(later.size(), 5u + 2u * 5u + 2u);
  EXPECT_EQ(later[7], gbi::Command({0xDE000000, kImages[4]}));
  EXPECT_EQ(later[12], gbi::Command({0xDE000000, kImages[3]}));
}

}  // namespace
}  // namespace sprite_flashes_test
}  // namespace game

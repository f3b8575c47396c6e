// Effect 0x24 spawned through the effect system from its overlay on a test cartridge:
// the entry's record by type, the flipbook's advance over the duration with the spin or
// the growth, the end one update after the last drawn position, and the draw's colours,
// fade, key colours and the two tiles of the cross-fade, decoded word by word.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/crossfaded_flipbook.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace crossfaded_flipbook_test {
namespace {

// The overlay's data on this cartridge.
constexpr uint32_t kSpriteList[2] = {0x09000300, 0x09000340}, kSetupList[2] = {0x09000200, 0x09000240};
constexpr double kScaleStep = 0.25;
constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f;

class CrossfadedFlipbook : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kCrossfadedFlipbookEffectId, kCrossfadedFlipbookSection.value, call::effect_24_main.address);
    for (uint32_t k = 0; k < 2; ++k) {
      overlay_word(data::effect_24_sprite_lists.address + 4 * k, kSpriteList[k]);
      overlay_word(data::effect_24_setup_lists.address + 4 * k, kSetupList[k]);
    }
    overlay_double(data::effect_24_scale_step.address, kScaleStep);
  }
  EffectObject spawn(int32_t type, float scale, int32_t duration) {
    effects::spawn_effect_24(rdram, type, kX, kY, kZ, scale, duration);
    return spawned();
  }
  Effect24Data sprite(EffectObject effect) const { return effect_part<Effect24Data>(rdram, effect, 0); }
  std::vector<gbi::Command> draw(EffectObject effect) {
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_24_appendGfx(rdram, effect);
    return commands();
  }
};

TEST_F(CrossfadedFlipbook, TheEntryKeepsItsArgumentsAndSpinsEveryTypeButZero) {
  const struct {
    int32_t type;
    float scale;
    int32_t duration;
    float spin_rate;
  } cases[] = {{0, 2.0f, 16, 0.0f}, {1, 0.5f, 3, 40.0f}, {5, 1.5f, 0, 40.0f}, {0x10000, 1.0f, -2, 40.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const EffectObject effect = spawn(c.type, c.scale, c.duration);
    EXPECT_EQ(effect.effect_id(), kCrossfadedFlipbookEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect24Data s = sprite(effect);
    EXPECT_EQ(s.type(), static_cast<uint16_t>(c.type)) << "the low halfword";
    EXPECT_EQ(guest::load<uint16_t>(rdram, s.address() + 2), 0) << "the block is cleared";
    EXPECT_EQ(s.x(), kX);
    EXPECT_EQ(s.y(), kY);
    EXPECT_EQ(s.z(), kZ);
    EXPECT_EQ(s.scale(), c.scale);
    EXPECT_EQ(s.frames_left(), c.duration);
    EXPECT_EQ(s.elapsed(), 0);
    EXPECT_EQ(s.duration(), c.duration);
    EXPECT_EQ(s.flipbook(), 0.0f);
    EXPECT_EQ(s.spin(), 0.0f);
    EXPECT_EQ(s.spin_rate(), c.spin_rate);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_24_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_24_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// Duration 4: the positions 0, 2, 4 and 6 are drawn, the fifth update (storing 8) ends it.
TEST_F(CrossfadedFlipbook, TypeOneSpinsWhileTheFlipbookRunsOnceOverItsDuration) {
  const EffectObject effect = spawn(1, 0.5f, 4);
  const Effect24Data s = sprite(effect);
  const float positions[] = {0.0f, 2.0f, 4.0f, 6.0f};
  for (int32_t n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    step();
    EXPECT_EQ(s.elapsed(), n);
    EXPECT_EQ(s.frames_left(), 4 - n);
    EXPECT_EQ(s.flipbook(), positions[n - 1]);
    EXPECT_EQ(s.spin(), 40.0f * static_cast<float>(n)) << "unwrapped";
    EXPECT_EQ(s.scale(), 0.5f);
  }
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(CrossfadedFlipbook, TypeZeroGrowsByTheOverlaysStepAndKeepsStill) {
  const EffectObject effect = spawn(0, 1.0f, 10);
  const Effect24Data s = sprite(effect);
  step(3);
  EXPECT_EQ(s.scale(), 1.75f);
  EXPECT_EQ(s.spin(), 0.0f);
  EXPECT_FLOAT_EQ(s.flipbook(), 1.6f);
  step(7);
  EXPECT_EQ(s.frames_left(), 0);
  EXPECT_EQ(s.scale(), 3.5f);
  EXPECT_FLOAT_EQ(s.flipbook(), 7.2f);
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(CrossfadedFlipbook, ADurationOfZeroOrLessEndsAtTheFirstUpdateAndOneAtTheSecond) {
  for (const int32_t duration : {0, -3}) {
    const EffectObject effect = spawn(1, 1.0f, duration);
    step();
    EXPECT_FALSE(live(effect)) << duration;
  }
  const EffectObject effect = spawn(0, 1.0f, 1);
  step();
  ASSERT_TRUE(live(effect));
  EXPECT_EQ(sprite(effect).flipbook(), 0.0f);
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(CrossfadedFlipbook, ARenderQueuesItsDrawInTheWorldsOrderAsASubList) {
  const EffectObject effect = spawn(1, 1.0f, 8);
  const DrawQueueEntry entry = call::effect_24_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_24_appendGfx.address);
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {40, 0, 0}).depth_key());
}

// Every colour, tile and key word worked out by hand from the type, the fade factor
// (1 up to position 5, 0 from 6) and the frame and blend of the position.
TEST_F(CrossfadedFlipbook, TheDrawBlendsTwoFramesInTheTypesColours) {
  const EffectObject effect = spawn(0, 1.0f, 8);
  const Effect24Data s = sprite(effect);
  struct Case {
    uint16_t type;
    float position;
    std::vector<gbi::Command> look;  // between the matrix and the tiles
    gbi::Command tile0, tile1;
  };
  const Case cases[] = {
      {1,
       2.75f,
       {{0xFC262AC3, 0x10FC9238}, {0xFA000000, 0xFFFF287F}, {0xFB000000, 0xFFFF8BC0}},
       {0xF2100000, 0x00180080},
       {0xF2180000, 0x01200080}},
      {0,
       3.0f,
       {{0xFA000000, 0xFF123B00},
        {0xFB000000, 0xFF351800},
        {0xEB000000, 0x0000D300},
        {0xEA000000, 0xFF00D800},
        {0xFC262A60, 0x16FC9378}},
       {0xF2180000, 0x00200080},
       {0xF2200000, 0x01280080}},
      {0,
       5.5f,
       {{0xFA000000, 0x7F091D00},
        {0xFB000000, 0x7F1A0C80},
        {0xEB000000, 0x00006900},
        {0xEA000000, 0x7F006C00},
        {0xFC262A60, 0x16FC9378}},
       {0xF2280000, 0x00300080},
       {0xF2300000, 0x01380080}},
      {0,
       6.0f,
       {{0xFA000000, 0}, {0xFB000000, 0}, {0xEB000000, 0}, {0xEA000000, 0}, {0xFC262A60, 0x16FC9378}},
       {0xF2300000, 0x00380080},
       {0xF2380000, 0x01400080}},
      {0,
       7.5f,
       {{0xFA000000, 0}, {0xFB000000, 0x80}, {0xEB000000, 0}, {0xEA000000, 0}, {0xFC262A60, 0x16FC9378}},
       {0xF2380000, 0x00400080},
       {0xF2400080, 0x01480100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << " at " << c.position);
    s.type() = c.type;
    s.flipbook() = c.position;
    std::vector<gbi::Command> expected = opening(effect);
    expected.push_back({0xDE000000, kSetupList[c.type]});
    expected.push_back({0xDA380000, matrix_slot(0)});
    expected.insert(expected.end(), c.look.begin(), c.look.end());
    expected.push_back(c.tile0);
    expected.push_back(c.tile1);
    expected.push_back({0xDE000000, kSpriteList[c.type]});
    expected.push_back({0xD8380002, 0x40});
    EXPECT_EQ(draw(effect), expected);
    EXPECT_EQ(data::matrix_slot_count(rdram), 1);
  }
}

// A type the tables have no row for (as large as its halfword holds) draws with the last
// type's lists.
TEST_F(CrossfadedFlipbook, ATypePastTheTablesDrawsWithTheLastTypesLists) {
  const EffectObject effect = spawn(1, 1.0f, 8);
  for (const uint16_t type : {uint16_t{2}, uint16_t{0xFFFF}}) {
    SCOPED_TRACE(type);
    sprite(effect).type() = type;
    std::vector<uint32_t> lists;
    for (const gbi::Command& c : draw(effect)) {
      if (c.w0 == 0xDE000000)
        lists.push_back(c.w1);
    }
    EXPECT_EQ(lists, (std::vector<uint32_t>{kSetupList[1], kSpriteList[1]}));
  }
}

// The sprite faces the camera, turned about the view axis by its spin and scaled, at its
// point; the draw is reached through the world pass once it has been updated.
TEST_F(CrossfadedFlipbook, TheSpriteFacesTheCameraTurnedByItsSpin) {
  const EffectObject effect = spawn(1, 2.0f, 8);
  const std::vector<gbi::Command> before = draw_frame();
  EXPECT_TRUE(before.empty()) << "nothing before the first update";
  step();
  const Effect24Data s = sprite(effect);
  s.spin() = 90.0f;
  const std::vector<gbi::Command> list = draw_frame();
  ASSERT_EQ(list.size(), 11u);
  EXPECT_EQ(list[3], (gbi::Command{0xDA380000, matrix_slot(0)}));
  const FixedMatrix m(rdram, matrix_slot(0));
  EXPECT_NEAR(m.element(0, 0), 0.0f, 1e-3f);
  EXPECT_NEAR(m.element(0, 1), 2.0f, 1e-3f);
  EXPECT_NEAR(m.element(1, 0), -2.0f, 1e-3f);
  EXPECT_NEAR(m.element(2, 2), 2.0f, 1e-3f);
  EXPECT_EQ(m.element(3, 0), kX);
  EXPECT_EQ(m.element(3, 1), kY);
  EXPECT_EQ(m.element(3, 2), kZ);

  cameras(rdram, 0).yaw() = 90.0f;
  s.spin() = 0.0f;
  draw_frame();
  const FixedMatrix turned(rdram, matrix_slot(0));
  EXPECT_NEAR(turned.element(0, 2), 2.0f, 1e-3f) << "turned by -90 degrees about y";
  EXPECT_NEAR(turned.element(2, 0), -2.0f, 1e-3f);
}

}  // namespace
}  // namespace crossfaded_flipbook_test
}  // namespace game

// The travelling sprite (effect 0x37) spawned through the effect system from its overlay
// at its section's place on a test cartridge: the record and its end point's offset from
// the library's table by kind; the straight way to the end point over the duration and
// the end one update later; kind 0's growth and late fade, kind 1's arc and easing, kind
// 2's fade with the frames left; the chain of copies, each with its predecessor's colours
// and scale settings; the render's depth in a battle; the draw decoded command by
// command, with the strip's two frames and their blend.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/travelling_sprite.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"

namespace game {
namespace travelling_sprite_test {
namespace {

using guest::addr_t;
using testing::table_draw;

constexpr uint32_t kLists[3] = {0x09000100, 0x09000110, 0x09000120};
constexpr uint32_t kSetupLists[3] = {0x09000200, 0x09000210, 0x09000220};
constexpr double kNearOffset = 0.5, kFarOffset = 0.25, kGrowth = 0.125, kRise = 0.5, kArcScale = 0.5, kArcEasing = 0.25;
constexpr float kStart[3] = {10.0f, 20.0f, 30.0f}, kTarget[3] = {50.0f, -20.0f, 70.0f};
constexpr int32_t kInterval = 5;

class TravellingSprite : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kTravellingSpriteEffectId, kTravellingSpriteSection.value, call::effect_37_main.address);
    for (uint32_t k = 0; k < 3; ++k) {
      overlay_word(data::travelling_sprite_lists.address + 4 * k, kLists[k]);
      overlay_word(data::travelling_sprite_setup_lists.address + 4 * k, kSetupLists[k]);
    }
    overlay_double(data::travelling_sprite_near_offset.address, kNearOffset);
    overlay_double(data::travelling_sprite_far_offset.address, kFarOffset);
    overlay_double(data::travelling_sprite_growth.address, kGrowth);
    overlay_double(data::travelling_sprite_rise.address, kRise);
    overlay_double(data::travelling_sprite_arc_scale.address, kArcScale);
    overlay_double(data::travelling_sprite_arc_easing.address, kArcEasing);
  }
  EffectObject spawn(int32_t kind, int32_t duration, int32_t copies = 0, int32_t interval = kInterval) {
    const addr_t made = effects::spawn_effect_37(rdram, kind, kStart[0], kStart[1], kStart[2], kTarget[0], kTarget[1],
                                                 kTarget[2], copies, interval, duration);
    const EffectObject effect = spawned();
    EXPECT_EQ(made, effect.address()) << "the entry returns the instance";
    return effect;
  }
  Effect37Data sprite(EffectObject effect) const { return effect_part<Effect37Data>(rdram, effect, 0); }
  std::vector<EffectObject> instances() const {
    std::vector<EffectObject> out;
    for (int32_t i = 0; i < kEffectInstances; ++i) {
      const addr_t a = data::effect_instances(rdram, i);
      if (a != 0 && EffectObject(rdram, a).effect_id() == kTravellingSpriteEffectId)
        out.emplace_back(rdram, a);
    }
    return out;
  }
  std::vector<gbi::Command> draw(EffectObject effect) {
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_37_appendGfx(rdram, effect);
    return commands();
  }
  // The end point's offset of an axis, from the table's draws at the interval (kind 0) or
  // three on (the others), r from -5 to 5.
  static float offset(int32_t kind, int32_t axis, int32_t interval = kInterval) {
    const double d = static_cast<double>(kTarget[axis] - kStart[axis]);
    const double r = table_draw(10, interval + (kind != 0 ? 3 : 0) + axis) - 5;
    return kind != 0 ? static_cast<float>(d * kFarOffset * r) : static_cast<float>(d * kNearOffset * r * kNearOffset);
  }
};

TEST_F(TravellingSprite, TheEntryFillsTheRecordAndTheEndPointsOffsetByKind) {
  const struct {
    int32_t kind;
    float scale;
  } cases[] = {{0, 0.05f}, {1, 0.04f}, {2, 0.04f}, {5, 0.04f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, 24, 3);
    EXPECT_EQ(effect.effect_id(), kTravellingSpriteEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_37_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_37_render.address);
    const Effect37Data p = sprite(effect);
    EXPECT_EQ(p.kind(), c.kind);
    EXPECT_EQ(p.copies(), 3);
    EXPECT_EQ(p.interval(), kInterval);
    EXPECT_EQ(p.x(), kStart[0]);
    EXPECT_EQ(p.y(), kStart[1]);
    EXPECT_EQ(p.z(), kStart[2]);
    EXPECT_EQ(p.start_x(), kStart[0]);
    EXPECT_EQ(p.start_y(), kStart[1]);
    EXPECT_EQ(p.start_z(), kStart[2]);
    EXPECT_EQ(p.target_x(), kTarget[0]);
    EXPECT_EQ(p.target_y(), kTarget[1]);
    EXPECT_EQ(p.target_z(), kTarget[2]);
    EXPECT_EQ(p.scale(), c.scale);
    EXPECT_EQ(p.initial_scale(), c.scale);
    EXPECT_EQ(p.goal_scale(), c.scale);
    EXPECT_EQ(p.rate(), 0.1f);
    EXPECT_EQ(p.alpha(), 255);
    EXPECT_EQ(p.duration(), 24);
    EXPECT_EQ(p.frames_left(), 24);
    EXPECT_EQ(p.elapsed(), 0);
    EXPECT_EQ(p.strip(), 0.0f);
    EXPECT_EQ(p.rise(), 0.0f);
    EXPECT_EQ(p.offset_x(), offset(c.kind, 0));
    EXPECT_EQ(p.offset_y(), offset(c.kind, 1));
    EXPECT_EQ(p.offset_z(), offset(c.kind, 2));
    const int32_t prim[3] = {255, 170, 42}, env[3] = {243, 48, 0};
    for (int32_t k = 0; k < 3; ++k) {
      EXPECT_EQ(p.prim_rgb(k), prim[k]);
      EXPECT_EQ(p.env_rgb(k), env[k]);
    }
    fxlib::destroy_instance(rdram, effect);
  }
  // By hand: draws 5, 6, 7 give -5, -4, -5 (kind 0), draws 8, 9, 10 give -1, -5, 2.
  EXPECT_EQ(offset(0, 0), -50.0f);
  EXPECT_EQ(offset(0, 1), 40.0f);
  EXPECT_EQ(offset(1, 2), 20.0f);
}

// Kind 2 over 4 frames: the end point is the target plus (-10, 50, 20); positions n / 4
// of the way there, the strip 0.4 a frame behind, the alpha 224 x left / 4.
TEST_F(TravellingSprite, ItTravelsToItsEndPointOverItsDurationAndEndsOneUpdateLater) {
  const EffectObject effect = spawn(2, 4);
  const Effect37Data p = sprite(effect);
  const float at[4][3] = {{17.5f, 22.5f, 45.0f}, {25.0f, 25.0f, 60.0f}, {32.5f, 27.5f, 75.0f}, {40.0f, 30.0f, 90.0f}};
  const int32_t alphas[4] = {168, 112, 56, 0};
  for (int32_t n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    step();
    ASSERT_TRUE(live(effect));
    EXPECT_EQ(p.elapsed(), n);
    EXPECT_EQ(p.frames_left(), 4 - n);
    EXPECT_EQ(p.x(), at[n - 1][0]);
    EXPECT_EQ(p.y(), at[n - 1][1]);
    EXPECT_EQ(p.z(), at[n - 1][2]);
    EXPECT_EQ(p.strip(), static_cast<float>(n - 1) * 4.0f / 10.0f);
    EXPECT_EQ(p.alpha(), alphas[n - 1]);
    EXPECT_EQ(p.scale(), 0.04f) << "eased towards a goal it already has";
  }
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(TravellingSprite, ADurationOfZeroOrLessEndsAtTheFirstUpdate) {
  for (const int32_t duration : {0, -6}) {
    const EffectObject effect = spawn(1, duration);
    step();
    EXPECT_FALSE(live(effect)) << duration;
  }
}

// Kind 0 over 20 frames: grown towards 2.5 while 6 or more frames are left, alpha 255
// through 10 left, then 25 a frame.
TEST_F(TravellingSprite, KindZeroGrowsAndFadesOverItsLastTenFrames) {
  const EffectObject effect = spawn(0, 20);
  const Effect37Data p = sprite(effect);
  float scale = 0.05f;
  for (int32_t n = 1; n <= 20; ++n) {
    SCOPED_TRACE(n);
    step();
    const int32_t left = 20 - n;
    if (left >= 6)
      scale = static_cast<float>(static_cast<double>(scale) + (2.5 - static_cast<double>(scale)) * kGrowth);
    EXPECT_EQ(p.scale(), scale);
    EXPECT_EQ(p.alpha(), left >= 10 ? 255 : 25 * left);
  }
  EXPECT_EQ(p.alpha(), 0);
}

// Kind 1 over 10 frames: its straight way rises one a frame (y 20 + n), and the arc adds
// 0.5 n a frame on top; its scale eases to 0.5 by a quarter a frame.
TEST_F(TravellingSprite, KindOneRisesOnAnArcAndEasesItsScale) {
  const EffectObject effect = spawn(1, 10);
  const Effect37Data p = sprite(effect);
  float scale = 0.04f;
  for (int32_t n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    step();
    const float rise = 0.25f * static_cast<float>(n * (n + 1));
    EXPECT_EQ(p.rise(), rise);
    EXPECT_EQ(p.y(), 20.0f + static_cast<float>(n) + rise);
    scale = static_cast<float>(static_cast<double>(scale) + kArcEasing * (kArcScale - static_cast<double>(scale)));
    EXPECT_EQ(p.scale(), scale);
    EXPECT_EQ(p.alpha(), 224 * (10 - n) / 10);
  }
}

TEST_F(TravellingSprite, SpritesOfOneStartTargetKindAndIntervalTakeOnePath) {
  const EffectObject first = spawn(0, 12);
  effects::spawn_effect_37(rdram, 0, kStart[0], kStart[1], kStart[2], kTarget[0], kTarget[1], kTarget[2], 0, kInterval,
                           12);
  const std::vector<EffectObject> both = instances();
  ASSERT_EQ(both.size(), 2u);
  step(7);
  const Effect37Data a = sprite(first), b = sprite(both[1]);
  EXPECT_EQ(a.x(), b.x());
  EXPECT_EQ(a.y(), b.y());
  EXPECT_EQ(a.z(), b.z());
}

// Two copies with interval 4: the second starts on the first's fifth update and the third
// on the second's fifth; each copy takes its predecessor's colours and scale settings.
// (A copy lies after its predecessor in the table, so the pass that starts it updates it.)
TEST_F(TravellingSprite, AChainStartsEachCopyOnItsPredecessorsFrameIntervalPlusOne) {
  const EffectObject first = spawn(2, 30, 2, 4);
  const Effect37Data p = sprite(first);
  p.prim_rgb(0) = 10;
  p.env_rgb(2) = 20;
  p.initial_scale() = 0.3f;
  p.goal_scale() = 0.6f;
  p.rate() = 0.5f;
  step(4);
  EXPECT_EQ(instances().size(), 1u);
  step();
  std::vector<EffectObject> chain = instances();
  ASSERT_EQ(chain.size(), 2u);
  const Effect37Data q = sprite(chain[1]);
  EXPECT_EQ(q.copies(), 1);
  EXPECT_EQ(q.interval(), 4);
  EXPECT_EQ(q.kind(), 2);
  EXPECT_EQ(q.duration(), 30);
  EXPECT_EQ(q.start_x(), kStart[0]);
  EXPECT_EQ(q.target_z(), kTarget[2]);
  EXPECT_EQ(q.elapsed(), 1) << "updated in the pass that started it";
  EXPECT_EQ(q.prim_rgb(0), 10);
  EXPECT_EQ(q.prim_rgb(1), 170);
  EXPECT_EQ(q.env_rgb(2), 20);
  EXPECT_EQ(q.initial_scale(), 0.3f);
  EXPECT_EQ(q.goal_scale(), 0.6f);
  EXPECT_EQ(q.rate(), 0.5f);
  EXPECT_EQ(q.scale(), 0.3f + 0.5f * (0.6f - 0.3f)) << "started at the initial scale, then eased once";
  step(3);
  EXPECT_EQ(instances().size(), 2u);
  step();
  chain = instances();
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(sprite(chain[2]).copies(), 0);
  step(10);
  EXPECT_EQ(instances().size(), 3u) << "the last copy starts none";
}

TEST_F(TravellingSprite, InABattleTheRenderSortsBy1000PlusItsDepth) {
  const EffectObject effect = spawn(0, 10);
  const Effect37Data p = sprite(effect);
  const struct {
    uint8_t in_battle;
    float z;
    int32_t depth;
  } cases[] = {{0, 250.7f, 0}, {1, 250.7f, 1250}, {1, -1000.0f, 0}, {1, -1200.5f, -200}, {2, 250.7f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.in_battle} << " at " << c.z);
    game_status(rdram).in_battle() = c.in_battle;
    p.z() = c.z;
    const DrawQueueEntry entry = call::effect_37_render(rdram, effect);
    EXPECT_NE(entry.flags() & 0x2u, 0u);
    EXPECT_EQ(entry.argument(), effect.address());
    EXPECT_EQ(entry.draw_function(), call::effect_37_appendGfx.address);
    EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, c.depth, 0}).depth_key());
  }
}

// The strip's frame f and blend by hand: tile 0 on columns 32 f to 32 f + 32 (quarter
// texels 128 f, wrapping at 4096), tile 1 one frame on.
TEST_F(TravellingSprite, TheDrawBlendsTwoFramesOfTheStripFacingTheCamera) {
  const struct {
    int32_t kind;
    float strip;
    uint32_t prim, env;
    gbi::Command tile0, tile1;
  } cases[] = {
      {0, 12.8f, 0xFFAA2AFF, 0xF33000CC, {0xF2600000, 0x00680080}, {0xF2680000, 0x01700080}},
      {1, 32.0f, 0xFFAA2AFF, 0xF3300000, {0xF2000000, 0x00080080}, {0xF2080000, 0x01100080}},
      {2, 0.5f, 0xFFAA2AFF, 0xF3300080, {0xF2000000, 0x00080080}, {0xF2080000, 0x01100080}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, 10);
    sprite(effect).strip() = c.strip;
    std::vector<gbi::Command> expected = opening(effect);
    uint32_t slot = 0;
    if (c.kind == 1) {
      expected.insert(
          expected.end(),
          {{0xDA380002, matrix_slot(0)}, {0xDE000000, 0x09000C20}, {0xDE000000, 0x09000C00}, {0xD8380002, 0x40}});
      slot = 1;
    }
    expected.insert(expected.end(), {{0xDE000000, kSetupLists[c.kind]},
                                     {0xFA000000, c.prim},
                                     {0xFB000000, c.env},
                                     c.tile0,
                                     c.tile1,
                                     {0xDA380000, matrix_slot(slot)},
                                     {0xDE000000, kLists[c.kind]},
                                     {0xD8380002, 0x40}});
    EXPECT_EQ(draw(effect), expected);
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(TravellingSprite, TheSpriteIsScaledFlatAtItsPointAndKindOneShowsTheStart) {
  const EffectObject effect = spawn(1, 10);
  const Effect37Data p = sprite(effect);
  step(2);
  p.prim_rgb(0) = 0x1FF;
  p.env_rgb(1) = 0x1234;
  p.alpha() = 0x180;
  p.scale() = 0.5f;
  const std::vector<gbi::Command> list = draw(effect);
  EXPECT_EQ(list[7], (gbi::Command{0xFA000000, 0xFFAA2A80})) << "the words' low bytes";
  EXPECT_EQ(list[8].w1 & 0xFFFFFF00u, 0xF3340000u);
  const FixedMatrix start(rdram, matrix_slot(0));
  EXPECT_EQ(start.element(0, 0), 1.0f);
  EXPECT_EQ(start.element(3, 0), kStart[0]);
  EXPECT_EQ(start.element(3, 1), kStart[1]);
  EXPECT_EQ(start.element(3, 2), kStart[2]);
  const FixedMatrix m(rdram, matrix_slot(1));
  EXPECT_EQ(m.element(0, 0), 0.5f);
  EXPECT_EQ(m.element(1, 1), 0.5f);
  EXPECT_EQ(m.element(2, 2), 0.0f);
  EXPECT_NEAR(m.element(3, 0), p.x(), 1e-3f);
  EXPECT_NEAR(m.element(3, 1), p.y(), 1e-3f);
  EXPECT_NEAR(m.element(3, 2), p.z(), 1e-3f);

  cameras(rdram, 0).yaw() = 90.0f;
  draw(effect);
  const FixedMatrix turned(rdram, matrix_slot(1));
  EXPECT_NEAR(turned.element(0, 2), 0.5f, 1e-3f) << "turned by -90 degrees about y";
}

}  // namespace
}  // namespace travelling_sprite_test
}  // namespace game

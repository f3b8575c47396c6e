// The orbiting sprites (effect 0x46) spawned through the effect system from their
// overlay at its own cartridge range: the layouts and colours by kind, the steady spin
// that slows over the last ten frames while the group fades and swells, the tumbling kind
// that eases its spin, tilts and shrinks, the group following its record every frame,
// and the draw: the group facing the camera and each sprite placed on its orbit.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/orbiting_sprites.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"

namespace game {
namespace orbiting_sprites_test {
namespace {

// The overlay's data on this cartridge.
constexpr uint8_t kReds[3] = {10, 20, 30}, kGreens[3] = {40, 50, 60}, kBlues[3] = {70, 80, 90};
constexpr double kSizeFactor = 0.5, kTumblingFadeIn = 0.5, kFadeIn = 0.25, kFadeOut = 0.75, kSwell = 0.125,
                 kTumbleEase = 0.5;
constexpr guest::addr_t kFollowed = 0x80470000;

class OrbitingSprites : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kOrbitingSpritesEffectId, kOrbitingSpritesSection.value, call::effect_46_main.address);
    for (int32_t c = 0; c < 3; ++c) {
      const auto at = static_cast<uint32_t>(c);
      overlay_bytes(data::orbiting_sprites_reds.address + at, {kReds[c]});
      overlay_bytes(data::orbiting_sprites_greens.address + at, {kGreens[c]});
      overlay_bytes(data::orbiting_sprites_blues.address + at, {kBlues[c]});
    }
    overlay_double(data::orbiting_sprites_size_factor.address, kSizeFactor);
    overlay_double(data::orbiting_sprites_tumbling_fade_in.address, kTumblingFadeIn);
    overlay_double(data::orbiting_sprites_fade_in.address, kFadeIn);
    overlay_double(data::orbiting_sprites_fade_out.address, kFadeOut);
    overlay_double(data::orbiting_sprites_swell.address, kSwell);
    overlay_double(data::orbiting_sprites_tumble_ease.address, kTumbleEase);
    const PlayerRecord followed(rdram, kFollowed);
    followed.pos_x() = 100.0f;
    followed.pos_y() = 50.0f;
    followed.pos_z() = -25.0f;
    followed.collision_height() = 30;
  }
  EffectObject spawn(int32_t kind, float scale, int32_t duration, int32_t index = 0) {
    const guest::addr_t v0 = effects::spawn_effect_46(rdram, kind, kFollowed, scale, duration);
    const EffectObject effect(rdram, data::effect_instances(rdram, index));
    EXPECT_EQ(v0, effect.address()) << "the instance comes back in v0";
    return effect;
  }
  Effect46Data record(EffectObject effect, int32_t i) const { return effect_part<Effect46Data>(rdram, effect, i); }
};

// The colour index of each sprite 1 to 4 by kind, from the kinds' colour rule.
TEST_F(OrbitingSprites, TheSteadyKindsStackTheSpritesAndColourThemByKind) {
  const struct {
    int32_t kind;
    float step;
    int32_t colours[4];
  } cases[] = {
      {0, 60.0f, {0, 0, 0, 0}}, {1, -60.0f, {0, 0, 0, 0}}, {2, 60.0f, {1, 1, 1, 1}}, {3, -60.0f, {1, 1, 1, 1}},
      {4, 60.0f, {2, 2, 2, 2}}, {5, -60.0f, {2, 2, 2, 2}}, {6, 60.0f, {2, 1, 2, 1}}, {7, -60.0f, {2, 1, 2, 1}},
  };
  int32_t index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, 3.0f, 40, index++);
    EXPECT_EQ(effect.effect_id(), kOrbitingSpritesEffectId);
    EXPECT_EQ(effect.part_count(), 5);
    const Effect46Data group = record(effect, 0);
    EXPECT_EQ(group.kind(), c.kind);
    EXPECT_EQ(group.followed(), kFollowed);
    EXPECT_EQ(group.size(), 1.5f);
    EXPECT_EQ(group.base_size(), 1.5f);
    EXPECT_EQ(group.alpha(), 0);
    EXPECT_EQ(group.duration(), 40);
    EXPECT_EQ(group.frames_left(), 40);
    EXPECT_EQ(group.age(), 0);
    for (int32_t i = 1; i <= 4; ++i) {
      SCOPED_TRACE(i);
      const Effect46Data s = record(effect, i);
      EXPECT_EQ(s.x(), 0.0f);
      EXPECT_EQ(s.y(), static_cast<float>(4 + 7 * i)) << "11, 18, 25, 32";
      EXPECT_EQ(s.z(), 0.0f);
      EXPECT_EQ(s.sprite_scale(), 1.0f);
      EXPECT_EQ(s.spin(), static_cast<float>(120 * i));
      EXPECT_EQ(s.spin_step(), c.step);
      for (const float v : {s.first_tilt(), s.second_tilt(), s.first_tilt_step(), s.second_tilt_step()})
        EXPECT_EQ(v, 0.0f);
      const int32_t k = c.colours[i - 1];
      EXPECT_EQ(s.colour(0), kReds[k]);
      EXPECT_EQ(s.colour(1), kGreens[k]);
      EXPECT_EQ(s.colour(2), kBlues[k]);
    }
  }
  EXPECT_EQ(data::fxlib_rand_state(rdram), testing::EffectTest::kRandStart) << "the steady kinds draw nothing";
}

// Kind 8, and any kind from 8 up as an unsigned number: half the followed record's height,
// growing sprite scales, fixed tilts, the spin round the ring and two random tilt steps.
TEST_F(OrbitingSprites, TheTumblingLayoutSitsAtHalfTheFollowedHeightWithRandomTiltSteps) {
  const int32_t kinds[] = {8, 9, -1};
  uint32_t state = testing::EffectTest::kRandStart;
  int32_t index = 0;
  for (const int32_t kind : kinds) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(kind, 2.0f, 40, index++);
    const float scales[4] = {0.5f, 0.625f, 0.75f, 0.875f};
    for (int32_t i = 1; i <= 4; ++i) {
      SCOPED_TRACE(i);
      const Effect46Data s = record(effect, i);
      EXPECT_EQ(s.x(), 0.0f);
      EXPECT_EQ(s.y(), 15.0f);
      EXPECT_EQ(s.z(), 0.0f);
      EXPECT_EQ(s.sprite_scale(), scales[i - 1]);
      EXPECT_EQ(s.first_tilt(), static_cast<float>(25 * i));
      EXPECT_EQ(s.spin(), static_cast<float>(90 * (i - 1)));
      EXPECT_EQ(s.second_tilt(), static_cast<float>(360 - 38 * i)) << "322, 284, 246, 208";
      const auto first = static_cast<float>(8 * static_cast<int32_t>(testing::next_local_rand(state, 1)) - 4);
      const auto second = static_cast<float>(8 * static_cast<int32_t>(testing::next_local_rand(state, 1)) - 4);
      EXPECT_EQ(s.first_tilt_step(), first);
      EXPECT_EQ(s.second_tilt_step(), second);
      EXPECT_EQ(s.spin_step(), 0.0f);
      EXPECT_EQ(s.colour(0), kReds[0]);
      EXPECT_EQ(s.colour(2), kBlues[0]);
    }
  }
  EXPECT_EQ(data::fxlib_rand_state(rdram), state);
}

// Kind 1, duration 20: the alpha eases towards 100 while six or more frames are left and
// is scaled down over the last ten, the size swells towards twice the base over the last
// ten, the spin slows by the frames left; the 21st update ends the group.
TEST_F(OrbitingSprites, TheSteadySpinSlowsAsTheGroupFadesAndSwellsThenEnds) {
  const EffectObject effect = spawn(1, 2.0f, 20);
  const Effect46Data group = record(effect, 0), first = record(effect, 1);
  int32_t alpha = 0;
  float size = 1.0f, spin = 120.0f;
  for (int32_t update = 1; update <= 20; ++update) {
    SCOPED_TRACE(update);
    step(1);
    ASSERT_TRUE(live(effect));
    const int32_t left = 20 - update;
    if (left >= 6)
      alpha = static_cast<int32_t>(alpha + (100 - alpha) * kFadeIn);
    if (left < 10) {
      alpha = static_cast<int32_t>(alpha * kFadeOut);
      size = static_cast<float>(size + static_cast<double>(2.0f - size) * kSwell);
      spin += static_cast<float>(left) * -60.0f / 10.0f;
    } else {
      spin -= 60.0f;
    }
    EXPECT_EQ(group.frames_left(), left);
    EXPECT_EQ(group.age(), update);
    EXPECT_EQ(group.alpha(), alpha);
    EXPECT_EQ(group.size(), size);
    EXPECT_EQ(group.base_size(), 1.0f);
    EXPECT_EQ(first.spin(), spin);
    EXPECT_EQ(first.first_tilt(), 0.0f) << "the steady kinds never tilt";
  }
  EXPECT_GT(group.alpha(), 0);
  step(1);
  EXPECT_FALSE(live(effect));
}

// Kind 8, duration 12: the alpha eases towards 255 and is 25 x frames left from 9 down,
// the size falls linearly with the frames left, and each sprite's spin step eases towards
// +40 (odd records) or -40 (even) while its three angles turn by their steps.
TEST_F(OrbitingSprites, TheTumblingKindEasesItsSpinTiltsAndShrinks) {
  const EffectObject effect = spawn(8, 4.0f, 12);
  const Effect46Data group = record(effect, 0);
  float steps[5] = {}, spins[5] = {}, firsts[5] = {}, seconds[5] = {};
  for (int32_t i = 1; i <= 4; ++i) {
    spins[i] = record(effect, i).spin();
    firsts[i] = record(effect, i).first_tilt();
    seconds[i] = record(effect, i).second_tilt();
  }
  int32_t alpha = 0;
  for (int32_t update = 1; update <= 12; ++update) {
    SCOPED_TRACE(update);
    step(1);
    const int32_t left = 12 - update;
    if (left >= 6)
      alpha = static_cast<int32_t>(alpha + (255 - alpha) * kTumblingFadeIn);
    if (left < 10)
      alpha = 25 * left;
    EXPECT_EQ(group.alpha(), alpha);
    EXPECT_EQ(group.size(), static_cast<float>(left) * 2.0f / 12.0f);
    for (int32_t i = 1; i <= 4; ++i) {
      SCOPED_TRACE(i);
      const Effect46Data s = record(effect, i);
      const float target = i % 2 == 1 ? 40.0f : -40.0f;
      steps[i] = static_cast<float>(steps[i] + static_cast<double>(target - steps[i]) * kTumbleEase);
      spins[i] += steps[i];
      firsts[i] += s.first_tilt_step();
      seconds[i] += s.second_tilt_step();
      EXPECT_EQ(s.spin_step(), steps[i]);
      EXPECT_EQ(s.spin(), spins[i]);
      EXPECT_EQ(s.first_tilt(), firsts[i]);
      EXPECT_EQ(s.second_tilt(), seconds[i]);
    }
  }
  EXPECT_EQ(group.alpha(), 0);
  EXPECT_EQ(group.size(), 0.0f);
  step(1);
  EXPECT_FALSE(live(effect));
}

TEST_F(OrbitingSprites, TheGroupFollowsItsRecordAndIgnoresTheEndRequest) {
  const EffectObject effect = spawn(0, 2.0f, 1000);
  const Effect46Data group = record(effect, 0);
  const PlayerRecord followed(rdram, kFollowed);
  const float places[][3] = {{100.0f, 50.0f, -25.0f}, {-3.5f, 7.0f, 8.25f}, {0.0f, -90.0f, 1e4f}};
  for (const auto& p : places) {
    followed.pos_x() = p[0];
    followed.pos_y() = p[1];
    followed.pos_z() = p[2];
    step(1);
    EXPECT_EQ(group.x(), p[0]);
    EXPECT_EQ(group.y(), p[1]);
    EXPECT_EQ(group.z(), p[2]);
  }
  request_end(effect);
  step(1);
  EXPECT_TRUE(end_requested(effect)) << "the update never reads the flags";
  EXPECT_EQ(group.frames_left(), 996);
}

TEST_F(OrbitingSprites, ADurationOfZeroEndsInTheFirstUpdate) {
  const EffectObject effect = spawn(8, 1.0f, 0);
  step(1);
  EXPECT_FALSE(live(effect));
}

TEST_F(OrbitingSprites, TheRenderQueuesOneFacingTaskMarkedForTheMirror) {
  const EffectObject effect = spawn(0, 1.0f, 10);
  const DrawQueueEntry entry = call::effect_46_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_46_appendGfx.address);
}

// Kind 6 at the followed point: the group's matrix, then each sprite in its colour with
// the group's alpha, placed on its orbit. With the size at 1.5 x the base the orbit's
// radius is 3 - 1.5 = 1.5, for kind 8 always 2.
TEST_F(OrbitingSprites, TheDrawPlacesEachSpriteOnItsOrbitInItsColour) {
  const EffectObject effect = spawn(6, 2.0f, 100);
  step(1);
  const Effect46Data group = record(effect, 0);
  group.alpha() = 0x1C0;  // the low byte
  group.size() = 1.5f;
  for (int32_t i = 1; i <= 4; ++i)
    record(effect, i).spin() = 180.0f;
  const std::vector<gbi::Command> list = draw_frame();
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDE000000, 0x09000420});
  expected.push_back({0xDA380000, matrix_slot(0)});
  const int32_t colours[4] = {2, 1, 2, 1};
  for (uint32_t i = 1; i <= 4; ++i) {
    const int32_t c = colours[i - 1];
    expected.push_back(
        {0xFA000000, uint32_t{kReds[c]} << 24 | uint32_t{kGreens[c]} << 16 | uint32_t{kBlues[c]} << 8 | 0xC0});
    expected.push_back({0xDA380000, matrix_slot(i)});
    expected.push_back({0xDE000000, 0x090003A0});
    expected.push_back({0xD8380002, 0x40});
  }
  expected.push_back({0xD8380002, 0x40});
  EXPECT_EQ(list, expected);

  const FixedMatrix centre(rdram, matrix_slot(0));
  EXPECT_EQ(centre.element(3, 0), 100.0f);
  EXPECT_EQ(centre.element(3, 1), 50.0f);
  EXPECT_EQ(centre.element(3, 2), -25.0f);
  for (uint32_t i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    const FixedMatrix m(rdram, matrix_slot(i));
    EXPECT_NEAR(m.element(3, 0), -1.5f * 1.5f, 1e-3f) << "the radius turned half round, then scaled";
    EXPECT_NEAR(m.element(3, 1), static_cast<float>(4 + 7 * i), 1e-3f);
    EXPECT_NEAR(m.element(3, 2), 0.0f, 1e-3f);
    EXPECT_NEAR(m.element(0, 0), -1.5f, 1e-3f);
    EXPECT_NEAR(m.element(1, 1), 1.5f, 1e-3f);
  }

  group.kind() = 8;
  group.size() = 0.5f;
  draw_frame();
  const FixedMatrix tumbling(rdram, matrix_slot(1));
  EXPECT_NEAR(tumbling.element(3, 0), -2.0f * 0.5f, 1e-3f);
}

}  // namespace
}  // namespace orbiting_sprites_test
}  // namespace game

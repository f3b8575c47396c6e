// Effect 0x14 spawned through the effect system from its overlay on a test cartridge:
// the sprites' starts by mode, the fades, the tumble's wobble from the library's table,
// the fall, the end after duration + 1 updates and the camera-facing draw.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/fluttering_sprites.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace fluttering_sprites_test {
namespace {

// The overlay's constants on this cartridge.
constexpr double kFadeIn = 0.5, kFadeOut = 0.5, kPush = 0.25, kDragSpread = 0.9, kFallTumble = 0.1, kFallDamping = 0.8,
                 kDragCluster = 0.95;
constexpr float kX = 100.0f, kY = 50.0f, kZ = -20.0f;

class FlutteringSprites : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kFlutteringSpritesEffectId, kFlutteringSpritesSection.value, 0xE0028000,
                  call::effect_14_main.address);
    overlay_double(data::effect_14_fade_in_rate.address, kFadeIn);
    overlay_double(data::effect_14_fade_out_factor.address, kFadeOut);
    overlay_double(data::effect_14_tumble_push.address, kPush);
    overlay_double(data::effect_14_drag_spread.address, kDragSpread);
    overlay_double(data::effect_14_fall_tumble.address, kFallTumble);
    overlay_double(data::effect_14_fall_damping.address, kFallDamping);
    overlay_double(data::effect_14_drag_cluster.address, kDragCluster);
  }
  EffectObject spawn(int32_t mode, int32_t duration) {
    effects::spawn_effect_14(rdram, mode, kX, kY, kZ, duration);
    return spawned();
  }
  Effect14Data part(EffectObject effect, int32_t i) const { return effect_part<Effect14Data>(rdram, effect, i); }
};

// The library's table word for an index as this kit fills it (7i + 3 at even i, -11i at
// odd), made positive and taken modulo 51: the wobble's draw of 0..50.
int32_t wobble_draw(int32_t index) {
  const int32_t r = index % 128;
  const int32_t word = r % 2 == 0 ? 7 * r + 3 : -(11 * r);
  return (word < 0 ? -word : word) % 51;
}

// Mode 0 spreads the sprites over the 50-unit square at rest; another mode clusters them
// 10 units nearer, 5 to 15 above the point, thrown up at 2.0. The draws per sprite: x, y,
// the two angles, the phase.
TEST_F(FlutteringSprites, TheModeSetsWhereAndHowTheSpritesStart) {
  const struct {
    int32_t mode;
    uint32_t spread;
    int32_t x_plus, y_plus;
    float z, velocity_y;
  } cases[] = {{0, 50, -25, -25, 0.0f, 0.0f}, {3, 10, -5, 5, 10.0f, 2.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    uint32_t state = data::fxlib_rand_state(rdram);
    const EffectObject effect = spawn(c.mode, 30);
    EXPECT_EQ(effect.effect_id(), kFlutteringSpritesEffectId);
    EXPECT_EQ(effect.part_count(), 5);
    EXPECT_EQ(HeapBlockHeader(rdram, effect.data() - 16).size(), 240u);
    const Effect14Data header = part(effect, 0);
    EXPECT_EQ(header.mode(), c.mode);
    EXPECT_EQ(header.x(), kX);
    EXPECT_EQ(header.y(), kY);
    EXPECT_EQ(header.z(), kZ);
    EXPECT_EQ(header.alpha(), 0);
    EXPECT_EQ(header.frames_left(), 30);
    EXPECT_EQ(header.elapsed(), 0);
    for (int32_t i = 1; i <= 4; ++i) {
      const Effect14Data p = part(effect, i);
      const auto draw = [&](uint32_t max) { return static_cast<int32_t>(testing::next_local_rand(state, max)); };
      EXPECT_EQ(p.x(), static_cast<float>(draw(c.spread) + c.x_plus)) << i;
      EXPECT_EQ(p.y(), static_cast<float>(draw(c.spread) + c.y_plus)) << i;
      EXPECT_EQ(p.z(), c.z);
      EXPECT_EQ(p.velocity_x(), 0.0f);
      EXPECT_EQ(p.velocity_y(), c.velocity_y);
      EXPECT_EQ(p.roll(), static_cast<float>(draw(360))) << i;
      EXPECT_EQ(p.yaw(), static_cast<float>(draw(360))) << i;
      EXPECT_EQ(p.phase(), static_cast<float>(draw(100)) / 10.0f) << i;
    }
    EXPECT_EQ(data::fxlib_rand_state(rdram), state);
    fxlib::destroy_instance(rdram, effect);
  }
}

// With the fade-in rate 0.5 the alpha halves its distance to 255 in updates 1 to 9, holds,
// and halves in each update that leaves fewer than 10 frames; a 20-frame effect ends in its
// 21st update, the end request left as it was.
TEST_F(FlutteringSprites, ItFadesInAndOutAndEndsAfterItsDuration) {
  const EffectObject effect = spawn(0, 20);
  const Effect14Data header = part(effect, 0);
  request_end(effect);
  const int32_t alpha[20] = {127, 191, 223, 239, 247, 251, 253, 254, 254, 254, 127, 63, 31, 15, 7, 3, 1, 0, 0, 0};
  for (int32_t update = 1; update <= 20; ++update) {
    step();
    ASSERT_TRUE(live(effect)) << update;
    EXPECT_EQ(header.alpha(), alpha[update - 1]) << "update " << update;
    EXPECT_EQ(header.frames_left(), 20 - update);
    EXPECT_EQ(header.elapsed(), update);
  }
  EXPECT_TRUE(end_requested(effect)) << "its update does not take the end request";
  step();
  EXPECT_FALSE(live(effect));
}

// A 5-frame effect fades out from its first update, after the same update's fade-in.
TEST_F(FlutteringSprites, AShortEffectFadesOutFromItsFirstUpdate) {
  const EffectObject effect = spawn(0, 5);
  step();
  EXPECT_EQ(part(effect, 0).alpha(), 63) << "127 from the fade-in, halved";
}

// Another mode falls by 0.1 a frame from 2.0 upward; sprite i's wobble steps by the
// table's draw at e + 21 + 20 (i - 1) less 25, and turns the two angles by it.
TEST_F(FlutteringSprites, TheClusterFallsAndTumblesByTheTable) {
  const EffectObject effect = spawn(3, 30);
  struct Start {
    float x, y, roll, phase, yaw;
  };
  std::vector<Start> start;
  for (int32_t i = 1; i <= 4; ++i) {
    const Effect14Data p = part(effect, i);
    start.push_back({p.x(), p.y(), p.roll(), p.phase(), p.yaw()});
  }
  step();
  // The table's draws of the first update: +2, +18, -17 and -1 on the sprites' phases.
  const int32_t first_steps[4] = {2, 18, -17, -1};
  for (int32_t i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    const Effect14Data p = part(effect, i);
    const Start& s = start[static_cast<size_t>(i - 1)];
    EXPECT_EQ(wobble_draw(21 + 20 * (i - 1)) - 25, first_steps[i - 1]);
    EXPECT_EQ(p.phase(), s.phase + static_cast<float>(first_steps[i - 1]));
    EXPECT_NEAR(p.roll(), s.roll + 10.0f * sin_deg(p.phase()), 1e-4f);
    EXPECT_NEAR(p.yaw(), s.yaw + 10.0f * cos_deg(p.phase() / 2.0f), 1e-4f);
    const double push = sin_deg(2.0f * s.roll) * kPush;
    EXPECT_NEAR(p.velocity_x(), push * kDragCluster, 1e-6);
    EXPECT_NEAR(p.x(), s.x + push * kDragCluster, 1e-5);
    EXPECT_NEAR(p.velocity_y(), 1.9f, 1e-6f);
    EXPECT_NEAR(p.y(), s.y + 1.9f, 1e-5f);
  }
  step(9);
  EXPECT_EQ(wobble_draw(22) - 25, -21);
  const Effect14Data p = part(effect, 1);
  EXPECT_NEAR(p.velocity_y(), 2.0f - 0.1f * 10, 1e-5f);
  EXPECT_NEAR(p.y(), start[0].y + 2.0f * 10 - 0.05f * 10 * 11, 1e-4f) << "the sum of 1.9, 1.8, ..., 1.0";
  EXPECT_EQ(p.z(), 10.0f);
}

// Mode 0 subtracts 0.05 and damps the fall by 0.8 + 0.1 sin(roll); its sideways speed
// takes the push times 0.9.
TEST_F(FlutteringSprites, TheSpreadDampsItsFallByTheTumble) {
  const EffectObject effect = spawn(0, 30);
  const Effect14Data p = part(effect, 2);
  const float roll = p.roll(), y = p.y();
  step();
  const double damping = kFallDamping + sin_deg(roll) * kFallTumble;
  EXPECT_NEAR(p.velocity_y(), -0.05 * damping, 1e-6);
  EXPECT_NEAR(p.y(), y - 0.05 * damping, 1e-5);
  EXPECT_NEAR(p.velocity_x(), sin_deg(2.0f * roll) * kPush * kDragSpread, 1e-6);
  EXPECT_EQ(p.z(), 0.0f);
}

// The draw binds the graphics without a pipe sync, calls the set-up list, sets the green
// with the alpha and places each sprite facing the camera at its offset.
TEST_F(FlutteringSprites, TheDrawFacesEachSpriteToTheCamera) {
  const EffectObject effect = spawn(3, 30);
  step();
  cameras(rdram, 0).yaw() = 90.0f;
  const EffectCodeSlot slot(rdram, effect.code_slot());
  const std::vector<gbi::Command> list = draw_frame();
  std::vector<gbi::Command> expected = {
      {0xDB060024, slot.graphics() - 0x80000000u}, {0xDE000000, 0x09001180}, {0xFA000000, 0x1464147F}};
  for (uint32_t i = 0; i < 4; ++i) {
    expected.push_back({0xDA380000, matrix_slot(i)});
    expected.push_back({0xDE000000, 0x09001230});
    expected.push_back({0xD8380002, 0x40});
  }
  EXPECT_EQ(list, expected);
  // Turned by -90 about the vertical, the offset (x, y, 10) lands at (-10, y, x).
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  for (uint32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Effect14Data p = part(effect, static_cast<int32_t>(i + 1));
    call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, matrix_slot(i)));
    EXPECT_NEAR(m.m(3, 0), kX - 10.0f, 2e-3f);
    EXPECT_NEAR(m.m(3, 1), kY + p.y(), 2e-3f);
    EXPECT_NEAR(m.m(3, 2), kZ + p.x(), 2e-3f);
  }
  const DrawQueueEntry entry = call::effect_14_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_14_appendGfx.address);
}

}  // namespace
}  // namespace fluttering_sprites_test
}  // namespace game

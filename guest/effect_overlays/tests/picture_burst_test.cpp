// The picture burst (effect 0x5f) spawned through the effect system from its overlay on a
// test cartridge: the particle count and velocities by kind, the particles' motion, fade
// and shrink, the burst's fade over its last four frames, the end by life and by request,
// and the draw: the burst's matrix facing the camera and, for each particle, the block of
// the drawn frame its position picks and the shape the frame count picks.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "data/system_library.h"
#include "effect_fixture.h"
#include "effect_overlays/picture_burst.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "system_library/frame_buffers.h"

namespace game {
namespace picture_burst_test {
namespace {

// The overlay's data on this cartridge.
constexpr double kDamping = 0.75, kLift = 0.5, kGravity = -1.0, kShrink3 = 0.5, kShrink = 0.9;
constexpr uint32_t kShapes[4] = {0x09000400, 0x09000500, 0x09000600, 0x09000700};

class PictureBurst : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kPictureBurstEffectId, kPictureBurstSection.value, call::effect_5f_main.address);
    for (uint32_t k = 0; k < 4; ++k)
      overlay_word(data::picture_burst_shapes.address + 4 * k, kShapes[k]);
    overlay_double(data::picture_burst_damping.address, kDamping);
    overlay_double(data::picture_burst_lift.address, kLift);
    overlay_double(data::picture_burst_gravity.address, kGravity);
    overlay_double(data::picture_burst_shrink_3.address, kShrink3);
    overlay_double(data::picture_burst_shrink.address, kShrink);
  }
  EffectObject spawn(int32_t kind, int32_t duration = 0, float scale = 1.5f) {
    testing::rand_asked().clear();
    effects::spawn_effect_5f(rdram, kind, 10.0f, 20.0f, 30.0f, scale, duration);
    return spawned();
  }
  Effect5fData part(EffectObject effect, int32_t i) const { return effect_part<Effect5fData>(rdram, effect, i); }
};

struct Velocity {
  float x, y, z;
};

// The velocities the entry draws, in the scripted draws' order x, y, z.
Velocity expected_velocity(int32_t kind, size_t& draw) {
  const auto r = [&](int32_t n) { return testing::scripted_answer(n, draw++); };
  if (kind == 0 || kind == 1) {
    const int32_t rx = r(10);
    const int32_t ry = r(10), rz = r(10);
    return {static_cast<float>(kind == 0 ? rx - 2 : 2 - rx), static_cast<float>(ry - 5), static_cast<float>(rz - 5)};
  }
  if (kind == 2) {
    const int32_t rx = r(100), ry = r(100), rz = r(100);
    return {static_cast<float>(rx - 50) * 0.07f, static_cast<float>(ry + 10) * 0.2f,
            static_cast<float>(rz - 50) * 0.07f};
  }
  const int32_t rx = r(10), ry = r(10), rz = r(10);
  return {static_cast<float>((rx - 5) * 0.5), static_cast<float>((ry - 5) * 0.5), static_cast<float>((rz - 5) * 0.5)};
}

TEST_F(PictureBurst, TheEntryThrowsTheKindsParticlesOutOfThePoint) {
  const struct {
    int32_t kind, duration, count, life, draw_max;
    float scale;
  } cases[] = {
      {0, 30, 21, 30, 10, 2.0f}, {1, 0, 21, 1000, 10, 2.0f}, {2, -4, 41, 1000, 100, 2.0f},
      {3, 12, 11, 12, 10, 0.4f}, {-1, 5, 11, 5, 10, 0.4f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, c.duration, 1.5f);
    EXPECT_EQ(effect.effect_id(), kPictureBurstEffectId);
    ASSERT_EQ(effect.part_count(), c.count);
    const Effect5fData h = part(effect, 0);
    EXPECT_EQ(h.kind(), c.kind);
    EXPECT_EQ(h.x(), 10.0f);
    EXPECT_EQ(h.y(), 20.0f);
    EXPECT_EQ(h.z(), 30.0f);
    EXPECT_EQ(h.life(), c.life);
    EXPECT_EQ(h.age(), 0);
    EXPECT_EQ(h.prim_rgb(0), 70);
    EXPECT_EQ(h.prim_rgb(1), 180);
    EXPECT_EQ(h.prim_rgb(2), 255);
    EXPECT_EQ(h.alpha(), 255);
    EXPECT_EQ(h.scale(), 1.5f);
    EXPECT_EQ(testing::rand_asked(), std::vector<int32_t>(3 * static_cast<size_t>(c.count - 1), c.draw_max));
    size_t draw = 0;
    for (int32_t i = 1; i < c.count; ++i) {
      SCOPED_TRACE(i);
      const Effect5fData p = part(effect, i);
      const Velocity v = expected_velocity(c.kind, draw);
      EXPECT_EQ(p.x(), 0.0f);
      EXPECT_EQ(p.y(), 0.0f);
      EXPECT_EQ(p.z(), 0.0f);
      EXPECT_EQ(p.vx(), v.x);
      EXPECT_EQ(p.vy(), v.y);
      EXPECT_EQ(p.vz(), v.z);
      EXPECT_EQ(p.alpha(), 255);
      EXPECT_EQ(p.scale(), c.scale);
      if (c.kind > 2 || c.kind < 0) {
        EXPECT_EQ(p.index(), i);
      }
    }
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_5f_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_5f_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
  // By hand, kind 1's first particle: draws 5, 6, 7 of at most 10: (2 - 5, 1, 2).
  const EffectObject mirrored = spawn(1);
  EXPECT_EQ(part(mirrored, 1).vx(), -3.0f);
  EXPECT_EQ(part(mirrored, 1).vy(), 1.0f);
  EXPECT_EQ(part(mirrored, 1).vz(), 2.0f);
}

// A particle's frame, worked out apart from the code: moved by the old velocity, its
// alpha damped and truncated, the vertical pull (kind 2's extra first), the damping, the
// shrink.
struct ParticleModel {
  float x = 0, y = 0, z = 0, vx, vy, vz;
  int32_t alpha = 255;
  float scale;
  void step(int32_t kind) {
    const auto a = static_cast<int32_t>(alpha * kDamping);
    x += vx;
    y += vy;
    z += vz;
    alpha = a;
    if (kind == 2)
      vy = static_cast<float>(vy + kLift);
    vy = static_cast<float>(vy + kGravity);
    vx = static_cast<float>(vx * kDamping);
    vz = static_cast<float>(vz * kDamping);
    vy = static_cast<float>(vy * kDamping);
    scale = static_cast<float>(scale * (kind == 3 ? kShrink3 : kShrink));
  }
};

TEST_F(PictureBurst, TheParticlesMoveFadeAndShrinkAndTheBurstFadesAtTheEnd) {
  for (const int32_t kind : {0, 2, 3, 4}) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(kind, 10);
    const Effect5fData h = part(effect, 0);
    std::vector<ParticleModel> model;
    for (int32_t i = 1; i < effect.part_count(); ++i) {
      const Effect5fData p = part(effect, i);
      model.push_back({0, 0, 0, p.vx(), p.vy(), p.vz(), 255, p.scale()});
    }
    const int32_t header_alpha[11] = {255, 255, 255, 255, 255, 255, 255, 192, 128, 64, 0};
    for (int32_t age = 1; age <= 10; ++age) {
      SCOPED_TRACE(age);
      step();
      ASSERT_EQ(h.age(), age);
      ASSERT_EQ(h.life(), 10 - age);
      ASSERT_EQ(h.alpha(), header_alpha[age]);
      for (int32_t i = 1; i < effect.part_count(); ++i) {
        ParticleModel& m = model[static_cast<size_t>(i - 1)];
        m.step(kind);
        const Effect5fData p = part(effect, i);
        ASSERT_EQ(p.x(), m.x) << i;
        ASSERT_EQ(p.y(), m.y) << i;
        ASSERT_EQ(p.z(), m.z) << i;
        ASSERT_EQ(p.vx(), m.vx) << i;
        ASSERT_EQ(p.vy(), m.vy) << i;
        ASSERT_EQ(p.vz(), m.vz) << i;
        ASSERT_EQ(p.alpha(), m.alpha) << i;
        ASSERT_EQ(p.scale(), m.scale) << i;
      }
    }
    // By hand, the first particle's alpha: 255, 191, 143, 107, 80, 60, 45, 33, 24, 18, 13.
    EXPECT_EQ(part(effect, 1).alpha(), 13);
    EXPECT_TRUE(live(effect));
    step();
    EXPECT_FALSE(live(effect)) << "the eleventh update ends a life of 10";
  }
}

// By hand, kind 2's first particle over one update: velocity (0, 12.2, 0.14) from the
// draws 50, 51, 52 of at most 100; it moves by it, then vy = (12.2 + 0.5 - 1) × 0.75.
TEST_F(PictureBurst, KindTwoIsPulledUpBeforeItFalls) {
  const EffectObject effect = spawn(2);
  const Effect5fData p = part(effect, 1);
  EXPECT_EQ(p.vx(), 0.0f);
  EXPECT_FLOAT_EQ(p.vy(), 12.2f);
  EXPECT_FLOAT_EQ(p.vz(), 0.14f);
  step();
  EXPECT_FLOAT_EQ(p.y(), 12.2f);
  EXPECT_FLOAT_EQ(p.vy(), 8.775f);
  EXPECT_FLOAT_EQ(p.vz(), 0.105f);
  EXPECT_FLOAT_EQ(p.scale(), 1.8f);
}

TEST_F(PictureBurst, AHeldBurstEndsSixteenFramesAfterTheRequest) {
  const EffectObject effect = spawn(0);
  const Effect5fData h = part(effect, 0);
  step(40);
  EXPECT_EQ(h.life(), 1000);
  EXPECT_EQ(h.alpha(), 255) << "a held burst keeps its alpha";
  EXPECT_EQ(part(effect, 1).alpha(), 0) << "its particles fade all the same";
  request_end(effect);
  step();
  EXPECT_FALSE(end_requested(effect));
  EXPECT_EQ(h.life(), 15);
  step(15);
  EXPECT_TRUE(live(effect));
  EXPECT_EQ(h.alpha(), 0);
  const Effect5fData p = part(effect, 3);
  const float x = p.x(), vx = p.vx();
  step();
  EXPECT_FALSE(live(effect));
  EXPECT_EQ(p.x(), x) << "the last update touches no particle";
  EXPECT_EQ(p.vx(), vx);
}

TEST_F(PictureBurst, ABurstWithoutParticlesOnlyCountsItsLife) {
  const EffectObject effect = spawn(3, 5);
  effect.part_count() = 1;
  const Effect5fData p = part(effect, 1);
  step(2);
  EXPECT_EQ(part(effect, 0).life(), 3);
  EXPECT_EQ(part(effect, 0).age(), 2);
  EXPECT_EQ(p.x(), 0.0f);
  EXPECT_EQ(p.alpha(), 255);
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_5f_appendGfx(rdram, effect);
  EXPECT_EQ(commands().size(), 6u) << "the opening, the burst's two matrices, the set-up list and the pop";
}

TEST_F(PictureBurst, TheRenderQueuesTheDrawUnmirrored) {
  const EffectObject effect = spawn(0);
  const DrawQueueEntry entry = call::effect_5f_render(rdram, effect);
  EXPECT_EQ(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_5f_appendGfx.address);
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 10, 0}).depth_key());
}

// Three particles: the block each position picks (x and y truncated, the burst's whole
// units added, then folded into -127..127 and -63..63), the alpha of the product, and the
// shapes stepping with the frame count.
TEST_F(PictureBurst, TheDrawTexturesEachParticleWithItsBlockOfTheFrame) {
  const EffectObject effect = spawn(3);
  effect.part_count() = 4;
  const Effect5fData h = part(effect, 0);
  h.x() = 100.7f;
  h.y() = -10.5f;
  h.z() = 3.25f;
  h.scale() = 2.0f;
  h.alpha() = 128;
  const struct {
    float x, y, z;
    int32_t alpha;
    int32_t tx, ty;
    uint32_t drawn_alpha;
  } particles[3] = {
      // 150 & 127 = 22; -7 is not above 0: -7 & 63 = 57; 128 × 200 / 255 = 100
      {50.9f, 3.2f, 9.0f, 200, 22, 57, 100},
      // -100 & 127 = 28, made negative; 70 & 63 = 6, made negative; 128 × 255 / 255
      {-200.5f, 80.0f, -1.0f, 255, -28, -6, 128},
      // x 0 keeps 0; y 10: 0 & 63, made negative
      {-100.2f, 10.9f, 0.0f, 1, 0, 0, 0},
  };
  for (int32_t i = 1; i <= 3; ++i) {
    const Effect5fData p = part(effect, i);
    const auto& c = particles[i - 1];
    p.x() = c.x;
    p.y() = c.y;
    p.z() = c.z;
    p.alpha() = c.alpha;
    p.scale() = 0.5f * static_cast<float>(i);
  }
  game_status(rdram).step_counter() = 7;  // (7 >> 1) + i: shapes 0, 1, 2
  data::drawn_frame_buffer(rdram) = 0x80380000;
  cameras(rdram, 0).billboard_matrix() = 0x80123400;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_5f_appendGfx(rdram, effect);

  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDA380002, matrix_slot(0)});
  expected.push_back({0xDA380001, 0x80123400});
  expected.push_back({0xDE000000, 0x09000100});
  for (uint32_t i = 1; i <= 3; ++i) {
    const auto& c = particles[i - 1];
    const auto q = [](int32_t v) { return static_cast<uint32_t>(4 * v); };
    expected.push_back({0xFD10013F, 0x00380000});
    expected.push_back({0xF5101100, 0x07014050});
    expected.push_back({0xE6000000, 0});
    expected.push_back(
        {0xF4000000 | q(160 + c.tx) << 12 | q(120 + c.ty), 0x07000000 | q(191 + c.tx) << 12 | q(151 + c.ty)});
    expected.push_back({0xE7000000, 0});
    expected.push_back({0xF5101100, 0x01014050});
    expected.push_back(
        {0xF2000000 | q(160 + c.tx) << 12 | q(120 + c.ty), 0x01000000 | q(191 + c.tx) << 12 | q(151 + c.ty)});
    expected.push_back({0xDA380000, matrix_slot(i)});
    expected.push_back({0xFA000000, 0xC8FFFF00 | c.drawn_alpha});
    expected.push_back({0xFB000000, 0x00202000});
    expected.push_back({0xDE000000, kShapes[i - 1]});
    expected.push_back({0xD8380002, 0x40});
  }
  expected.push_back({0xD8380002, 0x40});
  EXPECT_EQ(commands(), expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 4);

  // The burst: scaled by 2 at (100, -10, 3.25), whole units in x and y.
  const FixedMatrix burst(rdram, matrix_slot(0));
  EXPECT_NEAR(burst.element(0, 0), 2.0f, 1e-3f);
  EXPECT_NEAR(burst.element(1, 1), 2.0f, 1e-3f);
  EXPECT_NEAR(burst.element(2, 2), 2.0f, 1e-3f);
  EXPECT_EQ(burst.element(3, 0), 100.0f);
  EXPECT_EQ(burst.element(3, 1), -10.0f);
  EXPECT_EQ(burst.element(3, 2), 3.25f);
  // Particle 2: scaled by 1 at its own offset, z and all.
  const FixedMatrix second(rdram, matrix_slot(2));
  EXPECT_NEAR(second.element(0, 0), 1.0f, 1e-3f);
  EXPECT_NEAR(second.element(3, 0), -200.5f, 1e-3f);
  EXPECT_NEAR(second.element(3, 1), 80.0f, 1e-3f);
  EXPECT_NEAR(second.element(3, 2), -1.0f, 1e-3f);

  // One frame count later the shapes have not moved; two later they step once.
  game_status(rdram).step_counter() = 9;
  data::display_list_head(rdram) = testing::kEffectList;
  call::effect_5f_appendGfx(rdram, effect);
  EXPECT_EQ(commands()[5 + 10], (gbi::Command{0xDE000000, kShapes[1]}));
}

TEST_F(PictureBurst, TheWorldPassDrawsItAfterItsFirstUpdate) {
  spawn(0);
  EXPECT_TRUE(draw_frame().empty()) << "nothing before the first update";
  step();
  size_t blocks = 0;
  for (const gbi::Command& c : draw_frame())
    blocks += c.w0 == 0xFD10013F ? 1 : 0;
  EXPECT_EQ(blocks, 20u);
}

}  // namespace
}  // namespace picture_burst_test
}  // namespace game

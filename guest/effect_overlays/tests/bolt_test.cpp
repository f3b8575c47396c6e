// The bolt (effect 0x5e) spawned through the effect system from its overlay on a test
// cartridge: the instance by duration and the one-point case, the alpha held and then
// halved by kind, the end by life and by request, the depth in and out of battle, the
// random spread, and the draw: the frame by kind and age, the zigzag's samples and the
// ribbon's 24 vertices written inside the list.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/boot_core.h"
#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/bolt.h"
#include "game_data/list_vertex.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"

namespace game {
namespace bolt_test {
namespace {

// The overlay's data on this cartridge: the frames of kinds 0, 1 and 2 (the last one a
// decoy: kind 2 reads kind 0's), and the scales.
constexpr guest::addr_t kFrames0 = 0xE00BC400, kFrames1 = 0xE00BC600, kFrames2 = 0xE00BC800;
constexpr double kSineScale = 0.25, kCosineScale = 0.5, kWidthScale = 0.5;
constexpr int32_t kFramesPerKind = 11;

class Bolt : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kBoltEffectId, kBoltSection.value, call::effect_5e_main.address);
    overlay_word(data::bolt_frames.address, kFrames0);
    overlay_word(data::bolt_frames.address + 4, kFrames1);
    overlay_word(data::bolt_frames.address + 8, kFrames2);
    overlay_double(data::bolt_sine_scale.address, kSineScale);
    overlay_double(data::bolt_cosine_scale.address, kCosineScale);
    overlay_double(data::bolt_width_scale.address, kWidthScale);
    // Frame f of each kind: amplitudes 0, widths 10 but the first sample's, which tells
    // the frame: f + 1 for kinds 0 and 1, 100 + f for the decoy.
    const guest::addr_t bases[3] = {kFrames0, kFrames1, kFrames2};
    for (int32_t k = 0; k < 3; ++k) {
      for (int32_t f = 0; f < kFramesPerKind; ++f) {
        std::vector<uint8_t> bytes(24, 0);
        for (size_t i = 12; i < 24; ++i)
          bytes[i] = 10;
        bytes[12] = static_cast<uint8_t>(k == 2 ? 100 + f : f + 1);
        overlay_bytes(bases[k] + static_cast<uint32_t>(24 * f), bytes);
      }
    }
  }
  guest::addr_t spawn(int32_t kind, float ex = 110.0f, int32_t duration = 0, float width = 0.2f) {
    return effects::spawn_effect_5e(rdram, kind, 0.0f, 0.0f, 0.0f, ex, 0.0f, 0.0f, width, duration);
  }
  Effect5eData part(EffectObject effect) const { return effect_part<Effect5eData>(rdram, effect, 0); }
  // The draw called directly, from an empty list and matrix slot 0.
  void draw(EffectObject effect) {
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_5e_appendGfx(rdram, effect);
  }
  ListVertex vertex(int32_t n) const {
    return ListVertex(rdram, testing::kEffectList + 7 * 8 + 16 * static_cast<uint32_t>(n));
  }
};

TEST_F(Bolt, TheEntryFillsThePartAndHandsBackTheInstanceUnlessThePointsAreOne) {
  const struct {
    int32_t kind;
    float ex;
    int32_t duration, life;
    bool handed_back;
  } cases[] = {
      {0, 110.0f, 20, 20, true}, {1, 110.0f, 0, 1000, true}, {2, 110.0f, -5, 1000, true},
      {0, 0.001f, 7, 7, true},   {0, 0.0f, 7, 7, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << " " << c.ex << " " << c.duration);
    testing::rand_asked().clear();
    const guest::addr_t got =
        effects::spawn_effect_5e(rdram, c.kind, 0.0f, 2.0f, 3.0f, c.ex, 2.0f, 3.0f, 0.75f, c.duration);
    const EffectObject effect = spawned();
    EXPECT_EQ(got, c.handed_back ? effect.address() : 0u);
    EXPECT_EQ(effect.effect_id(), kBoltEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect5eData p = part(effect);
    EXPECT_EQ(p.kind(), c.kind);
    EXPECT_EQ(p.life(), c.life);
    EXPECT_EQ(p.age(), 0);
    EXPECT_EQ(p.alpha(), 255);
    EXPECT_EQ(p.x(), 0.0f);
    EXPECT_EQ(p.y(), 2.0f);
    EXPECT_EQ(p.z(), 3.0f);
    EXPECT_EQ(p.start(0), 0.0f);
    EXPECT_EQ(p.start(1), 2.0f);
    EXPECT_EQ(p.start(2), 3.0f);
    EXPECT_EQ(p.end(0), c.ex);
    EXPECT_EQ(p.end(1), 2.0f);
    EXPECT_EQ(p.end(2), 3.0f);
    EXPECT_EQ(p.width(), 0.75f);
    EXPECT_EQ(p.prim_rgb(0), 255);
    EXPECT_EQ(p.prim_rgb(1), 220);
    EXPECT_EQ(p.prim_rgb(2), 20);
    for (uint32_t k = 0; k < 3; ++k)
      EXPECT_EQ(p.env_rgb(k), 255);
    if (c.handed_back) {
      EXPECT_EQ(testing::rand_asked(), std::vector<int32_t>{359});
      EXPECT_EQ(p.phase(), testing::scripted_answer(359, 0));
    } else {
      EXPECT_TRUE(testing::rand_asked().empty()) << "no phase is drawn for a bolt of one point";
      EXPECT_EQ(p.phase(), 0);
      EXPECT_TRUE(live(effect)) << "the instance itself lives";
    }
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_5e_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_5e_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// Full alpha through age 10 (39 for kind 2), then halved each frame: 127, 63, ... 0.
TEST_F(Bolt, TheAlphaHoldsThenHalvesEveryFrameByKind) {
  const struct { int32_t kind, held_through; } cases[] = {{0, 10}, {1, 10}, {2, 39}, {-1, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect(rdram, spawn(c.kind));
    const Effect5eData p = part(effect);
    int32_t alpha = 255;
    for (int32_t age = 1; age <= c.held_through + 9; ++age) {
      step();
      if (age > c.held_through)
        alpha /= 2;
      ASSERT_EQ(p.age(), age);
      ASSERT_EQ(p.alpha(), alpha) << age;
      ASSERT_EQ(p.life(), 1000) << "a held life does not count down";
    }
    EXPECT_EQ(p.alpha(), 0);
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(Bolt, ItEndsByItsLifeOrSixteenFramesAfterTheEndRequest) {
  const EffectObject timed(rdram, spawn(0, 110.0f, 5));
  step(5);
  EXPECT_EQ(part(timed).life(), 0);
  EXPECT_TRUE(live(timed));
  step();
  EXPECT_FALSE(live(timed)) << "the sixth update ends a life of 5";

  const EffectObject held(rdram, spawn(0));
  step(3);
  request_end(held);
  step();
  EXPECT_FALSE(end_requested(held));
  EXPECT_EQ(part(held).life(), 15);
  EXPECT_EQ(part(held).alpha(), 255) << "the request leaves the fading rule alone";
  step(15);
  EXPECT_TRUE(live(held));
  EXPECT_EQ(part(held).life(), 0);
  step();
  EXPECT_FALSE(live(held));
}

// Depth 10 outside a battle; in one the start point's z plus 1000, truncated.
TEST_F(Bolt, TheRenderQueuesTheDrawMirroredAtADepthThatFollowsZInBattle) {
  const struct {
    uint8_t in_battle;
    float z;
    int32_t depth;
  } cases[] = {{0, -1500.0f, 10}, {1, 20.5f, 1020}, {1, -1500.0f, -500}, {1, -1000.75f, 0}, {2, 20.5f, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.in_battle} << " " << c.z);
    game_status(rdram).in_battle() = c.in_battle;
    const EffectObject effect(rdram, effects::spawn_effect_5e(rdram, 0, 0.0f, 0.0f, c.z, 10.0f, 0.0f, c.z, 1.0f, 0));
    const DrawQueueEntry entry = call::effect_5e_render(rdram, effect);
    EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
    EXPECT_EQ(entry.argument(), effect.address());
    EXPECT_EQ(entry.draw_function(), call::effect_5e_appendGfx.address);
    EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, c.depth, 0}).depth_key());
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(Bolt, TheRandomSpreadIsCentredOnZero) {
  const struct {
    float range;
    int32_t asked;
  } cases[] = {{10.7f, 10}, {4.0f, 4}, {-3.9f, -3}};
  spawn(0);  // the overlay resident; its phase takes the first draw
  size_t draws = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    const float got = call::effect_5e_random_spread(rdram, c.range);
    ASSERT_EQ(testing::rand_asked().back(), c.asked);
    const int32_t drawn = testing::scripted_answer(c.asked, draws++);
    EXPECT_EQ(got, static_cast<float>(static_cast<double>(drawn) - static_cast<double>(c.range) * 0.5));
  }
  // By hand: the fifth draw of at most 4 answers 4, less 2.
  EXPECT_EQ(call::effect_5e_random_spread(rdram, 4.0f), 2.0f);
}

// The frame the age shows, told by the first sample's width, (frame + 1) / 2 (the decoy
// table would give 50 and more).
TEST_F(Bolt, TheAgeAndKindChooseTheAnimationFrame) {
  const struct {
    int32_t kind, age, frame;
  } cases[] = {
      {0, 1, 0}, {0, 5, 4},  {0, 11, 10}, {0, 30, 10}, {1, 11, 10}, {2, 1, 0},   {2, 8, 7},
      {2, 9, 4}, {2, 10, 5}, {2, 12, 7},  {2, 13, 2},  {2, 36, 7},  {2, 37, 10}, {2, 60, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << " " << c.age);
    const EffectObject effect(rdram, spawn(c.kind));
    part(effect).age() = c.age;
    draw(effect);
    EXPECT_EQ(part(effect).sample_width(0), static_cast<float>(c.frame + 1) * 0.5f);
    EXPECT_EQ(part(effect).sample_width(1), 5.0f);
    fxlib::destroy_instance(rdram, effect);
  }
}

// A straight bolt along x (amplitudes 0) from 0 to 110: samples 10 apart on the line, the
// ribbon 8 × (5 × 0.2) = 8 to either side across it (0.8 at the first sample), its last
// pair along it (-90 degrees).
TEST_F(Bolt, OneFramesListHoldsTheRibbonInsideItBranchedOver) {
  const EffectObject effect(rdram, spawn(0));
  step();
  const Effect5eData p = part(effect);
  p.prim_rgb(1) = 0x1C0;  // the low byte 0xC0 is drawn
  p.alpha() = 0x17F;
  draw(effect);
  const std::vector<gbi::Command> list = commands();
  ASSERT_EQ(list.size(), 6u + 392 / 8 + 14);
  const std::vector<gbi::Command> head = opening(effect);
  EXPECT_EQ(list[0], head[0]);
  EXPECT_EQ(list[1], head[1]);
  EXPECT_EQ(list[2], (gbi::Command{0xDA380002, matrix_slot(0)}));
  EXPECT_EQ(list[3], (gbi::Command{0xFA000000, 0xFFC0147F}));
  EXPECT_EQ(list[4], (gbi::Command{0xFB000000, 0xFFFFFF80}));
  EXPECT_EQ(list[5], (gbi::Command{0xDE000000, 0x09001000}));
  const guest::addr_t vertices = testing::kEffectList + 7 * 8;
  EXPECT_EQ(list[6], (gbi::Command{0xDE010000, vertices + 384}));
  const size_t after = 7 + 48;
  EXPECT_EQ(list[after], (gbi::Command{0x01018030, vertices}));
  EXPECT_EQ(list[after + 1], (gbi::Command{0xD9DFFFFF, 0}));
  for (uint32_t k = 0; k < 11; ++k) {
    const uint32_t w0 = 0x06000000 | (2 * (2 * k + 1)) << 16 | (2 * 2 * k) << 8 | 2 * (2 * k + 2);
    const uint32_t w1 = (2 * (2 * k + 1)) << 16 | (2 * (2 * k + 2)) << 8 | 2 * (2 * k + 3);
    EXPECT_EQ(list[after + 2 + k], (gbi::Command{w0, w1})) << k;
  }
  EXPECT_EQ(list.back(), (gbi::Command{0xD8380002, 0x40}));
  EXPECT_EQ(data::matrix_slot_count(rdram), 1);
  const FixedMatrix m(rdram, matrix_slot(0));
  EXPECT_NEAR(m.element(0, 0), 0.1f, 1e-4f);
  EXPECT_NEAR(m.element(1, 1), 0.1f, 1e-4f);
  EXPECT_NEAR(m.element(2, 2), 0.1f, 1e-4f);
  EXPECT_EQ(m.element(3, 0), 0.0f);

  for (uint32_t i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(p.sample_x(i), 10.0f * static_cast<float>(i));
    EXPECT_EQ(p.sample_y(i), 0.0f);
    EXPECT_EQ(p.sample_z(i), 0.0f);
    const auto n = static_cast<int32_t>(i);
    const ListVertex a(rdram, vertices + 32 * i), b(rdram, vertices + 32 * i + 16);
    if (i < 11) {
      EXPECT_NEAR(a.x(), 100 * n, 1);
      EXPECT_NEAR(b.x(), 100 * n, 1);
      const int16_t across = i == 0 ? 8 : 80;  // frame 0's first width is 1: 0.8 across
      EXPECT_EQ(a.y(), -across);
      EXPECT_EQ(b.y(), across);
    } else {
      EXPECT_EQ(a.x(), 1020);
      EXPECT_EQ(b.x(), 1180);
      EXPECT_NEAR(a.y(), 0, 1);
      EXPECT_NEAR(b.y(), 0, 1);
    }
    for (const ListVertex& v : {a, b}) {
      EXPECT_EQ(v.z(), 0);
      EXPECT_EQ(v.s(), (128 - 12 * n) * 32);
      EXPECT_EQ(v.colour(0), static_cast<uint8_t>(50 * n));
      EXPECT_EQ(v.colour(1), static_cast<uint8_t>(120 * n));
      EXPECT_EQ(v.colour(2), static_cast<uint8_t>(30 * n));
      EXPECT_EQ(v.colour(3), 0xFF);
      EXPECT_EQ(v.flag(), 0);
    }
    EXPECT_EQ(a.t(), 0);
    EXPECT_EQ(b.t(), 1024);
  }
  EXPECT_EQ(ListVertex(rdram, vertices + 32 * 3).colour(1), 104) << "the colours wrap: 360 mod 256";
}

// The zigzag, worked out apart from the code: the sawtooth angle of each sample, its
// push across the step (10, 5) and the ribbon's turn from the neighbours' directions.
struct BoltModel {
  float x[12], y[12], z[12], width[12];
};

TEST_F(Bolt, TheZigzagPushesEachSampleByItsSawtoothAngle) {
  // The frame at age 3 (frame 2): amplitudes 4 i + 8, widths 2 i + 1.
  std::vector<uint8_t> bytes(24);
  for (uint32_t i = 0; i < 12; ++i) {
    bytes[i] = static_cast<uint8_t>(4 * i + 8);
    bytes[12 + i] = static_cast<uint8_t>(2 * i + 1);
  }
  overlay_bytes(kFrames1 + 2 * 24, bytes);
  const guest::addr_t got = effects::spawn_effect_5e(rdram, 1, 5.0f, -2.0f, 1.0f, 115.0f, 53.0f, 12.0f, 0.3f, 0);
  const EffectObject effect(rdram, got);
  const Effect5eData p = part(effect);
  p.age() = 3;
  for (const int32_t phase : {140, 0, 355}) {
    SCOPED_TRACE(phase);
    p.phase() = phase;
    draw(effect);
    const float k = 1.0f / 11.0f, dx = 110.0f * k, dy = 55.0f * k;
    BoltModel m{};
    for (int32_t i = 0; i < 12; ++i) {
      const int32_t g = phase + 10 * (i - 3);
      const int32_t r = g % 120;  // the remainder keeps the dividend's sign
      const auto w = static_cast<float>(r - 60);
      EXPECT_TRUE(g >= 0 ? (w >= -60 && w <= 59) : (w >= -179 && w <= -60)) << i;
      const auto a = static_cast<float>(4 * i + 8);
      const auto s = static_cast<float>(static_cast<double>(sin_deg(w) * a) * kSineScale);
      const auto c = static_cast<float>(static_cast<double>(cos_deg(w) * a) * kCosineScale);
      const auto fi = static_cast<float>(i);
      m.x[i] = (110.0f * fi * k + 5.0f) + (c * dx - dy * s);
      m.y[i] = (55.0f * fi * k + -2.0f) + (dx * s + c * dy);
      m.z[i] = 11.0f * fi * k + 1.0f;
      m.width[i] = static_cast<float>((2.0 * i + 1.0) * kWidthScale);
      const auto u = static_cast<uint32_t>(i);
      ASSERT_EQ(p.sample_x(u), m.x[i]) << i;
      ASSERT_EQ(p.sample_y(u), m.y[i]) << i;
      ASSERT_EQ(p.sample_z(u), m.z[i]) << i;
      ASSERT_EQ(p.sample_width(u), m.width[i]) << i;
    }
    const auto heading = [&](int32_t to, int32_t from) {
      return -call::angle_to_point(rdram, m.y[to], -m.x[to], m.y[from], -m.x[from]);
    };
    for (int32_t i = 0; i < 12; ++i) {
      SCOPED_TRACE(i);
      float theta;
      if (i == 0) {
        theta = heading(1, 0);
      } else if (i == 11) {
        theta = -90.0f;
      } else {
        float ahead = heading(i + 1, i), behind = heading(i, i - 1);
        if (behind - ahead > 180.0f)
          ahead += 360.0f;
        else if (behind - ahead < -180.0f)
          behind += 360.0f;
        theta = static_cast<float>(static_cast<double>(ahead + behind) / 2.0);
      }
      const float h = 8.0f * (m.width[i] * 0.3f);
      const float ps = h * sin_deg(theta), qs = h * cos_deg(theta);
      const ListVertex a = vertex(2 * i), b = vertex(2 * i + 1);
      EXPECT_EQ(a.x(), static_cast<int16_t>(std::trunc((m.x[i] + ps) * 10.0f)));
      EXPECT_EQ(a.y(), static_cast<int16_t>(std::trunc((qs + m.y[i]) * 10.0f)));
      EXPECT_EQ(b.x(), static_cast<int16_t>(std::trunc((m.x[i] - ps) * 10.0f)));
      EXPECT_EQ(b.y(), static_cast<int16_t>(std::trunc((m.y[i] - qs) * 10.0f)));
      EXPECT_EQ(a.z(), static_cast<int16_t>(std::trunc(m.z[i] * 10.0f)));
      EXPECT_EQ(b.z(), a.z());
    }
  }
  // By hand, phase 140 and sample 4: G = 150, w = -30, amplitude 24: s = -0.5 × 24 / 4 =
  // -3, c = 0.866 × 24 / 2 = 10.392; the step is (10, 5).
  p.phase() = 140;
  draw(effect);
  EXPECT_NEAR(p.sample_x(4), 40.0f + 5.0f + 10.392f * 10.0f + 5.0f * 3.0f, 0.1f);
  EXPECT_NEAR(p.sample_y(4), 20.0f - 2.0f + 10.0f * -3.0f + 10.392f * 5.0f, 0.1f);
}

// Through the world pass, after the first update.
TEST_F(Bolt, TheWorldPassDrawsItAfterItsFirstUpdate) {
  spawn(0);
  EXPECT_TRUE(draw_frame().empty()) << "nothing before the first update";
  step();
  const std::vector<gbi::Command> list = draw_frame();
  size_t strips = 0;
  for (const gbi::Command& c : list)
    strips += c.w0 == 0x01018030 ? 1 : 0;
  EXPECT_EQ(strips, 1u);
}

}  // namespace
}  // namespace bolt_test
}  // namespace game

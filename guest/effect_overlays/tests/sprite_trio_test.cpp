// The sprite trio (effect 0x12) spawned through the effect system from its overlay on a
// test cartridge: the flight from its start towards the target and the burst it starts on
// its last frame, the burst's fading and slowing, the end request, the colour waves over
// the game's frame counter, and the draw of both modes command by command.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/sprite_trio.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "game_data/render_queue.h"

namespace game {
namespace sprite_trio_test {
namespace {

using guest::addr_t;

constexpr double kFade = 0.9, kSlowing = 0.8, kSpacing = 0.5;
constexpr uint16_t kCounter = 3;

struct Sprite {
  uint8_t phase, red, green, blue;
  uint32_t flight_list, burst_list;
};
constexpr Sprite kSprites[3] = {{0, 201, 101, 51, 0x09000100, 0x09000200},
                                {90, 11, 21, 31, 0x09000110, 0x09000210},
                                {200, 250, 128, 3, 0x09000120, 0x09000220}};

double cos_degrees(double a) { return std::cos(a * std::numbers::pi / 180.0); }

class SpriteTrio : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kSpriteTrioEffectId, kSpriteTrioSection.value, 0xE0024000, call::effect_12_main.address);
    for (uint32_t k = 0; k < 3; ++k) {
      const Sprite& s = kSprites[k];
      const addr_t row = sprite_trio_sprites.address + 12 * k;
      overlay_word(row, uint32_t{s.phase} << 24 | uint32_t{s.red} << 16 | uint32_t{s.green} << 8 | s.blue);
      overlay_word(row + 4, s.flight_list);
      overlay_word(row + 8, s.burst_list);
    }
    overlay_double(data::sprite_trio_fade.address, kFade);
    overlay_double(data::sprite_trio_slowing.address, kSlowing);
    overlay_double(data::sprite_trio_trail_spacing.address, kSpacing);
    game_status(rdram).step_counter() = kCounter;
  }
  EffectObject spawn(int32_t mode, float x, float y, float z, float tx, float ty, float tz, int32_t duration) {
    const addr_t returned = effects::spawn_effect_12(rdram, mode, x, y, z, tx, ty, tz, duration);
    const EffectObject effect = spawned();
    EXPECT_EQ(returned, effect.address()) << "the entry hands the instance back";
    return effect;
  }
  Effect12Data trio(EffectObject effect) const { return Effect12Data(rdram, effect.data()); }
  // The colour waves worked out apart from the effect, over the library's sine.
  int32_t to_full(int32_t v, int32_t phase) {
    const float s = sin_deg(static_cast<float>(32 * int32_t{kCounter} + phase));
    const float w = static_cast<float>(255 - v) * s + static_cast<float>(255 - v);
    return static_cast<int32_t>(static_cast<float>(v + static_cast<double>(w) * 0.5));
  }
  int32_t to_zero(int32_t v, int32_t phase) {
    const float s = sin_deg(static_cast<float>(32 * int32_t{kCounter} + phase + 180));
    const float w = static_cast<float>(-v) * s + static_cast<float>(-v);
    return static_cast<int32_t>(static_cast<float>(v + static_cast<double>(w) * 0.5));
  }
  void expect_at(addr_t slot, double x, double y, double z) const {
    const FixedMatrix m(rdram, slot);
    EXPECT_NEAR(m.element(3, 0), x, 2e-3);
    EXPECT_NEAR(m.element(3, 1), y, 2e-3);
    EXPECT_NEAR(m.element(3, 2), z, 2e-3);
  }
  // The commands of one layer of the cluster: its matrix in slot `first`, the three
  // points in the next slots, at alpha `alpha`.
  void expect_layer(std::vector<gbi::Command>& out, uint32_t first, uint32_t alpha, bool flight) {
    out.push_back(gbi::matrix(0, matrix_slot(first)));
    for (uint32_t k = 0; k < 3; ++k) {
      const Sprite& s = kSprites[k];
      const auto word = [](int32_t r, int32_t g, int32_t b, uint32_t a) {
        return static_cast<uint32_t>(r) << 24 | static_cast<uint32_t>(g) << 16 | static_cast<uint32_t>(b) << 8 | a;
      };
      out.push_back(gbi::matrix(0, matrix_slot(first + 1 + k)));
      out.push_back(
          {0xFA000000, word(to_zero(s.red, s.phase), to_zero(s.green, s.phase), to_zero(s.blue, s.phase), alpha)});
      out.push_back(
          {0xFB000000, word(to_full(s.red, s.phase), to_full(s.green, s.phase), to_full(s.blue, s.phase), 0xFF)});
      out.push_back({0xDE000000, flight ? s.flight_list : s.burst_list});
      out.push_back({0xD8380002, 0x40});
    }
    out.push_back({0xD8380002, 0x40});
  }
};

TEST_F(SpriteTrio, TheEntryFillsTheRecordByMode) {
  const struct {
    int32_t mode, duration;
    float offset_x;
    float velocity[3];
    int32_t frames_left;
  } cases[] = {
      {0, 10, 0.0f, {30.0f * (1.0f / 10.0f), 30.0f * (1.0f / 10.0f), 60.0f * (1.0f / 10.0f)}, 10},
      {0, 3, 0.0f, {30.0f * (1.0f / 3.0f), 30.0f * (1.0f / 3.0f), 60.0f * (1.0f / 3.0f)}, 3},
      {1, 10, 29.0f, {std::bit_cast<float>(0x40C66666u), 0.0f, 0.0f}, 24},
      {6, 10, 29.0f, {std::bit_cast<float>(0x40C66666u), 0.0f, 0.0f}, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mode << " " << c.duration);
    const EffectObject effect = spawn(c.mode, 10.0f, 20.0f, 30.0f, 40.0f, 50.0f, 90.0f, c.duration);
    EXPECT_EQ(effect.effect_id(), kSpriteTrioEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect12Data d = trio(effect);
    EXPECT_EQ(d.mode(), c.mode);
    EXPECT_EQ(d.x(), 10.0f);
    EXPECT_EQ(d.y(), 20.0f);
    EXPECT_EQ(d.z(), 30.0f);
    EXPECT_EQ(d.offset_x(), c.offset_x);
    EXPECT_EQ(d.offset_y(), 0.0f);
    EXPECT_EQ(d.offset_z(), 0.0f);
    EXPECT_EQ(d.velocity_x(), c.velocity[0]);
    EXPECT_EQ(d.velocity_y(), c.velocity[1]);
    EXPECT_EQ(d.velocity_z(), c.velocity[2]);
    EXPECT_EQ(d.scale(), 1.0f);
    EXPECT_EQ(d.frames_elapsed(), 0);
    EXPECT_EQ(d.frames_left(), c.frames_left);
    EXPECT_EQ(d.alpha(), 255);
    fxlib::destroy_instance(rdram, effect);
  }
}

// A flight of 3 frames: updates 1 and 2 move it; update 3 starts the burst at the point
// reached (start + 2 steps, before its own move) with the flight's scale, and update 4 ends
// the flight. The burst sits after it in the instance table, so the same pass already
// updates it once: it fades by 0.9 and slows by 0.8 a frame and lives 25 updates.
TEST_F(SpriteTrio, TheFlightStartsABurstWhereItHasGotTo) {
  const EffectObject flight = spawn(0, 10.0f, 20.0f, 30.0f, 40.0f, 50.0f, 90.0f, 3);
  const Effect12Data d = trio(flight);
  d.scale() = 1.5f;
  const float vx = d.velocity_x(), vy = d.velocity_y(), vz = d.velocity_z();
  step(2);
  EXPECT_EQ(d.frames_left(), 1);
  EXPECT_EQ(d.frames_elapsed(), 2);
  EXPECT_EQ(d.offset_x(), vx + vx);
  EXPECT_EQ(data::effect_instances(rdram, 1), 0u);
  step(1);
  EXPECT_EQ(d.frames_left(), 0);
  EXPECT_EQ(d.offset_z(), vz + vz + vz);
  const EffectObject burst(rdram, data::effect_instances(rdram, 1));
  ASSERT_NE(burst.address(), 0u);
  EXPECT_EQ(burst.effect_id(), kSpriteTrioEffectId);
  const Effect12Data b = trio(burst);
  EXPECT_EQ(b.mode(), 1);
  EXPECT_EQ(b.x(), 10.0f + (vx + vx));
  EXPECT_EQ(b.y(), 20.0f + (vy + vy));
  EXPECT_EQ(b.z(), 30.0f + (vz + vz));
  EXPECT_EQ(b.scale(), 1.5f);
  int32_t alpha = 255;
  float speed = 6.2f, offset = 29.0f;
  const auto burst_update = [&] {
    alpha = static_cast<int32_t>(alpha * kFade);
    speed = static_cast<float>(speed * kSlowing);
    offset += speed;
  };
  burst_update();
  EXPECT_EQ(b.frames_left(), 23);
  EXPECT_EQ(b.frames_elapsed(), 1);
  EXPECT_EQ(b.alpha(), alpha);
  EXPECT_EQ(b.velocity_x(), speed);
  EXPECT_EQ(b.offset_x(), offset);
  EXPECT_EQ(b.offset_y(), 0.0f);
  step(1);
  EXPECT_FALSE(live(flight));
  EXPECT_TRUE(live(burst));
  burst_update();
  for (int n = 0; n < 10; ++n) {
    step(1);
    burst_update();
  }
  EXPECT_EQ(b.frames_left(), 12);
  EXPECT_EQ(b.alpha(), alpha);
  EXPECT_EQ(b.velocity_x(), speed);
  EXPECT_EQ(b.offset_x(), offset);
  step(12);
  EXPECT_TRUE(live(burst));
  EXPECT_EQ(b.frames_left(), 0);
  step(1);
  EXPECT_FALSE(live(burst));
  EXPECT_EQ(data::effect_instances(rdram, 0), 0u);
  EXPECT_EQ(data::effect_instances(rdram, 1), 0u) << "a burst starts no burst";
}

TEST_F(SpriteTrio, AFlightOfOneFrameBurstsInItsFirstUpdate) {
  const EffectObject flight = spawn(0, 0.0f, 0.0f, 0.0f, 8.0f, 0.0f, 0.0f, 1);
  step(1);
  EXPECT_TRUE(live(flight));
  const EffectObject burst(rdram, data::effect_instances(rdram, 1));
  ASSERT_NE(burst.address(), 0u);
  EXPECT_EQ(trio(burst).x(), 0.0f) << "it has not moved yet";
  step(1);
  EXPECT_FALSE(live(flight));
}

// The end request ends an instance in its next update, a flight without a burst.
TEST_F(SpriteTrio, AnEndRequestEndsItInTheNextUpdate) {
  for (const int32_t mode : {0, 1}) {
    SCOPED_TRACE(mode);
    const EffectObject effect = spawn(mode, 0.0f, 0.0f, 0.0f, 8.0f, 0.0f, 0.0f, 10);
    step(2);
    request_end(effect);
    step(1);
    EXPECT_FALSE(live(effect));
    for (int32_t i = 0; i < kEffectInstances; ++i)
      EXPECT_EQ(data::effect_instances(rdram, i), 0u) << i;
  }
}

// A mode other than 0 and 1 moves out like the burst, keeps its alpha and speed, and
// lives its 25 updates.
TEST_F(SpriteTrio, OtherModesMoveWithoutFadingOrSlowing) {
  const EffectObject effect = spawn(4, 1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0);
  const Effect12Data d = trio(effect);
  float offset = 29.0f;
  for (int n = 0; n < 24; ++n) {
    step(1);
    offset += 6.2f;
  }
  EXPECT_EQ(d.alpha(), 255);
  EXPECT_EQ(d.velocity_x(), 6.2f);
  EXPECT_EQ(d.offset_x(), offset);
  EXPECT_TRUE(live(effect));
  step(1);
  EXPECT_FALSE(live(effect));
}

// wave_to_full runs between v and 255, wave_to_zero between 0 and v, with the frame
// counter c through sin(32 c + phase) (+ 180 for the second); 32 x 45 is a whole turn.
TEST_F(SpriteTrio, TheColourWavesFollowTheFrameCounter) {
  spawn(0, 0.0f, 0.0f, 0.0f, 8.0f, 0.0f, 0.0f, 10);  // the overlay resident
  const struct {
    int32_t v, phase;
    uint16_t counter;
    int32_t full, zero;
  } cases[] = {
      {201, 0, 0, 228, 100}, {51, 0, 0, 153, 25}, {0, 0, 0, 127, 0}, {255, 0, 0, 255, 127}, {201, 0, 45, 228, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.v << " " << c.phase << " " << c.counter);
    game_status(rdram).step_counter() = c.counter;
    EXPECT_EQ(call::effect_12_wave_to_full(rdram, c.v, c.phase), c.full);
    EXPECT_EQ(call::effect_12_wave_to_zero(rdram, c.v, c.phase), c.zero);
  }
  // A quarter turn on: the first at its top, the second at v.
  game_status(rdram).step_counter() = 0;
  EXPECT_NEAR(call::effect_12_wave_to_full(rdram, 101, 90), 255, 1);
  EXPECT_NEAR(call::effect_12_wave_to_zero(rdram, 101, 90), 101, 1);
  EXPECT_NEAR(call::effect_12_wave_to_zero(rdram, 101, 270), 0, 1);
}

TEST_F(SpriteTrio, TheRenderQueuesASubListInModeFortyFive) {
  const EffectObject effect = spawn(0, 0.0f, 0.0f, 0.0f, 8.0f, 0.0f, 0.0f, 10);
  const DrawQueueEntry entry = call::effect_12_render(rdram, effect);
  EXPECT_EQ(entry.flags(), kDrawQueuePushed | kDrawQueueMirrored | kDrawQueueMode45);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_12_appendGfx.address);
}

// The flight: the cluster built once behind a branch, three layers facing the camera, the
// trailing two at two and four frames of travel behind with alpha 100 and 39, then one call
// under the instance's own matrix: 13 matrices.
TEST_F(SpriteTrio, TheFlightDrawsItsClusterOnceFacingTheCamera) {
  cameras(rdram, 0).yaw() = 30.0f;
  const EffectObject effect = spawn(0, 10.0f, 20.0f, 30.0f, 40.0f, 50.0f, 90.0f, 10);
  const Effect12Data d = trio(effect);
  d.offset_x() = 8.0f;
  d.offset_y() = 4.0f;
  d.offset_z() = -2.0f;
  d.scale() = 2.0f;
  d.frames_left() = 4;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_12_appendGfx(rdram, effect);
  const addr_t h = testing::kEffectList;
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDE000000, 0x09001080});
  expected.push_back({0xDE010000, h + 32 + 8 * (3 * 17 + 1)});
  const uint32_t alphas[] = {255, 100, 39};
  for (uint32_t layer = 0; layer < 3; ++layer)
    expect_layer(expected, 4 * layer, alphas[layer], true);
  expected.push_back({0xDF000000, 0});
  expected.push_back(gbi::matrix(0, matrix_slot(12)));
  expected.push_back({0xDE000000, h + 32});
  expected.push_back({0xD8380002, 0x40});
  expected.push_back({0xE7000000, 0});
  EXPECT_EQ(commands(), expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 13);

  const float vx = d.velocity_x(), vy = d.velocity_y(), vz = d.velocity_z();
  double spin = 35.0 * 4;
  for (uint32_t layer = 0; layer < 3; ++layer) {
    SCOPED_TRACE(layer);
    const double back = 2.0 * layer;
    expect_at(matrix_slot(4 * layer), 8.0 - back * vx, 4.0 - back * vy, -2.0 - back * vz);
    const FixedMatrix m(rdram, matrix_slot(4 * layer));
    EXPECT_NEAR(m.element(0, 0), 2.0 * cos_degrees(-30.0), 2e-3) << "turned by the negated yaw, scaled";
    if (layer > 0)
      spin -= 70.0;
    for (uint32_t k = 0; k < 3; ++k) {
      const auto angle = static_cast<float>(spin);  // through the library's sine and cosine
      expect_at(matrix_slot(4 * layer + 1 + k), 9.0f * sin_deg(angle), 9.0f * cos_deg(angle), 0.0);
      if (k < 2)
        spin += 120.0;
    }
  }
  expect_at(matrix_slot(12), 10.0, 20.0, 30.0);
  EXPECT_NEAR(FixedMatrix(rdram, matrix_slot(12)).element(0, 0), 1.0, 2e-3) << "not turned";
}

// The burst: no facing in the layers, which sit at the scaled offset, the trailing ones
// 2 x (speed x 0.5) further in; the instance's matrix turned by the negated yaw, then the
// cluster twelve times, each under a further 30 degrees about the view axis: 14 matrices.
TEST_F(SpriteTrio, TheBurstDrawsTwelveTurnedClusters) {
  cameras(rdram, 0).yaw() = 30.0f;
  const EffectObject effect = spawn(1, 10.0f, 20.0f, 30.0f, 0.0f, 0.0f, 0.0f, 0);
  const Effect12Data d = trio(effect);
  d.offset_x() = 40.0f;
  d.velocity_x() = 5.0f;
  d.scale() = 2.0f;
  d.frames_left() = 20;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_12_appendGfx(rdram, effect);
  const addr_t h = testing::kEffectList;
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDE000000, 0x09001080});
  expected.push_back({0xDE010000, h + 32 + 8 * (3 * 17 + 1)});
  const uint32_t alphas[] = {255, 100, 39};
  for (uint32_t layer = 0; layer < 3; ++layer)
    expect_layer(expected, 4 * layer, alphas[layer], false);
  expected.push_back({0xDF000000, 0});
  expected.push_back(gbi::matrix(0, matrix_slot(12)));
  for (int n = 0; n < 12; ++n) {
    expected.push_back({0xDA380001, matrix_slot(13)});
    expected.push_back({0xDE000000, h + 32});
  }
  expected.push_back({0xD8380002, 0x40});
  expected.push_back({0xE7000000, 0});
  EXPECT_EQ(commands(), expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 14);

  double spin = 25.0 * 20;
  const double xs[] = {80.0, 75.0, 70.0};
  for (uint32_t layer = 0; layer < 3; ++layer) {
    SCOPED_TRACE(layer);
    expect_at(matrix_slot(4 * layer), xs[layer], 0.0, 0.0);
    EXPECT_NEAR(FixedMatrix(rdram, matrix_slot(4 * layer)).element(0, 0), 2.0, 2e-3);
    if (layer > 0)
      spin -= 50.0;
    for (uint32_t k = 0; k < 3; ++k) {
      const auto angle = static_cast<float>(spin);  // through the library's sine and cosine
      expect_at(matrix_slot(4 * layer + 1 + k), 6.0f * sin_deg(angle), 6.0f * cos_deg(angle), 0.0);
      if (k < 2)
        spin += 120.0;
    }
  }
  expect_at(matrix_slot(12), 10.0, 20.0, 30.0);
  EXPECT_NEAR(FixedMatrix(rdram, matrix_slot(12)).element(0, 0), cos_degrees(-30.0), 2e-3);
  const FixedMatrix turn(rdram, matrix_slot(13));
  EXPECT_NEAR(turn.element(0, 0), cos_degrees(30.0), 2e-3);
  EXPECT_NEAR(turn.element(0, 1), 0.5, 2e-3);
  expect_at(matrix_slot(13), 0.0, 0.0, 0.0);
}

}  // namespace
}  // namespace sprite_trio_test
}  // namespace game

// The bouncing throw (effect 0x64) spawned through the effect system from its overlay on a
// test cartridge: the arc's speeds and the random angle and spin, the flight, the bounce
// after the flight time with its seven squash frames in place, the second flight and the
// rest at 100/7, the end 60 frames after the flight or 16 after the end request, and the
// draw: the picture squashed, turned about the view axis and facing the camera.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/bouncing_throw.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace bouncing_throw_test {
namespace {

// The overlay's data on this cartridge.
constexpr uint32_t kPictureLists[2] = {0x09000100, 0x09000200};
const std::vector<uint8_t> kSquashX = {120, 110, 90, 80, 100, 105, 100};
const std::vector<uint8_t> kSquashY = {70, 80, 110, 120, 100, 95, 100};
constexpr double kGravity = -0.1, kRestHeight = 15.0, kDrawScale = 0.5;
constexpr guest::addr_t kFacing = 0x80410000;

class BouncingThrow : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kBouncingThrowEffectId, kBouncingThrowSection.value, 0xE00C8000, call::effect_64_main.address);
    overlay_word(data::effect_64_picture_lists.address, kPictureLists[0]);
    overlay_word(data::effect_64_picture_lists.address + 4, kPictureLists[1]);
    overlay_bytes(data::effect_64_squash_x.address, kSquashX);
    overlay_bytes(data::effect_64_squash_y.address, kSquashY);
    overlay_double(data::effect_64_gravity.address, kGravity);
    overlay_double(data::effect_64_rest_height.address, kRestHeight);
    overlay_double(data::effect_64_draw_scale.address, kDrawScale);
    cameras(rdram, 0).billboard_matrix() = kFacing;
  }
  EffectObject spawn(int32_t kind, float sx, float sy, float sz, float ex, float ey, float ez, float scale,
                     int32_t flight) {
    return EffectObject(rdram, effects::spawn_effect_64(rdram, kind, sx, sy, sz, ex, ey, ez, scale, flight));
  }
  Effect64Part part(EffectObject effect) const { return effect_part<Effect64Part>(rdram, effect, 0); }
};

TEST_F(BouncingThrow, TheEntryAimsTheArcAndDrawsTheAngleAndSpin) {
  const struct {
    int32_t kind;
    float start[3], end[3], scale;
    int32_t flight;
    float speed_x, speed_y, speed_z;  // by hand: (end - start) / T, and dy / T + 0.1 T for y
    int32_t time_left, falls;
  } cases[] = {
      {0, {0, 50, 0}, {30, 20, -60}, 1.5f, 30, 1.0f, 2.0f, -2.0f, 90, 1},
      {1, {10, 0, 5}, {10, 40, 25}, 1.0f, 20, 0.0f, 4.0f, 1.0f, 80, 0},
      {0, {0, 0, 0}, {-8, 0, 4}, 2.0f, 4, -2.0f, 0.4f, 1.0f, 64, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flight);
    testing::rand_asked().clear();
    const EffectObject effect =
        spawn(c.kind, c.start[0], c.start[1], c.start[2], c.end[0], c.end[1], c.end[2], c.scale, c.flight);
    ASSERT_EQ(effect.address(), spawned().address());
    EXPECT_EQ(effect.effect_id(), kBouncingThrowEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect64Part p = part(effect);
    EXPECT_EQ(p.kind(), c.kind);
    for (uint32_t k = 0; k < 3; ++k) {
      EXPECT_EQ(p.start(k), c.start[k]);
      EXPECT_EQ(p.end(k), c.end[k]);
    }
    EXPECT_EQ(p.x(), c.start[0]);
    EXPECT_EQ(p.y(), c.start[1]);
    EXPECT_EQ(p.z(), c.start[2]);
    EXPECT_EQ(p.time_left(), c.time_left);
    EXPECT_EQ(p.age(), 0);
    EXPECT_EQ(p.flight_time(), c.flight);
    EXPECT_EQ(p.prim_rgb(0), 70);
    EXPECT_EQ(p.prim_rgb(1), 180);
    EXPECT_EQ(p.prim_rgb(2), 120);
    EXPECT_EQ(p.alpha(), 255);
    EXPECT_EQ(p.scale(), c.scale);
    EXPECT_FLOAT_EQ(p.speed_x(), c.speed_x);
    EXPECT_FLOAT_EQ(p.speed_y(), c.speed_y);
    EXPECT_FLOAT_EQ(p.speed_z(), c.speed_z);
    EXPECT_EQ(p.falls(), c.falls);
    // The scripted integer: 360 / 2, then 10 / 2 + 1 plus 5.
    EXPECT_EQ(testing::rand_asked(), (std::vector<int32_t>{360, 10}));
    EXPECT_EQ(p.angle(), 180.0f);
    EXPECT_EQ(p.spin(), 11.0f);
    EXPECT_EQ(p.squash_x(), 1.0f);
    EXPECT_EQ(p.squash_y(), 1.0f);
    EXPECT_EQ(p.squash_step(), -1);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_64_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_64_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
  const EffectObject held = spawn(0, 0, 0, 0, 0, 0, 0, 1.0f, 0);
  EXPECT_EQ(part(held).time_left(), 1000) << "no flight time: held";
}

// The throw as the game runs it, frame by frame, in single precision.
struct ThrowModel {
  float x, y, z, vx, vy, vz, angle, spin, sqx = 1.0f, sqy = 1.0f;
  int32_t step = -1, age = 0, flight;
  void update() {
    const int32_t before = age++;
    if (step >= 0 && step < 7) {
      sqx = static_cast<float>(kSquashX[static_cast<size_t>(step)]) * 0.01f;
      sqy = static_cast<float>(kSquashY[static_cast<size_t>(step)]) * 0.01f;
      angle -= 40.0f;
      ++step;
    } else {
      vy -= 0.2f;
      x += vx;
      z += vz;
      angle += spin;
      y += vy;
    }
    if (before == flight) {
      step = 0;
      vy = -vy;
      spin = -4.0f;
    } else if (vy < 0.0f && y < kRestHeight) {
      y = 100.0f / 7.0f;
      vy = 0.0f;
      spin = -20.0f;
    }
  }
};

TEST_F(BouncingThrow, ItFliesBouncesSquashesInPlaceRisesAgainAndRests) {
  const EffectObject effect = spawn(0, 0, 50, 0, 30, 20, -60, 1.5f, 30);
  const Effect64Part p = part(effect);
  ThrowModel m{0, 50, 0, p.speed_x(), p.speed_y(), p.speed_z(), 180.0f, 11.0f};
  m.flight = 30;
  bool rested = false;
  for (int32_t n = 1; n <= 90; ++n) {
    SCOPED_TRACE(n);
    step();
    m.update();
    ASSERT_EQ(p.age(), n);
    ASSERT_EQ(p.time_left(), 90 - n);
    ASSERT_EQ(p.x(), m.x);
    ASSERT_EQ(p.y(), m.y);
    ASSERT_EQ(p.z(), m.z);
    ASSERT_EQ(p.speed_y(), m.vy);
    ASSERT_EQ(p.angle(), m.angle);
    ASSERT_EQ(p.spin(), m.spin);
    ASSERT_EQ(p.squash_x(), m.sqx);
    ASSERT_EQ(p.squash_y(), m.sqy);
    ASSERT_EQ(p.squash_step(), m.step);
    rested = rested || p.spin() == -20.0f;
    if (n == 30) {
      // By hand: 50 + 2 n - 0.1 n (n + 1) = 17 after the flight, 30 along and 60 back.
      EXPECT_NEAR(p.y(), 17.0f, 1e-3f);
      EXPECT_NEAR(p.x(), 30.0f, 1e-3f);
      EXPECT_NEAR(p.z(), -60.0f, 1e-3f);
      EXPECT_EQ(p.squash_step(), -1) << "the bounce waits for the update after the flight";
    }
    if (n == 31) {
      EXPECT_EQ(p.squash_step(), 0);
      EXPECT_NEAR(p.speed_y(), 4.2f, 1e-4f) << "the fall of -4.2 turned upward";
      EXPECT_EQ(p.spin(), -4.0f);
    }
    if (n >= 32 && n <= 38) {
      EXPECT_NEAR(p.y(), 12.8f, 1e-3f) << "squashed in place";
      EXPECT_EQ(p.squash_x(), kSquashX[static_cast<size_t>(n - 32)] * 0.01f);
    }
  }
  EXPECT_TRUE(rested) << "the second fall comes to rest";
  EXPECT_EQ(p.y(), 100.0f / 7.0f);
  EXPECT_EQ(p.y(), std::bit_cast<float>(0x41649249u));
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect)) << "the flight time + 61st update ends it";
}

TEST_F(BouncingThrow, TheEndRequestLeavesSixteenFrames) {
  const EffectObject effect = spawn(1, 0, 100, 0, 0, 100, 0, 1.0f, 0);
  step(5);
  EXPECT_EQ(part(effect).time_left(), 1000);
  request_end(effect);
  step();
  EXPECT_FALSE(end_requested(effect)) << "the update takes the request";
  EXPECT_EQ(part(effect).time_left(), 15);
  step(15);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(BouncingThrow, ARenderQueuesTheFacingDrawMirrored) {
  const EffectObject effect = spawn(0, 0, 0, 0, 1, 1, 1, 1.0f, 10);
  const DrawQueueEntry entry = call::effect_64_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_64_appendGfx.address);
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 10, 0}).depth_key());
}

// One frame: the placed, squashed and turned picture, the camera's facing matrix, the
// colour with the alpha's low byte, the kind's picture and the closing list.
TEST_F(BouncingThrow, TheDrawSquashesAndTurnsThePictureAndFacesTheCamera) {
  const EffectObject effect = spawn(1, 0, 0, 0, 1, 1, 1, 1.0f, 10);
  const Effect64Part p = part(effect);
  p.x() = 1.0f;
  p.y() = 2.0f;
  p.z() = 3.0f;
  p.scale() = 2.0f;  // drawn at 2 x 0.5
  p.squash_x() = 1.25f;
  p.squash_y() = 0.75f;
  p.angle() = 90.0f;
  p.alpha() = 0x1CC;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_64_appendGfx(rdram, effect);

  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDA380002, matrix_slot(0)});
  expected.push_back({0xDA380001, kFacing});
  expected.push_back({0xFA000000, 0x46B478CC});
  expected.push_back({0xDE000000, kPictureLists[1]});
  expected.push_back({0xDE000000, 0x090009F0});
  expected.push_back({0xD8380002, 0x40});
  EXPECT_EQ(commands(), expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 1);
  // A quarter turn about z first, then squashed along the picture's plane (1.25 across,
  // 0.75 up), then placed: the turned x axis points up and shrinks to 0.75.
  const FixedMatrix m(rdram, matrix_slot(0));
  EXPECT_NEAR(m.element(0, 0), 0.0f, 1e-3f);
  EXPECT_NEAR(m.element(0, 1), 0.75f, 1e-3f);
  EXPECT_NEAR(m.element(1, 0), -1.25f, 1e-3f);
  EXPECT_NEAR(m.element(1, 1), 0.0f, 1e-3f);
  EXPECT_NEAR(m.element(2, 2), 1.0f, 1e-3f);
  EXPECT_EQ(m.element(3, 0), 1.0f);
  EXPECT_EQ(m.element(3, 1), 2.0f);
  EXPECT_EQ(m.element(3, 2), 3.0f);
}

TEST_F(BouncingThrow, TheWorldPassDrawsTheKindsPictureAfterTheFirstUpdate) {
  spawn(0, 0, 0, 0, 1, 1, 1, 1.0f, 10);
  EXPECT_TRUE(draw_frame().empty());
  step();
  size_t pictures = 0;
  for (const gbi::Command& c : draw_frame())
    pictures += c == gbi::Command{0xDE000000, kPictureLists[0]} ? 1 : 0;
  EXPECT_EQ(pictures, 1u);
}

}  // namespace
}  // namespace bouncing_throw_test
}  // namespace game

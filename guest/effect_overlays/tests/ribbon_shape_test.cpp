// The ribbon shape (effect 0x0f) spawned through the effect system from its overlay on a
// test cartridge: its launch towards the target as the camera sees it, the straight
// flight of the first kinds and their end below the player, the one bounce of the other
// kinds on a floor laid out as the room loader leaves it (the landing dust it raises and
// the sound it plays outside battles), and one frame's head and ribbon through the render
// queue.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "calls/effect_overlays.h"
#include "data/audio_engine.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/landing_dust.h"
#include "effect_overlays/ribbon_shape.h"
#include "effects_maps_testing/collision_fixture.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "game_data/render_queue.h"

namespace game {
namespace ribbon_shape_test {
namespace {

using guest::addr_t;

constexpr double kRebound = 0.6, kDamping = 0.5;
constexpr addr_t kColliders = 0x80680000;
// The bounce sound is the 0x16th sound sequence; each play takes the sequence's next sound.
constexpr addr_t kBounceSequence = data::kSoundSequences + 8 * 0x16, kBounceSounds = 0x80690000;

struct Point {
  float x, y, z;
};

// The heading from the origin to (x, z) as the library's contract measures it: 0 toward
// -z, 90 toward +x, in [0, 360).
float heading(float x, float z) {
  const double d = std::atan2(static_cast<double>(x), -static_cast<double>(z)) * 180.0 / std::numbers::pi;
  return static_cast<float>(d < 0.0 ? d + 360.0 : d);
}

class RibbonShape : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kRibbonShapeEffectId, kRibbonShapeSection.value, 0xE001E000, call::effect_0f_main.address);
    overlay_double(data::ribbon_shape_bounce_rebound.address, kRebound);
    overlay_double(data::ribbon_shape_bounce_damping.address, kDamping);
    // The landing dust a bounce raises, every sequence of it one frame long.
    place_started_overlay(kLandingDustEffectId, kLandingDustSection.value, 0xE000C000, call::landing_dust_main.address);
    for (uint32_t k = 0; k < 4; ++k)
      started_overlay_word(data::landing_dust_sequences.address + 4 * k, 0xE000CE00);
    started_overlay_word(0xE000CE00, 0x00FFFFFF);
    guest::store<uint32_t>(rdram, kBounceSequence, kBounceSounds);
    guest::store<int16_t>(rdram, kBounceSequence + 4, 2);
    guest::store<int16_t>(rdram, kBounceSequence + 6, 0);
    guest::store<uint32_t>(rdram, kBounceSounds, 0x123);
    guest::store<uint32_t>(rdram, kBounceSounds + 4, 0x124);
  }
  EffectObject spawn(int32_t kind, Point start, Point target, float speed) {
    effects::spawn_effect_0f(rdram, kind, start.x, start.y, start.z, target.x, target.y, target.z, speed);
    return spawned();
  }
  Effect0FData shape(EffectObject effect) const { return Effect0FData(rdram, effect.data()); }
  // A level floor at height y round the origin, the map's only collider.
  void lay_floor(float y) {
    collision_testing::CollisionFixture world(rdram, kColliders);
    world.add_floor(-200.0f, -200.0f, 200.0f, 200.0f, y);
    world.install();
  }
  // How often the bounce sound has played: its sequence's position.
  int16_t bounce_sounds() const { return guest::load<int16_t>(rdram, kBounceSequence + 6); }
  // The landing dust instances, in table order.
  std::vector<EffectObject> dust() const {
    std::vector<EffectObject> out;
    for (int32_t i = 0; i < kEffectInstances; ++i) {
      const addr_t a = data::effect_instances(rdram, i);
      if (a != 0 && EffectObject(rdram, a).effect_id() == kLandingDustEffectId)
        out.emplace_back(rdram, a);
    }
    return out;
  }
  void expect_translation(addr_t fixed, Point p) const {
    const FixedMatrix m(rdram, fixed);
    EXPECT_EQ(m.element(3, 0), p.x);
    EXPECT_EQ(m.element(3, 1), p.y);
    EXPECT_EQ(m.element(3, 2), p.z);
  }
};

TEST_F(RibbonShape, TheLaunchAimsAtTheTargetAsTheCameraSeesIt) {
  const struct Case {
    int32_t kind;
    float yaw;
    Point start, target;
    float speed;
    Point velocity;
    int32_t flight;
    float screen_speed, spin, rotation;
  } cases[] = {
      // Straight down: no speed across the screen, s = -h = -0.0.
      {0, 0.0f, {0, 64, 0}, {0, 0, 0}, 4.0f, {0, -4, 0}, 16, -0.0f, 20.0f, heading(4, -0.0f)},
      // Camera yaw 0 (c = -1, n = -0): moving along +x is moving left on the screen.
      {1, 0.0f, {0, 0, 0}, {30, 40, 0}, 5.0f, {3, 4, 0}, 10, 3.0f, -20.0f, heading(-4, 3)},
      // Camera yaw 90 (n = -1): moving along -z is moving right.
      {3, 90.0f, {0, 0, 0}, {0, 0, -20}, 2.0f, {0, 0, -2}, 10, -2.0f, 20.0f, heading(-0.0f, -2)},
      // The target at the start: no speed, no flight time.
      {2, 0.0f, {5, 6, 7}, {5, 6, 7}, 3.0f, {0, 0, 0}, 0, -0.0f, 20.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    testing::rand_asked().clear();
    cameras(rdram, 0).yaw() = c.yaw;
    const EffectObject effect = spawn(c.kind, c.start, c.target, c.speed);
    EXPECT_EQ(effect.effect_id(), kRibbonShapeEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect0FData s = shape(effect);
    EXPECT_EQ(s.bounce_armed(), 1);
    EXPECT_EQ(s.x(), c.start.x);
    EXPECT_EQ(s.y(), c.start.y);
    EXPECT_EQ(s.z(), c.start.z);
    EXPECT_EQ(s.x_speed(), c.velocity.x);
    EXPECT_EQ(s.y_speed(), c.velocity.y);
    EXPECT_EQ(s.z_speed(), c.velocity.z);
    EXPECT_EQ(s.bounce_count(), 0.0f);
    EXPECT_EQ(s.unread(), 0.0f);
    EXPECT_EQ(s.end_marker(), c.flight);
    EXPECT_EQ(s.screen_speed(), c.screen_speed);
    EXPECT_EQ(std::signbit(s.screen_speed().get()), std::signbit(c.screen_speed));
    EXPECT_EQ(s.spin_speed(), c.spin);
    EXPECT_NEAR(s.trail_rotation(), c.rotation, 0.5f);
    EXPECT_EQ(s.head_rotation(), s.trail_rotation());
    EXPECT_EQ(s.kind(), c.kind);
    EXPECT_EQ(s.trail_index(), -1);
    for (int32_t j = 0; j < kRibbonTrailSlots; ++j) {
      SCOPED_TRACE(j);
      expect_translation(s.trail_matrix(j), c.start);
      EXPECT_EQ(FixedMatrix(rdram, s.trail_matrix(j)).element(0, 0), 1.0f);
    }
    if (c.kind == 3) {
      // r1 = rand(255), then r2 = rand(255 - r1): the three sum to 255.
      const int32_t r1 = testing::scripted_answer(255, 0), r2 = testing::scripted_answer(255 - r1, 1);
      EXPECT_EQ(testing::rand_asked(), (std::vector<int32_t>{255, 255 - r1}));
      EXPECT_EQ(s.scale(), 0.2f);
      EXPECT_EQ(s.red(), r1);
      EXPECT_EQ(s.green(), r2);
      EXPECT_EQ(s.blue(), 255 - r2 - r1);
    } else {
      EXPECT_TRUE(testing::rand_asked().empty());
      EXPECT_EQ(s.scale(), 0.5f);
      EXPECT_EQ(s.red(), 210);
      EXPECT_EQ(s.green(), 186);
      EXPECT_EQ(s.blue(), 90);
    }
    fxlib::destroy_instance(rdram, effect);
  }
}

// Speed (3, -4, 0) from y 20 with the player at y 100: update n moves from y 20 - 4 (n - 1);
// the one that starts more than 300 below the player (update 57, from -204) ends it, after
// its move. A floor under them changes nothing.
TEST_F(RibbonShape, TheFirstKindsFlyStraightUntilFarBelowThePlayer) {
  lay_floor(-100.0f);
  player_record(rdram).pos_y() = 100.0f;
  for (const int32_t kind : {0, 1}) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(kind, {0, 20, 0}, {3, 16, 0}, 5.0f);
    const Effect0FData s = shape(effect);
    const float rotation = s.trail_rotation();
    step(10);
    EXPECT_EQ(s.x(), 30.0f);
    EXPECT_EQ(s.y(), -20.0f);
    EXPECT_EQ(s.y_speed(), -4.0f);
    EXPECT_EQ(s.head_rotation(), rotation);
    step(46);
    EXPECT_TRUE(live(effect)) << "300 below is not yet more";
    EXPECT_EQ(s.y(), -204.0f);
    EXPECT_EQ(s.end_marker(), 1) << "the flight time is never counted";
    EXPECT_EQ(s.bounce_count(), 0.0f);
    step(1);
    EXPECT_FALSE(live(effect));
    EXPECT_TRUE(dust().empty());
  }
}

// Straight down at 4 a frame from y 64: the probe starts 32 above the shape, so a floor at
// f is L = y + 32 - f away, and a fall bounces once L is below 42 (strictly): f = 2 bounces
// from y 8 in update 15 (from 12, L is 42 exactly), f = 2.5 from y 12 in update 14. The
// bounce reverses the fall times 0.6, halves the spin, raises dust of kind 0 five under the
// shape, plays the sound unless a battle runs, and disarms the probe; gravity and spin take
// over in the same update.
TEST_F(RibbonShape, AFallingKindBouncesOnceOnTheFloor) {
  const struct {
    float floor;
    uint8_t in_battle;
    int bounce_update;
  } cases[] = {{2.0f, 0, 15}, {2.5f, 0, 14}, {2.5f, 1, 14}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.floor << " " << int{c.in_battle});
    lay_floor(c.floor);
    game_status(rdram).in_battle() = c.in_battle;
    guest::store<int16_t>(rdram, kBounceSequence + 6, 0);
    const EffectObject effect = spawn(2, {0, 64, 0}, {0, 0, 0}, 4.0f);
    const Effect0FData s = shape(effect);
    const float start_rotation = s.head_rotation();
    step(c.bounce_update - 1);
    EXPECT_EQ(s.bounce_armed(), 1);
    EXPECT_EQ(s.y_speed(), -4.0f);
    EXPECT_TRUE(dust().empty());
    const float from = s.y();
    EXPECT_EQ(from, 64.0f - 4.0f * static_cast<float>(c.bounce_update - 1));
    step(1);
    const float rebound = static_cast<float>(4.0 * kRebound);
    float y_speed = static_cast<float>(static_cast<double>(rebound) - 0.5);
    EXPECT_EQ(s.bounce_count(), 1.0f);
    EXPECT_EQ(s.bounce_armed(), 0);
    EXPECT_EQ(s.y_speed(), y_speed);
    EXPECT_EQ(s.y(), from + y_speed);
    EXPECT_EQ(s.x_speed(), 0.0f);
    EXPECT_EQ(s.z_speed(), 0.0f);
    EXPECT_EQ(s.spin_speed(), 10.0f);
    EXPECT_EQ(s.head_rotation(), start_rotation + 10.0f);
    EXPECT_NEAR(s.trail_rotation(), heading(-y_speed, -0.0f), 0.5f);
    EXPECT_EQ(s.end_marker(), 16);
    const std::vector<EffectObject> raised = dust();
    ASSERT_EQ(raised.size(), 1u);
    const LandingDustData cloud = effect_part<LandingDustData>(rdram, raised[0], 0);
    EXPECT_EQ(cloud.type(), 0);
    EXPECT_EQ(cloud.x(), 0.0f);
    EXPECT_EQ(cloud.y(), from - 5.0f);
    EXPECT_EQ(cloud.z(), 0.0f);
    EXPECT_EQ(bounce_sounds(), c.in_battle == 0 ? 1 : 0);
    // Rising, then falling through the floor without a second bounce, until far below.
    float y = s.y();
    for (int n = 0; n < 3; ++n) {
      step(1);
      y_speed = static_cast<float>(static_cast<double>(y_speed) - 0.5);
      y += y_speed;
      EXPECT_EQ(s.y_speed(), y_speed);
      EXPECT_EQ(s.y(), y);
      EXPECT_EQ(s.head_rotation(), start_rotation + 10.0f * static_cast<float>(n + 2));
    }
    for (int n = 0; n < 100 && live(effect); ++n)
      step(1);
    EXPECT_FALSE(live(effect));
    EXPECT_EQ(s.bounce_count(), 1.0f);
    EXPECT_EQ(bounce_sounds(), c.in_battle == 0 ? 1 : 0);
    step(5);  // the dust ends too
    ASSERT_TRUE(dust().empty());
  }
}

// Armed again from outside, the tenth bounce ends the shape in the same update.
TEST_F(RibbonShape, TheTenthBounceEndsIt) {
  lay_floor(0.0f);
  const EffectObject effect = spawn(3, {0, 64, 0}, {0, 0, 0}, 4.0f);
  const Effect0FData s = shape(effect);
  step(15);
  ASSERT_EQ(s.bounce_count(), 1.0f);
  s.bounce_armed() = 1;
  s.bounce_count() = 9.0f;
  s.y() = 8.0f;
  s.y_speed() = -4.0f;
  step(1);
  EXPECT_FALSE(live(effect));
  EXPECT_EQ(bounce_sounds(), 2);
}

// The probe starts 32 back along the motion, but for a shape slower than 0.1 (q at most
// 0.01) the factor is q itself, so it starts almost at the shape: 41.9 above a floor that is
// within reach only that way. A shape that is not falling is never probed.
TEST_F(RibbonShape, ANearlyStillShapeProbesFromItsOwnPlace) {
  lay_floor(0.0f);
  const struct {
    float y_speed;
    bool bounces;
  } cases[] = {{-0.05f, true}, {-0.11f, false}, {0.0f, false}, {0.05f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y_speed);
    const EffectObject effect = spawn(2, {0, 41.9f, 0}, {0, 41.9f, 0}, 1.0f);
    const Effect0FData s = shape(effect);
    s.y_speed() = c.y_speed;
    if (c.y_speed == 0.0f)
      s.y() = 30.0f;  // the floor within 42 of the probe's start
    step(1);
    EXPECT_EQ(s.bounce_count(), c.bounces ? 1.0f : 0.0f);
    EXPECT_EQ(dust().size(), c.bounces ? 1u : 0u);
    fxlib::destroy_instance(rdram, effect);
    for (const EffectObject d : dust())
      fxlib::destroy_instance(rdram, d);
  }
}

// Kind 0 draws in render mode 0, the others in 45; the entry is left as queued.
TEST_F(RibbonShape, TheRenderQueuesByKind) {
  data::render_mode_depth_base(rdram, 0) = 1000;
  data::render_mode_depth_base(rdram, kFacingEffectRenderMode) = 2000;
  const struct {
    int32_t kind;
    uint32_t flags;
    int32_t key;
  } cases[] = {{0, kDrawQueuePushed, 1000},
               {1, kDrawQueuePushed | kDrawQueueMode45, 2000},
               {3, kDrawQueuePushed | kDrawQueueMode45, 2000},
               {7, kDrawQueuePushed | kDrawQueueMode45, 2000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, {0, 0, 0}, {0, 0, 10}, 1.0f);
    render_queue_init(rdram);
    const DrawQueueEntry entry = call::effect_0f_render(rdram, effect);
    EXPECT_EQ(entry.flags(), c.flags);
    EXPECT_EQ(entry.depth_key(), c.key);
    EXPECT_EQ(entry.argument(), effect.address());
    EXPECT_EQ(entry.draw_function(), call::effect_0f_appendGfx.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// One frame: the head (a camera-facing matrix at the shape, the colour, the kind's head
// list), the trail's set-up, then the ribbon through the matrices of 3 to 7 frames ago, two
// vertices each, and its eight triangles.
TEST_F(RibbonShape, AFrameDrawsTheHeadAndTheRibbon) {
  const EffectObject effect = spawn(0, {10, 20, 30}, {10, 20, 70}, 4.0f);
  const Effect0FData s = shape(effect);
  step(1);
  const std::vector<gbi::Command> drawn = draw_frame();
  std::vector<gbi::Command> expected = opening(effect);
  const std::vector<gbi::Command> head = {
      gbi::matrix(0, matrix_slot(0)), {0xFA000050, 0xD2BA5AFF}, {0xFB000000, 0x7F7F7F7F}, {0xDE000000, 0x09001530},
      {0xD8380002, 0x00000040},       {0xE7000000, 0},          {0xDE000000, 0x09001780},
  };
  expected.insert(expected.end(), head.begin(), head.end());
  for (uint32_t t = 0; t < 5; ++t) {
    expected.push_back(gbi::matrix(0, matrix_slot(1 + t)));
    expected.push_back({0x01002000 | ((2 * t + 2) * 2), 0x09001400 + 0x20 * t});
    expected.push_back({0xD8380002, 0x00000040});
  }
  const std::vector<gbi::Command> ribbon = {{0x06000204, 0x00060402},
                                            {0x06080406, 0x0008060A},
                                            {0x060C080A, 0x000C0A0E},
                                            {0x06100C0E, 0x00100E12},
                                            {0xE7000000, 0}};
  expected.insert(expected.end(), ribbon.begin(), ribbon.end());
  EXPECT_EQ(drawn, expected);
  EXPECT_EQ(s.trail_index(), 0) << "the first draw advances it from -1";
  // The head at the shape's place, half size; the newest trail matrix beside it; the
  // ribbon still at the start.
  const FixedMatrix m(rdram, matrix_slot(0));
  EXPECT_NEAR(m.element(0, 0), 0.5f, 5e-3f);
  EXPECT_NEAR(m.element(1, 1), 0.5f, 5e-3f);
  expect_translation(matrix_slot(0), {10, 20, 34});
  expect_translation(s.trail_matrix(0), {10, 20, 34});
  for (uint32_t t = 0; t < 5; ++t)
    expect_translation(matrix_slot(1 + t), {10, 20, 30});
}

// Draw n writes ring slot n - 1 and its ribbon takes the slots written 3 to 7 draws before
// (the start's translation where none was written yet).
TEST_F(RibbonShape, TheRibbonFollowsThePlacesOfEarlierFrames) {
  const EffectObject effect = spawn(0, {10, 20, 30}, {10, 20, 70}, 4.0f);
  const auto z_at_draw = [](int n) { return n <= 0 ? 30.0f : 30.0f + 4.0f * static_cast<float>(n); };
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    step(1);
    draw_frame();
    for (uint32_t t = 0; t < 5; ++t)
      expect_translation(matrix_slot(1 + t), {10, 20, z_at_draw(n - 3 - static_cast<int>(t))});
  }
  EXPECT_EQ(shape(effect).trail_index(), 1);
}

// The kinds' lists and colours; a bounce count above 1 leaves out the ribbon and the
// closing sync, while the trail index still moves on. The head is turned by its rotation
// about the view axis.
TEST_F(RibbonShape, TheKindChoosesTheListsAndTheColour) {
  const struct {
    int32_t kind;
    float bounce_count;
    uint32_t head_list, trail_list;
    bool ribbon;
  } cases[] = {{1, 0.0f, 0x09001530, 0x09001780, true},
               {2, 1.0f, 0x09001650, 0x09001780, true},
               {3, 0.0f, 0x09001650, 0x090017D0, true},
               {5, 2.0f, 0x09001650, 0x09001780, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, {0, 0, 0}, {0, 0, 0}, 1.0f);
    const Effect0FData s = shape(effect);
    s.bounce_count() = c.bounce_count;
    s.head_rotation() = 90.0f;
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_0f_appendGfx(rdram, effect);
    const std::vector<uint32_t> words = list_words();
    const uint32_t colour = static_cast<uint32_t>(s.red()) << 24 | static_cast<uint32_t>(s.green()) << 16 |
                            static_cast<uint32_t>(s.blue()) << 8 | 0xFF;
    ASSERT_GE(words.size(), 18u);
    EXPECT_EQ(words[7], colour);
    EXPECT_EQ(words[11], c.head_list);
    EXPECT_EQ(words[17], c.trail_list);
    EXPECT_EQ(words.size(), c.ribbon ? 18u + 30u + 10u : 18u);
    EXPECT_EQ(s.trail_index(), 0);
    const FixedMatrix m(rdram, matrix_slot(0));
    EXPECT_NEAR(m.element(0, 0), 0.0f, 5e-3f);
    EXPECT_NEAR(m.element(0, 1), s.scale(), 5e-3f) << "a quarter turn about z, at the kind's size";
    fxlib::destroy_instance(rdram, effect);
  }
}

}  // namespace
}  // namespace ribbon_shape_test
}  // namespace game

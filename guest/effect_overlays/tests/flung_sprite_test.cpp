// The flung sprite (effect 0x28) spawned through the effect system from its overlay on a
// test cartridge: its start along the turned up vector of the camera's plane, the motion
// by the previous frame's velocity with drag, fall step and floor, the end after its
// life, and the draw's one matrix loaded and its sprite chosen by kind and angle.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "boot_core/heap.h"
#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/flung_sprite.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace flung_sprite_test {
namespace {

// The overlay's constants on this cartridge: drag by half, a fall step of a quarter and
// a floor of -0.2, below which velocity y becomes -0.1.
constexpr double kDrag = 0.5, kFallStep = 0.25, kFallFloor = -0.2;
constexpr float kX = 40.0f, kY = -10.0f, kZ = 25.0f;

// The turned up vector as a plain model: the up vector turned by -angle about the axis
// (sin yaw, 0, -cos yaw), a right-handed turn, as a row vector.
struct Direction {
  double x, y, z;
};
Direction turned_up(double yaw, double angle) {
  const double r = std::numbers::pi / 180.0;
  return {-std::cos(yaw * r) * std::sin(angle * r), std::cos(angle * r), -std::sin(yaw * r) * std::sin(angle * r)};
}

class FlungSprite : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kFlungSpriteEffectId, kFlungSpriteSection.value, call::effect_28_main.address);
    overlay_double(data::effect_28_drag.address, kDrag);
    overlay_double(data::effect_28_fall_step.address, kFallStep);
    overlay_double(data::effect_28_fall_floor.address, kFallFloor);
  }
  EffectObject fling(int32_t kind, float distance, float angle, int32_t life) {
    effects::spawn_effect_28(rdram, kind, kX, kY, kZ, distance, angle, life);
    return spawned();
  }
  Effect28Data sprite(EffectObject effect) const { return Effect28Data(rdram, effect.data()); }
};

// The sprite starts distance + 16 out along the direction, which is also its velocity.
TEST_F(FlungSprite, TheEntryStartsTheSpriteOutAlongTheTurnedUpVector) {
  const struct {
    int32_t kind;
    float yaw, distance, angle;
    int32_t life;
    Direction near;  // by hand
  } cases[] = {{0, 0.0f, 4.0f, 0.0f, 20, {0, 1, 0}},
               {1, 0.0f, 14.0f, 90.0f, 5, {-1, 0, 0}},
               {2, 90.0f, 4.0f, 90.0f, 7, {0, 0, -1}},
               {-1, 0.0f, 4.0f, -90.0f, 3, {1, 0, 0}},
               {5, 30.0f, 2.0f, -45.0f, 9, {0.6124, 0.7071, 0.3536}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << " " << c.yaw << " " << c.angle);
    cameras(rdram, 0).yaw() = c.yaw;
    const EffectObject effect = fling(c.kind, c.distance, c.angle, c.life);
    EXPECT_EQ(effect.effect_id(), kFlungSpriteEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    EXPECT_EQ(HeapBlockHeader(rdram, effect.data() - 16).size(), 48u) << "40 bytes in the heap's steps of 16";
    const Effect28Data s = sprite(effect);
    EXPECT_EQ(s.kind(), c.kind);
    EXPECT_EQ(s.angle(), c.angle);
    EXPECT_EQ(s.frames_left(), c.life);
    EXPECT_EQ(guest::load<uint32_t>(rdram, effect.data() + 0x14), 0xABABABABu) << "left as allocated";
    const Direction model = turned_up(c.yaw, c.angle);
    EXPECT_NEAR(s.velocity_x(), model.x, 2e-3) << "the engine's table trigonometry";
    EXPECT_NEAR(s.velocity_y(), model.y, 2e-3);
    EXPECT_NEAR(s.velocity_z(), model.z, 2e-3);
    EXPECT_NEAR(model.x, c.near.x, 1e-4);
    EXPECT_NEAR(model.y, c.near.y, 1e-4);
    EXPECT_NEAR(model.z, c.near.z, 1e-4);
    const float d = c.distance + 16.0f;
    EXPECT_EQ(s.x(), d * s.velocity_x() + kX);
    EXPECT_EQ(s.y(), d * s.velocity_y() + kY);
    EXPECT_EQ(s.z(), d * s.velocity_z() + kZ);
    fxlib::destroy_instance(rdram, effect);
  }
  const EffectObject straight = fling(0, 4.0f, 0.0f, 1);
  EXPECT_EQ(sprite(straight).velocity_x(), 0.0f);
  EXPECT_EQ(sprite(straight).velocity_y(), 1.0f);
  EXPECT_EQ(sprite(straight).y(), kY + 20.0f) << "straight up, 4 + 16 above the point";
  const EffectCodeSlot slot(rdram, straight.code_slot());
  EXPECT_EQ(slot.update(), call::effect_28_update.address);
  EXPECT_EQ(slot.render_world(), call::effect_28_render.address);
}

// Thrown straight up: each update moves by the velocity of the frame before, then takes
// 0.25 from velocity y; once it is below -0.2 it is -0.1 on every update; life 8 lasts
// eight updates, the end request left unanswered.
TEST_F(FlungSprite, ItRisesSlowsAndFallsAtTheFloorSpeedUntilItsLifeRunsOut) {
  const EffectObject effect = fling(0, 4.0f, 0.0f, 8);
  const Effect28Data s = sprite(effect);
  request_end(effect);
  const float moves[8] = {1.0f, 0.75f, 0.5f, 0.25f, 0.0f, -0.1f, -0.1f, -0.1f};
  const float speeds[8] = {0.75f, 0.5f, 0.25f, 0.0f, -0.1f, -0.1f, -0.1f, -0.1f};
  float y = kY + 20.0f;
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    step();
    ASSERT_TRUE(live(effect));
    y += moves[k];
    EXPECT_EQ(s.y(), y);
    EXPECT_EQ(s.velocity_y(), speeds[k]);
    EXPECT_EQ(s.x(), kX);
    EXPECT_EQ(s.frames_left(), 7 - k);
  }
  EXPECT_EQ(std::bit_cast<uint32_t>(s.velocity_y().get()), 0xBDCCCCCDu);
  step();
  EXPECT_FALSE(live(effect));
}

// Thrown sideways: the horizontal speed halves each update after it has moved the sprite.
TEST_F(FlungSprite, TheHorizontalSpeedDragsAfterEachMove) {
  cameras(rdram, 0).yaw() = 30.0f;
  const EffectObject effect = fling(1, 0.0f, 60.0f, 30);
  const Effect28Data s = sprite(effect);
  const float vx = s.velocity_x(), vz = s.velocity_z(), x = s.x(), z = s.z();
  step();
  EXPECT_EQ(s.x(), x + vx);
  EXPECT_EQ(s.z(), z + vz);
  EXPECT_EQ(s.velocity_x(), vx * 0.5f);
  EXPECT_EQ(s.velocity_z(), vz * 0.5f);
  step();
  EXPECT_EQ(s.x(), x + vx + vx * 0.5f);
  EXPECT_EQ(s.velocity_z(), vz * 0.25f);
}

TEST_F(FlungSprite, LifeZeroEndsOnTheFirstUpdateBeforeAnyMove) {
  const EffectObject effect = fling(0, 4.0f, 0.0f, 0);
  step();
  EXPECT_FALSE(live(effect));
}

// Five commands: the pipe sync, the segment, the sprite's matrix loaded (not multiplied),
// the sprite's list and the pop.
TEST_F(FlungSprite, TheDrawLoadsOneMatrixAndPicksTheSpriteByKindAndAngle) {
  const EffectObject effect = fling(0, 4.0f, 30.0f, 10);
  step();
  const std::vector<gbi::Command> framed = draw_frame();
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDA380002, matrix_slot(0)});
  expected.push_back({0xDE000000, 0x09000200});
  expected.push_back({0xD8380002, 0x40});
  EXPECT_EQ(framed, expected);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    int32_t kind;
    float angle;
    uint32_t list;
  } cases[] = {{0, 30.0f, 0x09000200},  {0, 0.0f, 0x09000390},    {0, -0.0f, 0x09000390}, {0, nan, 0x09000390},
               {0, -30.0f, 0x09000390}, {1, 30.0f, 0x090002C8},   {2, 0.5f, 0x090002C8},  {-1, 10.0f, 0x090002C8},
               {1, 0.0f, 0x09000460},   {-1, -10.0f, 0x09000460}, {2, nan, 0x09000460}};
  const Effect28Data s = sprite(effect);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << " " << c.angle);
    s.kind() = c.kind;
    s.angle() = c.angle;
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_28_appendGfx(rdram, effect);
    const std::vector<gbi::Command> list = commands();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[3], (gbi::Command{0xDE000000, c.list}));
  }

  const DrawQueueEntry entry = call::effect_28_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_28_appendGfx.address);
}

// Rolled by 90 degrees, then turned to a camera of yaw 90 and set at the sprite: the
// rows (0, 1, 0), (0, 0, -1), (-1, 0, 0), then the position.
TEST_F(FlungSprite, TheMatrixRollsTheSpriteThenFacesTheCameraAtItsPlace) {
  const EffectObject effect = fling(0, 4.0f, 90.0f, 10);
  const Effect28Data s = sprite(effect);
  s.x() = 12.0f;
  s.y() = 34.0f;
  s.z() = -56.0f;
  cameras(rdram, 0).yaw() = 90.0f;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_28_appendGfx(rdram, effect);
  const FixedMatrix m(rdram, matrix_slot(0));
  const float rows[4][3] = {{0, 1, 0}, {0, 0, -1}, {-1, 0, 0}, {12, 34, -56}};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(m.element(r, c), rows[r][c], 2e-3f) << r << " " << c;
  }
  EXPECT_EQ(data::matrix_slot_count(rdram), 1);
}

}  // namespace
}  // namespace flung_sprite_test
}  // namespace game

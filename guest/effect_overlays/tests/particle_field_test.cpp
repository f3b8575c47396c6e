// The particle field round the camera (effect 0x45) spawned through the effect system
// from its overlay at its own cartridge range: the particles placed round the camera's
// eye with the library's generator, the field that never ends until its owner lowers its
// frames left, the fade and the end, the wrap into the box round the look-at point (and
// the stop at the bottom of an ending field), the break of a zero half-size, and the
// draw: the camera-facing particles, the tint's alpha and the cases that draw nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/particle_field.h"
#include "entities_models/model_colors.h"
#include "game_data/effect_spawn.h"
#include "game_data/models.h"
#include "platform/testing/child_process.h"

namespace game {
namespace particle_field_test {
namespace {

// The overlay's data on this cartridge.
constexpr double kSideways = 0.25, kFallSpread = 0.0625, kFallBase = 1.5, kBoxHeight = 0.5;
constexpr uint32_t kLists[4] = {0x09000100, 0x09000200, 0x09000300, 0x09000400};
constexpr guest::addr_t kTintByte = 0x80480000;

class ParticleField : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kParticleFieldEffectId, kParticleFieldSection.value, call::effect_45_main.address);
    for (int32_t k = 0; k < 4; ++k)
      overlay_word(data::particle_field_lists.address + 4u * static_cast<uint32_t>(k), kLists[k]);
    overlay_double(data::particle_field_sideways_speed.address, kSideways);
    overlay_double(data::particle_field_fall_spread.address, kFallSpread);
    overlay_double(data::particle_field_fall_base.address, kFallBase);
    overlay_double(data::particle_field_box_height.address, kBoxHeight);
    const CameraRecord camera = cameras(rdram, 0);
    camera.eye().set(10.5f, -20.0f, 300.0f);
    camera.look_at().set(0.0f, 0.0f, 0.0f);
    camera.distance() = 100.0f;
    data::current_model_byte(rdram) = kTintByte;
    guest::store<uint8_t>(rdram, kTintByte, 0);
  }
  EffectObject spawn(int32_t kind, int32_t count) {
    effects::spawn_effect_45(rdram, kind, count);
    const EffectObject effect = spawned();
    EXPECT_EQ(static_cast<uint32_t>(ctx.r2), effect.address()) << "the instance comes back in v0";
    return effect;
  }
  Effect45Data record(EffectObject effect, int32_t i) const { return effect_part<Effect45Data>(rdram, effect, i); }
};

TEST_F(ParticleField, TheEntryPlacesEachParticleRoundTheEyeWithTheLibrarysDrawsInOrder) {
  const EffectObject effect = spawn(2, 3);
  EXPECT_EQ(effect.effect_id(), kParticleFieldEffectId);
  EXPECT_EQ(effect.part_count(), 4);
  const EffectCodeSlot slot(rdram, effect.code_slot());
  EXPECT_EQ(slot.update(), call::effect_45_update.address);
  EXPECT_EQ(slot.render_world(), call::effect_45_render.address);
  EXPECT_EQ(slot.render_ui(), call::effect_noop.address);
  const Effect45Data field = record(effect, 0);
  EXPECT_EQ(field.drawn(), 1);
  EXPECT_EQ(field.kind(), 2);
  EXPECT_EQ(field.frames_left(), 100);
  EXPECT_EQ(field.frame_counter(), 0);
  EXPECT_EQ(field.alpha(), 255);
  EXPECT_EQ(field.count(), 3);
  uint32_t state = testing::EffectTest::kRandStart;
  const auto draw = [&](uint32_t max) { return static_cast<int32_t>(testing::next_local_rand(state, max)); };
  for (int32_t i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const Effect45Data p = record(effect, i);
    const int32_t rx = draw(2000), ry = draw(2000), rz = draw(2000), vx = draw(20), vy = draw(80), vz = draw(20);
    EXPECT_EQ(p.x(), static_cast<float>(rx) + 10.5f - 1000.0f);
    EXPECT_EQ(p.y(), static_cast<float>(ry) - 20.0f - 1000.0f);
    EXPECT_EQ(p.z(), static_cast<float>(rz) + 300.0f - 1000.0f);
    EXPECT_EQ(p.velocity_x(), static_cast<float>((vx - 10) * kSideways));
    EXPECT_EQ(p.velocity_y(), static_cast<float>(kFallBase - vy * kFallSpread));
    EXPECT_EQ(p.velocity_z(), static_cast<float>((vz - 10) * kSideways));
    EXPECT_EQ(p.shown(), 255);
    EXPECT_EQ(p.start_delay(), 0);
  }
  EXPECT_EQ(data::fxlib_rand_state(rdram), state) << "six draws a particle";
}

// Frames left of 100 never count down; 50 stored by the owner counts down, the alpha
// falls by 25 from frames left 9 and the update after frames left 0 ends the field.
TEST_F(ParticleField, TheFieldLastsUntilItsOwnerLowersItsFramesLeftThenFadesAndEnds) {
  const EffectObject effect = spawn(0, 0);
  const Effect45Data field = record(effect, 0);
  step(30);
  EXPECT_EQ(field.frames_left(), 100);
  EXPECT_EQ(field.alpha(), 255);
  EXPECT_EQ(field.frame_counter(), 30);
  field.frames_left() = 50;
  for (int32_t left = 49; left >= 0; --left) {
    step(1);
    ASSERT_TRUE(live(effect)) << left;
    EXPECT_EQ(field.frames_left(), left);
    EXPECT_EQ(field.alpha(), left < 10 ? 25 * left : 255) << left;
  }
  EXPECT_EQ(field.frame_counter(), 80);
  step(1);
  EXPECT_FALSE(live(effect));
}

// Half-sizes 100 across and trunc(100 x 0.5 + 1) = 51 up, round the look-at point
// (0, 0, 0); each case one particle moved by its velocity and wrapped.
TEST_F(ParticleField, AParticleThatLeavesTheBoxComesBackOnTheOppositeSide) {
  const struct {
    float x, y, z, vx, vy, vz;
    float wx, wy, wz;
  } cases[] = {
      {240.0f, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f, -50.0f, 0.0f, 0.0f},
      {-240.0f, 0.0f, 0.0f, -10.0f, 0.0f, 0.0f, 50.0f, 0.0f, 0.0f},
      {100.2f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 100.2f + 0.5f, 0.0f, 0.0f},
      {0.0f, 60.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -42.0f, 0.0f},
      {0.0f, -60.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 41.0f, 0.0f},
      {0.0f, 0.0f, 101.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -99.0f},
      {0.0f, 0.0f, -301.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 99.0f},
      {12.0f, -51.0f, 7.0f, 0.0f, 0.0f, 0.0f, 12.0f, -51.0f, 7.0f},
  };
  const EffectObject effect = spawn(0, 1);
  const Effect45Data p = record(effect, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << " " << c.y << " " << c.z);
    p.x() = c.x;
    p.y() = c.y;
    p.z() = c.z;
    p.velocity_x() = c.vx;
    p.velocity_y() = c.vy;
    p.velocity_z() = c.vz;
    step(1);
    EXPECT_EQ(p.x(), c.wx);
    EXPECT_EQ(p.y(), c.wy);
    EXPECT_EQ(p.z(), c.wz);
    EXPECT_EQ(p.shown(), 255);
  }
}

TEST_F(ParticleField, TheBoxFollowsTheLookAtPointAndTheCamerasDistance) {
  const EffectObject effect = spawn(0, 1);
  const Effect45Data p = record(effect, 1);
  cameras(rdram, 0).look_at().set(1000.0f, 500.0f, -1000.0f);
  cameras(rdram, 0).distance() = 40.9f;  // 40 across, trunc(40 x 0.5 + 1) = 21 up
  p.x() = 1045.0f;
  p.y() = 470.0f;
  p.z() = -1000.0f;
  p.velocity_x() = p.velocity_y() = p.velocity_z() = 0.0f;
  step(1);
  EXPECT_EQ(p.x(), 1000.0f - 40.0f + 5.0f);
  EXPECT_EQ(p.y(), 500.0f + 21.0f - 9.0f);
  EXPECT_EQ(p.z(), -1000.0f);
}

// While the field ends, a particle below the box stays where it is, stops falling and is
// no longer drawn; across it still moves and wraps.
TEST_F(ParticleField, InAnEndingFieldAParticleThatFallsOutOfTheBottomStopsAndVanishes) {
  const EffectObject effect = spawn(0, 2);
  const Effect45Data field = record(effect, 0), gone = record(effect, 1), kept = record(effect, 2);
  field.frames_left() = 60;
  gone.x() = 95.0f;
  gone.y() = -50.0f;
  gone.z() = 0.0f;
  gone.velocity_x() = 10.0f;
  gone.velocity_y() = -3.0f;
  gone.velocity_z() = 0.0f;
  kept.x() = 0.0f;
  kept.y() = 50.0f;
  kept.z() = 0.0f;
  kept.velocity_x() = kept.velocity_z() = 0.0f;
  kept.velocity_y() = 3.0f;
  step(1);
  EXPECT_EQ(gone.x(), -95.0f) << "-100 + 105 mod 100";
  EXPECT_EQ(gone.y(), -53.0f);
  EXPECT_EQ(gone.velocity_y(), 0.0f);
  EXPECT_EQ(gone.shown(), 0);
  EXPECT_EQ(kept.y(), -51.0f + 2.0f) << "the top still wraps";
  EXPECT_EQ(kept.shown(), 255);
  step(1);
  EXPECT_EQ(gone.x(), -85.0f);
  EXPECT_EQ(gone.y(), -53.0f);

  const std::vector<gbi::Command> list = draw_frame();
  ASSERT_EQ(list.size(), 4u + 4u + 1u) << "only the kept particle is drawn";
  EXPECT_EQ(list[6], gbi::call_list(kLists[0]));
}

TEST_F(ParticleField, AZeroHalfSizeWithAParticleOutsideItBreaks) {
  const EffectObject effect = spawn(0, 1);
  const Effect45Data p = record(effect, 1);
  p.x() = 5.0f;
  p.y() = p.z() = 0.0f;
  p.velocity_x() = p.velocity_y() = p.velocity_z() = 0.0f;
  cameras(rdram, 0).distance() = 0.5f;
  const auto child = platform::testing::run_in_child([&] { step(1); });
  EXPECT_EQ(child.exit_code, 1);
  char expected[64];
  std::snprintf(expected, sizeof expected, "Encountered break at original vram 0x%08X\n", 0xE008A290u);
  EXPECT_EQ(child.out, expected);
}

TEST_F(ParticleField, TheRenderQueuesOneFacingTaskMarkedForTheMirror) {
  const EffectObject effect = spawn(0, 1);
  const DrawQueueEntry entry = call::effect_45_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_45_appendGfx.address);
}

// Kind 3, two particles (the second still waiting): the set-up, the facing matrix in slot
// 0, and each drawn particle loaded at its place with the facing matrix multiplied in.
TEST_F(ParticleField, TheDrawLoadsEachParticleAtItsPlaceAndTurnsItToTheCamera) {
  const EffectObject effect = spawn(3, 3);
  step(1);
  cameras(rdram, 0).yaw() = 90.0f;
  const Effect45Data a = record(effect, 1), waiting = record(effect, 2), b = record(effect, 3);
  a.x() = 1.0f;
  a.y() = 2.0f;
  a.z() = 3.0f;
  waiting.start_delay() = 2;
  b.x() = -4.0f;
  b.y() = 5.0f;
  b.z() = -6.0f;
  record(effect, 0).alpha() = 200;
  const std::vector<gbi::Command> list = draw_frame();
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDE000000, 0x09000C00});
  expected.push_back({0xFA000000, 0xFFFFFFC8});
  expected.push_back({0xDA380002, matrix_slot(1)});
  expected.push_back({0xDA380001, matrix_slot(0)});
  expected.push_back({0xDE000000, kLists[3]});
  expected.push_back({0xD8380002, 0x40});
  expected.push_back({0xDA380002, matrix_slot(2)});
  expected.push_back({0xDA380001, matrix_slot(0)});
  expected.push_back({0xDE000000, kLists[3]});
  expected.push_back({0xD8380002, 0x40});
  expected.push_back({0xE7000000, 0});
  EXPECT_EQ(list, expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 3);
  const FixedMatrix facing(rdram, matrix_slot(0)), first(rdram, matrix_slot(1)), second(rdram, matrix_slot(2));
  EXPECT_NEAR(facing.element(0, 2), 1.0f, 1e-3f) << "a turn by -90 degrees about y";
  EXPECT_NEAR(facing.element(2, 0), -1.0f, 1e-3f);
  EXPECT_EQ(first.element(3, 0), 1.0f);
  EXPECT_EQ(first.element(3, 1), 2.0f);
  EXPECT_EQ(first.element(3, 2), 3.0f);
  EXPECT_EQ(second.element(3, 0), -4.0f);
  EXPECT_EQ(second.element(3, 2), -6.0f);
  EXPECT_EQ(first.element(0, 0), 1.0f);
}

// The drawn flag, the field's alpha and, in tint mode 1, 255 less the blend colour's
// amount: nothing at all is appended for a zero flag or a zero alpha.
TEST_F(ParticleField, TheDrawsAlphaAndTheCasesThatDrawNothing) {
  const EffectObject effect = spawn(0, 0);
  step(1);
  const Effect45Data field = record(effect, 0);
  const struct {
    int32_t drawn, alpha;
    uint8_t mode, blend;
    bool appended;
    uint32_t prim_alpha;
  } cases[] = {
      {1, 255, 0, 0x40, true, 0xFF}, {1, 100, 2, 0x40, true, 100}, {1, 100, 1, 0x40, true, 0xBF},
      {1, 0, 1, 0x40, true, 0xBF},   {1, 0, 0, 0x40, false, 0},    {1, 255, 1, 0xFF, false, 0},
      {0, 255, 0, 0x40, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.drawn << " " << c.alpha << " " << int{c.mode} << " " << int{c.blend});
    field.drawn() = c.drawn;
    field.alpha() = c.alpha;
    guest::store<uint8_t>(rdram, kTintByte, c.mode);
    set_model_blend_color(rdram, 1, 2, 3, c.blend);
    std::vector<gbi::Command> expected;
    if (c.appended) {
      expected = opening(effect);
      expected.push_back({0xDE000000, 0x09000C00});
      expected.push_back({0xFA000000, 0xFFFFFF00 | c.prim_alpha});
      expected.push_back({0xE7000000, 0});
    }
    EXPECT_EQ(draw_frame(), expected);
  }
}

}  // namespace
}  // namespace particle_field_test
}  // namespace game

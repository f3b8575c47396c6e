// Energy in and out (effect 0x6b) spawned through the effect system from its overlay on a
// test cartridge: each kind's sprites as the entry builds them from the overlay's tables
// and the random draws, the cycles with their sine alpha and fresh directions, the fade in
// and out, the end by life and by request, and one frame's draw: the ring's placement and
// each sprite turned, pushed out and scaled.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/energy_in_out.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace energy_in_out_test {
namespace {

// The overlay's data on this cartridge: steps A to C and speeds D to G, exact in binary.
constexpr double kA = 0.5, kB = 0.25, kC = 0.125, kD = 1.5, kE = 2.5, kF = 0.75, kG = 3.0;
constexpr uint32_t kPlainList = 0x09000300, kStretchedList = 0x09000688, kSetupList = 0x09000200;
constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f;
constexpr int32_t kEnv[3] = {255, 245, 0}, kOwnPrim[3] = {255, 245, 215}, kOwnEnv[3] = {220, 60, 10};

class EnergyInOut : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kEnergyInOutEffectId, kEnergyInOutSection.value, 0xE00D6000, call::energy_in_out_main.address);
    for (int32_t k = 0; k < kEnergyInOutKinds; ++k) {
      overlay_word(data::energy_in_out_sprite_lists.address + 4 * static_cast<uint32_t>(k),
                   k == 3 ? kStretchedList : kPlainList);
      counts[k] = k == 0 ? 4 : k == 1 ? 1 : 2;
      radii[k] = static_cast<uint8_t>(10 + k);
    }
    counts[3] = 3;
    overlay_bytes(data::energy_in_out_counts.address, std::vector<uint8_t>(counts, counts + 16));
    overlay_bytes(data::energy_in_out_radii.address, std::vector<uint8_t>(radii, radii + 16));
    const double steps[] = {kA, kB, kC}, speeds[] = {kD, kE, kF, kG};
    for (uint32_t k = 0; k < 3; ++k)
      overlay_double(data::energy_in_out_steps.address + 8 * k, steps[k]);
    for (uint32_t k = 0; k < 4; ++k)
      overlay_double(data::energy_in_out_speeds.address + 8 * k, speeds[k]);
  }
  EffectObject spawn(int32_t kind, int32_t life, float scale = 2.0f) {
    return EffectObject(rdram, effects::spawn_energy_in_out(rdram, kind, kX, kY, kZ, scale, life));
  }
  EnergyInOutPart header(EffectObject effect) const { return effect_part<EnergyInOutPart>(rdram, effect, 0); }
  EnergyInOutSprite sprite(EffectObject effect, int32_t i) const {
    return effect_part<EnergyInOutSprite>(rdram, effect, i);
  }
  uint8_t counts[16] = {}, radii[16] = {};
};

TEST_F(EnergyInOut, TheEntryFillsTheHeaderAndSpreadsTheSpritesRoundTheRing) {
  const EffectObject effect = spawn(0, 30);
  ASSERT_EQ(effect.address(), spawned().address());
  EXPECT_EQ(effect.effect_id(), kEnergyInOutEffectId);
  EXPECT_EQ(effect.part_count(), 4);
  const EnergyInOutPart h = header(effect);
  EXPECT_EQ(h.kind(), 0);
  EXPECT_EQ(h.x(), kX);
  EXPECT_EQ(h.y(), kY);
  EXPECT_EQ(h.z(), kZ);
  EXPECT_EQ(h.life(), 30);
  EXPECT_EQ(h.age(), 0);
  EXPECT_EQ(h.alpha(), 0);
  for (uint32_t c = 0; c < 3; ++c) {
    EXPECT_EQ(h.prim_rgb(c), 255);
    EXPECT_EQ(h.env_rgb(c), kEnv[c]);
  }
  EXPECT_EQ(h.scale(), 2.0f);
  EXPECT_EQ(h.radius(), 10.0f);
  EXPECT_EQ(h.scale_factor(), 1.0f);
  // Draws in order: the common turn (360 -> 180), then for each sprite its r (10) and its
  // delay (20); the scripted answers are n / 2 + the draws before, at most n.
  EXPECT_EQ(testing::rand_asked(), (std::vector<int32_t>{360, 10, 20, 10, 20, 10, 20}));
  const struct {
    int32_t frame;
    float speed, size, distance, direction;
  } want[] = {
      {-12, -3.5f, 0.75f, 112.0f, 180.0f},  // r 6, m 1, delay 12: (20 + 12) * 3.5
      {-14, -4.5f, 0.5f, 153.0f, 300.0f},   // r 8, m 2, delay 14: (20 + 14) * 4.5
      {-16, -5.5f, 1.0f, 198.0f, 420.0f},   // r 10, m 0, delay 16: (20 + 16) * 5.5
  };
  for (int32_t i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const EnergyInOutSprite s = sprite(effect, i);
    const auto& w = want[i - 1];
    EXPECT_EQ(s.cycle(), 20);
    EXPECT_EQ(s.frame(), w.frame);
    EXPECT_EQ(s.speed(), w.speed);
    EXPECT_EQ(s.size(), w.size);
    EXPECT_EQ(s.distance(), w.distance);
    EXPECT_EQ(s.direction(), w.direction);
    EXPECT_EQ(s.turn(), 0.0f);
  }
  const EffectCodeSlot slot(rdram, effect.code_slot());
  EXPECT_EQ(slot.update(), call::energy_in_out_update.address);
  EXPECT_EQ(slot.render_world(), call::energy_in_out_render.address);
}

// One sprite per kind: the turn draws 180, r is 6 (m = 1), the delay is half the cycle + 2.
TEST_F(EnergyInOut, EachKindBuildsItsSpriteFromItsOwnSpeedSizeAndTurn) {
  const struct {
    int32_t kind, cycle;
    float speed, size, turn, distance;
  } cases[] = {
      {2, 20, -3.5f, 0.75f, 0.0f, 112.0f},    // -(6 + 1) A; (20 + 12) * 3.5
      {3, 20, 3.5f, 0.75f, 0.0f, 42.0f},      // (6 + 1) A; 12 * 3.5
      {4, 20, 6.0f, 0.875f, -2.0f, 72.0f},    // G + 6 A
      {5, 20, 3.5f, 0.75f, 0.0f, 42.0f},      //
      {6, 10, -10.0f, 0.875f, 0.0f, 170.0f},  // -4 - 6; (10 + 7) * 10
      {7, 10, -10.0f, 0.875f, 0.0f, 170.0f},  //
      {8, 20, 4.5f, 0.875f, -1.0f, 54.0f},    // D + 6 A
      {9, 20, -5.5f, 0.875f, -2.0f, 176.0f},  // -(E + 6 A)
      {10, 10, 3.5f, 0.4375f, 0.0f, 24.5f},   // 2 + 6 B; half of 1 - C
      {11, 30, 5.0f, 0.875f, -1.0f, 85.0f},   // A + 6 F; delay 17
      {12, 20, 6.0f, 0.875f, -2.0f, 72.0f},   //
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    testing::rand_asked().clear();
    const EffectObject effect = spawn(c.kind, 30);
    ASSERT_EQ(effect.part_count(), c.kind == 3 ? 3 : 2);
    const EnergyInOutSprite s = sprite(effect, 1);
    EXPECT_EQ(s.cycle(), c.cycle);
    EXPECT_EQ(s.speed(), c.speed);
    EXPECT_EQ(s.size(), c.size);
    EXPECT_EQ(s.turn(), c.turn);
    EXPECT_EQ(s.distance(), c.distance);
    EXPECT_EQ(s.frame(), -(c.cycle / 2 + 2));
    EXPECT_EQ(s.direction(), 180.0f);
    EXPECT_EQ(header(effect).radius(), static_cast<float>(10 + c.kind));
    const bool own = c.kind == 9;
    for (uint32_t k = 0; k < 3; ++k) {
      EXPECT_EQ(header(effect).prim_rgb(k), own ? kOwnPrim[k] : 255) << k;
      EXPECT_EQ(header(effect).env_rgb(k), own ? kOwnEnv[k] : kEnv[k]) << k;
    }
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(EnergyInOut, AKindWithoutSpritesOrOutsideTheTablesHasTheHeaderAlone) {
  for (const int32_t kind : {1, 13, -1}) {
    SCOPED_TRACE(kind);
    testing::rand_asked().clear();
    const EffectObject effect = spawn(kind, 5);
    EXPECT_EQ(effect.part_count(), 1);
    EXPECT_EQ(testing::rand_asked(), std::vector<int32_t>{360}) << "only the common turn is drawn";
    EXPECT_EQ(header(effect).radius(), kind == 1 ? 11.0f : 0.0f);
    step();
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::energy_in_out_appendGfx(rdram, effect);
    std::vector<gbi::Command> expected = opening(effect);
    expected.push_back({0xDA380002, matrix_slot(0)});
    expected.push_back({0xFA000000, 0xFFFFFF00 | 31});
    expected.push_back({0xFB000000, 0xFFF50000});
    expected.push_back({0xDE000000, kSetupList});
    expected.push_back({0xD8380002, 0x40});
    EXPECT_EQ(commands(), expected);
    fxlib::destroy_instance(rdram, effect);
  }
}

// Sprite 1 of kind 0 waits 12 frames inward from 112, then runs its 20-frame cycles: the
// alpha the sine of frame * 180 / 20, a new cycle restarting at 20 * 3.5 with a fresh
// direction from the 359 draw.
TEST_F(EnergyInOut, TheSpritesRunTheirCyclesAndTheRingFadesInAndOut) {
  const EffectObject effect = spawn(0, 100);
  const EnergyInOutPart h = header(effect);
  const EnergyInOutSprite s = sprite(effect, 1);
  step();
  EXPECT_EQ(h.life(), 99);
  EXPECT_EQ(h.age(), 1);
  EXPECT_EQ(h.alpha(), 31);
  EXPECT_EQ(s.frame(), -11);
  EXPECT_EQ(s.alpha(), 0) << "waiting";
  EXPECT_EQ(s.distance(), 108.5f);
  for (int32_t t = 2; t <= 12; ++t)
    step();
  EXPECT_EQ(s.frame(), 0);
  EXPECT_EQ(s.alpha(), 0);
  EXPECT_EQ(s.distance(), 70.0f);
  EXPECT_EQ(h.alpha(), 12 * 16 + 15);
  step();
  EXPECT_EQ(s.frame(), 1);
  EXPECT_EQ(s.alpha(), static_cast<int32_t>(sin_deg(9.0f) * 255.0));
  step(2);
  EXPECT_EQ(h.age(), 15);
  EXPECT_EQ(h.alpha(), 255);
  step(7);  // frame 10: the top of the wave
  EXPECT_EQ(s.frame(), 10);
  EXPECT_EQ(s.alpha(), static_cast<int32_t>(sin_deg(90.0f) * 255.0));
  EXPECT_EQ(h.alpha(), 255) << "held between the fades";
  step(9);  // frame 19
  EXPECT_EQ(s.frame(), 19);
  EXPECT_EQ(s.direction(), 180.0f);
  EXPECT_EQ(testing::rand_asked().size(), 7u);
  step();  // update 32: the new cycle
  EXPECT_EQ(s.frame(), 0);
  EXPECT_EQ(s.distance(), 66.5f) << "70 from the new start, then a frame's travel";
  EXPECT_EQ(testing::rand_asked().size(), 8u);
  EXPECT_EQ(testing::rand_asked().back(), 359);
  EXPECT_EQ(s.direction(), 186.0f) << "179 + 7 earlier draws";

  step(85 - 32);
  EXPECT_EQ(h.life(), 15);
  EXPECT_EQ(h.alpha(), 240);
  step(15);
  EXPECT_EQ(h.life(), 0);
  EXPECT_EQ(h.alpha(), 0);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect)) << "the 101st update ends it";
}

TEST_F(EnergyInOut, TheTurnOfAKindTurnsTheDirectionEveryFrame) {
  const EffectObject effect = spawn(4, 30);
  const EnergyInOutSprite s = sprite(effect, 1);
  step(3);
  EXPECT_EQ(s.direction(), 174.0f);
  EXPECT_EQ(s.distance(), 72.0f + 18.0f);
}

TEST_F(EnergyInOut, AHeldRingLastsUntilTheEndRequestThenSixteenFramesMore) {
  const EffectObject effect = spawn(0, 0);
  const EnergyInOutPart h = header(effect);
  EXPECT_EQ(h.life(), 1000);
  step(40);
  EXPECT_EQ(h.life(), 1000);
  request_end(effect);
  step();
  EXPECT_FALSE(end_requested(effect));
  EXPECT_EQ(h.life(), 15);
  EXPECT_EQ(h.alpha(), 240);
  step(15);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(EnergyInOut, ARenderQueuesItsDrawWithoutTheMirrorMark) {
  const EffectObject effect = spawn(0, 30);
  const DrawQueueEntry entry = call::energy_in_out_render(rdram, effect);
  EXPECT_EQ(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::energy_in_out_appendGfx.address);
  const DrawQueueEntry same = queue_effect_draw(rdram, effect, {45, 10, 0});
  EXPECT_EQ(entry.depth_key(), same.depth_key()) << "render mode 45, distance 10";
}

// Kind 3's sprites are stretched along their direction only. The ring placed at its point
// scaled by scale x factor; each sprite at alpha x its own / 255, turned, pushed out to
// the radius + its distance and scaled.
TEST_F(EnergyInOut, TheDrawPlacesTheRingAndTurnsEachSpriteOutAlongItsDirection) {
  const EffectObject effect = spawn(3, 30);
  const EnergyInOutPart h = header(effect);
  h.alpha() = 0x1C8;  // the low byte 0xC8 is drawn
  h.prim_rgb(0) = 0x112;
  h.prim_rgb(1) = 0x34;
  h.prim_rgb(2) = 0x56;
  h.env_rgb(0) = 0x78;
  h.env_rgb(1) = 0x9A;
  h.env_rgb(2) = 0xBC;
  h.scale_factor() = 1.5f;
  const EnergyInOutSprite a = sprite(effect, 1), b = sprite(effect, 2);
  a.alpha() = 255;
  a.direction() = 90.0f;
  a.distance() = 2.0f;  // radius 13 + 2
  a.size() = 2.0f;
  b.alpha() = 100;
  b.direction() = 0.0f;
  b.distance() = -3.0f;
  b.size() = 0.5f;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::energy_in_out_appendGfx(rdram, effect);

  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDA380002, matrix_slot(0)});
  expected.push_back({0xFA000000, 0x123456C8});
  expected.push_back({0xFB000000, 0x789ABC00});
  expected.push_back({0xDE000000, kSetupList});
  expected.push_back({0xFA000000, 0x12345600 | (456 * 255 / 255 & 0xFF)});
  expected.push_back({0xDA380000, matrix_slot(1)});
  expected.push_back({0xDE000000, kStretchedList});
  expected.push_back({0xD8380002, 0x40});
  expected.push_back({0xFA000000, 0x12345600 | (456 * 100 / 255 & 0xFF)});
  expected.push_back({0xDA380000, matrix_slot(2)});
  expected.push_back({0xDE000000, kStretchedList});
  expected.push_back({0xD8380002, 0x40});
  expected.push_back({0xD8380002, 0x40});
  EXPECT_EQ(commands(), expected);

  const FixedMatrix ring(rdram, matrix_slot(0));
  EXPECT_NEAR(ring.element(0, 0), 3.0f, 1e-3f);
  EXPECT_NEAR(ring.element(1, 1), 3.0f, 1e-3f);
  EXPECT_NEAR(ring.element(2, 2), 3.0f, 1e-3f);
  EXPECT_EQ(ring.element(3, 0), kX);
  EXPECT_EQ(ring.element(3, 1), kY);
  EXPECT_EQ(ring.element(3, 2), kZ);
  // Sprite 1: 2 wide and 1 high, 15 out along x, then a quarter turn about z.
  const FixedMatrix first(rdram, matrix_slot(1));
  EXPECT_NEAR(first.element(0, 0), 0.0f, 1e-3f);
  EXPECT_NEAR(first.element(0, 1), 2.0f, 1e-3f);
  EXPECT_NEAR(first.element(1, 0), -1.0f, 1e-3f);
  EXPECT_NEAR(first.element(1, 1), 0.0f, 1e-3f);
  EXPECT_NEAR(first.element(3, 0), 0.0f, 1e-3f);
  EXPECT_NEAR(first.element(3, 1), 15.0f, 1e-3f);
  // Sprite 2: unturned, 10 out, half as wide.
  const FixedMatrix second(rdram, matrix_slot(2));
  EXPECT_NEAR(second.element(0, 0), 0.5f, 1e-3f);
  EXPECT_NEAR(second.element(1, 1), 1.0f, 1e-3f);
  EXPECT_NEAR(second.element(3, 0), 10.0f, 1e-3f);
  EXPECT_NEAR(second.element(3, 1), 0.0f, 1e-3f);
}

TEST_F(EnergyInOut, AnUnstretchedSpriteIsScaledInBothDirectionsAndTheRingTurnsWithTheCamera) {
  const EffectObject effect = spawn(0, 30);
  sprite(effect, 1).size() = 0.5f;
  cameras(rdram, 0).yaw() = 90.0f;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::energy_in_out_appendGfx(rdram, effect);
  EXPECT_EQ(data::matrix_slot_count(rdram), 4);
  const FixedMatrix ring(rdram, matrix_slot(0));
  // Turned by -90 degrees about y, scale 2.
  EXPECT_NEAR(ring.element(0, 0), 0.0f, 1e-3f);
  EXPECT_NEAR(ring.element(0, 2), 2.0f, 1e-3f);
  EXPECT_NEAR(ring.element(2, 0), -2.0f, 1e-3f);
  const FixedMatrix first(rdram, matrix_slot(1));
  // Sprite 1 at direction 180: 0.5 by 0.5, half turned.
  EXPECT_NEAR(first.element(0, 0), -0.5f, 1e-3f);
  EXPECT_NEAR(first.element(1, 1), -0.5f, 1e-3f);
  EXPECT_NEAR(first.element(3, 0), -(10.0f + 112.0f), 1e-2f);
}

TEST_F(EnergyInOut, TheWorldPassDrawsItAfterItsFirstUpdate) {
  spawn(0, 30);
  EXPECT_TRUE(draw_frame().empty());
  step();
  size_t sprites = 0;
  for (const gbi::Command& c : draw_frame())
    sprites += c == gbi::Command{0xDE000000, kPlainList} ? 1 : 0;
  EXPECT_EQ(sprites, 3u);
}

}  // namespace
}  // namespace energy_in_out_test
}  // namespace game

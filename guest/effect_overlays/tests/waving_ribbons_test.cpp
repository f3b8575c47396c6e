// The waving ribbons (effect 0x71) spawned through the effect system from its overlay on
// a test cartridge: the entry's record, the fades and the life, the end request, and the
// draw: the ribbon written once as a sub-list that the list jumps over and calls twice,
// under two rolls, in two colours of the cycle.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/waving_ribbons.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace waving_ribbons_test {
namespace {

// The overlay's data on this cartridge.
constexpr uint32_t kSetupList = 0x09000010;
constexpr double kBasePhase = 90.0, kSizeStep = 0.25;
constexpr guest::addr_t kFacing = 0x80430000;  // the camera's facing matrix
constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f, kScale = 2.0f;

uint8_t red(int32_t i) { return static_cast<uint8_t>(10 + i); }
uint8_t green(int32_t i) { return static_cast<uint8_t>(100 + i); }
uint8_t blue(int32_t i) { return static_cast<uint8_t>(200 + i); }

class WavingRibbons : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kWavingRibbonsEffectId, kWavingRibbonsSection.value, 0xE00E2000, call::effect_71_main.address);
    overlay_word(data::waving_ribbons_setup_list.address, kSetupList);
    std::vector<uint8_t> r, g, b;
    for (int32_t i = 0; i < kWavingRibbonsColours; ++i) {
      r.push_back(red(i));
      g.push_back(green(i));
      b.push_back(blue(i));
    }
    overlay_bytes(data::waving_ribbons_red.address, r);
    overlay_bytes(data::waving_ribbons_green.address, g);
    overlay_bytes(data::waving_ribbons_blue.address, b);
    overlay_double(data::waving_ribbons_base_phase.address, kBasePhase);
    overlay_double(data::waving_ribbons_size_step.address, kSizeStep);
    cameras(rdram, 0).billboard_matrix() = kFacing;
  }
  EffectObject spawn(int32_t kind, int32_t duration) {
    return EffectObject(rdram, effects::spawn_effect_71(rdram, kind, kX, kY, kZ, kScale, duration));
  }
  Effect71Part part(EffectObject effect) const { return effect_part<Effect71Part>(rdram, effect, 0); }
  void draw(EffectObject effect) {
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_71_appendGfx(rdram, effect);
  }
};

TEST_F(WavingRibbons, TheEntryFillsItsOneRecord) {
  const struct { int32_t kind, duration, life; } cases[] = {{0, 30, 30}, {3, 1, 1}, {1, 0, 1000}, {2, -5, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    const EffectObject effect = spawn(c.kind, c.duration);
    ASSERT_EQ(effect.address(), spawned().address()) << "the entry hands back the instance";
    EXPECT_EQ(effect.effect_id(), kWavingRibbonsEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect71Part p = part(effect);
    EXPECT_EQ(p.kind(), c.kind);
    EXPECT_EQ(p.x(), kX);
    EXPECT_EQ(p.y(), kY);
    EXPECT_EQ(p.z(), kZ);
    EXPECT_EQ(p.life(), c.life);
    EXPECT_EQ(p.age(), 0);
    EXPECT_EQ(p.prim(0), 70);
    EXPECT_EQ(p.prim(1), 180);
    EXPECT_EQ(p.prim(2), 120);
    EXPECT_EQ(p.alpha(), 0);
    EXPECT_EQ(p.env(0), 20);
    EXPECT_EQ(p.env(1), 230);
    EXPECT_EQ(p.env(2), 50);
    EXPECT_EQ(p.env(3), 255);
    EXPECT_EQ(p.scale(), kScale);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_71_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_71_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// Fading in over ages 1 to 15, steady, fading out over frames left 15 to 0; the update
// after frame 0 ends it.
TEST_F(WavingRibbons, ItFadesInAndOutAndEndsAfterItsDuration) {
  const EffectObject effect = spawn(0, 40);
  const Effect71Part p = part(effect);
  const struct {
    int32_t age, alpha;
  } frames[] = {{1, 31}, {2, 47}, {15, 255}, {16, 255}, {24, 255}, {25, 240}, {30, 160}, {39, 16}, {40, 0}};
  int32_t age = 0;
  for (const auto& f : frames) {
    step(f.age - age);
    age = f.age;
    SCOPED_TRACE(age);
    EXPECT_EQ(p.age(), age);
    EXPECT_EQ(p.life(), 40 - age);
    EXPECT_EQ(p.alpha(), f.alpha);
  }
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect)) << "the 41st update ends it";
}

// A short life: the fade-in wins while the age is below 16.
TEST_F(WavingRibbons, TheFadeInWinsOverAShortLife) {
  const EffectObject effect = spawn(0, 10);
  step(5);
  EXPECT_EQ(part(effect).life(), 5);
  EXPECT_EQ(part(effect).alpha(), 5 * 16 + 15);
}

// Without a life it lasts; the end request leaves it 16 more frames, fading.
TEST_F(WavingRibbons, TheEndRequestLeavesSixteenFrames) {
  const EffectObject effect = spawn(0, 0);
  step(100);
  EXPECT_EQ(part(effect).life(), 1000);
  EXPECT_EQ(part(effect).alpha(), 255);
  request_end(effect);
  step();
  EXPECT_FALSE(end_requested(effect));
  EXPECT_EQ(part(effect).life(), 15);
  EXPECT_EQ(part(effect).alpha(), 240);
  step(15);
  EXPECT_TRUE(live(effect));
  EXPECT_EQ(part(effect).alpha(), 0);
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(WavingRibbons, ItsRenderQueuesAFacingDrawMarkedForTheMirror) {
  const EffectObject effect = spawn(0, 0);
  const DrawQueueEntry entry = call::effect_71_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_71_appendGfx.address);
  const DrawQueueEntry same = queue_effect_draw(rdram, effect, {45, 10, 0});
  EXPECT_EQ(entry.depth_key(), same.depth_key()) << "render mode 45, distance 10";
}

// The whole list of one frame, command by command.
TEST_F(WavingRibbons, TheDrawWritesTheRibbonOnceAndCallsItTwice) {
  const EffectObject effect = spawn(0, 0);
  const Effect71Part p = part(effect);
  p.age() = 15;  // A = 120; the copies take colours 15 and 19 mod 17 = 2
  p.alpha() = 0x1C8;
  p.prim(0) = 0x146;  // low bytes are drawn
  draw(effect);

  constexpr guest::addr_t kList = testing::kEffectList;
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDA380002, matrix_slot(0)});
  expected.push_back({0xDA380001, kFacing});
  expected.push_back({0xFA000000, 0x46B478C8});
  expected.push_back({0xFB000000, 0x14E632FF});
  expected.push_back({0xDE000000, kSetupList});
  const uint32_t sub_list = kList + 8 * 8, after = kList + 8 * (8 + 51);
  expected.push_back({0xDE010000, after});
  expected.push_back({0xF2078000, 0x0027407C});
  expected.push_back({0xDA380000, matrix_slot(1)});
  for (uint32_t k = 0; k < 16; ++k) {
    expected.push_back({0xDA380001, matrix_slot(2 + k)});
    expected.push_back({0x01002000 | (2 * k + 2) << 1, 0x090010A8 + 32 * k});
  }
  expected.push_back({0x06000402, 0x00020406});
  for (uint32_t x = 1; x <= 14; ++x)
    expected.push_back({0x06000000 | (4 * x + 2) << 16 | (4 * x) << 8 | (4 * x + 4),
                        (4 * x + 6) << 16 | (4 * x + 2) << 8 | (4 * x + 4)});
  expected.push_back({0xD8380002, 0x40});
  expected.push_back({0xDF000000, 0});
  const int32_t colours[2] = {15, 2};
  for (uint32_t j = 0; j < 2; ++j) {
    const int32_t c = colours[j];
    expected.push_back({0xDA380000, matrix_slot(18 + j)});
    expected.push_back({0xFA000000, uint32_t{red(c)} << 24 | uint32_t{green(c)} << 16 | uint32_t{blue(c)} << 8 | 0xC8});
    expected.push_back({0xFB000000, 0xFFFFFF00});
    expected.push_back({0xDE000000, sub_list});
    expected.push_back({0xD8380002, 0x40});
  }
  expected.push_back({0xD8380002, 0x40});
  const std::vector<gbi::Command> list = commands();
  EXPECT_EQ(list, expected);
  ASSERT_EQ(list.size(), 8u + 51u + 11u);
  EXPECT_EQ(list[8 + 50], gbi::end_list()) << "the jump lands just past the sub-list's end";
  EXPECT_EQ(data::matrix_slot_count(rdram), 20) << "twenty matrices a draw";
}

// The texture window's left edge moves 2 texels a frame and wraps in 12 bits.
TEST_F(WavingRibbons, TheTextureWindowScrollsWithTheAge) {
  const EffectObject effect = spawn(0, 0);
  const struct {
    int32_t age;
    uint32_t w0, w1;
  } cases[] = {{0, 0xF2000000, 0x001FC07C}, {1, 0xF2008000, 0x0020407C}, {600, 0xF22C0000, 0x004BC07C}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.age);
    part(effect).age() = c.age;
    draw(effect);
    EXPECT_EQ(commands()[8], (gbi::Command{c.w0, c.w1}));
  }
}

// The matrices: the placement scaled, the base swung by the phase offset and tilted,
// each segment grown by the size step, and the copies rolled by -282 and -246 degrees.
TEST_F(WavingRibbons, TheMatricesPlaceScaleSwingAndRoll) {
  const EffectObject effect = spawn(0, 0);
  draw(effect);  // age 0: A = 0
  const FixedMatrix m0(rdram, matrix_slot(0));
  EXPECT_NEAR(m0.element(0, 0), kScale, 1e-3f);
  EXPECT_NEAR(m0.element(1, 1), kScale, 1e-3f);
  EXPECT_NEAR(m0.element(2, 2), kScale, 1e-3f);
  EXPECT_NEAR(m0.element(3, 0), kX, 1e-3f) << "the translation is not scaled";
  EXPECT_NEAR(m0.element(3, 1), kY, 1e-3f);
  EXPECT_NEAR(m0.element(3, 2), kZ, 1e-3f);

  // The base: a swing of -30 sin(90) degrees about y, then a tilt of 20 about x, 6 out.
  const FixedMatrix m1(rdram, matrix_slot(1));
  EXPECT_NEAR(m1.element(0, 0), std::cos(30.0 * M_PI / 180.0), 2e-3);
  EXPECT_NEAR(std::fabs(m1.element(2, 1)), std::cos(30.0 * M_PI / 180.0) * std::sin(20.0 * M_PI / 180.0), 2e-3);
  EXPECT_NEAR(m1.element(3, 0), 6.0f, 1e-3f);
  EXPECT_NEAR(m1.element(3, 1), 0.0f, 1e-3f);
  EXPECT_NEAR(m1.element(3, 2), 0.0f, 1e-3f);

  // Segment k: scaled by 1 + k / 4, 8 further along, rolled by 6 about z.
  for (uint32_t k = 0; k < 16; ++k) {
    SCOPED_TRACE(k);
    const FixedMatrix pk(rdram, matrix_slot(2 + k));
    const double size = 1.0 + k * kSizeStep;
    for (uint32_t r = 0; r < 3; ++r) {
      const double norm = std::hypot(pk.element(r, 0), pk.element(r, 1), pk.element(r, 2));
      EXPECT_NEAR(norm, size, 2e-3 * size) << r;
    }
    EXPECT_NEAR(pk.element(3, 0), 8.0f, 1e-3f);
    EXPECT_NEAR(pk.element(3, 1), 0.0f, 1e-3f);
  }
  // Segment 0 at phase 0 has no swing: only the roll of 6 degrees.
  const FixedMatrix p0(rdram, matrix_slot(2));
  EXPECT_NEAR(p0.element(0, 0), std::cos(6.0 * M_PI / 180.0), 2e-3);
  EXPECT_NEAR(std::fabs(p0.element(0, 1)), std::sin(6.0 * M_PI / 180.0), 2e-3);
  EXPECT_NEAR(p0.element(2, 2), 1.0f, 2e-3f);

  const double rolls[2] = {-282.0, -246.0};
  for (uint32_t j = 0; j < 2; ++j) {
    SCOPED_TRACE(j);
    const FixedMatrix q(rdram, matrix_slot(18 + j));
    EXPECT_NEAR(q.element(0, 0), std::cos(rolls[j] * M_PI / 180.0), 2e-3);
    EXPECT_NEAR(std::fabs(q.element(0, 1)), std::fabs(std::sin(rolls[j] * M_PI / 180.0)), 2e-3);
    EXPECT_NEAR(q.element(2, 2), 1.0f, 2e-3f);
    EXPECT_NEAR(q.element(3, 0), 0.0f, 1e-3f);
  }
}

// Through the world pass: nothing before the first update, then the whole list with the
// ribbon's calls.
TEST_F(WavingRibbons, TheWorldPassDrawsItAfterItsFirstUpdate) {
  spawn(0, 0);
  EXPECT_TRUE(draw_frame().empty());
  step();
  const std::vector<gbi::Command> list = draw_frame();
  size_t setups = 0, jumps = 0;
  for (const gbi::Command& c : list) {
    setups += c == gbi::Command{0xDE000000, kSetupList} ? 1 : 0;
    jumps += c.w0 == 0xDE010000 ? 1 : 0;
  }
  EXPECT_EQ(setups, 1u);
  EXPECT_GE(jumps, 1u);
}

}  // namespace
}  // namespace waving_ribbons_test
}  // namespace game

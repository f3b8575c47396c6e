// The shimmer (effect 0x75) spawned through the effect system from its overlay on a test
// cartridge: the entry's record, the fades and the age's restart, the eased speeds and
// pulse levels, the scrolls kept within 256 texels, the pulse, the draw task's depth from
// the camera's view, and the draw with its two tile windows.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/shimmer_layers.h"
#include "game_data/effect_spawn.h"
#include "guest/arith.h"

namespace game {
namespace shimmer_layers_test {
namespace {

// The two shape lists get different addresses so that a draw of the wrong kind's list shows up in
// the command comparison.
constexpr uint32_t kShapeLists[2] = {0x09000500, 0x09000600}, kSetupList = 0x09000000;
// An easing of one half keeps most of the eased values exact in binary, so the tests can compare
// floats with EXPECT_EQ. The two w bounds enclose the 1.5 of the depth cases, while 2.0 itself
// lies outside the band.
constexpr double kEasing = 0.5, kNearTop = 2.0, kNearBottom = 1.0;
constexpr guest::addr_t kFacing = 0x80430000;
constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f;

class ShimmerLayers : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kShimmerLayersEffectId, kShimmerLayersSection.value, 0xE00EA000, call::effect_75_main.address);
    overlay_word(data::shimmer_layers_shape_lists.address, kShapeLists[0]);
    overlay_word(data::shimmer_layers_shape_lists.address + 4, kShapeLists[1]);
    overlay_word(data::shimmer_layers_setup_list.address, kSetupList);
    overlay_double(data::shimmer_layers_easing.address, kEasing);
    overlay_double(data::shimmer_layers_near_w_top.address, kNearTop);
    overlay_double(data::shimmer_layers_near_w_bottom.address, kNearBottom);
    cameras(rdram, 0).billboard_matrix() = kFacing;
    // With an identity matrix the view z equals the spawn z and w is 1. The depth cases rely on
    // this and change only element (3, 3) to choose w.
    const FloatMatrix view = cameras(rdram, 0).projection();
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        view.m(r, c) = r == c ? 1.0f : 0.0f;
  }
  EffectObject spawn(int32_t kind, int32_t duration, float scale = 1.0f, float z = kZ) {
    // Wraps the address the entry returns instead of searching for the instance, so a test holds
    // the very object it spawned.
    return EffectObject(rdram, effects::spawn_effect_75(rdram, kind, kX, kY, z, scale, duration));
  }
  Effect75Part part(EffectObject effect) const { return effect_part<Effect75Part>(rdram, effect, 0); }
  // The expected pulse at an age: the sine's -1 to 1 is mapped onto low to high, then truncated
  // towards zero. The sum is formed in float and only then widened, because another rounding order
  // could change the integer. For levels 145 and 230 at age 1: 145 + (85 sin 20 + 85) / 2 is about
  // 202.04, so 202.
  int32_t pulse_at(int32_t age, float low, float high) {
    const float range = high - low;
    return guest::trunc_w(static_cast<double>(low) +
                          static_cast<double>(range * sin_deg(20.0f * static_cast<float>(age)) + range) * 0.5);
  }
};

TEST_F(ShimmerLayers, TheEntryFillsItsRecord) {
  // A duration of zero or below becomes a life of 1000 frames, while 1 is kept as it is, so the
  // limit lies between 0 and 1.
  const struct { int32_t kind, duration, life; } cases[] = {{0, 40, 40}, {1, 1, 1}, {0, 0, 1000}, {1, -3, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    const EffectObject effect = spawn(c.kind, c.duration, 2.5f);
    ASSERT_EQ(effect.address(), spawned().address()) << "the entry hands back the instance";
    EXPECT_EQ(effect.effect_id(), kShimmerLayersEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect75Part p = part(effect);
    EXPECT_EQ(p.kind(), c.kind);
    EXPECT_EQ(p.x(), kX);
    EXPECT_EQ(p.y(), kY);
    EXPECT_EQ(p.z(), kZ);
    EXPECT_EQ(p.life(), c.life);
    EXPECT_EQ(p.age(), 0);
    EXPECT_EQ(p.prim(0), 0);
    EXPECT_EQ(p.prim(1), 180);
    EXPECT_EQ(p.prim(2), 220);
    EXPECT_EQ(p.alpha(), 0);
    for (uint32_t k = 0; k < 3; ++k)
      EXPECT_EQ(p.env(k), 0) << k;
    EXPECT_EQ(p.pulse(), 0);
    EXPECT_EQ(p.env_alpha_factor(), 0);
    EXPECT_EQ(p.scale(), 2.5f);
    EXPECT_EQ(p.layer0_s(), 0.0f);
    EXPECT_EQ(p.layer0_t(), 0.0f);
    EXPECT_EQ(p.layer1_s(), 0.0f);
    EXPECT_EQ(p.layer1_t(), 0.0f);
    EXPECT_EQ(p.layer0_speed_s(), 1.0f);
    // The bit pattern is 0.9 as a float. The cast first reads the field into a plain float, whose
    // bytes bit_cast then compares exactly.
    EXPECT_EQ(std::bit_cast<uint32_t>(static_cast<float>(p.layer0_speed_t())), 0x3F666666u);
    EXPECT_EQ(p.layer1_speed_s(), -2.0f);
    EXPECT_EQ(p.layer1_speed_t(), 1.25f);
    EXPECT_EQ(p.pulse_low(), 190.0f);
    EXPECT_EQ(p.pulse_high(), 220.0f);
    // The targets start equal to the current values, so easing changes nothing until a test writes
    // new targets. The fade and scroll tests depend on these steady speeds and levels.
    const ShimmerEased t = p.targets();
    EXPECT_EQ(t.layer0_speed_s(), 1.0f);
    EXPECT_EQ(std::bit_cast<uint32_t>(static_cast<float>(t.layer0_speed_t())), 0x3F666666u);
    EXPECT_EQ(t.layer1_speed_s(), -2.0f);
    EXPECT_EQ(t.layer1_speed_t(), 1.25f);
    EXPECT_EQ(t.pulse_low(), 190.0f);
    EXPECT_EQ(t.pulse_high(), 220.0f);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_75_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_75_render.address);
    // Each case removes its instance so that the next one's comparison with spawned() has a single
    // candidate.
    fxlib::destroy_instance(rdram, effect);
  }
}

// Fading in over its first 16 frames and out over its last 16, ending after its duration;
// the pulse swings between the levels every 18 frames.
TEST_F(ShimmerLayers, ItFadesPulsesAndEnds) {
  const EffectObject effect = spawn(0, 40);
  const Effect75Part p = part(effect);
  // Below age 16 the alpha is 16 x age + 15, so age 1 gives 31 and age 15 gives 255. Once the life
  // is below 16 it is 16 x life: age 25 leaves 15 frames and gives 240, age 39 leaves 1 and gives
  // 16.
  const struct {
    int32_t age, alpha;
  } frames[] = {{1, 31}, {15, 255}, {16, 255}, {24, 255}, {25, 240}, {39, 16}, {40, 0}};
  int32_t age = 0;
  for (const auto& f : frames) {
    // Steps up to the next listed age and checks the pulse on every update, though the alpha is
    // checked only at the listed ages.
    for (; age < f.age;) {
      step();
      ++age;
      ASSERT_EQ(p.pulse(), pulse_at(age, 190.0f, 220.0f)) << age;
    }
    SCOPED_TRACE(age);
    EXPECT_EQ(p.life(), 40 - age);
    EXPECT_EQ(p.alpha(), f.alpha);
  }
  EXPECT_EQ(pulse_at(1, 190.0f, 220.0f), 210) << "190 + (30 sin 20 + 30) / 2";
  // A life of 0 is still a live frame, drawn at alpha 0; the 41st update removes the instance.
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(ShimmerLayers, TheEndRequestLeavesSixteenFramesButTheFadeInWins) {
  const EffectObject effect = spawn(0, 0);
  step(3);
  request_end(effect);
  step();
  EXPECT_FALSE(end_requested(effect));
  // The request cuts the life to 16 and the same update counts it down, hence 15. The fade-out
  // alone would give 15 x 16 = 240 here, so the 79 expected below shows which fade is applied
  // last.
  EXPECT_EQ(part(effect).life(), 15);
  EXPECT_EQ(part(effect).alpha(), 4 * 16 + 15) << "the fade-in wins below age 16";
  step(15);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(ShimmerLayers, TheAgeStartsAgainPast108000) {
  const EffectObject effect = spawn(0, 0);
  const Effect75Part p = part(effect);
  // Jumping the age skips the fade-in, so the alpha keeps its spawn value of 0: outside the two
  // fades an update leaves it alone. The life of 1000 keeps the fade-out away.
  p.age() = 107999;
  step();
  EXPECT_EQ(p.age(), 108000);
  EXPECT_EQ(p.alpha(), 0) << "the fade-in is over";
  step();
  // The restarted age falls in the fade-in range again, which gives 16 x 0 + 15 = 15.
  EXPECT_EQ(p.age(), 0);
  EXPECT_EQ(p.alpha(), 15);
}

// New targets: each current value moves half way there a frame (this cartridge's easing),
// the scrolls by twice the new speeds, the pulse between the new levels.
TEST_F(ShimmerLayers, TheSpeedsAndLevelsEaseTowardsTheirTargets) {
  const EffectObject effect = spawn(0, 0);
  const Effect75Part p = part(effect);
  const ShimmerEased t = p.targets();
  t.layer0_speed_s() = 3.0f;
  t.layer0_speed_t() = 0.0f;
  t.layer1_speed_s() = -4.0f;
  t.layer1_speed_t() = 2.25f;
  t.pulse_low() = 100.0f;
  t.pulse_high() = 240.0f;
  // One update eases first, then scrolls and pulses with the eased values. Layer 0's speed goes
  // from 1 to 1 + (3 - 1) / 2 = 2 and its scroll moves by 2 x 2 = 4; scrolling before easing would
  // give 2.
  step();
  EXPECT_EQ(p.layer0_speed_s(), 2.0f);
  EXPECT_EQ(p.layer0_speed_t(), static_cast<float>(0.9f * 0.5));
  EXPECT_EQ(p.layer1_speed_s(), -3.0f);
  EXPECT_EQ(p.layer1_speed_t(), 1.75f);
  EXPECT_EQ(p.pulse_low(), 145.0f);
  EXPECT_EQ(p.pulse_high(), 230.0f);
  EXPECT_EQ(p.layer0_s(), 4.0f);
  EXPECT_EQ(p.layer1_s(), 250.0f) << "-6 wraps to 250";
  EXPECT_EQ(p.layer1_t(), 3.5f);
  EXPECT_EQ(p.pulse(), pulse_at(1, 145.0f, 230.0f));
  step();
  EXPECT_EQ(p.layer0_speed_s(), 2.5f);
  // The second update eases the speed from 2 to 2.5, so the scroll goes from 4 to 4 + 5 = 9.
  EXPECT_EQ(p.layer0_s(), 9.0f);
  EXPECT_EQ(p.layer1_s(), 243.0f);
  EXPECT_EQ(p.pulse_low(), 122.5f);
  EXPECT_EQ(p.pulse(), pulse_at(2, 122.5f, 235.0f));
}

// Layer 1 falls 4 texels a frame and wraps below 0; layer 0 rises 2 and keeps 256 itself.
TEST_F(ShimmerLayers, TheScrollsStayWithin256Texels) {
  const EffectObject effect = spawn(0, 0);
  const Effect75Part p = part(effect);
  step();
  EXPECT_EQ(p.layer0_s(), 2.0f);
  EXPECT_EQ(p.layer1_s(), 252.0f);
  // These positions make the next update land exactly on the limits: 254 + 2 = 256 and 4 - 4 = 0.
  // The update after that passes them, and 258 becomes 2 while -4 becomes 252.
  p.layer0_s() = 254.0f;
  p.layer1_s() = 4.0f;
  step();
  EXPECT_EQ(p.layer0_s(), 256.0f) << "exactly 256 stays";
  EXPECT_EQ(p.layer1_s(), 0.0f) << "exactly 0 stays";
  step();
  EXPECT_EQ(p.layer0_s(), 2.0f);
  EXPECT_EQ(p.layer1_s(), 252.0f);
}

// The depth from the point's view z (the camera's matrix is the identity here) and w.
TEST_F(ShimmerLayers, ItsRenderTakesItsDepthFromTheCamerasView) {
  // The expected depth is z + 5000, truncated after the addition and held within 0 to 10000. For
  // -4999.5 the sum 0.5 gives 0, whereas truncating z first would give 1. A w between the near
  // bounds gives 0; outside them the z is not divided by w, as 0.5 and 2.0 both give 5100.
  const struct {
    float z, w;
    int32_t depth;
  } cases[] = {
      {100.7f, 1.0f, 5100}, {-6000.0f, 1.0f, 0},  {8000.0f, 1.0f, 10000}, {-4999.5f, 1.0f, 0},
      {100.0f, 1.5f, 0},    {100.0f, 2.0f, 5100}, {100.0f, 0.5f, 5100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.z);
    SCOPED_TRACE(c.w);
    cameras(rdram, 0).projection().m(3, 3) = c.w;
    const EffectObject effect = spawn(0, 0, 1.0f, c.z);
    const DrawQueueEntry entry = call::effect_75_render(rdram, effect);
    EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
    EXPECT_EQ(entry.argument(), effect.address());
    EXPECT_EQ(entry.draw_function(), call::effect_75_appendGfx.address);
    // Queues the same object again with the expected depth, negated, and compares the keys, so the
    // test need not know how a key is encoded.
    const DrawQueueEntry same = queue_effect_draw(rdram, effect, {17, -c.depth, 0});
    EXPECT_EQ(entry.depth_key(), same.depth_key());
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(ShimmerLayers, TheDrawSetsBothLayersWindowsAndTheKindsList) {
  for (const int32_t kind : {0, 1}) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(kind, 0, 2.0f);
    const Effect75Part p = part(effect);
    p.layer0_s() = 10.25f;  // 41 quarter texels
    p.layer0_t() = 3.5f;    // 14
    p.layer1_s() = 255.9f;  // 1023
    p.layer1_t() = 0.0f;
    p.pulse() = 0x1D2;  // the low byte is drawn
    p.env(0) = 1;
    p.env(1) = 2;
    p.env(2) = 3;
    p.alpha() = 200;
    p.env_alpha_factor() = 128;  // 200 x 128 / 255 = 100
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_75_appendGfx(rdram, effect);

    std::vector<gbi::Command> expected = opening(effect);
    // This matrix is pushed and loaded, and the camera's facing matrix is then multiplied into it
    // without a push, so the single pop at the end restores the stack.
    expected.push_back({0xDA380002, matrix_slot(0)});
    expected.push_back({0xDA380001, kFacing});
    expected.push_back({0xFA000000, 0x00B4DCD2});
    expected.push_back({0xFB000000, 0x01020364});
    expected.push_back({0xDE000000, kSetupList});
    // Each window spans 63 texels, or 252 quarter texels, from its scroll position. Tile 0 runs
    // from (41, 14) to (293, 266), which is 0x125 and 0x10A.
    expected.push_back({0xF202900E, 0x0012510A});
    // Tile 1 starts at 1023, since 255.9 x 4 = 1023.6 is truncated, and ends at 1275, or 0x4FB.
    // The end may pass 1023 without wrapping.
    expected.push_back({0xF23FF000, 0x014FB0FC});
    expected.push_back({0xDE000000, kShapeLists[kind]});
    expected.push_back({0xD8380002, 0x40});
    EXPECT_EQ(commands(), expected);

    // Kind 1 turns the shape half round the view axis.
    const float turn = kind == 1 ? -1.0f : 1.0f;
    const FixedMatrix m(rdram, matrix_slot(0));
    EXPECT_NEAR(m.element(0, 0), 2.0f * turn, 2e-3f);
    EXPECT_NEAR(m.element(1, 1), 2.0f * turn, 2e-3f);
    EXPECT_NEAR(m.element(2, 2), 2.0f, 2e-3f);
    EXPECT_NEAR(m.element(3, 0), kX, 2e-3f);
    EXPECT_NEAR(m.element(3, 1), kY, 2e-3f);
    EXPECT_NEAR(m.element(3, 2), kZ, 2e-3f);

    // A negative factor divides with its sign: -100, whose low byte is drawn.
    p.env_alpha_factor() = -128;
    // Rewinding only the list head makes commands() start at this second draw. The matrix slot
    // count runs on, which does not matter because only the environment colour is compared.
    data::display_list_head(rdram) = testing::kEffectList;
    call::effect_75_appendGfx(rdram, effect);
    EXPECT_EQ(commands()[5], (gbi::Command{0xFB000000, 0x0102039C}));
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(ShimmerLayers, TheWorldPassDrawsItAfterItsFirstUpdate) {
  spawn(1, 0);
  // A fresh instance draws nothing until it has been updated once, so the empty frame must be
  // checked before the step.
  EXPECT_TRUE(draw_frame().empty());
  step();
  size_t shapes = 0;
  for (const gbi::Command& c : draw_frame())
    shapes += c == gbi::Command{0xDE000000, kShapeLists[1]} ? 1 : 0;
  EXPECT_EQ(shapes, 1u);
}

}  // namespace
}  // namespace shimmer_layers_test
}  // namespace game

// The screen ripple (effect 0x5d) spawned through the effect system from its overlay on a
// test cartridge: the entry's record and cleared lattice, the alpha's fade in and out,
// the wave (its source row, the velocity and height steps, checked against a model of
// the lattice worked out apart from the code), the end request, and the draw: the copy
// of the picture in forty strips, the mesh modes, the frustum, and the cells with their
// corners pushed by the heights.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "boot_core/graphics.h"
#include "calls/effect_overlays.h"
#include "data/boot_core.h"
#include "effect_fixture.h"
#include "effect_overlays/screen_ripple.h"
#include "game_data/effect_spawn.h"
#include "system_library/frame_buffers.h"

namespace game {
namespace screen_ripple_test {
namespace {

// The wave's factors on this cartridge.
constexpr double kStiffness = 0.25, kDamping = 0.5, kSpeed = 0.5;
// The draw copies the picture from the first address to the second and then draws it back. SetUp
// stores the second as the depth buffer, so that memory holds the copy while the mesh is drawn.
constexpr uint32_t kFrameBuffer = 0x80200000, kCopyBuffer = 0x80000400;

// The lattice as the update steps it, apart from the code: 19 x 13 heights and
// velocities, the border left at 0.
struct Lattice {
  // The types are part of the model: a height that leaves -128 to 127 wraps when it is narrowed,
  // so 100 + 60 is stored as -96.
  int8_t h[19][13] = {};
  int16_t v[19][13] = {};
  // One update has a fixed order: the source row, then every velocity, then every height. f is the
  // alpha of this same update divided by 255.
  void step(int32_t age, int32_t life, float f, const std::function<float(float)>& sine) {
    // Row 6 is overwritten in each step by a sine that repeats every 18 points, since 18 x 20 is
    // 360 degrees. At age 1 the alpha is 31, so point 2 gets -64 x sin(20) x 31 / 255 = -2.66,
    // truncated to -2.
    for (int i = 1; i <= 17; ++i)
      h[i][6] = static_cast<int8_t>(static_cast<int32_t>(-64.0f * sine(static_cast<float>((age - i) * -20)) * f));
    for (int i = 1; i <= 17; ++i)
      for (int j = 1; j <= 11; ++j) {
        // Straight neighbours weigh 1, diagonal ones 0.5 and the point itself -4. A lone height of
        // 8 with no velocity gives l = -32, then a = -32 - 32 x 0.25 = -40, a velocity of -20 and,
        // after the last pass, a height of 8 - 10 = -2.
        const float l =
            static_cast<float>(h[i - 1][j] + h[i + 1][j] + h[i][j - 1] + h[i][j + 1] - 4 * h[i][j]) +
            0.5f * static_cast<float>(h[i - 1][j - 1] + h[i - 1][j + 1] + h[i + 1][j - 1] + h[i + 1][j + 1]);
        const double a =
            static_cast<double>(v[i][j]) +
            (static_cast<double>(l) - static_cast<double>(4.0f * static_cast<float>(h[i][j])) * kStiffness);
        // The sum loses its fraction before the damping and the product loses its own after it,
        // both towards zero: -5.5 becomes -5, then -2.5 becomes -2.
        const auto a16 = static_cast<int16_t>(static_cast<int32_t>(a));
        v[i][j] = static_cast<int16_t>(static_cast<int32_t>(a16 * kDamping));
        // The fade scales the height inside the velocity loop, so points visited later read
        // neighbours that are already scaled. Moving this to a pass of its own would change the
        // result.
        if (life < 32)
          h[i][j] = static_cast<int8_t>(static_cast<int32_t>(static_cast<float>(h[i][j]) * f));
      }
    // Heights move only after all velocities are known. The source row moves too, so what is
    // compared there is the sine plus half its velocity.
    for (int i = 1; i <= 17; ++i)
      for (int j = 1; j <= 11; ++j)
        h[i][j] = static_cast<int8_t>(static_cast<int32_t>(h[i][j] + v[i][j] * kSpeed));
  }
};

// The fade in wins while the two overlap. With a duration of 40 the life falls below 32 at age 9,
// yet the alpha climbs to 255 at age 15 and only then drops, to 8 x 24 = 192 at age 16.
int32_t expected_alpha(int32_t age, int32_t life) {
  if (age < 16)
    return 16 * age + 15;
  return life < 32 ? 8 * life : 255;
}

class ScreenRipple : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kScreenRippleEffectId, kScreenRippleSection.value, call::effect_5d_main.address);
    overlay_double(data::screen_ripple_stiffness.address, kStiffness);
    overlay_double(data::screen_ripple_damping.address, kDamping);
    overlay_double(data::screen_ripple_speed.address, kSpeed);
    data::drawn_frame_buffer(rdram) = kFrameBuffer;
    data::depth_buffer(rdram) = kCopyBuffer;
  }
  EffectObject spawn(int32_t duration) {
    return EffectObject(rdram, effects::spawn_effect_5d(rdram, 2, 1.0f, 2.0f, 3.0f, 1.0f, duration));
  }
  // The result is a view of guest memory, not a snapshot: tests keep one across updates and write
  // through it before a draw.
  Effect5DData part(EffectObject effect) const { return effect_part<Effect5DData>(rdram, effect, 0); }
  // A failed ASSERT leaves only this helper, so the calling test goes on to its next frame.
  void expect_lattice(const Effect5DData& p, const Lattice& model) const {
    for (int i = 0; i < 19; ++i)
      for (int j = 0; j < 13; ++j) {
        ASSERT_EQ(p.height(ripple_point(i, j)), model.h[i][j]) << i << "," << j;
        ASSERT_EQ(p.velocity(ripple_point(i, j)), model.v[i][j]) << i << "," << j;
      }
  }
};

TEST_F(ScreenRipple, TheEntryFillsTheRecordAndClearsTheLattice) {
  // Durations of 0 and below stand for an effect held until it is asked to end, and are recorded
  // as a life of 1000.
  for (const auto& [duration, life] : {std::pair{120, 120}, std::pair{1, 1}, std::pair{0, 1000}, std::pair{-1, 1000}}) {
    SCOPED_TRACE(duration);
    const EffectObject effect = spawn(duration);
    ASSERT_EQ(effect.address(), spawned().address());
    EXPECT_EQ(effect.effect_id(), kScreenRippleEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect5DData p = part(effect);
    EXPECT_EQ(p.kind(), 2);
    EXPECT_EQ(p.x(), 1.0f);
    EXPECT_EQ(p.y(), 2.0f);
    EXPECT_EQ(p.z(), 3.0f);
    EXPECT_EQ(p.life(), life);
    EXPECT_EQ(p.age(), 0);
    EXPECT_EQ(p.scale(), 1.0f);
    EXPECT_EQ(p.tint(0), 10);
    EXPECT_EQ(p.tint(1), 110);
    EXPECT_EQ(p.tint(2), 255);
    EXPECT_EQ(p.alpha(), 0);
    EXPECT_EQ(p.second_colour(0), 190);
    EXPECT_EQ(p.second_colour(1), 220);
    EXPECT_EQ(p.second_colour(2), 255);
    // Every point is checked, the border included, because the update reads the border as
    // neighbours but never steps it in the model.
    for (int32_t k = 0; k < kRipplePoints; ++k) {
      ASSERT_EQ(p.height(k), 0) << k;
      ASSERT_EQ(p.velocity(k), 0) << k;
    }
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_5d_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_5d_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// A duration of 40: the wave and the alpha frame by frame, against the model; the fade
// damps the lattice in the last 32 frames; the 41st update ends it.
TEST_F(ScreenRipple, TheWaveRunsFromItsSourceRowAndTheAlphaFadesInAndOut) {
  const EffectObject effect = spawn(40);
  const Effect5DData p = part(effect);
  Lattice model;
  // The model borrows only the sine from the program; the lattice arithmetic stays its own.
  const auto sine = [&](float a) { return sin_deg(a); };
  for (int32_t age = 1; age <= 40; ++age) {
    SCOPED_TRACE(age);
    step();
    const int32_t life = 40 - age, alpha = expected_alpha(age, life);
    EXPECT_EQ(p.life(), life);
    EXPECT_EQ(p.age(), age);
    ASSERT_EQ(p.alpha(), alpha);
    // The model takes the alpha just checked, so a wrong alpha stops the test above before it can
    // show up as a lattice mismatch.
    model.step(age, life, static_cast<float>(alpha) / 255.0f, sine);
    expect_lattice(p, model);
    if (age == 20) {
      int32_t moving = 0;
      for (int i = 1; i <= 17; ++i)
        moving += p.height(ripple_point(i, 3)) != 0 ? 1 : 0;
      EXPECT_GT(moving, 0) << "the wave has spread three rows from its source";
    }
  }
  // A life of 0 is still a live effect, with an alpha of 0; it takes one more update to free it.
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(ScreenRipple, TheEndRequestLeaves32FramesOfFade) {
  const EffectObject effect = spawn(0);
  const Effect5DData p = part(effect);
  // Twenty updates pass the fade in and leave the life at 1000, which shows that a held effect
  // does not count down.
  step(20);
  EXPECT_EQ(p.life(), 1000);
  EXPECT_EQ(p.alpha(), 255);
  request_end(effect);
  step();
  EXPECT_FALSE(end_requested(effect));
  // The update that takes the request also counts once, from 32 to 31, hence the alpha of 8 x 31 =
  // 248.
  EXPECT_EQ(p.life(), 31);
  EXPECT_EQ(p.alpha(), 248);
  step(31);
  EXPECT_EQ(p.alpha(), 0);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(ScreenRipple, TheRenderQueuesAFacingTaskAHundredDeepLeftUnmarked) {
  const EffectObject effect = spawn(5);
  const DrawQueueEntry entry = call::effect_5d_render(rdram, effect);
  EXPECT_EQ(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_5d_appendGfx.address);
  // The expected key comes from a second task queued here with the wanted depth, so the test does
  // not depend on how keys are computed.
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 100, 0, false}).depth_key());
}

// One frame's 3054 commands: the copy, the modes, the frustum, the 216 cells, the close.
TEST_F(ScreenRipple, TheDrawCopiesThePictureAndDrawsItBackThroughTheMesh) {
  const EffectObject effect = spawn(0);
  const Effect5DData p = part(effect);
  p.alpha() = 0x81;
  p.tint(0) = 0x12;
  // Four different heights around one cell, both extremes of the type among them, expose swapped
  // corners and lost signs.
  p.height(ripple_point(5, 7)) = 9;
  p.height(ripple_point(6, 7)) = -3;
  p.height(ripple_point(5, 8)) = 127;
  p.height(ripple_point(6, 8)) = -128;
  // The camera is not 0, so that the close must pick its matrix by index.
  data::current_camera_id(rdram) = 2;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_5d_appendGfx(rdram, effect);
  const std::vector<gbi::Command> list = commands();
  // The total is 4 to open, 40 x 11 for the strips, 12 for the modes, 216 x 12 for the cells and 6
  // to close.
  ASSERT_EQ(list.size(), 3054u);

  std::vector<gbi::Command> head = opening(effect);
  head.push_back({0xFF10013F, kCopyBuffer});
  head.push_back({0xDE000000, 0x09000528});
  EXPECT_EQ(std::vector<gbi::Command>(list.begin(), list.begin() + 4), head);
  // A strip is six rows of 320 two-byte pixels, 3840 bytes, and its screen position is in quarter
  // pixels. Strip 39 starts at 24 x 39 = 936, row 234, and ends on row 239, the last of the
  // picture.
  for (uint32_t n : {0u, 1u, 39u}) {
    SCOPED_TRACE(n);
    const std::vector<gbi::Command> strip = {
        {0xFD10013F, kFrameBuffer + 3840 * n},
        {0xF510A000, 0x07000000},
        {0xE6000000, 0},
        {0xF4000000, 0x074FC014},
        {0xE7000000, 0},
        {0xF510A000, 0},
        {0xF2000000, 0x004FC014},
        {0xE44FC000 | (20 + 24 * n), 24 * n},
        {0xE1000000, 0},
        {0xF1000000, 0x10000400},
        {0xE7000000, 0},
    };
    const auto at = list.begin() + 4 + 11 * n;
    EXPECT_EQ(std::vector<gbi::Command>(at, at + 11), strip);
  }
  // The roles of the buffers turn round here: the picture is the target again and the copy becomes
  // the texture.
  const std::vector<gbi::Command> modes = {
      {0xFF10013F, kFrameBuffer},
      {0xFA000000, 0x126EFF40},  // alpha 0x81 >> 1
      {0xE3000A01, 0},
      {0xFC357E6A, 0xFFFCF87C},
      {0xFD10013F, kCopyBuffer - 0x80000000},
      {0xE200001C, 0x0F0A4300},
      {0xE3000C00, 0x00080000},
      {0xE3001201, 0x00002000},
      {0xDA380007, matrix_slot(0)},
      {0xD9FDF9FF, 0},
      {0xD9FFFFFF, 0x00200004},
      {0x01010020, 0x09000428},
  };
  const size_t mesh = 4 + 440;
  EXPECT_EQ(std::vector<gbi::Command>(list.begin() + mesh, list.begin() + mesh + 12), modes);
  EXPECT_EQ(data::matrix_slot_count(rdram), 1);
  // The frustum (-80, 80, 60, -60, 160, 640): x scale 2n / (r - l) = 2, y 2n / (t - b) = -8 / 3.
  const FixedMatrix frustum(rdram, matrix_slot(0));
  EXPECT_NEAR(frustum.element(0, 0), 2.0f, 1e-3f);
  // The negative scale makes y grow downwards, as the rows of the picture do.
  EXPECT_NEAR(frustum.element(1, 1), -8.0f / 3.0f, 1e-3f);
  EXPECT_NEAR(frustum.element(2, 3), -1.0f, 1e-3f);

  // A cell's twelve commands from its xL, xR, yT, yB, corner group, line and corner heights.
  const auto cell = [&](uint32_t xl, uint32_t xr, uint32_t yt, uint32_t yb, uint32_t g, uint32_t line,
                        std::array<int32_t, 4> h) {
    // Positions are given in pixels and written in quarters. The load includes both edges, so a
    // 16-pixel cell needs 17 two-byte texels, 34 bytes or 5 eight-byte words, and a 20-pixel one
    // needs 6. Heights are added as signed numbers before the cast, so a negative one lowers y
    // without spilling into the x half.
    return std::vector<gbi::Command>{
        {0xF5100000 | line << 9, 0x07098260},
        {0xE6000000, 0},
        {0xF4000000 | (4 * xl) << 12 | 4 * yt, 0x07000000 | (4 * xr) << 12 | 4 * yb},
        {0xE7000000, 0},
        {0xF5100000 | line << 9, 0x00098260},
        {0xF2000000, (4 * xr + 60) << 12 | (4 * yb + 60)},
        {0x02180000 | 2 * g, (4 * xl) << 16 | static_cast<uint32_t>(static_cast<int32_t>(4 * yt) + h[0])},
        {0x02180000 | 2 * (g + 1), (4 * xr) << 16 | static_cast<uint32_t>(static_cast<int32_t>(4 * yt) + h[1])},
        {0x02180000 | 2 * (g + 2), (4 * xl) << 16 | static_cast<uint32_t>(static_cast<int32_t>(4 * yb) + h[2])},
        {0x02180000 | 2 * (g + 3), (4 * xr) << 16 | static_cast<uint32_t>(static_cast<int32_t>(4 * yb) + h[3])},
        {0x06000000 | 2 * g << 16 | 2 * (g + 3) << 8 | 2 * (g + 1), 2 * g << 16 | 2 * (g + 2) << 8 | 2 * (g + 3)},
        {0xE7000000, 0},
    };
  };
  // c counts the 12 cells down and r the 18 across, with r running fastest. Cell (7, 5) is number
  // 131 and starts at command 456 + 12 x 131 = 2028.
  const auto cell_at = [&](uint32_t c, uint32_t r) {
    const auto at = list.begin() + static_cast<long>(mesh + 12 + 12 * (18 * c + r));
    return std::vector<gbi::Command>(at, at + 12);
  };
  EXPECT_EQ(cell_at(0, 0), cell(12, 32, 20, 40, 12, 6, {0, 0, 0, 0})) << "a corner reaches 4 further";
  EXPECT_EQ(cell_at(0, 5), cell(96, 112, 20, 40, 8, 5, {0, 0, 0, 0}));
  EXPECT_EQ(cell_at(7, 17), cell(288, 308, 136, 152, 4, 6, {0, 0, 0, 0}));
  // An inner cell starts at x = 16 + 16 x 5 = 96 and y = 24 + 16 x 7 = 136. Its lattice points
  // take r first and c second, the reverse of the arguments here.
  EXPECT_EQ(cell_at(7, 5), cell(96, 112, 136, 152, 0, 5, {9, -3, 127, -128}))
      << "heights (5, 7), (6, 7), (5, 8), (6, 8) in quarter pixels";
  EXPECT_EQ(cell_at(11, 17), cell(288, 308, 200, 220, 12, 6, {0, 0, 0, 0}));

  // The close makes the picture the target once more and reloads the matrix of camera 2, 64 bytes
  // per camera, in place of the frustum.
  const std::vector<gbi::Command> close = {
      {0xFF10013F, kCopyBuffer},
      {0xDE000000, 0x09000570},
      {0xFF10013F, kFrameBuffer},
      {0xE7000000, 0},
      {0xDA380007, testing::kEffectPool + 0x30 + 64 * 2},
      {0xE7000000, 0},
  };
  EXPECT_EQ(std::vector<gbi::Command>(list.end() - 6, list.end()), close);
}

}  // namespace
}  // namespace screen_ripple_test
}  // namespace game

// The stage overlay's easing, its commands, its extra routine and the blinking marker.

#include "boot_core/stage_fx.h"

#include <gtest/gtest.h>

#include <vector>

#include "boot_core_testing/game_data.h"
#include "data/boot_core.h"
#include "game_data/display_list.h"
#include "guest/testing/guest_test.h"
#include "system_library/frame_buffers.h"

namespace game {
namespace stage_fx_test {
namespace {

using guest::addr_t;

constexpr addr_t kList = 0x80300000;
constexpr addr_t kExtraRoutine = 0x80400000;
// Plain functions stand in for guest routines and cannot reach the fixture, so their state lives
// in these globals, which SetUp clears before each test.
int32_t game_mode = 0;
int extra_calls = 0;

void fake_get_game_mode(uint8_t*, recomp_context* ctx) { ctx->r2 = game_mode; }
void extra_routine(uint8_t*, recomp_context*) { ++extra_calls; }

class StageFxTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    status = test_data::install_game_status(rdram);
    test_data::install_trigonometry_tables(rdram);
    recomp::overlays::replace_function(0x80033528, fake_get_game_mode);
    recomp::overlays::replace_function(kExtraRoutine, extra_routine);
    game_mode = 0;
    extra_calls = 0;
    // K1 to K5, of the tests' choosing.
    data::stage_fx_ease_a(rdram) = 0.25;
    data::stage_fx_ease_b(rdram) = 0.5;
    // K3 is a strict upper limit on a: the 2.0 that reset leaves is drawn, exactly 10.0 is not.
    data::stage_fx_visible_below(rdram) = 10.0;
    data::stage_fx_scale_offset(rdram) = 2.0;
    data::stage_fx_scale_factor(rdram) = 3.0;
    data::drawn_frame_buffer(rdram) = 0x80250000;
    stage_fx_reset(rdram);
    // With controller 0 present the marker stays off, so draw() returns the overlay's words alone.
    status.controller_bits() = 1;
  }

  // Rewinds the list head to kList, draws once and returns the words up to the new head. Each call
  // also eases the current values one step, so the number of calls matters to a test.
  std::vector<uint32_t> draw() {
    data::display_list_head(rdram) = kList;
    stage_fx_draw(rdram);
    std::vector<uint32_t> words;
    for (addr_t a = kList; a < data::display_list_head(rdram); a += 4)
      words.push_back(guest::load<uint32_t>(rdram, a));
    return words;
  }

  GameStatusRecord status{nullptr, 0};
};

TEST_F(StageFxTest, TheOverlayIsDrawnWithItsGreyWhileSmallerThanTheLimit) {
  // The grey is 255 x (1 - b), truncated, in three channels with full alpha: b = 0.5 gives 127.5,
  // hence 0x7F.
  struct Case {
    float b;
    uint32_t grey;
  } cases[] = {{0.0f, 0xFFFFFFFF}, {1.0f, 0x000000FF}, {0.5f, 0x7F7F7FFF}};
  for (const Case& c : cases) {
    stage_fx_set_b_now(rdram, c.b);
    const std::vector<uint32_t> words = draw();
    // The frame buffer goes in by physical address, 0x80250000 as 0x00250000. The 0x40-byte pop
    // near the end takes the pushed model matrix off again, which keeps the matrix stack level.
    const std::vector<uint32_t> expected = {0xE7000000, 0,
                                            0xFF10013F, 0x00250000,
                                            0xDE000000, 0x800760C0,
                                            0xDA380007, data::kStageFxProjection,
                                            0xDA380002, data::kStageFxModel,
                                            0xFA000000, c.grey,
                                            0xDE000000, 0x80076078,
                                            0xD8380002, 0x40,
                                            0xE7000000, 0};
    EXPECT_EQ(words, expected) << c.b;
  }
  // Below K4 + 1 the scale is 1 x K5: the model matrix's diagonal holds 3.0 and its
  // translation z -320, in 16.16 fixed point.
  const uint32_t integer_00_01 = guest::load<uint32_t>(rdram, data::kStageFxModel);
  EXPECT_EQ(integer_00_01 >> 16, 3u);
  // The sixteen integer halves fill the matrix's first 32 bytes, two to a word, so offset 0x1C
  // holds elements [3][2] and [3][3].
  const uint32_t integer_32_33 = guest::load<uint32_t>(rdram, data::kStageFxModel + 0x1C);
  EXPECT_EQ(integer_32_33 >> 16, 0xFEC0u);  // -320
  EXPECT_EQ(integer_32_33 & 0xFFFF, 1u);
}

TEST_F(StageFxTest, CurrentValuesEaseTowardTheirTargets) {
  // Each draw adds K times the distance left: a goes 2 + 4 x 0.25 = 3, then 3 + 3 x 0.25 = 3.75.
  stage_fx_set_target_a(rdram, 6.0f);  // from 2: d = 4, K1 = 0.25
  stage_fx_set_target_b(rdram, 1.0f);  // from 0: d = 1, K2 = 0.5
  draw();
  EXPECT_EQ(data::stage_fx_a(rdram), 3.0f);
  EXPECT_EQ(data::stage_fx_b(rdram), 0.5f);
  draw();
  EXPECT_EQ(data::stage_fx_a(rdram), 3.75f);
  EXPECT_EQ(data::stage_fx_b(rdram), 0.75f);
  // This moves the target too. With 6.0 still the target, the next draw would ease a to 2.625.
  stage_fx_set_a_now(rdram, 1.5f);
  draw();
  EXPECT_EQ(data::stage_fx_a(rdram), 1.5f);
  EXPECT_EQ(data::stage_fx_target_a(rdram), 1.5f);
}

TEST_F(StageFxTest, AtTheLimitOnlyTheExtraRoutineAndTheMarkerRun) {
  stage_fx_set_a_now(rdram, 10.0f);
  stage_fx_set_draw_routine(rdram, kExtraRoutine);
  // The extra routine writes no words, so an empty list shows that the overlay itself was skipped.
  EXPECT_TRUE(draw().empty());
  EXPECT_EQ(extra_calls, 1);

  // The marker: no controller 0, in game mode 16, 2, or during the demo.
  status.controller_bits() = 0;
  for (const int32_t mode : {16, 2, 5}) {
    game_mode = mode;
    // Mode 5 gets the marker only through the demo state; after the loop the same mode without a
    // demo draws nothing.
    status.demo_state() = mode == 5 ? 1 : 0;
    std::vector<uint32_t> alphas;
    for (uint16_t counter = 0; counter < 26; ++counter) {
      status.step_counter() = counter;
      const std::vector<uint32_t> words = draw();
      ASSERT_EQ(words.size(), 8u);
      EXPECT_EQ(words[0], 0xDE000000u);
      EXPECT_EQ(words[1], 0x800760C0u);
      EXPECT_EQ(words[3], 0x80077140u);
      EXPECT_EQ(words[4], 0xFA000000u);
      EXPECT_EQ(words[7], 0x800771E8u);
      alphas.push_back(words[5] & 0xFF);
      EXPECT_EQ(words[5] & 0xFFFFFF00, 0xFF201000u);
    }
    // Alpha is the counter modulo 24, times 32, capped at 255: 7 gives 224, 8 would give 256 and
    // is capped, 24 starts again at 0.
    const std::vector<uint32_t> expected = {0,   32,  64,  96,  128, 160, 192, 224, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0,   32};
    EXPECT_EQ(alphas, expected);
  }
  game_mode = 5;
  status.demo_state() = 0;
  EXPECT_TRUE(draw().empty());
  stage_fx_reset(rdram);
  EXPECT_EQ(data::stage_fx_draw_routine(rdram), 0u);
  EXPECT_EQ(data::stage_fx_a(rdram), 2.0f);
}

}  // namespace
}  // namespace stage_fx_test
}  // namespace game

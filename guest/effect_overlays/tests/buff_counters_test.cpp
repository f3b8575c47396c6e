// The partner buff counters (effect 0x7f) spawned through the effect system from their
// overlay on a test cartridge: hidden or shown by kind, the counters' fade in, step up,
// steps down and fade out on the frames their states give, targets below 0 taken as 0,
// kind 1's random targets every 30 frames, the trap of a state past the switch's table,
// the life and the end request; and the interface pass's commands: icons and digits
// packed from the left, the incoming digit of a step, the scissor back on the viewport,
// nothing at all while hidden, and a rectangle cut at the screen's edge.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/buff_counters.h"
#include "game_data/effect_spawn.h"
#include "data/game_data.h"

namespace game {
namespace buff_counters_test {
namespace {

// The overlay's data on this cartridge: digit 0 draws nothing.
constexpr uint32_t kSetupList = 0x09000000;
uint32_t digit_list(int32_t d) { return d == 0 ? 0u : 0x09000800u + 0x40u * static_cast<uint32_t>(d); }
constexpr int8_t kIncoming[12] = {100, 90, 80, 50, 60, 70, 80, 90, 100, 110, 120, 100};
constexpr int8_t kCurrent[12] = {100, 104, 110, 120, 110, 100, 90, 80, 90, 100, 100, 100};
constexpr int8_t kOffsets[12] = {0, -1, -1, -2, -1, 0, 1, 2, 1, 0, 0, 0};

class BuffCounters : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kBuffCountersEffectId, kBuffCountersSection.value, 0xE011A000, call::partner_buff_main.address);
    overlay_word(data::partner_buff_setup_list.address, kSetupList);
    for (int32_t d = 0; d < 10; ++d)
      overlay_word(data::partner_buff_digit_lists.address + 4u * static_cast<uint32_t>(d), digit_list(d));
    const auto bytes = [](const int8_t (&t)[12]) {
      std::vector<uint8_t> out;
      for (int8_t v : t)
        out.push_back(static_cast<uint8_t>(v));
      return out;
    };
    overlay_bytes(data::partner_buff_incoming_sizes.address, bytes(kIncoming));
    overlay_bytes(data::partner_buff_current_sizes.address, bytes(kCurrent));
    overlay_bytes(data::partner_buff_current_offsets.address, bytes(kOffsets));
  }
  // As the battle's start spawns it: all six words 0 but the kind and the life.
  EffectObject spawn(int32_t kind, int32_t life) {
    effects::spawn_partner_buff(rdram, kind, 0, 0, 0, 0, life);
    return spawned();
  }
  PartnerBuffPart part(EffectObject effect) const { return effect_part<PartnerBuffPart>(rdram, effect, 0); }
  // One interface pass from an empty list.
  std::vector<gbi::Command> draw_ui() {
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    draw_effects_ui(rdram);
    return commands();
  }
};

TEST_F(BuffCounters, TheEntryHidesKindZeroAndShowsKindOne) {
  const struct {
    int32_t kind, life, want_life;
    int16_t visible;
  } cases[] = {{0, 0, 1000, 0}, {1, 0, 1000, 1}, {0, 40, 40, 0}, {1, -2, 1000, 1}, {2, 5, 5, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, c.life);
    EXPECT_EQ(effect.effect_id(), kBuffCountersEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const PartnerBuffPart p = part(effect);
    EXPECT_EQ(p.kind(), c.kind);
    EXPECT_EQ(p.visible(), c.visible);
    EXPECT_EQ(p.life(), c.want_life);
    EXPECT_EQ(p.age(), 0);
    for (int32_t i = 0; i < 3; ++i) {
      const PartnerBuffCounter k = p.counter(i);
      EXPECT_EQ(k.alpha(), 0) << i;
      EXPECT_EQ(k.shown(), 0) << i;
      EXPECT_EQ(k.target(), 0) << i;
      EXPECT_EQ(k.state(), 0) << i;
      EXPECT_EQ(k.timer(), 0) << i;
    }
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::partner_buff_update.address);
    EXPECT_EQ(slot.render_world(), call::partner_buff_render.address);
    EXPECT_EQ(slot.render_ui(), call::partner_buff_render_ui.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(BuffCounters, ACounterFadesInStepsUpAndDownAndFadesOutOnItsFrames) {
  const EffectObject effect = spawn(0, 0);
  const PartnerBuffCounter c = part(effect).counter(1);
  c.target() = 3;
  // (updates, alpha, shown, state) after each run of updates.
  const auto expect = [&](int32_t updates, int16_t alpha, int16_t shown, int16_t state) {
    step(updates);
    EXPECT_EQ(c.alpha(), alpha);
    EXPECT_EQ(c.shown(), shown);
    EXPECT_EQ(c.state(), state);
  };
  expect(1, 0, 0, 4);      // the idle update notices the target
  expect(1, 64, 3, 40);    // the number jumps to the target as it fades in
  expect(2, 192, 3, 40);
  expect(1, 255, 3, 0);    // in the 4th update
  c.target() = 7;
  expect(1, 255, 3, 2);
  expect(10, 255, 3, 20);
  EXPECT_EQ(c.timer(), 10);
  expect(1, 255, 7, 0);    // in the 11th update
  EXPECT_EQ(c.timer(), 0);
  c.target() = 5;          // two below: two steps of one
  expect(1, 255, 7, 1);
  expect(11, 255, 6, 0);
  expect(1, 255, 6, 1);    // the idle update between them
  expect(11, 255, 5, 0);
  expect(1, 255, 5, 0);
  c.target() = -4;         // taken as 0
  step();
  EXPECT_EQ(c.target(), 0);
  EXPECT_EQ(c.state(), 1);
  step(11 * 5 + 4);
  EXPECT_EQ(c.shown(), 0);
  EXPECT_EQ(c.state(), 0);
  expect(1, 255, 0, 3);    // number and target 0: the fade out starts
  expect(1, 223, 0, 3);
  expect(6, 31, 0, 3);
  expect(1, 0, 0, 0);      // in the 8th
  expect(5, 0, 0, 0);
  // The other counters stayed idle and hidden.
  EXPECT_EQ(part(effect).counter(0).alpha(), 0);
  EXPECT_EQ(part(effect).counter(2).state(), 0);
  // States the table holds but names no action for do nothing.
  c.state() = 5;
  step();
  EXPECT_EQ(c.state(), 5);
  EXPECT_EQ(c.alpha(), 0);
}

TEST_F(BuffCounters, KindOnePicksRandomTargetsEveryThirtyFrames) {
  const EffectObject effect = spawn(1, 0);
  step(29);
  EXPECT_TRUE(testing::rand_asked().empty());
  step();
  EXPECT_EQ(testing::rand_asked(), (std::vector<int32_t>{4, 4, 4}));
  for (int32_t i = 0; i < 3; ++i)
    EXPECT_EQ(part(effect).counter(i).target(), testing::scripted_answer(4, static_cast<size_t>(i))) << i;
  EXPECT_EQ(part(effect).counter(0).state(), 4) << "the new target fades the counter in the same update";
  step(30);
  EXPECT_EQ(testing::rand_asked().size(), 6u);
}

TEST_F(BuffCounters, ItLivesItsLifeOrSixteenFramesAfterTheEndRequest) {
  EffectObject effect = spawn(0, 3);
  step(3);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
  effect = spawn(0, 0);
  step(100);
  request_end(effect);
  step();
  EXPECT_EQ(part(effect).life(), 15);
  step(15);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(BuffCounters, AStatePastTheTableEndsTheProgram) {
  for (int16_t state : {int16_t{41}, int16_t{-1}}) {
    SCOPED_TRACE(state);
    const EffectObject effect = spawn(0, 0);
    part(effect).counter(2).state() = state;
    // The report goes to standard output, which the child sends on to standard error here.
    EXPECT_EXIT((dup2(STDERR_FILENO, STDOUT_FILENO), step()), ::testing::ExitedWithCode(1),
                "Switch-case out of bounds in partner_buff_update at 0xE011A20C for jump table at 0xE011AC70");
    fxlib::destroy_instance(rdram, effect);
  }
}

// One rectangle's four commands, from the rectangle's corners in quarter pixels.
void rect(std::vector<gbi::Command>& out, uint32_t xl, uint32_t yl, uint32_t xh, uint32_t yh, uint32_t tile,
          uint32_t st, uint32_t steps) {
  out.push_back({0xE4000000 | xh << 12 | yh, tile << 24 | xl << 12 | yl});
  out.push_back({0xE1000000, st});
  out.push_back({0xF1000000, steps});
  out.push_back({0xE7000000, 0});
}

TEST_F(BuffCounters, TheInterfacePassDrawsTheShownCountersPackedFromTheLeft) {
  const EffectObject effect = spawn(0, 0);
  step();
  const PartnerBuffPart p = part(effect);
  CameraRecord camera = cameras(rdram, 0);
  camera.screen_x() = 12;
  camera.screen_y() = 8;
  camera.screen_width() = 296;
  camera.screen_height() = 224;
  // Counter 0 steps down from 5 (timer 3), counter 1 is hidden, counter 2 is half faded
  // with a shown value of -3, drawn as 0, whose list draws nothing.
  const PartnerBuffCounter c0 = p.counter(0), c2 = p.counter(2);
  c0.alpha() = 255;
  c0.shown() = 5;
  c0.target() = 4;
  c0.state() = kBuffCounterSteppingDown;
  c0.timer() = 3;
  c2.alpha() = 100;
  c2.shown() = -3;

  const std::vector<gbi::Command> hidden = draw_ui();
  p.visible() = 1;
  const std::vector<gbi::Command> got = draw_ui();

  std::vector<gbi::Command> want = opening(effect);
  want.push_back({0xDE000000, kSetupList});
  // The icons at x = 20 and 52.
  want.push_back({0xD7001002, 0xFFFFFFFF});
  want.push_back({0xE200001C, 0x00551208});
  want.push_back({0xFCFFFFFF, 0xFFFCF279});
  rect(want, 80, 200, 208, 328, 0, 0x00000400, 0x0400FC00);
  want.push_back({0xD7001202, 0xFFFFFFFF});
  want.push_back({0xE200001C, 0x00504340});
  want.push_back({0xFCFFB3FF, 0xFF64FE7F});
  want.push_back({0xFA000000, 100});
  rect(want, 208, 200, 336, 328, 2, 0x00000400, 0x0400FC00);
  want.push_back({0xD7000002, 0xFFFFFFFF});
  want.push_back({0xE3001001, 0x00000000});
  // Counter 0's digits: the incoming 4 at half size, moved 8 in (trunc(0.5 x 16 + 0.5)),
  // texture step 2048; the current 5 at 120 percent (step 853), moved by -2 across and 2 down.
  want.push_back({0xE200001C, 0x00551208});
  want.push_back({0xFCFFFFFF, 0xFFFCF279});
  want.push_back({0xDE000000, digit_list(4)});
  rect(want, 112, 232, 240, 360, 0, 0x00000400, 0x0800F800);
  want.push_back({0xDE000000, digit_list(5)});
  rect(want, 72, 208, 200, 336, 0, 0x00000400, 0x0355FCAB);
  // Counter 2: its mode alone, digit 0 drawing nothing.
  want.push_back({0xE200001C, 0x00504340});
  want.push_back({0xFCFFB3FF, 0xFF64FE7F});
  want.push_back({0xFA000000, 100});
  // The scissor back on the viewport (12, 8) to (308, 232), in quarter pixels.
  want.push_back({0xED030020, 0x004D03A0});
  want.push_back({0xE7000000, 0});

  ASSERT_GE(got.size(), want.size());
  const std::vector<gbi::Command> ours(got.end() - static_cast<std::ptrdiff_t>(want.size()), got.end());
  for (size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(ours[k].w0, want[k].w0) << k;
    EXPECT_EQ(ours[k].w1, want[k].w1) << k;
  }
  EXPECT_EQ(hidden.size() + want.size(), got.size()) << "hidden, it appends nothing of its own";
  EXPECT_TRUE(std::equal(hidden.begin(), hidden.end(), got.begin(), [](const gbi::Command& a, const gbi::Command& b) {
    return a.w0 == b.w0 && a.w1 == b.w1;
  }));

  // A shown 12 is drawn as 9; stepping up from it there is no eleventh digit to bring in.
  c0.shown() = 12;
  c0.state() = kBuffCounterSteppingUp;
  c0.timer() = 0;
  c2.alpha() = 0;
  std::vector<uint32_t> lists;
  for (const gbi::Command& c : draw_ui())
    if (c.w0 == 0xDE000000)
      lists.push_back(c.w1);
  EXPECT_EQ(lists, (std::vector<uint32_t>{kSetupList, digit_list(9)}));
  EXPECT_TRUE(draw_frame().empty()) << "the world pass queues nothing of it";
}

TEST_F(BuffCounters, ARectangleCutAtTheScreensEdgeMovesItsTextureStart) {
  data::display_list_head(rdram) = testing::kEffectList;
  // From (-3, -2): the corners clamp to 0, s starts 96 in (12 quarter pixels at step 1024,
  // over 128) and t 64 up from 32.0.
  partner_buff_draw_rect(rdram, -3, -2, 2, 1024.0f);
  std::vector<gbi::Command> want;
  rect(want, 0, 0, 116, 120, 2, 0x006003C0, 0x0400FC00);
  const std::vector<gbi::Command> got = commands();
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(got[k].w0, want[k].w0) << k;
    EXPECT_EQ(got[k].w1, want[k].w1) << k;
  }
}

}  // namespace
}  // namespace buff_counters_test
}  // namespace game

// The status bar's frames: the show/hide state machine over scripted frames against a
// small model of its rules, the counting of the shown values, the gate and the suspend
// counter, the display-list words and glyph positions its drawing produces, and the
// coin counter's life.

#include <gtest/gtest.h>

#include <vector>

#include "audio_engine/audio_engine.h"
#include "boot_core_testing/game_data.h"
#include "call_recorder.h"
#include "calls/audio_engine.h"
#include "calls/hud_sprites.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "game_data/status_bar.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"

namespace game {
namespace status_bar_frame_test {
namespace {

using testing::Call;
using testing::CallRecorder;

constexpr guest::addr_t kBar = 0x8010EF58, kStats = 0x8010F290, kPlayer = 0x8010EFC8;
constexpr guest::addr_t kListStart = 0x80300000;

class StatusBarFrameTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection1);
    gs = test_data::install_game_status(rdram);
    gs.intro_chapter() = -1;  // the field's normal play
    for (guest::addr_t a = 0; a < StatusBarRecord::kSize; ++a)
      guest::store<uint8_t>(rdram, kBar + a, 0);
    for (guest::addr_t a = 0; a < 0x20; ++a)
      guest::store<uint8_t>(rdram, kPlayer + 0xB0 + a, 0);
    guest::store<uint32_t>(rdram, kPlayer, 0);
    guest::store<uint8_t>(rdram, kPlayer + 0x15, 0);
    data::display_list_head(rdram) = kListStart;
    for (const uint32_t address :
         {call::hud_element_change_script.address, call::hud_element_set_screen_pos.address,
          call::hud_element_remove_flags.address, call::hud_element_draw_batched.address, call::ui_box_render.address,
          call::sound_start.address, call::status_bar_sparkle_update.address, call::status_bar_sparkle_draw.address,
          call::status_bar_sparkle_spawn.address, call::hud_element_draw.address, call::hud_element_destroy.address,
          call::hud_element_add_flags.address, call::hud_element_tint.address, call::window_setup.address,
          call::window_queue_update_fn.address})
      recorder.stand_in(address);
    recorder.stand_in(call::hud_element_alloc.address, CallRecorder::kNextId);
    recorder.stand_in(call::evt_resolve_int.address, 0);
    bar = status_bar(rdram);
    stats = player_stats(rdram);
    stats.hp() = 10;
    stats.max_hp() = 10;
    stats.fp() = 5;
    stats.max_fp() = 5;
    stats.coins() = 0;
    stats.star_power() = 0;
    stats.star_power_bars() = 0;
    stats.level() = 1;
    bar.pos_x() = kStatusBarX;
  }
  void frame(uint16_t n) {
    gs.step_counter() = n;
    call::status_bar_update_and_draw(rdram);
  }

  CallRecorder recorder;
  GameStatusRecord gs{nullptr, 0};
  StatusBarRecord bar{nullptr, 0};
  PlayerStatsRecord stats{nullptr, 0};
};

// The game's movement rules of the bar, written apart from the code: a value change (not
// pinned) shows the bar for 70 frames; a shown bar slides 10 a frame to y 18 and counts
// its timer there; at 0 it hides unless it waits for a move; a hidden bar slides 5 a
// frame to y -100 and counts idle frames, returning after 240 of them.
struct BarModel {
  int y = -100, state = 1, timer = 0;
  bool wait = false, idle = false;
  void step(bool value_changed, int action) {
    if (value_changed) {
      timer = 70;
      if (state != 0) {
        state = 0;
        wait = false;
      }
    }
    if (state == 0) {
      y += 10;
      if (y <= 17)
        return;
      y = 18;
      if (idle && wait && action != 0)
        timer = 0;
      if (timer != 0) {
        --timer;
        return;
      }
      if (wait && action == 0)
        return;
      state = 1;
      timer = 0;
      idle = false;
    } else {
      y -= 5;
      if (y >= -100)
        return;
      y = -100;
      timer = action != 0 ? 0 : timer + 1;
      if (timer >= 240) {
        timer = 210;
        state = 0;
        wait = true;
        idle = true;
      }
    }
  }
};

TEST_F(StatusBarFrameTest, ShowsAndHidesOverScriptedFramesAsItsRulesSay) {
  bar.pos_y() = kStatusBarHiddenY;
  bar.state() = kStatusBarHidden;
  bar.shown_hp() = 10;
  bar.shown_fp() = 5;
  BarModel model;
  // Frames: an HP loss at frame 3, the player standing, walking for a while, then
  // standing long enough for the idle return, then acting again.
  const PlayerRecord player = player_record(rdram);
  int hp = 10;
  for (uint16_t n = 0; n < 900; ++n) {
    SCOPED_TRACE(n);
    if (n == 3)
      hp = 9;
    const int action = (n >= 120 && n < 200) || n >= 700 ? 1 : 0;
    player.action_state() = static_cast<int8_t>(action);
    stats.hp() = static_cast<int8_t>(hp);
    const bool changed = bar.shown_hp() != hp;
    frame(n);
    model.step(changed, action);
    ASSERT_EQ(bar.pos_y(), model.y);
    ASSERT_EQ(bar.state(), model.state);
    ASSERT_EQ(bar.timer(), model.timer);
    ASSERT_EQ(bar.wait_for_move() != 0, model.wait);
    ASSERT_EQ(bar.shown_by_idle() != 0, model.idle);
  }
  EXPECT_EQ(bar.shown_hp(), 9);
}

TEST_F(StatusBarFrameTest, AnHpLossBringsTheBarInOnItsTwelfthFrame) {
  bar.pos_y() = kStatusBarHiddenY;
  bar.state() = kStatusBarHidden;
  bar.shown_hp() = 10;
  bar.shown_fp() = 5;
  stats.hp() = 9;
  for (uint16_t n = 1; n <= 12; ++n) {
    frame(n);
    EXPECT_EQ(bar.state(), kStatusBarShown);
    EXPECT_EQ(bar.pos_y(), n < 12 ? -100 + 10 * n : 18) << n;
  }
  EXPECT_EQ(bar.hp_blink_on(), 1);                // a drop outside battle blinks
  EXPECT_EQ(bar.hp_blink_frames(), 120 - 1 - 8);  // restarted until the shown HP caught up on frame 4
}

TEST_F(StatusBarFrameTest, ShownValuesCountTowardThePlayersOwn) {
  bar.pos_y() = kStatusBarShownY;
  bar.pinned() = 1;
  bar.shown_hp() = 10;
  bar.shown_fp() = 5;
  stats.coins() = 23;
  std::vector<int> steps;
  for (uint16_t n = 1; n <= 12; ++n) {
    const int before = bar.shown_coins();
    frame(n);
    steps.push_back(bar.shown_coins() - before);
  }
  EXPECT_EQ(steps, (std::vector<int>{5, 4, 3, 3, 2, 2, 1, 1, 1, 1, 0, 0}));

  // HP rises one point every fourth frame, with its sound only while the bar is fully in.
  bar.shown_hp() = 5;
  stats.hp() = 8;
  recorder.clear();
  for (uint16_t n = 0; n < 12; ++n)
    frame(n);
  EXPECT_EQ(bar.shown_hp(), 8);
  const std::vector<Call> sounds = recorder.calls_to(call::sound_start.address);
  ASSERT_EQ(sounds.size(), 3u);
  for (const Call& c : sounds)
    EXPECT_EQ(c.arg(0), 0x213);
  bar.pos_y() = -40;  // not fully in: the points count without their sound
  bar.state() = 5;    // and the bar stays where it is
  stats.hp() = 9;
  recorder.clear();
  frame(16);
  EXPECT_EQ(bar.shown_hp(), 9);
  EXPECT_TRUE(recorder.calls_to(call::sound_start.address).empty());
  // Star power moves by 10, landing on the value.
  stats.star_power() = 25;
  frame(13);
  EXPECT_EQ(bar.shown_star_power(), 10);
  frame(14);
  frame(15);
  EXPECT_EQ(bar.shown_star_power(), 25);
}

TEST_F(StatusBarFrameTest, TheGateAndTheSuspendCounterStopTheBar) {
  bar.pos_y() = -50;
  bar.state() = kStatusBarShown;
  bar.timer() = 5;
  bar.suspend_count() = 2;
  stats.coins() = 10;
  frame(1);
  // Suspended: the values count, nothing moves and nothing is drawn.
  EXPECT_EQ(bar.shown_coins(), 2);
  EXPECT_EQ(bar.pos_y(), -50);
  EXPECT_EQ(data::display_list_head(rdram), kListStart);
  call::status_bar_resume(rdram);
  frame(2);
  EXPECT_EQ(bar.pos_y(), -50);
  call::status_bar_resume(rdram);
  frame(3);
  EXPECT_EQ(bar.pos_y(), -40);
  EXPECT_EQ(data::display_list_head(rdram), kListStart + 8);
  call::status_bar_resume(rdram);
  EXPECT_EQ(bar.suspend_count(), 0);

  struct Gate {
    int8_t intro;
    uint8_t demo, character;
    int64_t save_byte;
  } gates[] = {{0, 0, 0, 0}, {-1, 1, 0, 0}, {-1, 0, 1, 0}, {-1, 0, 0, 0x60}};
  for (const Gate& g : gates) {
    recorder.set_result(call::evt_resolve_int.address, g.save_byte);
    gs.intro_chapter() = g.intro;
    gs.demo_state() = g.demo;
    gs.character_flags() = g.character;
    const int16_t coins = bar.shown_coins(), y = bar.pos_y();
    frame(4);
    EXPECT_EQ(bar.shown_coins(), coins);
    EXPECT_EQ(bar.pos_y(), y);
  }
}

// One glyph drawn: the script it was switched to and where it went.
struct Glyph {
  uint32_t script;
  int32_t x, y;
  bool operator==(const Glyph&) const = default;
};

std::vector<Glyph> glyphs_of(const std::vector<Call>& calls, int32_t element) {
  std::vector<Glyph> out;
  uint32_t script = 0;
  for (const Call& c : calls) {
    if (c.arg(0) != element)
      continue;
    if (c.address == call::hud_element_change_script.address)
      script = c.word[1];
    if (c.address == call::hud_element_set_screen_pos.address)
      out.push_back({script, c.arg(1), c.arg(2)});
  }
  return out;
}

TEST_F(StatusBarFrameTest, NumbersAreRightAlignedWithTheirLeadingZerosLeftOut) {
  const uint32_t digit = 0x800F7F80;
  const auto digit_script = [&](int d) { return guest::load<uint32_t>(rdram, digit + 4 * d); };
  const uint32_t prefix = guest::load<uint32_t>(rdram, 0x800F7FA8),
                 separator = guest::load<uint32_t>(rdram, 0x800F7FAC);
  struct Case {
    int32_t value, places;
    std::vector<Glyph> glyphs;
  } cases[] = {
      {7, 3, {{prefix, 8, 7}, {digit_script(7), 37, 8}}},
      {0, 3, {{prefix, 8, 7}, {digit_script(0), 37, 8}}},
      {105, 3, {{prefix, 8, 7}, {digit_script(1), 21, 8}, {digit_script(0), 29, 8}, {digit_script(5), 37, 8}}},
      {42, 0, {{prefix, 8, 7}}},
  };
  for (const Case& c : cases) {
    recorder.clear();
    call::status_bar_draw_number(rdram, 9, 0, 0, c.value, c.places);
    EXPECT_EQ(glyphs_of(recorder.calls(), 9), c.glyphs) << c.value;
  }
  recorder.clear();
  call::status_bar_draw_fraction(rdram, 9, 0, 0, 5, 10);
  EXPECT_EQ(glyphs_of(recorder.calls(), 9),
            (std::vector<Glyph>{
                {separator, 22, 9}, {digit_script(5), 16, 8}, {digit_script(1), 34, 8}, {digit_script(0), 42, 8}}));
}

TEST_F(StatusBarFrameTest, TheDrawingAppendsTheBarsClipAndDrawsEveryGroupAtItsPlace) {
  bar.pos_y() = kStatusBarShownY;
  bar.pinned() = 1;
  bar.shown_hp() = 10;
  bar.shown_fp() = 5;
  for (int32_t i = 0; i < 13; ++i)
    guest::store<int32_t>(rdram, kBar + 4 * static_cast<uint32_t>(i), 10 + i);
  stats.star_power_bars() = 3;
  stats.star_power() = 600;
  bar.shown_star_power() = 600;
  frame(1);
  ASSERT_EQ(data::display_list_head(rdram), kListStart + 8);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kListStart), 0xED030050u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kListStart + 4), 0x004D0370u);

  const std::vector<Call> boxes = recorder.calls_to(call::ui_box_render.address);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ((std::vector<int32_t>{boxes[0].arg(1), boxes[0].arg(2), boxes[0].arg(3), boxes[0].arg(5), boxes[0].arg(6),
                                  boxes[0].arg(7)}),
            (std::vector<int32_t>{5, 12, 18, 174, 35, 255}));
  EXPECT_EQ((std::vector<int32_t>{boxes[1].arg(1), boxes[1].arg(2), boxes[1].arg(3), boxes[1].arg(5), boxes[1].arg(6)}),
            (std::vector<int32_t>{6, 186, 18, 122, 25}));
  // The decorations of each group.
  const int x = 12, y = 18;
  const struct {
    int32_t element, x, y;
  } decorations[] = {{10, x + 22, y + 13},  {11, x + 37, y + 13},  {12, x + 110, y + 13}, {13, x + 125, y + 13},
                     {14, x + 244, y + 14}, {15, x + 244, y + 14}, {16, x + 195, y + 14}, {17, x + 195, y + 9}};
  for (const auto& d : decorations) {
    const std::vector<Glyph> g = glyphs_of(recorder.calls(), d.element);
    ASSERT_EQ(g.size(), 1u) << d.element;
    EXPECT_EQ(g[0].x, d.x);
    EXPECT_EQ(g[0].y, d.y);
  }
  // The gauge: 18 lit segments of 24; bar 2 has two lit small ones.
  const std::vector<Glyph> gauge = glyphs_of(recorder.calls(), 22);
  ASSERT_EQ(gauge.size(), 24u);
  const int gx = x + 20, gy = y + 28;
  for (int seg = 0; seg < 24; ++seg) {
    const int b = seg / 8, place = seg % 8;
    const bool lit = seg < 18;
    const uint32_t script = place < 7 ? (lit ? guest::load<uint32_t>(rdram, 0x800F7FB0 + 4 * b) : 0x801083B0)
                                      : (lit ? guest::load<uint32_t>(rdram, 0x800F7FCC + 4 * b) : 0x801084F0);
    const int px = place < 7 ? gx + 20 * b + guest::load<int32_t>(rdram, 0x800F7FE8 + 4 * place) : gx + 20 * b + 12;
    EXPECT_EQ(gauge[static_cast<size_t>(seg)], (Glyph{script, px, place < 7 ? gy - 2 : gy})) << seg;
  }
  EXPECT_EQ(recorder.calls_to(call::status_bar_sparkle_update.address).size(), 1u);
  EXPECT_EQ(recorder.calls_to(call::status_bar_sparkle_draw.address).size(), 1u);
}

TEST_F(StatusBarFrameTest, AnHpBlinkShowsItsGroupNineFramesOfThirteen) {
  bar.pos_y() = kStatusBarShownY;
  bar.pinned() = 1;
  bar.shown_hp() = 10;
  bar.shown_fp() = 5;
  bar.hp_elem_a() = 50;
  call::status_bar_blink_hp_start(rdram);
  std::vector<bool> drawn;
  for (uint16_t n = 0; n < 120; ++n) {
    recorder.clear();
    frame(n);
    drawn.push_back(!glyphs_of(recorder.calls(), 50).empty());
  }
  for (size_t n = 0; n < 119; ++n)
    EXPECT_EQ(drawn[n], n % 13 < 9) << n;
  EXPECT_EQ(bar.hp_blink_on(), 0);  // stopped by itself after 120 frames
}

TEST_F(StatusBarFrameTest, TheCoinCounterOpensPinsTheBarClosesAndFreesItsElements) {
  for (const uint8_t pinned : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(pinned));
    recorder.clear();
    data::coin_counter_shown(rdram) = 0;
    data::coin_counter_just_closed(rdram) = 0;
    bar.coin_counter_saved_pin() = -1;
    bar.coin_counter_dead_elem_a() = -1;
    bar.pinned() = pinned;
    call::coin_counter_open(rdram);
    const std::vector<Call> setup = recorder.calls_to(call::window_setup.address);
    ASSERT_EQ(setup.size(), 1u);
    EXPECT_EQ((std::vector<uint32_t>(setup[0].word.begin(), setup[0].word.begin() + 9)),
              (std::vector<uint32_t>{20, 32, 164, 64, 20, 21, call::coin_counter_draw_content.address, 0, 0xFFFFFFFF}));
    EXPECT_EQ(bar.pinned(), 1);
    EXPECT_EQ(data::coin_counter_shown(rdram), 1);
    const int32_t a = bar.coin_counter_elem_a(), b = bar.coin_counter_elem_b();
    call::coin_counter_open(rdram);  // again: the pin saved before the first stays
    EXPECT_EQ(bar.coin_counter_saved_pin(), pinned);

    bar.shown_coins() = 3;
    stats.coins() = 5;
    call::coin_counter_close_delayed(rdram);
    EXPECT_EQ(bar.coin_counter_close_timer(), 60);
    call::coin_counter_close_now(rdram);  // a running countdown goes on
    EXPECT_EQ(bar.coin_counter_close_timer(), 60);
    call::coin_counter_update(rdram);
    EXPECT_EQ(bar.coin_counter_close_timer(), 60);  // waits for the shown coins
    bar.shown_coins() = 5;
    int frames = 0;
    while (data::coin_counter_shown(rdram) != 0 && frames < 100) {
      call::coin_counter_update(rdram);
      ++frames;
    }
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(bar.pinned(), pinned);
    EXPECT_EQ(data::coin_counter_just_closed(rdram), 1);
    EXPECT_NE(bar.coin_counter_elem_a(), a);  // the second open's elements
    recorder.clear();
    for (int n = 0; n < 15; ++n)
      call::coin_counter_update(rdram);
    EXPECT_EQ(data::coin_counter_just_closed(rdram), 0);
    EXPECT_EQ(bar.coin_counter_dead_elem_a(), -1);
    const std::vector<Call> destroyed = recorder.calls_to(call::hud_element_destroy.address);
    ASSERT_EQ(destroyed.size(), 2u);
    EXPECT_EQ(destroyed[0].arg(0), bar.coin_counter_elem_a());
    EXPECT_EQ(destroyed[1].arg(0), bar.coin_counter_elem_b());
    EXPECT_NE(bar.coin_counter_elem_b(), b);
  }
}

// A counter closed at once, while the shown coins still count, leaves the bar showing the
// player's coins: the close writes them.
TEST_F(StatusBarFrameTest, ACounterClosedAtOnceShowsThePlayersCoins) {
  data::coin_counter_shown(rdram) = 0;
  bar.coin_counter_saved_pin() = -1;
  bar.coin_counter_dead_elem_a() = -1;
  call::coin_counter_open(rdram);
  bar.shown_coins() = 3;
  stats.coins() = 40;
  call::coin_counter_close_now(rdram);
  call::coin_counter_update(rdram);
  EXPECT_EQ(data::coin_counter_shown(rdram), 0);
  EXPECT_EQ(bar.shown_coins(), 40);
}

// The closing flag stays up through the whole teardown, so a counter opened again before
// the closing one's elements are gone hides the old window and frees them at once; left
// to the teardown, a second quick close would take over its slots and lose them.
TEST_F(StatusBarFrameTest, AReopenDuringTheTeardownFreesTheClosingCounterAtOnce) {
  data::coin_counter_shown(rdram) = 0;
  data::coin_counter_just_closed(rdram) = 0;
  bar.coin_counter_saved_pin() = -1;
  bar.coin_counter_dead_elem_a() = -1;
  call::coin_counter_open(rdram);
  const int32_t a = bar.coin_counter_elem_a(), b = bar.coin_counter_elem_b();
  call::coin_counter_close_now(rdram);
  call::coin_counter_update(rdram);
  ASSERT_EQ(data::coin_counter_shown(rdram), 0);
  for (int n = 1; n < 15; ++n) {
    call::coin_counter_update(rdram);
    ASSERT_EQ(data::coin_counter_just_closed(rdram), 1) << n;
  }
  recorder.clear();
  call::coin_counter_open(rdram);
  const std::vector<Call> queued = recorder.calls_to(call::window_queue_update_fn.address);
  ASSERT_FALSE(queued.empty());
  EXPECT_EQ(queued[0].arg(0), 20);
  EXPECT_EQ(queued[0].arg(1), 2);  // hidden at once
  const std::vector<Call> destroyed = recorder.calls_to(call::hud_element_destroy.address);
  ASSERT_EQ(destroyed.size(), 2u);
  EXPECT_EQ(destroyed[0].arg(0), a);
  EXPECT_EQ(destroyed[1].arg(0), b);
  EXPECT_EQ(bar.coin_counter_free_delay(), 0);
  EXPECT_EQ(data::coin_counter_just_closed(rdram), 0);

  // Left alone, the flag drops on the teardown's last frame, with the elements.
  call::coin_counter_close_now(rdram);
  call::coin_counter_update(rdram);
  for (int n = 1; n < 15; ++n)
    call::coin_counter_update(rdram);
  EXPECT_EQ(data::coin_counter_just_closed(rdram), 1);
  call::coin_counter_update(rdram);
  EXPECT_EQ(data::coin_counter_just_closed(rdram), 0);
  EXPECT_EQ(bar.coin_counter_dead_elem_a(), -1);
}

}  // namespace
}  // namespace status_bar_frame_test
}  // namespace game

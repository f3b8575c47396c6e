// Room kkj_19's mixing minigame played from start to result through a script of its own
// that calls it and keeps the count, frame by frame through the script interpreter, with
// the room resident and its copy of the shared hook draw drawing the meter. The HUD
// element services are recording stand-ins; the presses are the game status's pressed
// buttons. Expected counts and statuses are worked out from the game's rule in the test:
// a count of fresh A presses during the run, at most 60, and from the second running
// frame on status 3 exactly when one of the ten preceding frames had a press.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "calls/hud_sprites.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "data/action_commands.h"
#include "entities_models/render_hooks.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "room_unique_2/kkj_19.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace kkj_19_mixing_test {
namespace {

using guest::addr_t;
using namespace testing;

std::vector<std::string> hud;
int32_t next_id = 5;
std::string text(const char* format, auto... values) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}
int32_t alloc(guest::Rdram, addr_t script) {
  hud.push_back(text("alloc %08X", script));
  return next_id++;
}
void pos(guest::Rdram, int32_t id, int32_t x, int32_t y) { hud.push_back(text("pos %d %d %d", id, x, y)); }
void byte44(guest::Rdram, int32_t id, int32_t key) { hud.push_back(text("byte44 %d %d", id, key)); }
void add(guest::Rdram, int32_t id, uint32_t bits) { hud.push_back(text("add %d %X", id, bits)); }
void remove(guest::Rdram, int32_t id, uint32_t bits) { hud.push_back(text("remove %d %X", id, bits)); }
void opacity(guest::Rdram, int32_t id, int32_t value) { hud.push_back(text("opacity %d %d", id, value)); }
void change(guest::Rdram, int32_t id, addr_t script) { hud.push_back(text("script %d %08X", id, script)); }
void destroy(guest::Rdram, int32_t id) { hud.push_back(text("destroy %d", id)); }
void draw(guest::Rdram, int32_t id) { hud.push_back(text("draw %d", id)); }

class Kkj19Mixing : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kKkj19Section.value));
    using recomp::overlays::replace_function;
    replace_function(call::hud_element_alloc.address, &guest::entry<&alloc>);
    replace_function(call::hud_element_set_screen_pos.address, &guest::entry<&pos>);
    replace_function(call::hud_element_set_byte_44.address, &guest::entry<&byte44>);
    replace_function(call::hud_element_add_flags.address, &guest::entry<&add>);
    replace_function(call::hud_element_remove_flags.address, &guest::entry<&remove>);
    replace_function(call::hud_element_set_opacity.address, &guest::entry<&opacity>);
    replace_function(call::hud_element_change_script.address, &guest::entry<&change>);
    replace_function(call::hud_element_destroy.address, &guest::entry<&destroy>);
    replace_function(call::hud_element_draw.address, &guest::entry<&draw>);
    hud.clear();
    next_id = 5;
  }
  Kkj19MixingState game() const { return Kkj19MixingState(rdram, data::kkj_19_mixing_state); }
  int32_t status_byte() { return call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), SBB(3)); }

  // The room's script: the minigame with `countdown`, then its count kept in save byte 20.
  void start_game(int32_t countdown) {
    bytecode()
        .op(op::CALL_NATIVE, ADDR(call::kkj_19_RunMixingMinigame.address), countdown)
        .op(op::ASSIGN, SB(20), LW(0))
        .op(op::FINISH)
        .end();
    start(bytecode());
  }
  struct Frame {
    int32_t state, x, status_byte;
  };
  // Frames until the script ends, A pressed on those `pressing` says (by frame from 0).
  std::vector<Frame> play(int32_t countdown, const std::function<bool(int frame, int32_t state)>& pressing) {
    start_game(countdown);
    std::vector<Frame> seen;
    for (int f = 0; live_scripts() != 0 && f < 400; ++f) {
      const int32_t state_before = f == 0 ? 0 : game().state().get();
      status.buttons_pressed(0) = pressing(f, state_before) ? kButtonA : 0;
      frames(1);
      seen.push_back({game().state(), game().x(), status_byte()});
    }
    return seen;
  }
  int32_t result() { return call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), SB(20)); }
};

TEST_F(Kkj19Mixing, AGameRunsFromItsSetUpThroughTheSlideInAndTheCountdownToItsCount) {
  // Presses on the even running frames 2, 4, ..., 20 and one in the slide-in, on frame 9
  // (frame 0 is the set-up; the running frames are 12 to 31).
  int running = 0;
  std::vector<bool> pressed;
  const std::vector<Frame> seen = play(20, [&](int f, int32_t state) {
    bool a = state == 1 && f == 9;
    if (state == 10 || state == 11)  // the start falls into the first running frame
      a = (++running % 2) == 0;
    pressed.push_back(a);
    return a;
  });
  // One set-up frame, 11 slide-in frames, 20 running frames, 5 closing frames and the
  // finishing one.
  ASSERT_EQ(seen.size(), 1u + 11 + 20 + 5 + 1);
  EXPECT_EQ(result(), 10);
  const int32_t want_x[] = {-48, -28, -8, 12, 32, 50, 50, 50, 50, 50, 50, 50};
  for (int f = 0; f < 12; ++f)
    EXPECT_EQ(seen[static_cast<size_t>(f)].x, want_x[f]) << f;
  for (int f = 1; f < 11; ++f)
    EXPECT_EQ(seen[static_cast<size_t>(f)].state, 1) << f;
  EXPECT_EQ(seen[11].state, 10);
  // The published status: 0 through the set-up and slide-in (never set before), then by
  // the ring rule on the running frames 12 to 31, held through the closing frames.
  for (int f = 0; f < 12; ++f)
    EXPECT_EQ(seen[static_cast<size_t>(f)].status_byte, 0) << f;
  for (int f = 12; f < 32; ++f) {
    bool recent = false;
    for (int back = 1; back <= 10; ++back)
      recent = recent || pressed[static_cast<size_t>(f - back)];
    EXPECT_EQ(seen[static_cast<size_t>(f)].status_byte, f == 12 ? 2 : (recent ? 3 : 2)) << f;
  }
  EXPECT_EQ(seen[13].status_byte, 3);  // only the slide-in's press, four frames back
  for (int f = 32; f < 37; ++f) {
    EXPECT_EQ(seen[static_cast<size_t>(f)].state, 12) << f;
    EXPECT_EQ(seen[static_cast<size_t>(f)].status_byte, seen[31].status_byte) << f;
  }
}

TEST_F(Kkj19Mixing, TheCountIsOfFreshPressesAndStopsAtSixty) {
  struct Case {
    const char* name;
    int32_t countdown;
    int presses;  // 0: none, 1: every running frame, 2: only the first running frame (A held)
    int32_t count;
    size_t frames;
  };
  const Case cases[] = {
      {"one frame, pressed", 1, 1, 1, 1 + 11 + 1 + 6},
      {"one frame, not pressed", 1, 0, 0, 1 + 11 + 1 + 6},
      {"every frame of 20", 20, 1, 20, 1 + 11 + 20 + 6},
      {"every frame of 70", 70, 1, 60, 1 + 11 + 70 + 6},
      {"held through the run", 30, 2, 1, 1 + 11 + 30 + 6},
  };
  for (const Case& c : cases) {
    reset_game_state();
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kKkj19Section.value));
    int running = 0;
    const std::vector<Frame> seen = play(c.countdown, [&](int, int32_t state) {
      if (state != 10 && state != 11)
        return false;
      ++running;
      return c.presses == 1 || (c.presses == 2 && running == 1);
    });
    EXPECT_EQ(result(), c.count) << c.name;
    EXPECT_EQ(seen.size(), c.frames) << c.name;
  }
}

TEST_F(Kkj19Mixing, ItsHudElementsAndHookLiveFromTheSetUpToTheEnd) {
  start_game(3);
  status.buttons_pressed(0) = 0;
  frames(1);
  const std::vector<std::string> set_up = {
      "alloc 80108B28", "pos 5 -48 64", "byte44 5 0", "add 5 82",     "alloc 80108AFC", "pos 6 -48 92",
      "byte44 6 0",     "add 6 82",     "opacity 5 255", "remove 5 2", "opacity 6 255",  "remove 6 2"};
  EXPECT_EQ(hud, set_up);
  EXPECT_EQ(game().thresholds(0), 0);
  EXPECT_EQ(game().thresholds(5), 60);
  EXPECT_EQ(game().threshold_index(), 5);
  // The room's hook draws the first element in the front UI pass (after the hooks'
  // update, as in the game's frame).
  hud.clear();
  render_hooks_update_all(rdram);
  render_hooks_draw_front_ui(rdram);
  EXPECT_EQ(hud, std::vector<std::string>{"draw 5"});
  hud.clear();
  frames(1);
  EXPECT_EQ(hud, (std::vector<std::string>{"pos 5 -28 64", "pos 6 -28 92"}));
  for (int f = 0; f < 10; ++f)
    frames(1);
  hud.clear();
  frames(1);  // the start: the first element's new script, then the first running frame
  EXPECT_EQ(hud, std::vector<std::string>{"script 5 80108B80"});
  hud.clear();
  for (int f = 0; !(game().state() == 12 && game().countdown() == 0) && f < 20; ++f)
    frames(1);
  EXPECT_EQ(status_byte(), 2);
  EXPECT_TRUE(hud.empty());
  // The finishing call: the elements and the hook go, and nothing is published.
  call::evt_store_int(rdram, ScriptInstance(rdram, 0), SBB(3), 77);
  frames(1);
  EXPECT_EQ(live_scripts(), 0);
  EXPECT_EQ(result(), 0);
  EXPECT_EQ(hud, (std::vector<std::string>{"destroy 5", "destroy 6"}));
  EXPECT_EQ(status_byte(), 77);
  hud.clear();
  render_hooks_update_all(rdram);
  render_hooks_draw_front_ui(rdram);
  EXPECT_TRUE(hud.empty());
}

TEST_F(Kkj19Mixing, ASecondRunPublishesThePreviousStatusUntilItStarts) {
  game().status() = 3;
  start_game(1);
  status.buttons_pressed(0) = 0;
  frames(1);
  EXPECT_EQ(status_byte(), 3);  // what the word held when the room was entered
  for (int f = 0; live_scripts() != 0 && f < 40; ++f)
    frames(1);
  EXPECT_EQ(game().status(), 2);
  start_game(5);
  frames(1);
  EXPECT_EQ(status_byte(), 2);  // the last status of the first run
  EXPECT_EQ(game().presses(), 0);
}

}  // namespace
}  // namespace kkj_19_mixing_test
}  // namespace game

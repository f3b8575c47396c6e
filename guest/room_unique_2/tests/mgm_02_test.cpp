// Room mgm_02's minigame display with its section resident: the script functions make
// and take away its hook and elements, the draw function draws the prompt and meter, the
// panels slide with the phase, and the counts and time show. Stand-ins record every call.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/room_unique_2.h"
#include "guest/testing/guest_test.h"
#include "room_section.h"
#include "room_unique_2/mgm_02.h"

namespace game {
namespace mgm_02_test {
namespace {

using guest::addr_t;

// Three separate stretches of guest memory, 0x1000 apart. Variable 0 of the enemy at kEnemy holds
// the address kGame, and that is the way from the enemy to the game record; kScript is handed to
// the script functions as their instance.
constexpr addr_t kEnemy = 0x80320000, kGame = 0x80321000, kScript = 0x80322000;

std::vector<std::string> calls;
// The text is cut at 159 characters. The values go through C varargs, so each must match its
// conversion in the format in type and number.
std::string line(const char* format, auto... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}
EnemyRecord find_enemy(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 0);
  return EnemyRecord(rdram, kEnemy);
}
// The returned 8 is the hook's id. The first test looks for it in the record and again in the call
// that removes the hook.
int32_t add_hook(guest::Rdram, addr_t update, addr_t draw) {
  calls.push_back(line("hook %X %X", update, draw));
  return 8;
}
void remove_hook(guest::Rdram, int32_t id) { calls.push_back(line("unhook %d", id)); }
// The script address decides the id, so the two elements can be told apart: 0x80108B28 gives 31,
// the prompt, and another script gives 32, the meter.
int32_t hud_alloc(guest::Rdram, addr_t script) {
  calls.push_back(line("alloc %X", script));
  return script == 0x80108B28 ? 31 : 32;
}
void hud_byte(guest::Rdram, int32_t id, int32_t key) { calls.push_back(line("byte44 %d %d", id, key)); }
void hud_flags(guest::Rdram, int32_t id, uint32_t bits) { calls.push_back(line("flags %d %X", id, bits)); }
void hud_tint(guest::Rdram, int32_t id, int32_t r, int32_t g, int32_t b) {
  calls.push_back(line("tint %d %d %d %d", id, r, g, b));
}
void hud_script(guest::Rdram, int32_t id, addr_t script) { calls.push_back(line("script %d %X", id, script)); }
void hud_destroy(guest::Rdram, int32_t id) { calls.push_back(line("destroy %d", id)); }
void hud_pos(guest::Rdram, int32_t id, int32_t x, int32_t y) { calls.push_back(line("pos %d %d %d", id, x, y)); }
void hud_draw(guest::Rdram, int32_t id) { calls.push_back(line("draw %d", id)); }
void rect(guest::Rdram, int16_t x0, int16_t y0, int16_t x1, int16_t y1, int32_t r, int32_t g, int32_t b, int32_t a) {
  calls.push_back(line("rect %d %d %d %d %d %d %d %d", x0, y0, x1, y1, r, g, b, a));
}
// The floats and the addresses are expected to be zero and are checked here, so the logged line
// needs just the eleven integers that the panels helper spells out.
int32_t box(guest::Rdram, int32_t flags, int32_t style, int32_t x, int32_t y, int32_t z, int32_t w, int32_t h,
            int32_t opacity, int32_t darkening, float sx, float sy, float rx, float ry, float rz, addr_t draw,
            uint32_t arg, addr_t parent, int32_t cw, int32_t ch, addr_t out) {
  EXPECT_EQ(sx + sy + rx + ry + rz, 0.0f);
  EXPECT_EQ(draw + arg + parent + out, 0u);
  calls.push_back(
      line("box %d %d %d %d %d %d %d %d %d %d %d", flags, style, x, y, z, w, h, opacity, darkening, cw, ch));
  return 0;
}
void text(guest::Rdram, int32_t message, int32_t x, int32_t y, int32_t opacity, int32_t palette, int32_t flags) {
  calls.push_back(line("text %X %d %d %d %d %d", message, x, y, opacity, palette, flags));
}
void number(guest::Rdram, int32_t value, int32_t x, int32_t y, int32_t set, int32_t palette, int32_t opacity,
            int32_t flags) {
  calls.push_back(line("number %d %d %d %d %d %d %d", value, x, y, set, palette, opacity, flags));
}
void blit(guest::Rdram, addr_t raster, int32_t w, int32_t h, int32_t format, int32_t size, addr_t palette, int32_t x,
          int32_t y, int32_t cx, int32_t cy, int32_t cw, int32_t ch, int32_t opacity) {
  calls.push_back(line("blit %X %d %d %d %d %X %d %d %d %d %d %d %d", raster, w, h, format, size, palette, x, y, cx, cy,
                       cw, ch, opacity));
}

class Mgm02Hud : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    // An ASSERT leaves SetUp at once if the section cannot be made resident, before anything is
    // stored or replaced.
    ASSERT_TRUE(testing::make_room_resident(kMgm02Section.value));
    // Both records are zeroed a word at a time, so control, presses, prizes found and the phase
    // start at 0 in every test.
    for (addr_t a = kEnemy; a < kEnemy + EnemyRecord::kSize; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    for (addr_t a = kGame; a < kGame + Mgm02GameRecord::kSize; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    // The enemy's variables are signed words. A guest address has its top bit set, so it is cast
    // and stored as a negative number with the same bits.
    EnemyRecord(rdram, kEnemy).vars(0) = static_cast<int32_t>(kGame);
    // These are the ids hud_alloc hands out, so a test can draw without first running the create
    // function.
    game.prompt_hud() = 31;
    game.meter_hud() = 32;
    // Both panels start fully out: the left is 80 wide, so -80 ends at the screen's left edge, and
    // 320 is just past the right edge of the 320 by 240 clip.
    game.left_panel_x() = -80;
    game.right_panel_x() = 320;
    // 910 is above the 900 frames the display allows, so a test that leaves the timer alone sees
    // 30 seconds and 0 tenths.
    game.timer() = 910;
    data::mgm_02_meter_length(rdram) = 40.0;
    calls.clear();
    using recomp::overlays::replace_function;
    replace_function(call::find_enemy_by_npc_id.address, &guest::entry<&find_enemy>);
    replace_function(call::render_hook_add_world.address, &guest::entry<&add_hook>);
    replace_function(call::render_hook_remove.address, &guest::entry<&remove_hook>);
    replace_function(call::hud_element_alloc.address, &guest::entry<&hud_alloc>);
    replace_function(call::hud_element_set_byte_44.address, &guest::entry<&hud_byte>);
    replace_function(call::hud_element_add_flags.address, &guest::entry<&hud_flags>);
    replace_function(call::hud_element_tint.address, &guest::entry<&hud_tint>);
    replace_function(call::hud_element_change_script.address, &guest::entry<&hud_script>);
    replace_function(call::hud_element_destroy.address, &guest::entry<&hud_destroy>);
    replace_function(call::hud_element_set_screen_pos.address, &guest::entry<&hud_pos>);
    replace_function(call::hud_element_draw.address, &guest::entry<&hud_draw>);
    replace_function(call::draw_solid_rect.address, &guest::entry<&rect>);
    replace_function(call::ui_box_render.address, &guest::entry<&box>);
    replace_function(call::msg_draw_immediate.address, &guest::entry<&text>);
    replace_function(call::msg_draw_number_text.address, &guest::entry<&number>);
    replace_function(call::blit_palettized_image.address, &guest::entry<&blit>);
  }
  // The result is the script status: here 0 from a create that goes on waiting, and 2 from a
  // destroy that is done. The log is not cleared, so a test that runs two functions clears it
  // between them.
  int32_t run(uint32_t native, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, ScriptInstance(rdram, kScript), initial);
  }
  // The phase is read from the enemy's variable 3, so it is stored before the draw. Afterwards the
  // log holds this one frame and nothing earlier.
  void frame(int32_t phase) {
    EnemyRecord(rdram, kEnemy).vars(3) = phase;
    calls.clear();
    guest::call_pointer<void(uint32_t)>(rdram, call::mgm_02_draw_hud.address, 0u);
  }
  // What the panels draw at their places.
  static std::vector<std::string> panels(int32_t x, int32_t x2, int32_t left, int32_t seconds, int32_t tenths) {
    // Everything is placed relative to its panel's x. With x at 23 the text is at 65, the number
    // at 88 and the image at 28; with x2 at 225 the seconds are at 254, the tenths at 265 and the
    // last text at 255. The order matters, since the whole log is compared.
    return {line("box 0 9 %d 23 0 80 38 180 0 320 240", x),
            line("text 80047 %d 28 255 0 0", x + 42),
            line("number %d %d 43 1 0 255 3", left, x + 65),
            line("blit 802482A0 32 32 2 0 802484A0 %d 26 10 20 300 200 255", x + 5),
            line("box 0 11 %d 27 0 60 20 180 0 320 240", x2),
            line("number %d %d 31 1 0 255 3", seconds, x2 + 29),
            line("number %d %d 31 1 0 255 0", tenths, x2 + 40),
            line("text 80024 %d 29 255 0 0", x2 + 30)};
  }
  // A view, not a copy: each access goes to guest memory, so it sees what the display code stored,
  // and its fields can be written although the member is const.
  const Mgm02GameRecord game{rdram, kGame};
};

TEST_F(Mgm02Hud, CreatingMakesTheHookAndTheTwoElementsOnceAndDestroyingTakesThemAway) {
  EXPECT_EQ(run(call::mgm_02_CreateHud.address, true), 0);
  // The prompt is completely set up before the meter is allocated. Only the prompt is tinted and
  // given its script a second time.
  EXPECT_EQ(calls, (std::vector<std::string>{"hook 0 80240430", "alloc 80108B28", "byte44 31 0", "flags 31 80",
                                             "tint 31 255 255 255", "script 31 80108B28", "alloc 80108AFC",
                                             "byte44 32 0", "flags 32 80"}));
  EXPECT_EQ(game.hud_hook(), 8);
  EXPECT_EQ(game.prompt_hud(), 31);
  EXPECT_EQ(game.meter_hud(), 32);
  calls.clear();
  EXPECT_EQ(run(call::mgm_02_CreateHud.address, false), 0);  // it waits, making nothing more
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(run(call::mgm_02_DestroyHud.address, true), 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"unhook 8", "destroy 31", "destroy 32"}));
}

TEST_F(Mgm02Hud, ThePromptAndMeterShowOnlyWhileTheFlagIsSet) {
  struct Case {
    int32_t presses;
    int32_t end;
  };
  // The meter's 40 pixels full at 12 presses.
  for (const Case& c : {Case{0, 62}, Case{6, 82}, Case{12, 102}, Case{5, 78}}) {
    // The bar starts at x 62 and grows by 40 x presses / 12, cut to a whole pixel: 6 presses give
    // 20 and end at 82, and 5 give 16.67, which becomes 16 and ends at 78.
    game.control() = kMgm02ShowPrompt | 0x1;
    game.presses() = c.presses;
    frame(0);
    // The prompt and meter take the first five calls of a frame. The panels' eight follow and are
    // left to the other tests.
    const std::vector<std::string> prompt(calls.begin(), calls.begin() + 5);
    EXPECT_EQ(prompt, (std::vector<std::string>{"pos 31 90 90", "draw 31", "pos 32 90 120", "draw 32",
                                                line("rect 62 116 %d 121 0 228 134 255", c.end)}))
        << c.presses;
  }
  game.control() = 0x3;
  frame(0);
  EXPECT_EQ(calls, panels(-80, 320, 10, 30, 0));  // only the panels, both away
}

TEST_F(Mgm02Hud, ThePanelsSlideTenAFrameTowardWhereThePhaseWantsThem) {
  // In over phases 1 to 3: the left from -80 to 23, the right from 320 to 225.
  const int32_t lefts[] = {-70, -60, -50, -40, -30, -20, -10, 0, 10, 20, 23, 23};
  // The last step is shortened to land on the target: the left goes from 20 to 23 and the right
  // from 230 to 225. The left needs eleven frames and the right ten, and the repeated values show
  // that they then hold.
  const int32_t rights[] = {310, 300, 290, 280, 270, 260, 250, 240, 230, 225, 225, 225};
  for (size_t i = 0; i < std::size(lefts); ++i) {
    // The phase runs 1, 2, 3, 1 and so on, so a change between these phases must not disturb the
    // slide.
    frame(1 + static_cast<int32_t>(i % 3));
    EXPECT_EQ(game.left_panel_x(), lefts[i]) << i;
    EXPECT_EQ(game.right_panel_x(), rights[i]) << i;
  }
  // Phase 4: the left slides out, the right stays.
  frame(4);
  EXPECT_EQ(game.left_panel_x(), 13);
  EXPECT_EQ(game.right_panel_x(), 225);
  // Phase 0: both go.
  frame(0);
  EXPECT_EQ(game.left_panel_x(), 3);
  EXPECT_EQ(game.right_panel_x(), 235);
  // Drawn wherever they are, off screen too.
  game.left_panel_x() = -80;
  frame(0);
  // The right panel moves on from 235 to 245, while the left is already at its outer limit and
  // stays at -80.
  EXPECT_EQ(calls, panels(-80, 245, 10, 30, 0));
}

TEST_F(Mgm02Hud, TheTimeShowsSecondsAndTenthsOfAtMost900Frames) {
  struct Case {
    int32_t timer, found, seconds, tenths;
  };
  // The timer is capped at 900 and counted at 30 frames a second, with tenths cut, not rounded:
  // 455 is 15 seconds and 5 frames, and 5 x 10 / 30 gives 1; 29 frames give 290 / 30, so 9. The
  // found counts go past 10 to reach the lower limit of the number left.
  const Case cases[] = {{910, 0, 30, 0}, {900, 3, 30, 0}, {455, 9, 15, 1},
                        {29, 10, 0, 9},  {0, 10, 0, 0},   {0, 11, 0, 0}};
  for (const Case& c : cases) {
    game.timer() = c.timer;
    game.prizes_found() = c.found;
    // Both panels are put at their inner places, which phase 2 wants, so the draw does not move
    // them and the expected x values stay fixed.
    game.left_panel_x() = 23;
    game.right_panel_x() = 225;
    frame(2);
    // The number left is 10 less those found, never below 0: 9 found leaves 1, and 11 found still
    // shows 0.
    EXPECT_EQ(calls, panels(23, 225, std::max(10 - c.found, 0), c.seconds, c.tenths)) << c.timer;
  }
}

}  // namespace
}  // namespace mgm_02_test
}  // namespace game

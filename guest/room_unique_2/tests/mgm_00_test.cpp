// Room mgm_00's record panel with its section resident: the script function opens and
// frees it, the render task's draw function steps its fade through the real easing and
// draws it; and the held-item query. Stand-ins answer the heap, the hooks, the script
// words, the sounds and the inventory and record what is drawn.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "guest/testing/guest_test.h"
#include "room_section.h"
#include "room_unique_2/mgm_00.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace mgm_00_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80320000, kArgs = 0x80320200, kPanel = 0x80320400, kList = 0x80321000,
                 kStatus = 0x80322000;
// The script word naming context variable 10, which links the two halves of the panel: the script
// function stores the panel's address under it and the draw function finds the panel through it.
constexpr int32_t kPanelWord = ScriptArgWord::variable(VarSpace::ContextWords, 10).word;
constexpr int32_t kRankWord = ScriptArgWord::variable(VarSpace::LocalWords, 5).word;

struct World {
  std::map<int32_t, int32_t> words;
  std::vector<uint32_t> sounds;
  std::vector<std::string> calls;
  std::vector<int32_t> held_items;
  addr_t heap_block = kPanel;  // what the heap hands out: 0 when it has no room
};
World world;
std::string line(const char* format, auto... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}
addr_t alloc(guest::Rdram, uint32_t size) {
  world.calls.push_back(line("alloc %u", size));
  return world.heap_block;
}
int32_t release(guest::Rdram, addr_t block) {
  world.calls.push_back(line("free %X", block));
  return 0;
}
// The returned 6 must turn up in the panel's hook_id and later come back to remove_hook.
int32_t add_hook(guest::Rdram, addr_t update, addr_t draw) {
  world.calls.push_back(line("hook %X %X", update, draw));
  return 6;
}
void remove_hook(guest::Rdram, int32_t id) { world.calls.push_back(line("unhook %d", id)); }
int32_t store(guest::Rdram, ScriptInstance, int32_t word, int32_t value) {
  world.words[word] = value;
  return value;
}
// The room's variables are the world's words; a literal argument of a native is
// resolved by the game's own code.
int32_t resolve(guest::Rdram rdram, ScriptInstance script, int32_t word) {
  // The literal goes straight to the game's function and not through the replaced lookup entry,
  // which would lead back here.
  if (!ScriptArgWord{word}.is_variable())
    return evt_resolve_int(rdram, script, word);
  const auto w = world.words.find(word);
  // A variable that has not been stored reads as 0.
  return w == world.words.end() ? 0 : w->second;
}
void sound(guest::Rdram, uint32_t id, uint8_t, uint8_t) { world.sounds.push_back(id); }
// The log keeps the parameter order of the call: here the opacity comes before the palette, while
// number() has the palette before the opacity. Expected lines have to follow the right one.
void text(guest::Rdram, int32_t message, int32_t x, int32_t y, int32_t opacity, int32_t palette, int32_t flags) {
  world.calls.push_back(line("text %X %d %d %d %d %d", message, x, y, opacity, palette, flags));
}
void number(guest::Rdram, int32_t value, int32_t x, int32_t y, int32_t set, int32_t palette, int32_t opacity,
            int32_t flags) {
  world.calls.push_back(line("number %d %d %d %d %d %d %d", value, x, y, set, palette, opacity, flags));
}
void box(guest::Rdram, int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, int32_t palette, int32_t animating,
         int32_t background, int32_t frame) {
  world.calls.push_back(
      line("box %d %d %d %d %d %d %d %d %d", x, y, w, h, kind, palette, animating, background, frame));
}
// Answers with the position in the held list, or -1 when the item is absent. The first item gives
// 0, so 0 means held and must not be taken for a miss.
int32_t locate(guest::Rdram, int32_t item) {
  for (size_t i = 0; i < world.held_items.size(); ++i)
    if (world.held_items[i] == item)
      return static_cast<int32_t>(i);
  return -1;
}

class Mgm00Panel : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(testing::make_room_resident(kMgm00Section.value));
    // One sweep clears the script record, its arguments and the panel. It relies on kScript, kArgs
    // and kPanel lying in that ascending order, and it gives the panel state 0 and the script's
    // scratch word 0 at the start.
    for (addr_t a = kScript; a < kPanel + 0x40; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    for (uint32_t i = 0; i < PlayerStatsRecord::kSize; i += 4)
      guest::store<uint32_t>(rdram, player_stats.address + i, 0);
    script.argPointer() = kArgs;
    // These two factors are set to round values so that the expected numbers can be worked out by
    // hand: at opacity 200 the colour's alpha is 100 and the box's 150.
    data::mgm_00_panel_alpha_factor(rdram) = 0.5;
    data::mgm_00_box_opacity_factor(rdram) = 0.75;
    // The pointer has to be set before the next line, which reaches the button word through it.
    game_status.pointer(rdram) = kStatus;
    game_status(rdram).buttons_held(0) = 0;
    data::display_list_head(rdram) = kList;
    // Replaces the whole world, so a heap block set to 0 by one test is back to kPanel for the
    // next.
    world = World{};
    using recomp::overlays::replace_function;
    replace_function(call::game_alloc.address, &guest::entry<&alloc>);
    replace_function(call::game_free.address, &guest::entry<&release>);
    replace_function(call::render_hook_add_world.address, &guest::entry<&add_hook>);
    replace_function(call::render_hook_remove.address, &guest::entry<&remove_hook>);
    replace_function(call::evt_store_int.address, &guest::entry<&store>);
    replace_function(call::evt_resolve_int.address, &guest::entry<&resolve>);
    replace_function(call::snd_start_effect_with_params.address, &guest::entry<&sound>);
    replace_function(call::msg_draw_immediate.address, &guest::entry<&text>);
    replace_function(call::msg_draw_number_text.address, &guest::entry<&number>);
    replace_function(call::msg_draw_textured_box.address, &guest::entry<&box>);
    replace_function(call::player_locate_item.address, &guest::entry<&locate>);
  }
  // Runs one call of the script function. A true initial asks it to open the panel; later calls
  // with false poll it and return 0 until the panel is finished.
  int32_t show(int32_t mode, bool initial) {
    guest::store<int32_t>(rdram, kArgs, mode);
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, call::mgm_00_ShowRecordPanel.address, script,
                                                              initial);
  }
  // Runs the draw function once on a rewound display list, so commands() counts this frame alone.
  // The sounds are not cleared and add up over the frames.
  void frame() {
    data::display_list_head(rdram) = kList;
    world.calls.clear();
    guest::call_pointer<void(uint32_t)>(rdram, call::mgm_00_animate_and_draw_record.address, 0u);
  }
  // A display list command is 8 bytes, so the distance the head moved gives the count.
  size_t commands() const { return (data::display_list_head(rdram) - kList) / 8; }
  const ScriptInstance script{rdram, kScript};
  const RecordPanel panel{rdram, kPanel};
};

// A heap with no room: no panel (none written at guest address 0), no hook, a warning,
// and the script goes on as after a panel.
TEST_F(Mgm00Panel, AHeapWithoutRoomShowsNoPanel) {
  world.heap_block = 0;
  ::testing::internal::CaptureStderr();
  // The first call already returns 1, the same answer as after a finished panel, so the script is
  // not left waiting for a panel that does not exist.
  EXPECT_EQ(show(2, true), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[WARN] The heap has no room for the record panel: it is not shown\n");
  EXPECT_EQ(world.calls, (std::vector<std::string>{"alloc 24"}));
  EXPECT_TRUE(world.words.empty());
  EXPECT_EQ(script.scratch(0), 0u);
}

TEST_F(Mgm00Panel, TheScriptOpensThePanelAndFreesItOnceFinished) {
  EXPECT_EQ(show(2, true), 0);
  EXPECT_EQ(world.calls, (std::vector<std::string>{"alloc 24", "hook 0 802416C0"}));
  EXPECT_EQ(script.scratch(0), kPanel);
  EXPECT_EQ(world.words[kPanelWord], static_cast<int32_t>(kPanel));
  EXPECT_EQ(panel.mode(), 2);
  EXPECT_EQ(panel.opacity(), 255);
  EXPECT_EQ(panel.hook_id(), 6);
  world.calls.clear();
  EXPECT_EQ(show(2, false), 0);
  // The draw function would reach this state at the end of its fade out; writing it here lets the
  // script's side be checked without running frames.
  panel.state() = kRecordPanelFinished;
  EXPECT_EQ(show(2, false), 1);
  // The poll before the finish logged nothing. At the finish the hook goes before the block is
  // freed, since the hooked draw function reads the panel and must not run on freed memory.
  EXPECT_EQ(world.calls, (std::vector<std::string>{"unhook 6", "free 80320400"}));
}

TEST_F(Mgm00Panel, ThePanelFadesInOverFiveFramesHoldsAndFadesOut) {
  // The script function is not run here, so the test supplies what it would leave behind: the
  // panel's address in the variable and an opacity of 255.
  world.words[kPanelWord] = static_cast<int32_t>(kPanel);
  panel.opacity() = 255;
  struct Step {
    uint32_t held;
    int32_t opacity, state;
    size_t sounds;
  };
  // 32 to 255 over five: 76.6, 121.2, 165.8, 210.4, 255, truncated; out from 255 over
  // five: 204, 153, 102, 51, 0.
  const Step steps[] = {{0x8000, 76, 1, 1}, {0, 121, 1, 1},      {0, 165, 1, 1},      {0, 210, 1, 1},
                        {0, 255, 2, 1},     {0x0200, 255, 2, 1}, {0x4000, 204, 4, 2}, {0, 153, 4, 2},
                        {0, 102, 4, 2},     {0, 51, 4, 2},       {0, 0, 5, 2},        {0, 0, 5, 2}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    game_status(rdram).buttons_held(0) = steps[i].held;
    frame();
    EXPECT_EQ(panel.opacity(), steps[i].opacity) << i;
    EXPECT_EQ(panel.state(), steps[i].state) << i;
    EXPECT_EQ(world.sounds.size(), steps[i].sounds) << i;
    // At opacity 0 the frame adds no commands, so a finished panel draws nothing while it waits to
    // be freed.
    EXPECT_EQ(commands(), steps[i].opacity > 0 ? 5u : 0u) << i;
  }
  // One sound at the opening and one at the start of the fade out; neither repeats on the frames
  // in between.
  EXPECT_EQ(world.sounds, (std::vector<uint32_t>{540, 202}));
}

TEST_F(Mgm00Panel, EachModeShowsItsGamesNumbersUnderItsTitle) {
  const PlayerStatsRecord stats = player_stats(rdram);
  stats.play_counter_a() = -1;  // 65535 unsigned
  stats.game_total_a() = 1234;
  stats.game_best_a() = 99;
  stats.play_counter_b() = 7;
  stats.game_total_b() = 56;
  stats.game_best_b() = 40000;
  struct Case {
    int32_t mode;
    const char* title;
    int32_t a, b, c;
  };
  // Mode 1 takes the first set of numbers and title 8001C. Modes 2 and 0 give the same result as
  // each other, so a mode other than 1 here falls to the second set.
  const Case cases[] = {{1, "text 8001C 66 57 200 1 0", 65535, 1234, 99},
                        {2, "text 8001D 64 57 200 1 0", 7, 56, 40000},
                        {0, "text 8001D 64 57 200 1 0", 7, 56, 40000}};
  for (const Case& c : cases) {
    panel.mode() = c.mode;
    world.calls.clear();
    data::display_list_head(rdram) = kList;
    // Called directly with an opacity of 200, so the panel's own fade state plays no part in the
    // drawing checked here.
    mgm_00_draw_record_panel(rdram, panel, 200);
    EXPECT_EQ(world.calls, (std::vector<std::string>{
                               "box 45 50 230 82 6 0 1 150 200", c.title, line("number %d 219 78 1 0 200 3", c.a),
                               line("number %d 219 93 1 0 200 3", c.b), line("number %d 219 108 1 0 200 3", c.c),
                               "text 8001E 58 78 200 0 1", "text 80023 223 78 200 0 1", "text 8001F 58 93 200 0 1",
                               "text 80021 223 93 200 0 1", "text 80020 58 108 200 0 1", "text 80021 223 108 200 0 1"}))
        << c.mode;
    ASSERT_EQ(commands(), 5u);
    // Reads one half of command i: w = 0 is its first 4 bytes and w = 1 the second.
    const auto word = [&](uint32_t i, uint32_t w) { return guest::load<uint32_t>(rdram, kList + 8 * i + 4 * w); };
    EXPECT_EQ(word(0, 0), 0xDE000000u);
    EXPECT_EQ(word(0, 1), 0x80243C50u);
    EXPECT_EQ(word(1, 0), 0xE7000000u);
    EXPECT_EQ(word(2, 0), 0xFA000000u);
    EXPECT_EQ(word(2, 1), 0x10781864u);  // alpha 200 x 0.5
    EXPECT_EQ(word(3, 0), 0xF6440204u);
    EXPECT_EQ(word(3, 1), 0x000C00D4u);
    EXPECT_EQ(word(4, 0), 0xE7000000u);
  }
}

TEST_F(Mgm00Panel, TheHeldItemRankIsTwoForItem124AndOneFor123) {
  struct Case {
    std::vector<int32_t> held;
    int32_t rank;
  };
  // Item 124 wins when both are held. In the second case it is found at position 0, which must
  // still count as held.
  const Case cases[] = {{{123, 124}, 2}, {{124}, 2}, {{5, 123}, 1}, {{5}, 0}, {{}, 0}};
  for (const Case& c : cases) {
    world.held_items = c.held;
    // Drops the previous case's rank, so a result cannot be carried over from it.
    world.words.clear();
    EXPECT_EQ(
        guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, call::mgm_00_GetHeldItemRank.address, script, true),
        2);
    EXPECT_EQ(world.words[kRankWord], c.rank);
  }
}

}  // namespace
}  // namespace mgm_00_test
}  // namespace game

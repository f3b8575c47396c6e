// Room kmr_20's records panel with its section resident: the script function opens and
// frees it, the render task's draw function steps its fade through the real easing and
// draws it. Stand-ins answer the heap, the hooks, the script words and the sounds and
// record the text and numbers drawn.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/messages_items.h"
#include "calls/room_unique_1.h"
#include "calls/script_interpreter.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "guest/testing/guest_test.h"
#include "recomp/overlays.h"
#include "room_unique_1/kmr_20.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace kmr_20_test {
namespace {

using guest::addr_t;

// The fixture loads the room's section at this address, gives the panel, script, status and
// display list fixed places in guest memory, and replaces the game calls with functions that
// record to the shared world. The script function is then driven directly to open, poll and free
// the panel, while the draw function runs once per simulated frame and finds the same panel
// through a script word. State passes between the two through that word and the panel's own
// fields. Some tests skip the opening and set the word or the fields by hand, and others call the
// drawing routine itself with a chosen opacity.
constexpr addr_t kRoom = 0x80240000;
constexpr uint32_t kRoomSize = 0x14000;
constexpr addr_t kScript = 0x80320000, kPanel = 0x80320400, kList = 0x80321000, kStatus = 0x80322000;
// The word in its encoded form, which is also its key in world.words. The script function stores
// the panel's address under it and the draw function looks it up there.
constexpr int32_t kPanelWord = ScriptArgWord::variable(VarSpace::ContextWords, 10).word;
constexpr int32_t kFallbackFlag = ScriptArgWord::variable(VarSpace::SaveFlags, 328).word;

struct World {
  // Storing and resolving share this map, so a word written by one guest function is seen by the
  // next one that reads it. A word that was never set resolves to 0.
  std::map<int32_t, int32_t> words;  // what the script words resolve to
  std::vector<uint32_t> sounds;
  std::vector<std::string> calls;  // heap, hooks, drawing
};
World world;

// Makes the next allocation return 0. It lies outside World, so resetting the world does not reset
// it, and a test that sets it must clear it again.
bool heap_full = false;
// Hands out the same block each time, so a panel opened again starts on whatever the previous one
// left there.
addr_t alloc(guest::Rdram, uint32_t size) {
  world.calls.push_back("alloc " + std::to_string(size));
  return heap_full ? 0 : kPanel;
}
int32_t release(guest::Rdram, addr_t block) {
  world.calls.push_back("free " + std::to_string(block == kPanel));
  // The log line above holds 1 when the block freed is the panel and 0 for another address.
  return 0;
}
// The fixed id 6 has to come back when the hook is removed, which shows that the panel kept it.
int32_t add_hook(guest::Rdram, addr_t update, addr_t draw) {
  char text[48];
  std::snprintf(text, sizeof text, "hook %X %X", update, draw);
  world.calls.push_back(text);
  return 6;
}
void remove_hook(guest::Rdram, int32_t id) { world.calls.push_back("unhook " + std::to_string(id)); }
int32_t store(guest::Rdram, ScriptInstance script, int32_t word, int32_t value) {
  EXPECT_EQ(script.address(), kScript);
  world.words[word] = value;
  return value;
}
int32_t resolve(guest::Rdram, ScriptInstance, int32_t word) {
  // Looks the word up with find, so that reading an unset word does not add it to the map.
  const auto w = world.words.find(word);
  return w == world.words.end() ? 0 : w->second;
}
void sound(guest::Rdram, uint32_t id, uint8_t volume, uint8_t pan) {
  EXPECT_EQ(volume, 0);
  EXPECT_EQ(pan, 0);
  world.sounds.push_back(id);
}
// Logs the low 16 bits of the id in decimal: message B00FC appears as 252. The constant width of
// 40 gives the labels one common x, 166 in the drawing test.
int32_t measure(guest::Rdram, int32_t message, int32_t font) {
  EXPECT_EQ(font, 0);
  world.calls.push_back("measure " + std::to_string(message & 0xFFFF));
  return 40;
}
void text(guest::Rdram, int32_t message, int32_t x, int32_t y, int32_t opacity, int32_t palette, int32_t flags) {
  EXPECT_EQ(palette, 0);
  char t[64];
  std::snprintf(t, sizeof t, "text %X %d %d %d %d", static_cast<uint32_t>(message), x, y, opacity, flags);
  world.calls.push_back(t);
}
// The value is logged as the 32-bit number received. A 16-bit counter that must read as unsigned
// has to be widened before this call, or the log would show a negative number.
void digits(guest::Rdram, int32_t value, int32_t x, int32_t y, int32_t font, int32_t palette, int32_t opacity,
            int32_t flags) {
  EXPECT_EQ(font, 1);
  EXPECT_EQ(palette, 0);
  char t[64];
  std::snprintf(t, sizeof t, "number %d %d %d %d %d", value, x, y, opacity, flags);
  world.calls.push_back(t);
}
void box(guest::Rdram, int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, int32_t palette, int32_t animating,
         int32_t background, int32_t frame) {
  char t[80];
  std::snprintf(t, sizeof t, "box %d %d %d %d %d %d %d %d %d", x, y, w, h, kind, palette, animating, background, frame);
  world.calls.push_back(t);
}

class Kmr20Records : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    // The section must be bound to its ROM range before the overlay load, which finds the code to
    // run by that range.
    const auto range = recomp::overlays::get_section_range(recomp::overlays::section_position(kKmr20Section.value));
    ASSERT_TRUE(recomp::overlays::bind_section_rom(kKmr20Section.value, range.rom_address, kRoomSize));
    recomp::overlays::load_overlays(range.rom_address, static_cast<int32_t>(kRoom), kRoomSize);
    // Clears the script and the panel, whose 44 bytes fit in the 0x40 cleared at its address.
    // Fields start at zero instead of holding leftovers.
    for (addr_t a = kScript; a < kPanel + 0x40; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    for (uint32_t i = 0; i < PlayerStatsRecord::kSize; i += 4)
      guest::store<uint32_t>(rdram, player_stats.address + i, 0);
    // With these factors, an opacity of 255 gives 127 for the rectangle (127.5 cut down) and 191
    // for the box (191.25 cut down).
    data::kmr_20_panel_alpha_factor(rdram) = 0.5;
    data::kmr_20_box_opacity_factor(rdram) = 0.75;
    // The list ends at the first 0: entries 0x70, 0x71 and 0x72 give a list size of 3.
    for (int32_t i = 0; i < 4; ++i)
      data::kmr_20_records_list(rdram, i) = i < 3 ? 0x70 + i : 0;  // three entries
    // The pointer has to be set before the next line, which reaches the button field through it.
    game_status.pointer(rdram) = kStatus;
    game_status(rdram).buttons_held(0) = 0;
    data::display_list_head(rdram) = kList;
    world = World{};
    using recomp::overlays::replace_function;
    replace_function(call::game_alloc.address, &guest::entry<&alloc>);
    replace_function(call::game_free.address, &guest::entry<&release>);
    replace_function(call::render_hook_add_world.address, &guest::entry<&add_hook>);
    replace_function(call::render_hook_remove.address, &guest::entry<&remove_hook>);
    replace_function(call::evt_store_int.address, &guest::entry<&store>);
    replace_function(call::evt_resolve_int.address, &guest::entry<&resolve>);
    replace_function(call::snd_start_effect_with_params.address, &guest::entry<&sound>);
    replace_function(call::msg_measure_width.address, &guest::entry<&measure>);
    replace_function(call::msg_draw_immediate.address, &guest::entry<&text>);
    replace_function(call::msg_draw_number_text.address, &guest::entry<&digits>);
    replace_function(call::msg_draw_textured_box.address, &guest::entry<&box>);
  }
  // True opens the panel. False is the later poll, which returns 0 while the panel is in use and 1
  // once it is finished and freed.
  int32_t show(bool initial) {
    using Native = int32_t(ScriptInstance, bool);
    return guest::call_pointer<Native>(rdram, call::kmr_20_ShowRecords.address, ScriptInstance(rdram, kScript),
                                       initial);
  }
  // Starts a fresh list and a fresh call log, but leaves the sounds. They pile up over the frames,
  // so a sound started twice would be noticed.
  void frame() {
    data::display_list_head(rdram) = kList;
    world.calls.clear();
    guest::call_pointer<void(uint32_t)>(rdram, call::kmr_20_appendGfx_records.address, 0u);
  }
  std::vector<gbi::Command> commands() const {
    std::vector<gbi::Command> out;
    // A command is two 32-bit words. Reading stops at the current head, so the result is empty
    // when the frame wrote nothing.
    for (addr_t a = kList; a < data::display_list_head(rdram); a += 8)
      out.push_back({guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4)});
    return out;
  }
  const RecordsPanelState panel{rdram, kPanel};
};

TEST_F(Kmr20Records, TheScriptOpensThePanelCountsAndFreesItWhenFinished) {
  struct Case {
    std::vector<int32_t> set;  // the list entries that are set
    bool fallback;
    int16_t set_count;
  };
  // The fallback flag counts only when no list entry is set. Two set entries give 2 even with the
  // flag on, while an empty set gives -1 with the flag and 0 without it.
  const Case cases[] = {{{0x71}, false, 1}, {{0x70, 0x72}, true, 2}, {{}, false, 0}, {{}, true, -1}};
  for (const Case& c : cases) {
    world = World{};
    for (const int32_t w : c.set)
      world.words[w] = 1;
    world.words[kFallbackFlag] = c.fallback ? 1 : 0;
    // Every third of the 128 slots is nonzero: 0, 3, up to 126, which is 126 / 3 + 1 = 43 of them.
    for (int32_t i = 0; i < 128; ++i)
      player_stats(rdram).badges(i) = i % 3 == 0 ? static_cast<int16_t>(0x100 + i) : 0;
    EXPECT_EQ(show(true), 0);
    // The hook gets no update function, only a draw function inside the loaded section, so the
    // draw function also steps the fade.
    EXPECT_EQ(world.calls, (std::vector<std::string>{"alloc 44", "hook 0 80242A04"}));
    // The address is kept twice: in the script's scratch word for the later polls, and in the room
    // variable, where the draw function can find it.
    EXPECT_EQ(ScriptInstance(rdram, kScript).scratch(0), kPanel);
    EXPECT_EQ(world.words[kPanelWord], static_cast<int32_t>(kPanel));  // room variable 10
    EXPECT_EQ(panel.state(), kRecordsStart);
    EXPECT_EQ(panel.opacity(), 255);
    EXPECT_EQ(panel.hook_id(), 6);
    EXPECT_EQ(panel.collected_count(), 43);  // 0, 3, ..., 126
    EXPECT_EQ(panel.list_size(), 3);
    EXPECT_EQ(panel.list_set_count(), c.set_count);
    world.calls.clear();
    EXPECT_EQ(show(false), 0);
    // The draw function sets this state at the end of its fade-out. Here it is written by hand so
    // the poll can be checked alone.
    panel.state() = kRecordsFinished;
    EXPECT_EQ(show(false), 1);
    // The hook goes before the memory. In the other order the hook would still be registered on a
    // panel that had been freed.
    EXPECT_EQ(world.calls, (std::vector<std::string>{"unhook 6", "free 1"}));
  }
}

TEST_F(Kmr20Records, WithoutRoomOnTheHeapThePanelIsNotShown) {
  world = World{};
  heap_full = true;
  // Returning 1 on the opening call ends the script function at once, so the script does not wait
  // for a panel that does not exist.
  EXPECT_EQ(show(true), 1);
  // Restored right after the call, because the flag is global and would make later tests fail to
  // allocate.
  heap_full = false;
  EXPECT_EQ(world.calls, (std::vector<std::string>{"alloc 44"}));  // no hook
  EXPECT_EQ(world.words[kPanelWord], 0);
}

TEST_F(Kmr20Records, ThePanelFadesInHoldsUntilAOrBAndFadesOut) {
  // The draw function gets its panel through this word, which the opening call would normally have
  // stored.
  world.words[kPanelWord] = static_cast<int32_t>(kPanel);
  panel.state() = kRecordsStart;
  // The panel starts fully opaque, as the opening call leaves it, yet the first frame must show
  // 106: the start state replaces the value by beginning the fade at 32.
  panel.opacity() = 255;
  struct Step {
    // A row is one frame: the buttons held during it, then what the panel must hold after it. The
    // first row holds 0x4000, one of the closing buttons, and the fade-in still goes on, since
    // buttons count only once the panel is shown.
    uint32_t held;
    int16_t opacity;
    uint16_t state;
    // The full list of sounds so far, not those of this frame. 0x21C comes once as the panel
    // starts and 0xCA once as the fade-out starts; the repeated rows prove that neither is played
    // again.
    std::vector<uint32_t> sounds;
  };
  // 32 to 255 over three frames, truncated: 106, 180, 255; held: 255 until a button of
  // 0xC000, which starts the fade-out at once: 170, 85, 0.
  const Step steps[] = {
      {0x4000, 106, kRecordsFadingIn, {0x21C}},
      {0, 180, kRecordsFadingIn, {0x21C}},
      {0, 255, kRecordsShown, {0x21C}},
      {0x0010, 255, kRecordsShown, {0x21C}},
      {0x8000, 170, kRecordsFadingOut, {0x21C, 0xCA}},
      {0, 85, kRecordsFadingOut, {0x21C, 0xCA}},
      {0, 0, kRecordsFinished, {0x21C, 0xCA}},
      {0, 0, kRecordsFinished, {0x21C, 0xCA}},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    // Set before the frame runs, because the draw function reads the buttons and acts on them
    // within the same call.
    game_status(rdram).buttons_held(0) = steps[i].held;
    frame();
    EXPECT_EQ(panel.opacity(), steps[i].opacity) << i;
    EXPECT_EQ(panel.state(), steps[i].state) << i;
    EXPECT_EQ(world.sounds, steps[i].sounds) << i;
    // Nothing is drawn at opacity 0.
    EXPECT_EQ(commands().empty(), steps[i].opacity == 0) << i;
  }
}

TEST_F(Kmr20Records, ThePanelDrawsItsRectangleBoxAndNineRows) {
  const PlayerStatsRecord stats = player_stats(rdram);
  // Values differ from row to row, so a counter drawn in the wrong row changes the log.
  stats.coins_total() = 1234;
  stats.pickup_counter_total() = 40000;  // read unsigned
  stats.room_counter_a() = 7;
  stats.room_counter_b() = 3;
  stats.stat_counters(4) = 11;
  stats.stat_counters(5) = 12;
  stats.stat_counters(6) = 13;
  // The field is signed 16-bit and the panel reads it as unsigned: -2 becomes 65536 - 2 = 65534.
  stats.stat_counters(7) = -2;  // 65534 unsigned
  panel.collected_count() = 21;
  panel.list_set_count() = 2;
  panel.list_size() = 3;
  world.calls.clear();
  // Called directly with an opacity, which bypasses the state machine, the buttons and the script
  // word.
  kmr_20_draw_records_panel(rdram, panel, 255);
  // The fill command holds its corners in quarter pixels: 0x084 and 0x0AC are 33 and 43, 0x47C and
  // 0x300 are 287 and 192. That is 3 pixels inside the box drawn at 30, 40 with size 260 by 155 on
  // all four sides.
  EXPECT_EQ(commands(), (std::vector<gbi::Command>{{0xDE000000, 0x80252D50},
                                                   {0xE7000000, 0},
                                                   {0xFA000000, 0x1078187F},  // alpha 255 x 0.5
                                                   {0xF647C300, 0x000840AC},
                                                   {0xE7000000, 0}}));
  // Rows are 15 pixels apart, from 50 to 170. A row with a total draws four items after measuring:
  // the label, the count, a separator and the total. A plain row draws a label and one number. Row
  // 5 shows counter b over counter a, 3 and 7, and row 6 shows stat counter 7 ahead of counters 4
  // to 6.
  const std::vector<std::string> rows = {
      "box 30 40 260 155 6 0 1 191 255",  // 255 x 0.75
      "measure 252",
      "text B00FC 166 50 255 1",
      "number 1234 216 51 255 2",
      "measure 253",
      "text B00FD 166 65 255 1",
      "number 21 231 66 255 3",
      "text 1F0034 232 63 255 0",
      "number 80 244 66 255 2",
      "measure 251",
      "text B00FB 166 80 255 1",
      "number 40000 231 81 255 3",
      "text 1F0034 232 78 255 0",
      "number 160 244 80 255 2",
      "measure 254",
      "text B00FE 166 95 255 1",
      "number 2 231 96 255 3",
      "text 1F0034 232 93 255 0",
      "number 3 244 95 255 2",
      "measure 255",
      "text B00FF 166 110 255 1",
      "number 3 231 111 255 3",
      "text 1F0034 232 108 255 0",
      "number 7 244 111 255 2",
      "measure 244",
      "text B00F4 166 125 255 1",
      "number 65534 216 126 255 2",
      "measure 247",
      "text B00F7 166 140 255 1",
      "number 11 216 141 255 2",
      "measure 248",
      "text B00F8 166 155 255 1",
      "number 12 216 156 255 2",
      "measure 249",
      "text B00F9 166 170 255 1",
      "number 13 216 171 255 2",
  };
  EXPECT_EQ(world.calls, rows);
}

TEST_F(Kmr20Records, RowsWithNothingToShowDrawThePlaceholder) {
  // Row 5 tests its second counter: the first alone set still shows the placeholder.
  player_stats(rdram).room_counter_b() = 9;
  // Zero means nothing to show, unlike -1 further down, which does count as something to show.
  panel.list_set_count() = 0;
  kmr_20_draw_records_panel(rdram, panel, 100);
  std::vector<std::string> placeholders, measured;
  for (const std::string& c : world.calls) {
    // Placeholders share one message, so the y tells the row: 80, 95, 110 and 170 are rows 3, 4, 5
    // and 9.
    if (c.starts_with("text B00FA"))
      placeholders.push_back(c);
    if (c.starts_with("measure"))
      measured.push_back(c);
  }
  EXPECT_EQ(placeholders, (std::vector<std::string>{"text B00FA 109 80 100 1", "text B00FA 110 95 100 1",
                                                    "text B00FA 109 110 100 1", "text B00FA 109 170 100 1"}));
  // Rows 1, 2, 6, 7 and 8 always, and row 4's label measured though it is not shown.
  EXPECT_EQ(measured, (std::vector<std::string>{"measure 252", "measure 253", "measure 254", "measure 244",
                                                "measure 247", "measure 248"}));
  // A list count of -1 shows row 4 with the number 0.
  panel.list_set_count() = -1;
  world.calls.clear();
  kmr_20_draw_records_panel(rdram, panel, 100);
  bool zero = false;
  // Looks for row 4's count alone: y 96 is that row, and the -1 must have been turned into 0
  // before drawing.
  for (const std::string& c : world.calls)
    zero = zero || c == "number 0 231 96 100 3";
  EXPECT_TRUE(zero);
  // Nothing at all at opacity 0 or below.
  world.calls.clear();
  // The two earlier draws moved the head forward. Without this reset, commands() would return
  // their output and the empty check would fail.
  data::display_list_head(rdram) = kList;
  kmr_20_draw_records_panel(rdram, panel, -5);
  EXPECT_TRUE(world.calls.empty());
  EXPECT_TRUE(commands().empty());
}

}  // namespace
}  // namespace kmr_20_test
}  // namespace game

// Room kkj_19's info display and small script functions through the lookup with the
// room resident: the hook, window, trigger and message services are recording
// stand-ins; the records are laid out as the room's data.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "game_data/game_status.h"
#include "game_data/item_table.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "room_unique_2/kkj_19.h"
#include "script_interpreter/event_trigger.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace kkj_19_info_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80320000, kArgs = 0x80320400, kStatus = 0x80321000;

std::vector<std::string> log;
// Output longer than 127 characters would be cut off by snprintf, so log lines have to stay short.
std::string text(const char* format, auto... values) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}
int32_t add_hook(guest::Rdram, addr_t update, addr_t draw) {
  log.push_back(text("hook %08X %08X", update, draw));
  return 3;
}
void setup_windows(guest::Rdram, addr_t desc, int32_t count) { log.push_back(text("windows %08X %d", desc, count)); }
// Returns a trigger at address 0, so the set-up has to work without touching the trigger it gets
// back.
EventTrigger trigger(guest::Rdram rdram, addr_t script, int32_t flags, int32_t target, int32_t w0, int32_t w1,
                     int32_t priority) {
  log.push_back(text("trigger %08X %X %d %d %d %d", script, flags, target, w0, w1, priority));
  return EventTrigger(rdram, 0);
}
// The update function arrives as a signed word, and guest addresses from 0x80000000 up are
// negative in that form, hence the cast before comparing. Logging a name instead of an address
// keeps the expected lines readable.
void queue(guest::Rdram, int32_t window, int32_t fn) {
  log.push_back(text("window %d %s", window,
                     static_cast<addr_t>(fn) == call::window_update_show.address   ? "show"
                     : static_cast<addr_t>(fn) == call::window_update_hide.address ? "hide"
                                                                                    : "other"));
}
// The width is odd on purpose for the centring test: 51 / 2 must drop to 25.
int32_t measure(guest::Rdram, int32_t message, int32_t flags) {
  log.push_back(text("measure %X %d", message, flags));
  return 51;
}
void draw_message(guest::Rdram, int32_t message, int32_t x, int32_t y, int32_t opacity, int32_t palette,
                  int32_t flags) {
  log.push_back(text("draw %X %d %d %d %d %d", message, x, y, opacity, palette, flags));
}

class Kkj19Info : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection3);
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kKkj19Section.value));
    game_status.pointer(rdram) = kStatus;
    using recomp::overlays::replace_function;
    replace_function(call::render_hook_add_front_ui.address, &guest::entry<&add_hook>);
    replace_function(call::windows_setup_from_table.address, &guest::entry<&setup_windows>);
    replace_function(call::create_script_trigger.address, &guest::entry<&trigger>);
    replace_function(call::window_queue_update_fn.address, &guest::entry<&queue>);
    replace_function(call::msg_measure_width.address, &guest::entry<&measure>);
    replace_function(call::msg_draw_immediate.address, &guest::entry<&draw_message>);
    log.clear();
    script.argPointer() = kArgs;
    // Every value contains its record number, so a mix-up between records or fields shows in the
    // result. Even records get no text of their own, which leads the text drawing to the item's
    // battle_desc_msg.
    for (int32_t i = 0; i < 10; ++i) {
      record(i).item() = 0x40 + i;
      record(i).trigger_target() = 0x700 + i;
      record(i).text_msg() = i % 2 == 0 ? 0 : 0x9000 + i;
      item_record(rdram, 0x40 + i).name_msg() = 0x1000 + i;
      item_record(rdram, 0x40 + i).battle_desc_msg() = 0x2000 + i;
    }
  }
  // Records lie 12 bytes apart in the room's data.
  Kkj19InfoRecord record(int32_t i) const {
    return Kkj19InfoRecord(rdram, data::kkj_19_info_records + 12u * static_cast<uint32_t>(i));
  }
  // Stores the given words one after another from kArgs, then calls the function through its guest
  // address. Words that are not given keep whatever an earlier call stored there.
  int32_t run_native(addr_t native, std::initializer_list<int32_t> words = {}, bool initial = true) {
    addr_t a = kArgs;
    for (const int32_t w : words) {
      guest::store<int32_t>(rdram, a, w);
      a += 4;
    }
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, initial);
  }
  void update() { guest::call_pointer<void()>(rdram, call::kkj_19_update_info_windows.address); }
  // Goes through the interpreter's own store, so the flag is addressed just as a script would
  // address it. A save flag belongs to no script, so an instance at address 0 is enough.
  void set_flag_18(int32_t v) {
    call::evt_store_int(rdram, ScriptInstance(rdram, 0), ScriptArgWord::variable(VarSpace::SaveFlagsB, 18).word, v);
  }
  const ScriptInstance script{rdram, kScript};
};

TEST_F(Kkj19Info, TheSetUpAddsTheHookTheWindowsAndTenTriggers) {
  // Non-zero values first, so that the zeros expected at the end prove that the set-up clears all
  // three fields.
  data::kkj_19_info_shown(rdram) = 1;
  data::kkj_19_info_close_frames(rdram) = 4;
  data::kkj_19_info_index(rdram) = 7;
  EXPECT_EQ(run_native(call::kkj_19_SetupInfoWindows.address), 2);
  std::vector<std::string> want = {text("hook %08X 00000000", call::kkj_19_update_info_windows.address),
                                   "windows 80240EF0 2"};
  for (int32_t i = 0; i < 10; ++i)
    want.push_back(text("trigger 80240E94 80 %d %d 0 3", 0x700 + i, i));
  // The order counts: the hook, then the windows, then the triggers by record number, each with
  // its record's target and its index as the first script word.
  EXPECT_EQ(log, want);
  EXPECT_EQ(data::kkj_19_info_shown(rdram), 0);
  EXPECT_EQ(data::kkj_19_info_close_frames(rdram), 0);
  EXPECT_EQ(data::kkj_19_info_index(rdram), 0);
}

// After a show with flag 18 set: six updates request the opening, the seventh on the
// closing; with the flag clear the next update closes at once.
TEST_F(Kkj19Info, TheWindowsCloseSixUpdatesAfterTheLastShow) {
  set_flag_18(1);
  EXPECT_EQ(run_native(call::kkj_19_ShowInfoWindows.address, {4}), 2);
  EXPECT_EQ(data::kkj_19_info_index(rdram), 4);
  std::vector<std::string> want;
  // Updates 0 to 5 ask for show and updates 6 and 7 for hide, so a request is repeated on every
  // update and not only when it changes.
  for (int k = 0; k < 8; ++k) {
    const char* how = k < 6 ? "show" : "hide";
    want.push_back(text("window 10 %s", how));
    want.push_back(text("window 11 %s", how));
    update();
  }
  EXPECT_EQ(log, want);
  log.clear();
  EXPECT_EQ(run_native(call::kkj_19_ShowInfoWindows.address, {6}), 2);
  update();
  // Clearing the flag cuts short the frames still left from showing record 6. The next show call
  // still switches the index to 2 but does not keep the windows open, so the following update
  // hides both.
  set_flag_18(0);
  EXPECT_EQ(run_native(call::kkj_19_ShowInfoWindows.address, {2}), 2);
  EXPECT_EQ(data::kkj_19_info_index(rdram), 2);
  update();
  EXPECT_EQ(log, (std::vector<std::string>{"window 10 show", "window 11 show", "window 10 hide", "window 11 hide"}));
}

// Measured width 51: the name at x - (25 - 60) = x + 35, y + 6.
TEST_F(Kkj19Info, TheNameIsCentredAndTheTextFallsBackToTheBaseRecord) {
  using Draw = void(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
  // One record of each kind: 3 has its own text, 0x9003, while 4 has none and falls back to its
  // item's 0x2004. The name comes from the item in both cases.
  for (const int32_t index : {3, 4}) {
    log.clear();
    data::kkj_19_info_index(rdram) = index;
    guest::call_pointer<Draw>(rdram, call::kkj_19_draw_info_name.address, 0, 100, 40, 120, 20, 255, 0);
    guest::call_pointer<Draw>(rdram, call::kkj_19_draw_info_text.address, 0, 10, 70, 200, 60, 255, 0);
    const int32_t text_msg = index % 2 == 1 ? 0x9000 + index : 0x2000 + index;
    // For the name, 100 + 35 = 135 and 40 + 6 = 46; the text starts 8 to the right of its window,
    // 10 + 8 = 18, and keeps y at 70.
    EXPECT_EQ(log, (std::vector<std::string>{text("measure %X 0", 0x1000 + index),
                                             text("draw %X 135 46 255 0 0", 0x1000 + index),
                                             text("draw %X 18 70 255 10 0", text_msg)}))
        << index;
  }
}

TEST_F(Kkj19Info, CountFramesUntilAWaitsForAFreshPress) {
  const GameStatusRecord status = game_status(rdram);
  status.buttons_held(0) = kButtonA;  // held from before: no fresh press
  status.buttons_pressed(0) = 0;
  // A marker that no count can equal: it must survive the waiting calls, which shows that the
  // result is stored only on the press.
  script.localWords(0) = -1;
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(run_native(call::kkj_19_CountFramesUntilA.address, {}, k == 0), 0);
  EXPECT_EQ(script.localWords(0), -1);
  status.buttons_pressed(0) = kButtonA;
  // Four calls passed without a press, so the fifth stores 4 and finishes.
  EXPECT_EQ(run_native(call::kkj_19_CountFramesUntilA.address, {}, false), 2);
  EXPECT_EQ(script.localWords(0), 4);
  // An initial call restarts the count, so a press on that very call gives 0.
  EXPECT_EQ(run_native(call::kkj_19_CountFramesUntilA.address, {}, true), 2);
  EXPECT_EQ(script.localWords(0), 0);
}

TEST_F(Kkj19Info, TheBaseRecordWordAndThePlayerByte) {
  // The argument refers to local word 2, which is both input and output: item 0x43 is read from it
  // and replaced by that item's name message, 0x1000 + 3.
  script.localWords(2) = 0x43;
  EXPECT_EQ(run_native(call::kkj_19_GetBaseRecordWord0.address, {ScriptArgWord::variable(VarSpace::LocalWords, 2).word}),
            2);
  EXPECT_EQ(script.localWords(2), 0x1003);
  // Only the low byte of 0x1FF is kept, and it must reach both the player record and the game
  // status.
  EXPECT_EQ(run_native(call::kkj_19_SetPlayerByteC4.address, {0x1FF}), 2);
  EXPECT_EQ(player_record(rdram).alt_idle_hold(), 0xFF);
  EXPECT_EQ(game_status(rdram).second_character_look(), 0xFF);
}

}  // namespace
}  // namespace kkj_19_info_test
}  // namespace game

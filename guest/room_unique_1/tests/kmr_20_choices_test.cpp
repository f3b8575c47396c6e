// Room kmr_20's choice menus, picture, scene tint and sound slots with its section in.
// The popup menu, the status bar, the cartridge reads, the hooks, the blit and the model
// and sound services stand in and log; the save data and the script variables are the
// game's own.

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/room_unique_1.h"
#include "calls/script_interpreter.h"
#include "data/room_unique_1.h"
#include "game_data/camera.h"
#include "game_data/player_stats.h"
#include "game_data/popup_menu.h"
#include "room_test.h"
#include "room_unique_1/kmr_20.h"

namespace game {
namespace kmr_20_choices_test {
namespace {

// The fixture loads the room's section, swaps the game calls for functions that write one line
// each to this shared log, and fills the choice tables with recognisable values. A test then runs
// a native through run_native, with false as the second argument for a call that continues one
// already started, and writes the menu's result to play the player. It checks the return value,
// the log and the state left in the menu record, the save bytes and script word 0. The log is
// compared as a whole sequence, so order counts, and a test clears it before the part it wants to
// see alone.
std::vector<std::string> calls_seen;
// The format attribute makes the compiler check the arguments against the format string. A line
// longer than 127 characters would be cut, so a new log line has to fit.
[[gnu::format(printf, 1, 2)]] void note(const char* format, ...) {
  char line[128];
  std::va_list values;
  va_start(values, format);
  std::vsnprintf(line, sizeof line, format, values);
  va_end(values);
  calls_seen.push_back(line);
}
// Logs the address and leaves the record alone, so the fields the native filled in can be read
// afterwards and the result stays as it was until a test writes it.
void open_menu(guest::Rdram, PopupMenuRecord menu) { note("open %X", menu.address()); }
void unpin(guest::Rdram) { note("unpin"); }
void hide_bar(guest::Rdram) { note("hide bar"); }
void hide_menu(guest::Rdram) { note("hide menu"); }
void free_menu(guest::Rdram) { note("free menu"); }
// Copies nothing. It logs the range and the target and hands back the length, so the tests can
// check where a picture would go but not its contents.
uint32_t rom(guest::Rdram, uint32_t start, uint32_t end, guest::addr_t to) {
  note("rom %X %X %X", start, end, to);
  return end - start;
}
// The fixed id 7 is what the picture test later expects to find stored as the picture's hook.
int32_t add_front_hook(guest::Rdram, guest::addr_t update, guest::addr_t draw) {
  note("hook %X %X", update, draw);
  return 7;
}
// Opacity is logged last, which lets the fade test read it from the end of the line without
// parsing the other twelve values.
void blit(guest::Rdram, guest::addr_t raster, int32_t width, int32_t height, int32_t format, int32_t size,
          guest::addr_t palette, int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t cw, int32_t ch,
          int32_t opacity) {
  note("blit %X %d %d %d %d %X %d %d %d %d %d %d %d", raster, width, height, format, size, palette, x, y, cx, cy, cw,
       ch, opacity);
}
void group_tints(guest::Rdram, uint16_t id, int32_t unit, int32_t mode, int32_t others) {
  note("group %u %d %d %d", id, unit, mode, others);
}
void blend(guest::Rdram, uint8_t r, uint8_t g, uint8_t b, uint8_t a) { note("blend %u %u %u %u", r, g, b, a); }
int32_t seq2_volume(guest::Rdram, uint32_t slot, int32_t ms, int32_t volume) {
  note("volume %u %d %d", slot, ms, volume);
  return 0;
}

class Kmr20Choices : public testing::RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    bring_in(kKmr20Section.value, 0x14000);  // as the records panel's tests bind it
    calls_seen.clear();
    using recomp::overlays::replace_function;
    replace_function(call::popup_menu_open.address, &guest::entry<&open_menu>);
    replace_function(call::status_bar_unpin.address, &guest::entry<&unpin>);
    replace_function(call::status_bar_hide.address, &guest::entry<&hide_bar>);
    replace_function(call::hide_popup_menu.address, &guest::entry<&hide_menu>);
    replace_function(call::popup_menu_free.address, &guest::entry<&free_menu>);
    replace_function(call::load_rom_range.address, &guest::entry<&rom>);
    replace_function(call::render_hook_add_front_ui.address, &guest::entry<&add_front_hook>);
    replace_function(call::blit_palettized_image.address, &guest::entry<&blit>);
    replace_function(call::model_group_set_tint_modes.address, &guest::entry<&group_tints>);
    replace_function(call::set_model_blend_color.address, &guest::entry<&blend>);
    replace_function(call::snd_seq2_set_volume.address, &guest::entry<&seq2_volume>);
    // With threshold i + 1, a value of n in save byte 0 offers the number entries 0 to n - 1. The
    // results and names start from different bases so that a value tells its table and entry: 102
    // is number entry 2 and 203 is picture entry 3. A picture condition of 50 is above the values
    // these tests put in byte 0, so pictures stay out until a test lowers their conditions.
    for (int32_t i = 0; i < 12; ++i) {
      data::kmr_20_number_thresholds(rdram, i) = i + 1;
      data::kmr_20_number_results(rdram, i) = 100 + i;
      data::kmr_20_picture_conditions(rdram, i) = 50;
      data::kmr_20_picture_names(rdram, i) = 0x1000 + i;
      data::kmr_20_picture_results(rdram, i) = 200 + i;
    }
  }
  void set_flag(int32_t n, int32_t value) {
    call::evt_store_int(rdram, script, ScriptArgWord::variable(VarSpace::SaveFlags, n).word, value);
  }
  int32_t flag(int32_t n) {
    return call::evt_resolve_int(rdram, script, ScriptArgWord::variable(VarSpace::SaveFlags, n).word);
  }
  // Calls until the choice ends; the number of calls it took.
  int32_t wait_for_end(guest::addr_t native) {
    // The count includes the call that ends the choice. The limit of 99 calls makes a choice that
    // never ends fail with -1 instead of hanging the test.
    for (int32_t n = 1; n < 100; ++n)
      if (run_native(native, false) != 0)
        return n;
    return -1;
  }
  // A view over the guest's menu record, not a copy: reads see what the native wrote, and writing
  // result() is how a test answers the menu.
  const PopupMenuRecord menu{rdram, data::kmr_20_choice_menu};
};

TEST_F(Kmr20Choices, NothingToOfferEndsAtOnceWithZero) {
  call::save_byte_set(rdram, 0, 0);  // below every threshold
  // Starts at 9 so that the 0 expected below must have been written by the native.
  script.localWords(0) = 9;
  EXPECT_EQ(run_native(call::kmr_20_ChooseNumber.address), 2);
  EXPECT_EQ(script.localWords(0), 0);
  EXPECT_TRUE(calls_seen.empty());
}

TEST_F(Kmr20Choices, ANumberIsChosenRememberedAndOfferedFirstNextTime) {
  call::save_byte_set(rdram, 0, 3);   // entries 0 to 2
  call::save_byte_set(rdram, 12, 2);  // entry 1 was chosen before
  // The first call builds and opens the menu, then returns 0 to be called again.
  EXPECT_EQ(run_native(call::kmr_20_ChooseNumber.address), 0);
  EXPECT_EQ(calls_seen, (std::vector<std::string>{"open 80253060", "unpin", "hide bar"}));
  EXPECT_EQ(menu.menu_type(), 10);
  EXPECT_EQ(menu.entry_count(), 3);
  // Entry 1 being marked as chosen does not move the starting slot. The mark shows in the entry's
  // value and icon below.
  EXPECT_EQ(menu.initial_index(), 0);
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(menu.entry_numbers(k), k);
    EXPECT_EQ(menu.enabled(k), 1);
    EXPECT_EQ(menu.name_msgs(k), 0);
    EXPECT_EQ(menu.entry_values(k), k == 1 ? 1 : 0);
    EXPECT_EQ(menu.icon_scripts(k), k == 1 ? data::kmr_20_number_seen_icon : data::kmr_20_number_entry_icon);
  }
  EXPECT_EQ(run_native(call::kmr_20_ChooseNumber.address, false), 0);  // no decision yet
  // The result counts slots from 1, so 3 means slot 2. That slot holds entry 2, which gives the
  // script 100 + 2 = 102.
  menu.result() = 3;                                                   // the third slot: entry 2
  calls_seen.clear();
  EXPECT_EQ(wait_for_end(call::kmr_20_ChooseNumber.address), 15);  // on screen 15 frames after the choice
  EXPECT_EQ(calls_seen, (std::vector<std::string>{"hide menu", "free menu"}));
  EXPECT_EQ(script.localWords(0), 102);
  // Byte 12 keeps one bit per entry, and the new bit is added to the old ones: entry 1 gave 2,
  // entry 2 adds 1 << 2 = 4.
  EXPECT_EQ(call::save_byte_get(rdram, 12), 2 | 4);
  // Next time the menu starts on the slot chosen last.
  call::save_byte_set(rdram, 0, 12);
  run_native(call::kmr_20_ChooseNumber.address);
  EXPECT_EQ(menu.initial_index(), 2);
  // Byte 0 at 12 reaches the highest threshold, so all twelve entries are offered.
  EXPECT_EQ(menu.entry_count(), 12);
}

TEST_F(Kmr20Choices, ACancelHandsBackMinusOneAndMarksNothing) {
  call::save_byte_set(rdram, 0, 1);
  run_native(call::kmr_20_ChooseNumber.address);
  // 255 is the cancel answer and not a slot. It still takes the same 15 calls to end, but gives -1
  // and leaves the chosen bits alone.
  menu.result() = 255;
  EXPECT_EQ(wait_for_end(call::kmr_20_ChooseNumber.address), 15);
  EXPECT_EQ(script.localWords(0), -1);
  EXPECT_EQ(call::save_byte_get(rdram, 12), 0);
}

TEST_F(Kmr20Choices, APictureIsChosenByItsConditionsAndShown) {
  // Conditions: flag 282; byte 0 >= 6 with flag 368; the counter +0x2C2; then byte 0
  // thresholds 0 and 7.
  const int32_t conditions[] = {-2, -3, -1, 0, 7};
  // Entries 5 to 11 keep the fixture's condition of 50 and are not offered in this test.
  for (int32_t i = 0; i < 5; ++i)
    data::kmr_20_picture_conditions(rdram, i) = conditions[i];
  // Offsets go in pairs, image then palette, with the frame's pair first. Picture n therefore uses
  // offsets 2n + 2 and 2n + 3, and steps of 0x1000 make the chosen pair visible in the ROM
  // addresses.
  for (int32_t i = 0; i < 26; ++i)
    data::kmr_20_picture_offsets(rdram, i) = 0x1000u * static_cast<uint32_t>(i);
  set_flag(282, 1);
  call::save_byte_set(rdram, 0, 6);
  call::save_byte_set(rdram, 15, 1);  // entry 8 chosen before, never offered here
  EXPECT_EQ(run_native(call::kmr_20_ChoosePicture.address), 0);
  // Type 11 tells the picture menu from the number menu, which uses 10, although both fill the
  // same record.
  EXPECT_EQ(menu.menu_type(), 11);
  ASSERT_EQ(menu.entry_count(), 2);  // entries 0 and 3
  EXPECT_EQ(menu.entry_numbers(0), 0);
  // Offered entries are packed into the slots without gaps, so slot 1 holds entry 3. With byte 0
  // at 6, entry 4 misses its threshold of 7, and entries 1 and 2 still lack their flag and
  // counter.
  EXPECT_EQ(menu.entry_numbers(1), 3);
  EXPECT_EQ(menu.name_msgs(1), 0x1003);
  EXPECT_EQ(menu.icon_scripts(1), data::kmr_20_picture_entry_icon);
  // With flag 368 and the counter, entries 1 and 2 come too.
  set_flag(368, 1);
  player_stats(rdram).room_counter_b() = 1;
  run_native(call::kmr_20_ChoosePicture.address);
  // Entries 0 to 3 are offered now. Entry 4 still needs byte 0 to be 7.
  EXPECT_EQ(menu.entry_count(), 4);
  run_native(call::kmr_20_ChoosePicture.address);
  // The answer is a slot of the list just built, not an entry number. With four entries offered,
  // entry 3 sits in slot 3 and is answered by 4; in the earlier list of two it would have been 2.
  menu.result() = 4;  // entry 3
  calls_seen.clear();
  EXPECT_EQ(flag(103), 0);
  EXPECT_EQ(wait_for_end(call::kmr_20_ChoosePicture.address), 15);
  EXPECT_EQ(script.localWords(0), 203);
  EXPECT_EQ(flag(103), 1);  // entry 3 sets it
  // Pictures keep their chosen bits in byte 14, apart from the numbers in byte 12: entry 3 is 1 <<
  // 3 = 8.
  EXPECT_EQ(call::save_byte_get(rdram, 14), 8);
  // The frame (offsets 0 and 1) and picture 3 (offsets 8 and 9) from 0x10F1B0.
  EXPECT_EQ(calls_seen, (std::vector<std::string>{"hide menu", "free menu", "rom 10F1B0 112F36 80253390",
                                                  "rom 1101B0 1103B0 80257118", "rom 1171B0 11AF36 80257320",
                                                  "rom 1181B0 1183B0 8025B0A8", "hook 0 802405BC"}));
  EXPECT_EQ(data::kmr_20_picture_hook(rdram), 7);
  // Loading leaves the opacity at 0, and the draw function raises it from there.
  EXPECT_EQ(data::kmr_20_picture_opacity(rdram), 0);
  // Each frame the pictures fade in by 20, to 255 on the 13th.
  calls_seen.clear();
  // One call is one frame. The frame image is drawn before the picture, so the picture lies on
  // top, and both share one opacity.
  guest::call_pointer<void()>(rdram, call::kmr_20_draw_picture.address);
  EXPECT_EQ(calls_seen, (std::vector<std::string>{"blit 80253390 150 105 2 0 80257118 85 97 0 0 320 240 20",
                                                  "blit 80257320 70 95 2 1 8025B0A8 160 102 0 0 320 240 20"}));
  // The call above was frame 1. Twelve steps of 20 give 240, and the thirteenth would give 260 but
  // is held at 255.
  for (int32_t frame = 2; frame <= 13; ++frame)
    guest::call_pointer<void()>(rdram, call::kmr_20_draw_picture.address);
  EXPECT_EQ(data::kmr_20_picture_opacity(rdram), 255);
  // The space is part of the comparison, so the last value must be exactly 255 and not merely end
  // in those digits.
  EXPECT_EQ(calls_seen.back().substr(calls_seen.back().size() - 4), " 255");
}

TEST_F(Kmr20Choices, TheSceneTintClearsAndTheSlotsFade) {
  const CameraRecord camera = cameras(rdram, 0);
  // A nonzero colour first, so that the zeros checked later prove the native cleared it.
  for (int32_t i = 0; i < 3; ++i)
    camera.background_color(i) = 40;
  EXPECT_EQ(run_native(call::kmr_20_ClearSceneTint.address), 2);
  EXPECT_EQ(calls_seen, (std::vector<std::string>{"group 269 -1 0 1", "blend 0 0 0 0"}));
  for (int32_t i = 0; i < 3; ++i)
    EXPECT_EQ(camera.background_color(i), 0);
  struct Slot {
    guest::addr_t native;
    int32_t volume;
  };
  // All nine fade slot 0 over 1000 ms and differ in the target volume alone: 1, 63 or 127.
  const Slot slots[] = {{call::kmr_20_FadeSeq2Volume_0330.address, 63}, {call::kmr_20_FadeSeq2Volume_0358.address, 127},
                        {call::kmr_20_FadeSeq2Volume_0DA4.address, 1},  {call::kmr_20_FadeSeq2Volume_0DD0.address, 63},
                        {call::kmr_20_FadeSeq2Volume_159C.address, 1},  {call::kmr_20_FadeSeq2Volume_15C4.address, 63},
                        {call::kmr_20_FadeSeq2Volume_1D1C.address, 63}, {call::kmr_20_FadeSeq2Volume_2144.address, 63},
                        {call::kmr_20_FadeSeq2Volume_216C.address, 127}};
  // Clearing the log for each native shows that it makes exactly one volume call. The address
  // printed on a failure tells which row was wrong.
  for (const Slot& s : slots) {
    calls_seen.clear();
    EXPECT_EQ(run_native(s.native), 2);
    EXPECT_EQ(calls_seen, (std::vector<std::string>{"volume 0 1000 " + std::to_string(s.volume)})) << s.native;
  }
  calls_seen.clear();
  // This native makes none of the logged calls and ends on its first call.
  EXPECT_EQ(run_native(call::kmr_20_Done_1594.address), 2);
  EXPECT_TRUE(calls_seen.empty());
}

}  // namespace
}  // namespace kmr_20_choices_test
}  // namespace game

// The one-shot script functions of rooms omo_05, omo_07, omo_x675 and omo_x679, each
// room's section resident, through the lookup with the game's argument decoding and
// variable stores. Stand-ins record the screen overlay calls.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/messages_items.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "game_data/item_table.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "room_section.h"
#include "room_unique_2/omo_small_functions.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace omo_small_functions_test {
namespace {

using guest::addr_t;

// Each test makes the interpreter's section and one room's section resident, writes the arguments
// into guest memory as script words, then calls a room function through its address as a first
// call. The functions answer 2, and their real output is read back from script variables, save
// flags or the overlay log. Result variables are first filled with a value no case expects, so a
// function that stored nothing would be caught.
constexpr addr_t kScript = 0x80318000, kArgs = 0x80318400;

std::vector<std::string> overlay_calls;
std::string line(const char* format, auto... values) {
  char text[120];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}
void set_point(guest::Rdram, int32_t which, int32_t point, int32_t x, int32_t y, int32_t z) {
  overlay_calls.push_back(line("point %d %d %d %d %d", which, point, x, y, z));
}
void set_opacity(guest::Rdram, int32_t which, float opacity) {
  overlay_calls.push_back(line("opacity %d %g", which, static_cast<double>(opacity)));
}
void set_back(guest::Rdram, int32_t type, float amount) {
  overlay_calls.push_back(line("back %d %g", type, static_cast<double>(amount)));
}

class OmoSmallFunctions : public guest::testing::GuestTest {
 protected:
  void set_up_room(size_t section) {
    load_section(guest::kSection3);  // the script interpreter's argument decoding and stores
    ASSERT_TRUE(testing::make_room_resident(section));
  }
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  // Points the script at kArgs again on each call and stores the arguments four bytes apart, so
  // {3, 1} puts 3 at 0x80318400 and 1 at 0x80318404. An empty list writes nothing and leaves the
  // earlier words there.
  int32_t run(uint32_t function, std::initializer_list<int32_t> args) {
    script().argPointer() = kArgs;
    addr_t at = kArgs;
    for (const int32_t a : args) {
      guest::store<int32_t>(rdram, at, a);
      at += 4;
    }
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, function, script(), true);
  }
  // Reads a script word back through the game's own decoder, so a flag is checked under the same
  // encoding that scripts use.
  int32_t resolve(ScriptArgWord word) { return call::evt_resolve_int(rdram, script(), word.word); }
};

TEST_F(OmoSmallFunctions, ItemCategoryIsTwoForTheThreeSpecialItemsElseTheirFlag) {
  set_up_room(kOmo05Section.value);
  // Items 21 and 193 get only bit 0x80, the others every bit below it, so testing a wrong bit
  // shows up. Item 193 has the bit while 183 and 210 lack it, yet all three must give 2: the item
  // number outranks the flag.
  for (const int32_t item : {183, 193, 210, 20, 21})
    item_record(rdram, item).type_flags() = item == 21 || item == 193 ? 0x80 : 0x7F;
  struct Case {
    int32_t item, category;
  };
  for (const Case c : {Case{183, 2}, Case{193, 2}, Case{210, 2}, Case{20, 0}, Case{21, 1}}) {
    script().localWords(9) = -5;
    EXPECT_EQ(run(call::omo_05_GetItemCategory.address, {c.item}), 2);
    EXPECT_EQ(script().localWords(9), c.category) << c.item;
  }
}

TEST_F(OmoSmallFunctions, IndexedSaveFlagIsSecondSaveFlagSevenPlusN) {
  set_up_room(kOmo07Section.value);
  EXPECT_EQ(run(call::omo_07_SetIndexedSaveFlag.address, {0, 1}), 2);
  // Flag words count up from -110000000, so index 0 is -109999993 and index 3 is -109999990.
  EXPECT_EQ(resolve(ScriptArgWord{-109999993}), 1);  // second save flag 7
  EXPECT_EQ(run(call::omo_07_SetIndexedSaveFlag.address, {3, 1}), 2);
  EXPECT_EQ(resolve(ScriptArgWord{-109999990}), 1);  // second save flag 10
  // Flag 9, next to the one just set, must stay clear.
  EXPECT_EQ(resolve(ScriptArgWord{-109999991}), 0);
  run(call::omo_07_SetIndexedSaveFlag.address, {0, 0});
  EXPECT_EQ(resolve(ScriptArgWord{-109999993}), 0);
}

TEST_F(OmoSmallFunctions, BackOverlayIsShownAtAWorldPointAndCleared) {
  set_up_room(kOmoX675Section.value);
  using recomp::overlays::replace_function;
  replace_function(call::screen_overlay_set_point_from_world.address, &guest::entry<&set_point>);
  replace_function(call::screen_overlay_set_opacity.address, &guest::entry<&set_opacity>);
  replace_function(call::screen_overlay_set_back.address, &guest::entry<&set_back>);
  overlay_calls.clear();
  EXPECT_EQ(run(call::omo_x675_SetBackOverlayAtPoint.address, {10, -20, 30, 128}), 2);
  EXPECT_EQ(run(call::omo_x675_ClearBackOverlay.address, {}), 2);
  // The fourth argument, 128, becomes the opacity. Clearing sends zero for both amounts, still
  // names type 11 and sets no point.
  EXPECT_EQ(overlay_calls, (std::vector<std::string>{"point 1 1 10 -20 30", "opacity 1 128", "back 11 255",
                                                     "opacity 1 0", "back 11 0"}));
}

TEST_F(OmoSmallFunctions, ButtonsCountOnlyWithinTwoThousandOfZero) {
  set_up_room(kOmoX679Section.value);
  const GameStatusRecord status = test_data::install_game_status(rdram);
  // Placed 0x100 bytes past the argument words so the two do not overlap.
  data::contextWordsPointer(rdram) = kArgs + 0x100;  // the room's variables
  struct Case {
    float range;
    uint32_t pressed;
    int32_t result;
  };
  // Both limits are exclusive: 1999.9 passes with either sign, while 2000 and -2000 fail even with
  // a counted button down. 0x8000 and 0x4000 each count alone, 0x2000 does not, and being in range
  // with no button gives 0.
  for (const Case c : {Case{1999.9f, 0x8000, 1}, Case{-1999.9f, 0x4000, 1}, Case{1999.9f, 0x2000, 0},
                       Case{2000.0f, 0x8000, 0}, Case{-2000.0f, 0xC000, 0}, Case{0.0f, 0, 0}}) {
    call::evt_store_float(rdram, script(), ScriptArgWord::variable(VarSpace::ContextWords, 11).word, c.range);
    status.buttons_pressed(0) = c.pressed;
    script().localWords(0) = 7;
    EXPECT_EQ(run(call::omo_x679_CheckButtonsInRange.address, {}), 2);
    EXPECT_EQ(script().localWords(0), c.result) << c.range << " " << c.pressed;
  }
}

}  // namespace
}  // namespace omo_small_functions_test
}  // namespace game

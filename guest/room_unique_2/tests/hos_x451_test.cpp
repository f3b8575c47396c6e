// Room hos_x451 through the lookup with its section resident: the menus with the popup
// menu and the heap as recording stand-ins, the picks with a scripted random number,
// the dimming with the model services as stand-ins. Save flags and room flags are the
// game's own (resolved and stored without a script).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/player_data.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "game_data/item_table.h"
#include "game_data/models.h"
#include "game_data/move_table.h"
#include "game_data/player_stats.h"
#include "game_data/popup_menu.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "room_unique_2/hos_x451.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace hos_x451_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80320000, kArgs = 0x80320400, kMenuBlock = 0x80330000, kModels = 0x80340000;

std::vector<std::string> log;
int32_t next_random = 0;

// Returns the same block for any request and does not clear it, so whatever one menu run leaves
// there, its result included, is still present in the next.
addr_t alloc(guest::Rdram, uint32_t size) {
  log.push_back("alloc " + std::to_string(size));
  return kMenuBlock;
}
// Logging "free other" for a different address makes the plain "free block" entry prove that the
// allocated block is the one given back.
int32_t release(guest::Rdram, addr_t block) {
  log.push_back(block == kMenuBlock ? "free block" : "free other");
  return 0;
}
void open(guest::Rdram, PopupMenuRecord menu) {
  log.push_back(menu.address() == kMenuBlock ? "open" : "open other");
}
void hide(guest::Rdram) { log.push_back("hide"); }
void menu_free(guest::Rdram) { log.push_back("menu free"); }
// Logs the bound and returns the scripted number without checking it against that bound, so a test
// must set next_random to a value the native could really draw.
int32_t random_stand_in(guest::Rdram, int32_t n) {
  log.push_back("random " + std::to_string(n));
  return next_random;
}
// The offset of 1000 makes an index differ from its id. Id 121 gives index 1121 and model address
// kModels + 1121, which tint_modes turns back into 121; a native that skipped this step would log
// another number.
int32_t index_for_id(guest::Rdram, int32_t id) { return id + 1000; }
Model lookup(guest::Rdram rdram, int32_t index) { return Model(rdram, kModels + static_cast<uint32_t>(index)); }
void tint_modes(guest::Rdram, Model model, int32_t unit, int32_t mode) {
  log.push_back("modes " + std::to_string(model.address() - kModels - 1000) + " " + std::to_string(unit) + " " +
                std::to_string(mode));
}
// Logs one grey level, and adds " odd" if the three channels differ or the second colour is not
// black, so a plain "grey 64" vouches for all six arguments.
void tint_colour(guest::Rdram, uint8_t r, uint8_t g, uint8_t b, uint8_t r2, uint8_t g2, uint8_t b2) {
  log.push_back("grey " + std::to_string(r) + (r == g && g == b && r2 == 0 && g2 == 0 && b2 == 0 ? "" : " odd"));
}

// These helpers give the encoded script word that names a variable, not its value. The word can be
// stored as a native's argument, or passed to flag() and set_flag() to read or write the variable.
int32_t save_flag(int32_t n) { return ScriptArgWord::variable(VarSpace::SaveFlags, n).word; }
int32_t room_flag(int32_t n) { return ScriptArgWord::variable(VarSpace::SaveFlagsB, n).word; }
int32_t local(int32_t n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }

class HosX451 : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    for (const auto section : {guest::kSection1, guest::kSection2, guest::kSection3})
      load_section(section);
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kHosX451Section.value));
    using recomp::overlays::replace_function;
    replace_function(call::game_alloc.address, &guest::entry<&alloc>);
    replace_function(call::game_free.address, &guest::entry<&release>);
    replace_function(call::popup_menu_open.address, &guest::entry<&open>);
    replace_function(call::hide_popup_menu.address, &guest::entry<&hide>);
    replace_function(call::popup_menu_free.address, &guest::entry<&menu_free>);
    replace_function(call::random_number.address, &guest::entry<&random_stand_in>);
    replace_function(call::model_index_for_id.address, &guest::entry<&index_for_id>);
    replace_function(call::model_lookup.address, &guest::entry<&lookup>);
    replace_function(call::model_set_tint_modes.address, &guest::entry<&tint_modes>);
    replace_function(call::set_model_tint_color_b.address, &guest::entry<&tint_colour>);
    log.clear();
    next_random = 0;
    // The natives read their arguments from here, so args() only has to write words at kArgs.
    script.argPointer() = kArgs;
  }
  int32_t run_native(addr_t native, bool initial = false) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, initial);
  }
  // Writes the words four bytes apart from kArgs on. Words from an earlier call stay in place
  // until overwritten, which lets two natives in a row use the same arguments.
  void args(std::initializer_list<int32_t> words) {
    addr_t a = kArgs;
    for (const int32_t w : words)
      guest::store<int32_t>(rdram, a += 0, w), a += 4;
  }
  // The script address is 0 because save and room flags do not live in a script instance. Script
  // locals do, so tests read those through script.localWords instead.
  int32_t flag(int32_t word) { return call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), word); }
  void set_flag(int32_t word, int32_t value) { call::evt_store_int(rdram, ScriptInstance(rdram, 0), word, value); }
  // Item `id`: name 0x1000 + id, icon id, description 0x2000 + id, move id + 1 whose
  // byte +0x12 is -id; icon i's scripts 0x5000 + i and greyed 0x6000 + i.
  void item(int32_t id) {
    const ItemRecord r = item_record(rdram, id);
    r.name_msg() = 0x1000 + id;
    r.icon() = static_cast<int16_t>(id);
    r.battle_desc_msg() = 0x2000 + id;
    r.move_id() = static_cast<uint8_t>(id + 1);
    // The cost is negative so that reading it back shows the sign is kept: item 24 must give -24,
    // where an unsigned byte would give 232.
    move_table(rdram, id + 1).bp_cost() = static_cast<int8_t>(-id);
    item_icon(rdram, id).script() = 0x5000u + static_cast<uint32_t>(id);
    item_icon(rdram, id).greyed_script() = 0x6000u + static_cast<uint32_t>(id);
  }
  const ScriptInstance script{rdram, kScript};
  // A view of the block that alloc hands out. Tests read the entries the native wrote there, and
  // play the part of the menu by writing result().
  const PopupMenuRecord menu{rdram, kMenuBlock};
};

HosX451ExchangeRow exchange_row(guest::Rdram rdram, int32_t i) {
  return HosX451ExchangeRow(rdram, data::hos_x451_exchange_list + 12u * static_cast<uint32_t>(i));
}

// Rows 0 to 14 offer items 20 + i at price i, description 0x3000 + i; rows 1 and 3 are
// taken. With a trade count of 5: rows 0, 2, 4, 5 are affordable (5 = 5 still is), 6 on
// are greyed; the options are the rows 0, 2, 4, 5, ..., 14 (13 of them).
TEST_F(HosX451, TheExchangeMenuOffersTheUntakenRowsAndAppliesTheChoice19CallsLater) {
  for (int32_t i = 0; i < 15; ++i) {
    exchange_row(rdram, i).item() = 20 + i;
    exchange_row(rdram, i).price() = i;
    exchange_row(rdram, i).description_msg() = 0x3000 + i;
    item(20 + i);
  }
  // Row i is taken when save flag 1771 + i is set, so 1772 and 1774 take rows 1 and 3.
  set_flag(save_flag(1772), 1);
  set_flag(save_flag(1774), 1);
  player_stats(rdram).pickup_counter() = 5;
  EXPECT_EQ(run_native(call::hos_x451_ChooseExchangeItem.address, true), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"alloc 816", "open"}));
  EXPECT_EQ(menu.menu_type(), 3);
  EXPECT_EQ(menu.entry_count(), 13);
  const int32_t rows[] = {0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  // n is the position in the menu and i the row behind it. They part after the first option, so
  // entry_numbers must hold the row for a choice to be traced back: option n = 2 is row 4.
  for (int32_t n = 0; n < 13; ++n) {
    const int32_t i = rows[n];
    const bool enabled = i <= 5;
    EXPECT_EQ(menu.entry_numbers(n), i) << n;
    EXPECT_EQ(menu.enabled(n), enabled ? 1 : 0) << n;
    EXPECT_EQ(menu.icon_scripts(n), (enabled ? 0x5000u : 0x6000u) + 20u + static_cast<uint32_t>(i)) << n;
    EXPECT_EQ(menu.name_msgs(n), 0x1000 + 20 + i) << n;
    EXPECT_EQ(menu.entry_values(n), i) << n;
    EXPECT_EQ(menu.desc_msgs(n), 0x3000 + i) << n;
  }
  for (int call = 0; call < 3; ++call)
    EXPECT_EQ(run_native(call::hos_x451_ChooseExchangeItem.address), 0);
  // The result counts options from 1, so 3 means rows[2], which is row 4 with item 24.
  menu.result() = 3;  // the third option: row 4
  // The first of these calls takes up the choice and the next eighteen only wait. The result is
  // zeroed after the first, so a native that read it again at the end would lose the choice.
  for (int call = 1; call < 20; ++call) {
    EXPECT_EQ(run_native(call::hos_x451_ChooseExchangeItem.address), 0) << call;
    menu.result() = 0;  // what the menu shows later no longer counts
  }
  // Drops what was logged while waiting, leaving just the cleanup of the last call: the menu is
  // freed before the block that holds its record.
  log.clear();
  EXPECT_EQ(run_native(call::hos_x451_ChooseExchangeItem.address), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"menu free", "free block"}));
  EXPECT_EQ(script.localWords(0), 24);
  EXPECT_EQ(script.localWords(1), 4);
  EXPECT_EQ(script.localWords(2), 4);
  EXPECT_EQ(script.localWords(4), 0x1000 + 24);
  EXPECT_EQ(script.localWords(5), -24);
  EXPECT_EQ(flag(save_flag(1775)), 0);  // the script marks the row itself
}

TEST_F(HosX451, ACancelledOrEmptyExchangeMenuGivesMinusOne) {
  for (int32_t i = 0; i < 15; ++i)
    set_flag(save_flag(1771 + i), 1);
  run_native(call::hos_x451_ChooseExchangeItem.address, true);
  // With all fifteen rows taken the menu still opens, with no entries, and waits for an answer,
  // unlike the flagged menu, which ends at once.
  EXPECT_EQ(menu.entry_count(), 0);
  // 255 is the result for a cancelled menu. It goes through the same twenty calls as a choice, but
  // leaves -1 as the item.
  menu.result() = 255;
  for (int call = 1; call < 20; ++call)
    EXPECT_EQ(run_native(call::hos_x451_ChooseExchangeItem.address), 0);
  EXPECT_EQ(run_native(call::hos_x451_ChooseExchangeItem.address), 2);
  EXPECT_EQ(script.localWords(0), -1);
  EXPECT_EQ(log, (std::vector<std::string>{"alloc 816", "open", "hide", "menu free", "free block"}));
}

// Items 40 to 44. Mode 0 offers item i while flag 484 + i is set and 489 + i clear, and
// its choice sets 489 + i; the other mode reads 489 + i and 494 + i and sets nothing.
TEST_F(HosX451, TheFlaggedMenuOffersByItsModesFlagsAndMarksOnlyInModeZero) {
  for (int32_t i = 0; i < 5; ++i) {
    data::hos_x451_flagged_items(rdram, i) = 40 + i;
    item(40 + i);
  }
  struct Case {
    int32_t mode;
    std::vector<int32_t> set;
    std::vector<int32_t> offered;
    int32_t type;
    int32_t marks;  // the flag the choice of the second option sets, or 0
  };
  // In mode 0, row 2 is missing because 486 is clear and row 3 because 492 marks it taken. In mode
  // 2, row 2 is taken by 496 and row 3 lacks 492. Both modes so offer rows 0, 1 and 4, and the
  // second option is row 1, whose mark in mode 0 is 489 + 1 = 490.
  const Case cases[] = {
      {0, {484, 485, 487, 488, 492}, {0, 1, 4}, 12, 490},
      {2, {489, 490, 491, 493, 496}, {0, 1, 4}, 9, 0},
  };
  for (const Case& c : cases) {
    // Clears the three groups of five flags, 484 to 498, since the case before left its own flags
    // and its mark set.
    for (int32_t f = 484; f < 499; ++f)
      set_flag(save_flag(f), 0);
    for (const int32_t f : c.set)
      set_flag(save_flag(f), 1);
    log.clear();
    // The block is reused between cases and would otherwise still hold the previous answer, 2.
    menu.result() = 0;
    // Local word 0 carries the mode in and the chosen item out, so the mode is also kept in local
    // word 10, where later calls can find it.
    script.localWords(0) = c.mode;
    EXPECT_EQ(run_native(call::hos_x451_ChooseFlaggedItem.address, true), 0) << c.mode;
    EXPECT_EQ(script.localWords(10), c.mode);
    EXPECT_EQ(menu.menu_type(), c.type);
    ASSERT_EQ(menu.entry_count(), static_cast<int32_t>(c.offered.size())) << c.mode;
    for (size_t n = 0; n < c.offered.size(); ++n) {
      const int32_t i = c.offered[n];
      EXPECT_EQ(menu.entry_numbers(static_cast<int32_t>(n)), i);
      EXPECT_EQ(menu.enabled(static_cast<int32_t>(n)), 1);
      EXPECT_EQ(menu.icon_scripts(static_cast<int32_t>(n)), 0x5000u + 40u + static_cast<uint32_t>(i));
      EXPECT_EQ(menu.name_msgs(static_cast<int32_t>(n)), 0x1000 + 40 + i);
      EXPECT_EQ(menu.desc_msgs(static_cast<int32_t>(n)), 0x2000 + 40 + i);
    }
    menu.result() = 2;
    // Fourteen calls return 0 and the fifteenth ends, five fewer than the exchange menu takes
    // after its choice.
    for (int call = 1; call < 15; ++call)
      EXPECT_EQ(run_native(call::hos_x451_ChooseFlaggedItem.address), 0) << call;
    EXPECT_EQ(run_native(call::hos_x451_ChooseFlaggedItem.address), 2);
    EXPECT_EQ(script.localWords(0), 40 + c.offered[1]);
    // Goes through all fifteen flags, so a mark on the wrong row or in the wrong mode fails as
    // surely as a missing one.
    for (int32_t f = 484; f < 499; ++f) {
      const bool was_set = std::find(c.set.begin(), c.set.end(), f) != c.set.end();
      EXPECT_EQ(flag(save_flag(f)), was_set || f == c.marks ? 1 : 0) << f;
    }
    EXPECT_EQ(log, (std::vector<std::string>{"alloc 816", "open", "hide", "menu free", "free block"}));
  }
}

TEST_F(HosX451, AFlaggedMenuWithNothingToOfferEndsAtOnce) {
  set_flag(save_flag(484), 1);
  set_flag(save_flag(489), 1);  // offered but taken
  script.localWords(0) = 0;
  // The status is 1 here, not the 2 of a finished choice. The block is allocated before the rows
  // are tested, so it must be freed on this path too, and the menu is never opened.
  EXPECT_EQ(run_native(call::hos_x451_ChooseFlaggedItem.address, true), 1);
  EXPECT_EQ(script.localWords(0), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"alloc 816", "free block"}));
}

TEST_F(HosX451, TheCoinFunctionsUseTheRoomsPrices) {
  // Prices are single bytes indexed by the first argument. 200 is above 127, so the results below
  // hold only if the byte is read as unsigned.
  guest::store<uint8_t>(rdram, data::hos_x451_coin_prices + 2, 200);
  struct Case {
    int16_t coins;
    int32_t short_of;
  };
  // One coin either side of the price fixes the comparison: 199 is short, while exactly 200 is
  // enough.
  for (const Case c : {Case{199, 1}, Case{200, 0}, Case{201, 0}}) {
    player_stats(rdram).coins() = c.coins;
    args({2, local(3)});
    EXPECT_EQ(run_native(call::hos_x451_CheckCoinsShort.address, true), 2);
    EXPECT_EQ(script.localWords(3), c.short_of) << c.coins;
  }
  player_stats(rdram).coins() = 150;
  args({2});
  EXPECT_EQ(run_native(call::hos_x451_PayCoins.address, true), 2);
  EXPECT_EQ(player_stats(rdram).coins(), -50);  // no lower limit
  player_stats(rdram).coins() = 32700;
  // Takes the argument left by the payment above, price index 2, so 32700 + 200 = 32900, which
  // wraps to 32900 - 65536 = -32636.
  EXPECT_EQ(run_native(call::hos_x451_RefundCoins.address, true), 2);
  EXPECT_EQ(player_stats(rdram).coins(), -32636);  // 32900 in a halfword
  player_stats(rdram).pickup_counter() = 77;
  args({local(6)});
  EXPECT_EQ(run_native(call::hos_x451_GetTradeCount.address, true), 2);
  EXPECT_EQ(script.localWords(6), 77);
  // Row 9 has flag 1771 + 9 = 1780. The neighbour 1779 is checked as well, to catch a row number
  // that is off by one.
  args({9});
  EXPECT_EQ(run_native(call::hos_x451_MarkExchangeTaken.address, true), 2);
  EXPECT_EQ(flag(save_flag(1780)), 1);
  EXPECT_EQ(flag(save_flag(1779)), 0);
}

HosX451PickRow pick_row(guest::Rdram rdram, addr_t list, int32_t i) {
  return HosX451PickRow(rdram, list + 12u * static_cast<uint32_t>(i));
}

// List 1 with progress (save byte 0) 5: rows 0 to 3 need progress 3, 4, 6, 10002 and
// hold items 70 to 73; the player holds item 71 in the last of its 128 entries. Row 0
// is the only regular candidate; once its flag (room flag 3) is set, the fallback row 3
// is; once that is set too, nothing.
TEST_F(HosX451, PickAScansByProgressHeldItemsAndFlagsThenTheFallbackRows) {
  const int32_t progress[] = {3, 4, 6, 10002};
  // Rows from 4 on need progress 50 and stay closed at 5. The list's 79 rows use room flags 3 + i,
  // that is 3 to 81.
  for (int32_t i = 0; i < 79; ++i) {
    pick_row(rdram, data::hos_x451_pick_list_1, i).value() = 0x700 + i;
    pick_row(rdram, data::hos_x451_pick_list_1, i).condition() = 70 + i;
    pick_row(rdram, data::hos_x451_pick_list_1, i).progress() = i < 4 ? progress[i] : 50;
  }
  call::evt_store_int(rdram, ScriptInstance(rdram, 0), ScriptArgWord::variable(VarSpace::SaveBytes, 0).word, 5);
  // The last entry is used so that a search stopping short of the full 128 would miss the item and
  // wrongly let row 1 in.
  player_stats(rdram).badges(127) = 71;
  EXPECT_EQ(call::hos_x451_player_holds_item(rdram, 71), 1);
  EXPECT_EQ(call::hos_x451_player_holds_item(rdram, 70), 0);
  const int32_t picks[] = {0x700, 0x703, 0};
  const int32_t flags[] = {3, 6, -1};
  // The passes build on each other: the flag set by one pick removes that row from the next, so
  // the order of picks[] matters.
  for (int k = 0; k < 3; ++k) {
    log.clear();
    // 99 is a marker: the last pass must overwrite it with 0, which shows that finding nothing
    // still writes a result.
    script.localWords(1) = 99;
    EXPECT_EQ(run_native(call::hos_x451_PickRandomItemA.address, true), 2);
    EXPECT_EQ(script.localWords(1), picks[k]) << k;
    if (flags[k] >= 0) {
      EXPECT_EQ(flag(room_flag(flags[k])), 1) << k;
      // The number passed is the highest candidate index, not the count, so a single candidate
      // asks for 0. With no candidate, nothing is drawn.
      EXPECT_EQ(log, std::vector<std::string>{"random 0"}) << k;
    } else {
      EXPECT_TRUE(log.empty());
    }
  }
}

// List 2 (room flags 100 on) with four rows open to progress 0 whose words are save
// flags 600 + i, of which 601 is set: the candidates are rows 0, 2, 3, and a draw of 2
// picks the third, row 3. List 3 (room flags 116 on) likewise.
TEST_F(HosX451, PicksBAndCTakeTheDrawnCandidateAmongTheFreeRows) {
  struct Case {
    addr_t list;
    int32_t rows, first_flag;
    addr_t native;
  };
  // List 3's flags start right after list 2's sixteen, 100 to 115, so a wrong row count or first
  // flag would reach into the other list.
  const Case cases[] = {{data::hos_x451_pick_list_2, 16, 100, call::hos_x451_PickRandomItemB.address},
                        {data::hos_x451_pick_list_3, 63, 116, call::hos_x451_PickRandomItemC.address}};
  for (const Case& c : cases) {
    for (int32_t i = 0; i < c.rows; ++i) {
      pick_row(rdram, c.list, i).value() = 0x900 + i;
      // Here the condition is a save flag word, where list 1 holds an item id; a set flag rules
      // the row out.
      pick_row(rdram, c.list, i).condition() = save_flag(600 + i);
      pick_row(rdram, c.list, i).progress() = i < 4 ? 0 : 1;
    }
    set_flag(save_flag(601), 1);
    log.clear();
    // Three candidates make the bound 2, so this draws the last of them. Row 1 is skipped, so
    // index 2 means row 3 and value 0x903, and the flag of row 2 must stay clear.
    next_random = 2;
    EXPECT_EQ(run_native(c.native, true), 2);
    EXPECT_EQ(log, std::vector<std::string>{"random 2"});
    EXPECT_EQ(script.localWords(1), 0x903);
    EXPECT_EQ(flag(room_flag(c.first_flag + 3)), 1);
    EXPECT_EQ(flag(room_flag(c.first_flag + 2)), 0);
  }
}

TEST_F(HosX451, ResetPickFlagsClearsListsOneAndTwoOnly) {
  // Sets flags well past both ranges first, so the gap from 82 to 99 and list 3's flags from 116
  // on can be seen to survive the reset.
  for (int32_t f = 0; f < 200; ++f)
    set_flag(room_flag(f), 1);
  EXPECT_EQ(run_native(call::hos_x451_ResetPickFlags.address, true), 2);
  for (int32_t f = 0; f < 200; ++f)
    EXPECT_EQ(flag(room_flag(f)), (f >= 3 && f <= 81) || (f >= 100 && f <= 115) ? 0 : 1) << f;
}

// Dimming: 251, 247, ..., 67 (47 calls), then 64 on the 48th; brightening 68, ..., 252,
// then 255 with the tint mode back to 0.
TEST_F(HosX451, TheModelsDimToSixtyFourAndBrightenBackInFortyEightCallsEach) {
  // Seven models are tinted, and 126 is not among them. Their modes are set before the first grey
  // level is sent.
  const std::vector<std::string> modes3 = {"modes 121 -1 3", "modes 122 -1 3", "modes 123 -1 3", "modes 124 -1 3",
                                           "modes 125 -1 3", "modes 127 -1 3", "modes 208 -1 3"};
  std::vector<std::string> want = modes3;
  want.push_back("grey 255");
  // The first call sends both 255 and 251, so 48 calls log 49 greys. The loop ends at 67, because
  // the next step, 63, would pass the floor and is held at 64.
  for (int32_t g = 251; g > 64; g -= 4)
    want.push_back("grey " + std::to_string(g));
  want.push_back("grey 64");
  int calls = 0, status = 0;
  // The limit of 100 calls keeps a native that never returns 2 from hanging the test; the count
  // check then fails instead.
  for (bool initial = true; status != 2 && calls < 100; initial = false, ++calls)
    status = run_native(call::hos_x451_DimModels.address, initial);
  EXPECT_EQ(calls, 48);
  EXPECT_EQ(log, want);
  log.clear();
  want.clear();
  // Stops at 252, since 256 does not fit the byte-sized colour and the last step is held at 255.
  for (int32_t g = 68; g < 255; g += 4)
    want.push_back("grey " + std::to_string(g));
  want.push_back("grey 255");
  // The modes go back to 0 only after the full 255 has been sent, the reverse of the order used
  // when dimming.
  for (const char* id : {"121", "122", "123", "124", "125", "127", "208"})
    want.push_back(std::string("modes ") + id + " -1 0");
  calls = 0, status = 0;
  // Carries straight on from the dimmed state above; its first grey is 64 + 4 = 68.
  for (bool initial = true; status != 2 && calls < 100; initial = false, ++calls)
    status = run_native(call::hos_x451_RestoreModels.address, initial);
  EXPECT_EQ(calls, 48);
  EXPECT_EQ(log, want);
}

}  // namespace
}  // namespace hos_x451_test
}  // namespace game

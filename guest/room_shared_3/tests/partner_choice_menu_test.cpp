// The partner choice popup menu: every copy of the unit's three functions registered at
// its address in its room's section, the section brought in just before a copy is called
// through the lookup. The partner test against worked values; the query and the menu
// calling their own room's test (seen once through a stand-in put in that section alone);
// the menu's record, its opening, hiding and freeing (stand-ins) and the locals it gives
// compared with the rules worked out for a fixed set of partners and a room table.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "calls/boot_core.h"
#include "calls/player_data.h"
#include "data/player_movement.h"
#include "game_data/player_stats.h"
#include "game_data/popup_menu.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "player_movement/menu_input.h"
#include "recomp/overlays.h"
#include "room_shared_3/partner_choice_menu.h"
#include "script_interpreter/native.h"

namespace game {
namespace partner_choice_menu_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kMenu = 0x80384000;
// Filled into the script's locals before a call, so that a local the copy should have left alone
// shows up as changed. The cancel case relies on it to tell that local 1 was not written.
constexpr int32_t kUntouched = 0x5A5A5A5A;

// The party: availability and level by partner id (partner 3 is not had).
struct Partner {
  uint8_t have;
  int8_t level;
};
// Partner 3 has level 1 but is not had, so a limit of 5 can turn it down only through the
// availability byte. Partner 0 is had at level 0, which lets the menu list it while the query must
// still pass over it.
const std::array<Partner, 12> kParty = {
    {{1, 0}, {1, 0}, {1, 1}, {0, 1}, {1, 2}, {1, 0}, {1, 1}, {1, 2}, {1, 0}, {0, 0}, {1, 1}, {1, 0}}};
// Writes both fields of the twelve partners, so a case's party fully replaces the one before it
// and nothing carries over between cases.
void set_party(guest::Rdram rdram, const std::array<Partner, 12>& party) {
  for (int32_t id = 0; id < 12; ++id) {
    player_stats(rdram).partner_in_party(id) = party[static_cast<size_t>(id)].have;
    player_stats(rdram).partner_level(id) = party[static_cast<size_t>(id)].level;
  }
}
// The names and the two kinds of icon differ by partner id and lie in separate number ranges, so a
// row read for the wrong partner, or a normal icon where the locked one belongs, gives a value
// that cannot match.
int32_t name_of(int32_t id) { return 0x1F2000 + id; }
uint32_t icon_of(int32_t id) { return 0x80500000 + 0x100 * static_cast<uint32_t>(id); }
uint32_t locked_icon_of(int32_t id) { return 0x80510000 + 0x100 * static_cast<uint32_t>(id); }

// What the stand-ins saw, in order.
std::vector<std::string> calls;
std::vector<std::pair<int32_t, int32_t>> tested;  // the room test's (id, limit)
int32_t tested_result = -1;
void alloc_stand_in(uint8_t*, recomp_context* ctx) {
  calls.push_back("alloc " + std::to_string(ctx->r4));
  // The cast to a signed word keeps the address sign-extended when it is widened into the
  // register, the form in which a MIPS register holds a 32-bit address.
  ctx->r2 = static_cast<int32_t>(kMenu);
}
void free_stand_in(uint8_t*, recomp_context* ctx) {
  // Logged as a distance from kMenu, so "free 0" stands for the right record and a wrong pointer
  // gives some other number.
  calls.push_back("free " + std::to_string(static_cast<uint32_t>(ctx->r4) - kMenu));
}
void open_stand_in(uint8_t* rdram, recomp_context* ctx) {
  calls.push_back("open " + std::to_string(static_cast<uint32_t>(ctx->r4) - kMenu));
  // Opening leaves the record undecided. The menu test puts 77 there beforehand, so without this
  // store the first waiting call would take 77 for the player's decision.
  PopupMenuRecord(rdram, static_cast<addr_t>(ctx->r4)).result() = 0;
}
void hide_stand_in(uint8_t*, recomp_context*) { calls.push_back("hide"); }
void popup_free_stand_in(uint8_t*, recomp_context*) { calls.push_back("popup free"); }
void test_stand_in(uint8_t*, recomp_context* ctx) {
  tested.emplace_back(static_cast<int32_t>(ctx->r4), static_cast<int32_t>(ctx->r5));
  ctx->r2 = tested_result;
}

class PartnerChoiceMenu : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    using recomp::overlays::replace_function;
    replace_function(call::game_alloc.address, alloc_stand_in);
    replace_function(call::game_free.address, free_stand_in);
    replace_function(call::popup_menu_open.address, open_stand_in);
    replace_function(call::hide_popup_menu.address, hide_stand_in);
    replace_function(call::popup_menu_free.address, popup_free_stand_in);
    set_party(rdram, kParty);
    for (int32_t id = 0; id < 12; ++id) {
      // Rows of the text table are 16 bytes apart and the name is the first word of a row, so
      // partner 5's name is stored at offset 0x50.
      guest::store<int32_t>(rdram, data::kPartnerTexts + 16 * static_cast<addr_t>(id), name_of(id));
      data::partner_icon_scripts(rdram, id) = icon_of(id);
      data::partner_current_icon_scripts(rdram, id) = locked_icon_of(id);
    }
  }
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  int32_t call(addr_t address, bool initial) {
    // The copy is reached by its guest address and not by its C++ name, so the registration in the
    // lookup is exercised along with the body.
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script(), initial);
  }
  void reset_locals(int32_t limit_word) {
    for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
      script().localWords(i) = kUntouched;
    // Written after the loop because local 12 is one of the words that the loop fills; the other
    // way round the limit would be lost.
    script().localWords(12) = limit_word;
  }
};

TEST_F(PartnerChoiceMenu, EveryPartnerTestCopyGivesTheLevelOfAPartnerHadWithinTheLimit) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      int32_t id, limit, want;
    };
    // The answer is the partner's level when it is had and the level does not exceed the limit,
    // otherwise -1. The limit counts as a signed 16-bit number: 0x10001 reads as 1 and lets level
    // 1 pass, while 0xFFFF reads as -1 and turns down even level 0.
    const Case cases[] = {
        {1, 1, 0},       {2, 1, 1},      {4, 1, -1}, {4, 2, 2}, {2, 0, -1}, {5, 0, 0}, {3, 5, -1},  // not had
        {2, 0x10001, 1},  // the low 16 bits: 1
        {1, 0xFFFF, -1},  // -1
        {11, -1, -1},    {8, 0x7FFF, 0},
    };
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kPartnerLevelWithinLimitCopies);
    for (const auto& row : kPartnerLevelWithinLimitCopies) {
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&partner_level_within_limit>(row, sections, kPartnerLevelWithinLimitSize));
      for (const Case& c : cases) {
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        EXPECT_EQ(guest::call_copy<&partner_level_within_limit>(rdram, row.address, c.id, c.limit), c.want)
            << "section " << row.section << " partner " << c.id << " limit " << c.limit;
      }
    }
  });
}

// The query answers in local 0 with 1 or -1 and takes its limit from local 12: a negative word
// means limit 0, any other tried here means limit 1.
TEST_F(PartnerChoiceMenu, EveryQueryCopyTellsWhetherAPartnerOneToElevenPassesTheLimit) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      std::array<Partner, 12> party;
      int32_t limit_word;
      int32_t want;
    };
    // The empty braces zero the array, so nobody else is had and the answer depends on the one
    // partner filled in.
    std::array<Partner, 12> only_zero{};
    only_zero[0] = {1, 0};
    std::array<Partner, 12> only_two{};
    only_two[6] = {1, 2};
    std::array<Partner, 12> only_one{};
    only_one[9] = {1, 1};
    // A limit word of 5 gives limit 1, not 5, and so does 0, where level 2 fails. In the last case
    // the word -3 gives limit 0 and partner 1 at level 0 is enough.
    const Case cases[] = {
        {"only partner 0", only_zero, 0, -1},
        {"level 2 past limit 1", only_two, 0, -1},
        {"level 1 within limit 1", only_one, 5, 1},
        {"level 1 past limit 0", only_one, -1, -1},
        {"the party", kParty, -3, 1},
    };
    const auto sections = guest::testing::bind_copy_sections<PartnerLimitCopy>(kHasPartnerWithinLevelLimitCopies);
    // The query calls its room's partner test by address, so the sections must be bound with those
    // copies too before the first query runs.
    guest::testing::bind_copy_sections<guest::NoCopyValues>(kPartnerLevelWithinLimitCopies);
    // One index serves both tables, which holds only while they list the rooms in the same order;
    // the first check in the loop fails if they part.
    for (size_t n = 0; n < std::size(kHasPartnerWithinLevelLimitCopies); ++n) {
      const auto& row = kHasPartnerWithinLevelLimitCopies[n];
      const std::string in = "section " + std::to_string(row.section);
      EXPECT_EQ(row.values.partner_level_within_limit, kPartnerLevelWithinLimitCopies[n].address) << in;
      EXPECT_EQ(row.address, row.values.partner_level_within_limit + 0x4C) << in;
      ASSERT_TRUE(guest::testing::expect_copy_entry<&HasPartnerWithinLevelLimit>(row, sections,
                                                                                 kHasPartnerWithinLevelLimitSize));
      for (const Case& c : cases) {
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        set_party(rdram, c.party);
        reset_locals(c.limit_word);
        EXPECT_EQ(call(row.address, true), kScriptDoneGoOn) << c.name << " " << in;
        // Goes over the whole range of locals, so a stray write beside local 0 fails as well, and
        // so does a change to the limit word.
        for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
          EXPECT_EQ(script().localWords(i), i == 0    ? c.want
                                            : i == 12 ? c.limit_word
                                                      : kUntouched)
              << c.name << " " << in << " local " << i;
      }
      // Its own room's test, asked for the partners had from 1 on until one passes.
      const size_t position = recomp::overlays::section_position(row.section);
      // The replacement is keyed by the function's offset within its section, hence the
      // subtraction of the section's base address.
      ASSERT_TRUE(recomp::overlays::replace_section_function(
          position, row.values.partner_level_within_limit - sections.at(row.section), test_stand_in));
      guest::testing::make_section_resident(row.section, sections.at(row.section));
      set_party(rdram, kParty);
      reset_locals(-1);
      tested.clear();
      // With nobody passing, the query has to ask about each partner had. Ids 3 and 9 are absent
      // from the expected list because they are not had, and 0 because the search starts at 1.
      tested_result = -1;
      call(row.address, false);
      const std::vector<std::pair<int32_t, int32_t>> all = {{1, 0}, {2, 0}, {4, 0},  {5, 0}, {6, 0},
                                                            {7, 0}, {8, 0}, {10, 0}, {11, 0}};
      EXPECT_EQ(tested, all) << in;
      EXPECT_EQ(script().localWords(0), -1) << in;
      tested.clear();
      tested_result = 2;  // any result but -1 counts
      reset_locals(0);
      call(row.address, true);
      EXPECT_EQ(tested, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}})) << in;
      EXPECT_EQ(script().localWords(0), 1) << in;
      recomp::overlays::restore_section_functions();
    }
  });
}

// A room table: the listed ids, its locked descriptions and its rows of descriptions.
void write_table(guest::Rdram rdram, addr_t at, const std::array<int16_t, 8>& ids) {
  const RoomPartnerMenuTable table(rdram, at);
  // The text of a locked partner is picked by the limit in force: 0x900 under limit 0 and 0x901
  // under limit 1.
  table.locked_description(0) = 0x900;
  table.locked_description(1) = 0x901;
  for (int i = 0; i < 8; ++i) {
    table.partner_ids(i) = ids[static_cast<size_t>(i)];
    // Each list position has two texts, for level 0 and level 1. Partner 2 stands at position 1
    // with level 1 and so gets 0xA11. Level 2 needs none, because with limits of 0 and 1 it is
    // locked.
    table.descriptions(2 * i) = 0xA00 + 0x10 * i;
    table.descriptions(2 * i + 1) = 0xA01 + 0x10 * i;
  }
}

// One menu line gathered from the record's parallel arrays. The order of the members must match
// the braces in the expected lists and in the reader below.
struct Entry {
  uint32_t icon;
  int32_t name, value, enabled, level, description;
  bool operator==(const Entry&) const = default;
};
std::vector<Entry> entries(guest::Rdram rdram) {
  const PopupMenuRecord menu(rdram, kMenu);
  std::vector<Entry> out;
  // Reads as many lines as the record claims to have, so a missing or surplus partner changes the
  // length of the list.
  for (int k = 0; k < menu.entry_count(); ++k)
    out.push_back({menu.icon_scripts(k), menu.name_msgs(k), menu.entry_numbers(k), menu.enabled(k),
                   menu.entry_values(k), menu.desc_msgs(k)});
  return out;
}

// Follows one menu through its life: the first call builds and opens it, later ones wait for a
// result, then come the hiding, a delay and the freeing, and only the last call fills the locals.
TEST_F(PartnerChoiceMenu, EveryMenuCopyListsThePartnersHadOpensWaitsClosesAndGivesTheChoice) {
  EXPECT_CHILD_OK([&] {
    const std::array<int16_t, 8> listed = {1, 2, 3, 4, 5, 6, 7, 8};
    // Limit 1 (local 12 = 0): partner 3 is not had and left out; the partners at level 2
    // are locked; descriptions by list position, so partner 5 takes row 4.
    const std::vector<Entry> limit_one = {
        {icon_of(1), name_of(1), 1, 1, 0, 0xA00},        {icon_of(2), name_of(2), 2, 1, 1, 0xA11},
        {locked_icon_of(4), name_of(4), 4, 0, 2, 0x901}, {icon_of(5), name_of(5), 5, 1, 0, 0xA40},
        {icon_of(6), name_of(6), 6, 1, 1, 0xA51},        {locked_icon_of(7), name_of(7), 7, 0, 2, 0x901},
        {icon_of(8), name_of(8), 8, 1, 0, 0xA70},
    };
    // Limit 0 (local 12 negative): only level 0 is choosable.
    const std::vector<Entry> limit_zero = {
        {icon_of(1), name_of(1), 1, 1, 0, 0xA00},        {locked_icon_of(2), name_of(2), 2, 0, 1, 0x900},
        {locked_icon_of(4), name_of(4), 4, 0, 2, 0x900}, {icon_of(5), name_of(5), 5, 1, 0, 0xA40},
        {locked_icon_of(6), name_of(6), 6, 0, 1, 0x900}, {locked_icon_of(7), name_of(7), 7, 0, 2, 0x900},
        {icon_of(8), name_of(8), 8, 1, 0, 0xA70},
    };
    struct Case {
      const char* name;
      int32_t limit_word;
      const std::vector<Entry>* want;
      int16_t result;  // what the menu reports
      int32_t local0, local1;
    };
    // A result counts menu lines from 1, not partners: the fourth line is partner 5, since partner
    // 3 was left out. The choice puts the name in local 0 and the id in local 1; a cancel puts -1
    // in local 0 only.
    const Case cases[] = {
        {"limit 1, fourth entry", 0, &limit_one, 4, name_of(5), 5},
        {"limit 0, first entry", -1, &limit_zero, 1, name_of(1), 1},
        {"cancel", 7, &limit_one, PopupMenuRecord::kCancelled, -1, kUntouched},
    };
    const auto sections = guest::testing::bind_copy_sections<PartnerChoiceMenuCopy>(kShowPartnerChoiceMenuCopies);
    for (size_t n = 0; n < std::size(kShowPartnerChoiceMenuCopies); ++n) {
      const auto& row = kShowPartnerChoiceMenuCopies[n];
      const std::string in = "section " + std::to_string(row.section);
      EXPECT_EQ(row.values.partner_level_within_limit, kPartnerLevelWithinLimitCopies[n].address) << in;
      EXPECT_EQ(row.address, row.values.partner_level_within_limit + 0xF8) << in;
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ShowPartnerChoiceMenu>(row, sections, kShowPartnerChoiceMenuSize));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " " + in;
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        // The table lies at an address that belongs to this copy, so it is filled once the copy's
        // section is in place.
        write_table(rdram, row.values.menu_table, listed);
        reset_locals(c.limit_word);
        PopupMenuRecord(rdram, kMenu).result() = 77;  // the open clears it
        calls.clear();
        EXPECT_EQ(call(row.address, true), kScriptBlocked) << where;
        EXPECT_EQ(calls, (std::vector<std::string>{"alloc 816", "open 0"})) << where;
        const PopupMenuRecord menu(rdram, kMenu);
        EXPECT_EQ(menu.menu_type(), 4) << where;
        EXPECT_EQ(menu.initial_index(), 0) << where;
        EXPECT_EQ(entries(rdram), *c.want) << where;
        // Undecided for a while, then the result: hidden at once, freed 14 calls later.
        for (int frame = 0; frame < 3; ++frame)
          EXPECT_EQ(call(row.address, false), kScriptBlocked) << where;
        // The decision is set between two calls, as a player would make it. The log is emptied
        // here so that it holds only what closing does.
        menu.result() = c.result;
        calls.clear();
        // The first of these calls latches the result and hides the popup. The result is
        // overwritten with 3 after each call, so a copy that read it again would report the wrong
        // line.
        for (int k = 0; k < 14; ++k) {
          EXPECT_EQ(call(row.address, false), kScriptBlocked) << where << " call " << k;
          menu.result() = 3;  // read no more once latched
        }
        EXPECT_EQ(calls, std::vector<std::string>{"hide"}) << where;
        // The script must not see the choice while the menu is still closing, so the locals stay
        // as they were until the final call.
        EXPECT_EQ(script().localWords(0), kUntouched) << where;
        EXPECT_EQ(call(row.address, false), kScriptDoneGoOn) << where;
        // The popup's own parts are freed before the record that refers to them.
        EXPECT_EQ(calls, (std::vector<std::string>{"hide", "popup free", "free 0"})) << where;
        EXPECT_EQ(script().localWords(0), c.local0) << where;
        EXPECT_EQ(script().localWords(1), c.local1) << where;
      }
    }
  });
}

TEST_F(PartnerChoiceMenu, AMenuCallsItsOwnRoomsTestAndAHeapWithoutRoomCancels) {
  EXPECT_CHILD_OK([&] {
    const auto& row = kShowPartnerChoiceMenuCopies[5];
    const auto sections = guest::testing::bind_copy_sections<PartnerChoiceMenuCopy>(kShowPartnerChoiceMenuCopies);
    ASSERT_TRUE(recomp::overlays::replace_section_function(
        recomp::overlays::section_position(row.section),
        row.values.partner_level_within_limit - sections.at(row.section), test_stand_in));
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    // Out of order and with partner 0 in it: the menu goes by the table, while the query starts at
    // 1. Ids 3 and 9 are skipped without a question because they are not had.
    write_table(rdram, row.values.menu_table, {8, 3, 1, 0, 11, 9, 2, 5});
    reset_locals(0);
    tested.clear();
    tested_result = 0;
    call(row.address, true);
    // The partners had, in list order, each with limit 1.
    EXPECT_EQ(tested, (std::vector<std::pair<int32_t, int32_t>>{{8, 1}, {1, 1}, {0, 1}, {11, 1}, {2, 1}, {5, 1}}));
    recomp::overlays::restore_section_functions();
    // Returns a null pointer and logs nothing, so an empty log afterwards proves that no menu was
    // opened, hidden or freed.
    recomp::overlays::replace_function(call::game_alloc.address, [](uint8_t*, recomp_context* ctx) { ctx->r2 = 0; });
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    reset_locals(0);
    calls.clear();
    ::testing::internal::CaptureStderr();
    // The call finishes at once instead of blocking; with no record there would never be a result
    // to wait for. The script sees the same -1 as after a cancel.
    EXPECT_EQ(call(row.address, true), kScriptDoneGoOn);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[WARN] The heap has no room for the partner menu: the choice is cancelled\n");
    EXPECT_EQ(script().localWords(0), -1);
    EXPECT_TRUE(calls.empty());
  });
}

}  // namespace
}  // namespace partner_choice_menu_test
}  // namespace game

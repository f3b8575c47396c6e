// The badge page: the list routines against models written apart (the order by sort key,
// the costs, the unequip shifts), equipping over a table of badge sets and point limits,
// the list's sections and layout, and the page driven frame by frame by button words.

#include <algorithm>
#include <numeric>
#include <random>

#include "pause_lists_fixture.h"

namespace game::testing {
namespace pause_badges_test {

using namespace pause_lists_fixture;

// Seeds guest memory with badge records, owned and equipped slots and a point limit, then either
// calls one list routine directly or drives the page a frame at a time, and compares the guest
// data with an expectation worked out in the test. Badges have to be defined and owned before
// open(), because the page's init builds its list from them and leaves the page disabled when
// there are none. After open() each step() is one frame, and focus, cursor, popup and equipped
// badges carry over from frame to frame.
class PauseBadgesTest : public PauseListsTest {
 protected:
  // Writes just the slots the list covers and leaves later ones as they were, so a test that
  // repeats must pass a full-length list to clear the previous round.
  void own(const std::vector<int16_t>& ids) {
    for (size_t i = 0; i < ids.size(); ++i)
      player_stats(rdram).badges(static_cast<int32_t>(i)) = ids[i];
  }
  // Unlike own(), pads with 0 up to the last slot, so nothing from an earlier case stays equipped.
  void equip(const std::vector<int16_t>& ids) {
    for (int32_t i = 0; i < kEquippedBadgeSlots; ++i)
      player_stats(rdram).equipped_badges(i) = i < static_cast<int32_t>(ids.size()) ? ids[static_cast<size_t>(i)] : 0;
  }
  // Drops the empty slots at the end but keeps a gap between badges, so {1, 0, 2} reads back as it
  // is and a missing shift shows up in a comparison.
  std::vector<int16_t> equipped() const {
    std::vector<int16_t> out;
    for (int32_t i = 0; i < kEquippedBadgeSlots; ++i)
      out.push_back(player_stats(rdram).equipped_badges(i));
    while (!out.empty() && out.back() == 0)
      out.pop_back();
    return out;
  }
  // The page index is set after init because these tests enter the badge page directly, without
  // going through the tab bar.
  void open() {
    page().handle_input() = call::pause_badges_handle_input.address;
    page().update() = call::pause_badges_update.address;
    ctx.r4 = kPage;
    run(call::pause_badges_init.address);
    data::pause_page_index(rdram) = kPauseBadgePage;
  }
  // The tests here pass A and B as pressed, and the stick, R and Z as held.
  void step(uint32_t pressed, uint32_t held = 0) {
    frame(call::pause_badges_handle_input.address, call::pause_badges_update.address, pressed, held);
  }
};

TEST_F(PauseBadgesTest, TheSortOrdersBySortKeyWithEmptySlotsLastAsAnIndependentSortDoes) {
  badge(5, 50, 1);
  badge(3, 30, 1);
  own({5, 0, 3});
  EXPECT_EQ(call::pause_badges_sort_owned(rdram), 2);
  EXPECT_EQ(player_stats(rdram).badges(0), 3);
  EXPECT_EQ(player_stats(rdram).badges(1), 5);
  EXPECT_EQ(player_stats(rdram).badges(2), 0);

  std::mt19937 random(61);
  for (int32_t round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    std::vector<int16_t> keys(170);
    // The 170 keys are all different and run from 100 to 269, so two filled slots tie just when
    // they hold the same id. The expected order is therefore unique, whether or not the guest's
    // sort is stable.
    std::iota(keys.begin(), keys.end(), int16_t{100});
    std::shuffle(keys.begin(), keys.end(), random);
    std::vector<int16_t> slots(kBadgeSlots, 0);
    const size_t owned = random() % 129;
    for (size_t i = 0; i < owned; ++i) {
      const int16_t id = static_cast<int16_t>(1 + random() % 170);
      badge(id, keys[static_cast<size_t>(id - 1)], 1);
      slots[random() % slots.size()] = id;
    }
    // The list is as long as the slot array, so it overwrites what the previous round's sort left.
    own(slots);
    std::vector<int16_t> expected(slots);
    std::stable_sort(expected.begin(), expected.end(), [&](int16_t a, int16_t b) {
      // An empty slot takes 0x7FFF, above the largest key of 269, which puts it behind all the
      // badges.
      const auto key = [&](int16_t id) { return id == 0 ? 0x7FFF : keys[static_cast<size_t>(id - 1)]; };
      return key(a) < key(b);
    });
    // Counted from the slots and not taken from owned, since two draws can land on the same slot
    // and leave fewer badges than were drawn.
    const auto filled = std::count_if(slots.begin(), slots.end(), [](int16_t id) { return id != 0; });
    EXPECT_EQ(call::pause_badges_sort_owned(rdram), filled);
    for (int32_t i = 0; i < kBadgeSlots; ++i)
      ASSERT_EQ(player_stats(rdram).badges(i), expected[static_cast<size_t>(i)]) << i;
  }
}

TEST_F(PauseBadgesTest, TheEquippedCostCountsEverySlotAndUnequipShiftsTheRestDown) {
  badge(7, 1, 2);
  badge(9, 2, 3);
  player_stats(rdram).equipped_badges(0) = 7;
  // Slots 1 to 39 are empty, so a scan that stopped at the first empty slot would return 2 and
  // miss the 3 points in slot 40.
  player_stats(rdram).equipped_badges(40) = 9;
  EXPECT_EQ(call::pause_get_equipped_bp_cost(rdram), 5);

  // The result is 1 when later badges moved down, 2 when there was nothing behind to move, and 0
  // when the id was not found. An empty list also gives 2, so a 2 alone does not prove that a
  // badge was removed.
  struct Case {
    std::vector<int16_t> before;
    int16_t id;
    int32_t result;
    std::vector<int16_t> after;
  };
  const Case cases[] = {
      {{7}, 7, 2, {}},         {{7, 9, 11}, 7, 1, {9, 11}}, {{7, 9, 11}, 11, 2, {7, 9}},
      {{7, 9}, 12, 0, {7, 9}},  // not equipped: nothing changes
      {{}, 12, 2, {}},         {{7}, kListFiller, 0, {7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    equip(c.before);
    EXPECT_EQ(call::pause_badges_try_unequip(rdram, c.id), c.result);
    EXPECT_EQ(equipped(), c.after);
  }
  // With ids 1 to 64, badge 64 sits in slot 63. No slot follows it to copy from, so the routine
  // has to write the 0 itself.
  std::vector<int16_t> full(kEquippedBadgeSlots);
  std::iota(full.begin(), full.end(), int16_t{1});
  equip(full);
  EXPECT_EQ(call::pause_badges_try_unequip(rdram, 64), 2) << "the last slot emptied";
  EXPECT_EQ(player_stats(rdram).equipped_badges(63), 0);
}

TEST_F(PauseBadgesTest, EquippingFollowsTheBadgeSetsAndThePointLimit) {
  for (int16_t id = 1; id <= 70; ++id)
    badge(id, id, static_cast<int8_t>(id <= 5 ? id : 0));  // badges 1-5 cost their id, the rest nothing
  struct Case {
    const char* what;
    std::vector<int16_t> before;
    int8_t max_bp;
    int16_t id;
    int32_t result;
  };
  std::vector<int16_t> full(kEquippedBadgeSlots);
  // Ids from 6 upward cost nothing, so the full table uses no points and the two cases built on it
  // differ in the limit alone: badge 1 costs 1, which fits in 10 and fails for want of a slot, but
  // does not fit in 0.
  std::iota(full.begin(), full.end(), int16_t{6});
  // Badges 1 and 2 together cost 3, so adding badge 3 needs exactly 6. The already equipped case
  // has a limit of 0, which shows that this check comes before the one on points.
  const Case cases[] = {
      {"a free badge", {}, 0, 6, kEquipDone},
      {"exactly to the limit", {1, 2}, 6, 3, kEquipDone},
      {"one point over", {1, 2}, 5, 3, kEquipRefused},
      {"already equipped", {1, 2}, 0, 2, kEquipAlready},
      {"the no-badge entry", {}, 10, kListNoEntry, kEquipRefused},
      {"the filler", {}, 10, kListFiller, kEquipRefused},
      {"no id", {}, 10, 0, kEquipRefused},
      {"no free slot", full, 10, 1, kEquipNoSlot},
      {"points before slots", full, 0, 1, kEquipRefused},
      {"a gap is filled first", {1, 0, 2}, 10, 4, kEquipDone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    equip(c.before);
    player_stats(rdram).max_bp() = c.max_bp;
    // Trimmed the way equipped() trims, or the two could never match for a list ending in 0. When
    // equipping does not succeed, this unchanged copy is what must still be there.
    std::vector<int16_t> expected = c.before;
    while (!expected.empty() && expected.back() == 0)
      expected.pop_back();
    if (c.result == kEquipDone) {
      // The first gap is taken before the end of the list: {1, 0, 2} with badge 4 becomes {1, 4,
      // 2}, at a cost of 7 out of 10.
      const auto gap = std::find(expected.begin(), expected.end(), 0);
      if (gap != expected.end())
        *gap = c.id;
      else
        expected.push_back(c.id);
    }
    EXPECT_EQ(call::pause_badges_try_equip(rdram, c.id), c.result);
    EXPECT_EQ(equipped(), expected);
  }
}

TEST_F(PauseBadgesTest, TheListIsCutIntoSectionsOfEightAndLaidOut) {
  std::vector<int16_t> owned;
  for (int16_t id = 1; id <= 17; ++id) {
    badge(id, id, 1);
    owned.push_back(id);
  }
  owned.push_back(341);  // ends the owned list
  // Badge 2 behind the end marker must not be counted, so the total stays at 17.
  owned.push_back(2);
  own(owned);
  call::pause_badges_build_list(rdram, 0);
  EXPECT_EQ(data::pause_badge_count(rdram), 17);
  EXPECT_EQ(data::pause_badge_list(rdram, 16), 17);
  EXPECT_EQ(data::pause_badge_list(rdram, 17), kListFiller);
  // 17 entries in sections of eight make 8 + 8 + 1.
  const int32_t rows[] = {8, 8, 1};
  for (int32_t s = 0; s < 3; ++s) {
    const ListSection section = pause_badge_sections(rdram, s);
    EXPECT_EQ(section.valid(), 1);
    EXPECT_EQ(section.first_row(), 8 * s);
    EXPECT_EQ(section.rows(), rows[s]);
    EXPECT_EQ(section.first_index(), 8 * s);
    EXPECT_EQ(section.entry_count(), rows[s]);
  }
  EXPECT_EQ(pause_badge_sections(rdram, 3).valid(), 0);
  // Each section has 11 pixels above it and 16 per row, so section 2 starts at 3 x 11 + 16 rows x
  // 16 = 289, and section 0 at the 11 the scroll starts from.
  EXPECT_EQ(call::pause_badges_entry_y(rdram, 2, 0), 289);
  EXPECT_EQ(data::pause_badge_scroll_pos(rdram), 11);
  EXPECT_EQ(data::pause_badge_scroll_target(rdram), 11);
  // With two columns, entry 3 falls in column 3 % 2 = 1. Section 1 keeps its single column, so its
  // entry 3 is row 8 + 3 = 11 of the whole list.
  pause_badge_sections(rdram, 0).columns() = 2;
  EXPECT_EQ(call::pause_badges_get_pos_x(rdram, 0, 3), 141);
  EXPECT_EQ(call::pause_badges_entry_col(rdram, 0, 3), 1);
  EXPECT_EQ(call::pause_badges_entry_row(rdram, 1, 3), 11);
  data::pause_badge_scroll_pos(rdram) = 100;
  // Relative to the scroll position of 100, a row shows from -32 to 127, both included: 68 and 227
  // are the last visible values on either side.
  EXPECT_EQ(call::pause_badges_is_row_visible(rdram, 68), 1);
  EXPECT_EQ(call::pause_badges_is_row_visible(rdram, 67), 0);
  EXPECT_EQ(call::pause_badges_is_row_visible(rdram, 227), 1);
  EXPECT_EQ(call::pause_badges_is_row_visible(rdram, 228), 0);
  EXPECT_EQ(call::pause_badges_view_y(rdram, 130), 30);
}

TEST_F(PauseBadgesTest, WithNoBadgeThePageStaysAwayAndCreatesNothing) {
  ctx.r4 = kPage;
  run(call::pause_badges_init.address);
  EXPECT_EQ(page().enabled(), 0);
  EXPECT_EQ(data::pause_badge_list(rdram, 0), kListNoEntry);
  // The no-badge entry counts as an entry, so the count is 1 and not 0.
  EXPECT_EQ(data::pause_badge_count(rdram), 1);
  EXPECT_TRUE(log().window_setups.empty());
  EXPECT_EQ(log().next_hud, 300);

  badge(4, 1, 1);
  own({4});
  ctx.r4 = kPage;
  run(call::pause_badges_init.address);
  EXPECT_EQ(page().enabled(), 1);
  EXPECT_EQ(log().window_setups, std::vector<guest::addr_t>{pause_badge_window_desc.address});
  EXPECT_EQ(pause_badge_window_desc(rdram).draw_arg(), kPage);
  // Ids are handed out from 300, so index 21 holding 321 means 22 elements were created, the same
  // number the clean-up must destroy.
  EXPECT_EQ(data::pause_badge_hud_ids(rdram, 21), 321);
  ctx.r4 = kPage;
  run(kBadgeCleanup);
  EXPECT_EQ(log().huds_destroyed.size(), 22u);
}

TEST_F(PauseBadgesTest, APageVisitEquipsRefusesWithAPopupUnequipsAndGoesBack) {
  badge(1, 1, 3);
  badge(2, 2, 4);
  badge(3, 3, 0);
  own({1, 2, 3});
  player_stats(rdram).max_bp() = 5;
  open();
  // One row is one frame, and each starts from the state the row before left, so rows cannot be
  // reordered or removed on their own. The page index has a default because only the last row
  // leaves the page.
  struct Step {
    const char* what;
    uint32_t pressed, held;
    std::vector<int32_t> sounds;
    int32_t focus, cursor, popup;
    std::vector<int16_t> equipped;
    uint8_t page_index = kPauseBadgePage;
  };
  // Focus 0 is the selector and 1 the list. With a limit of 5, badge 1 takes 3 points and leaves
  // 2, so badge 2 at 4 is refused while badge 3 at 0 still goes in.
  const Step steps[] = {
      {"down on the selector shows the equipped kind", 0, kMenuStickDown, {200}, 0, 0, 0, {}},
      {"the empty equipped list refuses A", kMenuButtonA, 0, {541}, 0, 0, 0, {}},
      {"up shows the owned kind again", 0, kMenuStickUp, {200}, 0, 0, 0, {}},
      {"A enters the list", kMenuButtonA, 0, {201}, 1, 0, 0, {}},
      {"A equips the first badge", kMenuButtonA, 0, {5}, 1, 0, 0, {1}},
      {"down", 0, kMenuStickDown, {199}, 1, 1, 0, {1}},
      {"4 points over the 2 left", kMenuButtonA, 0, {541}, 1, 1, 1, {1}},
      {"A only closes the popup", kMenuButtonA, 0, {}, 1, 1, 0, {1}},
      {"refused again", kMenuButtonA, 0, {541}, 1, 1, 1, {1}},
      {"any button closes it and moves", 0, kMenuStickDown, {199}, 1, 2, 0, {1}},
      {"down on the last row stays", 0, kMenuStickDown, {}, 1, 2, 0, {1}},
      {"a free badge", kMenuButtonA, 0, {5}, 1, 2, 0, {1, 3}},
      {"up twice", 0, kMenuStickUp, {199}, 1, 1, 0, {1, 3}},
      {"", 0, kMenuStickUp, {199}, 1, 0, 0, {1, 3}},
      {"up on row 0 stays", 0, kMenuStickUp, {}, 1, 0, 0, {1, 3}},
      {"A on an equipped badge unequips it", kMenuButtonA, 0, {6}, 1, 0, 0, {3}},
      {"B leaves the list", kMenuButtonB, 0, {202}, 0, 0, 0, {3}},
      {"B leaves the page", kMenuButtonB, 0, {202}, 0, 0, 0, {3}, kPauseTabBar},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    step(s.pressed, s.held);
    EXPECT_EQ(take_sounds(), s.sounds);
    EXPECT_EQ(data::pause_badge_focus(rdram), s.focus);
    EXPECT_EQ(data::pause_badge_cursor(rdram), s.cursor);
    EXPECT_EQ(data::pause_badge_popup(rdram), s.popup);
    EXPECT_EQ(equipped(), s.equipped);
    EXPECT_EQ(data::pause_page_index(rdram), s.page_index);
  }
  // The visit equips twice, unequips once and presses B twice, yet one refresh is logged, so the
  // changes themselves do not trigger it.
  EXPECT_EQ(std::count(log().calls.begin(), log().calls.end(), "refresh"), 1) << "HP and FP on leaving the list";
}

TEST_F(PauseBadgesTest, TheHelpTextFollowsTheFocusAndTheEquippedListDropsUnequippedBadgesOnBack) {
  badge(1, 1, 0);
  badge(2, 2, 0);
  own({1, 2});
  equip({1, 2});
  open();
  step(0);
  EXPECT_EQ(data::pause_help_msg(rdram), kMessageBase + 76);
  // Switches the selector to the equipped kind, which lists the two equipped badges.
  step(0, kMenuStickDown);
  EXPECT_EQ(data::pause_help_msg(rdram), kMessageBase + 77);
  EXPECT_EQ(data::pause_badge_count(rdram), 2);
  step(kMenuButtonA);
  step(0);
  EXPECT_EQ(data::pause_help_msg(rdram), 0x2000u + 1) << "the badge's description";
  step(kMenuButtonA);  // unequips badge 1: it stays listed
  EXPECT_EQ(data::pause_badge_list(rdram, 0), 1);
  // Leaving the list rebuilds it from what is still equipped, so badge 2 moves up to entry 0.
  step(kMenuButtonB);
  EXPECT_EQ(data::pause_badge_count(rdram), 1);
  EXPECT_EQ(data::pause_badge_list(rdram, 0), 2);
}

TEST_F(PauseBadgesTest, TheCursorCrossesSectionsAndTheScrollEasesToTheCursorsSection) {
  std::vector<int16_t> owned;
  for (int16_t id = 1; id <= 20; ++id) {
    badge(id, id, 0);
    owned.push_back(id);
  }
  own(owned);
  open();
  step(kMenuButtonA);
  // Takes the sound of entering the list out of the log, so the first row below sees just its own.
  EXPECT_EQ(take_sounds(), std::vector<int32_t>{201});
  struct Step {
    uint32_t pressed, held;
    int32_t cursor, section, target;
    bool sound;
  };
  // The 20 badges make sections of 8, 8 and 4. R goes to the first row of the next section and is
  // silent in the last one. Z goes from row 19 to row 8, the start of the section before, but
  // within section 0 it goes to row 0. Targets follow 11 x (s + 1) + 128 x s, so section 1 gives
  // 150.
  const Step steps[] = {
      {0, kMenuStickDown, 1, 0, 11, true},      {0, kMenuButtonR, 8, 1, 11 * 2 + 16 * 8, true},
      {0, kMenuButtonR, 16, 2, 33 + 256, true}, {0, kMenuButtonR, 16, 2, 33 + 256, false},
      {0, kMenuStickDown, 17, 2, 289, true},    {0, kMenuStickDown, 18, 2, 289, true},
      {0, kMenuStickDown, 19, 2, 289, true},    {0, kMenuStickDown, 19, 2, 289, false},
      {0, kMenuButtonZ, 8, 1, 150, true},       {0, kMenuStickUp, 7, 0, 11, true},
      {0, kMenuButtonZ, 0, 0, 11, true},        {0, kMenuButtonZ, 0, 0, 11, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.cursor);
    step(s.pressed, s.held);
    EXPECT_EQ(data::pause_badge_cursor(rdram), s.cursor);
    EXPECT_EQ(data::pause_badge_section(rdram), s.section);
    EXPECT_EQ(data::pause_badge_scroll_target(rdram), s.target);
    // Ids were given out in key order from 1, so row n holds badge n + 1.
    EXPECT_EQ(data::pause_badge_selected(rdram), s.cursor + 1);
    EXPECT_EQ(take_sounds(), s.sound ? std::vector<int32_t>{199} : std::vector<int32_t>{});
    // The scroll eases to the target within frames of no input, each step the menu's.
    for (int32_t i = 0; i < 40 && data::pause_badge_scroll_pos(rdram) != s.target; ++i) {
      // Read before the frame runs, because the expected step depends on the distance left at that
      // moment.
      const int32_t before = data::pause_badge_scroll_pos(rdram);
      step(0);
      ASSERT_EQ(data::pause_badge_scroll_pos(rdram), before + scroll_step(s.target - before));
    }
    // The loop gives up after 40 frames, so a scroll that never settles fails here instead of
    // hanging the test.
    EXPECT_EQ(data::pause_badge_scroll_pos(rdram), s.target);
  }
}

TEST_F(PauseBadgesTest, TheWindowDrawsCostPipsSummaryRowsAndPlacesTheCursor) {
  const int8_t costs[] = {0, 3, 7, 12};
  for (int16_t id = 1; id <= 4; ++id)
    badge(id, id, costs[id - 1]);
  own({1, 2, 3, 4});
  player_stats(rdram).max_bp() = 11;
  open();
  // Position and target are set to the same value, so the rows stand at the places computed below.
  data::pause_badge_scroll_pos(rdram) = data::pause_badge_scroll_target(rdram) = 11;
  constexpr int32_t x = 10, y = 20;
  call::pause_badges_draw_contents(rdram, page(), x, y, 300, 160, 255, 0);
  // Per badge row (list y 11 + 16 r, drawn from y + 17 + 16 r): cost 3 one row at +4,
  // 7 two rows at +1 and +7, 12 three rows at -2, +4 and +10; then the summary's 11.
  std::vector<std::pair<int32_t, int32_t>> pips;  // (x, y) in screen pixels
  for (const auto& r : log().rects)
    pips.emplace_back(r[0] / 4, r[1] / 4);
  std::vector<std::pair<int32_t, int32_t>> expected;
  for (int32_t b = 1; b < 4; ++b) {
    // Five pips fit in a row. From a cost of 5 the first row moves up by 3, and from 11 the base
    // is 1 instead of 4, which makes room for a third row: cost 12 gives 1 - 3 = -2, then 4 and
    // 10.
    const int32_t cost = costs[b], row_y = y + 17 + 16 * b, base = cost >= 11 ? 1 : 4;
    for (int32_t i = 0; i < cost; ++i)  // the grey pips, then the available ones over them
      expected.emplace_back(x + 235 + 6 * (i % 5) + 1, row_y + base + (cost >= 5 ? 6 * (i / 5) - 3 : 0));
    for (int32_t i = 0; i < std::min(cost, 11); ++i)
      expected.emplace_back(x + 235 + 6 * (i % 5) + 1, row_y + base + (cost >= 5 ? 6 * (i / 5) - 3 : 0));
  }
  // The summary puts ten pips in a row, so the eleventh starts a second row 8 pixels lower. No
  // badge is equipped, so both passes cover all 11 points.
  for (int32_t pass = 0; pass < 2; ++pass)
    for (int32_t i = 0; i < 11; ++i)
      expected.emplace_back(x + 11 + 6 * (i % 10), y + 92 + 8 * (i / 10));
  EXPECT_EQ(pips, expected);
  for (const auto& r : log().rects) {
    EXPECT_EQ(r[2] - r[0], 32);
    EXPECT_EQ(r[8], 0x400);
  }
  const std::vector<std::string> calls(log().calls.begin(), log().calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "label 7 22 128"), calls.end()) << "the summary row at y + 108";
  EXPECT_NE(std::find(calls.begin(), calls.end(), "cursor 32 20 46"), calls.end()) << "on the owned kind";
}

TEST_F(PauseBadgesTest, ThePipsTheCursorsBadgeWouldTakeBlinkWhenItIsAffordable) {
  badge(1, 1, 3);
  badge(2, 2, 4);
  badge(3, 3, 20);
  own({1, 2, 3});
  equip({2});
  player_stats(rdram).max_bp() = 10;
  open();
  game_status(rdram).step_counter() = 0;  // the sine's phase 0: alpha 255 x (0.5 + K)
  // At phase 0 this gives 255 x 0.7 = 178.5, cut to 178 or 0xB2, the alpha byte the search below
  // looks for.
  data::pause_badge_pip_pulse(rdram) = 0.2;
  // Moves the focus from the selector into the list.
  step(kMenuButtonA);
  struct Case {
    int32_t cursor;
    int32_t blinking;
  };
  const Case cases[] = {{0, 3}, {1, 0}, {2, 0}};  // affordable, equipped, too expensive
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor);
    // Sets the cursor directly, with no frame in between that could react to input.
    data::pause_badge_cursor(rdram) = c.cursor;
    log().rects.clear();
    // Rewinds the display list so the search covers this draw alone and finds no colour from the
    // previous case.
    data::display_list_head(rdram) = kList;
    call::pause_badges_draw_contents(rdram, page(), 0, 0, 300, 160, 255, 0);
    guest::addr_t blink = 0;
    for (guest::addr_t a = kList; a < data::display_list_head(rdram); a += 8)
      if (guest::load<uint32_t>(rdram, a) == 0xFA000000 && guest::load<uint32_t>(rdram, a + 4) == 0x00FF64B2)
        blink = a;
    EXPECT_EQ(blink != 0, c.blinking != 0);
    // Pips drawn after the blinking colour was set count as blinking, the rest as steady. The
    // filter keeps to the summary: the pips in the badge rows start at x 235, well past 80.
    int32_t steady = 0, blinking = 0;
    for (const auto& r : log().rects)
      if (r[1] / 4 >= 92 && r[1] / 4 < 108 && r[0] / 4 < 80 && r[6] == 512)  // the summary's lit pips
        ++(blink != 0 && static_cast<guest::addr_t>(r[9]) > blink ? blinking : steady);
    // Badge 1 costs 3 of the 6 points left, so 3 pips blink and 3 stay steady. In the other two
    // cases all 6 are steady.
    EXPECT_EQ(blinking, c.blinking);
    EXPECT_EQ(steady + blinking, 6) << "10 points, 4 taken";
  }
}

}  // namespace pause_badges_test
}  // namespace game::testing

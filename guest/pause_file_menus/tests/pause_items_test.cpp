// The item page: the list's order and scroll positions over a table of inventories, the
// layout and the order's comparison, the scroll rule inside long sections, and the page
// driven frame by frame by button words.

#include <algorithm>
#include <string>

#include "pause_lists_fixture.h"

namespace game::testing {
namespace pause_items_test {

using namespace pause_lists_fixture;

class PauseItemsTest : public PauseListsTest {
 protected:
  // Kind 1 fills the items, another kind the key items. Slots past the end of the vector keep
  // their old contents, and a slot of 0 is a gap that gets no item record.
  void carry(int32_t kind, const std::vector<int16_t>& slots) {
    const PlayerStatsRecord stats = player_stats(rdram);
    for (size_t i = 0; i < slots.size(); ++i) {
      if (kind == 1)
        stats.items(static_cast<int32_t>(i)) = slots[i];
      else
        stats.key_items(static_cast<int32_t>(i)) = slots[i];
      if (slots[i] != 0)
        item(slots[i]);
    }
  }
  void open() {
    ctx.r4 = kPage;
    run(kItemInit);
    data::pause_page_index(rdram) = kPauseItemPage;
  }
  // The tests send stick moves and R through held, which lands in the repeat word, and A and B
  // through pressed.
  void step(uint32_t pressed, uint32_t held = 0) { frame(kItemInput, call::pause_items_update.address, pressed, held); }
};

TEST_F(PauseItemsTest, TheListIsSortedAndScrollsToTheCursorsSectionOverInventories) {
  struct Case {
    const char* what;
    int32_t kind;
    std::vector<int16_t> slots;
    int32_t downs;  // presses of down once in the list
    // The target is the list y of the section's top: a section is a gap of 11 and 8 rows of 16, so
    // section s starts at 11 + 139 * s, which gives 11, 150 and 289.
    int32_t cursor, section, target;
  };
  const Case cases[] = {
      {"items, with gaps", 1, {30, 0, 12, 0, 0, 7, 99, 0, 12, 1}, 3, 3, 0, 11},
      {"no items", 1, {}, 0, 0, 0, 11},
      {"key items, three sections",
       0,
       {90, 80, 70, 60, 50, 40, 30, 20, 10, 95, 85, 75, 65, 55, 45, 35, 25, 15},
       9,
       9,
       1,
       150},
      {"key items, to the last one",
       0,
       {90, 80, 70, 60, 50, 40, 30, 20, 10, 95, 85, 75, 65, 55, 45, 35, 25},
       20,
       16,
       2,
       289},
      {"32 key items", 0, std::vector<int16_t>(32, 0), 12, 12, 1, 150},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.what);
    // The ids run from 200 down to 169, the reverse of the sorted order, with no gap.
    if (c.slots.size() == 32)
      for (int16_t i = 0; i < 32; ++i)
        c.slots[static_cast<size_t>(i)] = static_cast<int16_t>(200 - i);
    // The cases share one guest memory and carry() clears nothing, so without this the first
    // case's items would still be there for the empty one.
    for (uint32_t i = 0; i < PlayerStatsRecord::kSize; i += 4)
      guest::store<uint32_t>(rdram, player_stats.address + i, 0);
    carry(c.kind, c.slots);
    call::pause_items_build_list(rdram, c.kind);
    std::vector<int16_t> expected;
    // Gaps drop out but duplicates stay: the first case becomes 1, 7, 12, 12, 30, 99.
    std::copy_if(c.slots.begin(), c.slots.end(), std::back_inserter(expected), [](int16_t id) { return id != 0; });
    std::sort(expected.begin(), expected.end());
    // An empty inventory still gives one placeholder row, so the count is 1 and one section is
    // valid.
    if (expected.empty())
      expected.push_back(kListNoEntry);
    EXPECT_EQ(list(data::pause_item_list, static_cast<int32_t>(expected.size())), expected);
    EXPECT_EQ(data::pause_item_count(rdram), static_cast<int16_t>(expected.size()));
    for (int32_t i = static_cast<int32_t>(expected.size()); i < kItemListSize; ++i)
      ASSERT_EQ(data::pause_item_list(rdram, i), kListFiller) << i;
    // Rounded up to sections of 8 entries: 6 need one section, 17 need three, 32 need four.
    const int32_t sections = (static_cast<int32_t>(expected.size()) + 7) / 8;
    for (int32_t s = 0; s < kListSections; ++s)
      EXPECT_EQ(pause_item_sections(rdram, s).valid(), s < sections ? 1 : 0) << s;
    EXPECT_EQ(data::pause_item_scroll_pos(rdram), 11);

    data::pause_item_kind(rdram) = c.kind;
    // Focus 1 gives the input to the list; at 0 the same presses would switch the kind.
    data::pause_item_focus(rdram) = 1;
    data::pause_page_index(rdram) = kPauseItemPage;
    for (int32_t i = 0; i < c.downs; ++i)
      step(0, kMenuStickDown);
    EXPECT_EQ(data::pause_item_cursor(rdram), c.cursor);
    EXPECT_EQ(data::pause_item_section(rdram), c.section);
    if (c.downs > 0) {
      EXPECT_EQ(data::pause_item_selected(rdram), expected[static_cast<size_t>(c.cursor)]);
    }
    EXPECT_EQ(data::pause_item_scroll_target(rdram), c.target);
    // The bound of 40 ends the loop if the scroll never arrives; 18 of the fixture's scroll steps
    // cover even the 278 pixels from 11 to 289.
    for (int32_t i = 0; i < 40 && data::pause_item_scroll_pos(rdram) != c.target; ++i)
      step(0);
    EXPECT_EQ(data::pause_item_scroll_pos(rdram), c.target);
  }
}

TEST_F(PauseItemsTest, TheLayoutAndTheOrdersComparison) {
  const guest::addr_t a = 0x80410000, b = a + 2;
  // Equal ids give -1, not 0, and -2 sorts below 1, so the halfwords are compared as signed.
  const struct {
    int16_t first, second;
    int32_t result;
  } compares[] = {{5, 3, 1}, {3, 5, -1}, {4, 4, -1}, {-2, 1, -1}};
  for (const auto& c : compares) {
    guest::store<int16_t>(rdram, a, c.first);
    guest::store<int16_t>(rdram, b, c.second);
    EXPECT_EQ(call::pause_items_compare(rdram, a, b), c.result) << c.first << " " << c.second;
  }
  const ListSection s = pause_item_sections(rdram, 2);
  s.valid() = 1;
  s.first_row() = 16;
  s.columns() = 3;
  s.rows() = 2;
  EXPECT_EQ(call::pause_items_get_pos_x(rdram, 2, 4), 98);
  EXPECT_EQ(call::pause_items_get_column(rdram, 2, 5), 2);
  EXPECT_EQ(call::pause_items_get_row(rdram, 2, 4), 17);
  // A gap of 11 for each section so far and 16 for each row: 3 * 11 + 16 * 16 = 289. Entry 3
  // starts the next row of three columns, 16 lower.
  EXPECT_EQ(call::pause_items_get_pos_y(rdram, 2, 0), 289);
  EXPECT_EQ(call::pause_items_get_pos_y(rdram, 2, 3), 305);
  s.columns() = 0;  // never built so; the guest's division, no host fault
  // Dividing 4 by 0 gives quotient -1 and remainder 4 here, hence row 16 - 1 and column 4.
  EXPECT_EQ(call::pause_items_get_row(rdram, 2, 4), 15);
  EXPECT_EQ(call::pause_items_get_column(rdram, 2, 4), 4);
  data::pause_item_scroll_pos(rdram) = 50;
  EXPECT_EQ(call::pause_items_scroll_offset_y(rdram, 80), 30);
  EXPECT_TRUE(pause_items_visible(rdram, 18));
  EXPECT_FALSE(pause_items_visible(rdram, 17));
  EXPECT_TRUE(pause_items_visible(rdram, 177));
  EXPECT_FALSE(pause_items_visible(rdram, 178));
}

TEST_F(PauseItemsTest, ALongSectionKeepsTheCursorRowInView) {
  // One section of 20 rows (the builder never makes one, the rule still holds).
  const ListSection s = pause_item_sections(rdram, 0);
  s.valid() = 1;
  s.columns() = 1;
  s.rows() = 20;
  s.entry_count() = 20;
  for (int32_t i = 0; i < 20; ++i)
    data::pause_item_list(rdram, i) = static_cast<int16_t>(i + 1);
  data::pause_item_count(rdram) = 20;
  data::pause_item_focus(rdram) = 1;
  // Indexed by the cursor's row. Going down, the top row moves once the cursor would be more than
  // 6 rows below it, so row 7 gives top 1; it ends at 12, which leaves the last 8 of the 20 rows
  // in view.
  const int32_t down_tops[] = {0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12};
  for (int32_t r = 1; r < 20; ++r) {
    step(0, kMenuStickDown);
    ASSERT_EQ(data::pause_item_cursor(rdram), r);
    EXPECT_EQ(data::pause_item_first_row(rdram), down_tops[r]) << r;
    EXPECT_EQ(data::pause_item_scroll_target(rdram), 11 + 16 * down_tops[r]) << r;
  }
  // Going up, the top stays at 12 until the cursor reaches row 12, then keeps one row above it.
  // The same row therefore has two tops: row 10 gives 4 on the way down and 9 on the way up.
  const int32_t up_tops[] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12, 12, 12, 12, 12, 12};
  for (int32_t r = 18; r >= 0; --r) {
    step(0, kMenuStickUp);
    EXPECT_EQ(data::pause_item_first_row(rdram), up_tops[r]) << r;
  }
}

TEST_F(PauseItemsTest, APageVisitSwitchesKindsEntersTheListAndGoesBack) {
  carry(0, {40, 20});
  open();
  EXPECT_EQ(page().enabled(), 1);
  EXPECT_EQ(log().window_setups, std::vector<guest::addr_t>{pause_item_window_desc.address});
  EXPECT_EQ(pause_item_window_desc(rdram).draw_arg(), kPage);
  struct Step {
    const char* what;
    uint32_t pressed, held;
    std::vector<int32_t> sounds;
    int32_t focus, kind, cursor;
    uint32_t help;
    uint8_t page_index = kPauseItemPage;
  };
  // Each row holds the state after its frame. A change of focus reaches the help one frame late:
  // confirm still shows the kind's text and the next, idle frame the item's. A change of kind or
  // row shows at once.
  const Step steps[] = {
      {"the key items' help", 0, 0, {}, 0, 0, 0, kMessageBase + 82},
      {"down shows the empty items", 0, kMenuStickDown, {200}, 0, 1, 0, kMessageBase + 81},
      {"confirm on the empty kind buzzes", kMenuButtonA, 0, {541}, 0, 1, 0, kMessageBase + 81},
      {"up shows the key items again", 0, kMenuStickUp, {200}, 0, 0, 0, kMessageBase + 82},
      {"confirm enters the list", kMenuButtonA, 0, {201}, 1, 0, 0, kMessageBase + 82},
      {"the first key item's text", 0, 0, {}, 1, 0, 0, 0x4000 + 20},
      {"down", 0, kMenuStickDown, {199}, 1, 0, 1, 0x4000 + 40},
      {"down on the last row stays", 0, kMenuStickDown, {}, 1, 0, 1, 0x4000 + 40},
      {"R on the last section does nothing", 0, kMenuButtonR, {}, 1, 0, 1, 0x4000 + 40},
      {"back to the kinds", kMenuButtonB, 0, {202}, 0, 0, 1, 0x4000 + 40},
      {"back to the tab bar", kMenuButtonB, 0, {202}, 0, 0, 1, kMessageBase + 82, kPauseTabBar},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    step(s.pressed, s.held);
    EXPECT_EQ(take_sounds(), s.sounds);
    EXPECT_EQ(data::pause_item_focus(rdram), s.focus);
    EXPECT_EQ(data::pause_item_kind(rdram), s.kind);
    EXPECT_EQ(data::pause_item_cursor(rdram), s.cursor);
    EXPECT_EQ(data::pause_help_msg(rdram), s.help);
    EXPECT_EQ(data::pause_page_index(rdram), s.page_index);
  }
  ctx.r4 = kPage;
  run(kItemCleanup);
  EXPECT_EQ(log().huds_destroyed.size(), 20u);
}

TEST_F(PauseItemsTest, TheWindowPlacesTheCursorOnTheKindOrJumpsWithTheScroll) {
  std::vector<int16_t> keys;
  for (int16_t id = 1; id <= 12; ++id)
    keys.push_back(id);
  carry(0, keys);
  open();
  constexpr int32_t x = 10, y = 20;
  call::pause_items_draw(rdram, page(), x, y, 300, 160, 255, 0);
  EXPECT_EQ(log().calls.back(), "cursor 33 22 46");
  data::pause_item_focus(rdram) = 1;
  step(0, kMenuButtonR);  // section 1: the scroll starts to move
  log().calls.clear();
  call::pause_items_draw(rdram, page(), x, y, 300, 160, 255, 0);
  // Entry 8 opens section 1 at list y 150. At a scroll of 31, for example, 150 - 31 = 119 is held
  // to 112, the last of the 8 rows in view.
  const int32_t v = std::clamp(11 * 2 + 16 * 8 - data::pause_item_scroll_pos(rdram), 0, 112);
  EXPECT_EQ(log().calls.back(), "jump 33 " + std::to_string(x + 85) + " " + std::to_string(y + 23 + v));
  for (int32_t i = 0; i < 40 && data::pause_item_scroll_pos(rdram) != data::pause_item_scroll_target(rdram); ++i)
    step(0);
  log().calls.clear();
  call::pause_items_draw(rdram, page(), x, y, 300, 160, 255, 0);
  // With the scroll at rest entry 8 is the top row, so v is 0 and the placement goes through the
  // gliding call again.
  EXPECT_EQ(log().calls.back(), "cursor 33 95 43");
}

// The replacement lambda captures nothing and reaches its log through this static, which outlives
// a test and so is cleared before use.
std::vector<std::string>& texts() {
  static std::vector<std::string> t;
  return t;
}

TEST_F(PauseItemsTest, TheWindowDrawsNamesAndIconsWithTheCursorsEntryRaisedAndItsIconAsHelp) {
  recomp::overlays::replace_function(call::msg_draw_immediate.address, [](uint8_t*, recomp_context* ctx) {
    texts().push_back(std::to_string(arg(ctx, 0)) + " " + std::to_string(arg(ctx, 1)) + " " +
                      std::to_string(arg(ctx, 2)) + " " + std::to_string(arg(ctx, 3)) + " " +
                      std::to_string(arg(ctx, 5)));
  });
  texts().clear();
  carry(0, {40, 20});
  item_icon(rdram, 40).script() = 0x80301234;
  open();
  data::pause_item_focus(rdram) = 1;
  data::pause_item_cursor(rdram) = 1;
  constexpr int32_t x = 10, y = 20;
  call::pause_items_draw(rdram, page(), x, y, 300, 160, 255, 0);
  const auto message = [](uint32_t id) { return std::to_string(static_cast<int32_t>(id)); };
  // By the row height alone the second name would be at 129 53. The last two lines are the kinds,
  // the chosen one at 255 and the other at 191.
  EXPECT_EQ(texts(), (std::vector<std::string>{
                         message(0x3000 + 20) + " 129 37 255 1",  // list y 11 at the scroll's top
                         message(0x3000 + 40) + " 128 52 255 9",  // the cursor's, one pixel up and left
                         message(kMessageBase + 79) + " 31 37 255 1",
                         message(kMessageBase + 80) + " 35 69 191 1",
                     }));
  // No frame has run since the cursor was set, so it is the draw that hands the icon's script to
  // the help.
  EXPECT_EQ(data::pause_help_icon(rdram), 0x80301234u);
}

}  // namespace pause_items_test
}  // namespace game::testing

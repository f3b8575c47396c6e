// The strategies submenu's window contents: drawn only in the states that show the list,
// the scroll easing against a model, the clip of the rows, the names' palettes, the
// icons, cursor and arrows placed, the title, the description and the message.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_menus/strategies_submenu.h"
#include "battle_state_fixture.h"
#include "calls/battle_menus.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"

namespace game::battle_testing {
namespace strategies_submenu_drawing_test {
namespace {

// Calls the submenu's draw functions directly, with no update in between, and checks the arguments
// they hand to message and HUD drawing. SetUp replaces those drawing calls with recorders and
// fills the menu's fields with a four-row list, which the tests adjust to their case. Guest memory
// is read back for the display list written at kList and for the list and cursor offsets. The
// loops therefore clear the recorder and put the list head back before each frame they measure.
// Expected positions are kX and kY plus fixed margins, with 13 units from one row to the next.
constexpr int32_t kX = 30, kY = 50;

class StratsDrawingTest : public BattleStatesTest {
 protected:
  void SetUp() override {
    BattleStatesTest::SetUp();
    load_section(kBattleMenuSection);
    stand_in(call::msg_draw_immediate.address, record_only<call::msg_draw_immediate.address>);
    stand_in(call::hud_element_set_screen_pos.address, record_only<call::hud_element_set_screen_pos.address>);
    stand_in(call::hud_element_set_opacity.address, record_only<call::hud_element_set_opacity.address>);
    stand_in(call::hud_element_draw.address, record_only<call::hud_element_draw.address>);
    stand_in(call::hud_element_draw_keep_scissor.address, record_only<call::hud_element_draw_keep_scissor.address>);
    data::display_list_head(rdram) = kList;
    data::strats_menu_count(rdram) = 4;
    data::strats_menu_visible_rows(rdram) = 4;
    data::strats_menu_end_row(rdram) = 4;
    data::strats_menu_first_row(rdram) = 0;
    data::strats_menu_row(rdram) = 2;
    data::strats_menu_state(rdram) = 1;
    data::strats_menu_opacity(rdram) = 200;
    data::strats_menu_text_palette(rdram) = 10;
    data::strats_menu_desc_shown(rdram) = 1;
    // The cursor and arrows get 20 to 22 while the icons count up from 10, so a recorded id alone
    // tells which element a call was for.
    data::strats_menu_cursor_hud(rdram) = 20;
    data::strats_menu_up_arrow_hud(rdram) = 21;
    data::strats_menu_down_arrow_hud(rdram) = 22;
    for (int32_t i = 0; i < kStratsEntries; ++i) {
      data::strats_entry_name_msg(rdram, i) = 0x1D0100 + static_cast<uint32_t>(i);
      data::strats_entry_desc_msg(rdram, i) = 0x1D0200 + static_cast<uint32_t>(i);
      data::strats_entry_enabled(rdram, i) = 1;
      data::strats_entry_kind(rdram, i) = 0;
      data::strats_menu_icon_huds(rdram, i) = 10 + i;
    }
  }
  // The height 78 suits four rows, 13 * 4 + 26. The 255 is not the opacity the elements end up
  // with: the tests expect 200, the value of the menu's own opacity field.
  void draw_list() { call::btl_menu_strats_draw_content(rdram, 0, kX, kY, 144, 78, 255, 0); }
  // Gathers argument i of each recorded call to one function, in call order, so that a frame's
  // rows can be compared as one vector.
  std::vector<int32_t> arg_of(addr_t at, int i) {
    std::vector<int32_t> out;
    for (const Recorded& r : calls_to(at))
      out.push_back(r.arg(i));
    return out;
  }
  static constexpr addr_t kList = kTestData + 0x8000;
};

TEST_F(StratsDrawingTest, TheListIsDrawnOnlyInTheStatesThatShowIt) {
  // The range runs past both ends of the listed states, so the gaps between them and the values
  // outside are checked as well.
  for (int32_t state = -3; state <= 43; ++state) {
    SCOPED_TRACE(state);
    recorded().clear();
    data::display_list_head(rdram) = kList;
    data::strats_menu_state(rdram) = static_cast<int8_t>(state);
    draw_list();
    call::btl_menu_strats_show_desc(rdram, 0, kX, kY, 0, 0, 0, 0);
    const bool list =
        state == -1 || state == 1 || state == 10 || state == 20 || state == 30 || state == 40 || state == 41;
    // States 40 and 41 still draw the rows but leave out the description, giving four messages
    // instead of five.
    const bool desc = list && state != 40 && state != 41;
    EXPECT_EQ(calls_to(call::msg_draw_immediate.address).size(), (list ? 4u : 0u) + (desc ? 1u : 0u));
    // A drawn list adds exactly one eight-byte command, the scissor. The description adds none,
    // and in a hidden state the head stays where it was.
    EXPECT_EQ(data::display_list_head(rdram), list ? kList + 8 : kList);
  }
}

TEST_F(StratsDrawingTest, TheRowsScrollClipAndCarryTheirPalettes) {
  data::strats_menu_count(rdram) = 5;
  data::strats_menu_visible_rows(rdram) = 5;
  data::strats_menu_first_row(rdram) = 3;  // beyond what five rows need: the ease and the arrows show
  data::strats_menu_end_row(rdram) = 4;
  data::strats_menu_row(rdram) = 4;
  data::strats_menu_list_offset(rdram) = 0;
  data::strats_entry_enabled(rdram, 1) = 0;
  data::strats_entry_enabled(rdram, 2) = 2;
  data::strats_entry_kind(rdram, 3) = 5;
  data::strats_entry_kind(rdram, 4) = 5;
  data::strats_entry_enabled(rdram, 4) = 0;
  stand_ins().active_abilities.insert(26);
  int32_t model = 0;
  for (int frame = 0; frame < 8; ++frame) {
    SCOPED_TRACE(frame);
    recorded().clear();
    data::display_list_head(rdram) = kList;
    draw_list();
    // The target is -13 * 3 = -39. Half the remaining distance is cut toward zero, so the offset
    // goes -19, -29, -34, -36, -37, -38. There the step becomes 0, and without the jump to the
    // target it would stay one short for good.
    const int32_t step = static_cast<int32_t>((-39 - model) * 0.5);
    model = step == 0 ? -39 : model + step;
    EXPECT_EQ(data::strats_menu_list_offset(rdram), model);
    const gbi::ScissorFields clip =
        gbi::decode_scissor({guest::load<uint32_t>(rdram, kList), guest::load<uint32_t>(rdram, kList + 4)});
    EXPECT_EQ(guest::load<uint32_t>(rdram, kList) >> 24, 0xEDu);
    // Scissor edges are in quarter pixels, hence the factor 4: the left edge is (30 + 4) * 4 =
    // 136.
    EXPECT_EQ(clip, (gbi::ScissorFields{0, (kX + 4) * 4, (kY + 18) * 4, (kX + 142) * 4, (kY + 19 + 65) * 4}));
    // All five names are issued on every frame, including rows scrolled above the window; the
    // scissor is what cuts them off.
    EXPECT_EQ(arg_of(call::msg_draw_immediate.address, 0),
              (std::vector<int32_t>{0x1D0100, 0x1D0101, 0x1D0102, 0x1D0103, 0x1D0104}));
    // Entry 1 is disabled and gets 11. Entry 2 holds 2, which still draws in the normal 10. Entry
    // 3 has kind 5 while ability 26 is active and gets 55. Entry 4 has the same kind but is
    // disabled, and that takes precedence.
    EXPECT_EQ(arg_of(call::msg_draw_immediate.address, 4), (std::vector<int32_t>{10, 11, 10, 55, 11}));
    EXPECT_EQ(arg_of(call::msg_draw_immediate.address, 1), std::vector<int32_t>(5, kX + 33));
    EXPECT_EQ(arg_of(call::msg_draw_immediate.address, 2).at(2), kY + model + 19 + 26);
    EXPECT_EQ(arg_of(call::msg_draw_immediate.address, 5), std::vector<int32_t>(5, 1));
    EXPECT_EQ(arg_of(call::hud_element_draw_keep_scissor.address, 0), (std::vector<int32_t>{10, 11, 12, 13, 14}));
    // Both arrows appear because the first row is 3, above 0, and the end row 4 is below the count
    // of 5.
    EXPECT_EQ(arg_of(call::hud_element_draw.address, 0), (std::vector<int32_t>{20, 21, 22}));
    const auto x = arg_of(call::hud_element_set_screen_pos.address, 1);
    const auto y = arg_of(call::hud_element_set_screen_pos.address, 2);
    // The placements come in draw order: indices 0 to 4 are the icons, 5 the cursor, 6 and 7 the
    // arrows.
    ASSERT_EQ(x.size(), 8u);
    EXPECT_EQ(x[4], kX + 24);
    EXPECT_EQ(y[4], kY + model + 24 + 52);
    EXPECT_EQ(x[5], kX + 10);
    // The cursor does not ease with the list: from the first frame it sits at 13 * (4 - 3) = 13
    // below its base.
    EXPECT_EQ(y[5], kY + 26 + 13);
    EXPECT_EQ(x[6], kX + 67);
    EXPECT_EQ(y[6], kY + 16);
    EXPECT_EQ(y[7], kY + 100);
    EXPECT_EQ(arg_of(call::hud_element_set_opacity.address, 1), std::vector<int32_t>(8, 200));
    EXPECT_EQ(data::strats_menu_cursor_offset(rdram), 13);
  }
  EXPECT_EQ(model, -39);
}

TEST_F(StratsDrawingTest, NoArrowsWhenEveryRowShows) {
  draw_list();
  EXPECT_EQ(arg_of(call::hud_element_draw.address, 0), std::vector<int32_t>{20});
  EXPECT_EQ(data::strats_menu_cursor_offset(rdram), 26);
}

TEST_F(StratsDrawingTest, TitleDescriptionAndMessage) {
  call::btl_menu_strats_draw_title(rdram, 0, kX, kY, 0, 0, 0, 0);
  call::btl_menu_strats_show_desc(rdram, 0, kX, kY, 0, 0, 0, 0);
  data::strats_menu_desc_shown(rdram) = 0;
  call::btl_menu_strats_show_desc(rdram, 0, kX, kY, 0, 0, 0, 0);
  data::strats_menu_error_kind(rdram) = 0;
  call::btl_menu_strats_draw_error(rdram, 0, kX, kY, 0, 0, 0, 0);
  data::strats_menu_error_kind(rdram) = 3;
  call::btl_menu_strats_draw_error(rdram, 0, kX, kY, 0, 0, 0, 0);
  const auto texts = calls_to(call::msg_draw_immediate.address);
  // Five draw calls give four messages, as the description call made with its shown flag at 0
  // draws nothing.
  ASSERT_EQ(texts.size(), 4u);
  // The description follows the selected row, 2. Error kind 0 picks the first message and kind 3
  // the second, both at 255 whatever the menu's opacity of 200.
  const int32_t expected[4][6] = {
      {0x1D0043, kX + 15, kY + 2, 200, 51, 1},
      {0x1D0202, kX + 8, kY, 200, 10, 0},
      {0x1D00CB, kX + 11, kY + 6, 255, 15, 0},
      {0x1D00CC, kX + 11, kY + 6, 255, 15, 0},
  };
  for (size_t t = 0; t < 4; ++t)
    for (int k = 0; k < 6; ++k)
      EXPECT_EQ(texts[t].arg(k), expected[t][k]) << t << " " << k;
}

}  // namespace
}  // namespace strategies_submenu_drawing_test
}  // namespace game::battle_testing

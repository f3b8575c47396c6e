// The road's player of the file menu, apart from the cartridge's writer: it calls the
// menu's own code, which the programs that play the road link and the cartridge's
// digest tool does not.

#include "game_states/state_file_select.h"
#include "pause_file_menus/file_menu.h"
#include "road/road_file_menu.h"

namespace guest::testing::road {

namespace {

constexpr uint16_t kButtonA = 0x8000, kButtonStart = 0x1000;

// The cursor's way to a cell of the name grid's first set: along its row, then down or up.
PadInput toward(game::MenuPageDesc page, uint8_t character) {
  for (int32_t row = 0; row < page.num_rows(); ++row) {
    for (int32_t col = 0; col < page.num_cols(); ++col) {
      if (guest::load<uint8_t>(page.rdram(), page.cell_address(0, col, row)) != character)
        continue;
      if (page.row() != row)
        return {0, 0, page.row() < row ? -1.0f : 1.0f};
      if (page.col() != col)
        return {0, page.col() < col ? 1.0f : -1.0f, 0};
      return {kButtonA};
    }
  }
  return {};  // the grid lacks the character: the road stays on the name page
}

}  // namespace

PadInput file_menu_pad(Rdram rdram) {
  if (data::menu_substate(rdram) != 2 || data::menu_frame_counter(rdram) >= 0 ||
      game::filemenu_windows_in_transition(rdram))
    return {};
  const game::MenuPageDesc page = game::filemenu_page(rdram, data::filemenu_current_page(rdram));
  switch (data::filemenu_current_page(rdram)) {
    case game::kFileMenuMainPage:
      // The road's slot, empty or with the new file, under the cursor.
      if (page.page_state() != game::kFileMenuChoose)
        return {};
      if (page.selected() != kRoadFileSlot)
        return page.row() > 0 ? PadInput{0, 0, 1.0f} : PadInput{0, -1.0f, 0};
      return {kButtonA};
    case game::kFileMenuNamePage: {
      const uint8_t typed = data::filemenu_name_cursor(rdram);
      if (typed >= sizeof kRoadFileName - 1)
        return {kButtonStart};
      return toward(page, static_cast<uint8_t>(kRoadFileName[typed]));
    }
    case game::kFileMenuYesNoPage:
      // Yes, to the name and to the start.
      return page.selected() == 0 ? PadInput{kButtonA} : PadInput{0, 0, 1.0f};
    case game::kFileMenuInfoPage:
      return {kButtonA};
    default:
      return {};
  }
}

}  // namespace guest::testing::road

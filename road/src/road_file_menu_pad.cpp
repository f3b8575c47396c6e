// The road's player of the file menu, apart from the cartridge's writer: it calls the
// menu's own code, which the programs that play the road link and the cartridge's
// digest tool does not.

#include <optional>

#include "game_states/state_file_select.h"
#include "pause_file_menus/file_menu.h"
#include "road/road_file_menu.h"
#include "road/road_file_menu_windows.h"

namespace guest::testing::road {

namespace {

constexpr uint16_t kButtonA = 0x8000, kButtonStart = 0x1000;

// The cursor's way to a cell of a grid's layer (the name grid's first set): along its
// row, then down or up.
PadInput toward(game::MenuPageDesc page, uint8_t character, int32_t layer = 0) {
  for (int32_t row = 0; row < page.num_rows(); ++row) {
    for (int32_t col = 0; col < page.num_cols(); ++col) {
      if (guest::load<uint8_t>(page.rdram(), page.cell_address(layer, col, row)) != character)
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

// The errand's presses, where they differ from the road's way to its file's start.
std::optional<PadInput> errand_pad(game::MenuPageDesc page, int32_t current, const FileErrand& errand) {
  const bool copying = errand.mode_cell == game::kFileMenuCopyCell;
  const auto chosen = [&](uint8_t cell) {
    return page.selected() == cell ? PadInput{kButtonA} : toward(page, cell, page.page_state());
  };
  switch (current) {
    case game::kFileMenuMainPage:
      switch (page.page_state()) {
        case game::kFileMenuChoose:
          return chosen(errand.mode_cell);
        case game::kFileMenuCopySource:
          return chosen(static_cast<uint8_t>(errand.source));
        case game::kFileMenuCopyTarget:
        case game::kFileMenuDelete:
          return chosen(static_cast<uint8_t>(errand.target));
        default:
          return PadInput{};
      }
    case game::kFileMenuYesNoPage:
      // The errand's question only; the new file's name is answered as the road does.
      if (page.page_state() != (copying ? game::kAskCopyOver : game::kAskDelete))
        return std::nullopt;
      if (!errand.answer)
        return PadInput{};
      return page.selected() == 0 ? PadInput{kButtonA} : PadInput{0, 0, 1.0f};
    case game::kFileMenuInfoPage:
      return page.page_state() != (copying ? game::kFileCopied : game::kFileDeleted) || errand.dismiss
                 ? PadInput{kButtonA}
                 : PadInput{};
    default:
      return std::nullopt;
  }
}

}  // namespace

PadInput file_menu_pad(Rdram rdram, const FileErrand* errand) {
  if (data::menu_substate(rdram) != 2 || data::menu_frame_counter(rdram) >= 0 ||
      game::filemenu_windows_in_transition(rdram))
    return {};
  const game::MenuPageDesc page = game::filemenu_page(rdram, data::filemenu_current_page(rdram));
  if (errand != nullptr) {
    if (const std::optional<PadInput> press = errand_pad(page, data::filemenu_current_page(rdram), *errand))
      return *press;
  }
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

#pragma once

// The file menu's overlay data as a test or a cartridge lays it out, written through the
// menu's views into guest memory (the test's own, or a scratch image that a cartridge
// writer copies out): the four page records with their grids (the name grid's two
// character sets), the window descriptors of the base table and of every page, the
// preset window updates and the transitions' offset tables. Beside it, the save
// records' magic text and names in the message font's codes.

#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "calls/pause_file_menus.h"
#include "data/boot_core.h"
#include "data/game_data.h"
#include "data/pause_file_menus.h"
#include "game_data/ui_windows.h"
#include "pause_file_menus/file_menu.h"
#include "pause_file_menus/menu_page.h"
#include "pause_file_menus_testing/pause_menu_data.h"
#include "recomp/guest_memory.h"

namespace game::testing {

// The save records' magic text, as the game data at data::kSaveMagic holds it.
inline constexpr char kSaveMagicText[] = "TARVOLO SAVE v1";

// A name in the message font's codes from text ('_' a blank).
inline std::array<uint8_t, 8> name_codes(const std::string& text) {
  std::array<uint8_t, 8> codes;
  codes.fill(kNameBlank);
  for (size_t i = 0; i < text.size() && i < 8; ++i)
    codes[i] = text[i] == '_' ? kNameBlank : static_cast<uint8_t>(text[i]);
  return codes;
}

inline constexpr int32_t kNameCols = 13, kNameRows = 4;

// The name grid: three rows of characters per set, then the bottom row: characters in
// columns 0-2, the space in 3, the set switch in 4-6, back in 7-9 and end in 10-12.
inline uint8_t name_cell(int32_t set, int32_t row, int32_t col) {
  if (row < 3)
    return static_cast<uint8_t>((set == 0 ? 'A' : 'a') + row * kNameCols + col);
  if (col < 3)
    return static_cast<uint8_t>((set == 0 ? '0' : '5') + col);
  if (col == 3)
    return kNameCellSpace;
  if (col < 7)
    return set == 0 ? kNameCellSet1 : kNameCellSet0;
  return col < 10 ? kNameCellBack : kNameCellEnd;
}

// Where the file menu's data of a layout's own choosing lies, and what it names. The
// defaults lie in the overlay's code range, so that a cartridge's overlay image holds
// them too.
struct FileMenuData {
  guest::addr_t page_records = 0x80248200;  // four page records, 0x20 apart
  guest::addr_t grids = 0x80248300;         // main + 0 (5 layers of 3 x 4), yes/no + 0x40 (5 of 2 x 1),
                                            // information + 0x50 (4 of 1 x 1), name + 0x60 (2 of 4 x 13)
  // The page functions only the records name: anywhere in the overlay's code where no
  // other function of it starts.
  guest::addr_t main_init = 0x80244C40, main_cleanup = 0x80246B00, yes_no_init = 0x80247E00, name_init = 0x80249000;
  // The windows' draw functions only the descriptors name, 0x10 apart from here in the
  // order of kDataNamedDraws.
  guest::addr_t draws = 0x80246B10;
  uint32_t base_style = WindowSetupDesc::kKeepStyle;  // window 44's box style
  uint32_t name_grid_style = WindowSetupDesc::kKeepStyle;

  guest::addr_t page(int32_t k) const { return page_records + 0x20u * static_cast<uint32_t>(k); }
  guest::addr_t main_grid() const { return grids; }
  guest::addr_t yes_no_grid() const { return grids + 0x40; }
  guest::addr_t info_grid() const { return grids + 0x50; }
  guest::addr_t name_grid() const { return grids + 0x60; }
};

// File panel k (56 + k) as the main page lays it out under window 44 at (0, 0): 140 x 64
// pixels at (10 + 150 (k % 2), 40 + 80 (k / 2)).
inline constexpr int16_t file_panel_x(int32_t k) { return static_cast<int16_t>(10 + 150 * (k % 2)); }
inline constexpr int16_t file_panel_y(int32_t k) { return static_cast<int16_t>(40 + 80 * (k / 2)); }
inline constexpr int16_t kFilePanelWidth = 140, kFilePanelHeight = 64;

// The windows whose draw function has an address of its own (the pointer cursor, the
// audio icon, the button labels, three file panels and the first title line), and those
// whose draw function the descriptors alone name (the copy arrow, the title bar, the
// question, the result, the name windows, the answers, the stereo icon, the cancel
// button, file panel 1 and the title lines of files 1 to 3).
struct WindowDrawAt {
  int8_t window;
  uint32_t address;
};
inline constexpr WindowDrawAt kAddressedDraws[] = {
    {23, call::filemenu_draw_cursor.address},       {51, call::filemenu_draw_audio_icon.address},
    {53, call::filemenu_draw_delete_label.address}, {54, call::filemenu_draw_copy_cancel_label.address},
    {56, call::filemenu_draw_file0_info.address},   {58, call::filemenu_draw_file2_info.address},
    {59, call::filemenu_draw_file3_info.address},   {60, call::filemenu_draw_file0_title.address},
};
inline constexpr int8_t kDataNamedDraws[] = {45, 46, 47, 48, 49, 50, 55, 57, 61, 62, 63, 24, 52};

// The draw function the descriptor of the window names; 0: none.
inline uint32_t file_menu_window_draw(const FileMenuData& data, int32_t window) {
  for (const WindowDrawAt& d : kAddressedDraws)
    if (d.window == window)
      return d.address;
  for (size_t i = 0; i < std::size(kDataNamedDraws); ++i)
    if (kDataNamedDraws[i] == window)
      return data.draws + 0x10u * static_cast<uint32_t>(i);
  return 0;
}

inline void lay_out_file_menu_data(guest::Rdram rdram, const FileMenuData& data) {
  const auto page = [&](int32_t index, int8_t cols, int8_t rows, guest::addr_t grid, uint32_t init, uint32_t input,
                        uint32_t update, uint32_t cleanup) {
    const MenuPageDesc p(rdram, data.page(index));
    p.num_cols() = cols;
    p.num_rows() = rows;
    p.grid() = grid;
    p.init() = init;
    p.handle_input() = input;
    p.update() = update;
    p.cleanup() = cleanup;
    filemenu_pages(rdram, index) = p.address();
  };
  // Main page: row 0 files 0 and 1, row 1 files 2 and 3, two cells each; the button row
  // holds delete, copy and cancel when choosing, cancel alone otherwise.
  for (int32_t layer = 0; layer < 5; ++layer) {
    for (int32_t col = 0; col < 4; ++col) {
      const guest::addr_t at = data.main_grid() + static_cast<guest::addr_t>(layer * 12 + col);
      guest::store<uint8_t>(rdram, at, static_cast<uint8_t>(col / 2));
      guest::store<uint8_t>(rdram, at + 4, static_cast<uint8_t>(2 + col / 2));
      const uint8_t button = layer == 0 ? static_cast<uint8_t>(col < 2 ? 4 + col : 6) : 6;
      guest::store<uint8_t>(rdram, at + 8, button);
    }
  }
  for (int32_t layer = 0; layer < 5; ++layer) {
    guest::store<uint8_t>(rdram, data.yes_no_grid() + 2u * static_cast<uint32_t>(layer), 0);
    guest::store<uint8_t>(rdram, data.yes_no_grid() + 2u * static_cast<uint32_t>(layer) + 1, 1);
  }
  for (int32_t set = 0; set < 2; ++set)
    for (int32_t row = 0; row < kNameRows; ++row)
      for (int32_t col = 0; col < kNameCols; ++col)
        guest::store<uint8_t>(rdram,
                              data.name_grid() + static_cast<guest::addr_t>((set * kNameRows + row) * kNameCols + col),
                              name_cell(set, row, col));
  page(kFileMenuMainPage, 4, 3, data.main_grid(), data.main_init, call::filemenu_main_handle_input.address,
       call::filemenu_main_update.address, data.main_cleanup);
  page(kFileMenuYesNoPage, 1, 2, data.yes_no_grid(), data.yes_no_init, call::filemenu_yesno_handle_input.address,
       call::filemenu_page_nothing_a.address, call::filemenu_page_nothing_a.address);
  page(kFileMenuInfoPage, 1, 1, data.info_grid(), call::filemenu_info_init.address,
       call::filemenu_info_handle_input.address, call::filemenu_page_nothing_b.address,
       call::filemenu_page_nothing_b.address);
  page(kFileMenuNamePage, kNameCols, kNameRows, data.name_grid(), data.name_init,
       call::filemenu_choose_name_handle_input.address, call::filemenu_page_nothing_c.address,
       call::filemenu_destroy_page_hud.address);

  // Windows: 44 the screen, 23 and 24 beside it; the main page's fourteen under 44
  // (the panels' title lines under the panels); the question 46 under the answers 50.
  put_window_desc(rdram, data::kFileMenuBaseWindows, 44, 0, 0, 320, 240, -1, kWindowUpdateShow, data.base_style);
  put_window_desc(rdram, data::kFileMenuBaseWindows + 36, 23, 0, 0, 320, 240, -1, kWindowUpdateShow);
  put_window_desc(rdram, data::kFileMenuBaseWindows + 72, 24, 0, 0, 320, 240, -1, 0);
  const int8_t main_windows[kFileMenuMainWindowCount] = {45, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
  for (int32_t i = 0; i < kFileMenuMainWindowCount; ++i) {
    const int8_t w = main_windows[i];
    const bool panel = w >= kFileMenuPanelWindow && w < kFileMenuPanelTitleWindow,
               title = w >= kFileMenuPanelTitleWindow;
    const int32_t slot = panel ? w - kFileMenuPanelWindow : title ? w - kFileMenuPanelTitleWindow : 0;
    put_window_desc(rdram, data::kFileMenuMainWindows + 36u * static_cast<uint32_t>(i), w,
                    panel   ? file_panel_x(slot)
                    : title ? int16_t{0}
                            : static_cast<int16_t>(20 + 50 * i),
                    panel   ? file_panel_y(slot)
                    : title ? int16_t{-16}
                            : int16_t{200},
                    panel || title ? kFilePanelWidth : int16_t{48}, panel ? kFilePanelHeight : int16_t{16},
                    static_cast<int8_t>(title ? w - 4 : 44), kWindowUpdateShow);
  }
  put_window_desc(rdram, data::kFileMenuYesNoWindows, 46, 0, 0, 10, 10, 50, 0);
  put_window_desc(rdram, data::kFileMenuYesNoWindows + 36, 50, 0, 0, 10, 10, 44, 0);
  put_window_desc(rdram, data::kFileMenuInfoWindows, 47, 0, 0, 10, 10, 44, 0);
  put_window_desc(rdram, data::kFileMenuNameWindows, 48, 0, 20, 200, 60, 44, 0);
  put_window_desc(rdram, data::kFileMenuNameWindows + 36, 49, 0, 90, 250, 80, 44, 0, data.name_grid_style);
  // Each window names its draw function, as the game's descriptors do.
  for (const auto& [first, count] : {std::pair{data::kFileMenuBaseWindows, 3},
                                     {data::kFileMenuMainWindows, kFileMenuMainWindowCount},
                                     {data::kFileMenuYesNoWindows, 2},
                                     {data::kFileMenuInfoWindows, 1},
                                     {data::kFileMenuNameWindows, 2}}) {
    for (int32_t i = 0; i < count; ++i) {
      const WindowSetupDesc d(rdram, first + WindowSetupDesc::kSize * static_cast<uint32_t>(i));
      d.draw_fn() = file_menu_window_draw(data, d.index());
    }
  }

  // The built-in kinds: 2 hides at once, every other shows at once; both end the
  // transition.
  put_window_presets(rdram);
  // Offset tables: 16-frame slides step by 2, 10-frame ones by 3, from the top down.
  const guest::addr_t tables_end = data::kHideShadeTable + 2 * 10;  // after the last table's ten entries
  for (guest::addr_t table = data::kFileMenuShowXMinusAOffsets; table < tables_end; table += 2)
    guest::store<int16_t>(rdram, table, 0);
  for (const guest::addr_t in :
       {data::kFileMenuShowXMinusAOffsets, data::kFileMenuEnterAddXOffsets, data::kFileMenuShowXMinusBOffsets,
        data::kFileMenuShowXPlusOffsets, data::kFileMenuEnterAddYOffsets, data::kFileMenuEnterSubYOffsets,
        data::kFileMenuEnterFlipOffsets})
    for (int32_t f = 0; f < 16; ++f)
      guest::store<int16_t>(rdram, in + 2u * static_cast<uint32_t>(f), static_cast<int16_t>(30 - 2 * f));
  for (const guest::addr_t out :
       {data::kFileMenuHideXPlusAOffsets, data::kFileMenuHideXMinusOffsets, data::kFileMenuHideXPlusBOffsets,
        data::kFileMenuLeaveSubXOffsets, data::kFileMenuHideYPlusOffsets, data::kFileMenuLeaveSubYOffsets,
        data::kFileMenuHideTurnOffsets, data::kShowShadeTable, data::kHideShadeTable})
    for (int32_t f = 0; f < 10; ++f)
      guest::store<int16_t>(rdram, out + 2u * static_cast<uint32_t>(f), static_cast<int16_t>(3 * f));
}

// Every function address the file overlay's data names: the four page records' functions
// and the draw and update functions of every window descriptor the menu sets up (an
// update of 13 or less is one of the window system's own kinds, not an address), each
// with what names it ("page 0 init", "window 46 draw").
inline std::vector<std::pair<std::string, guest::addr_t>> file_menu_named_functions(guest::Rdram rdram) {
  std::vector<std::pair<std::string, guest::addr_t>> named;
  for (int32_t k = 0; k < kFileMenuPages; ++k) {
    const MenuPageDesc page(rdram, filemenu_pages(rdram, k));
    const std::string at = "page " + std::to_string(k);
    for (const auto& [field, address] : {std::pair{"init", page.init().get()},
                                         {"input", page.handle_input().get()},
                                         {"update", page.update().get()},
                                         {"cleanup", page.cleanup().get()}})
      named.emplace_back(at + " " + field, address);
  }
  for (const auto& [first, count] : {std::pair{data::kFileMenuBaseWindows, 3},
                                     {data::kFileMenuMainWindows, kFileMenuMainWindowCount},
                                     {data::kFileMenuYesNoWindows, 2},
                                     {data::kFileMenuInfoWindows, 1},
                                     {data::kFileMenuNameWindows, 2}}) {
    add_window_functions(rdram, first, count, named);
  }
  return named;
}

}  // namespace game::testing

#pragma once

// The file menu on the road's cartridge: its overlay's image at the cartridge range of
// the file menu's segment with the segment descriptor that names it. The overlay's data
// is the one the menu's own tests lay out (its page records, grids, window descriptors
// and offset tables), with HUD scripts that end at once (the pointer cursor's shows a
// square of one colour) and box styles of one flat colour
// each for the file panels (normal and highlighted, with their title lines) and the
// name grid. The windows draw their boxes alone: no descriptor names a draw
// function.
//
// Beside it, the player of the menu on the road: the presses that take the menu, page by
// page, from the empty first slot through the name entry (the name typed cell by cell
// on the name grid, then ended), the name's question and the result to the start of the
// new file, read off the menu's state in guest memory.

#include <array>
#include <cstdint>

#include "guest/testing/cartridge_writer.h"

namespace guest::testing::road {

// The boxes' colours, 16-bit RGBA texels', so that the 16-bit frame holds them exactly.
inline constexpr uint16_t kFilePanelTexel = 0xFAB5;           // pink
inline constexpr uint16_t kFilePanelHighlightTexel = 0x07FF;  // cyan
inline constexpr uint16_t kNameGridTexel = 0x8E01;            // olive
// The pointer cursor, which the menu shows once its windows have come to rest (while it
// takes input): a square of one 32-bit RGBA texel.
inline constexpr uint32_t kFileMenuCursorSize = 8;
inline constexpr std::array<uint8_t, 4> kFileMenuCursorTexel = {0, 255, 0, 255};  // green

// A window's box on the screen, in the game's pixels.
struct ScreenBox {
  int32_t x, y, width, height;
};
// The name grid's box (window 49) once the name page shows.
inline constexpr ScreenBox kNameGridBox{35, 90, 250, 80};
inline constexpr uint32_t kNameGridCentreX = kNameGridBox.x + kNameGridBox.width / 2,
                          kNameGridCentreY = kNameGridBox.y + kNameGridBox.height / 2;
// A file panel's box (window 56 + slot) with its title line above it (window 60 +
// slot), once the main page shows.
ScreenBox file_panel_box(int32_t slot);

void put_file_menu(CartridgeWriter& writer);

// The name the road types for its new file, in the first character set's letters.
inline constexpr char kRoadFileName[] = "TAB";
inline constexpr int32_t kRoadFileSlot = 0;

// What the controller holds for the menu in the frame to come: buttons, and the stick
// (full tilt 1, right and up positive). Nothing while the file select's menu is not
// running.
struct PadInput {
  uint16_t buttons = 0;
  float x = 0, y = 0;
};
// With an errand (road_file_menu_windows.h), its presses first.
struct FileErrand;
PadInput file_menu_pad(Rdram rdram, const FileErrand* errand = nullptr);

}  // namespace guest::testing::road

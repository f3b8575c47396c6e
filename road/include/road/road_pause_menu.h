#pragma once

// The pause menu on the road's cartridge: its overlay's image at a cartridge range of the
// road's own with the segment descriptor that names it, the images block the menu copies
// below its code (where the cursor's HUD script sits), and the window system's resident
// data the menu's windows need (the preset updates and the pause's window group). The
// overlay's data is the one the menu's own tests lay out, with the pages behind the six
// tabs of road_pause_pages.h, whose inits decide which tabs show. The tabs' boxes are one
// flat colour; the icons one square of another.

#include <array>
#include <cstdint>

#include "guest/testing/cartridge_writer.h"

namespace guest::testing::road {

// Where the cartridge holds the pause menu's overlay, where it loads and the range the
// load clears (the menu's state, up to the pages' last words) is Segment::kPauseMenu of
// the road's memory map: the overlay follows its images block and comes before the file
// menu's, as the menus' sections are numbered.

// Every icon of the menu and its pages (the tabs', the pages' and the menu's own, the
// cursor's aside): a square of one 32-bit RGBA colour that the 16-bit frame holds
// exactly, centred where its element stands.
inline constexpr uint32_t kPauseIconSize = 6;
inline constexpr std::array<uint8_t, 4> kPauseIconTexel = {248, 0, 248, 255};  // magenta
// The selected tab's icon, at the centre of that tab's icon, (22, 7) into the tab's box.
inline constexpr uint32_t pause_tab_icon_x(int32_t k) { return static_cast<uint32_t>(14 + 45 * k + 22); }
inline constexpr uint32_t kPauseTabIconY = 17;

// The tabs' colour, a 16-bit RGBA texel's, so that the 16-bit frame holds it exactly.
inline constexpr uint16_t kPauseTabTexel = 0xE491;  // orange
// The box in slot k of the tab bar as the menu opens: 40 x 20 pixels at (14 + 45 k, 10).
inline constexpr uint32_t pause_tab_centre_x(int32_t k) { return static_cast<uint32_t>(14 + 45 * k + 20); }
inline constexpr uint32_t kPauseTabCentreY = 20;

void put_pause_menu(CartridgeWriter& writer);

}  // namespace guest::testing::road

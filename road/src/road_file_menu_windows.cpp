#include "road/road_file_menu_windows.h"

#include "game_data/ui_windows.h"
#include "pause_file_menus/file_menu.h"
#include "pause_file_menus_testing/pause_menu_data.h"

namespace guest::testing::road {

namespace {

// The styles and their textures, in the overlay's code range past the menu's other data
// of the road's choosing (road_file_menu.cpp).
constexpr addr_t kWindowStyles = 0x80248A80;    // 0x40 apart
constexpr addr_t kWindowTextures = 0x80248B80;  // 0x20 apart
// Drawn after every other window, above the file panels (the setup's priority is the
// window's place in the drawing order; any beyond the last is the last).
constexpr uint8_t kOnTop = 0xFF;

}  // namespace

void put_file_menu_windows(Rdram rdram) {
  const struct {
    addr_t descriptor;
    uint16_t texel;
  } windows[] = {
      {data::kFileMenuYesNoWindows + game::WindowSetupDesc::kSize, kFileAnswersTexel},
      {data::kFileMenuInfoWindows, kFileResultTexel},
  };
  const auto five_to_eight = [](uint32_t c) { return static_cast<uint8_t>(c << 3); };
  for (uint32_t i = 0; i < std::size(windows); ++i) {
    const addr_t style = kWindowStyles + 0x40 * i;
    game::testing::put_flat_box_style(rdram, style, kWindowTextures + 0x20 * i,
                                      five_to_eight(windows[i].texel >> 11 & 31u),
                                      five_to_eight(windows[i].texel >> 6 & 31u),
                                      five_to_eight(windows[i].texel >> 1 & 31u));
    const game::WindowSetupDesc window(rdram, windows[i].descriptor);
    window.style() = style;
    window.priority() = kOnTop;
  }
}

}  // namespace guest::testing::road

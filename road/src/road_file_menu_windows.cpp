#include "road/road_file_menu_windows.h"
#include "road/road_memory_map.h"

#include "data/pause_file_menus.h"
#include "game_data/ui_windows.h"
#include "pause_file_menus/file_menu.h"
#include "pause_file_menus_testing/pause_menu_data.h"

namespace guest::testing::road {

namespace {

// The styles, 0x40 apart, and their textures, 0x20 apart, at their regions of the road's
// memory map.
constexpr addr_t kWindowStyles = at(Region::kFileMenuWindowStyles);
constexpr addr_t kWindowTextures = at(Region::kFileMenuWindowTextures);
// Drawn after every other window, above the file panels (the setup's priority is the
// window's place in the drawing order; any beyond the last is the last).
constexpr uint8_t kOnTop = 0xFF;

// The main page's bottom row as the cursor's cells run: delete (column 0), copy (column
// 1, which the main page's init centres on the screen), cancel (columns 2 and 3), left to
// right; the audio icons at the row's ends.
void put_bottom_row(Rdram rdram) {
  const struct {
    int32_t window;
    int16_t x;
  } row[] = {{51, 14}, {53, kFileDeleteX}, {55, kFileCancelX}, {52, 262}};
  for (int32_t i = 0; i < game::kFileMenuMainWindowCount; ++i) {
    const game::WindowSetupDesc d(rdram,
                                  data::kFileMenuMainWindows + game::WindowSetupDesc::kSize * static_cast<uint32_t>(i));
    for (const auto& [window, x] : row)
      if (d.index() == window)
        d.x() = x;
  }
}

// The question and its answers: the answers (its parent) set up first, so that setting
// them up does not clear the mark of the child set up before; the question shown with
// them, whose update the question's opener queues.
void put_question(Rdram rdram) {
  const addr_t first = data::kFileMenuYesNoWindows, second = first + game::WindowSetupDesc::kSize;
  for (addr_t i = 0; i < game::WindowSetupDesc::kSize; i += 4) {
    const uint32_t question = guest::load<uint32_t>(rdram, first + i);
    guest::store<uint32_t>(rdram, first + i, guest::load<uint32_t>(rdram, second + i));
    guest::store<uint32_t>(rdram, second + i, question);
  }
  game::WindowSetupDesc(rdram, second).update() = static_cast<uint32_t>(game::kWindowUpdateShow);
}

}  // namespace

void put_file_menu_windows(Rdram rdram) {
  put_question(rdram);
  const struct {
    addr_t descriptor;
    uint16_t texel;
  } windows[] = {
      {data::kFileMenuYesNoWindows, kFileAnswersTexel},
      {data::kFileMenuInfoWindows, kFileResultTexel},
  };
  static_assert(0x40 * std::size(windows) <= region(Region::kFileMenuWindowStyles).size &&
                0x20 * std::size(windows) <= region(Region::kFileMenuWindowTextures).size);
  const auto five_to_eight = [](uint32_t c) { return static_cast<uint8_t>(c << 3); };
  for (uint32_t i = 0; i < std::size(windows); ++i) {
    const addr_t style = kWindowStyles + 0x40 * i;
    game::testing::put_flat_box_style(
        rdram, style, kWindowTextures + 0x20 * i, five_to_eight(windows[i].texel >> 11 & 31u),
        five_to_eight(windows[i].texel >> 6 & 31u), five_to_eight(windows[i].texel >> 1 & 31u));
    const game::WindowSetupDesc window(rdram, windows[i].descriptor);
    window.style() = style;
    window.priority() = kOnTop;
  }
  put_bottom_row(rdram);
}

}  // namespace guest::testing::road

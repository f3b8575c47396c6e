#include "road/road_file_menu_windows.h"

#include "data/pause_file_menus.h"
#include "game_data/ui_windows.h"
#include "pause_file_menus/file_menu.h"
#include "pause_file_menus_testing/pause_menu_data.h"
#include "road_box_styles.h"

namespace guest::testing::road {

namespace {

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
  // Their styles are laid out with the menu's others (road_box_styles.h).
  const struct {
    addr_t descriptor;
    Box box;
  } windows[] = {
      {data::kFileMenuYesNoWindows, Box::kFileAnswers},
      {data::kFileMenuInfoWindows, Box::kFileResult},
  };
  for (const auto& w : windows) {
    const game::WindowSetupDesc window(rdram, w.descriptor);
    window.style() = box_style_address(w.box);
    window.priority() = kOnTop;
  }
  put_bottom_row(rdram);
}

}  // namespace guest::testing::road

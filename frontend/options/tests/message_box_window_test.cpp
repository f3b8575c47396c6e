// A runtime error on screen while the player quits: the box was asked for by another
// thread (as the runtime's threads ask), and the quit does not wait for the player to
// dismiss it; the thread that asked can be joined.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "frontend/game_window.h"
#include "frontend/message_boxes.h"
#include "platform/testing/keyboard_focus.h"
#include "platform/testing/temp_folder.h"
#include "recomp/game_status.h"
#include "window_session.h"

namespace frontend::options {
namespace {

using namespace testing;

// The window pumped every 8 ms until the quit, a thread showing an error box meanwhile,
// then that thread joined as the runtime joins its threads; `joined` is written after.
// The window's frame views are kept in `frame_views`.
void run_host_with_error(const fs::path& joined, const fs::path& frame_views) {
  platform::testing::keep_frame_views_in(frame_views);
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  zuvududezi::GraphicsHandle graphics = init_gfx_system();
  open_game_window(graphics);
  std::thread asking([] { show_error_box("Something the runtime could not do."); });
  while (!recomp::exit_requested()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(8));
    pump_gfx_events(graphics);
  }
  asking.join();
  std::ofstream(joined) << "joined\n";
}

TEST(MessageBoxWindow, QuittingWhileARuntimeErrorIsShownDoesNotWaitForTheBox) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "Xvfb could not be started";
  platform::testing::TempFolder folder;
  const fs::path joined = folder.path() / "joined";
  Frames frames(folder.path() / "frames");
  HostProcess host([&] { run_host_with_error(joined, frames.file()); });
  const WindowPlace game = wait_for_window("Tarvolo Velt");
  ASSERT_FALSE(game.id.empty()) << "no game window";
  std::string box;
  ASSERT_TRUE(within_seconds(kHangSeconds, [&] { return !(box = find_other_window("Tarvolo Velt", game.id)).empty(); }))
      << "no error box";
  screenshot(folder.path(), "runtime_error_box");
  // File, then Exit, on the menu bar.
  std::string unfocused;
  ASSERT_NE(platform::testing::focus_window(game.id, &unfocused), 0u) << "the game window: " << unfocused;
  xdotool("key F1");
  ASSERT_TRUE(frames.wait_shown(game.title, "menu bar", "shown"));
  ASSERT_TRUE(frames.click(game, 15, 9));
  ASSERT_TRUE(frames.wait_popup(game, true));
  ASSERT_TRUE(frames.press(game, 30, 95));
  EXPECT_TRUE(within_seconds(kHangSeconds, [&] { return fs::exists(joined); }))
      << "the quit waited for the box to be dismissed";
}

}  // namespace
}  // namespace frontend::options

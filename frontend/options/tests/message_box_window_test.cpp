// A runtime error on screen while the player quits: the box was asked for by another
// thread (as the runtime's threads ask), and the quit does not wait for the player to
// dismiss it; the thread that asked can be joined.

#include <gtest/gtest.h>

#include <thread>

#include "frontend/game_window.h"
#include "frontend/message_boxes.h"
#include "platform/testing/temp_folder.h"
#include "recomp/game_status.h"
#include "window_session.h"

namespace frontend::options {
namespace {

using namespace testing;

// The window pumped every 8 ms until the quit, a thread showing an error box meanwhile,
// then that thread joined as the runtime joins its threads; `joined` is written after.
void run_host_with_error(const fs::path& joined) {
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
  HostProcess host([&] { run_host_with_error(joined); });
  const WindowPlace game = wait_for_window("Tarvolo Velt");
  ASSERT_FALSE(game.id.empty()) << "no game window";
  std::string box;
  ASSERT_TRUE(within_seconds(90, [&] { return !(box = find_other_window("Tarvolo Velt", game.id)).empty(); }))
      << "no error box";
  screenshot(folder.path(), "runtime_error_box");
  // File, then Exit, on the menu bar (again while a busy machine had not drawn the bar yet).
  xdotool("windowfocus --sync " + game.id);
  xdotool("key F1");
  bool quit = false;
  for (int attempt = 0; attempt < 5 && !quit; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    click(game, 15, 9);
    click(game, 30, 95);
    quit = within_seconds(4, [&] { return fs::exists(joined); });
  }
  EXPECT_TRUE(quit) << "the quit waited for the box to be dismissed";
}

}  // namespace
}  // namespace frontend::options

// Without a window from the host, the application opens its own under an Xvfb of the
// test's own, and the VI picture appears in it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <imgui.h>
#include <imgui_internal.h>

#include "headless_renderer.h"
#include "platform/dialogs.h"
#include "platform/gui.h"
#include "platform/testing/command_output.h"
#include "platform/testing/eventually.h"
#include "platform/testing/keyboard_focus.h"
#include "platform/testing/temp_folder.h"
#include "platform/testing/xvfb_server.h"
#include "vyre/gui/platform_file_dialogs.h"

namespace Vyre {
namespace {
// Before the X11 headers, whose Success macro would stand for the result's name.
bool setUpWithNearestFilter(Application& app) {
  app.userConfig.filtering = FilteringMode::Nearest;
  return app.setup(0) == SetupResult::Success;
}
bool inspectorOpen(Application& app) { return testing::ApplicationProbe::presentRing(app)->inspector != nullptr; }

// The game editor's window as the inspector's last frame placed it.
struct EditorWindow {
  bool shown = false, hasTabs = false;
  float x = 0, y = 0, width = 0, height = 0;
};
EditorWindow gameEditorWindow(Application& app) {
  std::lock_guard lock(platform::gui::imgui_context_mutex());
  ImGui::SetCurrentContext(testing::ApplicationProbe::presentRing(app)->inspector->context());
  EditorWindow out;
  const ImGuiWindow* window = ImGui::FindWindowByName("Game editor");
  if (window != nullptr && window->WasActive && !window->Collapsed) {
    out = {true, GImGui->TabBars.GetSize() > 0, window->Pos.x, window->Pos.y, window->Size.x, window->Size.y};
  }
  return out;
}
}  // namespace
}  // namespace Vyre

// Last: the X11 headers define macros (None, Bool, Success, ...) that the headers above use as names.
#include <SDL.h>

#include "platform/testing/close_request.h"
#include "platform/testing/window_pixel.h"

// SDL's video start-up leaves a D-Bus buffer behind for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace Vyre {
namespace {

TEST(OwnWindow, WithoutAHostWindowTheApplicationOpensItsOwnAndShowsThePictureInIt) {
  platform::testing::XvfbServer xvfb(1920, 1080);
  ASSERT_TRUE(xvfb.running()) << "Xvfb did not start";
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  testing::GuestMachine guest;
  {
    Application app(guest.bindings(), testing::isolatedOptions());
    ASSERT_TRUE(setUpWithNearestFilter(app));
    SDL_Window* window = testing::ApplicationProbe::appWindow(app)->sdlWindow;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(std::string(SDL_GetWindowTitle(window)), "Vyre");
    int width = 0, height = 0, left = 0, top = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_GetWindowPosition(window, &left, &top);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    EXPECT_EQ(left, (1920 - 1280) / 2) << "centred on the screen";
    EXPECT_EQ(top, (1080 - 720) / 2);
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE);

    // A red 320 x 240 picture: 960 x 720 in the middle of the window, black bars beside it.
    constexpr uint32_t address = 0x100000;
    for (uint32_t i = 0; i < 320 * 240; i++) {
      guest.write16(address + i * 2, 0xF801);
    }
    guest.setVi(testing::picture16(address));
    app.submitScreenUpdate();
    Display* display = XOpenDisplay(xvfb.display_name().c_str());
    ASSERT_NE(display, nullptr);
    const ::Window shown = testing::ApplicationProbe::appWindow(app)->renderWindow().window;
    EXPECT_EQ(platform::testing::window_pixel(display, shown, 640, 360, 0xFF0000), 0xFF0000ul);
    EXPECT_EQ(platform::testing::window_pixel(display, shown, 170, 10, 0xFF0000), 0xFF0000ul);
    EXPECT_EQ(platform::testing::window_pixel(display, shown, 150, 360, 0x000000), 0x000000ul);
    EXPECT_EQ(platform::testing::window_pixel(display, shown, 1130, 700, 0x000000), 0x000000ul);
    XCloseDisplay(display);
    app.end();
  }
  EXPECT_EQ(SDL_GetWindowFromID(1), nullptr) << "the window goes with the application";
  SDL_Quit();
}

// Pumps SDL's events (the application's filter sees them here) until `ready` holds; the
// deadline is one only a hang reaches.
template <typename Ready>
bool pumpUntil(Ready ready) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    SDL_PumpEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The title of the inspector's folder dialog.
constexpr const char* kDialogTitle = "Select Folder";

// A channel of 0xRRGGBB.
int channel(unsigned long colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

TEST(OwnWindow, F1InDeveloperModeShowsTheInspectorOverThePictureAndF1AgainTakesItAway) {
  platform::testing::XvfbServer xvfb(1920, 1080);
  ASSERT_TRUE(xvfb.running()) << "Xvfb did not start";
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  platform::testing::TempFolder folder;
  testing::GuestMachine guest;
  {
    Application app(guest.bindings(), testing::isolatedOptions());
    testing::ApplicationProbe::paths(app).assign(folder.path());
    app.userConfig.developerMode = true;
    ASSERT_TRUE(setUpWithNearestFilter(app));
    constexpr uint32_t address = 0x100000;
    for (uint32_t i = 0; i < 320 * 240; i++) {
      guest.write16(address + i * 2, 0xF801);  // red
    }
    guest.setVi(testing::picture16(address));
    app.submitScreenUpdate();
    Display* display = XOpenDisplay(xvfb.display_name().c_str());
    ASSERT_NE(display, nullptr);
    const ::Window shown = testing::ApplicationProbe::appWindow(app)->renderWindow().window;
    ASSERT_EQ(platform::testing::window_pixel(display, shown, 300, 300, 0xFF0000), 0xFF0000ul);

    // A real key press on the focused window.
    std::string unfocused;
    ASSERT_EQ(platform::testing::focus_window(std::to_string(shown), &unfocused), shown) << unfocused;
    platform::testing::command_output("xdotool key F1");
    ASSERT_TRUE(pumpUntil([&] { return inspectorOpen(app); })) << "F1 opened no inspector";
    // The Gfx Thread's pass builds the inspector's frames (a tab bar shows its tabs from
    // its second); the next screen update shows the latest.
    app.runInspectorFrame();
    app.runInspectorFrame();
    app.submitScreenUpdate();
    // The game editor's window is shown, with its tabs; Dear ImGui's dark window
    // background (0.06 grey at 0.94) over the red picture just inside the middle of its
    // bottom edge, where no widget is drawn.
    const EditorWindow editor = gameEditorWindow(app);
    ASSERT_TRUE(editor.shown) << "no game editor in the inspector";
    EXPECT_TRUE(editor.hasTabs) << "its tab bar";
    EXPECT_GT(editor.x + editor.width / 2, 170.0f) << "over the picture";
    EXPECT_GT(editor.width, 300);
    EXPECT_GT(editor.height, 400);
    const int insideX = static_cast<int>(editor.x + editor.width / 2),
              insideY = static_cast<int>(editor.y + editor.height) - 3;
    ASSERT_LT(static_cast<float>(insideY), 700.0f) << "the editor leaves the bottom of the picture free";
    const auto darkBackground = [](unsigned long colour) {
      return std::abs(channel(colour, 16) - 30) <= 4 && std::abs(channel(colour, 8) - 14) <= 4 &&
             std::abs(channel(colour, 0) - 14) <= 4;
    };
    const unsigned long inside = platform::testing::window_pixel_when(display, shown, insideX, insideY, darkBackground);
    EXPECT_NEAR(channel(inside, 16), 30, 4) << std::hex << inside;
    EXPECT_NEAR(channel(inside, 8), 14, 4) << std::hex << inside;
    EXPECT_NEAR(channel(inside, 0), 14, 4) << std::hex << inside;
    EXPECT_EQ(platform::testing::window_pixel(display, shown, 700, 700, 0xFF0000), 0xFF0000ul)
        << "the picture outside the inspector's windows";
    EXPECT_EQ(platform::testing::window_pixel(display, shown, 150, 600, 0x000000), 0x000000ul) << "and the bar";
    const std::string shot = (folder.path() / "inspector.png").string();
    platform::testing::command_output("xwd -root -silent | convert xwd:- '" + shot + "'");
    if (const char* keep = std::getenv("VELT_SCREENSHOT_DIR")) {
      platform::testing::command_output("cp '" + shot + "' '" + std::string(keep) + "/'");
    }

    platform::testing::command_output("xdotool key F1");
    ASSERT_TRUE(pumpUntil([&] { return !inspectorOpen(app); })) << "F1 again left the inspector open";
    app.submitScreenUpdate();
    EXPECT_EQ(platform::testing::window_pixel(display, shown, 300, 300, 0xFF0000), 0xFF0000ul) << "the GUI is gone";
    XCloseDisplay(display);
    app.end();
  }
  SDL_Quit();
}

// A file dialog opened from an inspector frame (on the thread that builds the frame and
// holds the inspector) pumps the events of its own window through the application's
// filter: while it is shown they reach neither the inspector nor the developer keys (F1
// in the dialog does not destroy the inspector under its frame), an event filtered on
// another thread that was waiting for the inspector gives up instead of holding SDL's
// event lock against the dialog, and the frame goes on in the inspector's context.
TEST(OwnWindow, WhileAFileDialogIsShownNoEventReachesTheInspectorOrTheDeveloperKeys) {
  platform::testing::XvfbServer xvfb(1920, 1080);
  ASSERT_TRUE(xvfb.running()) << "Xvfb did not start";
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  platform::testing::TempFolder folder;
  // No desktop portal: the built-in dialog in a window of its own.
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
  testing::GuestMachine guest;
  {
    Application app(guest.bindings(), testing::isolatedOptions());
    testing::ApplicationProbe::paths(app).assign(folder.path());
    app.userConfig.developerMode = true;
    ASSERT_TRUE(setUpWithNearestFilter(app));
    guest.setVi(testing::picture16(0x100000));
    app.submitScreenUpdate();  // the event filter goes in
    app.developerAction(0);
    app.runInspectorFrame();
    PresentRing& ring = *testing::ApplicationProbe::presentRing(app);
    Inspector* inspector = ring.inspector.get();
    ASSERT_NE(inspector, nullptr);

    // The dialog's frames, as its window reports them, counted while this scope lasts.
    std::atomic<int> dialogFrames{0};
    platform::gui::observe_frames([&](const platform::gui::FrameView& view) {
      if (view.window == kDialogTitle) {
        dialogFrames++;
      }
    });
    const struct ObserverEnd {
      ~ObserverEnd() { platform::gui::observe_frames(nullptr); }
    } observerEnd;
    std::atomic<bool> pushing{false}, pushed{false}, returned{false};
    std::string failure;
    std::filesystem::path chosen = "unchanged";
    {
      std::lock_guard frameLock(ring.inspectorMutex);
      inspector->newFrame();
      // A click for the game window, filtered on another thread while this one holds the
      // inspector.
      std::thread pusher([&] {
        SDL_Event click = {};
        click.type = SDL_MOUSEBUTTONDOWN;
        click.button.button = SDL_BUTTON_LEFT;
        click.button.windowID = SDL_GetWindowID(testing::ApplicationProbe::appWindow(app)->sdlWindow);
        pushing = true;
        SDL_PushEvent(&click);
        pushed = true;
      });
      // F1 and then Escape into the dialog once it has drawn a frame (its window is looked
      // up only then: SDL replaces a window as it gives it its renderer) and the click is
      // through, with the keyboard focus on the dialog's window. Should the dialog not end,
      // its window is asked to close, so that this thread's wait for it ends too.
      std::thread keys([&] {
        const auto dialogWindow = [] {
          const std::string ids = platform::testing::command_output("xdotool search --onlyvisible --name '^" +
                                                                    std::string(kDialogTitle) + "$' 2>/dev/null");
          return ids.substr(0, ids.find('\n'));
        };
        unsigned long focused = 0;
        if (!platform::testing::eventually([&] { return dialogFrames.load() > 0 && pushed.load(); })) {
          failure = "the dialog drew " + std::to_string(dialogFrames.load()) + " frames, the click " +
                    (pushed ? "went through" : "was held") + " meanwhile";
        } else if ((focused = platform::testing::focus_window(dialogWindow, &failure)) != 0) {
          platform::testing::command_output("xdotool key F1");
          platform::testing::command_output("xdotool key Escape");
          if (!platform::testing::eventually([&] { return returned.load(); })) {
            failure = "the dialog stayed after Escape";
          }
        }
        if (!failure.empty()) {
          std::fprintf(stderr, "%s\n", failure.c_str());
          platform::testing::send_close_request(focused != 0 ? std::to_string(focused) : dialogWindow());
        }
      });
      while (!pushing) {
        std::this_thread::yield();
      }
      chosen = platformFileDialogs(inspector->context()).folder();
      returned = true;
      EXPECT_EQ(ImGui::GetCurrentContext(), inspector->context()) << "the frame goes on in the inspector's context";
      ImGui::Begin("After the dialog");
      ImGui::End();
      inspector->endFrame();
      keys.join();
      pusher.join();
    }
    EXPECT_EQ(failure, "") << "F1 and Escape into the dialog";
    EXPECT_TRUE(chosen.empty()) << "Escape cancels";
    EXPECT_EQ(ring.inspector.get(), inspector) << "F1 in the dialog left the inspector alone";
    app.runInspectorFrame();
    app.runInspectorFrame();
    EXPECT_TRUE(gameEditorWindow(app).shown) << "and later frames are the editor's again";
    app.end();
  }
  SDL_Quit();
}

}  // namespace
}  // namespace Vyre

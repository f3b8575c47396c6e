// Without a window from the host, the application opens its own under an Xvfb of the
// test's own, and the VI picture appears in it.
#include <gtest/gtest.h>

#include <string>

#include "headless_renderer.h"
#include "platform/testing/xvfb_server.h"

namespace Vyre {
namespace {
// Before the X11 headers, whose Success macro would stand for the result's name.
bool setUpWithNearestFilter(Application& app) {
  app.userConfig.filtering = FilteringMode::Nearest;
  return app.setup(0) == SetupResult::Success;
}
}  // namespace
}  // namespace Vyre

// Last: the X11 headers define macros (None, Bool, Success, ...) that the headers above use as names.
#include <SDL.h>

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

}  // namespace
}  // namespace Vyre

// The game window and its menu bar on a display of our own (Xvfb), driven with
// real input events (xdotool) and looked at through screenshots (xwd, convert).

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "frontend/game_window.h"
#include "frontend/message_boxes.h"
#include "frontend/option_window.h"
#include "frontend/program_end.h"
#include "frontend/quit_signals.h"
#include "frontend/runtime_callbacks.h"
#include "frontend/user_folder.h"
#include "frontend/vyre_context.h"
#include "platform/error_report.h"
#include "platform/testing/child_process.h"
#include "platform/testing/keyboard_focus.h"
#include "platform/testing/temp_folder.h"
#include "platform/testing/xvfb_server.h"
#include "recomp/game_status.h"
#include "recomp/save_medium.h"
#include "window_tools.h"
#include "zuvududezi/events.h"
// Last: the X11 headers' macros.
#include "platform/testing/close_request.h"

namespace {

namespace fs = std::filesystem;
using namespace frontend::testing;

// The dialog's Cancel button, in its window's coordinates.
constexpr int kCancelX = 675;
constexpr int kCancelY = 462;

// The front end's window as the runtime drives it: opened once, pumped every 8 ms
// until the quit request; then the front end is closed.
void pump_until_quit(const fs::path& program_folder, zuvududezi::GraphicsHandle graphics) {
  bool first = true;
  while (!recomp::exit_requested()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(8));
    frontend::pump_gfx_events(graphics);
    if (first)
      std::ofstream(program_folder / "events_pumped");  // tests that need the pump running wait for it
    first = false;
  }
}

int run_window_until_quit(const fs::path& program_folder) {
  frontend::override_program_folder(program_folder);
  zuvududezi::GraphicsHandle graphics = frontend::init_gfx_system();
  frontend::open_game_window(graphics);
  pump_until_quit(program_folder, graphics);
  frontend::close_front_end();
  return 0;
}

// Runs `body` with the program's folder in a child process of its own, as the
// program's main thread would run the window.
pid_t fork_window_process(const std::function<int(const fs::path&)>& body, const fs::path& folder) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);  // a process group of its own, which ChildProcess ends whole
    SDL_SetHint("SDL_AUDIODRIVER", "dummy");
    _exit(body(folder));
  }
  return pid;
}

TEST(GameWindow, MenuBarOpensWithF1AndExitQuitsCleanly) {
  platform::testing::TempFolder folder;
  platform::testing::XvfbServer display(1600, 1200);
  ASSERT_TRUE(display.running()) << "Xvfb could not be started";

  const pid_t window = fork_window_process(run_window_until_quit, folder.path());
  ASSERT_GE(window, 0);
  ChildProcess child(window);
  std::string id;
  ASSERT_TRUE(eventually([&] { return !(id = shown_window("Tarvolo Velt")).empty(); })) << "no game window";
  const Geometry geometry = window_geometry(id);
  const int x = geometry.x, y = geometry.y;
  EXPECT_EQ(geometry.width, 1280);
  EXPECT_EQ(geometry.height, 960);

  const fs::path shot = folder.path() / "game_window.png";
  // Hidden at start: the top of the window is black.
  ASSERT_TRUE(eventually([&] { return screenshot(shot) && dark(pixel_at(shot, x + 200, y + 8)); }));

  std::string unfocused;
  ASSERT_NE(platform::testing::focus_window(id, &unfocused), 0u) << unfocused;
  xdotool({"key", "F1"});
  const fs::path menu_shot = folder.path() / "menu_bar.png";
  ASSERT_TRUE(eventually([&] { return screenshot(menu_shot) && light(pixel_at(menu_shot, x + 200, y + 8)); }))
      << "F1 did not show the menu bar";
  // F1 again hides it; a third press shows the same bar again.
  xdotool({"key", "F1"});
  ASSERT_TRUE(eventually([&] { return screenshot(menu_shot) && dark(pixel_at(menu_shot, x + 200, y + 8)); }))
      << "F1 did not hide the menu bar";
  xdotool({"key", "F1"});
  ASSERT_TRUE(eventually([&] { return screenshot(menu_shot) && light(pixel_at(menu_shot, x + 200, y + 8)); }));

  // File, then its Exit entry, with the pointer.
  xdotool({"mousemove", "--window", id, "15", "9", "click", "1"});
  const fs::path file_shot = folder.path() / "file_menu.png";
  ASSERT_TRUE(eventually([&] { return screenshot(file_shot) && light(pixel_at(file_shot, x + 30, y + 90)); }))
      << "the File menu did not open";
  xdotool({"mousemove", "--window", id, "30", std::to_string(kExitRow), "click", "1"});
  EXPECT_EQ(child.exit_status(), 0) << "Exit did not end the window's process with status 0";
}

// A 320 x 240 16-bit guest picture in four quadrants: red, green, blue, white.
uint16_t quadrant_colour(uint32_t x, uint32_t y) {
  static constexpr uint16_t kColours[4] = {0xF801, 0x07C1, 0x003F, 0xFFFF};
  return kColours[(x >= 160 ? 1 : 0) + (y >= 120 ? 2 : 0)];
}

// Which of the game window's two presenters draws its first frame: SDL's renderer (the
// main thread pumps once before the renderer is made, the menu bar's frame clearing the
// window) or the renderer (its first picture is out before the main thread's first
// pump, whose menu bar frame then begins without SDL's renderer ever having drawn one).
enum class FirstFrame { MenuBar, Picture };

// The front end's window with the renderer the program makes, driven as the runtime
// drives them: the main thread pumps events, a Gfx thread of its own writes a guest
// framebuffer and hands over the VI registers 60 times a second, until the quit; the
// first frame is drawn by the presenter `first` names.
int run_window_with_renderer(const fs::path& program_folder, FirstFrame first) {
  frontend::override_program_folder(program_folder);
  zuvududezi::GraphicsHandle graphics = frontend::init_gfx_system();
  const zuvududezi::WindowHandle window = frontend::open_game_window(graphics);
  if (first == FirstFrame::MenuBar)
    frontend::pump_gfx_events(graphics);
  std::vector<uint8_t> rdram(Vyre::VyreContext::kGuestMemorySize);
  constexpr uint32_t kFramebuffer = 0x100000;
  for (uint32_t y = 0; y < 240; ++y) {
    for (uint32_t x = 0; x < 320; ++x) {
      const uint16_t colour = quadrant_colour(x, y);
      std::memcpy(rdram.data() + ((kFramebuffer + (y * 320 + x) * 2) ^ 2), &colour, 2);
    }
  }
  std::atomic<int> status{0};
  std::atomic<bool> presented{false};
  std::thread gfx([&] {
    std::unique_ptr<zuvududezi::renderer::RendererContext> context;
    frontend::create_render_context(context, rdram.data(), &window, false);
    if (!context->is_ready()) {
      status = 10 + static_cast<int>(context->setup_result());
      recomp::mark_quit_requested();
      return;
    }
    zuvududezi::ViRegisterValues* vi = zuvududezi::vi_register_block();
    vi->status = 2;
    vi->origin = kFramebuffer + 640;
    vi->width = 320;
    vi->h_start = (108u << 16) | 748;
    vi->v_start = (37u << 16) | 511;
    vi->x_scale = 512;
    vi->y_scale = 1024;
    while (!recomp::exit_requested()) {
      context->present_vi_frame();
      if (context->present_count() > 0)
        presented.store(true);
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    context->teardown();
  });
  if (first == FirstFrame::Picture && !eventually([&] { return presented.load() || recomp::exit_requested(); })) {
    status = 20;
    recomp::mark_quit_requested();
  }
  while (!recomp::exit_requested()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(8));
    frontend::pump_gfx_events(graphics);
  }
  gfx.join();
  frontend::close_front_end();
  return status.load();
}

bool near(const Pixel& p, int red, int green, int blue) {
  return std::abs(p.red - red) < 8 && std::abs(p.green - green) < 8 && std::abs(p.blue - blue) < 8;
}

// The window's 4:3 picture: each quadrant's colour at its centre.
bool shows_quadrants(const fs::path& shot, const Geometry& g) {
  // Fitted into the window: the picture's height is the window's when it is wider than 4:3.
  const int height = std::min(g.height, g.width * 3 / 4), width = height * 4 / 3;
  const int left = g.x + (g.width - width) / 2, top = g.y + (g.height - height) / 2;
  const auto at = [&](double u, double v) {
    return pixel_at(shot, left + static_cast<int>(u * width), top + static_cast<int>(v * height));
  };
  return near(at(0.25, 0.25), 255, 0, 0) && near(at(0.75, 0.25), 0, 255, 0) && near(at(0.25, 0.75), 0, 0, 255) &&
         near(at(0.75, 0.75), 255, 255, 255);
}

struct FirstFrameRow {
  const char* name;
  FirstFrame first;
};
void PrintTo(const FirstFrameRow& row, std::ostream* os) { *os << row.name; }

class RendererWindowTest : public ::testing::TestWithParam<FirstFrameRow> {};

// Whichever presenter draws the window's first frame, the picture shows, the menu bar
// (every part of which samples its font image) is drawn over it, and the window ends
// cleanly. With the renderer first, the menu bar's first frame began without a font
// atlas, which only SDL's renderer had built, and the process aborted.
TEST_P(RendererWindowTest, TheRendererShowsAGuestFramebufferWithTheMenuBarOverItAndAResizeKeepsBoth) {
  platform::testing::TempFolder folder;
  platform::testing::XvfbServer display(1600, 1200);
  ASSERT_TRUE(display.running()) << "Xvfb could not be started";

  const FirstFrame first = GetParam().first;
  const pid_t window = fork_window_process(
      [first](const fs::path& program_folder) { return run_window_with_renderer(program_folder, first); },
      folder.path());
  ASSERT_GE(window, 0);
  ChildProcess child(window);
  std::string id;
  ASSERT_TRUE(eventually([&] { return !(id = shown_window("Tarvolo Velt")).empty(); })) << "no game window";
  Geometry geometry = window_geometry(id);

  const fs::path shot = folder.path() / "renderer_picture.png";
  ASSERT_TRUE(eventually([&] { return child.ended() || (screenshot(shot) && shows_quadrants(shot, geometry)); }));
  ASSERT_FALSE(child.ended()) << "the window's process ended before its picture was seen";
  ASSERT_TRUE(shows_quadrants(shot, geometry)) << "the guest picture did not appear in the game window";

  std::string unfocused;
  ASSERT_NE(platform::testing::focus_window(id, &unfocused), 0u) << unfocused;
  xdotool({"key", "F1"});
  const fs::path menu_shot = folder.path() / "renderer_menu_bar.png";
  ASSERT_TRUE(eventually([&] {
    return screenshot(menu_shot) && light(pixel_at(menu_shot, geometry.x + 200, geometry.y + 8)) &&
           shows_quadrants(menu_shot, geometry);
  })) << "F1 did not show the menu bar over the picture";

  xdotool({"windowsize", id, "1600", "900"});
  ASSERT_TRUE(eventually([&] { return (geometry = window_geometry(id)).width == 1600; })) << "no resize";
  const fs::path resized_shot = folder.path() / "renderer_resized.png";
  ASSERT_TRUE(eventually([&] {
    return screenshot(resized_shot) && light(pixel_at(resized_shot, geometry.x + 200, geometry.y + 8)) &&
           shows_quadrants(resized_shot, geometry) && dark(pixel_at(resized_shot, geometry.x + 40, geometry.y + 450));
  })) << "after the resize the bar, the picture or its black side bars are missing";

  // File, then its Exit entry, drawn by the renderer's present pass.
  xdotool({"mousemove", "--window", id, "15", "9", "click", "1"});
  const fs::path file_shot = folder.path() / "renderer_file_menu.png";
  ASSERT_TRUE(eventually([&] {
    return screenshot(file_shot) && light(pixel_at(file_shot, geometry.x + 30, geometry.y + 90));
  })) << "the File menu did not open";
  xdotool({"mousemove", "--window", id, "30", std::to_string(kExitRow), "click", "1"});
  EXPECT_EQ(child.exit_status(), 0) << "the window with its renderer did not end cleanly";
}

INSTANTIATE_TEST_SUITE_P(FirstFrame, RendererWindowTest,
                         ::testing::Values(FirstFrameRow{"MenuBarFirst", FirstFrame::MenuBar},
                                           FirstFrameRow{"PictureFirst", FirstFrame::Picture}),
                         [](const ::testing::TestParamInfo<FirstFrameRow>& param) {
                           return std::string(param.param.name);
                         });

// Takes a screenshot of the message box titled "Tarvolo Velt" once it is drawn, then
// dismisses it with its default key, once its window has the input focus.
bool dismiss_box(const fs::path& shot) {
  std::string box;
  if (!eventually([&] { return !(box = shown_window("Tarvolo Velt")).empty(); }))
    return false;
  const Geometry g = window_geometry(box);
  if (!eventually([&] { return screenshot(shot) && !dark(pixel_at(shot, g.x + 4, g.y + 4)); }))
    return false;
  std::string unfocused;
  if (platform::testing::focus_window([] { return shown_window("Tarvolo Velt"); }, &unfocused) == 0) {
    ADD_FAILURE() << "the box: " << unfocused;
    return false;
  }
  xdotool({"key", "Return"});
  return eventually([&] { return find_window("Tarvolo Velt").empty(); });
}

// An option window that counts its refreshes and frames.
class CountingWindow : public frontend::OptionWindow {
 public:
  CountingWindow() : OptionWindow("Counting Options", 400, 300) {}
  int refreshes = 0;
  int frames = 0;

 protected:
  void refresh() override { ++refreshes; }
  void draw() override {
    ++frames;
    frontend::label("Counting");
  }
};

TEST(OptionWindowPattern, CreatedOnceCentredHiddenOnCloseAndRefreshedAtEachOpening) {
  platform::testing::XvfbServer display(1600, 1200);
  ASSERT_TRUE(display.running()) << "Xvfb could not be started";
  const auto result = platform::testing::run_in_child([] {
    SDL_SetHint("SDL_AUDIODRIVER", "dummy");
    CountingWindow window;
    window.open();  // no game window yet: nothing happens
    EXPECT_EQ(window.refreshes, 0);
    zuvududezi::GraphicsHandle graphics = frontend::init_gfx_system();
    frontend::open_game_window(graphics);
    window.open();
    EXPECT_EQ(window.refreshes, 1);
    ASSERT_TRUE(window.is_open());
    std::string id;
    ASSERT_TRUE(eventually([&] {
      frontend::pump_gfx_events(graphics);
      return !(id = shown_window("Counting Options")).empty();
    }));
    int game_x = 0, game_y = 0;
    SDL_GetWindowPosition(frontend::game_sdl_window(), &game_x, &game_y);
    const Geometry g = window_geometry(id);
    EXPECT_EQ(g.x, game_x + (1280 - 400) / 2);
    EXPECT_EQ(g.y, game_y + (960 - 300) / 2);
    EXPECT_GT(window.frames, 0);

    // The close request hides the window; the next opening shows the same one again.
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    for (uint32_t window_id = 1; window_id < 64; ++window_id) {
      SDL_Window* candidate = SDL_GetWindowFromID(window_id);
      if (candidate != nullptr && std::string(SDL_GetWindowTitle(candidate)) == "Counting Options") {
        close.window.windowID = window_id;
      }
    }
    ASSERT_NE(close.window.windowID, 0u);
    SDL_PushEvent(&close);
    frontend::pump_gfx_events(graphics);
    EXPECT_FALSE(window.is_open());
    const int frames = window.frames;
    frontend::pump_gfx_events(graphics);
    EXPECT_EQ(window.frames, frames);  // a hidden window draws nothing
    window.open();
    EXPECT_TRUE(window.is_open());
    EXPECT_EQ(window.refreshes, 2);
    EXPECT_EQ(find_window("Counting Options"), id);
    frontend::close_front_end();
    EXPECT_FALSE(window.is_open());
  });
  EXPECT_EQ(result.exit_code, 0) << result.err;
}

TEST(RomGateWindow, WithoutARomThePromptAndTheDialogAppearAndCancelEndsWithOne) {
  platform::testing::TempFolder folder;
  platform::testing::XvfbServer display(1600, 1200);
  ASSERT_TRUE(display.running()) << "Xvfb could not be started";
  // The program keeps its user folder beside itself: run a copy in the test's folder.
  const fs::path program = folder.path() / "TarvoloVelt";
  fs::copy_file(VELT_PROGRAM, program);
  const fs::path log = folder.path() / "stderr.txt";
  // No desktop portal: the program's own dialog.
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  const pid_t pid = start({"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"", program.string(), log.string()});
  ChildProcess child(pid);
  const auto program_log = [&log] {
    std::ifstream stream(log);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  };

  ASSERT_TRUE(dismiss_box(folder.path() / "rom_prompt.png")) << "no prompt\n" << program_log();
  // The dialog drawn, then its window looked up again: SDL replaces the dialog's first
  // window before its first frame (as it gives it an accelerated framebuffer for its
  // renderer), so a window found before it is drawn may be that one.
  const std::string title = "Select your legally dumped Tarvolo (U) ROM";
  const fs::path shot = folder.path() / "rom_dialog.png";
  std::string dialog;
  Geometry g;
  ASSERT_TRUE(eventually([&] {
    return !(dialog = shown_window(title)).empty() && (g = window_geometry(dialog)).width > 0 && screenshot(shot) &&
           light(pixel_at(shot, g.x + 360, g.y + 4));
  })) << "no open-file dialog drawn\n"
      << program_log() << output_of({"xwininfo", "-root", "-tree"});
  EXPECT_EQ(g.width, 720);
  EXPECT_EQ(g.height, 480);
  ASSERT_TRUE(eventually([&] { return !(dialog = shown_window(title)).empty(); })) << "the dialog went";
  xdotool({"mousemove", "--window", dialog, std::to_string(kCancelX), std::to_string(kCancelY), "click", "1"});
  ASSERT_TRUE(dismiss_box(folder.path() / "rom_cancelled.png"))
      << "no cancel message\n"
      << program_log() << output_of({"xwininfo", "-root", "-tree"});
  EXPECT_EQ(child.exit_status(), 1);
  std::ifstream stream(log);
  const std::string err((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  EXPECT_NE(err.find("Tarvolo Velt cannot start until a legally dumped Tarvolo (U) ROM is installed.\n"),
            std::string::npos)
      << err;
  EXPECT_TRUE(fs::is_directory(folder.path() / "user"));
  EXPECT_FALSE(fs::exists(folder.path() / "user" / "builtin_textures"));
}

// Every file of a folder with its bytes.
std::vector<std::pair<std::string, std::string>> folder_contents(const fs::path& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::ifstream stream(entry.path(), std::ios::binary);
    files.emplace_back(entry.path().string(),
                       entry.is_regular_file()
                           ? std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>())
                           : std::string("(folder)"));
  }
  std::sort(files.begin(), files.end());
  return files;
}

// SIGTERM and SIGINT while the ROM prompt is shown end the program at once, with the
// status of the signal, leaving the user folder as it was.
TEST(RomGateWindow, AQuitSignalWhileThePromptIsShownEndsTheProgramAndKeepsItsFiles) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    platform::testing::TempFolder folder;
    platform::testing::XvfbServer display(1600, 1200);
    ASSERT_TRUE(display.running()) << "Xvfb could not be started";
    const fs::path program = folder.path() / "TarvoloVelt";
    fs::copy_file(VELT_PROGRAM, program);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    const pid_t pid = start({"/bin/sh", "-c", "exec \"$0\" 2>/dev/null", program.string()});
    ChildProcess child(pid);
    std::string box;
    ASSERT_TRUE(eventually([&] { return !(box = find_window("Tarvolo Velt")).empty(); })) << "no prompt";
    const auto before = folder_contents(folder.path() / "user");
    kill(pid, signal);
    EXPECT_EQ(child.exit_status(), 128 + signal);
    EXPECT_EQ(folder_contents(folder.path() / "user"), before);
  }
}

// While the window's events are pumped a quit signal is the player's quit: the pump
// ends and the front end closes cleanly.
TEST(GameWindow, AQuitSignalWhileTheEventsArePumpedQuitsCleanly) {
  platform::testing::TempFolder folder;
  platform::testing::XvfbServer display(1600, 1200);
  ASSERT_TRUE(display.running()) << "Xvfb could not be started";
  const pid_t pid = fork_window_process(
      [](const fs::path& program_folder) {
        frontend::install_quit_signals();
        return run_window_until_quit(program_folder);
      },
      folder.path());
  ChildProcess child(pid);
  ASSERT_TRUE(eventually([&] { return fs::exists(folder.path() / "events_pumped"); }))
      << "the events were never pumped";
  kill(pid, SIGTERM);
  EXPECT_EQ(child.exit_status(), 0) << "the window did not end cleanly";
}

// The program's end after a quit whose last flush of the save cannot write it: the save
// medium and its writer as the runtime runs them, with a folder in the save file's place
// (which the writer refuses, as it refuses it a superuser); the window is pumped as the
// runtime pumps it until the quit, a guest thread writes the save as the quit comes, the
// writer is stopped as the runtime stops it, and the program ends as the program does.
// Its standard error goes to "stderr.txt" in the program's folder.
int run_window_with_a_save_at_the_quit(const fs::path& program_folder) {
  if (std::freopen((program_folder / "stderr.txt").c_str(), "w", stderr) == nullptr)
    return 1;  // the scenario's log cannot be written: the test sees it end before the window
  frontend::override_program_folder(program_folder);
  frontend::install_quit_signals();
  platform::set_error_message_handler([](const char* text) { frontend::show_error_box(text); });
  const fs::path save = program_folder / "saves" / "qv.orv.us.bin";
  fs::create_directories(save);
  recomp::set_save_file_path(save);
  recomp::set_save_type(recomp::SaveType::Flash);
  recomp::start_save_writer();
  zuvududezi::GraphicsHandle graphics = frontend::init_gfx_system();
  frontend::open_game_window(graphics);
  pump_until_quit(program_folder, graphics);
  const std::array<uint8_t, 128> page{1, 2, 3};
  recomp::save_write_ptr(page.data(), 0, page.size());
  recomp::stop_save_writer();
  frontend::end_program();
}

// How the program is asked to quit, and how the wait for the box that tells of the
// quit's errors ends (Nothing: no box is shown).
enum class Ask { CloseRequest, Signal, Answer, Nothing };
struct QuitErrorRow {
  const char* name;
  Ask quit;
  Ask box_end;
};
void PrintTo(const QuitErrorRow& row, std::ostream* os) { *os << row.name; }

class QuitErrorTest : public ::testing::TestWithParam<QuitErrorRow> {};

// A save the quit's last flush cannot write is told in a box once the quit is over (it
// once went to standard error alone, as a quitting program puts up no box, and the
// program ended with status 0): the program waits for the player with the box up, and
// ends with a failing status once the box is answered, or at once at a further close
// request or a quit signal (a quit never waits for the player for good). A quit by a
// signal shows no box: the program ends with the failing status at once.
TEST_P(QuitErrorTest, ASaveTheLastFlushCannotWriteIsShownAndTheProgramEndsWithAFailure) {
  const QuitErrorRow& row = GetParam();
  platform::testing::TempFolder folder;
  platform::testing::XvfbServer display(1600, 1200);
  ASSERT_TRUE(display.running()) << "Xvfb could not be started";
  ChildProcess child(fork_window_process(run_window_with_a_save_at_the_quit, folder.path()));
  const auto log = [&] { return read_file(folder.path() / "stderr.txt"); };
  ASSERT_TRUE(eventually([&] { return fs::exists(folder.path() / "events_pumped"); }))
      << "the events were never pumped:\n"
      << log();
  std::string game;
  ASSERT_TRUE(eventually([&] { return !(game = shown_window("Tarvolo Velt")).empty(); })) << log();
  const auto ask = [&](Ask how) {
    if (how == Ask::Signal)
      child.send(SIGTERM);
    else
      ASSERT_TRUE(platform::testing::send_close_request(game));
  };
  ASSERT_NO_FATAL_FAILURE(ask(row.quit));
  const std::string text = "Failed to write to the save file.";
  if (row.box_end != Ask::Nothing) {
    std::string box;
    ASSERT_TRUE(eventually([&] { return !(box = find_box("Tarvolo Velt")).empty(); })) << "no box after the quit:\n"
                                                                                       << log();
    EXPECT_NE(log().find(text), std::string::npos) << log();
    EXPECT_FALSE(child.ended()) << "the program ended with the box up:\n" << log();
    screenshot(folder.path() / "quit_error_box.png");
    if (row.box_end == Ask::Answer) {
      std::string unfocused;
      ASSERT_NE(platform::testing::focus_window([] { return find_box("Tarvolo Velt"); }, &unfocused), 0u)
          << "the box: " << unfocused;
      xdotool({"key", "Return"});
    } else {
      ASSERT_NO_FATAL_FAILURE(ask(row.box_end));
    }
  }
  EXPECT_EQ(child.exit_status(), 1) << log();
  // Told once on standard error by the writer and once by the box: not again.
  const std::string told = log();
  size_t count = 0;
  for (size_t at = told.find(text); at != std::string::npos; at = told.find(text, at + 1))
    ++count;
  EXPECT_EQ(count, 2u) << told;
}

INSTANTIATE_TEST_SUITE_P(ProgramEnd, QuitErrorTest,
                         ::testing::Values(QuitErrorRow{"Answered", Ask::CloseRequest, Ask::Answer},
                                           QuitErrorRow{"ASecondCloseRequest", Ask::CloseRequest, Ask::CloseRequest},
                                           QuitErrorRow{"AQuitSignal", Ask::CloseRequest, Ask::Signal},
                                           QuitErrorRow{"QuitBySignal", Ask::Signal, Ask::Nothing}),
                         [](const ::testing::TestParamInfo<QuitErrorRow>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace

// The program built for the tests (TarvoloVeltSynthetic) on a display of our own
// (Xvfb), started with the road's cartridge: it creates its renderer and runs on into
// the game's boot, says why it cannot start without a sound device, starts past FIFOs
// left at its writes' temporary names, and reports each start-up file or folder of the
// wrong kind and goes on; with its ROM installed and no display, it says that no display
// is available.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include "frontend/frame_views_aid.h"
#include "frontend/texture_pack.h"
#include "platform/gui.h"
#include "platform/testing/child_process.h"
#include "platform/testing/frame_views.h"
#include "platform/testing/keyboard_focus.h"
#include "platform/testing/temp_folder.h"
#include "platform/testing/xvfb_server.h"
#include "synthetic_program.h"
#include "window_tools.h"

namespace {

namespace fs = std::filesystem;
using namespace frontend::testing;

// The program registered for the synthetic cartridge, given the image on its command
// line: the gate installs it, the runtime starts, the Gfx Thread creates the renderer
// (nothing reports a set-up failure) and the program runs on into the game's boot.
TEST(ProgramWindow, WithASyntheticCartridgeTheProgramCreatesItsRendererAndRunsOn) {
  platform::testing::TempFolder folder;
  platform::testing::XvfbServer display(1600, 1200);
  ASSERT_TRUE(display.running()) << "Xvfb could not be started";
  const fs::path program = folder.path() / "TarvoloVelt";
  const fs::path cartridge = place_synthetic_program(program);
  const fs::path log = folder.path() / "stderr.txt";
  const fs::path out = folder.path() / "stdout.txt";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Its standard output line by line (stdbuf), so that the test sees each line once written.
  const fs::path views = folder.path() / "frame_views.txt";
  setenv(frontend::kFrameViewsVariable, views.c_str(), 1);
  const pid_t pid = start({"/bin/sh", "-c", "exec stdbuf -oL \"$0\" \"$1\" 2>\"$2\" >\"$3\"", program.string(),
                           cartridge.string(), log.string(), out.string()});
  unsetenv(frontend::kFrameViewsVariable);
  ChildProcess child(pid);
  std::string id;
  ASSERT_TRUE(eventually([&] { return !(id = shown_window("Tarvolo Velt")).empty(); })) << "no game window";
  EXPECT_TRUE(eventually([&] { return fs::exists(folder.path() / "user" / "qv.orv.us.z64"); }))
      << "the cartridge was not installed";
  const auto read = [](const fs::path& path) {
    std::ifstream stream(path);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  };
  const auto read_log = [&] { return read(log); };
  // The game starts 750 ms after the runtime, and only once the renderer is ready: its
  // first words (the guest heap's set-up) say the renderer's set-up is over. The guest's
  // own code is not complete yet: on this cartridge its boot may end the program. Until
  // then, and in any case, no set-up fails.
  EXPECT_TRUE(eventually([&] {
    return read(out).find("Initializing recomp heap") != std::string::npos || child.ended();
  })) << "neither the game's boot nor the program's end";
  const std::string err = read_log();
  for (const char* failure : {"Unable to initialize graphics API", "Unable to find compatible graphics device",
                              "Failed to load dynamic libraries", "built without its renderer",
                              "An error has been encountered on startup", "Unable to open the display"}) {
    EXPECT_EQ(err.find(failure), std::string::npos) << failure << " in:\n" << err;
  }
  if (!child.ended()) {
    // Quit as a player would: the menu bar, File, Exit, each step once the game window's
    // frames show the one before taken. The boot may end the program first (also while
    // the screen is taken), on a fault of the guest code, which the program reports as
    // such.
    const fs::path shot = folder.path() / "synthetic_program.png";
    EXPECT_TRUE(screenshot(shot) || child.ended());
    platform::gui::FrameView seen;
    const auto shows = [&](const std::string& what, const std::function<bool(const platform::gui::FrameView&)>& ready) {
      const bool shown = eventually([&] {
        return child.ended() || (platform::testing::read_frame_view(views, "Tarvolo Velt", seen) && ready(seen));
      });
      if (!shown && !child.ended())
        ADD_FAILURE() << "the game window never showed " << what << "; last seen " << platform::testing::describe(seen);
      return shown && !child.ended();
    };
    // A click at (x, y) of the game window once a frame sees the mouse there, until a
    // frame took it.
    const auto click = [&](int x, int y) {
      xdotool({"mousemove", "--window", id, std::to_string(x), std::to_string(y)});
      if (!shows("the mouse at " + std::to_string(x) + ", " + std::to_string(y),
                 [&](const platform::gui::FrameView& v) { return v.mouse_x == x && v.mouse_y == y; }))
        return false;
      const uint64_t clicks = seen.clicks;
      xdotool({"click", "1"});
      return shows("a frame that took the click", [&](const platform::gui::FrameView& v) { return v.clicks > clicks; });
    };
    std::string unfocused;
    if (platform::testing::focus_window(id, &unfocused) == 0 && !child.ended())
      ADD_FAILURE() << "the game window: " << unfocused;
    xdotool({"key", "F1"});
    if (shows("its menu bar", [](const platform::gui::FrameView& v) { return v.value("menu bar") == "shown"; }) &&
        click(15, 9) && shows("the File menu", [](const platform::gui::FrameView& v) { return v.popup; }))
      click(30, kExitRow);
    const int status = child.exit_status();
    if (status != 0) {
      EXPECT_NE(read_log().find("Guest memory access outside mapped memory"), std::string::npos)
          << "exit status " << status << ":\n"
          << read_log();
    }
  } else {
    // The guest heap is set up by the game's start, which waits for the ready renderer.
    EXPECT_NE(read(out).find("Initializing recomp heap"), std::string::npos)
        << "the program ended before the game's boot:\n"
        << err;
  }
}

// Without a sound device the program says why in its message box, then ends with
// status 1. (ALSA with a configuration that names no device stands for a machine
// without sound.)
TEST(ProgramWindow, WithoutASoundDeviceTheReasonIsShownInTheMessageBox) {
  platform::testing::TempFolder folder;
  platform::testing::XvfbServer display(1600, 1200);
  ASSERT_TRUE(display.running()) << "Xvfb could not be started";
  const fs::path program = folder.path() / "TarvoloVelt";
  const fs::path cartridge = place_synthetic_program(program);
  const fs::path no_devices = folder.path() / "no_devices.conf";
  std::ofstream(no_devices).put('\n');
  const fs::path log = folder.path() / "stderr.txt";
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("ALSA_CONFIG_PATH", no_devices.c_str(), 1);
  const pid_t pid = start(
      {"/bin/sh", "-c", "exec \"$0\" \"$1\" 2>\"$2\" >/dev/null", program.string(), cartridge.string(), log.string()});
  unsetenv("ALSA_CONFIG_PATH");
  unsetenv("SDL_AUDIODRIVER");
  ChildProcess child(pid);
  const auto read_log = [&] {
    std::ifstream stream(log);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  };
  // The box is looked for again until it shows drawn: a window of the program's name
  // found while the game window is still being made (and not yet at its size) is not it.
  std::string box;
  const fs::path shot = folder.path() / "no_sound_device.png";
  ASSERT_TRUE(eventually([&] {
    if ((box = find_box("Tarvolo Velt")).empty())
      return false;
    const Geometry g = window_geometry(box);
    return screenshot(shot) && !dark(pixel_at(shot, g.x + 4, g.y + 4));
  })) << "no message box drawn\n"
      << read_log();
  std::string unfocused;
  ASSERT_NE(platform::testing::focus_window(box, &unfocused), 0u) << "the message box: " << unfocused;
  xdotool({"key", "Return"});
  EXPECT_EQ(child.exit_status(), 1);
  EXPECT_NE(read_log().find("SDL error opening audio device: "), std::string::npos) << read_log();
}

// Started in a folder where FIFOs stand at the temporary names of its start-up writes
// (the ROM copy's and the built-in pack's database's, as a write cut short by a crash
// could leave them): nothing waits in a FIFO's open, the program shows its window, and
// both files are written in full under their own names.
TEST(ProgramWindow, FifosAtTheTemporaryNamesOfItsStartUpWritesHoldNothingUp) {
  platform::testing::XvfbServer display(1280, 1024);
  ASSERT_TRUE(display.running()) << "Xvfb could not be started";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform::testing::TempFolder folder;
  const fs::path program = folder.path() / "TarvoloVelt";
  const fs::path cartridge = place_synthetic_program(program);
  const fs::path user = folder.path() / "user";
  const fs::path rom_copy = user / "qv.orv.us.z64", database = user / "builtin_textures" / "vyre.json";
  fs::create_directories(database.parent_path());
  for (const fs::path& written : {rom_copy, database}) {
    const fs::path temporary = written.string() + ".temp";
    ASSERT_EQ(::mkfifo(temporary.c_str(), 0600), 0) << temporary;
  }
  const fs::path log = folder.path() / "stderr.txt";
  const pid_t pid = start({"/bin/sh", "-c", "XDG_DATA_HOME=\"$3\" exec \"$0\" \"$1\" 2>\"$2\" >/dev/null",
                           program.string(), cartridge.string(), log.string(), (folder.path() / "data").string()});
  ChildProcess child(pid);
  const auto read = [](const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  };
  std::string window;
  EXPECT_TRUE(eventually([&] { return !(window = find_window("Tarvolo Velt")).empty() || child.ended(); }));
  EXPECT_FALSE(window.empty()) << "no game window:\n" << read(log);
  for (const fs::path& written : {rom_copy, database}) {
    EXPECT_EQ(fs::symlink_status(written).type(), fs::file_type::regular) << written;
    EXPECT_FALSE(fs::exists(fs::symlink_status(written.string() + ".temp"))) << written;
  }
  EXPECT_EQ(read(rom_copy), read(cartridge));
  EXPECT_EQ(read(database), frontend::kPackDatabaseText);
  child.send(SIGTERM);
  EXPECT_NE(child.exit_status(), -1) << "ended by a signal or not at all:\n" << read(log);
}

// With its ROM installed in its user folder and no display, the program says once, on
// standard error, that no display is available, and ends with status 1. Once it took the
// missing display for a graphics API that failed and said twice that Auto could not be
// initialized and that the GPU drivers should be brought up to date.
TEST(ProgramWindow, WithItsRomInstalledAndNoDisplayTheProgramSaysNoDisplayIsAvailable) {
  platform::testing::TempFolder folder;
  const fs::path program = folder.path() / "TarvoloVelt";
  const fs::path cartridge = place_synthetic_program(program);
  fs::create_directories(folder.path() / "user");
  fs::copy_file(cartridge, folder.path() / "user" / "qv.orv.us.z64");
  const fs::path data = folder.path() / "data";
  const platform::testing::ChildResult result = platform::testing::run_in_child([&] {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    std::_Exit(99);
  });
  EXPECT_EQ(result.exit_code, 1) << result.err;
  const std::string said = "no display is available";
  const size_t first = result.err.find(said);
  EXPECT_NE(first, std::string::npos) << result.err;
  EXPECT_EQ(result.err.find(said, first + 1), std::string::npos) << "said more than once:\n" << result.err;
  for (const char* wrong : {"Unable to initialize", "GPU drivers", "ROM selection window"})
    EXPECT_EQ(result.err.find(wrong), std::string::npos) << wrong << " in:\n" << result.err;
}

// Every file and folder the program reads at start-up, each in turn made the other
// kind (a folder where a file is read, a file where a folder is): the program says
// what it found, with the path, and goes on into the game's boot as it does without
// that file; only a built-in pack it cannot write ends the start, with its message.
// Nothing ends the process by an uncaught exception or a signal, and what stood there
// is left as it was.
enum class StartUpKind { Folder, File };
struct StartUpRow {
  const char* name;     // the case's name
  const char* entry;    // relative to the program's folder
  StartUpKind made;     // what the test puts there
  const char* message;  // what standard error says, after the path
  bool goes_on;         // whether the start reaches the game's boot
};
// By its name: the test's name in CTest stays the same from build to build.
void PrintTo(const StartUpRow& row, std::ostream* os) { *os << row.entry; }

// One program start each (a start takes seconds), so that the run starts them side by side.
class StartUpEntryTest : public ::testing::TestWithParam<StartUpRow> {};

TEST_P(StartUpEntryTest, EachStartUpFileOrFolderOfTheWrongKindIsReportedAndTheStartGoesOn) {
  const StartUpRow& row = GetParam();
  platform::testing::XvfbServer display(1280, 1024);
  ASSERT_TRUE(display.running()) << "Xvfb could not be started";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const auto read = [](const fs::path& path) {
    std::ifstream stream(path);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  };
  platform::testing::TempFolder folder;
  const fs::path program = folder.path() / "TarvoloVelt";
  const fs::path cartridge = place_synthetic_program(program);
  const fs::path entry = folder.path() / row.entry;
  fs::create_directories(entry.parent_path());
  if (row.made == StartUpKind::Folder)
    fs::create_directories(entry / "inside");
  else
    std::ofstream(entry) << "in place of a folder";
  const fs::path log = folder.path() / "stderr.txt";
  const fs::path out = folder.path() / "stdout.txt";
  const pid_t pid =
      start({"/bin/sh", "-c", "XDG_DATA_HOME=\"$4\" exec stdbuf -oL \"$0\" \"$1\" 2>\"$2\" >\"$3\"", program.string(),
             cartridge.string(), log.string(), out.string(), (folder.path() / "data").string()});
  ChildProcess child(pid);
  std::string message = row.message;
  if (const size_t at = message.find('@'); at != std::string::npos)
    message.replace(at, 1, entry.string());
  const auto booted = [&] { return read(out).find("Initializing recomp heap") != std::string::npos; };
  const auto reported = [&] { return read(log).find(message) != std::string::npos; };
  EXPECT_TRUE(eventually([&] { return (row.goes_on ? booted() : reported()) || child.ended(); }));
  // Past the point the row is about, the program is asked to quit as a player's
  // system would; its own boot on this cartridge may have ended it first.
  child.send(SIGTERM);
  EXPECT_NE(child.exit_status(), -1) << "ended by a signal or not at all:\n" << read(log);
  EXPECT_EQ(booted(), row.goes_on) << read(log);
  EXPECT_TRUE(reported()) << "no \"" << message << "\" in:\n" << read(log);
  EXPECT_EQ(read(log).find("terminate called"), std::string::npos) << read(log);
  EXPECT_EQ(fs::is_directory(entry), row.made == StartUpKind::Folder);
  if (row.made == StartUpKind::Folder)
    EXPECT_TRUE(fs::is_directory(entry / "inside"));
  else
    EXPECT_EQ(read(entry), "in place of a folder");
}

INSTANTIATE_TEST_SUITE_P(
    ProgramWindow, StartUpEntryTest,
    ::testing::Values(
        StartUpRow{"Settings", "user/velt_settings.json", StartUpKind::Folder,
                   "Could not load Velt settings: @: it is a folder, not a file", true},
        StartUpRow{"Saves", "user/saves", StartUpKind::File, "[WARN] Could not create the save folder @: ", true},
        StartUpRow{"Mods", "user/mods", StartUpKind::File, "[WARN] Could not create the folder @: ", true},
        StartUpRow{"ModConfig", "user/mod_config", StartUpKind::File, "[WARN] Could not create the folder @: ", true},
        StartUpRow{"ModList", "user/mods.json", StartUpKind::Folder, "[WARN] @ is not a file; it is not read.", true},
        StartUpRow{"RendererData", "data/vyre", StartUpKind::File,
                   "[WARN] The renderer's data folder @ cannot be used (", true},
        StartUpRow{"Textures", "user/textures", StartUpKind::File, "", true},
        StartUpRow{"BuiltinTextures", "user/builtin_textures", StartUpKind::File,
                   "Tarvolo Velt could not prepare its built-in texture pack.", false}),
    [](const ::testing::TestParamInfo<StartUpRow>& param) { return std::string(param.param.name); });

}  // namespace

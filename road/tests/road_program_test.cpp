// The program itself, registered for the road's cartridge (with its sound archive),
// started under Xvfb with that image: the game's own code runs from its entry in the
// program's window, its audio lists into the program's audio output, keys pressed
// through the X server reach it as the pad's buttons (each held from the picture of
// the stop that waits for it to the next stop's, its going down and up each waited for
// in the game's controller reads, which the program's frame views show), and the
// screen shows each stop of the road the program reaches, from the logos through the
// title and the file select's new file into its room. The screen is read straight from the server's
// memory (Xvfb's frame-buffer file), so that a picture the game holds for a moment only
// is seen however busy the machine, and read again until two reads agree, so that a
// picture the server is still writing is not taken for one; each stop's picture is
// kept as a PNG file (under VELT_SCREENSHOT_DIR when it is set).

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/frame_views_aid.h"
#include "frontend/input_settings.h"
#include "frontend/retrace_rate.h"
#include "game_picture.h"
#include "platform/testing/frame_views.h"
#include "platform/testing/keyboard_focus.h"
#include "platform/testing/temp_folder.h"
#include "platform/testing/xvfb_server.h"
#include "program_keys.h"
#include "program_screen.h"
#include "program_stops.h"
#include "road/road_cartridge.h"
#include "road/road_file_menu.h"
#include "road/road_messages.h"
#include "synthetic_program.h"
#include "window_tools.h"

namespace {

namespace fs = std::filesystem;
using namespace frontend::testing;
using namespace frontend::testing::program_road;

// The screen a stop was seen on, kept as a PNG file beside the test's files, and under
// VELT_SCREENSHOT_DIR when it is set. The conversion runs beside the test, which goes
// on reading the screen (the road goes on meanwhile), until `kept` waits for it.
class KeptPicture {
 public:
  KeptPicture(const ScreenImage& screen, const fs::path& folder, const std::string& name)
      : png_(folder / (name + ".png")), converting_(start_conversion(screen, folder / (name + ".xwd"), png_)) {}

  // Whether the file was made.
  bool kept() {
    if (converting_.exit_status() != 0)
      return false;
    if (const char* keep = std::getenv("VELT_SCREENSHOT_DIR"); keep != nullptr) {
      std::error_code error;
      fs::copy_file(png_, fs::path(keep) / png_.filename(), fs::copy_options::overwrite_existing, error);
    }
    return true;
  }

 private:
  static pid_t start_conversion(const ScreenImage& screen, const fs::path& xwd, const fs::path& png) {
    std::ofstream(xwd, std::ios::binary)
        .write(reinterpret_cast<const char*>(screen.bytes().data()),
               static_cast<std::streamsize>(screen.bytes().size()));
    return start({"convert", "xwd:" + xwd.string(), png.string()});
  }

  fs::path png_;
  ChildProcess converting_;
};

// A screen read while the server writes a picture into it, row by row: the rows of the
// picture before above the new one's. Each case is what successive reads of the screen
// return; the picture taken is the one two reads in a row agree on.
TEST(ProgramScreen, AReadThatSpansTheServersWriteIsNotTakenForThePicture) {
  using Bytes = std::vector<uint8_t>;
  const Bytes logo = {0xE7, 0xE7, 0xF8, 0xE7}, room = {0x00, 0x00, 0x46, 0x29};
  const Bytes logo_over_room = {0xE7, 0xE7, 0x46, 0x29};
  struct Case {
    const char* name;
    std::vector<Bytes> reads;
    Bytes picture;
  } const cases[] = {
      {"a screen at rest", {room, room}, room},
      {"a read while the room is written over the logo", {logo_over_room, room, room}, room},
      {"the write begun after the first read", {logo, logo_over_room, room, room}, room},
      {"the screen back at the logo", {room, logo, logo}, logo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    size_t next = 0;
    const Bytes taken = settled_bytes([&] { return c.reads[std::min(next++, c.reads.size() - 1)]; });
    EXPECT_EQ(taken, c.picture);
    EXPECT_EQ(next, c.reads.size()) << "reads taken";
  }
}

TEST(ProgramWindow, OnTheRoadCartridgeTheProgramGoesFromTheLogosAndTheTitleThroughTheFileSelectIntoTheRoom) {
  const std::vector<Stop> stops = road_stops();
  for (const Stop& stop : stops)
    ASSERT_TRUE(stop.press == nullptr || pad_input(stop.press) != nullptr)
        << "the program has no pad input " << stop.press;
  platform::testing::TempFolder folder;
  const fs::path screen_folder = folder.path() / "screen";
  fs::create_directories(screen_folder);
  platform::testing::XvfbServer display(kScreenWidth, kScreenHeight, screen_folder.string());
  ASSERT_TRUE(display.running()) << "Xvfb could not be started";
  const fs::path program = folder.path() / "TarvoloVelt";
  const fs::path cartridge = place_synthetic_program(program);
  const fs::path log = folder.path() / "stderr.txt";
  const fs::path views = folder.path() / "frame_views.txt";
  // The game's pictures drawn at its own 320 x 240 and scaled to the window: the probes
  // look at the middle of game pixels, and lavapipe draws a fraction of the pixels.
  fs::create_directories(folder.path() / "user");
  std::ofstream(folder.path() / "user" / "velt_settings.json") << R"({"graphics": {"resolution": "Original"}})";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Audio lists go to the audio-list interpreter: the cartridge holds no audio microcode.
  setenv("TARVOLO_AUDIO_RSP", "hle", 1);
  setenv(frontend::kRetraceRateVariable, std::to_string(kRetraceRate).c_str(), 1);
  setenv(frontend::kFrameViewsVariable, views.c_str(), 1);
  xdotool({"mousemove", std::to_string(kScreenWidth - 1), std::to_string(kScreenHeight - 1)});
  ChildProcess child(start(
      {"/bin/sh", "-c", "exec \"$0\" \"$1\" 2>\"$2\" >/dev/null", program.string(), cartridge.string(), log.string()}));
  unsetenv(frontend::kFrameViewsVariable);
  std::string window;
  ASSERT_TRUE(eventually([&] { return !(window = shown_window("Tarvolo Velt")).empty() || child.ended(); }) &&
              !window.empty())
      << "no game window:\n"
      << read_file(log);
  const Picture picture{window_geometry(window)};
  // Keys go to the window with the input focus; there is no window manager to give it.
  std::string unfocused;
  ASSERT_NE(platform::testing::focus_window(window, &unfocused), 0u) << "the game window: " << unfocused;

  const fs::path screen_file = screen_folder / "Xvfb_screen0";
  // Every picture the server shows, read as it is, until the last stop's or the
  // program's end: each stop is kept the first time a picture shows it, and its press
  // goes down then, to go up once a picture shows a later stop. The game holds each logo for a moment only whatever the
  // renderer does, so a program still building its pipelines on a busy machine may show a stop too late to be seen: the
  // program must show the stops that wait for a press and the last, and those it shows in their order. A stop is looked
  // for only once every one before it that waits for a press was seen, so that a picture the game has already left (the
  // screen trails the game by a few frames) is never taken for a later stop that looks
  // the same.
  std::vector<bool> seen(stops.size(), false);
  std::deque<KeptPicture> pictures;
  size_t next = 0;  // the first stop not passed
  std::string failure;
  const frontend::PadInput* held = nullptr;  // the press whose key is down
  ScreenImage last{{}};
  // One look at the screen: true once the road is over (its last stop seen, a failure, or
  // the program's end).
  const auto look = [&] {
    const ScreenImage& screen = last = read_screen(screen_file);
    for (size_t i = next; i < stops.size(); ++i) {
      if (mismatch(screen, picture, stops[i]).empty()) {
        seen[i] = true;
        next = i + 1;
        pictures.emplace_back(screen, folder.path(), stops[i].file);
        if (held != nullptr)
          failure = send_key(views, *std::exchange(held, nullptr), false);
        if (failure.empty() && stops[i].press != nullptr)
          failure = send_key(views, *(held = pad_input(stops[i].press)), true);
        if (!failure.empty()) {
          failure = "at " + std::string(stops[i].name) + ", " + failure;
          return true;
        }
        break;
      }
      if (stops[i].press != nullptr)
        break;  // the road cannot pass a stop that waits for a press unseen
    }
    return next == stops.size() || child.ended();
  };
  // Each stop has a whole wait of its own: on a busy machine the road as a whole may take
  // longer than one deadline, a stop that never comes does not.
  bool over = false;
  for (size_t passed = next; !over; passed = next)
    if (!eventually([&] { return (over = look()) || next != passed; }))
      break;
  if (held != nullptr)
    xdotool({"keyup", key_of(*held)});
  // The pictures are kept while the program ends, or before the test fails.
  const auto keep_pictures = [&] {
    for (KeptPicture& kept : pictures)
      EXPECT_TRUE(kept.kept());
  };
  if (!failure.empty()) {
    keep_pictures();
    FAIL() << failure << "\n" << read_file(log);
  }
  std::string missed;
  for (size_t i = 0; i < stops.size(); ++i) {
    if (seen[i])
      continue;
    if (stops[i].press != nullptr || i + 1 == stops.size()) {
      const bool kept = last.valid() && KeptPicture(last, folder.path(), "road_program_last").kept();
      keep_pictures();
      FAIL() << "the program never showed " << stops[i].name << ": the last picture's "
             << (last.valid() ? mismatch(last, picture, stops[i]) : "no screen")
             << (kept ? " (kept as road_program_last)" : "") << (child.ended() ? "; the program ended:\n" : "\n")
             << read_file(log);
    }
    missed += std::string(missed.empty() ? "" : ", ") + stops[i].name;
  }
  if (!missed.empty())
    std::printf("not seen (shown too briefly on this machine): %s\n", missed.c_str());
  child.send(SIGTERM);
  keep_pictures();
  EXPECT_NE(child.exit_status(), -1) << "ended by a signal or not at all:\n" << read_file(log);
}

}  // namespace

// The option windows in the program built for the tests (TarvoloVeltSynthetic), started
// under Xvfb with the road's cartridge: each of the four is opened from the menu bar with
// real input, one setting is changed through it, and the running program shows or
// applies the change (the picture, the audio it plays, what a key does) and keeps it
// where the window keeps it (the settings file, the texture dumps). Each step waits for
// the windows' frames to show that the one before was taken; the screenshots are kept
// in $VELT_SCREENSHOT_DIR when it is set.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontend/frame_views_aid.h"
#include "frontend/input_settings.h"
#include "frontend/retrace_rate.h"
#include "game_picture.h"
#include "platform/testing/keyboard_focus.h"
#include "platform/testing/temp_folder.h"
#include "platform/testing/xvfb_server.h"
#include "program_road_drive.h"
#include "program_screen.h"
#include "road/road_cartridge.h"
#include "synthetic_program.h"
#include "window_session.h"
#include "window_tools.h"

namespace {

namespace fs = std::filesystem;
namespace session = frontend::options::testing;
using frontend::testing::Picture;
using frontend::testing::program_road::Colour;
using frontend::testing::program_road::near;
using frontend::testing::program_road::RoadDrive;
using nlohmann::json;

constexpr int kScreenWidth = 1600, kScreenHeight = 1200;
// What a replacement texture is drawn in: a colour nothing on the road's screens has.
constexpr Colour kReplacementColour = {255, 0, 255};

// The intro's room, which stays until Start skips it: its floor, where the road's floor
// model's texture shows.
constexpr int kFloorPoints[][2] = {{60, 120}, {130, 185}};
// The road NPC's sprite on the intro room's floor.
constexpr Colour kSpriteColour = {255, 255, 0};
constexpr int kSpriteTop = 84, kSpriteBottom = 132, kSpriteLeftOf = 200, kSpriteRightOf = 300;

// The Graphics menu's Texture Replacement entry, below the first and a separator.
constexpr int kTextureReplacementEntryY = 52;

const frontend::PadInput& pad_input(const char* name) {
  return *std::find_if(frontend::kPadInputs.begin(), frontend::kPadInputs.end(),
                       [&](const frontend::PadInput& input) { return std::strcmp(input.name, name) == 0; });
}
int pad_row(const char* name) { return static_cast<int>(&pad_input(name) - frontend::kPadInputs.data()); }

// The screen as the server shows it, from a screenshot.
struct Screen {
  std::string rgb;  // 8-bit red, green and blue, row by row
  bool valid() const { return rgb.size() == size_t{kScreenWidth} * kScreenHeight * 3; }
  std::optional<Colour> at(int x, int y) const {
    if (!valid() || x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight)
      return std::nullopt;
    const size_t at = (size_t{static_cast<size_t>(y)} * kScreenWidth + static_cast<size_t>(x)) * 3;
    return Colour{static_cast<uint8_t>(rgb[at]), static_cast<uint8_t>(rgb[at + 1]), static_cast<uint8_t>(rgb[at + 2])};
  }
};

std::string describe(const std::optional<Colour>& colour) {
  if (!colour)
    return "nothing";
  return std::to_string((*colour)[0]) + ", " + std::to_string((*colour)[1]) + ", " + std::to_string((*colour)[2]);
}

// For each screen row across the sprite's game rows, where the floor gives way to the
// sprite from the left, in screen pixels from the picture's left edge.
std::vector<int> left_edges(const Screen& shown, const Picture& picture, const Colour& sprite) {
  const int scale = picture.x(1) - picture.x(0);
  const int left = picture.x(0) - scale / 2;
  std::vector<int> edges;
  for (int y = picture.y(kSpriteTop); y <= picture.y(kSpriteBottom); ++y) {
    for (int x = picture.x(kSpriteLeftOf); x < picture.x(kSpriteRightOf); ++x) {
      if (near(shown.at(x - 1, y), guest::testing::road::colour16(guest::testing::road::kRoomFloorTexel)) &&
          near(shown.at(x, y), sprite)) {
        edges.push_back(x - left);
        break;
      }
    }
  }
  return edges;
}

// The output SDL's disk audio driver writes: the device's 32-bit float samples, two
// channels, as they are played, at the pace of the device.
class PlayedAudio {
 public:
  explicit PlayedAudio(fs::path file) : file_(std::move(file)) {}
  const fs::path& file() const { return file_; }

  // The largest magnitude among the last `frames` frames played, and among the frames
  // before them: none while fewer than twice as many were played.
  std::optional<std::array<float, 2>> last_peaks(size_t frames) const {
    std::error_code error;
    const uintmax_t size = fs::file_size(file_, error);
    const size_t bytes = frames * kFrameBytes;
    if (error || size < 2 * bytes)
      return std::nullopt;
    std::vector<float> samples(2 * bytes / sizeof(float));
    std::ifstream stream(file_, std::ios::binary);
    stream.seekg(static_cast<std::streamoff>((size / kFrameBytes - 2 * frames) * kFrameBytes));
    stream.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(2 * bytes));
    if (stream.gcount() != static_cast<std::streamsize>(2 * bytes))
      return std::nullopt;
    const auto peak = [](auto first, auto last) {
      float largest = 0;
      for (auto it = first; it != last; ++it)
        largest = std::max(largest, std::fabs(*it));
      return largest;
    };
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    return std::array<float, 2>{peak(middle, samples.end()), peak(samples.begin(), middle)};
  }

 private:
  static constexpr size_t kFrameBytes = 2 * sizeof(float);
  fs::path file_;
};

// A tenth of a second at the device's rate: a song's square wave has its full swing in
// every such stretch.
constexpr size_t kPeakFrames = 4800;
// A steady sound: the same peak in the last stretch and the one before, and not silence.
std::optional<float> steady_peak(const PlayedAudio& audio) {
  const std::optional<std::array<float, 2>> peaks = audio.last_peaks(kPeakFrames);
  if (!peaks || (*peaks)[0] < 1e-4f || std::fabs((*peaks)[0] - (*peaks)[1]) > 0.01f * (*peaks)[0])
    return std::nullopt;
  return (*peaks)[0];
}

// The program on the road's cartridge, on a display of the test's own, with its option
// windows driven through the menu bar as a player would.
class ProgramOptionsTest : public ::testing::Test {
 protected:
  // Starts the program, with SDL's audio driver `audio_driver`, the console's retraces at
  // `retrace_rate` a second, and the game's picture at its own 320 x 240 (the probes look
  // at the middle of game pixels); waits until it shows the intro's room, then shows the
  // menu bar.
  void start_program(const char* audio_driver, int retrace_rate) {
    ASSERT_TRUE(display_.running()) << "Xvfb could not be started";
    const fs::path program = folder_.path() / "TarvoloVelt";
    const fs::path cartridge = frontend::testing::place_synthetic_program(program);
    fs::create_directories(user_folder());
    std::ofstream(user_folder() / "velt_settings.json") << R"({"graphics": {"resolution": "Original"}})";
    setenv("SDL_AUDIODRIVER", audio_driver, 1);
    setenv("SDL_DISKAUDIOFILE", audio_.file().c_str(), 1);
    // Audio lists go to the audio-list interpreter: the cartridge holds no audio microcode.
    setenv("TARVOLO_AUDIO_RSP", "hle", 1);
    setenv(frontend::kRetraceRateVariable, std::to_string(retrace_rate).c_str(), 1);
    setenv(frontend::kFrameViewsVariable, frames_.file().c_str(), 1);
    frontend::testing::xdotool({"mousemove", std::to_string(kScreenWidth - 1), std::to_string(kScreenHeight - 1)});
    child_ = std::make_unique<frontend::testing::ChildProcess>(
        frontend::testing::start({"/bin/sh", "-c", "exec \"$0\" \"$1\" 2>\"$2\" >/dev/null", program.string(),
                                  cartridge.string(), log_.string()}));
    unsetenv(frontend::kFrameViewsVariable);
    game_ = session::wait_for_window("Tarvolo Velt");
    ASSERT_FALSE(game_.id.empty()) << "no game window:\n" << frontend::testing::read_file(log_);
    picture_ = Picture{frontend::testing::window_geometry(game_.id)};
    ASSERT_NO_FATAL_FAILURE(focus_game());
    ASSERT_TRUE(shows_floor(kFloorColour, "intro_room"))
        << "the intro's room never showed; its floor showed " << describe(floor_seen_) << ":\n"
        << frontend::testing::read_file(log_);
    ASSERT_NO_FATAL_FAILURE(show_menu_bar(true));
  }

  // Keys go to the window with the input focus; there is no window manager to give it.
  void focus_game() {
    std::string unfocused;
    ASSERT_NE(platform::testing::focus_window(game_.id, &unfocused), 0u) << "the game window: " << unfocused;
  }

  // Shows or hides the menu bar with F1 in the game window, until its frames show it so.
  void show_menu_bar(bool shown) {
    ASSERT_NO_FATAL_FAILURE(focus_game());
    session::xdotool("key F1");
    ASSERT_TRUE(
        frames_.wait(game_.title, shown ? "the menu bar" : "no menu bar",
                     [shown](const session::FrameView& view) { return (view.value("menu bar") == "shown") == shown; }));
  }

  // The program runs until it is asked to quit, as a player's system would ask it: one
  // that ended by itself (on a message of the validation layer, say) fails the test.
  void TearDown() override {
    if (child_ == nullptr)
      return;
    EXPECT_FALSE(child_->ended()) << "the program ended by itself:\n" << frontend::testing::read_file(log_);
    child_->send(SIGTERM);
    EXPECT_EQ(child_->exit_status(), 0) << frontend::testing::read_file(log_);
  }

  fs::path user_folder() const { return folder_.path() / "user"; }

  // The screen, through a screenshot kept as `name` after the test's name.
  Screen screen(const std::string& name) const {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const fs::path png = shots_.path() / (test + "_" + name + ".png");
    if (!frontend::testing::screenshot(png))
      return {};
    return {frontend::testing::output_of({"convert", png.string(), "-depth", "8", "rgb:-"})};
  }

  // Until the screen holds `ready` (a screenshot kept as `name` shows the last look),
  // or the program ends.
  bool screen_shows(const std::string& name, const std::function<bool(const Screen&)>& ready) {
    return frontend::testing::eventually([&] { return ready(screen(name)) || child_->ended(); }) && !child_->ended();
  }

  // Until the intro room's floor shows in `colour` where its texture shows.
  bool shows_floor(const Colour& colour, const std::string& name) {
    return screen_shows(name, [&](const Screen& shown) {
      const Picture picture{frontend::testing::window_geometry(game_.id)};
      return std::all_of(std::begin(kFloorPoints), std::end(kFloorPoints), [&](const int(&point)[2]) {
        floor_seen_ = shown.at(picture.x(point[0]), picture.y(point[1]));
        return near(floor_seen_, colour);
      });
    });
  }

  // The option window titled `title`, once shown at its size.
  session::WindowPlace option_window(const std::string& title, int width, int height) {
    const session::WindowPlace window = session::wait_for_window(title);
    EXPECT_FALSE(window.id.empty()) << title << " did not open";
    EXPECT_EQ(window.width, width);
    EXPECT_EQ(window.height, height);
    return window;
  }

  bool closed(const std::string& title) {
    return session::within_seconds(session::kHangSeconds, [&] { return session::find_window(title).id.empty(); });
  }

  // The settings file once `written` holds for it.
  json settings_when(const std::function<bool(const json&)>& written) {
    json file;
    EXPECT_TRUE(session::within_seconds(session::kHangSeconds, [&] {
      std::ifstream stream(user_folder() / "velt_settings.json");
      file = json::parse(stream, nullptr, false);
      return file.is_object() && written(file);
    })) << file.dump();
    return file;
  }

  // Skips the intro with the key X names `key`, as Start: the key goes down in the game
  // window until the game's controller reads show Start held and the title screen shows
  // (the intro takes the press only in some of its steps), then up until they show it
  // let go.
  void skip_intro_with(const std::string& key) {
    const frontend::PadInput& start = pad_input("Start");
    const auto start_held = [&](bool held) {
      return frames_.wait(frontend::kGamePadView, held ? "Start held" : "Start let go",
                          [&](const session::FrameView& view) {
                            const std::string buttons = view.value("buttons");
                            return !buttons.empty() && ((std::stoul(buttons, nullptr, 16) & start.mask) != 0) == held;
                          });
    };
    ASSERT_NO_FATAL_FAILURE(focus_game());
    session::xdotool("keydown " + key);
    ASSERT_TRUE(start_held(true));
    const Colour logo = {guest::testing::road::kTitleLogoTexel[0], guest::testing::road::kTitleLogoTexel[1],
                         guest::testing::road::kTitleLogoTexel[2]};
    const bool title = screen_shows("title", [&](const Screen& shown) {
      const Picture picture{frontend::testing::window_geometry(game_.id)};
      return near(shown.at(picture.x(160), picture.y(70)), logo);
    });
    session::xdotool("keyup " + key);
    ASSERT_TRUE(title) << "no title screen after " << key;
    ASSERT_TRUE(start_held(false));
  }

  static constexpr Colour kFloorColour = guest::testing::road::colour16(guest::testing::road::kRoomFloorTexel);

  platform::testing::TempFolder folder_;
  platform::testing::TempFolder shots_;
  // The screen's memory, which the road's drive reads.
  fs::path screen_folder_ = [this] {
    const fs::path folder = shots_.path() / "screen";
    fs::create_directories(folder);
    return folder;
  }();
  fs::path screen_file_ = screen_folder_ / "Xvfb_screen0";
  platform::testing::XvfbServer display_{kScreenWidth, kScreenHeight, screen_folder_.string()};
  session::Frames frames_{shots_.path() / "frame_views.txt"};
  PlayedAudio audio_{shots_.path() / "played.raw"};
  fs::path log_ = shots_.path() / "stderr.txt";
  std::unique_ptr<frontend::testing::ChildProcess> child_;
  session::WindowPlace game_;
  Picture picture_;
  RoadDrive road_{frames_.file(), screen_file_, picture_, child_, shots_.path()};
  std::optional<Colour> floor_seen_;  // what the floor showed last
};

// Graphics Options, from the Graphics menu: the internal resolution "2x (640 x 480)"
// draws the game's picture at twice its own size, which the window shows at twice the
// detail: the road's NPC's slanted sprite, whose edges at the game's own 320 x 240 fall on
// the window's four-pixel grid of game pixels, has edges between them. The settings file
// keeps it.
TEST_F(ProgramOptionsTest, GraphicsOptionsDrawsThePictureAtTheChosenResolutionAndSavesIt) {
  ASSERT_NO_FATAL_FAILURE(start_program("dummy", 480));
  std::vector<int> edges;
  const auto sprite_edges = [&](const Screen& shown) {
    edges = left_edges(shown, {frontend::testing::window_geometry(game_.id)}, kSpriteColour);
    return edges.size() > 20;
  };
  const auto off_the_grid = [&] { return std::count_if(edges.begin(), edges.end(), [](int x) { return x % 4 != 0; }); };
  ASSERT_TRUE(screen_shows("graphics_original", sprite_edges)) << "no sprite on the floor";
  EXPECT_EQ(off_the_grid(), 0) << "at 320 x 240";
  ASSERT_TRUE(frames_.choose_in_menu(game_, session::kGraphicsMenuX, session::kFirstEntryY));
  const session::WindowPlace window = option_window("Graphics Options", 500, 500);
  ASSERT_FALSE(window.id.empty());
  // Internal resolution, its third entry.
  ASSERT_TRUE(
      frames_.choose_in_list(window, 313, 23, session::entry_y(14, 2), [&] { screen("graphics_resolution_list"); }));
  ASSERT_TRUE(frames_.click(window, 330, 431));  // Apply
  const json file = settings_when([](const json& f) { return f["graphics"]["resolution"] == "Original2x"; });
  EXPECT_EQ(file["graphics"]["aspectRatio"], "Original") << "the other lists as they were";
  ASSERT_TRUE(frames_.click(window, 428, 431));  // Close
  EXPECT_TRUE(closed("Graphics Options"));
  EXPECT_TRUE(screen_shows("graphics_2x", [&](const Screen& shown) {
    return sprite_edges(shown) && off_the_grid() > 0;
  })) << "every edge of the sprite still on the grid of 320 x 240";
}

// Controller Setup, from the Controls menu: Start's key box on the keyboard page takes P
// in place of Return, Apply keeps it in the settings file, and P then skips the intro
// as Start: the game's controller reads Start and the title screen shows. The console's
// retraces at their own rate: the title, which the game leaves for its demo after 480
// frames, then stays eight seconds, however slowly the screen is read.
TEST_F(ProgramOptionsTest, ControllerSetupBindsStartToANewKeyThatThenSkipsTheIntro) {
  ASSERT_NO_FATAL_FAILURE(start_program("dummy", 60));
  ASSERT_TRUE(frames_.choose_in_menu(game_, session::kControlsMenuX, session::kFirstEntryY));
  const session::WindowPlace window = option_window("Input Options", 540, 400);
  ASSERT_FALSE(window.id.empty());
  ASSERT_TRUE(frames_.click(window, 201, 26));  // the Keyboard tab
  ASSERT_TRUE(frames_.wait_shown(window.title, "page", "Keyboard"));
  const int start_row = pad_row("Start");
  ASSERT_TRUE(frames_.click(window, 293, 63 + 23 * start_row));  // Start's key box
  ASSERT_TRUE(frames_.wait_shown(window.title, "waiting", "Start"));
  std::string unfocused;
  ASSERT_NE(platform::testing::focus_window(window.id, &unfocused), 0u) << "Input Options: " << unfocused;
  session::xdotool("key p");
  ASSERT_TRUE(frames_.wait(window.title, "P bound to Start", [](const session::FrameView& view) {
    return view.value("waiting").empty() && view.value("Start") == "P";
  }));
  screen("controller_setup_start_bound");
  ASSERT_TRUE(frames_.click(window, 370, 333));  // Apply
  settings_when([&](const json& file) { return file["input"]["keyboard"][start_row] == SDL_SCANCODE_P; });
  ASSERT_TRUE(frames_.click(window, 468, 333));  // Close
  EXPECT_TRUE(closed("Input Options"));
  ASSERT_NO_FATAL_FAILURE(skip_intro_with("p"));
}

// Audio Options, from the Audio menu: the volume raised from 50 % to 100 % doubles the
// swing of the room's song as the program plays it, and the settings file keeps it.
// The console's retraces at their own rate: the device plays the song as it is made.
// The song is the file's room's, which plays for as long as the room stands: the
// title's plays only until the title times out into the demo (480 of the game's
// frames), and the row once raced that time.
TEST_F(ProgramOptionsTest, AudioOptionsDoublesTheVolumeOfTheSongAsItIsPlayedAndSavesIt) {
  ASSERT_NO_FATAL_FAILURE(start_program("disk", 60));
  // The menu bar leaves the top of the picture to the road's stops.
  ASSERT_NO_FATAL_FAILURE(show_menu_bar(false));
  ASSERT_EQ(road_.follow_road("the intro's room", "the file's room"), "") << frontend::testing::read_file(log_);
  std::optional<float> before;
  ASSERT_TRUE(frontend::testing::eventually([&] { return (before = steady_peak(audio_)).has_value(); }))
      << "no song played in the room";
  ASSERT_NO_FATAL_FAILURE(show_menu_bar(true));
  ASSERT_TRUE(frames_.choose_in_menu(game_, session::kAudioMenuX, session::kFirstEntryY));
  const session::WindowPlace window = option_window("Audio Options", 370, 250);
  ASSERT_FALSE(window.id.empty());
  // Volume, "100%".
  ASSERT_TRUE(frames_.choose_in_list(window, 245, 25, session::entry_y(16, 3), [&] { screen("audio_volume_list"); }));
  ASSERT_TRUE(frames_.click(window, 200, 187));  // Apply
  settings_when([](const json& file) { return file["audio"]["volumePercent"] == 100; });
  ASSERT_TRUE(frames_.click(window, 298, 187));  // Close
  EXPECT_TRUE(closed("Audio Options"));
  std::optional<float> after;
  EXPECT_TRUE(frontend::testing::eventually([&] {
    after = steady_peak(audio_);
    return after && std::fabs(*after - 2 * *before) < 0.02f * *before;
  })) << "the song's peak was "
      << *before << " before, last " << (after ? *after : 0.0f);
}

// Texture Replacement, from the Graphics menu: Dump Textures keeps the textures the
// intro's room draws as PNG files in the dumps folder; the floor's, drawn over in a colour
// of its own and put in the replacements folder under its name, shows on the floor once
// Live Texture Replacement is ticked.
TEST_F(ProgramOptionsTest, TextureReplacementDumpsTheFloorAndShowsItsReplacementLive) {
  ASSERT_NO_FATAL_FAILURE(start_program("dummy", 480));
  ASSERT_TRUE(frames_.choose_in_menu(game_, session::kGraphicsMenuX, kTextureReplacementEntryY));
  const session::WindowPlace window = option_window("Texture Replacement", 420, 260);
  ASSERT_FALSE(window.id.empty());
  ASSERT_TRUE(frames_.click(window, 81, 97));  // Dump Textures
  screen("texture_dumping");
  const fs::path dumps = user_folder() / "textures" / "dumps";
  fs::path floor;
  ASSERT_TRUE(frontend::testing::eventually([&] {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dumps, error)) {
      const frontend::testing::Pixel first = frontend::testing::pixel_at(entry.path(), 0, 0);
      if (entry.path().extension() == ".png" &&
          near(Colour{static_cast<uint8_t>(first.red), static_cast<uint8_t>(first.green),
                      static_cast<uint8_t>(first.blue)},
               kFloorColour)) {
        floor = entry.path();
        return true;
      }
    }
    return false;
  })) << "no dump of the floor's texture in "
      << dumps;
  const std::string size = frontend::testing::output_of({"identify", "-format", "%wx%h", floor.string()});
  const fs::path replacement = user_folder() / "textures" / "replacements" / floor.filename();
  ASSERT_EQ(frontend::testing::wait_exit(
                frontend::testing::start({"convert", "-size", size, "xc:#FF00FF", "PNG32:" + replacement.string()})),
            0);
  ASSERT_TRUE(frames_.click(window, 32, 30));  // Live Texture Replacement
  EXPECT_TRUE(shows_floor(kReplacementColour, "texture_replaced"))
      << "the floor's replacement never showed; it showed " << describe(floor_seen_);
  EXPECT_TRUE(fs::exists(floor)) << "the dump is kept";
}

}  // namespace

// Each option window opened from the menu bar (or its hot key) with real input
// events, each sent once the window's frames show that it took the one before,
// changed, applied, and checked in the settings file; a screenshot of each is kept in
// $VELT_SCREENSHOT_DIR when it is set.

#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "frontend/game_window.h"
#include "frontend/input_mapping.h"
#include "frontend/options/option_windows.h"
#include "frontend/settings.h"
#include "frontend/user_folder.h"
#include "platform/testing/keyboard_focus.h"
#include "platform/testing/temp_folder.h"
#include "recomp/game_status.h"
#include "window_session.h"

namespace frontend::options {
namespace {

using namespace testing;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

::testing::Environment* const own_display = ::testing::AddGlobalTestEnvironment(new OwnDisplay);

// Two controllers of SDL's own, standing in for pads.
void attach_virtual_controllers() {
  for (const char* name : {"PS5 Test Pad", "XBOX Test Pad"}) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    SDL_JoystickAttachVirtualEx(&desc);
  }
}

// The game window pumped every 8 ms as the runtime does, with two controllers. Every
// change of the input pause is written to `pause_log` with the milliseconds since the
// host started; the windows' frame views are kept in `frame_views`.
void run_host(const fs::path& program_folder, const fs::path& pause_log, const fs::path& frame_views) {
  platform::testing::keep_frame_views_in(frame_views);
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  // Programs the windows start by name (the folder opener) come from the test's folder only.
  setenv("PATH", (program_folder / "bin").c_str(), 1);
  override_program_folder(program_folder);
  load_settings();
  install_option_windows();
  zuvududezi::GraphicsHandle graphics = init_gfx_system();
  attach_virtual_controllers();
  open_game_window(graphics);
  std::thread([pause_log] {
    const Clock::time_point start = Clock::now();
    bool last = false;
    for (;;) {
      const bool now = input_paused.load();
      if (now != last) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        std::ofstream(pause_log, std::ios::app) << (now ? "paused " : "resumed ") << ms << "\n";
        last = now;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }).detach();
  while (!recomp::exit_requested()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(8));
    pump_gfx_events(graphics);
  }
}

class OptionWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "Xvfb could not be started";
    game_ = wait_for_window("Tarvolo Velt");
    ASSERT_FALSE(game_.id.empty()) << "no game window";
    std::string unfocused;
    ASSERT_NE(platform::testing::focus_window(game_.id, &unfocused), 0u) << "the game window: " << unfocused;
    xdotool("key F1");
    ASSERT_TRUE(frames_.wait_shown(game_.title, "menu bar", "shown"));
  }

  void choose(int menu_x, int entry_y) { ASSERT_TRUE(frames_.choose_in_menu(game_, menu_x, entry_y)); }

  void choose_in_list(const WindowPlace& window, int x, int y, int entry_y, const std::string& shot_name) {
    ASSERT_TRUE(frames_.choose_in_list(window, x, y, entry_y, [&] { shot(shot_name); }));
  }

  void click(const WindowPlace& window, int x, int y) { ASSERT_TRUE(frames_.click(window, x, y)); }

  json settings_file() const {
    std::ifstream stream(user_folder() / "velt_settings.json");
    return json::parse(stream, nullptr, false);
  }

  fs::path user_folder() const { return program_folder_ / "user"; }

  // The window titled `title`, once it shows at its size; a screenshot named `shot_name`.
  WindowPlace expect_window(const std::string& title, int width, int height, const std::string& shot_name) {
    const WindowPlace window = wait_for_window(title);
    EXPECT_FALSE(window.id.empty()) << title << " did not open";
    EXPECT_EQ(window.width, width);
    EXPECT_EQ(window.height, height);
    shot(shot_name);
    return window;
  }

  // The settings file once `written` holds for it.
  json settings_when(const std::function<bool(const json&)>& written) {
    json file;
    EXPECT_TRUE(within_seconds(kHangSeconds, [&] {
      file = settings_file();
      return file.is_object() && written(file);
    })) << file.dump();
    return file;
  }

  void shot(const std::string& name) { screenshot(shots_.path(), name); }

  // The open message box (any window titled like the game window but for it), or empty.
  std::string message_box() const { return find_other_window("Tarvolo Velt", game_.id); }
  std::string wait_for_message_box() const {
    std::string box;
    within_seconds(kHangSeconds, [&] { return !(box = message_box()).empty(); });
    return box;
  }
  // Presses the box's default button, until the box has answered, the `answered`th box
  // of the host's.
  void dismiss(const std::string& box, int answered) {
    std::string unfocused;
    ASSERT_NE(platform::testing::focus_window(box, &unfocused), 0u) << "the box: " << unfocused;
    xdotool("key Return");
    EXPECT_TRUE(frames_.wait_boxes_answered(answered));
  }

  platform::testing::TempFolder folder_;
  platform::testing::TempFolder shots_;
  // A program folder whose name no shell could take apart.
  fs::path program_folder_ = folder_.path() / "Velt's \"odd\" $(touch pwned) `x`\nfolder";
  bool made_ = fs::create_directories(program_folder_);
  fs::path pause_log_ = shots_.path() / "pause.log";
  Frames frames_{shots_.path() / "frames"};
  HostProcess host_{[this] { run_host(program_folder_, pause_log_, frames_.file()); }};
  WindowPlace game_;
};

TEST_F(OptionWindowsTest, GraphicsOptionsStoresTheChosenListsWindowed) {
  choose(kGraphicsMenuX, kFirstEntryY);
  const WindowPlace window = expect_window("Graphics Options", 500, 500, "graphics_options");
  ASSERT_FALSE(window.id.empty());
  // Aspect ratio, its second entry, "Expand to Window".
  choose_in_list(window, 313, 59, entry_y(50, 1), "graphics_aspect_list");
  // Internal resolution, its fourth entry, the display's own mode.
  choose_in_list(window, 313, 23, entry_y(14, 3), "graphics_resolution_list");
  click(window, 330, 431);  // Apply
  json file = settings_when([](const json& f) { return f["graphics"]["aspectRatio"] == "Expand"; });
  EXPECT_EQ(file["graphics"]["resolution"], "Manual");
  EXPECT_DOUBLE_EQ(file["graphics"]["resolutionMultiplier"].get<double>(), 5.0) << "1600 x 1200";
  EXPECT_EQ(file["graphics"]["windowMode"], "Windowed");
  EXPECT_EQ(file["graphics"]["refreshRateTarget"], 60);
  EXPECT_EQ(file["graphics"]["anisotropicFiltering"], 16);
  click(window, 428, 431);  // Close
  EXPECT_TRUE(within_seconds(kHangSeconds, [&] { return find_window("Graphics Options").id.empty(); }));
}

TEST_F(OptionWindowsTest, AudioOptionsStoresVolumeAndMute) {
  choose(kAudioMenuX, kFirstEntryY);
  const WindowPlace window = expect_window("Audio Options", 370, 250, "audio_options");
  ASSERT_FALSE(window.id.empty());
  choose_in_list(window, 245, 25, entry_y(16, 3), "audio_volume_list");  // Volume, "100%"
  click(window, 158, 62);                                                // Mute
  click(window, 200, 187);                                               // Apply
  json file = settings_when([](const json& f) { return f["audio"]["volumePercent"] == 100; });
  EXPECT_EQ(file["audio"]["muted"], true);
  EXPECT_EQ(file["audio"]["outputRate"], 48000);
  EXPECT_EQ(file["audio"]["bufferSamples"], 256);
}

TEST_F(OptionWindowsTest, InputOptionsCapturesABindableKeyAndAppliesTheKeyboardPage) {
  choose(kControlsMenuX, kFirstEntryY);
  const WindowPlace window = expect_window("Input Options", 540, 400, "input_gamepad_page");
  ASSERT_FALSE(window.id.empty());
  // The controller list, its second controller.
  choose_in_list(window, 307, 53, entry_y(44, 1), "input_controller_list");
  ASSERT_TRUE(frames_.wait_shown(window.title, "controller", "1"));
  shot("input_second_controller");
  click(window, 201, 26);  // the Keyboard tab
  ASSERT_TRUE(frames_.wait_shown(window.title, "page", "Keyboard"));
  click(window, 293, 63);  // the A Button's key box
  ASSERT_TRUE(frames_.wait_shown(window.title, "waiting", "A Button"));
  shot("input_key_waiting");
  // Print Screen cannot be bound: the box keeps waiting for Escape, which can.
  xdotool("key Print");
  ASSERT_TRUE(frames_.wait(window.title, "Print Screen refused", [](const FrameView& v) {
    return v.value("refused") == "1" && v.value("waiting") == "A Button";
  }));
  xdotool("key Escape");
  ASSERT_TRUE(frames_.wait(window.title, "Escape bound", [](const FrameView& v) {
    return v.value("waiting").empty() && v.value("A Button") == "Escape";
  }));
  // Five notches down end at the bottom of the page.
  ASSERT_TRUE(frames_.point_at(window, 250, 200));
  for (int notch = 0; notch < 5; ++notch)
    xdotool("click 5");
  ASSERT_TRUE(frames_.wait_shown(window.title, "scroll", "214"));
  shot("input_keyboard_scrolled");
  click(window, 32, 272);   // Mouse Click-To-Move, its top at 216 on the page
  click(window, 370, 333);  // Apply
  json file = settings_when([](const json& f) { return f["input"]["mouseClickToMove"] == true; });
  EXPECT_EQ(file["input"]["keyboard"][0], 41) << "Escape";
  EXPECT_EQ(file["input"]["keyboard"][1], 27) << "the B Button keeps X";
  EXPECT_EQ(file["input"]["preferredControllerIndex"], 1);
}

TEST_F(OptionWindowsTest, GamepadRebindAppliesAButtonAndTheKeysStillPending) {
  choose(kControlsMenuX, kFirstEntryY);
  const WindowPlace window = expect_window("Input Options", 540, 400, "input_before_rebind");
  ASSERT_FALSE(window.id.empty());
  click(window, 201, 26);  // the Keyboard tab
  click(window, 293, 63);  // the A Button's key box
  ASSERT_TRUE(frames_.wait_shown(window.title, "waiting", "A Button"));
  // Escape is captured for the A Button and left pending: this page's Apply is not
  // pressed.
  xdotool("key Escape");
  ASSERT_TRUE(frames_.wait(window.title, "Escape pending for the A Button", [](const FrameView& v) {
    return v.value("A Button") == "Escape" && v.value("pending") == "changed";
  }));
  click(window, 75, 26);  // the Gamepad tab
  ASSERT_TRUE(frames_.wait_shown(window.title, "page", "Gamepad"));
  click(window, 402, 123);  // Rebind
  const WindowPlace rebind = expect_window("Gamepad Rebind", 780, 560, "gamepad_rebind");
  ASSERT_FALSE(rebind.id.empty());
  // The A Button's list, its second entry.
  choose_in_list(rebind, 485, 255, entry_y(246, 1), "gamepad_rebind_list");
  ASSERT_TRUE(frames_.wait_shown(rebind.title, "A Button", "Button b"));
  click(rebind, 592, 493);  // Apply
  const json file = settings_when([](const json& f) { return f["input"]["gamepad"][0]["code"] == 1; });
  EXPECT_EQ(file["input"]["gamepad"][0]["kind"], "Button");
  EXPECT_EQ(file["input"]["keyboard"][0], 41) << "either Apply commits all that is pending";
}

TEST_F(OptionWindowsTest, OneShotDumpEndsAfterEightSecondsWhileABoxIsOpen) {
  xdotool("key F8");
  const WindowPlace window = expect_window("Texture Replacement", 420, 260, "texture_window");
  ASSERT_FALSE(window.id.empty()) << "F8 did not open the window";
  click(window, 81, 97);  // Dump Textures
  shot("texture_dumping");
  // Open Pelago Tool: the notice holds the main thread, in the click's frame.
  ASSERT_TRUE(frames_.press(window, 110, 139));
  const std::string notice = wait_for_message_box();
  ASSERT_FALSE(notice.empty()) << "no notice";
  shot("pelago_notice");
  std::string log;
  ASSERT_TRUE(within_seconds(kHangSeconds, [&] {
    std::ifstream stream(pause_log_);
    log.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    return log.find("resumed") != std::string::npos;
  })) << log;
  EXPECT_EQ(message_box(), notice) << "the notice was still open";
  long paused = -1, resumed = -1;
  ASSERT_EQ(std::sscanf(log.c_str(), "paused %ld\nresumed %ld", &paused, &resumed), 2) << log;
  EXPECT_GE(resumed - paused, 7990);
  EXPECT_LT(resumed - paused, 11000);
}

// Without the tool beside the program a box says so; with it, the tool starts with the
// user's folders. Each start first names the folders it lacks.
TEST_F(OptionWindowsTest, ThePelagoToolIsMissedAndThenStartedWithItsFolders) {
  xdotool("key F8");
  const WindowPlace window = expect_window("Texture Replacement", 420, 260, "texture_window_pelago");
  ASSERT_FALSE(window.id.empty()) << "F8 did not open the window";
  ASSERT_TRUE(frames_.press(window, 110, 139));  // Open Pelago Tool: no dumps folder yet
  const std::string notice = wait_for_message_box();
  ASSERT_FALSE(notice.empty()) << "no notice";
  dismiss(notice, 1);
  // No tool beside the program yet.
  const std::string missing = wait_for_message_box();
  ASSERT_FALSE(missing.empty());
  shot("pelago_missing");
  dismiss(missing, 2);
  EXPECT_EQ(message_box(), "") << "a third box";
  ASSERT_TRUE(frames_.press_taken(window));

  const fs::path tool = program_folder_ / "PelagoTool";
  std::ofstream(tool) << "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"${0%/*}/arguments\"\n";
  fs::permissions(tool, fs::perms::owner_all);
  ASSERT_TRUE(frames_.press(window, 110, 139));  // Open Pelago Tool: the folders are still missing
  const std::string second_notice = wait_for_message_box();
  ASSERT_FALSE(second_notice.empty());
  dismiss(second_notice, 3);
  const fs::path arguments = program_folder_ / "arguments";
  ASSERT_TRUE(within_seconds(kHangSeconds, [&] { return fs::exists(arguments) && fs::file_size(arguments) > 0; }));
  std::ifstream stream(arguments);
  std::vector<std::string> words;
  for (std::string word; std::getline(stream, word, '\0');)
    words.push_back(word);
  const fs::path user = user_folder();
  EXPECT_EQ(words, (std::vector<std::string>{"--user", user.string(), "--source", (user / "textures/dumps").string(),
                                             "--replacements", (user / "textures/replacements").string()}));
  EXPECT_FALSE(fs::exists(program_folder_ / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(OptionWindowsTest, OpenFolderSaysSoWithoutAFolderOpenerAndStartsOneWhenThereIs) {
  xdotool("key F8");
  const WindowPlace window = expect_window("Texture Replacement", 420, 260, "texture_window_open_folder");
  ASSERT_FALSE(window.id.empty());
  ASSERT_TRUE(frames_.press(window, 336, 97));  // Open Folder, with no xdg-open on the search path
  const std::string box = wait_for_message_box();
  ASSERT_FALSE(box.empty()) << "no word that the folder could not be opened";
  shot("open_folder_without_opener");
  dismiss(box, 1);
  EXPECT_EQ(message_box(), "") << "a second box";
  ASSERT_TRUE(frames_.press_taken(window));

  fs::create_directories(program_folder_ / "bin");
  const fs::path opener = program_folder_ / "bin" / "xdg-open";
  // Only the shell's own words: the search path holds nothing else.
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"${0%/*}/opened\"\n";
  fs::permissions(opener, fs::perms::owner_all);
  click(window, 336, 97);
  const fs::path opened = program_folder_ / "bin" / "opened";
  ASSERT_TRUE(within_seconds(kHangSeconds, [&] { return fs::exists(opened) && fs::file_size(opened) > 0; }));
  std::ifstream stream(opened);
  std::string folder;
  std::getline(stream, folder, '\0');
  EXPECT_EQ(folder, (user_folder() / "textures").string());
  EXPECT_TRUE(message_box().empty()) << "a box although the folder opened";
}

}  // namespace
}  // namespace frontend::options

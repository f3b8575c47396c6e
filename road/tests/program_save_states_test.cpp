// Save states in the program built for the tests (TarvoloVeltSynthetic), started under
// Xvfb with the road's cartridge, its renderer on the validation layer and its sound
// on SDL's disk driver: states saved through the File menu at several moments of the
// road (the intro's room, the file select, the room standing, walking and with the
// pause open) and loaded again through it, in the session that saved them and in the
// next, at other moments and over states of other moments, and at the logos at the
// console's own rate, where the game's first steps wait for the renderer's start. Every
// save and every load is taken within a few game frames of its request (within its
// request's frames at the logos), the game standing for it no longer than a try may hold
// a frame (recomp/state_bounds.h), as the program's frame views count them, and the test
// drives the game by its steps and pictures, never by the time a key is held. After every load the screen shows the
// state's moment and the game answers the pad as it did there: in the room the player walks (the picture moves under
// the held stick) and Start opens the pause, in the pause Start closes it, at the file select A opens the name page, in
// the intro Start skips to the title. A request that waits shows a notice of what it waits for over the game going on,
// the menu drawn closed until its box. The program lives on throughout, restarted from its File menu too, and says
// nothing of a state it could not load or a function it could not find.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/frame_views_aid.h"
#include "frontend/retrace_rate.h"
#include "frontend/state_request_hold.h"
#include "game_picture.h"
#include "platform/testing/eventually.h"
#include "platform/testing/frame_views.h"
#include "platform/testing/keyboard_focus.h"
#include "platform/testing/process_stat.h"
#include "platform/testing/temp_folder.h"
#include "platform/testing/xvfb_server.h"
#include "program_file_menu.h"
#include "program_keys.h"
#include "program_road_drive.h"
#include "program_screen.h"
#include "program_stops.h"
#include "recomp/state_bounds.h"
#include "road/road_cartridge.h"
#include "road/road_pause_menu.h"
#include "synthetic_program.h"
#include "window_session.h"
#include "window_tools.h"

namespace {

namespace fs = std::filesystem;
namespace session = frontend::options::testing;
using namespace frontend::testing;
using namespace frontend::testing::program_road;

// The slots, one per moment.
enum Slot : int { kIntroSlot = 1, kFileSelectSlot = 2, kStandingSlot = 3, kWalkingSlot = 4, kPauseSlot = 5 };

// A state is taken within this many game frames of its request.
constexpr uint64_t kStateFrames = 3;
// The game runs at twice the console's rate here, not at the road's eight times: there
// the host, not the retraces, paces its steps and the renderer always has frames in
// flight, which a state waits out; a player's machine keeps up with the game's pace.
constexpr int kStatesRetraceRate = 120;
// The retrace rate of a session: the rows' twice the console's, or the console's own (the
// program sets none), at which a player meets the logos.
enum class Rate { kTwiceTheConsoles, kTheConsoles };

// Over the game window's top, the menu bar and under it the notice of a request that
// waits (frontend/wait_notice.h), down to this; over its top left, the File menu's
// submenus as wide as this right of their entries.
constexpr int kNoticeBottom = 64, kSubmenuWidth = 200;

// Of the game picture's pixels, one in every kSampleStep each way is compared, and the
// share that changed by more than the colour tolerance is the picture's movement. The
// held stick runs the player on: the camera follows it, the room's characters and the
// floor's edges move across the picture. A room that only plays its idle animations
// moves a few of them.
constexpr int kSampleStep = 4;
constexpr double kWalkedShare = 0.02;

// The pause menu at rest: its first tab's box in the tabs' colour, with its icon. Every
// tab shows on the road's file, so the first stands in the tab bar's first slot.
Stop pause_stop() {
  namespace road = guest::testing::road;
  const int slot = 0;
  const Colour icon = {road::kPauseIconTexel[0], road::kPauseIconTexel[1], road::kPauseIconTexel[2]};
  return {"the pause menu",
          "save_states_pause",
          {{static_cast<int>(road::pause_tab_centre_x(slot)), static_cast<int>(road::kPauseTabCentreY),
            road::colour16(road::kPauseTabTexel)},
           {static_cast<int>(road::pause_tab_icon_x(slot)), static_cast<int>(road::kPauseTabIconY), icon}}};
}

class ProgramSaveStates : public ::testing::Test {
 protected:
  // Starts session `number` of the program in the test's folder (the states of the
  // sessions before are in its user folder) at `rate` and waits for its window.
  void start_session(int number, Rate rate = Rate::kTwiceTheConsoles) {
    const fs::path program = folder_.path() / "TarvoloVelt";
    if (!fs::exists(program))
      cartridge_ = place_synthetic_program(program);
    fs::create_directories(folder_.path() / "user");
    std::ofstream(folder_.path() / "user" / "velt_settings.json") << R"({"graphics": {"resolution": "Original"}})";
    log_ = folder_.path() / ("stderr_" + std::to_string(number) + ".txt");
    views_ = folder_.path() / ("frame_views_" + std::to_string(number) + ".txt");
    frames_ = std::make_unique<session::Frames>(views_);
    boxes_ = 0;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (folder_.path() / "audio.raw").c_str(), 1);
    setenv("TARVOLO_AUDIO_RSP", "hle", 1);
    if (rate == Rate::kTwiceTheConsoles)
      setenv(frontend::kRetraceRateVariable, std::to_string(kStatesRetraceRate).c_str(), 1);
    else
      unsetenv(frontend::kRetraceRateVariable);
    setenv(frontend::kFrameViewsVariable, frames_->file().c_str(), 1);
    if (!request_hold_.empty())
      setenv(frontend::kHoldStateRequestsVariable, request_hold_.c_str(), 1);
    xdotool({"mousemove", std::to_string(kScreenWidth - 1), std::to_string(kScreenHeight - 1)});
    child_ = std::make_unique<ChildProcess>(start({"/bin/sh", "-c", "exec \"$0\" \"$1\" 2>\"$2\" >/dev/null",
                                                   program.string(), cartridge_.string(), log_.string()}));
    unsetenv(frontend::kFrameViewsVariable);
    unsetenv(frontend::kHoldStateRequestsVariable);
    game_ = session::wait_for_window("Tarvolo Velt");
    ASSERT_FALSE(game_.id.empty()) << "no game window:\n" << read_file(log_);
    picture_ = Picture{window_geometry(game_.id)};
    ASSERT_EQ(focus_game(), "");
  }

  // Ends the session with SIGTERM; the program has said nothing of a function it could
  // not find, and has refused `refused_loads` states at their frames.
  void end_session(size_t refused_loads = 0) {
    ASSERT_FALSE(child_->ended()) << "the program ended:\n" << read_file(log_);
    child_->send(SIGTERM);
    EXPECT_EQ(child_->exit_status(), 0) << read_file(log_);
    const std::string log = read_file(log_);
    EXPECT_EQ(log.find("Failed to find function"), std::string::npos) << log;
    EXPECT_EQ(count_of(log, "The queued save state was not loaded: "), refused_loads) << log;
  }

  // Restarts the program from the File menu: the program starts itself again in its
  // process, without the cartridge's path (it reads its copy in the user folder), and
  // its new run counts its steps from the first again. The kernel shows the new image
  // by its arguments (the cartridge's path no longer among them) once it runs, and no
  // thread of the old image is left then: with the old image's last views moved aside,
  // the views file holds the new image's alone, and the new image's first step shows
  // there.
  void restart_from_file_menu() {
    ASSERT_EQ(show_menu_bar(true), "");
    ASSERT_TRUE(frames_->choose_in_menu(game_, kFileMenuX, session::kFirstEntryY));
    std::string arguments;
    ASSERT_TRUE(eventually([&] {
                  arguments = kernel_arguments(child_->pid());
                  return (!arguments.empty() && arguments.find(cartridge_.string()) == std::string::npos) ||
                         child_->ended();
                }) &&
                !child_->ended())
        << "the program did not start again; its arguments were '" << arguments << "':\n"
        << read_file(log_);
    std::error_code error;
    fs::rename(frames_->file(), frames_->file().string() + ".before_the_restart", error);
    ASSERT_TRUE(eventually([&] { return road_.steps() > 0 || child_->ended(); }) && !child_->ended())
        << "the restarted program took no step:\n"
        << read_file(log_);
    game_ = session::wait_for_window("Tarvolo Velt");
    ASSERT_FALSE(game_.id.empty()) << "no window of the restarted program:\n" << read_file(log_);
    boxes_ = 0;
    picture_ = Picture{window_geometry(game_.id)};
    ASSERT_EQ(focus_game(), "");
  }

  // The arguments the kernel shows process `pid` run with, one space between two; empty
  // once it has ended.
  static std::string kernel_arguments(pid_t pid) {
    const std::optional<std::string> line =
        platform::testing::kernel_file_text("/proc/" + std::to_string(pid) + "/cmdline");
    std::string arguments = line.value_or("");
    if (!arguments.empty() && arguments.back() == '\0')
      arguments.pop_back();
    std::replace(arguments.begin(), arguments.end(), '\0', ' ');
    return arguments;
  }

  // Keys go to the window with the input focus; there is no window manager to give it.
  // Empty once the game window has it; else what the look for it saw.
  std::string focus_game() {
    std::string failure;
    platform::testing::focus_window(game_.id, &failure);
    return failure;
  }

  // Shows or hides the menu bar with F1, until a frame of the game window shows it so.
  // (The program takes the key: a box the program's main thread waits for, which holds
  // back the window's input, is answered and gone by then; see answer_box.)
  std::string show_menu_bar(bool shown) {
    const auto as_wanted = [&] {
      platform::gui::FrameView view;
      return platform::testing::read_frame_view(frames_->file(), game_.title, view) &&
             (view.value("menu bar") == "shown") == shown;
    };
    if (as_wanted())
      return {};
    if (std::string failure = focus_game(); !failure.empty())
      return failure;
    xdotool({"key", "F1"});
    if (eventually([&] { return as_wanted() || child_->ended(); }) && as_wanted())
      return {};
    road_.keep_screen("save_states_menu_bar");
    return std::string("the menu bar never ") + (shown ? "showed" : "hid") +
           (child_->ended() ? "; the program ended" : "");
  }

  // The share of the game picture's sampled pixels that differ between two screens.
  double moved_share(const ScreenImage& before, const ScreenImage& after) const {
    int samples = 0, moved = 0;
    for (int y = 0; y < 240; y += kSampleStep) {
      for (int x = 0; x < 320; x += kSampleStep) {
        const std::optional<Colour> a = before.at(picture_.x(x), picture_.y(y));
        const std::optional<Colour> b = after.at(picture_.x(x), picture_.y(y));
        ++samples;
        if (!a || !near(b, *a))
          ++moved;
      }
    }
    return static_cast<double>(moved) / samples;
  }

  // The stick held right until the picture has moved, then let go: whether it moved.
  std::string walk() {
    const ScreenImage before = road_.screen();
    const frontend::PadInput* right = pad_input("Stick Right");
    xdotool({"keydown", key_of(*right)});
    double share = 0.0;
    const bool walked = eventually([&] {
      share = moved_share(before, road_.screen());
      return share >= kWalkedShare || child_->ended();
    });
    xdotool({"keyup", key_of(*right)});
    if (walked && share >= kWalkedShare)
      return {};
    road_.keep_screen("save_states_walk");
    return "the picture never moved under the held stick (" + std::to_string(share) + " of it changed)";
  }

  // The room answers the pad: the player walks, Start opens the pause and closes it.
  std::string room_answers() {
    const Stop room = road_stop("the file's room");
    if (std::string failure = road_.wait_for(room); !failure.empty())
      return failure;
    if (std::string failure = walk(); !failure.empty())
      return failure;
    Stop field = room;
    field.press = "Start";
    Stop pause = pause_stop();
    pause.press = "Start";
    if (std::string failure = road_.press_into(field, pause); !failure.empty())
      return "Start in the room: " + failure;
    if (std::string failure = road_.press_into(pause, room); !failure.empty())
      return "Start in the pause: " + failure;
    return {};
  }

  // Opens the File menu's submenu at `entry_y`.
  std::string open_submenu(int entry_y, const std::string& submenu) {
    if (std::string failure = show_menu_bar(true); !failure.empty())
      return failure;
    const bool opened = frames_->click(game_, kFileMenuX, session::kMenuBarY) && frames_->wait_popup(game_, true) &&
                        frames_->click(game_, kFileEntryX, entry_y) &&
                        frames_->wait(game_.title, "the submenu " + submenu, [&](const session::FrameView& view) {
                          for (const auto& [name, value] : view.shown) {
                            if (name == "open menu" && value == submenu)
                              return true;
                          }
                          return false;
                        });
    if (opened)
      return {};
    road_.keep_screen("save_states_menu");
    return "the submenu " + submenu + " could not be opened";
  }

  // Chooses slot `slot` of the submenu at `entry_y` of the File menu, answers the box
  // the command puts up, and hides the menu bar again. `chosen`, when given, runs once
  // the slot's press is made.
  std::string choose_slot(int entry_y, const std::string& submenu, int slot,
                          const std::function<void()>& chosen = nullptr) {
    if (std::string failure = open_submenu(entry_y, submenu); !failure.empty())
      return failure;
    return press_slot(entry_y, submenu, slot, chosen);
  }

  // The second half of choose_slot, with the submenu open.
  std::string press_slot(int entry_y, const std::string& submenu, int slot, const std::function<void()>& chosen) {
    if (!frames_->press(game_, kSlotX, entry_y + (slot - 1) * kMenuRow))
      return submenu + " slot " + std::to_string(slot) + " could not be pressed";
    if (chosen)
      chosen();
    if (std::string failure = answer_box(); !failure.empty())
      return failure + " for " + submenu + " slot " + std::to_string(slot);
    return show_menu_bar(false);
  }

  // Answers the next box the program puts up, its window given the input focus once
  // the server shows it (a box is named before it is mapped), and gives the game window
  // the focus again. A box the main thread waited for held back the game window's input
  // until the main thread went back to its frames: while the menu bar is shown, a frame
  // that sees the mouse where it was moved after the answer shows that it has.
  std::string answer_box() {
    if (!frames_->wait_shown("message box", "shown", std::to_string(++boxes_)))
      return "no box came";
    std::string unfocused;
    if (platform::testing::focus_window([] { return find_box("Tarvolo Velt"); }, &unfocused) == 0)
      return "the message box: " + unfocused;
    xdotool({"key", "Return"});
    if (!frames_->wait_boxes_answered(boxes_))
      return "the box was never answered";
    if (std::string failure = focus_game(); !failure.empty())
      return failure;
    platform::gui::FrameView game;
    if (platform::testing::read_frame_view(frames_->file(), game_.title, game) && game.value("menu bar") == "shown") {
      // Below the menu bar, over the picture, at a place other than the mouse's last.
      const int y = game_.height - 20, x = game.mouse_x == 40 && game.mouse_y == y ? 60 : 40;
      if (!frames_->point_at(game_, x, y))
        return "the game window took no input after the box";
    }
    return {};
  }

  // A value of the game steps' view, 0 before it shows one.
  uint64_t steps_view(const char* name) {
    const std::string shown = steps_view_text(name);
    return shown.empty() ? 0 : std::stoull(shown);
  }
  std::string steps_view_text(const char* name) {
    platform::gui::FrameView view;
    if (!platform::testing::read_frame_view(frames_->file(), frontend::kGameStepsView, view))
      return {};
    return view.value(name);
  }

  // The last state taken: most_state_frames_ game frames at most from its request, and
  // the game stood for it (from the begin of the step that took it) no longer than a try
  // may hold a frame, as the program measures its steps.
  std::string taken_soon(const std::string& what) {
    const uint64_t frames = steps_view("state frames");
    if (frames > most_state_frames_)
      return what + " was taken " + std::to_string(frames) + " game frames after its request";
    const std::string stood = steps_view_text("state stand ms");
    if (stood.empty())
      return what + ": the game steps' view shows no time of it";
    const double most =
        std::chrono::duration<double, std::milli>(recomp::kLongestTry + recomp::kLongestStandPastTry).count();
    if (std::stod(stood) > most)
      return what + " stood the game " + stood + " ms, longer than a try may (" + std::to_string(most) +
             " ms; its three steps before the request " + steps_view_text("state pace ms") + " ms, the longest " +
             steps_view_text("state step ms") + " ms); it was taken " + steps_view_text("state ms") +
             " ms after its request";
    return {};
  }

  // Saves slot `slot`; `chosen` as choose_slot's.
  std::string save(int slot, const std::function<void()>& chosen = nullptr) {
    return saved(slot, choose_slot(kSaveStateY, "Save State...", slot, chosen));
  }

  // Whether the save of `slot` whose menu's work ended in `failure` is on the disk.
  std::string saved(int slot, std::string failure) {
    if (!failure.empty())
      return failure;
    if (std::string late = taken_soon("the save of slot " + std::to_string(slot)); !late.empty())
      return late;
    std::error_code error;
    const fs::path file = folder_.path() / "user" / "states" / ("slot" + std::to_string(slot) + ".qvvtstate");
    if (fs::file_size(file, error) <= 0x4000000 || error)
      return "slot " + std::to_string(slot) + " holds no whole state:\n" + read_file(log_);
    return {};
  }

  // The save states the game has loaded and saved so far, as its frame view shows them.
  uint64_t loaded_states() { return steps_view("loaded states"); }
  uint64_t saved_states() { return steps_view("saved states"); }

  // Loads `slot` and waits until the game has taken the state in.
  std::string load(int slot) {
    const uint64_t before = loaded_states();
    if (std::string failure = choose_slot(kLoadStateY, "Load State...", slot); !failure.empty())
      return failure;
    if (!eventually([&] { return loaded_states() > before || child_->ended(); }) || child_->ended())
      return "the game never took in slot " + std::to_string(slot);
    return taken_soon("the load of slot " + std::to_string(slot));
  }

  // Loads `slot` and checks that the game answers as at the slot's moment.
  void load_and_check(int slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    ASSERT_EQ(load(slot), "") << read_file(log_);
    std::string failure;
    switch (slot) {
      case kIntroSlot:
        failure = road_.follow_road("the intro's room", "the title screen");
        break;
      case kFileSelectSlot:
        failure = road_.follow_road("the file menu", "the name page");
        break;
      case kPauseSlot: {
        Stop pause = pause_stop();
        pause.press = "Start";
        failure = road_.wait_for(pause);
        if (failure.empty())
          failure = road_.press_into(pause, road_stop("the file's room"));
        if (failure.empty())
          failure = walk();
        break;
      }
      default:
        failure = room_answers();
    }
    ASSERT_EQ(failure, "") << read_file(log_);
    ASSERT_FALSE(child_->ended()) << read_file(log_);
  }

  void save_along_the_road();

  // A moment of the game as the screen shows it: the game picture's sampled pixels
  // (one in every kSampleStep each way), and which of them stay the same over a few of
  // its pictures (an idle animation moves the others).
  struct Moment {
    std::string name;
    std::vector<std::optional<Colour>> samples;
    std::vector<bool> still;
  };
  // Until the game has gone `count` steps on (or has ended).
  void pass_steps(uint64_t count) {
    const uint64_t until = road_.steps() + count;
    eventually([&] { return road_.steps() >= until || child_->ended(); });
  }
  std::vector<std::optional<Colour>> samples(const ScreenImage& screen) const {
    std::vector<std::optional<Colour>> out;
    for (int y = 0; y < 240; y += kSampleStep) {
      for (int x = 0; x < 320; x += kSampleStep)
        out.push_back(screen.at(picture_.x(x), picture_.y(y)));
    }
    return out;
  }
  // The moment the screen shows now, over kMomentPictures pictures kMomentSteps game
  // steps apart.
  Moment moment(const std::string& name) {
    constexpr int kMomentPictures = 6;
    constexpr uint64_t kMomentSteps = 5;
    Moment m{name, samples(road_.screen()), {}};
    m.still.assign(m.samples.size(), true);
    for (int i = 1; i < kMomentPictures; ++i) {
      pass_steps(kMomentSteps);
      const std::vector<std::optional<Colour>> again = samples(road_.screen());
      for (size_t s = 0; s < again.size(); ++s)
        m.still[s] = m.still[s] && m.samples[s] && near(again[s], *m.samples[s]);
    }
    return m;
  }
  // A picture's samples, one pixel each, kept as a PNG file as keep_screen keeps screens.
  void keep_samples(const std::string& name, const std::vector<std::optional<Colour>>& picture) {
    const fs::path ppm = folder_.path() / (name + ".ppm"), png = folder_.path() / (name + ".png");
    {
      std::ofstream out(ppm, std::ios::binary);
      out << "P6\n" << 320 / kSampleStep << " " << 240 / kSampleStep << "\n255\n";
      for (const std::optional<Colour>& c : picture) {
        const Colour shown = c.value_or(Colour{255, 0, 255});
        out.write(reinterpret_cast<const char*>(shown.data()), 3);
      }
    }
    if (wait_exit(start({"convert", ppm.string(), png.string()})) != 0)
      return;
    if (const char* keep = std::getenv("VELT_SCREENSHOT_DIR"); keep != nullptr) {
      std::error_code error;
      fs::copy_file(png, fs::path(keep) / png.filename(), fs::copy_options::overwrite_existing, error);
    }
  }

  // Waits until the picture stands: two screens kStandSteps game steps apart that differ
  // in no more of their samples than an idle animation moves. A moment the test saves to
  // film its load is one at rest, so that the pictures the loaded game shows at first are
  // the moment's as the test learns it after the save.
  std::string stand() {
    constexpr uint64_t kStandSteps = 20;
    std::optional<ScreenImage> before;
    double share = 1.0;
    if (eventually([&] {
          const ScreenImage now = road_.screen();
          if (before && before->valid() && now.valid() && (share = moved_share(*before, now)) < kWalkedShare)
            return true;
          before = now;
          pass_steps(kStandSteps);
          return child_->ended();
        }) &&
        !child_->ended())
      return {};
    road_.keep_screen("save_states_stand");
    return "the picture never stood (" + std::to_string(share) + " of it moved between two screens)";
  }

  // The places of the screen a film leaves out: the menu bar with the notice under it
  // (a load whose file takes a while to read shows one), the File menu with its submenus
  // over the window's top left, and the box the command puts up.
  struct Area {
    int x, y, width, height;
    bool holds(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
  };
  // The File menu's pop-up, in the game window's coordinates: a point of its background
  // right of its first entry's text, and its top (the first entry and the separator below
  // it, which the mouse on a submenu's entry leaves as it is).
  static constexpr Area kFileMenuBackground{120, 30, 1, 1};
  static constexpr Area kFileMenuTop{6, 22, 124, 22};
  // How many of the moment's still samples that no area covers the picture misses.
  size_t misses(const std::vector<std::optional<Colour>>& picture, const Moment& m,
                const std::vector<Area>& left_out) const {
    size_t missed = 0, s = 0;
    for (int y = 0; y < 240; y += kSampleStep) {
      for (int x = 0; x < 320; x += kSampleStep, ++s) {
        const bool covered = std::any_of(left_out.begin(), left_out.end(),
                                         [&](const Area& a) { return a.holds(picture_.x(x), picture_.y(y)); });
        if (!covered && m.still[s] && !near(picture[s], *m.samples[s]))
          ++missed;
      }
    }
    return missed;
  }
  bool shows(const std::vector<std::optional<Colour>>& picture, const Moment& m,
             const std::vector<Area>& left_out) const {
    // A moment's edges may blend a sample or two differently from one picture to the next.
    constexpr size_t kStrayMisses = 8;
    return misses(picture, m, left_out) <= kStrayMisses;
  }

  // Runs the player right from the room into the enemy, the stick held until the screen
  // goes black as the encounter hands over to the battle (or shows the battle), then
  // waits for the battle's command menu.
  std::string run_into_the_battle() {
    constexpr double kBlackShare = 0.9;
    const std::string key = key_of(*pad_input("Stick Right"));
    const Stop battle = battle_command_menu();
    if (std::string failure = focus_game(); !failure.empty())
      return failure;
    xdotool({"keydown", key});
    const bool handed_over = eventually([&] {
      const ScreenImage shown = road_.screen();
      if (!shown.valid())
        return child_->ended();
      const std::vector<std::optional<Colour>> picture = samples(shown);
      const auto black = std::count_if(picture.begin(), picture.end(), [](const std::optional<Colour>& c) {
        return near(c, Colour{0, 0, 0});
      });
      return black >= kBlackShare * static_cast<double>(picture.size()) || mismatch(shown, picture_, battle).empty() ||
             child_->ended();
    });
    xdotool({"keyup", key});
    if (!handed_over || child_->ended())
      return "the player never ran into the battle" + std::string(child_->ended() ? "; the program ended" : "");
    return road_.wait_for(battle);
  }

  // Loads `slot`, whose state holds moment `restored`, over the moment the screen shows
  // now (`left`), filming the screen from the slot's press until the game has gone
  // kFilmSteps steps on from the load: every picture is to show one of the two moments,
  // and the last the restored one.
  std::string load_filmed(int slot, const Moment& left, const Moment& restored) {
    constexpr uint64_t kFilmSteps = 30;
    const uint64_t before = loaded_states();
    std::vector<std::vector<std::optional<Colour>>> film;
    std::vector<bool> taken;  // whether the load was taken before each picture was sampled
    if (std::string failure = open_submenu(kLoadStateY, "Load State..."); !failure.empty())
      return failure;
    std::vector<Area> left_out = {{game_.x, game_.y, game_.width, kNoticeBottom},
                                  {game_.x, game_.y, kSlotX + kSubmenuWidth, kLoadStateY + 6 * kMenuRow}};
    std::string failure = press_slot(kLoadStateY, "Load State...", slot, [&] {
      uint64_t until = 0;
      eventually([&] {
        taken.push_back(loaded_states() > before);
        film.push_back(samples(road_.screen()));
        if (until == 0 && loaded_states() > before)
          until = road_.steps() + kFilmSteps;
        return (until != 0 && road_.steps() >= until) || child_->ended();
      });
      if (const std::string box = find_box("Tarvolo Velt"); !box.empty()) {
        const Geometry g = window_geometry(box);
        left_out.push_back({g.x, g.y, g.width, g.height});
      }
    });
    if (!failure.empty())
      return failure;
    if (loaded_states() <= before)
      return "the game never took in slot " + std::to_string(slot);
    if (std::string late = taken_soon("the load of slot " + std::to_string(slot)); !late.empty())
      return late;
    for (size_t i = 0; i < film.size(); ++i) {
      if (!shows(film[i], left, left_out) && !shows(film[i], restored, left_out)) {
        keep_samples("save_states_neither_moment", film[i]);
        keep_samples("save_states_neither_moment_left", left.samples);
        keep_samples("save_states_neither_moment_restored", restored.samples);
        return "picture " + std::to_string(i + 1) + " of " + std::to_string(film.size()) + " filmed from the load of " +
               restored.name + " over " + left.name + (taken[i] ? ", after" : ", before") +
               " the load was taken, shows neither (" + std::to_string(misses(film[i], left, left_out)) + " and " +
               std::to_string(misses(film[i], restored, left_out)) + " of their still samples differ)";
      }
    }
    if (film.empty() || !shows(film.back(), restored, left_out))
      return "the load of slot " + std::to_string(slot) + " never showed " + restored.name;
    return {};
  }

  // Saves the walking slot with the stick held: the player runs for a few of the game's
  // steps before the slot is pressed, and the stick goes up once the state is captured.
  // The game steps on meanwhile (the frame that takes a save stands only for its copy),
  // and the player runs on for as many steps as the click and the release take: the few
  // before the press keep it short of the room's enemy.
  std::string save_walking() {
    constexpr uint64_t kWalkSteps = 3;
    if (std::string failure = open_submenu(kSaveStateY, "Save State..."); !failure.empty())
      return failure;
    const std::string key = key_of(*pad_input("Stick Right"));
    const uint64_t before = saved_states();
    if (std::string failure = focus_game(); !failure.empty())
      return failure;
    xdotool({"keydown", key});
    pass_steps(kWalkSteps);
    std::string failure = press_slot(kSaveStateY, "Save State...", kWalkingSlot, [&] {
      eventually([&] { return saved_states() > before || child_->ended(); });
      xdotool({"keyup", key});
    });
    return saved(kWalkingSlot, failure);
  }

  static size_t count_of(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++count;
    return count;
  }

  // Slot `to` as slot `from` with its image of guest memory all zeros.
  std::string zeroed_copy(int from, int to) {
    const fs::path states = folder_.path() / "user" / "states";
    const fs::path source = states / ("slot" + std::to_string(from) + ".qvvtstate");
    const fs::path target = states / ("slot" + std::to_string(to) + ".qvvtstate");
    std::error_code error;
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
    if (error)
      return "slot " + std::to_string(from) + " could not be copied: " + error.message();
    std::fstream file(target, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(32);
    const std::vector<char> zeros(0x4000000, 0);
    file.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    return file ? std::string() : "slot " + std::to_string(to) + " could not be written";
  }

  // The pixels of `screen` in `area` of the game window (in the window's coordinates).
  std::vector<std::optional<Colour>> pixels_in(const ScreenImage& screen, const Area& area) const {
    std::vector<std::optional<Colour>> pixels;
    for (int y = area.y; y < area.y + area.height; ++y) {
      for (int x = area.x; x < area.x + area.width; ++x)
        pixels.push_back(screen.at(game_.x + x, game_.y + y));
    }
    return pixels;
  }
  // The share of `pixels` near `colour`.
  static double share_near(const std::vector<std::optional<Colour>>& pixels, const Colour& colour) {
    const auto count = std::count_if(pixels.begin(), pixels.end(), [&](const auto& c) { return near(c, colour); });
    return pixels.empty() ? 0.0 : static_cast<double>(count) / static_cast<double>(pixels.size());
  }
  // Whether `pixels` show a notice drawn over the picture: most of them its one light
  // background, and dark text on it.
  static bool shows_notice(const std::vector<std::optional<Colour>>& pixels) {
    constexpr double kBackgroundShare = 0.6, kTextShare = 0.02;
    std::map<Colour, size_t> counts;
    size_t dark = 0;
    for (const std::optional<Colour>& c : pixels) {
      if (!c)
        continue;
      ++counts[*c];
      dark += std::all_of(c->begin(), c->end(), [](uint8_t v) { return v < 100; }) ? 1 : 0;
    }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    if (most == counts.end() || pixels.empty())
      return false;
    const bool light = std::all_of(most->first.begin(), most->first.end(), [](uint8_t v) { return v > 200; });
    const double size = static_cast<double>(pixels.size());
    return light && most->second >= kBackgroundShare * size && dark >= kTextShare * size;
  }

  // The place of the wait's notice in the game window's last frame, once the frame drew
  // `text` as the notice; none when no frame did.
  std::optional<Area> notice_place(const std::string& text) {
    std::optional<Area> place;
    frames_->wait(game_.title, "the notice '" + text + "'", [&](const session::FrameView& view) {
      if (view.value("wait notice") != text)
        return false;
      std::istringstream at(view.value("wait notice place"));
      Area area{};
      if (at >> area.x >> area.y >> area.width >> area.height)
        place = area;
      return place.has_value();
    });
    return place;
  }

  // The File menu's pop-up drawn open with the submenu at `entry_y`: its background, as
  // the screen shows it right of its first entry's text; none when it never showed.
  std::optional<Colour> file_menu_background(int entry_y, const std::string& submenu) {
    if (!open_submenu(entry_y, submenu).empty())
      return std::nullopt;
    std::optional<Colour> background;
    const bool shown = eventually([&] {
      const ScreenImage screen = road_.screen();
      background = screen.at(game_.x + kFileMenuBackground.x, game_.y + kFileMenuBackground.y);
      return (background && std::all_of(background->begin(), background->end(), [](uint8_t v) { return v > 200; }) &&
              share_near(pixels_in(screen, kFileMenuTop), *background) > 0.8) ||
             child_->ended();
    });
    if (!shown || child_->ended())
      return std::nullopt;
    return background;
  }

  // Asks for slot `slot` of the submenu at `entry_y` with the requests held: within a
  // moment of the press the File menu is drawn closed and the notice `notice` drawn over
  // the picture under the menu bar, while the player walks behind it under the held
  // stick; once the hold lets go the request's box comes, the notice gone and the menu
  // drawn closed behind it. The box is answered.
  std::string ask_held(int entry_y, const std::string& submenu, int slot, const std::string& notice) {
    std::ofstream(request_hold_).put('1');
    const std::optional<Colour> menu = file_menu_background(entry_y, submenu);
    if (!menu)
      return "the File menu never showed with its submenu " + submenu;
    if (!frames_->press(game_, kSlotX, entry_y + (slot - 1) * kMenuRow))
      return submenu + " slot " + std::to_string(slot) + " could not be pressed";
    const std::optional<Area> place = notice_place(notice);
    if (!place)
      return "no frame drew the notice";
    if (!eventually([&] { return shows_notice(pixels_in(road_.screen(), *place)) || child_->ended(); }) ||
        child_->ended()) {
      road_.keep_screen("save_states_notice");
      return "the screen never showed the notice where its frame drew it";
    }
    if (share_near(pixels_in(road_.screen(), kFileMenuTop), *menu) > 0.05) {
      road_.keep_screen("save_states_menu_behind_notice");
      return "the File menu stayed drawn open while the request waited";
    }
    if (std::string failure = walk(); !failure.empty())
      return failure + " while the request waited";
    if (!shows_notice(pixels_in(road_.screen(), *place))) {
      road_.keep_screen("save_states_notice_walked");
      return "the notice went while the request waited";
    }
    fs::remove(request_hold_);
    if (!frames_->wait_shown("message box", "shown", std::to_string(boxes_ + 1)))
      return "no box came once the request went on";
    const bool closed = frames_->wait(game_.title, "the menu closed behind the box", [](const session::FrameView& v) {
      return v.value("menu bar") == "shown" && v.value("open menu").empty() && !v.popup &&
             v.value("wait notice").empty();
    });
    if (!closed)
      return "the frames behind the box showed the menu open or the notice";
    if (!eventually([&] {
          const ScreenImage screen = road_.screen();
          return (!shows_notice(pixels_in(screen, *place)) &&
                  share_near(pixels_in(screen, kFileMenuTop), *menu) < 0.05) ||
                 child_->ended();
        }) ||
        child_->ended()) {
      road_.keep_screen("save_states_behind_box");
      return "the screen showed the notice or the File menu behind the box";
    }
    return answer_box();
  }

  platform::testing::TempFolder folder_;
  fs::path screen_folder_ = [this] {
    const fs::path folder = folder_.path() / "screen";
    fs::create_directories(folder);
    return folder;
  }();
  platform::testing::XvfbServer display_{kScreenWidth, kScreenHeight, screen_folder_.string()};
  fs::path screen_file_ = screen_folder_ / "Xvfb_screen0";
  fs::path cartridge_ = folder_.path() / "cartridge.z64";
  fs::path log_;
  // The session's frame views, read as they come and through its windows.
  fs::path views_;
  std::unique_ptr<session::Frames> frames_;
  std::unique_ptr<ChildProcess> child_;
  session::WindowPlace game_;
  Picture picture_;
  RoadDrive road_{views_, screen_file_, picture_, child_, folder_.path()};
  int boxes_ = 0;
  // The file whose presence holds the state requests, when the session holds them
  // (frontend/state_request_hold.h).
  fs::path request_hold_;
  // The most game frames a state waits from its request: a few where the game steps at
  // its pace, all its request's where the renderer's start holds the game's first steps.
  uint64_t most_state_frames_ = kStateFrames;
};

// Session 1 saves a state at each moment of the road, from the intro's room into the
// room, the last back in the room with the pause closed again.
void ProgramSaveStates::save_along_the_road() {
  ASSERT_TRUE(display_.running()) << "Xvfb could not be started";
  ASSERT_NO_FATAL_FAILURE(start_session(1));
  ASSERT_EQ(road_.wait_for(road_stop("the intro's room")), "") << read_file(log_);
  ASSERT_EQ(save(kIntroSlot), "");
  ASSERT_EQ(road_.follow_road("the intro's room", "the file menu"), "") << read_file(log_);
  ASSERT_EQ(save(kFileSelectSlot), "");
  ASSERT_EQ(road_.follow_road("the file menu", "the file's room"), "") << read_file(log_);
  ASSERT_EQ(save(kStandingSlot), "");
  ASSERT_EQ(save_walking(), "");
  Stop field = road_stop("the file's room");
  field.press = "Start";
  ASSERT_EQ(road_.press_into(field, pause_stop()), "") << read_file(log_);
  ASSERT_EQ(save(kPauseSlot), "");
  Stop pause = pause_stop();
  pause.press = "Start";
  ASSERT_EQ(road_.press_into(pause, road_stop("the file's room")), "") << read_file(log_);
}

// The loads of the session that saved: each room state over the room, the file
// select's over the room and the room's over the file select.
TEST_F(ProgramSaveStates, StatesLoadedInTheSessionThatSavedThemLeaveTheGameAnsweringThePad) {
  ASSERT_NO_FATAL_FAILURE(save_along_the_road());
  for (const int slot : {kStandingSlot, kWalkingSlot, kPauseSlot, kStandingSlot, kFileSelectSlot, kStandingSlot})
    ASSERT_NO_FATAL_FAILURE(load_and_check(slot));
  EXPECT_EQ(loaded_states(), 6u);
  ASSERT_NO_FATAL_FAILURE(end_session());
}

// The loads of the next session: the file select's state while the intro plays (its
// menu never opened in this session), then the others over one another; once in a
// session started anew, once in the program restarted from the File menu.
TEST_F(ProgramSaveStates, StatesOfAnEarlierSessionLeaveTheGameAnsweringThePad) {
  ASSERT_NO_FATAL_FAILURE(save_along_the_road());
  ASSERT_NO_FATAL_FAILURE(end_session());
  ASSERT_NO_FATAL_FAILURE(start_session(2));
  ASSERT_EQ(road_.wait_for(road_stop("the intro's room")), "") << read_file(log_);
  for (const int slot : {kFileSelectSlot, kWalkingSlot, kPauseSlot, kIntroSlot, kStandingSlot})
    ASSERT_NO_FATAL_FAILURE(load_and_check(slot));
  EXPECT_EQ(loaded_states(), 5u);
  ASSERT_NO_FATAL_FAILURE(restart_from_file_menu());
  ASSERT_EQ(road_.wait_for(road_stop("the intro's room")), "") << read_file(log_);
  for (const int slot : {kFileSelectSlot, kPauseSlot, kWalkingSlot})
    ASSERT_NO_FATAL_FAILURE(load_and_check(slot));
  EXPECT_EQ(loaded_states(), 3u);
  ASSERT_NO_FATAL_FAILURE(end_session());
}

// A state the load refuses at its frames: the room's state with its image of guest
// memory all zeros, its header and trailer as written. The game's frames try it and
// refuse it in a box of their own; once it is answered the game goes on as it was: in
// the room the player walks, Start opens the pause and closes it, each key waited for
// through the game's controller reads. Twice, the second refusal over the first.
TEST_F(ProgramSaveStates, ALoadRefusedAtItsFramesLeavesTheGameAnsweringThePad) {
  ASSERT_TRUE(display_.running()) << "Xvfb could not be started";
  ASSERT_NO_FATAL_FAILURE(start_session(1));
  ASSERT_EQ(road_.follow_road("the intro's room", "the file's room"), "") << read_file(log_);
  ASSERT_EQ(save(kStandingSlot), "");
  ASSERT_EQ(zeroed_copy(kStandingSlot, kWalkingSlot), "");
  for (int refusal = 1; refusal <= 2; ++refusal) {
    SCOPED_TRACE("refusal " + std::to_string(refusal));
    ASSERT_EQ(choose_slot(kLoadStateY, "Load State...", kWalkingSlot), "");
    ASSERT_EQ(answer_box(), "") << read_file(log_);
    ASSERT_EQ(room_answers(), "") << read_file(log_);
  }
  EXPECT_EQ(loaded_states(), 0u);
  ASSERT_NO_FATAL_FAILURE(end_session(2));
}

// Loads across moments, filmed: from the battle's command menu to the room standing and
// back, from the pause to the room, from the file select to the room, and from the room
// to the title and from the title to the battle, whose two frame buffers are two of the
// title's three. Every picture on the screen from the load's request until the loaded
// moment stands is one of the two moments, never the renderer's pictures of the moment
// left behind drawn over, the state's memory shown as a picture, or a black one. The
// battle comes as the player runs from the room into its enemy; the title is saved as
// soon as it shows, and its state loaded is left before the title's wait for a press
// runs out. The room is saved once its status bar has slid in, as the game does when
// the player stands a while: saved sooner, the room left at a later load showed the bar
// coming in, a picture of neither moment as the room was learnt.
TEST_F(ProgramSaveStates, EveryPictureALoadShowsIsTheMomentItLeavesOrTheOneItRestores) {
  enum : int { kFileSelect = 1, kRoom = 2, kPause = 3, kBattle = 4, kTitle = 5 };
  ASSERT_TRUE(display_.running()) << "Xvfb could not be started";
  ASSERT_NO_FATAL_FAILURE(start_session(1));
  ASSERT_EQ(road_.follow_road("the intro's room", "the title screen"), "") << read_file(log_);
  ASSERT_EQ(save(kTitle), "");
  const Moment title = moment("the title screen");
  ASSERT_EQ(road_.follow_road("the title screen", "the file menu"), "") << read_file(log_);
  ASSERT_EQ(stand(), "");
  ASSERT_EQ(save(kFileSelect), "");
  const Moment file_select = moment("the file select");
  ASSERT_EQ(road_.follow_road("the file menu", "the file's room"), "") << read_file(log_);
  ASSERT_EQ(road_.wait_for(room_with_its_status_bar()), "") << read_file(log_);
  ASSERT_EQ(stand(), "");
  ASSERT_EQ(save(kRoom), "");
  const Moment room = moment("the room");
  Stop field = road_stop("the file's room");
  field.press = "Start";
  ASSERT_EQ(road_.press_into(field, pause_stop()), "") << read_file(log_);
  ASSERT_EQ(stand(), "");
  ASSERT_EQ(save(kPause), "");
  const Moment pause = moment("the pause menu");
  Stop pause_closing = pause_stop();
  pause_closing.press = "Start";
  ASSERT_EQ(road_.press_into(pause_closing, road_stop("the file's room")), "") << read_file(log_);
  ASSERT_EQ(run_into_the_battle(), "") << read_file(log_);
  ASSERT_EQ(stand(), "");
  ASSERT_EQ(save(kBattle), "");
  const Moment battle = moment("the battle's command menu");
  ASSERT_EQ(load_filmed(kRoom, battle, room), "") << read_file(log_);
  ASSERT_EQ(load_filmed(kBattle, room, battle), "") << read_file(log_);
  ASSERT_EQ(load_filmed(kPause, battle, pause), "") << read_file(log_);
  ASSERT_EQ(load_filmed(kRoom, pause, room), "") << read_file(log_);
  ASSERT_EQ(load_filmed(kFileSelect, room, file_select), "") << read_file(log_);
  ASSERT_EQ(load_filmed(kRoom, file_select, room), "") << read_file(log_);
  ASSERT_EQ(load_filmed(kTitle, room, title), "") << read_file(log_);
  ASSERT_EQ(load_filmed(kBattle, title, battle), "") << read_file(log_);
  ASSERT_NO_FATAL_FAILURE(end_session());
}

// A request that waits shows that it waits, over the game going on: the program's test
// aid holds each request before the game is asked for it (frontend/state_request_hold.h).
// Soon after the slot's press the File menu is drawn closed and a notice under the menu
// bar says what the request waits for, naming its slot, while the player walks behind it
// under the held stick; once the hold lets go the request's box comes, the notice gone
// and the menu drawn closed behind it. A save in the room, then a load of it, which the
// game then takes. Once such a request showed nothing until its box, for up to ten
// seconds, the menu drawn open as it was clicked meanwhile and behind the box.
TEST_F(ProgramSaveStates, ARequestThatWaitsShowsItsNoticeOverTheGoingGameThenItsBox) {
  ASSERT_TRUE(display_.running()) << "Xvfb could not be started";
  request_hold_ = folder_.path() / "hold_requests";
  ASSERT_NO_FATAL_FAILURE(start_session(1));
  ASSERT_EQ(road_.follow_road("the intro's room", "the file's room"), "") << read_file(log_);
  ASSERT_EQ(ask_held(kSaveStateY, "Save State...", kStandingSlot,
                     "Save state slot 3: waiting for the game to reach a point where it can be saved..."),
            "")
      << read_file(log_);
  ASSERT_EQ(saved(kStandingSlot, show_menu_bar(false)), "");
  ASSERT_EQ(ask_held(kLoadStateY, "Load State...", kStandingSlot,
                     "Load state slot 3: waiting for the game to reach a point where it can be loaded..."),
            "")
      << read_file(log_);
  ASSERT_TRUE(eventually([&] { return loaded_states() > 0 || child_->ended(); }) && !child_->ended())
      << "the game never took the load in:\n"
      << read_file(log_);
  ASSERT_EQ(show_menu_bar(false), "");
  ASSERT_EQ(room_answers(), "") << read_file(log_);
  ASSERT_NO_FATAL_FAILURE(end_session());
}

// The logos at the console's own rate, the game's first steps waiting for the renderer's
// start (five a second while its pipelines are made, for some seconds beside twice the
// cores' busy loops): a state saved as soon as the game has stepped is taken within its
// request's frames, the frame that takes it standing no longer than a try may. Loaded once
// the logos are over, it shows their light-grey screen again; loaded again there, at the
// logos, it shows them, and the game goes on from them into the intro's room, where Start
// skips to the title. Tried for three seconds, a request in the renderer's start beside
// busy loops was refused.
TEST_F(ProgramSaveStates, AStateSavedAndLoadedAtTheLogosIsTakenAndTheGameGoesOnFromThere) {
  constexpr int kLogosSlot = 1;
  // A corner no logo covers, in the colour the logos' screen is filled with.
  const Stop logos = {"the logos' light-grey screen",
                      "save_states_logos",
                      {{16, 16, guest::testing::road::colour16(guest::testing::road::kLogoFill)}}};
  ASSERT_TRUE(display_.running()) << "Xvfb could not be started";
  ASSERT_NO_FATAL_FAILURE(start_session(1, Rate::kTheConsoles));
  most_state_frames_ = recomp::kMostFramesTried;
  // The game's first step: the logos have begun.
  ASSERT_TRUE(eventually([&] { return road_.steps() > 0 || child_->ended(); }) && !child_->ended()) << read_file(log_);
  ASSERT_EQ(save(kLogosSlot), "") << read_file(log_);
  ASSERT_EQ(road_.wait_for(road_stop("the intro's room")), "") << read_file(log_);
  ASSERT_EQ(load(kLogosSlot), "") << read_file(log_);
  ASSERT_EQ(road_.wait_for(logos), "") << "the load over the intro's room: " << read_file(log_);
  ASSERT_EQ(load(kLogosSlot), "") << read_file(log_);
  ASSERT_EQ(road_.wait_for(logos), "") << "the load at the logos: " << read_file(log_);
  ASSERT_EQ(road_.follow_road("the intro's room", "the title screen"), "") << read_file(log_);
  EXPECT_EQ(loaded_states(), 2u);
  ASSERT_NO_FATAL_FAILURE(end_session());
}

}  // namespace

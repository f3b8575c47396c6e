// Quitting the program built for the tests (TarvoloVeltSynthetic), started under Xvfb
// with the road's cartridge: a window manager's close request ends the process within
// the two seconds a quit promises, whatever pop-up or option window is open, on a loaded
// machine and while the renderer compiles a shader; a close request or a quit signal
// with a save-state slot's message box up ends it and the box's process within that
// time, and leaves no process of it to the system to reap, also when a second signal
// follows the first a moment later; a quit signal during a state's write ends it once
// the write is done, a quit right after a save state was asked for ends it once the
// state is written or refused (a save the quit overtakes refused on standard error
// alone, no box, status 0), and one right after a load state was asked for within the
// quit's time; a restart runs the program renamed over the program's file, one whose
// program file is gone or cannot be run is refused in a box and the session goes on, and
// one that the system refuses once the program has quit is shown in a box before the
// program ends, with a failing status when the player answers it and with the quit's
// when quit signals end it; Escape closes an open pop-up. Each step waits for the
// windows' frames (or the kernel's view of the program's threads and processes, or the
// state's file) to show that the one before was taken; the screenshots are kept in
// $VELT_SCREENSHOT_DIR when it is set.

#include <elf.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "frontend/frame_views_aid.h"
#include "frontend/retrace_rate.h"
#include "frontend/state_write_hold.h"
#include "platform/testing/eventually.h"
#include "platform/testing/keyboard_focus.h"
#include "platform/testing/process_group.h"
#include "platform/testing/temp_folder.h"
#include "platform/testing/thread_state.h"
#include "platform/testing/xvfb_server.h"
#include "program_file_menu.h"
#include "synthetic_program.h"
#include "window_session.h"
#include "window_tools.h"
// Last: the X11 headers' macros.
#include "platform/testing/close_request.h"

namespace {

namespace fs = std::filesystem;
namespace session = frontend::options::testing;
using frontend::testing::kFileEntryX;
using frontend::testing::kFileMenuX;
using frontend::testing::kLoadStateY;
using frontend::testing::kMenuRow;
using frontend::testing::kSaveStateY;
using frontend::testing::kSlotX;
using Clock = std::chrono::steady_clock;

constexpr int kScreenWidth = 1600, kScreenHeight = 1200;
// What a quit promises: the process has ended this long after the request.
constexpr double kQuitSeconds = 2.0;

// The inside of the File menu's pop-up (below its border), in the game window's
// coordinates.
struct Box {
  int left, top, right, bottom;
};
constexpr Box point(int x, int y) { return {x, y, x, y}; }
constexpr Box kFileMenuPopup = {6, 22, 130, 104};
// A place of its background, right of its first entry's text.
constexpr Box kFileMenuBackground = point(120, 30);
// Audio Options' Close button, in its window.
constexpr int kAudioCloseX = 298, kAudioCloseY = 187;
// Graphics Options' internal resolution list, and in its drop-down list the chosen
// entry's highlight right of the entry's text.
constexpr int kResolutionListX = 313, kResolutionListY = 23;
constexpr Box kResolutionListHighlight = {380, 41, 420, 53};

using Rgb = std::array<uint8_t, 3>;

// The pixels of a screenshot inside `box` of `window` (in its coordinates).
std::vector<Rgb> pixels_in(const fs::path& shot, const session::WindowPlace& window, const Box& box) {
  const int width = box.right - box.left + 1, height = box.bottom - box.top + 1;
  const std::string bytes =
      frontend::testing::output_of({"convert", shot.string(), "-crop",
                                    std::to_string(width) + "x" + std::to_string(height) + "+" +
                                        std::to_string(window.x + box.left) + "+" + std::to_string(window.y + box.top),
                                    "-depth", "8", "rgb:-"});
  std::vector<Rgb> pixels;
  for (size_t at = 0; at + 3 <= bytes.size(); at += 3)
    pixels.push_back(
        {static_cast<uint8_t>(bytes[at]), static_cast<uint8_t>(bytes[at + 1]), static_cast<uint8_t>(bytes[at + 2])});
  return pixels;
}

// Not dark: a pop-up's colours, not a window that shows nothing yet.
bool light(const Rgb& colour) { return colour[0] > 150 && colour[1] > 150 && colour[2] > 150; }

// The share of `pixels` that are `colour`, give or take what shows through a pop-up's
// nearly opaque background.
double share_of(const std::vector<Rgb>& pixels, const Rgb& colour) {
  constexpr int kTolerance = 4;
  size_t count = 0;
  for (const Rgb& pixel : pixels) {
    bool near = true;
    for (size_t c = 0; c < 3; ++c)
      near = near && std::abs(int{pixel[c]} - int{colour[c]}) <= kTolerance;
    count += near ? 1 : 0;
  }
  return pixels.empty() ? 0.0 : static_cast<double>(count) / static_cast<double>(pixels.size());
}

// A process of the test's own that keeps one processor busy at normal priority, as a
// loaded machine's other work does, until the test is done with it.
class BusyProcessor {
 public:
  explicit BusyProcessor(int cpu)
      : loop_([cpu] {
          cpu_set_t set;
          CPU_ZERO(&set);
          CPU_SET(cpu, &set);
          sched_setaffinity(0, sizeof set, &set);
          std::atomic<uint64_t> turns{0};
          for (;;)
            turns.fetch_add(1, std::memory_order_relaxed);
        }) {}

 private:
  session::HostProcess loop_;
};

// Threads of the test's own that keep the processors the test may run on busy at normal
// priority while they live, as a loaded machine's other work does: twice as many as
// those processors (a load of twice the machine's), and no longer than the test.
class BusyThreads {
 public:
  BusyThreads() {
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    for (int i = 0; i < 2 * std::max(CPU_COUNT(&set), 1); ++i) {
      threads_.emplace_back([this] {
        while (!stop_.load(std::memory_order_relaxed)) {
        }
      });
    }
  }
  ~BusyThreads() {
    stop_.store(true);
    for (std::thread& thread : threads_)
      thread.join();
  }
  BusyThreads(const BusyThreads&) = delete;
  BusyThreads& operator=(const BusyThreads&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

// Holds this process to processor `cpu` while it lives: a program started meanwhile
// takes the hold from its start, with every thread it makes.
class ProcessorHold {
 public:
  explicit ProcessorHold(int cpu) {
    sched_getaffinity(0, sizeof before_, &before_);
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
  }
  ~ProcessorHold() { sched_setaffinity(0, sizeof before_, &before_); }
  ProcessorHold(const ProcessorHold&) = delete;
  ProcessorHold& operator=(const ProcessorHold&) = delete;

 private:
  cpu_set_t before_;
};

// A processor this test may run on.
int own_processor() {
  cpu_set_t set;
  CPU_ZERO(&set);
  sched_getaffinity(0, sizeof set, &set);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &set))
      return cpu;
  }
  return 0;
}

// Whether process `pid` runs the file that stands at `file` now: the kernel's link to the
// process's program file leads to that file (the same one, not one of its name); false
// once the process has ended or when nothing stands there.
bool runs_file_at(pid_t pid, const fs::path& file) {
  struct stat running = {};
  struct stat standing = {};
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  return stat(link.c_str(), &running) == 0 && stat(file.c_str(), &standing) == 0 && running.st_dev == standing.st_dev &&
         running.st_ino == standing.st_ino;
}

// The game's steps as a wait read them, for its failure to tell: each value with the
// milliseconds from the timeline's start at which it was first read, and the moments
// marked between them.
class StepsTimeline {
 public:
  void note(uint64_t steps) {
    if (steps != last_)
      add(std::to_string(steps));
    last_ = steps;
  }
  void mark(const std::string& what) { add("(" + what + ")"); }
  const std::string& text() const { return text_; }

 private:
  void add(const std::string& what) {
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
    text_ += (text_.empty() ? "" : " ") + what + " at " + std::to_string(since) + " ms";
  }

  Clock::time_point start_ = Clock::now();
  std::optional<uint64_t> last_;
  std::string text_;
};

// The slot's file holds a whole state: its mark, and more than its guest memory's bytes.
void expect_whole_state(const fs::path& slot_file) {
  std::ifstream state(slot_file, std::ios::binary);
  char magic[10] = {};
  state.read(magic, sizeof magic);
  EXPECT_EQ(std::string(magic, sizeof magic), std::string("QVVTSTATE", sizeof magic)) << slot_file;
  std::error_code error;
  EXPECT_GT(fs::file_size(slot_file, error), uint64_t{0x4000000}) << slot_file << ": the state was cut off";
}

// The program on the road's cartridge, on a display of the test's own, with the
// renderer's data folder in a folder of the test's own.
class ProgramQuitTest : public ::testing::Test {
 protected:
  // What the program leaves behind unreaped comes to the test (the program's parent):
  // a process of the program's group that ended and was not reaped shows there.
  ProgramQuitTest() { prctl(PR_SET_CHILD_SUBREAPER, 1); }

  // The graphics driver's shader cache: the one every test shares, or an empty one of
  // the test's own, with which the renderer's first pipelines take their whole compiles.
  enum class ShaderCache { Shared, Empty };

  // Starts the program (held to one processor from its start when `processor` names
  // one) and waits until the game has taken its first step: the renderer is set up, and
  // the game draws.
  void start_program(ShaderCache cache = ShaderCache::Shared, std::optional<int> processor = std::nullopt) {
    ASSERT_TRUE(display_.running()) << "Xvfb could not be started";
    const fs::path program = program_file();
    const fs::path cartridge = frontend::testing::place_synthetic_program(program);
    if (own_program_file_) {
      // A file of the test's own, not a link to the build's: the test changes its mode.
      fs::remove(program);
      fs::copy_file(VELT_SYNTHETIC_PROGRAM, program);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Audio lists go to the audio-list interpreter: the cartridge holds no audio microcode,
    // and the RSP core would run the task's empty code to its bound first, which a busy
    // machine stretches past the first save state's tries.
    setenv("TARVOLO_AUDIO_RSP", "hle", 1);
    for (const auto& [name, value] : environment_)
      setenv(name.c_str(), value.c_str(), 1);
    setenv(frontend::kFrameViewsVariable, frames_.file().c_str(), 1);
    frontend::testing::xdotool({"mousemove", std::to_string(kScreenWidth - 1), std::to_string(kScreenHeight - 1)});
    std::string command = "XDG_DATA_HOME=\"$3\" exec \"$0\" \"$1\" 2>\"$2\" >/dev/null";
    if (cache == ShaderCache::Empty)
      command = "MESA_SHADER_CACHE_DIR=\"$4\" " + command;
    {
      std::optional<ProcessorHold> hold;
      if (processor)
        hold.emplace(*processor);
      child_ = std::make_unique<frontend::testing::ChildProcess>(
          frontend::testing::start({"/bin/sh", "-c", command, program.string(), cartridge.string(), log_.string(),
                                    (folder_.path() / "data").string(), (folder_.path() / "shader_cache").string()}));
    }
    unsetenv(frontend::kFrameViewsVariable);
    for (const auto& [name, value] : environment_)
      unsetenv(name.c_str());
    group_ = child_->pid();
    game_ = session::wait_for_window("Tarvolo Velt");
    ASSERT_FALSE(game_.id.empty()) << "no game window:\n" << log();
    ASSERT_TRUE(frames_.wait(frontend::kGameStepsView, "the game's first step", [](const session::FrameView& view) {
      return !view.value("steps").empty();
    })) << log();
  }

  // Shows the menu bar with F1 in the game window.
  void show_menu_bar() {
    std::string unfocused;
    ASSERT_NE(platform::testing::focus_window(game_.id, &unfocused), 0u) << "the game window: " << unfocused;
    session::xdotool("key F1");
    ASSERT_TRUE(frames_.wait_shown(game_.title, "menu bar", "shown"));
  }

  // Chooses slot `slot` in the File menu's submenu `submenu`, which a click on its entry
  // at `entry_y` opens. The slot's click alone (the command puts up a message box, which
  // the caller waits for), or until a frame took it when `until_taken`: the command then
  // runs on from that frame.
  bool choose_slot(int entry_y, const std::string& submenu, int slot, bool until_taken = false) {
    return frames_.click(game_, kFileMenuX, session::kMenuBarY) && frames_.wait_popup(game_, true) &&
           frames_.click(game_, kFileEntryX, entry_y) &&
           frames_.wait(game_.title, "the submenu " + submenu,
                        [&](const session::FrameView& view) {
                          for (const auto& [name, value] : view.shown) {
                            if (name == "open menu" && value == submenu)
                              return true;
                          }
                          return false;
                        }) &&
           (until_taken ? frames_.click(game_, kSlotX, entry_y + (slot - 1) * kMenuRow)
                        : frames_.press(game_, kSlotX, entry_y + (slot - 1) * kMenuRow));
  }

  // Chooses Restart Game in the File menu, once the screen shows the menu open: the
  // menu's background, which answers it (none when the menu never showed).
  std::optional<Rgb> choose_restart() {
    if (file_menu().id.empty())
      return std::nullopt;
    const std::optional<ShownPopup> shown = popup_shown(game_, kFileMenuPopup, kFileMenuBackground);
    if (!shown || !frames_.click(game_, kFileMenuX + 20, session::kFirstEntryY))
      return std::nullopt;
    return shown->background;
  }

  // The pop-up open in `window` as a screenshot shows it: its background as the pixel at
  // `point` shows it, filling most of its `inside` (in the window's coordinates), and the
  // screenshot; none when it never showed.
  struct ShownPopup {
    Rgb background;
    fs::path shot;
  };
  std::optional<ShownPopup> popup_shown(const session::WindowPlace& window, const Box& inside, const Box& point) {
    ShownPopup popup;
    const bool shown = screen_shows("popup_open", [&](const fs::path& shot) {
      const std::vector<Rgb> pixel = pixels_in(shot, window, point);
      if (pixel.size() != 1 || !light(pixel[0]))
        return false;
      popup = {pixel[0], shot};
      return share_of(pixels_in(shot, window, inside), pixel[0]) > 0.8;
    });
    return shown ? std::optional<ShownPopup>(popup) : std::nullopt;
  }

  // Answers the message box that is up as the player would, with Return, once its
  // window has the input focus (the box looked up again until the focus takes).
  static void answer_box() {
    std::string unfocused;
    ASSERT_NE(platform::testing::focus_window(shown_box, &unfocused), 0u) << "the message box: " << unfocused;
    session::xdotool("key Return");
  }

  // The game's steps so far, as its frame view shows them.
  uint64_t steps() const {
    platform::gui::FrameView view;
    if (!platform::testing::read_frame_view(frames_.file(), frontend::kGameStepsView, view))
      return 0;
    const std::string shown = view.value("steps");
    return shown.empty() ? 0 : std::stoull(shown);
  }

  // The window of the message box that is up, once the server shows it; empty until then.
  static std::string shown_box() {
    const std::string id = frontend::testing::find_box("Tarvolo Velt");
    if (id.empty())
      return {};
    const std::string info = frontend::testing::output_of({"xwininfo", "-id", id});
    return info.find("Map State: IsViewable") != std::string::npos ? id : std::string();
  }

  // Waits until message box number `number` is up: the frames show it put up, the
  // server shows its window, and the process SDL shows it in runs beside the program.
  // The box's window, or empty when it never came.
  std::string wait_for_box(int number) {
    if (!frames_.wait_shown("message box", "shown", std::to_string(number)))
      return {};
    std::string box;
    frontend::testing::eventually(
        [&] { return !(box = shown_box()).empty() && platform::testing::live_processes_in_group(group_).size() >= 2; });
    return box;
  }

  // Opens the option window titled `title` from the menu at `menu_x`; its place, once shown.
  session::WindowPlace open_option_window(int menu_x, const std::string& title) {
    if (!frames_.choose_in_menu(game_, menu_x, session::kFirstEntryY))
      return {};
    return session::wait_for_window(title);
  }

 public:
  // What a test opens; each answers the place of the window that shows it, none (an
  // empty id) when it did not open.
  // The File menu's pop-up.
  session::WindowPlace file_menu() {
    const bool opened = frames_.click(game_, kFileMenuX, session::kMenuBarY) && frames_.wait_popup(game_, true);
    return opened ? game_ : session::WindowPlace{};
  }
  session::WindowPlace audio_options() { return open_option_window(session::kAudioMenuX, "Audio Options"); }
  // Graphics Options with its internal resolution list dropped down.
  session::WindowPlace resolution_list() {
    const session::WindowPlace window = open_option_window(session::kGraphicsMenuX, "Graphics Options");
    const bool opened = !window.id.empty() && frames_.click(window, kResolutionListX, kResolutionListY) &&
                        frames_.wait_popup(window, true);
    return opened ? window : session::WindowPlace{};
  }
  // The File menu once Audio Options was opened and closed with its Close button.
  session::WindowPlace file_menu_after_audio_options() {
    const session::WindowPlace window = audio_options();
    const bool closed =
        !window.id.empty() && frames_.click(window, kAudioCloseX, kAudioCloseY) &&
        session::within_seconds(session::kHangSeconds, [] { return session::find_window("Audio Options").id.empty(); });
    return closed ? file_menu() : session::WindowPlace{};
  }

 protected:
  // Sends the game window the window manager's close request and waits for the
  // program's end (with a deadline only a hang reaches): how long it took after the
  // request, none when it did not end or ended with a status other than 0.
  std::optional<double> seconds_to_end_after_close_request() {
    if (!platform::testing::send_close_request(game_.id)) {
      ADD_FAILURE() << "the game window takes no close request";
      return std::nullopt;
    }
    return seconds_to_end_after(Clock::now());
  }

  // Sends the program `signal` (SIGTERM, as the system asks a program to quit; SIGHUP, as
  // the terminal it was started from closes), and waits as
  // seconds_to_end_after_close_request does.
  std::optional<double> seconds_to_end_after_quit_signal(int signal = SIGTERM) {
    child_->send(signal);
    return seconds_to_end_after(Clock::now());
  }

  // Waits for the end of the program and of every process it started (its process
  // group), with a deadline only a hang reaches: how long after `asked` the last of them
  // ended; none when they did not, when one was left to be reaped, or when the program
  // ended with a status other than `expected`.
  std::optional<double> seconds_to_end_after(Clock::time_point asked, int expected = 0) {
    return seconds_to_end_after(asked, std::vector<int>{expected});
  }
  // The same, the program ending with any of the statuses `expected`.
  std::optional<double> seconds_to_end_after(Clock::time_point asked, const std::vector<int>& expected) {
    if (!child_->wait_for_end())
      return std::nullopt;
    if (!platform::testing::eventually([&] { return platform::testing::live_processes_in_group(group_).empty(); },
                                       std::chrono::milliseconds(5))) {
      ADD_FAILURE() << "a process the program started outlived it";
      kill(-group_, SIGKILL);
      return std::nullopt;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - asked).count();
    // The program itself is reaped by now: what else of its group ended unreaped came to
    // the test (SDL's box processes, which the program's end reaps).
    bool left = false;
    for (pid_t process; (process = waitpid(-group_, nullptr, WNOHANG)) > 0;) {
      ADD_FAILURE() << "the program left its process " << process << " to the system to reap";
      left = true;
    }
    const int status = child_->exit_status();
    const bool expected_status = std::find(expected.begin(), expected.end(), status) != expected.end();
    EXPECT_TRUE(expected_status) << "status " << status << ":\n" << log();
    return expected_status && !left ? std::optional<double>(seconds) : std::nullopt;
  }

  fs::path shot(const std::string& name) const {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string file = test + "_" + name;
    for (char& c : file)
      c = c == '/' ? '_' : c;
    return session::screenshot(shots_.path(), file);
  }

  // Until a screenshot (kept as `name`) shows `ready`, or the program ends.
  bool screen_shows(const std::string& name, const std::function<bool(const fs::path&)>& ready) const {
    return frontend::testing::eventually([&] { return ready(shot(name)) || child_->ended(); }) && !child_->ended();
  }

  std::string log() const { return frontend::testing::read_file(log_); }

  fs::path program_file() const { return folder_.path() / "TarvoloVelt"; }

  // Set before start_program: the program file a copy of the test's own, and variables
  // the program's environment has besides the test's.
  bool own_program_file_ = false;
  std::vector<std::pair<std::string, std::string>> environment_;
  platform::testing::TempFolder folder_;
  platform::testing::TempFolder shots_;
  platform::testing::XvfbServer display_{kScreenWidth, kScreenHeight};
  session::Frames frames_{shots_.path() / "frame_views.txt"};
  fs::path log_ = shots_.path() / "stderr.txt";
  std::unique_ptr<frontend::testing::ChildProcess> child_;
  // The program's process group: the program leads it, and what it starts stays in it.
  pid_t group_ = -1;
  session::WindowPlace game_;
};

// What the program has open (with the menu bar shown) when the close request comes.
struct OpenRow {
  const char* name;
  session::WindowPlace (ProgramQuitTest::*open)();
};
// By its name: the test's name in CTest stays the same from build to build.
void PrintTo(const OpenRow& row, std::ostream* os) { *os << row.name; }

class CloseRequestTest : public ProgramQuitTest, public ::testing::WithParamInterface<OpenRow> {};

// A close request quits whatever the program has open: the menu bar's pop-up, an option
// window (the game window is then not the last window), an option window's drop-down
// list, or the pop-up after an option window was opened and closed again (an option
// window stays, hidden, for the rest of the run). A request once ended the program only
// from the last window: the other rows took it and ran on for good.
TEST_P(CloseRequestTest, ACloseRequestEndsTheProgramWithinTheQuitsTime) {
  ASSERT_NO_FATAL_FAILURE(start_program());
  ASSERT_NO_FATAL_FAILURE(show_menu_bar());
  ASSERT_FALSE((this->*GetParam().open)().id.empty()) << GetParam().name << " did not open";
  shot("open");
  const std::optional<double> seconds = seconds_to_end_after_close_request();
  ASSERT_TRUE(seconds.has_value()) << "the program did not end after the close request:\n" << log();
  EXPECT_LE(*seconds, kQuitSeconds) << "the program ended " << *seconds << " s after the close request";
}

INSTANTIATE_TEST_SUITE_P(ProgramWindow, CloseRequestTest,
                         ::testing::Values(OpenRow{"FileMenu", &ProgramQuitTest::file_menu},
                                           OpenRow{"OptionWindow", &ProgramQuitTest::audio_options},
                                           OpenRow{"OptionWindowList", &ProgramQuitTest::resolution_list},
                                           OpenRow{"FileMenuAfterAnOptionWindow",
                                                   &ProgramQuitTest::file_menu_after_audio_options}),
                         [](const ::testing::TestParamInfo<OpenRow>& param) { return std::string(param.param.name); });

// A save-state slot's message box up, and how the program is then asked to quit: the
// window manager's close request, SIGTERM, or SIGHUP (the terminal it was started from
// closed).
enum class Quit { CloseRequest, Signal, Hangup };
const char* quit_name(Quit quit) {
  return quit == Quit::CloseRequest ? "CloseRequest" : quit == Quit::Signal ? "Signal" : "Hangup";
}
void PrintTo(Quit quit, std::ostream* os) { *os << quit_name(quit); }
// The signal of a quit by a signal.
int signal_of(Quit quit) { return quit == Quit::Hangup ? SIGHUP : SIGTERM; }
struct BoxRow {
  const char* name;
  int entry_y;          // the File menu's entry of the slots' submenu
  const char* submenu;  // its label
  int slot;
  const char* text;  // the box's text, which the program also prints
  Quit quit;
};
void PrintTo(const BoxRow& row, std::ostream* os) { *os << row.name; }

class BoxQuitTest : public ProgramQuitTest, public ::testing::WithParamInterface<BoxRow> {};

// A quit with a message box up ends the program and the box's process (SDL shows a box
// in a process of its own) within the quit's time. Once a box held the main thread
// until it was answered: a close request went untaken, and a quit signal ended the
// program but left the box on the screen in an orphaned process. SIGHUP once ended the
// program by the signal at once, past the quit and its last save flush, and left the
// box's process to the system to reap.
TEST_P(BoxQuitTest, AQuitWithASlotsBoxUpEndsTheProgramAndTheBoxWithinTheQuitsTime) {
  const BoxRow& row = GetParam();
  ASSERT_NO_FATAL_FAILURE(start_program());
  ASSERT_NO_FATAL_FAILURE(show_menu_bar());
  ASSERT_TRUE(choose_slot(row.entry_y, row.submenu, row.slot)) << log();
  ASSERT_FALSE(wait_for_box(1).empty()) << "no box with its process:\n" << log();
  shot("box");
  EXPECT_NE(log().find(std::string(row.text) + "\n"), std::string::npos) << log();
  const std::optional<double> seconds = row.quit == Quit::CloseRequest
                                            ? seconds_to_end_after_close_request()
                                            : seconds_to_end_after_quit_signal(signal_of(row.quit));
  ASSERT_TRUE(seconds.has_value()) << "the program or its box did not end after the quit:\n" << log();
  EXPECT_LE(*seconds, kQuitSeconds) << "the program and its box ended " << *seconds << " s after the quit";
}

INSTANTIATE_TEST_SUITE_P(
    ProgramWindow, BoxQuitTest,
    ::testing::Values(
        BoxRow{"SavedSlotThenCloseRequest", kSaveStateY, "Save State...", 1, "Saved state slot 1.", Quit::CloseRequest},
        BoxRow{"SavedSlotThenSignal", kSaveStateY, "Save State...", 1, "Saved state slot 1.", Quit::Signal},
        BoxRow{"SavedSlotThenHangup", kSaveStateY, "Save State...", 1, "Saved state slot 1.", Quit::Hangup},
        BoxRow{"RefusedLoadThenCloseRequest", kLoadStateY, "Load State...", 4,
               "Could not load state slot 4: Could not read that save-state slot.", Quit::CloseRequest}),
    [](const ::testing::TestParamInfo<BoxRow>& param) { return std::string(param.param.name); });

// A file renamed over `program`, as an update or a rebuild puts a new program file in
// place: it is written beside it under another name first.
void rename_over(const fs::path& program, const std::function<void(const fs::path&)>& write) {
  const fs::path written = program.string() + ".new";
  write(written);
  fs::rename(written, program);
}

// A file of `bytes` that its owner may run.
void write_runnable(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
  fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

// The program built for the tests, edited: `edit` changes its bytes.
std::string edited_program(const std::function<void(std::string&)>& edit) {
  std::ifstream file(VELT_SYNTHETIC_PROGRAM, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(file), {});
  edit(bytes);
  return bytes;
}

// Two quit signals a moment apart with a refused load's box up end the program, by the
// quit (0) or, when the second comes while the runtime quits, by that signal at once
// (128 + its number), within the quit's time, and with it the box's process, which the
// program reaps: nothing of its group is left running or to be reaped. The second signal
// comes at moments spread over the program's quit, a program run each: whether a moment
// falls before the quit's work is done or after it, the program ends so. Once the end
// at once left the box's process to the system to reap, one run in four.
TEST_F(ProgramQuitTest, TwoQuitSignalsAMomentApartEndTheProgramAndTheBoxesProcess) {
  // The second signal's delays after the first, a run each: where they fall in the quit
  // differs from machine to machine, and the verdict does not.
  constexpr int kDelaysMs[] = {0, 1, 2, 4, 8, 16, 32, 64};
  for (const int delay : kDelaysMs) {
    SCOPED_TRACE("the second signal " + std::to_string(delay) + " ms after the first");
    fs::remove(program_file());
    fs::remove(frames_.file());
    ASSERT_NO_FATAL_FAILURE(start_program());
    ASSERT_NO_FATAL_FAILURE(show_menu_bar());
    ASSERT_TRUE(choose_slot(kLoadStateY, "Load State...", 4)) << log();
    ASSERT_FALSE(wait_for_box(1).empty()) << "no box with its process:\n" << log();
    const Clock::time_point asked = Clock::now();
    child_->send(SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    child_->send(SIGTERM);
    const std::optional<double> seconds = seconds_to_end_after(asked, {0, 128 + SIGTERM});
    ASSERT_TRUE(seconds.has_value()) << "the program or its box did not end as it should:\n" << log();
    // Where the second signal fell: in the quit (the end at once) or after its work.
    std::printf("second signal %d ms after the first: ended with %d after %.2f s\n", delay, child_->exit_status(),
                *seconds);
    EXPECT_LE(*seconds, kQuitSeconds) << "the program and its box ended " << *seconds << " s after the first signal";
  }
}

// What becomes of the program's file while the program runs.
struct RestartRow {
  const char* name;
  bool own_program_file;                    // the change needs a program file of the test's own
  void (*change)(const fs::path& program);  // makes it
  // What the box says after the program file's path ('@' stands for the program's
  // folder); none when the restart runs what stands at the path then.
  const char* reason;
};
void PrintTo(const RestartRow& row, std::ostream* os) { *os << row.name; }

class RestartTest : public ProgramQuitTest, public ::testing::WithParamInterface<RestartRow> {};

// Restart Game once the program's file changed while the program ran. With a new program
// renamed over it (an update), the restart runs that program from the same path, in the
// same process, whose game takes steps of its own in a window of its own. With the file
// gone (moved or deleted), or with what stands at its path not one the program may run or
// the system would run (a folder, a script whose interpreter is missing, bytes that are
// no program, a program for another machine, one cut short after its first page, one
// whose entry point lies in none of its segments, one whose interpreter's name is empty),
// the program says why in a box on its window, with the path, and the session goes on, in
// the same window, its game taking its steps once the box is answered, the File menu
// drawn closed behind the box. Either way a close request then quits it as ever. Once the
// File menu stayed drawn open behind the box. Once the program quit first and showed its
// box after the game had ended, then ended with a failing status; and once it took its
// path from its program file's link after the file was replaced, which then names no file
// ("<path> (deleted)"): every replacement was refused with that path and no such file,
// even a good program; and once a program for another machine, or one cut short, passed
// the look, and the session ended on an exec the system refused or a program that died at
// once; and once a program whose entry point lay in no segment passed it and died once
// the session was given up, and one whose interpreter's name was empty passed it and was
// refused by the system only then.
TEST_P(RestartTest, ARestartRunsWhatStandsAtTheProgramsPathOrIsRefusedAndTheSessionGoesOn) {
  const RestartRow& row = GetParam();
  own_program_file_ = row.own_program_file;
  ASSERT_NO_FATAL_FAILURE(start_program());
  ASSERT_NO_FATAL_FAILURE(show_menu_bar());
  row.change(program_file());
  const pid_t pid = child_->pid();
  if (row.reason == nullptr) {
    ASSERT_FALSE(runs_file_at(pid, program_file())) << "the old program runs the new file";
  }
  const std::optional<Rgb> menu = choose_restart();
  ASSERT_TRUE(menu) << "no Restart Game:\n" << log();
  if (row.reason == nullptr) {
    // The new image's own start: the kernel shows the process running the file that now
    // stands at the path, and no thread of the old image is left by then, so that once
    // the old image's last views are moved aside the views file holds the new image's
    // alone; then the new image's first step there. Once the row waited for a count below
    // the old image's last and missed it: the new image's first steps came closer
    // together than the row's polls.
    StepsTimeline seen;
    ASSERT_TRUE(frontend::testing::eventually([&] {
      seen.note(steps());
      return runs_file_at(pid, program_file()) || child_->ended();
    })) << "the process never ran the new file; steps seen "
        << seen.text() << "\n"
        << log();
    ASSERT_FALSE(child_->ended()) << "the program ended instead of starting again:\n" << log();
    const fs::path old_views = shots_.path() / "frame_views_of_the_old_image.txt";
    std::error_code error;
    fs::rename(frames_.file(), old_views, error);
    seen.mark("the old image's views moved aside");
    const bool stepped = frontend::testing::eventually([&] {
      const uint64_t now = steps();
      seen.note(now);
      return now > 0 || child_->ended();
    });
    ASSERT_TRUE(stepped && !child_->ended())
        << "the new image took no step; steps seen " << seen.text() << "\nthe old image's last views:\n"
        << frontend::testing::read_file(old_views) << log();
    game_ = session::wait_for_window("Tarvolo Velt");
    ASSERT_FALSE(game_.id.empty()) << "no window of the restarted program:\n" << log();
    EXPECT_EQ(log().find("could not restart"), std::string::npos) << log();
  } else {
    const std::string box = wait_for_box(1);
    ASSERT_FALSE(box.empty()) << "no box with its process:\n" << log();
    EXPECT_TRUE(frames_.wait(game_.title, "the File menu closed behind the box", [](const session::FrameView& view) {
      return !view.popup && view.value("open menu").empty();
    }));
    EXPECT_TRUE(screen_shows("box", [&](const fs::path& shown) {
      return share_of(pixels_in(shown, game_, kFileMenuPopup), *menu) < 0.05;
    })) << "the File menu stayed drawn open behind the box";
    std::string reason = row.reason;
    if (const size_t at = reason.find('@'); at != std::string::npos)
      reason.replace(at, 1, folder_.path().string());
    EXPECT_NE(log().find("Tarvolo Velt could not restart itself.\n" + program_file().string() + reason + "\n"),
              std::string::npos)
        << log();
    ASSERT_NO_FATAL_FAILURE(answer_box());
    ASSERT_TRUE(frames_.wait_boxes_answered(1)) << log();
    const uint64_t answered_at = steps();
    EXPECT_TRUE(frontend::testing::eventually([&] { return steps() >= answered_at + 10 || child_->ended(); }));
    ASSERT_FALSE(child_->ended()) << "the session ended:\n" << log();
    EXPECT_EQ(session::find_window("Tarvolo Velt").id, game_.id) << "the program started again";
  }
  const std::optional<double> seconds = seconds_to_end_after_close_request();
  ASSERT_TRUE(seconds.has_value()) << "the program did not end after the close request:\n" << log();
  EXPECT_LE(*seconds, kQuitSeconds) << "the program ended " << *seconds << " s after the close request";
}

// The first program header of `type` in a program's bytes, edited in place by `edit`.
void edit_program_header(std::string& bytes, uint32_t type, const std::function<void(Elf64_Phdr&)>& edit) {
  Elf64_Ehdr header;
  std::memcpy(&header, bytes.data(), sizeof header);
  for (size_t index = 0; index < header.e_phnum; ++index) {
    char* const at = bytes.data() + header.e_phoff + index * sizeof(Elf64_Phdr);
    Elf64_Phdr segment;
    std::memcpy(&segment, at, sizeof segment);
    if (segment.p_type == type) {
      edit(segment);
      std::memcpy(at, &segment, sizeof segment);
      return;
    }
  }
  ADD_FAILURE() << "the program has no program header of type " << type;
}

const RestartRow kRestartRows[] = {
    {"ProgramFileGone", false, [](const fs::path& p) { fs::remove(p); }, ": No such file or directory"},
    {"ProgramFileNotRunnable", true,
     [](const fs::path& p) {
       fs::permissions(p,
                       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
     },
     ": Permission denied"},
    {"NewProgramRenamedOver", false,
     [](const fs::path& p) { rename_over(p, [](const fs::path& f) { fs::copy_file(VELT_SYNTHETIC_PROGRAM, f); }); },
     nullptr},
    {"FolderInItsPlace", false,
     [](const fs::path& p) {
       fs::create_directory(p.string() + ".new");
       fs::remove(p);
       fs::rename(p.string() + ".new", p);
     },
     ": not a file"},
    {"ScriptWithoutItsInterpreterRenamedOver", false,
     [](const fs::path& p) {
       rename_over(p, [&](const fs::path& f) {
         write_runnable(f, "#!" + (p.parent_path() / "missing_interpreter").string() + "\nexit 0\n");
       });
     },
     ": its interpreter @/missing_interpreter: No such file or directory"},
    {"OtherMachineRenamedOver", false,
     [](const fs::path& p) {
       rename_over(p, [](const fs::path& f) {
         // The ELF header's machine word (at 18, little-endian): AArch64's.
         write_runnable(f, edited_program([](std::string& bytes) { bytes.replace(18, 2, "\xb7\x00", 2); }));
       });
     },
     ": Exec format error: a program image for another machine (ELF machine 183, not x86-64's 62)"},
    {"FirstPageRenamedOver", false,
     [](const fs::path& p) {
       rename_over(p, [](const fs::path& f) {
         write_runnable(f, edited_program([](std::string& bytes) { bytes.resize(4096); }));
       });
     },
     ": Exec format error: a loaded segment runs past the end of the file at byte 4096 (the file is cut short)"},
    {"SegmentAtAnotherPlaceInItsPageRenamedOver", false,
     [](const fs::path& p) {
       rename_over(p, [](const fs::path& f) {
         // Its first loaded segment's bytes of the file start 16 bytes into their page.
         write_runnable(f, edited_program([](std::string& bytes) {
                          edit_program_header(bytes, PT_LOAD, [](Elf64_Phdr& segment) { segment.p_offset += 0x10; });
                        }));
       });
     },
     ": Exec format error: a loaded segment's file offset 0x10 and address 0x0 lie at different places in a page of "
     "4096 bytes"},
    {"InterpreterATextRenamedOver", false,
     [](const fs::path& p) {
       const fs::path text = p.parent_path() / "text_interpreter";
       write_runnable(text, "no program\n");
       rename_over(p, [&](const fs::path& f) {
         write_runnable(f, edited_program([&](std::string& bytes) {
                          edit_program_header(bytes, PT_INTERP, [&](Elf64_Phdr& interpreter) {
                            interpreter.p_offset = bytes.size();
                            interpreter.p_filesz = text.string().size() + 1;
                          });
                          bytes.append(text.c_str(), text.string().size() + 1);
                        }));
       });
     },
     ": its interpreter @/text_interpreter: Exec format error: not a program image"},
    {"EntryInNoLoadedSegmentRenamedOver", false,
     [](const fs::path& p) {
       rename_over(p, [](const fs::path& f) {
         write_runnable(f, edited_program([](std::string& bytes) {
                          Elf64_Ehdr header;
                          std::memcpy(&header, bytes.data(), sizeof header);
                          header.e_entry = 0x40000000;
                          std::memcpy(bytes.data(), &header, sizeof header);
                        }));
       });
     },
     ": Exec format error: its entry point 0x40000000 lies in none of its executable loaded segments"},
    {"InterpreterNameEmptyRenamedOver", false,
     [](const fs::path& p) {
       rename_over(p, [](const fs::path& f) {
         // The interpreter's name begins with a NUL: the system takes it as empty.
         write_runnable(f, edited_program([](std::string& bytes) {
                          edit_program_header(bytes, PT_INTERP,
                                              [&](Elf64_Phdr& interpreter) { bytes[interpreter.p_offset] = '\0'; });
                        }));
       });
     },
     ": Exec format error: its interpreter's name is empty (its first byte is a NUL)"},
    {"GarbageRenamedOver", false,
     [](const fs::path& p) {
       rename_over(p, [](const fs::path& f) { write_runnable(f, std::string("\x13\x37garbage\0\xff\xfe", 12)); });
     },
     ": Exec format error"},
};
INSTANTIATE_TEST_SUITE_P(ProgramWindow, RestartTest, ::testing::ValuesIn(kRestartRows),
                         [](const ::testing::TestParamInfo<RestartRow>& param) {
                           return std::string(param.param.name);
                         });

// How the box of a restart the system refused after the quit is ended, and the status the
// program then ends with.
enum class BoxEnd { Answered, TwoSignalsAtOnce, SecondSignalOnceTheBoxIsGone };
struct FailedRestartRow {
  const char* name;
  BoxEnd end;
  int status;
};
void PrintTo(const FailedRestartRow& row, std::ostream* os) { *os << row.name; }

class FailedRestartTest : public ProgramQuitTest, public ::testing::WithParamInterface<FailedRestartRow> {
 protected:
  // The system refuses a new instance whose arguments and environment pass a quarter of
  // the process's stack limit (and 128 KiB): the program starts with a large environment
  // and has its limit lowered as it runs, which no look at its file or folder shows.
  static constexpr size_t kVariables = 8, kVariableBytes = 100 << 10;
  static constexpr rlim_t kLoweredStackLimit = 2 << 20;
};

// Restart Game that passes the look at the program's file and folder but that the system
// refuses once the program has quit: the program says so in a box on its window and ends
// with a failing status, the restart having failed, when the box is answered or when quit
// signals end the box (two of them at once, or the second once the box is gone: the
// second does not cut the end short), within the quit's time and with the box's process
// ended and reaped. Once two signals ended the program at once, by the second, with 143.
TEST_P(FailedRestartTest, ARestartTheSystemRefusesIsShownUntilTheBoxIsAnsweredOrAQuitEndsIt) {
  const FailedRestartRow& row = GetParam();
  rlimit stack{};
  ASSERT_EQ(getrlimit(RLIMIT_STACK, &stack), 0);
  ASSERT_TRUE(stack.rlim_cur == RLIM_INFINITY || stack.rlim_cur >= 4 * kVariables * kVariableBytes)
      << "the program could not start with the environment under this stack limit";
  for (size_t i = 0; i < kVariables; ++i)
    environment_.emplace_back("VELT_TEST_PADDING_" + std::to_string(i), std::string(kVariableBytes, 'p'));
  ASSERT_NO_FATAL_FAILURE(start_program());
  ASSERT_NO_FATAL_FAILURE(show_menu_bar());
  const rlimit lowered{kLoweredStackLimit, stack.rlim_max};
  ASSERT_EQ(prlimit(child_->pid(), RLIMIT_STACK, &lowered, nullptr), 0);
  ASSERT_TRUE(choose_restart()) << "no Restart Game:\n" << log();
  const std::string box = wait_for_box(1);
  ASSERT_FALSE(box.empty()) << "no box with its process:\n" << log();
  shot("box");
  EXPECT_NE(
      log().find("Tarvolo Velt could not restart itself.\n" + program_file().string() + ": Argument list too long\n"),
      std::string::npos)
      << log();
  EXPECT_FALSE(child_->ended()) << "the program ended with its box up:\n" << log();
  const Clock::time_point asked = Clock::now();
  switch (row.end) {
    case BoxEnd::Answered:
      ASSERT_NO_FATAL_FAILURE(answer_box());
      break;
    case BoxEnd::TwoSignalsAtOnce:
      child_->send(SIGTERM);
      child_->send(SIGTERM);
      break;
    case BoxEnd::SecondSignalOnceTheBoxIsGone:
      child_->send(SIGTERM);
      ASSERT_TRUE(frontend::testing::eventually([&] { return shown_box().empty() || child_->ended(); })) << log();
      child_->send(SIGTERM);
      break;
  }
  const std::optional<double> seconds = seconds_to_end_after(asked, row.status);
  ASSERT_TRUE(seconds.has_value()) << "the program did not end as it should:\n" << log();
  EXPECT_LE(*seconds, kQuitSeconds) << "the program ended " << *seconds << " s after the box's end was asked for";
}

INSTANTIATE_TEST_SUITE_P(
    ProgramWindow, FailedRestartTest,
    ::testing::Values(FailedRestartRow{"Answered", BoxEnd::Answered, 1},
                      FailedRestartRow{"TwoSignalsAtOnce", BoxEnd::TwoSignalsAtOnce, 1},
                      FailedRestartRow{"SecondSignalOnceTheBoxIsGone", BoxEnd::SecondSignalOnceTheBoxIsGone, 1}),
    [](const ::testing::TestParamInfo<FailedRestartRow>& param) { return std::string(param.param.name); });

// The outcome of a save of slot 1 the program told on standard error: how many times it
// was told as saved, and as refused (with any reason).
struct SaveOutcomes {
  size_t saved = 0, refused = 0;
};
SaveOutcomes save_outcomes(const std::string& log) {
  const auto count = [&](const std::string& text) {
    size_t found = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
      ++found;
    return found;
  };
  return {count("Saved state slot 1.\n"), count("Could not save state slot 1: ")};
}
constexpr const char* kOvertaken =
    "Could not save state slot 1: The program quit before the game reached a frame that could save it.\n";

class SaveThenQuitTest : public ProgramQuitTest, public ::testing::WithParamInterface<Quit> {
 protected:
  // Saves slot 1 (once the frame that took the slot's click is drawn, the save waits for
  // the game's next frame), quits as the row says and waits for the end: status 0 within
  // the quit's time, no box after the quit, and the save's one outcome told once on
  // standard error: the state written whole and the program saying so, or the quit's
  // refusal (the slot left empty). Which of the two it was.
  SaveOutcomes save_then_quit() {
    const fs::path slot_file = folder_.path() / "user" / "states" / "slot1.qvvtstate";
    EXPECT_TRUE(choose_slot(kSaveStateY, "Save State...", 1, true)) << log();
    const std::optional<double> seconds = seconds_to_end_with_no_box_after(GetParam());
    EXPECT_TRUE(seconds.has_value()) << "the program did not end with status 0 and nothing left:\n" << log();
    EXPECT_LE(seconds.value_or(0.0), kQuitSeconds)
        << "the program ended " << seconds.value_or(0.0) << " s after the quit";
    const SaveOutcomes told = save_outcomes(log());
    EXPECT_EQ(told.saved + told.refused, 1u) << "one outcome, told once:\n" << log();
    if (told.refused > 0) {
      EXPECT_NE(log().find(kOvertaken), std::string::npos) << log();
      EXPECT_FALSE(fs::exists(slot_file));
    } else {
      expect_whole_state(slot_file);
    }
    return told;
  }

  // Asks the program to quit as `quit` says and waits for its end as seconds_to_end_after
  // does (status 0), a box put up meanwhile a failure (answered, so that the end comes).
  std::optional<double> seconds_to_end_with_no_box_after(Quit quit) {
    const Clock::time_point asked = Clock::now();
    if (quit == Quit::CloseRequest)
      EXPECT_TRUE(platform::testing::send_close_request(game_.id));
    else
      child_->send(signal_of(quit));
    std::string box;
    EXPECT_TRUE(frontend::testing::eventually([&] { return child_->ended() || !(box = shown_box()).empty(); }))
        << log();
    EXPECT_TRUE(box.empty()) << "a box after the quit:\n" << log();
    if (!box.empty())
      answer_box();
    return seconds_to_end_after(asked);
  }
};

// A quit right after Save State (once the frame that took the slot's click is drawn, the
// save waiting for the game's next frame) ends the program with status 0 within the
// quit's time, once the state is written or once the quit refused it, and puts up no box
// after the quit: the slot holds the whole state and the program says so, or it says
// why not, once, on standard error. Once the quit ended the wait for the frame, the
// runtime quit before the frame came, and the save was dropped without a word.
TEST_P(SaveThenQuitTest, AQuitRightAfterASaveEndsTheProgramOnceTheStateIsWrittenOrRefused) {
  ASSERT_NO_FATAL_FAILURE(start_program());
  ASSERT_NO_FATAL_FAILURE(show_menu_bar());
  save_then_quit();
}

INSTANTIATE_TEST_SUITE_P(ProgramWindow, SaveThenQuitTest, ::testing::Values(Quit::CloseRequest, Quit::Signal),
                         [](const ::testing::TestParamInfo<Quit>& param) {
                           return std::string(quit_name(param.param));
                         });

class OvertakenSaveThenQuitTest : public SaveThenQuitTest {};

// The retraces a second of a game that steps so seldom (once a second, every two
// retraces) that the half second a quit waits for a save asked right before it most
// often ends before the game's next frame: the save that the slot's click asks for
// waits for the next step, which the program's end then comes before.
constexpr int kSeldomRetraceRate = 2;

// A save the quit asked right after it overtakes (the game's next frame comes after
// the half second a quit gives a save) is refused by the quit, once, on standard error
// alone, and the program ends with status 0 within the quit's time with no box and no
// process left; the slot keeps what it had (nothing). Whether the next frame comes
// within that half second is the game's pace and the machine's, not the program's: when
// it does, the frame takes the save, which is written whole and told once as saved.
// Either way the outcome is told once, and never as the game's own refusal. Once the
// program printed two reasons that said different things (the quit's, then ten seconds
// later "The game has not reached a safe save point yet"), held the refusal as an error
// of the quit, and put up its box after the quit with a process that stayed until a
// signal ended it, with status 1.
TEST_P(OvertakenSaveThenQuitTest, ASaveTheQuitOvertakesIsRefusedQuietlyAndTheQuitEndsWithStatus0) {
  environment_.emplace_back(frontend::kRetraceRateVariable, std::to_string(kSeldomRetraceRate));
  ASSERT_NO_FATAL_FAILURE(start_program());
  ASSERT_NO_FATAL_FAILURE(show_menu_bar());
  const SaveOutcomes told = save_then_quit();
  EXPECT_EQ(log().find("safe save point"), std::string::npos) << log();
  std::printf("the save was %s\n",
              told.refused > 0 ? "overtaken by the quit" : "taken by a frame before the quit ended");
}

INSTANTIATE_TEST_SUITE_P(ProgramWindow, OvertakenSaveThenQuitTest, ::testing::Values(Quit::CloseRequest, Quit::Signal),
                         [](const ::testing::TestParamInfo<Quit>& param) {
                           return std::string(quit_name(param.param));
                         });

class LoadThenQuitTest : public ProgramQuitTest, public ::testing::WithParamInterface<Quit> {};

// A quit right after Load State (once the frame that took the slot's click is drawn: the
// state is being read, waits for the game's next frame, or that frame is making its
// moment) ends the program within the quit's time. Once a quit that came while the
// frame made the moment waited for the whole of its ten seconds.
TEST_P(LoadThenQuitTest, AQuitRightAfterALoadEndsTheProgramWithinTheQuitsTime) {
  ASSERT_NO_FATAL_FAILURE(start_program());
  ASSERT_NO_FATAL_FAILURE(show_menu_bar());
  ASSERT_TRUE(choose_slot(kSaveStateY, "Save State...", 1)) << log();
  const std::string saved = wait_for_box(1);
  ASSERT_FALSE(saved.empty()) << "no box for the save:\n" << log();
  ASSERT_NO_FATAL_FAILURE(answer_box());
  ASSERT_TRUE(frames_.wait_boxes_answered(1)) << log();
  ASSERT_NE(log().find("Saved state slot 1.\n"), std::string::npos) << log();
  ASSERT_TRUE(choose_slot(kLoadStateY, "Load State...", 1, true)) << log();
  const std::optional<double> seconds = GetParam() == Quit::CloseRequest
                                            ? seconds_to_end_after_close_request()
                                            : seconds_to_end_after_quit_signal(signal_of(GetParam()));
  ASSERT_TRUE(seconds.has_value()) << "the program did not end after the quit:\n" << log();
  EXPECT_LE(*seconds, kQuitSeconds) << "the program ended " << *seconds << " s after the quit";
}

INSTANTIATE_TEST_SUITE_P(ProgramWindow, LoadThenQuitTest, ::testing::Values(Quit::CloseRequest, Quit::Signal),
                         [](const ::testing::TestParamInfo<Quit>& param) {
                           return std::string(quit_name(param.param));
                         });

// A quit signal while a state is being written ends the program once the write is done,
// within the quit's time after the later of the two, and the slot holds the whole state:
// the write is not cut off half-way. The program's test aid holds the write at its start
// (the state captured, its file not begun) until the quit is asked for, so that the
// signal comes while the write is under way whatever the machine's pace. A save the game
// refuses (no safe save point, which a busy machine can bring about) is told in a box:
// the row answers it and saves the next slot. Once the signal was only noted while the
// main thread waited for the write, and the box that followed held it for good.
TEST_F(ProgramQuitTest, AQuitSignalDuringAStatesWriteEndsTheProgramOnceTheStateIsWritten) {
  constexpr int kSlots = 5;
  environment_.emplace_back(frontend::kHoldStateWritesVariable, "1");
  ASSERT_NO_FATAL_FAILURE(start_program());
  ASSERT_NO_FATAL_FAILURE(show_menu_bar());
  const fs::path states = folder_.path() / "user" / "states";
  fs::path slot_file;
  bool held = false;
  for (int slot = 1, boxes = 0; slot <= kSlots && !held; ++slot) {
    slot_file = states / ("slot" + std::to_string(slot) + ".qvvtstate");
    ASSERT_TRUE(choose_slot(kSaveStateY, "Save State...", slot));
    session::FrameView view;
    ASSERT_TRUE(platform::testing::eventually([&] {
      held = platform::testing::read_frame_view(frames_.file(), frontend::kStateWritesView, view) &&
             view.value("held") == "1";
      return held || (platform::testing::read_frame_view(frames_.file(), "message box", view) &&
                      view.value("shown") == std::to_string(boxes + 1));
    })) << "slot "
        << slot << ": neither the state's write held nor a box:\n"
        << log();
    if (held)
      break;
    ASSERT_FALSE(wait_for_box(++boxes).empty()) << log();
    ASSERT_NO_FATAL_FAILURE(answer_box());
    ASSERT_TRUE(frames_.wait_boxes_answered(boxes));
  }
  ASSERT_TRUE(held) << "the game refused every save:\n" << log();
  EXPECT_FALSE(fs::exists(slot_file)) << "the state was written before the quit";
  child_->send(SIGTERM);
  // The write's end: its temporary renamed over the slot (or the program's end, should it
  // cut the write off).
  Clock::time_point written;
  platform::testing::eventually([&] {
    written = Clock::now();
    return fs::exists(slot_file) || child_->ended();
  });
  const std::optional<double> seconds = seconds_to_end_after(written);
  ASSERT_TRUE(seconds.has_value()) << "the program did not end after the quit signal:\n" << log();
  EXPECT_LE(*seconds, kQuitSeconds) << "the program ended " << *seconds << " s after the signal and the write";
  EXPECT_FALSE(fs::exists(slot_file.string() + ".temp"));
  expect_whole_state(slot_file);
}

// A pop-up Escape closes, where it shows in its window (in the window's coordinates),
// and a place beside it that stays as it was.
struct PopupRow {
  const char* name;
  session::WindowPlace (ProgramQuitTest::*open)();
  Box inside;      // the inside of the pop-up, below its border
  Box background;  // a place of its background, right of its entries' texts
  Box beside;      // a place the pop-up leaves alone
};
void PrintTo(const PopupRow& row, std::ostream* os) { *os << row.name; }

class EscapeTest : public ProgramQuitTest, public ::testing::WithParamInterface<PopupRow> {};

// Escape closes the pop-up and only it: the pop-up's background, which fills most of
// its place while it is open, is gone from there after, and the place beside it is as
// it was. Once Escape left every pop-up open.
TEST_P(EscapeTest, EscapeClosesThePopup) {
  const PopupRow& row = GetParam();
  ASSERT_NO_FATAL_FAILURE(start_program());
  ASSERT_NO_FATAL_FAILURE(show_menu_bar());
  const session::WindowPlace window = (this->*row.open)();
  ASSERT_FALSE(window.id.empty()) << row.name << " did not open";
  const std::optional<ShownPopup> popup = popup_shown(window, row.inside, row.background);
  ASSERT_TRUE(popup) << "the pop-up never showed where it opens";
  const std::vector<Rgb> beside_point = pixels_in(popup->shot, window, row.beside);
  ASSERT_EQ(beside_point.size(), 1u);
  const Rgb background = popup->background, beside = beside_point[0];
  std::string unfocused;
  ASSERT_NE(platform::testing::focus_window(window.id, &unfocused), 0u) << row.name << ": " << unfocused;
  session::xdotool("key Escape");
  ASSERT_TRUE(frames_.wait_popup(window, false)) << "Escape left the pop-up open";
  EXPECT_TRUE(screen_shows("popup_closed", [&](const fs::path& shown) {
    return share_of(pixels_in(shown, window, row.inside), background) < 0.05 &&
           pixels_in(shown, window, row.beside) == std::vector<Rgb>{beside};
  })) << "the pop-up's pixels stayed, or the place beside it changed";
  EXPECT_TRUE(frames_.wait_shown(game_.title, "menu bar", "shown"));
}

const PopupRow kPopupRows[] = {
    {"FileMenu", &ProgramQuitTest::file_menu, kFileMenuPopup, kFileMenuBackground, point(400, session::kMenuBarY)},
    {"OptionWindowList", &ProgramQuitTest::resolution_list, kResolutionListHighlight, point(400, 47), point(20, 480)},
};
INSTANTIATE_TEST_SUITE_P(ProgramWindow, EscapeTest, ::testing::ValuesIn(kPopupRows),
                         [](const ::testing::TestParamInfo<PopupRow>& param) { return std::string(param.param.name); });

// A close request with the File menu's pop-up open on a machine the test keeps busy from
// its start (two threads of its own at normal priority for every processor it may use)
// ends the program within the quit's time. A process ends once each of its threads has run
// its end at its own priority: with a load of twice the processors, once, the
// renderer's compile threads at nice 15 took the end past the quit's time.
TEST_F(ProgramQuitTest, ACloseRequestWithAPopupOpenEndsTheProgramWithinTheQuitsTimeOnALoadedMachine) {
  const BusyThreads busy;
  ASSERT_NO_FATAL_FAILURE(start_program());
  ASSERT_NO_FATAL_FAILURE(show_menu_bar());
  ASSERT_FALSE(file_menu().id.empty()) << "the File menu did not open:\n" << log();
  const std::optional<double> seconds = seconds_to_end_after_close_request();
  ASSERT_TRUE(seconds.has_value()) << "the program did not end after the close request:\n" << log();
  EXPECT_LE(*seconds, kQuitSeconds) << "the program ended " << *seconds << " s after the close request";
}

// A quit while the renderer compiles a shader, on a loaded machine: the program runs
// on one processor beside a busy process of the test's own, with an empty shader cache,
// and the close request comes once a compile thread has taken a shader to compile. The
// process still ends within the quit's time. A process ends once each of its threads
// has, and the last of them frees its memory: once the compile threads ran in the
// scheduler's idle class and the process ended with them alive, the end waited tens of
// seconds for the busy processor to spare one of them the time.
TEST_F(ProgramQuitTest, ACloseRequestDuringAShaderCompileEndsTheProgramOnABusyProcessor) {
  const int cpu = own_processor();
  BusyProcessor busy(cpu);
  ASSERT_NO_FATAL_FAILURE(start_program(ShaderCache::Empty, cpu));
  const pid_t pid = child_->pid();
  // A compile thread out of its wait for work: it has a shader to compile.
  const auto compiling = [&] {
    for (const pid_t thread : platform::testing::threads_named("Vyre Shader", pid)) {
      if (!platform::testing::thread_parked(thread, pid))
        return true;
    }
    return false;
  };
  ASSERT_TRUE(platform::testing::eventually(compiling)) << "no shader compile started:\n" << log();
  const std::optional<double> seconds = seconds_to_end_after_close_request();
  ASSERT_TRUE(seconds.has_value()) << "the program did not end after the close request:\n" << log();
  EXPECT_LE(*seconds, kQuitSeconds) << "the program ended " << *seconds << " s after the close request";
}

}  // namespace

// The pause menu's frames against the room's on the road's cartridge. By default at the
// pace the road's tests run the game: the retraces sixteen times the console's rate, so
// that the game steps as fast as its frames are made and drawn and a frame's cost is its
// pace. With --console_pace the game paces itself by the console's own retraces, as a
// player's game does (30 steps a second in the room), and with --busy_loops=N that many
// processes spin beside it on the processors it may run on, at its own priority, for as
// long as it runs: a loaded machine, on which the pause is to keep the room's pace.
// The stops, in rounds of three, each pause stop right after the room's frames it is
// compared with: the room with the player walking to and fro; the pause menu's tab bar,
// opened by Start in the room; the collection page and the partner page, each opened by
// A on its tab (R takes the tab bar there, B goes back to it, Start closes the menu).
// For 300 game steps at each stop, once it has stood for 30, it reports
//   steps_per_second    the game's frame steps a second of real time
//   cpu_ms_per_step     the processor time of the whole process per step, and its part
//                       on the Guest Processor (guest_ms), the Gfx Thread (gfx_ms: the
//                       display lists, and lavapipe's own work on the threads it starts
//                       there), the workload thread (workload_ms: the renderer's frames)
//                       and lavapipe's rasteriser threads (raster_ms)
// and each pause stop
//   pace_of_room        its steps a second over those of the room's frames just before
//   cpu_over_room       its processor time per step over the room's
//
// Not a test: bench_pause_frames [--console_pace] [--busy_loops=N] [benchmark flags].
// On a machine shared with other work: taskset -c 0-6 bench_pause_frames --console_pace
// --busy_loops=20 measures the pause on seven processors at a load of about 25.

#include <benchmark/benchmark.h>

#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "game_data/ui_windows.h"
#include "game_states/state_pause.h"
#include "pause_file_menus/menu_page.h"
#include "pause_file_menus/pause_menu.h"
#include "pause_file_menus/pause_tabs.h"
#include "recomp/overlays.h"
#include "road_bench_game.h"
#include "zuvududezi/video_interface.h"

namespace {

using road_bench::current_step;

constexpr uint64_t kSettleSteps = 30;
constexpr uint64_t kSteps = 300;
constexpr uint32_t kRounds = 3;
constexpr uint16_t kStartButton = 0x1000, kRButton = 0x0010;
constexpr uint32_t kSwayFrames = 32;
constexpr float kWalk = 0.35f;

enum class Stop { kRoom, kTabBar, kCollection, kPartner };
struct StopRow {
  Stop stop;
  const char* name;
  int32_t tab;  // the pause tab of the page; -1 none
  uint8_t page;
};
constexpr StopRow kStopRows[] = {
    {Stop::kRoom, "room", -1, 0},
    {Stop::kTabBar, "pause tab bar", -1, game::kPauseTabBar},
    {Stop::kCollection, "collection page", 4, game::kPauseCollectionPage},
    {Stop::kPartner, "partner page", 3, game::kPausePartnerPage},
};

std::atomic<uint8_t*> guest_memory{nullptr};
std::atomic<const StopRow*> heading_for{nullptr};

std::mutex mutex;
std::condition_variable stepped;
uint64_t steps = 0;  // under `mutex`
recomp_func_t* original_step = nullptr;

void counted_step(uint8_t* rdram, recomp_context* ctx) {
  original_step(rdram, ctx);
  {
    std::lock_guard lock(mutex);
    ++steps;
  }
  stepped.notify_all();
}

void on_init(uint8_t*, recomp_context*) {
  original_step = get_function(static_cast<int32_t>(call::frame_step.address));
  recomp::overlays::replace_function(call::frame_step.address, counted_step);
  road_bench::gate_the_intro();
}

bool window_settled(uint8_t* rdram, int32_t window) {
  const game::UiWindow w = game::ui_windows(rdram, window);
  return (w.flags() & (game::WINDOW_FLAG_IN_USE | game::WINDOW_FLAG_HIDDEN | game::WINDOW_FLAG_TRANSITION)) ==
         game::WINDOW_FLAG_IN_USE;
}

bool in_pause(uint8_t* rdram) { return current_step(rdram) == call::state_step_pause_menu.address; }

bool reached(uint8_t* rdram, const StopRow& row) {
  if (row.stop == Stop::kRoom)
    return current_step(rdram) == call::state_step_field.address &&
           game::player_stats(rdram).current_partner() != 0;  // the room's script has the partner join
  if (!in_pause(rdram) || data::pause_substate(rdram) != 2 || data::pause_frame_counter(rdram) >= 0 ||
      data::pause_page_index(rdram) != row.page)
    return false;
  return row.tab < 0 || window_settled(rdram, data::pause_tab_content_windows(rdram, row.tab));
}

// The presses toward the stop the benchmark heads for, down in every second game frame
// so that each is a new press; the room's stick sways to and fro.
uint16_t menu_press(uint8_t* rdram, const StopRow& row) {
  const uint8_t page = data::pause_page_index(rdram);
  const bool on_tab_bar = page == game::kPauseTabBar;
  if (row.stop == Stop::kRoom)
    return on_tab_bar ? kStartButton : static_cast<uint16_t>(game::kButtonB);
  if (page == row.page)
    return 0;
  if (!on_tab_bar)
    return static_cast<uint16_t>(game::kButtonB);
  if (row.tab >= 0)
    return game::pause_page(rdram, game::kPauseTabBar).col() == row.tab ? static_cast<uint16_t>(game::kButtonA)
                                                                        : kRButton;
  return 0;
}

bool read_pad(int index, uint16_t& buttons, float& x, float& y) {
  buttons = 0;
  x = y = 0;
  uint8_t* rdram = guest_memory.load();
  if (index != 0 || rdram == nullptr)
    return index == 0;
  if (road_bench::pad_on_the_way_to_the_room(rdram, true, buttons, x, y))
    return true;
  const StopRow* row = heading_for.load();
  if (row == nullptr)
    return true;
  const bool second_frame = (game::game_status(rdram).step_counter() & 1) != 0;
  if (current_step(rdram) == call::state_step_field.address) {
    if (row->stop == Stop::kRoom) {
      x = (game::game_status(rdram).step_counter() / kSwayFrames) % 2 == 0 ? kWalk : -kWalk;
    } else if (second_frame) {
      buttons = kStartButton;
    }
  } else if (in_pause(rdram) && second_frame && data::pause_substate(rdram) == 2) {
    buttons = menu_press(rdram, *row);
  }
  return true;
}

void create_renderer(std::unique_ptr<zuvududezi::renderer::RendererContext>& out, uint8_t* rdram,
                     const zuvududezi::WindowHandle* window, bool) {
  out = road_bench::road_renderer(rdram, *window);
  guest_memory = rdram;
}

// Waits until `done` holds after a frame step, or until a deadline only a hang reaches.
template <typename Done>
bool wait_for_steps(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
  std::unique_lock lock(mutex);
  while (!done()) {
    if (stepped.wait_until(lock, deadline) == std::cv_status::timeout && !done())
      return false;
  }
  return true;
}
uint64_t steps_now() {
  std::lock_guard lock(mutex);
  return steps;
}

int64_t process_cpu_ns() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

// The room's figures of the round, which its pause stops are compared with.
double room_steps_per_second = 0, room_cpu_ms_per_step = 0;

void BM_PauseFrames(benchmark::State& state, const StopRow* row) {
  heading_for = row;
  if (!wait_for_steps([&] {
        uint8_t* rdram = guest_memory.load();
        return rdram != nullptr && reached(rdram, *row);
      })) {
    state.SkipWithError((std::string("the road did not reach the ") + row->name).c_str());
    return;
  }
  const uint64_t settled = steps_now() + kSettleSteps;
  if (!wait_for_steps([&] { return steps >= settled; })) {
    state.SkipWithError("the game stopped stepping its frames");
    return;
  }
  struct Sample {
    uint64_t steps;
    int64_t at, cpu;
    uint64_t guest, gfx, workload, raster;
  };
  const auto sample = [] {
    return Sample{steps_now(),
                  road_bench::now_ns(),
                  process_cpu_ns(),
                  road_bench::threads_cpu_ns("Guest Processor"),
                  road_bench::threads_cpu_ns("Gfx Thread"),
                  road_bench::threads_cpu_ns("Vyre Workload"),
                  road_bench::threads_cpu_ns("llvmpipe")};
  };
  Sample first{}, last{};
  for (auto _ : state) {
    first = sample();
    if (!wait_for_steps([&] { return steps >= first.steps + kSteps; })) {
      state.SkipWithError("the game stopped stepping its frames");
      return;
    }
    last = sample();
  }
  if (!reached(guest_memory.load(), *row)) {
    state.SkipWithError((std::string("the road left the ") + row->name + " while measured").c_str());
    return;
  }
  const double n = static_cast<double>(last.steps - first.steps);
  const auto per_step_ms = [n](auto a, auto b) { return static_cast<double>(b - a) / n / 1e6; };
  const double steps_per_second = n / (static_cast<double>(last.at - first.at) / 1e9);
  const double cpu_ms = per_step_ms(first.cpu, last.cpu);
  state.counters["steps_per_second"] = steps_per_second;
  state.counters["cpu_ms_per_step"] = cpu_ms;
  state.counters["guest_ms"] = per_step_ms(first.guest, last.guest);
  state.counters["gfx_ms"] = per_step_ms(first.gfx, last.gfx);
  state.counters["workload_ms"] = per_step_ms(first.workload, last.workload);
  state.counters["raster_ms"] = per_step_ms(first.raster, last.raster);
  if (row->stop == Stop::kRoom) {
    room_steps_per_second = steps_per_second;
    room_cpu_ms_per_step = cpu_ms;
  } else if (room_steps_per_second > 0) {
    state.counters["pace_of_room"] = steps_per_second / room_steps_per_second;
    state.counters["cpu_over_room"] = cpu_ms / room_cpu_ms_per_step;
  }
}

// Processes that spin until the benchmark ends (they are killed with it), started before
// the game's threads are.
void start_busy_loops(long count) {
  const pid_t parent = getpid();
  for (long i = 0; i < count; ++i) {
    if (fork() != 0)
      continue;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
      _exit(0);
    std::atomic<uint64_t> spins{0};
    for (;;)
      spins.fetch_add(1, std::memory_order_relaxed);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The benchmark's own flags, taken out of the arguments before the rest are checked.
  bool console_pace = false;
  long busy_loops = 0;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--console_pace") {
      console_pace = true;
    } else if (arg.starts_with("--busy_loops=")) {
      const char* count = argv[i] + std::strlen("--busy_loops=");
      char* end = nullptr;
      busy_loops = std::strtol(count, &end, 10);
      if (end == count || *end != '\0' || busy_loops < 0 || busy_loops > 1024) {
        std::fprintf(stderr, "--busy_loops takes a count from 0 to 1024: %s\n", argv[i]);
        return 1;
      }
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  const StopRow& room = kStopRows[0];
  for (uint32_t round = 1; round <= kRounds; ++round) {
    for (const StopRow& row : kStopRows) {
      if (&row == &room)
        continue;
      for (const StopRow* stop : {&room, &row}) {
        benchmark::RegisterBenchmark(
            (std::string("BM_PauseFrames/") + stop->name + "/round:" + std::to_string(round)).c_str(), BM_PauseFrames,
            stop)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
  benchmark::AddCustomContext("pace", console_pace ? "the console's retraces" : "16 times the console's retraces");
  benchmark::AddCustomContext("busy_loops", std::to_string(busy_loops));
  start_busy_loops(busy_loops);
  road_bench::run_benchmarks_beside_the_game(
      {on_init, create_renderer, read_pad, console_pace ? 0u : 16 * zuvududezi::kDefaultRetraceRate});
}

// The game's frames at the stops of its road on the road's cartridge, run from the
// game's entry on the real runtime, OS services, scheduler and RSP task path, drawn by
// the renderer on lavapipe into an offscreen swap chain of 640 x 480. For 600 frames of
// each stop it reports, each as a share of the 16.7 ms frame at 60 Hz and each the
// processor time of the thread or guest thread that does the work (so that a thread
// blocked while the game switches frame buffers, or one that waits for another thread's
// work, counts nothing for the wait):
//   guest_step_share      the game's frame step (its systems' updates), per frame
//   guest_frame_share     the whole frame callback (the step and the frame's lists)
//   game_threads_share    the processor time of the Guest Processor, the host thread that
//                         runs every guest thread (the OS services' waits, hand-overs and
//                         the game's own code), per frame
//   renderer_share        the Gfx Thread's own work on the frame's display-list tasks
//                         and its presents (renderer_present_share: the presents alone);
//                         work the renderer hands to threads of its own is not in it. The
//                         uber pipelines are made on demand as in the road test, the road's
//                         three on a thread of their own from set-up on, so no pipeline
//                         build lands in a stop's frames
//   frame_interval_share  the real time from one frame step to the next, measured in
//                         the same frames: the baseline, 1 while the game steps on every
//                         retrace (2 where it steps on every second one, as at the title)
// and game_threads_per_frame_callback, the Guest Processor's processor time over the frame
// callback's. Guest threads are fibers on the Guest Processor, so the step's and the
// callback's times are their guest thread's alone: the benchmark counts each fiber's
// processor time while the callback runs, which costs each hand-over in it a read of the
// thread's processor clock (a kernel call, counted in both figures).
// The stops: the title screen (a press of Start skips the intro, as the road test
// does), then the room with the player walking (Start on the title leads on to the file
// select, whose menu the road's presses play to a new file, and the room loads), the stick tilted
// one way and the other in turn so that the player walks to and fro on the floor (the
// room's shape holds no model tree yet: its frames draw no scenery), then the pause menu
// opened by Start in the room and held open, then the menu's first page, opened by A on
// the tab bar and held open, and the battle: B and Start close the page and the menu, the
// stick runs the player on into the room's enemy as the road test's does, and the
// encounter's battle is held in the player's command menu, which waits for a press.
//
// Not a test: bench_road_frames [benchmark flags].

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/battle_launch.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "game_states/state_pause.h"
#include "game_states/state_title_screen.h"
#include "pause_file_menus/pause_menu.h"
#include "platform/fiber.h"
#include "recomp/overlays.h"
#include "road_bench_game.h"
#include "road_bench_stops.h"

namespace {

using Clock = std::chrono::steady_clock;
using guest::addr_t;
using road_bench::current_step;
using road_bench::now_ns;
using road_bench::thread_cpu_ns;

constexpr double kFrameNanoseconds = 1e9 / 60.0;
constexpr uint64_t kFrames = 600;
constexpr uint16_t kStartButton = 0x1000;
using road_bench::kBattleStatePlayerMenu;
using road_bench::kTitleTimeout;
using road_bench::kTowardTheEnemyX;

// A stop of the road the frames are measured at: reached once its state's step runs
// with `reached` holding; while its frames run, `hold` keeps the state where it is
// before each of its steps, and the controller holds `buttons` and the stick at
// (stick_x, stick_y), the stick's sign turning every kSwayFrames game frames.
struct Stop {
  const char* name;
  addr_t step;
  bool (*reached)(uint8_t* rdram);
  void (*hold)(uint8_t* rdram);
  uint16_t buttons;
  float stick_x, stick_y;
};
constexpr uint32_t kSwayFrames = 32;
const Stop kStops[] = {
    {"title screen", call::state_step_title_screen.address,
     [](uint8_t* rdram) { return game::game_status(rdram).state_step() == 2; },
     [](uint8_t* rdram) { data::title_timeout(rdram) = kTitleTimeout; }, 0, 0.0f, 0.0f},
    {"room with the player walking", call::state_step_field.address, [](uint8_t*) { return true; }, [](uint8_t*) {}, 0,
     0.35f, 0.0f},
    {"pause menu", call::state_step_pause_menu.address,
     [](uint8_t* rdram) { return data::pause_substate(rdram) == 2 && data::pause_frame_counter(rdram) < 0; },
     [](uint8_t*) {}, 0, 0.0f, 0.0f},
    {"pause page", call::state_step_pause_menu.address,
     [](uint8_t* rdram) { return data::pause_page_index(rdram) != game::kPauseTabBar; }, [](uint8_t*) {}, 0, 0.0f,
     0.0f},
    {"battle command menu", call::state_step_battle.address,
     [](uint8_t* rdram) { return data::battle_state(rdram) == kBattleStatePlayerMenu; }, [](uint8_t*) {}, 0, 0.0f,
     0.0f},
};
const Stop& kTitleStop = kStops[0];
const Stop& kPauseStop = kStops[2];
const Stop& kPageStop = kStops[3];
const Stop& kBattleStop = kStops[4];

// What the game's threads report to the benchmark: nanoseconds summed since the start.
struct Counters {
  std::atomic<uint64_t> steps{0}, step_ns{0}, callback_ns{0}, task_ns{0}, present_ns{0};
  std::atomic<int64_t> last_step_at{0};
  // The step from which on a frame step wakes the benchmark's waiting thread: while a
  // stop's frames are measured only the last one does, so that the wake-ups of a waiting
  // benchmark do not count as the game threads' time.
  std::atomic<uint64_t> wake_at_step{0};
  std::mutex mutex;
  std::condition_variable stepped;
} counters;

std::atomic<uint8_t*> guest_memory{nullptr};
std::atomic<const Stop*> current_stop{nullptr};
std::atomic<const Stop*> heading_for{nullptr};  // the stop the benchmark waits for or measures

recomp_func_t* original_step = nullptr;
recomp_func_t* original_callback = nullptr;
recomp_func_t* original_stop_steps[std::size(kStops)];
std::atomic<const Stop*> holding{nullptr};

void timed_step(uint8_t* rdram, recomp_context* ctx) {
  const int64_t start = platform::running_fiber_processor_ns();
  original_step(rdram, ctx);
  counters.step_ns += static_cast<uint64_t>(platform::running_fiber_processor_ns() - start);
  counters.last_step_at = now_ns();
  uint64_t steps = 0;
  {
    std::lock_guard lock(counters.mutex);
    steps = counters.steps += 1;
  }
  if (steps >= counters.wake_at_step)
    counters.stepped.notify_all();
}

void timed_callback(uint8_t* rdram, recomp_context* ctx) {
  // The fibers' processor time is counted only while the callback runs: its own slices
  // are what it costs, and a switch outside it reads no clock.
  platform::count_fiber_processor_time(true);
  const int64_t start = platform::running_fiber_processor_ns();
  original_callback(rdram, ctx);
  counters.callback_ns += static_cast<uint64_t>(platform::running_fiber_processor_ns() - start);
  platform::count_fiber_processor_time(false);
}

// A stop's step, held once its frames run. Stops that share a step (the pause menu's
// two) share its replacement, the last one made: it holds whichever of them is held.
template <size_t I>
void stop_step(uint8_t* rdram, recomp_context* ctx) {
  if (const Stop* held = holding.load(); held != nullptr && held->step == kStops[I].step)
    held->hold(rdram);
  original_stop_steps[I](rdram, ctx);
}

void on_init(uint8_t*, recomp_context*) {
  original_step = get_function(static_cast<int32_t>(call::frame_step.address));
  original_callback = get_function(static_cast<int32_t>(call::frame_callback.address));
  recomp::overlays::replace_function(call::frame_step.address, timed_step);
  recomp::overlays::replace_function(call::frame_callback.address, timed_callback);
  road_bench::gate_the_intro();
  [&]<size_t... I>(std::index_sequence<I...>) {
    ((original_stop_steps[I] = get_function(static_cast<int32_t>(kStops[I].step))), ...);
    (recomp::overlays::replace_function(kStops[I].step, &stop_step<I>), ...);
  }
  (std::make_index_sequence<std::size(kStops)>{});
}

// The controller: the presses on the way to the room (Start leaves the title once its
// frames are measured), then what the stop holds.
bool read_pad(int index, uint16_t& buttons, float& x, float& y) {
  buttons = 0;
  x = y = 0;
  uint8_t* rdram = guest_memory.load();
  if (index != 0 || rdram == nullptr)
    return index == 0;
  road_bench::pad_on_the_way_to_the_room(rdram, heading_for.load() != &kTitleStop, buttons, x, y);
  // In the room, once its frames are measured: Start, down in every second game frame,
  // opens the pause menu.
  const bool second_frame = (game::game_status(rdram).step_counter() & 1) != 0;
  if (current_step(rdram) == call::state_step_field.address && heading_for.load() == &kPauseStop && second_frame)
    buttons = kStartButton;
  // In the pause menu, once its frames are measured: A on the tab bar opens the page of
  // its tab. Once the page's frames are measured: B back to the tab bar, and Start
  // closes the menu; the stick then runs the player on into the enemy.
  const bool on_tab_bar = data::pause_page_index(rdram) == game::kPauseTabBar;
  if (current_step(rdram) == call::state_step_pause_menu.address && heading_for.load() == &kPageStop && on_tab_bar &&
      second_frame)
    buttons = game::kButtonA;
  if (heading_for.load() == &kBattleStop) {
    if (current_step(rdram) == call::state_step_pause_menu.address && second_frame)
      buttons = on_tab_bar ? kStartButton : static_cast<uint16_t>(game::kButtonB);
    if (current_step(rdram) == call::state_step_field.address)
      x = kTowardTheEnemyX;
  }
  if (const Stop* stop = current_stop.load(); stop != nullptr && current_step(rdram) == stop->step) {
    const float sway = (game::game_status(rdram).step_counter() / kSwayFrames) % 2 == 0 ? 1.0f : -1.0f;
    buttons = stop->buttons;
    x = stop->stick_x * sway;
    y = stop->stick_y * sway;
  }
  return true;
}

// The renderer, with the Gfx Thread's time on each task and present counted.
class TimedRenderer : public zuvududezi::renderer::RendererContext {
 public:
  explicit TimedRenderer(std::unique_ptr<zuvududezi::renderer::RendererContext> inner) : inner_(std::move(inner)) {}
  bool is_ready() override { return inner_->is_ready(); }
  uint32_t setup_result() override { return inner_->setup_result(); }
  uint32_t active_graphics_api() override { return inner_->active_graphics_api(); }
  bool apply_config(const zuvududezi::renderer::GraphicsConfig& old_config,
                    const zuvududezi::renderer::GraphicsConfig& new_config) override {
    return inner_->apply_config(old_config, new_config);
  }
  void on_game_started() override { inner_->on_game_started(); }
  void submit_graphics_task(const zuvududezi::OSTask* task) override {
    const int64_t start = thread_cpu_ns();
    inner_->submit_graphics_task(task);
    counters.task_ns += static_cast<uint64_t>(thread_cpu_ns() - start);
  }
  void present_vi_frame() override {
    const int64_t start = thread_cpu_ns();
    inner_->present_vi_frame();
    counters.present_ns += static_cast<uint64_t>(thread_cpu_ns() - start);
  }
  void teardown() override { inner_->teardown(); }
  uint32_t display_refresh_rate() override { return inner_->display_refresh_rate(); }
  uint64_t present_count() override { return inner_->present_count(); }
  float resolution_scale() override { return inner_->resolution_scale(); }

 private:
  std::unique_ptr<zuvududezi::renderer::RendererContext> inner_;
};

void create_renderer(std::unique_ptr<zuvududezi::renderer::RendererContext>& out, uint8_t* rdram,
                     const zuvududezi::WindowHandle* window, bool) {
  out = std::make_unique<TimedRenderer>(road_bench::road_renderer(rdram, *window));
  guest_memory = rdram;
}

// Waits until `done` holds after a frame step, or until a deadline only a hang reaches.
template <typename Done>
bool wait_for_steps(Done done) {
  const auto deadline = Clock::now() + std::chrono::seconds(300);
  std::unique_lock lock(counters.mutex);
  while (!done()) {
    if (counters.stepped.wait_until(lock, deadline) == std::cv_status::timeout && !done())
      return false;
  }
  return true;
}

void BM_RoadStopFrames(benchmark::State& state, const Stop* stop) {
  heading_for = stop;
  const bool reached = wait_for_steps([&] {
    uint8_t* rdram = guest_memory.load();
    return rdram != nullptr && current_step(rdram) == stop->step && stop->reached(rdram);
  });
  if (!reached) {
    state.SkipWithError((std::string("the road did not reach ") + stop->name).c_str());
    return;
  }
  current_stop = stop;
  holding = stop;
  double step = 0, callback = 0, tasks = 0, presents = 0, interval = 0, game_threads = 0;
  for (auto _ : state) {
    const uint64_t steps = counters.steps, step_ns = counters.step_ns, callback_ns = counters.callback_ns,
                   task_ns = counters.task_ns, present_ns = counters.present_ns;
    const uint64_t game_threads_ns = road_bench::threads_cpu_ns("Guest Processor");
    const int64_t first = counters.last_step_at;
    counters.wake_at_step = steps + kFrames;
    const bool stepped = wait_for_steps([&] { return counters.steps >= steps + kFrames; });
    counters.wake_at_step = 0;
    if (!stepped) {
      state.SkipWithError("the game stopped stepping its frames");
      return;
    }
    const double frames = static_cast<double>(counters.steps - steps);
    step += static_cast<double>(counters.step_ns - step_ns) / frames;
    callback += static_cast<double>(counters.callback_ns - callback_ns) / frames;
    tasks += static_cast<double>(counters.task_ns - task_ns) / frames;
    presents += static_cast<double>(counters.present_ns - present_ns) / frames;
    interval += static_cast<double>(counters.last_step_at - first) / frames;
    // A game thread that ended in the frames takes its time with it.
    const uint64_t game_threads_after = road_bench::threads_cpu_ns("Guest Processor");
    if (game_threads_after > game_threads_ns)
      game_threads += static_cast<double>(game_threads_after - game_threads_ns) / frames;
  }
  // The stop's frames are measured: the road goes on to the next stop (the title lets
  // its time-out run again and takes the Start press that leads on).
  current_stop = nullptr;
  holding = nullptr;
  const double runs = static_cast<double>(state.iterations()) * kFrameNanoseconds;
  state.counters["guest_step_share"] = step / runs;
  state.counters["guest_frame_share"] = callback / runs;
  state.counters["game_threads_share"] = game_threads / runs;
  state.counters["game_threads_per_frame_callback"] = callback > 0 ? game_threads / callback : 0.0;
  state.counters["renderer_share"] = (tasks + presents) / runs;
  state.counters["renderer_present_share"] = presents / runs;
  state.counters["frame_interval_share"] = interval / runs;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  for (const Stop& stop : kStops) {
    benchmark::RegisterBenchmark((std::string("BM_RoadStopFrames/") + stop.name).c_str(), BM_RoadStopFrames, &stop)
        ->Iterations(1)
        ->Repetitions(3)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
  }
  road_bench::run_benchmarks_beside_the_game({on_init, create_renderer, read_pad});
}

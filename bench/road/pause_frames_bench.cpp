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

#include <atomic>
#include <ctime>
#include <string>

#include "road_bench_game.h"
#include "road_bench_stops.h"

namespace {

using road_bench::frame_steps;
using road_bench::PauseStop;
using road_bench::wait_for_steps;

constexpr uint64_t kSettleSteps = 30;
constexpr uint64_t kSteps = 300;
constexpr uint32_t kRounds = 3;

// A stop: the room, or one of the pause menu's.
struct StopRow {
  const char* name;
  const PauseStop* pause;  // null for the room
};
constexpr StopRow kStopRows[] = {
    {"room", nullptr},
    {road_bench::kPauseTabBar.name, &road_bench::kPauseTabBar},
    {road_bench::kCollectionPage.name, &road_bench::kCollectionPage},
    {road_bench::kPartnerPage.name, &road_bench::kPartnerPage},
};

std::atomic<const StopRow*> heading_for{nullptr};

void on_init(uint8_t*, recomp_context*) {
  road_bench::count_frame_steps();
  road_bench::gate_the_intro();
}

bool reached(uint8_t* rdram, const StopRow& row) {
  return row.pause == nullptr ? road_bench::in_room(rdram) : road_bench::pause_reached(rdram, *row.pause);
}

bool read_pad(int index, uint16_t& buttons, float& x, float& y) {
  buttons = 0;
  x = y = 0;
  uint8_t* rdram = road_bench::guest_memory();
  if (index != 0 || rdram == nullptr)
    return index == 0;
  if (road_bench::pad_on_the_way_to_the_room(rdram, true, buttons, x, y))
    return true;
  if (const StopRow* row = heading_for.load(); row != nullptr)
    road_bench::pad_in_room_and_pause(rdram, row->pause, buttons, x, y);
  return true;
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
  if (!road_bench::reach_and_stand(state, row->name, kSettleSteps,
                                   [&](uint8_t* rdram) { return reached(rdram, *row); }))
    return;
  struct Sample {
    uint64_t steps;
    int64_t at, cpu;
    uint64_t guest, gfx, workload, raster;
  };
  const auto sample = [] {
    return Sample{frame_steps(),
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
    if (!wait_for_steps([&] { return frame_steps() >= first.steps + kSteps; })) {
      state.SkipWithError("the game stopped stepping its frames");
      return;
    }
    last = sample();
  }
  if (!reached(road_bench::guest_memory(), *row)) {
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
  if (row->pause == nullptr) {
    room_steps_per_second = steps_per_second;
    room_cpu_ms_per_step = cpu_ms;
  } else if (room_steps_per_second > 0) {
    state.counters["pace_of_room"] = steps_per_second / room_steps_per_second;
    state.counters["cpu_over_room"] = cpu_ms / room_cpu_ms_per_step;
  }
}

}  // namespace

int main(int argc, char** argv) {
  road_bench::Pace pace;
  if (!road_bench::initialize_with_pace(argc, argv, pace))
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
  const uint32_t retrace_rate = road_bench::start_pace(pace);
  road_bench::run_benchmarks_beside_the_game({on_init, road_bench::create_road_renderer, read_pad, retrace_rate});
}

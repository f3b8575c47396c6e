// Save states at each moment of the road on the road's cartridge, taken by the program's
// own save-state hook (installed as the program installs it, in front of the game's frame
// step): how long a queued save or load waits from its request until a game frame takes
// it. The moments, in the road's order, each held while it is measured: the title screen
// waiting for a press (its attract time-out kept full), the file menu waiting on its
// files, the room with the player walking to and fro, the pause menu's tab bar, its
// collection page and its partner page, and the battle's command menu, which the stick
// reaches as in the road's frames benchmark. At each, once it has stood for 30 game
// steps, ten rounds (a round's real time is the benchmark's time) of: a save to a file in
// the game's scratch folder (the request returns once the file is written), two game steps,
// a load of it, waited for until the game has taken it in, and five game steps. A load
// brings back the moment it was saved at, so that every round starts from the same
// moment. Per moment, for the saves and the loads alike (recomp::StateWait):
//   save_frames, load_frames        the game frames the operation waited from its request
//                                   until the frame that took it (that one included; 0
//                                   for the frame under way as it was queued), mean over
//                                   the rounds; save_frames_max, load_frames_max the most
//   save_ms, load_ms                the host time from the request until the step that
//                                   took it let the game go on, in ms, mean; save_ms_max,
//                                   load_ms_max the most
//   save_stand_ms, load_stand_ms    the part of it from the begin of the step that took it
//                                   (the game standing for the state: its try, the load's
//                                   check, the copy of memory and the load's adoption; a
//                                   save's file comes after), in ms, mean;
//                                   save_stand_ms_max, load_stand_ms_max the most, which
//                                   kLongestTry and kLongestStandPastTry bound
//   save_gap_ms, load_gap_ms        the longest time between two game steps from the last
//                                   before the request to the first after the one that
//                                   took it (the game's stand), in ms, mean;
//                                   save_gap_ms_max, load_gap_ms_max the most
//   save_pace_ms, load_pace_ms      how long the three game steps just before the request
//                                   took, in ms, mean
//   late                            the operations taken more than three game frames
//                                   after their request
//   stood                           the operations around which the game stood longer
//                                   between two steps than its three steps before the
//                                   request took
// A save refused or withdrawn, or a load the game has not taken four times
// kMostFramesTried game frames after its request (the program refuses one that
// kMostFramesTried of its frames could not take, or that none could take within
// kMostRequestWait, and says why on standard error), fails the moment's run with what
// happened.
//
// Not a test: bench_state_frames [--console_pace] [--busy_loops=N] [benchmark flags], the
// flags as bench_pause_frames takes them. On eight processors, idle and beside twice as
// many busy loops: taskset -c 0-7 bench_state_frames --console_pace [--busy_loops=16].

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>

#include "calls/game_states.h"
#include "frontend/runtime_callbacks.h"
#include "game_states/state_title_screen.h"
#include "recomp/config_folder.h"
#include "recomp/overlays.h"
#include "recomp/save_state.h"
#include "recomp/state_bounds.h"
#include "road_bench_game.h"
#include "road_bench_stops.h"

namespace {

using road_bench::current_step;
using road_bench::frame_steps;
using road_bench::PauseStop;
using road_bench::wait_for_steps;

constexpr uint64_t kSettleSteps = 30;
constexpr uint64_t kRounds = 10;
// The game steps between a round's load and the next round's save.
constexpr uint64_t kStepsBetweenRounds = 5;
// The most game frames an operation is to wait from its request.
constexpr uint64_t kStateFrames = 3;
// A load the game has not taken this many game frames after its request never is: the
// program refuses one that kMostFramesTried of its frames could not take.
constexpr uint64_t kLoadGivenUpFrames = 4 * recomp::kMostFramesTried;

enum class Way { kTitle, kFileMenu, kRoom, kPause, kBattle };
struct Moment {
  const char* name;
  Way way;
  const PauseStop* pause = nullptr;
};
constexpr Moment kMoments[] = {
    {"title screen", Way::kTitle},
    {"file menu", Way::kFileMenu},
    {"room with the player walking", Way::kRoom},
    {road_bench::kPauseTabBar.name, Way::kPause, &road_bench::kPauseTabBar},
    {road_bench::kCollectionPage.name, Way::kPause, &road_bench::kCollectionPage},
    {road_bench::kPartnerPage.name, Way::kPause, &road_bench::kPartnerPage},
    {"battle command menu", Way::kBattle},
};

std::atomic<const Moment*> heading_for{nullptr};
recomp_func_t* original_title_step = nullptr;

bool reached(uint8_t* rdram, const Moment& moment) {
  switch (moment.way) {
    case Way::kTitle:
      return road_bench::title_waits(rdram);
    case Way::kFileMenu:
      return road_bench::file_menu_waits(rdram);
    case Way::kRoom:
      return road_bench::in_room(rdram);
    case Way::kPause:
      return road_bench::pause_reached(rdram, *moment.pause);
    case Way::kBattle:
      return road_bench::in_battle_command_menu(rdram);
  }
  return false;
}

// The title waits for its press for as long as the benchmark heads for it.
void held_title_step(uint8_t* rdram, recomp_context* ctx) {
  if (const Moment* moment = heading_for.load(); moment != nullptr && moment->way == Way::kTitle)
    data::title_timeout(rdram) = road_bench::kTitleTimeout;
  original_title_step(rdram, ctx);
}

void on_init(uint8_t* rdram, recomp_context* ctx) {
  // As the program installs it: in front of the game's frame step, which the count of
  // frame steps then takes in.
  frontend::install_save_state_hook(rdram, ctx);
  road_bench::count_frame_steps();
  road_bench::gate_the_intro();
  original_title_step = get_function(static_cast<int32_t>(call::state_step_title_screen.address));
  recomp::overlays::replace_function(call::state_step_title_screen.address, held_title_step);
}

// The controller: the way into the room (the title left once its moment is measured, the
// file menu played to the new file once its moment is), then the room's and the pause
// menu's presses toward the moment; toward the battle the stick runs the player on into
// the room's enemy once the menu is closed. At a moment nothing is pressed but the room's
// sway.
bool read_pad(int index, uint16_t& buttons, float& x, float& y) {
  buttons = 0;
  x = y = 0;
  uint8_t* rdram = road_bench::guest_memory();
  const Moment* moment = heading_for.load();
  if (index != 0 || rdram == nullptr || moment == nullptr)
    return index == 0;
  if (moment->way == Way::kFileMenu && road_bench::file_menu_waits(rdram))
    return true;
  if (road_bench::pad_on_the_way_to_the_room(rdram, moment->way != Way::kTitle, buttons, x, y))
    return true;
  if (moment->way == Way::kBattle && current_step(rdram) == call::state_step_field.address) {
    x = road_bench::kTowardTheEnemyX;
    return true;
  }
  road_bench::pad_in_room_and_pause(rdram, moment->pause, buttons, x, y);
  return true;
}

// The waits of one kind of operation over the rounds.
struct Waits {
  uint64_t count = 0, frames = 0, most_frames = 0, late = 0, stood = 0;
  std::chrono::nanoseconds time{0}, most_time{0}, stand{0}, most_stand{0}, gap{0}, most_gap{0}, pace{0};

  void add(const recomp::StateWait& wait) {
    ++count;
    frames += wait.frames;
    most_frames = std::max(most_frames, wait.frames);
    late += wait.frames > kStateFrames ? 1 : 0;
    time += wait.time;
    most_time = std::max(most_time, wait.time);
    stand += wait.stand;
    most_stand = std::max(most_stand, wait.stand);
    gap += wait.longest_gap;
    most_gap = std::max(most_gap, wait.longest_gap);
    pace += wait.pace;
    stood += wait.longest_gap > wait.pace ? 1 : 0;
  }
  void report(benchmark::State& state, const std::string& kind) const {
    const auto ms = [](std::chrono::nanoseconds t) { return std::chrono::duration<double, std::milli>(t).count(); };
    const double n = static_cast<double>(std::max<uint64_t>(count, 1));
    state.counters[kind + "_frames"] = static_cast<double>(frames) / n;
    state.counters[kind + "_frames_max"] = static_cast<double>(most_frames);
    state.counters[kind + "_ms"] = ms(time) / n;
    state.counters[kind + "_ms_max"] = ms(most_time);
    state.counters[kind + "_stand_ms"] = ms(stand) / n;
    state.counters[kind + "_stand_ms_max"] = ms(most_stand);
    state.counters[kind + "_gap_ms"] = ms(gap) / n;
    state.counters[kind + "_gap_ms_max"] = ms(most_gap);
    state.counters[kind + "_pace_ms"] = ms(pace) / n;
  }
};

// Until the game has gone `count` steps on; false when it stopped stepping.
bool pass_steps(uint64_t count) {
  const uint64_t next = frame_steps() + count;
  return wait_for_steps([&] { return frame_steps() >= next; });
}

// One round at `moment`: a save, then a load of it. Empty, or what failed.
std::string save_and_load(const Moment& moment, const std::filesystem::path& file, Waits& saves, Waits& loads) {
  const std::string at = std::string(" at the ") + moment.name;
  const recomp::SaveStateResult saved = recomp::request_save_state(file);
  if (saved != recomp::SaveStateResult::Ok)
    return "the save" + at + ": " + std::string(recomp::save_state_result_text(saved));
  // The save's gaps end as the step after the one that took it begins: the request is
  // answered within the step that took it, which ends after the answer.
  if (!pass_steps(2))
    return "the game stopped stepping its frames";
  saves.add(recomp::last_state_wait());
  const uint64_t loaded_before = recomp::loaded_state_count();
  const uint64_t requested_at = frame_steps();
  const recomp::SaveStateResult queued = recomp::request_load_state(file);
  if (queued != recomp::SaveStateResult::Ok)
    return "the load" + at + ": " + std::string(recomp::save_state_result_text(queued));
  const auto taken = [&] { return recomp::loaded_state_count() > loaded_before; };
  if (!wait_for_steps([&] { return taken() || frame_steps() >= requested_at + kLoadGivenUpFrames; }) || !taken())
    return "the load" + at + " was not taken in " + std::to_string(kLoadGivenUpFrames) +
           " game frames: refused, or still queued (the program says why on standard error)";
  if (!pass_steps(kStepsBetweenRounds))
    return "the game stopped stepping its frames";
  loads.add(recomp::last_state_wait());
  if (!reached(road_bench::guest_memory(), moment))
    return "the road left the " + std::string(moment.name) + " after the load";
  return {};
}

void BM_StateFrames(benchmark::State& state, const Moment* moment) {
  heading_for = moment;
  if (!road_bench::reach_and_stand(state, moment->name, kSettleSteps,
                                   [&](uint8_t* rdram) { return reached(rdram, *moment); }))
    return;
  const std::filesystem::path file = recomp::config_folder() / "states" / "moment.qvvtstate";
  Waits saves, loads;
  for (auto _ : state) {
    if (const std::string failure = save_and_load(*moment, file, saves, loads); !failure.empty()) {
      state.SkipWithError(failure.c_str());
      return;
    }
  }
  saves.report(state, "save");
  loads.report(state, "load");
  state.counters["late"] = static_cast<double>(saves.late + loads.late);
  state.counters["stood"] = static_cast<double>(saves.stood + loads.stood);
}

}  // namespace

int main(int argc, char** argv) {
  road_bench::Pace pace;
  if (!road_bench::initialize_with_pace(argc, argv, pace))
    return 1;
  for (const Moment& moment : kMoments) {
    benchmark::RegisterBenchmark((std::string("BM_StateFrames/") + moment.name).c_str(), BM_StateFrames, &moment)
        ->Iterations(kRounds)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
  }
  const uint32_t retrace_rate = road_bench::start_pace(pace);
  road_bench::run_benchmarks_beside_the_game({on_init, road_bench::create_road_renderer, read_pad, retrace_rate});
}

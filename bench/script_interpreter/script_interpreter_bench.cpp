// Interpreted script commands per second on a mix of the common commands, the cost of
// dispatching each command to its opcode's handler, and the scheduler's cost per frame
// with 128 live scripts, in real time. Each reports a ratio against a baseline measured
// in the same run: the mix against the same operations done by host code, timed in turn
// with it; the interpreter's step, which looks every handler up at its address, against
// the same step calling the handlers directly, timed in turn with it; the frames against
// a 60 Hz frame (16.7 ms).

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "boot_core/heap.h"
#include "boot_core/time_freeze.h"
#include "calls/script_interpreter.h"
#include "game_data/game_save.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_session.h"
#include "recomp/main_section.h"
#include "script_interpreter/command_step.h"
#include "script_interpreter/event_trigger.h"
#include "script_interpreter/lifecycle.h"
#include "script_interpreter/native.h"
#include "script_interpreter/opcode_handlers.h"
#include "script_interpreter/save_vars.h"
#include "script_interpreter/scheduler.h"
#include "script_interpreter/script_tables.h"
#include "script_interpreter_testing/bytecode.h"

namespace {

using guest::addr_t;
using namespace game;
using namespace game::testing;

constexpr addr_t kGameStatus = 0x80180000;
constexpr addr_t kBytecode = 0x80600000;

// Guest memory, the main and resident sections loaded, a game status outside battle,
// the heaps and fresh script tables, and a current guest context.
struct Guest : guest::testing::GuestSession {
  Guest() {
    for (size_t number = guest::kMainSection.value + 1; number <= guest::kSection3.value; ++number)
      guest::testing::load_game_section(guest::SectionNumber{number});
    game_status.pointer(rdram) = kGameStatus;
    for (addr_t i = 0; i < GameStatusRecord::kSize; i += 4)
      guest::store<uint32_t>(rdram, kGameStatus + i, 0);
  }
  void fresh_tables() {
    general_heap_init(rdram);
    data::nextScriptId(rdram) = 1;
    data::defaultStepRate(rdram) = 1.0f;
    data::time_freeze_mode(rdram) = 0;
    reset_script_tables(rdram);
    trigger_list_init(rdram);
    save_vars_clear(rdram);
  }
};

Guest& guest_state() {
  static Guest instance;
  return instance;
}

constexpr int kMixRounds = 100;
constexpr int kCommandsPerRound = 12;

// One step: 100 rounds of arithmetic on local and context words, a conditional block,
// a select block, a flag and a float operation, then the step ends. Each round runs 12
// commands whichever way its branches go.
addr_t command_mix(guest::Rdram rdram) {
  Bytecode b(rdram, kBytecode);
  b.op(op::LABEL_MARK, 0)
      .op(op::REPEAT, kMixRounds)
      .op(op::ADD_INT, LW(0), LW(1))
      .op(op::WHEN_LESS, LW(0), 1000)
      .op(op::MULTIPLY_INT, LW(2), 3)
      .op(op::OTHERWISE)
      .op(op::ASSIGN, LW(0), 0)
      .op(op::WHEN_END)
      .op(op::SELECT, LW(3))
      .op(op::CHOICE_EQUAL, 0)
      .op(op::ADD_INT, LW(3), 1)
      .op(op::CHOICE_ELSE)
      .op(op::ASSIGN, LW(3), 0)
      .op(op::SELECT_END)
      .op(op::ASSIGN, CF(5), LW(3))
      .op(op::ADD_FLOAT, CW(2), FX(0.5))
      .op(op::REPEAT_END)
      .op(op::YIELD_STEP)
      .op(op::GO_TO_LABEL, 0)
      .end();
  return b.start();
}

// The same operations on host variables.
int32_t host_mix(int32_t& w0, int32_t w1, int32_t& w2, int32_t& w3, bool& flag, float& f) {
  for (int round = 0; round < kMixRounds; ++round) {
    w0 += w1;
    if (w0 < 1000)
      w2 *= 3;
    else
      w0 = 0;
    w3 = w3 == 0 ? w3 + 1 : 0;
    flag = w3 != 0;
    f += 0.5f;
  }
  return w0;
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Each iteration runs the interpreted mix (one frame) and then the host mix as many
// times, timed apart, so that the machine's load weighs on both alike.
void BM_CommandMix(benchmark::State& state) {
  Guest& g = guest_state();
  g.fresh_tables();
  const ScriptInstance script = launch_script(g.rdram, command_mix(g.rdram), 1, 0);
  script.localWords(1) = 7;
  int32_t w0 = 0, w2 = 1, w3 = 0;
  bool flag = false;
  float f = 0.0f;
  double interpreted = 0.0, host = 0.0;
  for (auto _ : state) {
    const auto start = Clock::now();
    update_scripts_frame(g.rdram);
    const double frame = secondsSince(start);
    state.SetIterationTime(frame);
    interpreted += frame;
    const auto hostStart = Clock::now();
    benchmark::DoNotOptimize(host_mix(w0, static_cast<int32_t>(state.iterations() & 7), w2, w3, flag, f));
    benchmark::ClobberMemory();
    host += secondsSince(hostStart);
  }
  const double rounds = static_cast<double>(state.iterations()) * kMixRounds;
  state.SetItemsProcessed(static_cast<int64_t>(rounds * kCommandsPerRound));
  state.counters["commands/s"] = rounds * kCommandsPerRound / interpreted;
  state.counters["x_host_code"] = host > 0.0 ? interpreted / host : 0.0;
}
BENCHMARK(BM_CommandMix)->UseManualTime();

// The mix's handlers by opcode, each with its guest address, for the baselines below.
struct MixHandler {
  addr_t address;
  int32_t (*host)(guest::Rdram rdram, ScriptInstance script);
};
constexpr std::array<MixHandler, op::kLastOpcode + 1> kMixHandlers = [] {
  std::array<MixHandler, op::kLastOpcode + 1> table{};
  table[op::LABEL_MARK] = {call::evt_handle_label_mark.address, evt_handle_label_mark};
  table[op::GO_TO_LABEL] = {call::evt_handle_go_to_label.address, evt_handle_go_to_label};
  table[op::REPEAT] = {call::evt_handle_repeat.address, evt_handle_repeat};
  table[op::REPEAT_END] = {call::evt_handle_repeat_end.address, evt_handle_repeat_end};
  table[op::WHEN_LESS] = {call::evt_handle_when_less.address, evt_handle_when_less};
  table[op::OTHERWISE] = {call::evt_handle_otherwise.address, evt_handle_otherwise};
  table[op::WHEN_END] = {call::evt_handle_when_end.address, evt_handle_when_end};
  table[op::SELECT] = {call::evt_handle_select.address, evt_handle_select};
  table[op::CHOICE_EQUAL] = {call::evt_handle_choice_equal.address, evt_handle_choice_equal};
  table[op::CHOICE_ELSE] = {call::evt_handle_choice_else.address, evt_handle_choice_else};
  table[op::SELECT_END] = {call::evt_handle_select_end.address, evt_handle_select_end};
  table[op::ASSIGN] = {call::evt_handle_assign.address, evt_handle_assign};
  table[op::ADD_INT] = {call::evt_handle_add_int.address, evt_handle_add_int};
  table[op::MULTIPLY_INT] = {call::evt_handle_multiply_int.address, evt_handle_multiply_int};
  table[op::ADD_FLOAT] = {call::evt_handle_add_float.address, evt_handle_add_float};
  table[op::YIELD_STEP] = {call::evt_handle_yield_step.address, evt_handle_yield_step};
  return table;
}();

// One step of a script as the interpreter's loop runs it (evt_execute_next_command), with
// the handler of each command called by `dispatch`: the baselines of the interpreter's own
// dispatch through the lookup. It knows the mix's commands alone.
template <class Dispatch>
int32_t baseline_step(guest::Rdram rdram, ScriptInstance script, Dispatch dispatch) {
  for (uint64_t dispatches = 1;; ++dispatches) {
    const uint8_t opcode = script.opcode();
    if (opcode > op::kLastOpcode || (opcode != op::FETCH && kMixHandlers[opcode].host == nullptr) ||
        dispatches % (1u << 20) == 0)
      std::abort();
    int32_t status = kScriptRepeat;
    if (opcode == op::FETCH)
      fetch_next_command(rdram, script);
    else
      status = dispatch(rdram, script, kMixHandlers[opcode]);
    if (const std::optional<int32_t> report = step_report_for(rdram, script, status))
      return *report;
  }
}

// The handler called by its host form, as the loop called it before its handlers went
// through the lookup: what a dispatch can cost at least.
int32_t direct_step(guest::Rdram rdram, ScriptInstance script) {
  return baseline_step(rdram, script,
                       [](guest::Rdram r, ScriptInstance s, const MixHandler& h) { return h.host(r, s); });
}

// The handler looked up afresh at its address for every command.
int32_t probing_step(guest::Rdram rdram, ScriptInstance script) {
  return baseline_step(rdram, script, [](guest::Rdram r, ScriptInstance s, const MixHandler& h) {
    return guest::call_pointer<int32_t(ScriptInstance)>(r, h.address, s);
  });
}

// One frame's step of the mix (about 1,200 commands) through the interpreter, and one of
// another script on the same bytecode through each baseline, in turn (their order turns
// every iteration), so that the machine's load weighs on all alike. The scripts' words
// must agree at the end: each step did the same work.
void BM_CommandDispatch(benchmark::State& state) {
  Guest& g = guest_state();
  g.fresh_tables();
  const addr_t bytecode = command_mix(g.rdram);
  const ScriptInstance scripts[] = {launch_script(g.rdram, bytecode, 1, 0), launch_script(g.rdram, bytecode, 1, 0),
                                    launch_script(g.rdram, bytecode, 1, 0)};
  for (const ScriptInstance& script : scripts)
    script.localWords(1) = 7;
  using Step = int32_t (*)(guest::Rdram, ScriptInstance);
  const Step steps[] = {evt_execute_next_command, direct_step, probing_step};
  double seconds[3] = {};
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i) {
      const int path = static_cast<int>((static_cast<uint64_t>(i) + state.iterations()) % 3);
      const auto start = Clock::now();
      benchmark::DoNotOptimize(steps[path](g.rdram, scripts[path]));
      const double step = secondsSince(start);
      seconds[path] += step;
      if (path == 0)
        state.SetIterationTime(step);
    }
  }
  for (int w = 0; w < 4; ++w) {
    if (scripts[1].localWords(w) != scripts[0].localWords(w) || scripts[2].localWords(w) != scripts[0].localWords(w))
      state.SkipWithError("the baselines' steps did other work than the interpreter's");
  }
  const double commands = static_cast<double>(state.iterations()) * kMixRounds * kCommandsPerRound;
  state.SetItemsProcessed(static_cast<int64_t>(commands));
  state.counters["ns/command"] = seconds[0] / commands * 1e9;
  state.counters["ns/command_direct"] = seconds[1] / commands * 1e9;
  state.counters["ns/command_probing"] = seconds[2] / commands * 1e9;
  state.counters["x_direct_calls"] = seconds[0] / seconds[1];
  state.counters["probing_x_direct_calls"] = seconds[2] / seconds[1];
}
BENCHMARK(BM_CommandDispatch)->UseManualTime();

// 128 scripts of mixed priorities: each step adds to a local word, a context word and a
// flag and yields (`waiting` instead parks half of them in a long wait).
void scheduler_frames(benchmark::State& state, bool waiting) {
  Guest& g = guest_state();
  g.fresh_tables();
  Bytecode busy(g.rdram, kBytecode);
  busy.op(op::LABEL_MARK, 0)
      .op(op::ADD_INT, LW(0), 1)
      .op(op::ADD_INT, CW(0), 1)
      .op(op::ASSIGN, LF(3), LW(0))
      .op(op::YIELD_STEP)
      .op(op::GO_TO_LABEL, 0)
      .end();
  Bytecode idle(g.rdram, kBytecode + 0x100);
  idle.op(op::LABEL_MARK, 0).op(op::PAUSE_FRAMES, 1000000).op(op::GO_TO_LABEL, 0).end();
  for (int i = 0; i < ScriptSlotTable::kSlots; ++i) {
    const bool parked = waiting && i % 2 == 1;
    launch_script(g.rdram, parked ? idle.start() : busy.start(), (i * 37) % 16, 0);
  }
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state)
    update_scripts_frame(g.rdram);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const double per_frame = elapsed.count() / static_cast<double>(state.iterations());
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["share_of_16.7_ms"] = per_frame / (1.0 / 60.0);
}

void BM_SchedulerFrame128Busy(benchmark::State& state) { scheduler_frames(state, false); }
BENCHMARK(BM_SchedulerFrame128Busy)->UseRealTime();

void BM_SchedulerFrame128HalfWaiting(benchmark::State& state) { scheduler_frames(state, true); }
BENCHMARK(BM_SchedulerFrame128HalfWaiting)->UseRealTime();

}  // namespace

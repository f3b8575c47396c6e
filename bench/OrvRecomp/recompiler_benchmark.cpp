// Speed of the mod code recompiler: recompilation time per 1,000 instructions (live
// code and C text), against only decoding and analysing the same functions, and the
// live code's speed on a small loop against the reference interpreter, both measured
// in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>

#include "OrvRecomp/analysis.h"
#include "OrvRecomp/live_generator.h"
#include "OrvRecomp/testing/guest_cases.h"
#include "OrvRecomp/testing/harness.h"
#include "platform/mips_encoder.h"
#include "OrvRecomp/testing/mod_image.h"
#include "OrvRecomp/testing/reference_interpreter.h"
#include "recomp/memory.h"

namespace {

using namespace OrvRecomp;
using namespace OrvRecomp::testing;
using namespace platform::mips::encode;

// The suite is built on the first call and then shared, so the live code and C text benchmarks
// work on the same functions. Both fetch it before their timing starts, which keeps its generation
// out of the results.
const CaseSuite& programs() {
  static const CaseSuite suite = [] {
    disable_decoder_pseudos();
    return random_cases(5000, 200);
  }();
  return suite;
}

size_t instruction_count(const RecompilerContext& context) {
  size_t count = 0;
  for (const ModFunction& function : context.mod_functions)
    count += function.code_words.size();
  return count;
}

// The baseline: decoding every word and finding the jump tables.
void decode_and_analyse(const RecompilerContext& context) {
  std::vector<platform::mips::Instruction> instructions;
  std::vector<CaseTable> tables;
  for (const ModFunction& function : context.mod_functions) {
    // Clearing keeps the capacity, so the vector grows only for a function longer than those
    // before it.
    instructions.clear();
    // The stored words are byte-swapped into the order decode takes. Each is decoded at its own
    // address: index 3 of a function entered at 0x80001000 gets 0x8000100C.
    for (size_t i = 0; i < function.code_words.size(); ++i)
      instructions.push_back(platform::mips::decode(__builtin_bswap32(function.code_words[i]),
                                                    function.entry_address + 4 * static_cast<uint32_t>(i)));
    scan_function(context, function, instructions, tables);
    benchmark::DoNotOptimize(tables.data());
  }
}

template <class F>
double seconds_of(F&& work, int repeats) {
  // Returns the mean wall time of one call, so results taken with different repeat counts compare
  // directly. `repeats` must be above zero, as it is the divisor.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i)
    work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

// Runs `work` as the benchmark's body and reports its time per 1,000 instructions and
// as a multiple of the baseline's.
template <class F>
void measure_recompilation(benchmark::State& state, const RecompilerContext& context, F&& work) {
  // The baseline is the mean of five passes, taken just before the benchmark loop and outside its
  // iterations.
  const double baseline = seconds_of([&] { decode_and_analyse(context); }, 5);
  double total = 0;
  for (auto _ : state)
    total += seconds_of(work, 1);
  const double per_run = total / static_cast<double>(state.iterations());
  const double instructions = static_cast<double>(instruction_count(context));
  state.SetItemsProcessed(static_cast<int64_t>(instruction_count(context) * state.iterations()));
  // Seconds times 1e6 give microseconds, and another 1e3 scales to 1,000 instructions: 0.5 s for
  // 1,000,000 instructions is 500.
  state.counters["us_per_1000_instructions"] = per_run * 1e9 / instructions;
  state.counters["times_decode_and_analysis"] = per_run / baseline;
}

void BM_LiveRecompilation(benchmark::State& state) {
  const RecompilerContext& context = programs().context;
  const std::vector<uint32_t> sections = {kRandomLink};
  const LiveCodegenInputs inputs = recording_inputs(sections.data());
  measure_recompilation(state, context, [&] {
    bool all = false;
    // The output is local to the timed call, so destroying it is part of the measured time.
    LiveCodegenOutput output = recompile_live_functions(context, inputs, all);
    benchmark::DoNotOptimize(output.code_size);
  });
}
BENCHMARK(BM_LiveRecompilation)->Unit(benchmark::kMillisecond);

void BM_CTextRecompilation(benchmark::State& state) {
  const RecompilerContext& context = programs().context;
  StaticFunctionLists lists(1);
  measure_recompilation(state, context, [&] {
    // A new stream for each run keeps the text from piling up across iterations, while `lists` is
    // made once and passed to every run.
    std::ostringstream text;
    for (size_t i = 0; i < context.mod_functions.size(); ++i)
      translate_function_text(context, i, text, lists, true);
    benchmark::DoNotOptimize(text.tellp());
  });
}
BENCHMARK(BM_CTextRecompilation)->Unit(benchmark::kMillisecond);

// Sums the squares of 256 words of the data area, four times: loads, multiplies, adds,
// a delay slot and a backward branch.
RecompilerContext loop_program() {
  // Branch offsets count from the delay slot: the bgtz at index 9 with -6 goes to 10 - 6 = 4, the
  // lw, and the one at index 12 with -10 goes to 3, which reloads t3 with 256. The inner loop is
  // therefore seven instructions, its delay slot advancing t1 on every pass, the last included.
  return hand_assembled_context(
      kCaseLink, {{"sum_squares",
                   {addiu(v0, zero, 0), addiu(t2, zero, 4), addu(t1, a0, zero), addiu(t3, zero, 256), lw(t0, 0, t1),
                    multu(t0, t0), mflo(t4), addiu(t3, t3, -1), addu(v0, v0, t4), bgtz(t3, -6), addiu(t1, t1, 4),
                    addiu(t2, t2, -1), bgtz(t2, -10), kNop, jr(ra), kNop},
                   {}}});
}
constexpr double kLoopInstructions = 4.0 * (4 + 256 * 7) + 4 * 3 + 3;

void BM_LiveLoopAgainstInterpreter(benchmark::State& state) {
  // Repeated here because this benchmark never calls programs() and may be the only one run under
  // a filter.
  disable_decoder_pseudos();
  const RecompilerContext context = loop_program();
  const std::vector<uint32_t> sections = {kCaseLink};
  bool all = false;
  LiveCodegenOutput output = recompile_live_functions(context, recording_inputs(sections.data()), all);
  GuestMemory memory;
  recomp_context ctx{};
  start_state(memory.rdram(), ctx, context, kCaseLink, {}, 7);
  // Both sides restart from this copy of the registers, and both pay for the copying. Guest memory
  // needs no such reset, since the loop only loads from it.
  const recomp_context start = ctx;
  InterpreterHost host;
  const double interpreted = seconds_of(
      [&] {
        ctx = start;
        ReferenceInterpreter(memory.rdram(), ctx, host).call(kCaseLink, kReturnAddress);
      },
      50);
  double total = 0;
  for (auto _ : state) {
    total += seconds_of(
        [&] {
          ctx = start;
          output.functions[0](memory.rdram(), &ctx);
          benchmark::DoNotOptimize(ctx.r2);
        },
        1);
  }
  state.SetItemsProcessed(static_cast<int64_t>(kLoopInstructions * static_cast<double>(state.iterations())));
  // Mean interpreter time over mean live time: 100 us against 2 us gives 50.
  state.counters["times_faster_than_interpreter"] = interpreted / (total / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LiveLoopAgainstInterpreter);

}  // namespace

// Speed of the RSP paths: instructions per second of the low-level core with and
// without the code generator, and audio tasks as a multiple of real time on the
// audio-list interpreter and on the core. The code generator's runs also report
// `x_interpreter`: the interpreter's time for the same program over its own, both the
// best of seven rounds measured in the same run, taking turns; the audio list and its
// routines report `x_sample_by_sample`: the time of the routines' sample-by-sample
// forms (the tests' reference) over their own. `best_realtime_multiple` is the real-time
// multiple of the best of those rounds, less open to a busy machine than the mean. The
// real-time multiples are taken over wall-clock time at the game's 32 kHz.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <vector>

#include "alist_fixture.h"
#include "core_fixture.h"
#include "rsp/alist.h"
#include "rsp/audio_commands.h"
#include "rsp_encoder.h"
#include "scalar_audio_dsp.h"

namespace {

using namespace rsp;
using namespace rsp::enc;
using rsp::testing::CoreFixture;
using rsp::testing::Engine;

constexpr double kFramesPerTask = 184;  // one fixed buffer of stereo frames
constexpr double kSampleRate = 32000;  // the game's output rate

// Mixes eight voices of 184 samples in DMEM into one buffer, 8 samples at a time, and
// writes it to guest memory.
const std::vector<uint32_t> kMixProgram = {
    addiu(10, 0, 0),                                                   // block offset
    addiu(14, 0, 0xB80),                                               // output buffer
    vop(44, 0, 0, 0, 0),                                               // v0 = 0
    addu(11, 10, 0),                                                   // voice pointer
    addiu(12, 0, 8),                                                   // voices left
    lwc2(4, 1, 0, 0, 11),                                              // LQV v1
    vop(0, 2, 1, 31, 8),                                               // VMULF v2 = v1 * gain
    vop(16, 0, 0, 2, 0),                                               // VADD v0 += v2
    addiu(12, 12, -1),    bne(12, 0, -5),       addiu(11, 11, 0x170),  // next voice, in the delay slot
    addu(13, 10, 14),     swc2(4, 0, 0, 0, 13),                        // SQV v0
    addiu(10, 10, 16),    slti(15, 10, 0x170),  bne(15, 0, -14),      kNop,
    ori(1, 0, 0xB80),     mtc0(1, kMemAddr),    lui(1, 0x10),         mtc0(1, kDramAddr),
    ori(1, 0, 0x16F),     mtc0(1, kWrLen),      ori(1, 0, 2),         mtc0(1, kStatus),
};

// A scalar loop: arithmetic, DMEM loads and stores and a branch.
const std::vector<uint32_t> kScalarProgram = {
    addiu(2, 0, 20000), lw(3, 0x100, 0), addu(4, 4, 3), xor_(5, 4, 2), sll(6, 5, 3),     sw(6, 0x104, 0),
    addiu(2, 2, -1),    bne(2, 0, -7),   srl(7, 6, 1),  ori(1, 0, 2),  mtc0(1, kStatus),
};

uint64_t instructions_of(const std::vector<uint32_t>& program) {
  CoreFixture counter(Engine::kInterpreter);
  counter.load(program);
  counter.run(0, 0x10000000);
  return 0x10000000 - static_cast<uint64_t>(counter.cpu->state.cycles_left);
}

void prepare(CoreFixture& core, const std::vector<uint32_t>& program) {
  core.load(program);
  for (int i = 0; i < 8; ++i)
    core.cpu->state.vr[31][i] = 0x1000;
}

// Seconds per run of `program` on each engine: the best of seven rounds of about 5 ms,
// the two engines' rounds taking turns, so that a busy spell of the machine slows both.
struct EngineSeconds {
  double interpreter = 1e9, jit = 1e9;
};
EngineSeconds seconds_per_run(const std::vector<uint32_t>& program) {
  CoreFixture interpreter(Engine::kInterpreter), jit(Engine::kJit);
  prepare(interpreter, program);
  prepare(jit, program);
  auto rounds_of = [](CoreFixture& core, int runs) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
      core.run(0, 0x10000000);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / runs;
  };
  // The first rounds also compile the blocks.
  const int interpreter_runs = std::max(1, static_cast<int>(0.005 / rounds_of(interpreter, 20)));
  const int jit_runs = std::max(1, static_cast<int>(0.005 / rounds_of(jit, 20)));
  EngineSeconds best;
  for (int round = 0; round < 7; ++round) {
    best.interpreter = std::min(best.interpreter, rounds_of(interpreter, interpreter_runs));
    best.jit = std::min(best.jit, rounds_of(jit, jit_runs));
  }
  return best;
}

// Runs `program` on `engine`; the code generator's runs also compare the engines and
// give the best seconds per run of both.
EngineSeconds run_program(benchmark::State& state, const std::vector<uint32_t>& program, Engine engine) {
  CoreFixture core(engine);
  prepare(core, program);
  const uint64_t per_run = instructions_of(program);
  for (auto _ : state) {
    core.run(0, 0x10000000);
    benchmark::DoNotOptimize(core.bus.dmem[0]);
  }
  state.SetItemsProcessed(static_cast<int64_t>(per_run * state.iterations()));
  if (engine != Engine::kJit)
    return {};
  const EngineSeconds seconds = seconds_per_run(program);
  state.counters["x_interpreter"] = seconds.interpreter / seconds.jit;
  state.counters["interpreter_ns"] = seconds.interpreter * 1e9;
  state.counters["jit_ns"] = seconds.jit * 1e9;
  return seconds;
}

void BM_RspScalarInstructions(benchmark::State& state) {
  run_program(state, kScalarProgram, state.range(0) ? Engine::kJit : Engine::kInterpreter);
}
BENCHMARK(BM_RspScalarInstructions)->ArgName("jit")->Arg(1)->Arg(0);

// The eight-voice mix as an audio task on the core: instructions per second of mixed
// scalar and vector code, and the real-time multiple of one task.
void BM_RspAudioMixTask(benchmark::State& state) {
  const bool jit = state.range(0);
  const EngineSeconds seconds = run_program(state, kMixProgram, jit ? Engine::kJit : Engine::kInterpreter);
  state.counters["realtime_multiple"] =
      benchmark::Counter(kFramesPerTask / kSampleRate, benchmark::Counter::kIsIterationInvariantRate);
  if (jit) {
    state.counters["best_realtime_multiple"] = kFramesPerTask / kSampleRate / seconds.jit;
    state.counters["interpreter_best_realtime_multiple"] = kFramesPerTask / kSampleRate / seconds.interpreter;
  }
}
BENCHMARK(BM_RspAudioMixTask)->ArgName("jit")->Arg(1)->Arg(0)->UseRealTime();

namespace reference = rsp::testing::scalar_audio;

// The handlers of the task's signal processing with the routines' sample-by-sample
// forms, the fields decoded as the interpreter's handlers decode them: the baseline of
// the task.
uint16_t field_offset(uint32_t field) { return static_cast<uint16_t>(field + kAlistBase); }
void reference_adpcm(AlistState& s, uint32_t w0, uint32_t w1) {
  reference::decode_adpcm(s, (w1 >> 28) & 1, (w1 >> 29) & 1, false, field_offset(w1 & 0xFFF),
                          field_offset((w1 >> 12) & 0xF), (((w1 >> 16) & 0xFFF) + 31) & ~31u, s.coef_table, s.loop,
                          w0 & 0xFFFFF8);
}
void reference_envelope(AlistState& s, uint32_t w0, uint32_t w1) {
  s.volume[1] = static_cast<int16_t>(w0 & 0xFFFF);
  reference::mix_envelope(s, (w0 >> 16) & 1, kAlistDryLeft, kAlistDryRight, kAlistWetLeft, kAlistWetRight, kAlistMain,
                          kAlistBufferBytes, w1 & 0xFFFFF8);
}
void reference_resample(AlistState& s, uint32_t w0, uint32_t w1) {
  reference::alist_resample(s, (w1 >> 30) & 1, false, (w1 & 3) == 0 ? kAlistMain : kAlistSecond,
                            field_offset((w1 >> 2) & 0xFFF), kAlistBufferBytes, ((w1 >> 14) & 0xFFFF) * 2,
                            w0 & 0xFFFFF8);
}
void reference_interleave(AlistState& s, uint32_t, uint32_t) {
  reference::interleave_stereo(s, kAlistMain, kAlistDryLeft, kAlistDryRight, kAlistBufferBytes);
}

// A frame's audio list on the interpreter: eight voices decoded, resampled and mixed
// through the envelope, then interleaved and saved. `x_sample_by_sample` is the time of
// the same list with the sample-by-sample forms of its routines over its own, both the
// best of seven rounds taking turns in the same run.
void BM_AlistAudioTask(benchmark::State& state) {
  rsp::testing::AlistFixture f;
  for (uint32_t i = 0; i < 0x10000; ++i)
    f.rdram[0x100000 + i] = static_cast<uint8_t>(i * 2654435761u >> 24);
  std::vector<uint32_t> list = {(11u << 24) | 256, 0x100000};
  for (uint32_t voice = 0; voice < 8; ++voice) {
    const uint32_t records = 0x200000 + voice * 0x100;
    list.insert(list.end(), {
                                (4u << 24) | (0x90u << 12) | 0x800, 0x101000 + voice * 0x100,    // frames
                                (1u << 24) | records, (0x100u << 16) | (0x0u << 12) | 0x170,     // ADPCM
                                (5u << 24) | (records + 0x20), (0x7000u << 14) | (0x170u << 2),  // resample
                                (9u << 24) | (1u << 18) | (1u << 17) | 0x3000, 0x50002000, (9u << 24) | 0x6000, 0x800,
                                (3u << 24) | 0x2000, records + 0x40,  // envelope
                            });
  }
  list.insert(list.end(), {13u << 24, 0, (6u << 24) | (0x2E0u << 12), 0x300000});
  f.set_list(0x180000, list);
  AlistHandler sample_by_sample[kAlistTableLength];
  std::copy(std::begin(kAlistTable1), std::end(kAlistTable1), sample_by_sample);
  sample_by_sample[1] = reference_adpcm;
  sample_by_sample[3] = reference_envelope;
  sample_by_sample[5] = reference_resample;
  sample_by_sample[13] = reference_interleave;
  auto seconds_of = [&](const AlistHandler* table, int runs) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
      alist_process(*f.state, table, kAlistTableLength);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / runs;
  };
  double block_forms = 1e9, reference_forms = 1e9;
  for (int round = 0; round < 7; ++round) {
    block_forms = std::min(block_forms, seconds_of(kAlistTable1, 200));
    reference_forms = std::min(reference_forms, seconds_of(sample_by_sample, 50));
  }
  for (auto _ : state) {
    alist_run_abi1(*f.state);
    benchmark::DoNotOptimize(f.rdram[0x300000]);
  }
  state.counters["realtime_multiple"] =
      benchmark::Counter(kFramesPerTask / kSampleRate, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["x_sample_by_sample"] = reference_forms / block_forms;
  state.counters["best_realtime_multiple"] = kFramesPerTask / kSampleRate / block_forms;
}
BENCHMARK(BM_AlistAudioTask)->UseRealTime();

// One routine of the audio commands on a fixed buffer of the task, against its
// sample-by-sample form.
using AudioRoutine = void (*)(AlistState& state, bool sample_by_sample);

void run_routine(benchmark::State& state, AudioRoutine routine) {
  rsp::testing::AlistFixture f;
  for (uint32_t i = 0; i < 4096; ++i)
    f.state->audio_dmem[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
  for (uint32_t i = 0; i < 256; ++i)
    f.state->coef_table[i] = static_cast<int16_t>(i * 40503u);
  f.state->dry = 0x5000, f.state->wet = 0x2000, f.state->volume[0] = f.state->volume[1] = 0x3000;
  f.state->target[0] = f.state->target[1] = 0x6000, f.state->rate[0] = f.state->rate[1] = 0x800;
  const std::vector<uint8_t> dmem(f.state->audio_dmem, f.state->audio_dmem + 4096);
  auto reset = [&] { std::memcpy(f.state->audio_dmem, dmem.data(), 4096); };
  double reference = 1e9;
  for (int round = 0; round < 3; ++round) {
    constexpr int kRuns = 300;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRuns; ++i) {
      reset();
      routine(*f.state, true);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    reference = std::min(reference, elapsed.count() / kRuns);
  }
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    reset();
    routine(*f.state, false);
    benchmark::DoNotOptimize(f.state->audio_dmem[0x4F0]);
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  state.counters["x_sample_by_sample"] = reference / (elapsed.count() / static_cast<double>(state.iterations()));
}

void BM_AudioAdpcm(benchmark::State& state) {
  run_routine(state, [](AlistState& s, bool slow) {
    (slow ? reference::decode_adpcm : decode_adpcm)(s, false, false, false, 0x660, 0x4F0, 0x100, s.coef_table, 0x1000,
                                                    0x1000);
  });
}
BENCHMARK(BM_AudioAdpcm);

void BM_AudioResample(benchmark::State& state) {
  run_routine(state, [](AlistState& s, bool slow) {
    (slow ? reference::alist_resample : alist_resample)(s, false, false, 0x4F0, 0x660, 0x170, 0xE000, 0x1100);
  });
}
BENCHMARK(BM_AudioResample);

void BM_AudioEnvelope(benchmark::State& state) {
  run_routine(state, [](AlistState& s, bool slow) {
    (slow ? reference::mix_envelope : mix_envelope)(s, true, kAlistDryLeft, kAlistDryRight, kAlistWetLeft,
                                                    kAlistWetRight, kAlistMain, kAlistBufferBytes, 0x1200);
  });
}
BENCHMARK(BM_AudioEnvelope);

void BM_AudioMixAndInterleave(benchmark::State& state) {
  run_routine(state, [](AlistState& s, bool slow) {
    (slow ? reference::mix_scaled : mix_scaled)(s, kAlistDryLeft, kAlistMain, kAlistBufferBytes, 0x4000);
    (slow ? reference::interleave_stereo : interleave_stereo)(s, kAlistMain, kAlistDryLeft, kAlistDryRight,
                                                              kAlistBufferBytes);
  });
}
BENCHMARK(BM_AudioMixAndInterleave);

}  // namespace

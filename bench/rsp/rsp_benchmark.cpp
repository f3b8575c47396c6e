// Speed of the RSP paths: instructions per second of the low-level core with and
// without the code generator, and audio tasks as a multiple of real time on the
// audio-list interpreter and on the core. The code generator's runs also report
// `x_interpreter`: the interpreter's time for the same program over its own, both the
// best of five rounds measured in the same run; the audio routines report `x_sample_by_sample`: the time of their
// sample-by-sample forms (the tests' reference) over their own.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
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
constexpr double kSampleRate = 48000;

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
    addiu(10, 10, 16),    slti(15, 10, 0x170),  bne(15, 0, -14),      nop(),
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

// Seconds per run of `program` on `engine`: the best of five rounds of about 5 ms.
double seconds_per_run(const std::vector<uint32_t>& program, Engine engine) {
  CoreFixture core(engine);
  prepare(core, program);
  auto rounds_of = [&](int runs) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
      core.run(0, 0x10000000);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / runs;
  };
  const int runs = std::max(1, static_cast<int>(0.005 / rounds_of(20)));  // also compiles the blocks
  double best = 1e9;
  for (int round = 0; round < 5; ++round)
    best = std::min(best, rounds_of(runs));
  return best;
}

void run_program(benchmark::State& state, const std::vector<uint32_t>& program, Engine engine) {
  CoreFixture core(engine);
  prepare(core, program);
  const uint64_t per_run = instructions_of(program);
  for (auto _ : state) {
    core.run(0, 0x10000000);
    benchmark::DoNotOptimize(core.bus.dmem[0]);
  }
  state.SetItemsProcessed(static_cast<int64_t>(per_run * state.iterations()));
  if (engine == Engine::kJit) {
    const double interpreter = seconds_per_run(program, Engine::kInterpreter);
    const double jit = seconds_per_run(program, Engine::kJit);
    state.counters["x_interpreter"] = interpreter / jit;
    state.counters["interpreter_ns"] = interpreter * 1e9;
    state.counters["jit_ns"] = jit * 1e9;
  }
}

void BM_RspScalarInstructions(benchmark::State& state) {
  run_program(state, kScalarProgram, state.range(0) ? Engine::kJit : Engine::kInterpreter);
}
BENCHMARK(BM_RspScalarInstructions)->ArgName("jit")->Arg(1)->Arg(0);

// The eight-voice mix as an audio task on the core: instructions per second of mixed
// scalar and vector code, and the real-time multiple of one task.
void BM_RspAudioMixTask(benchmark::State& state) {
  run_program(state, kMixProgram, state.range(0) ? Engine::kJit : Engine::kInterpreter);
  state.counters["realtime_multiple"] =
      benchmark::Counter(kFramesPerTask / kSampleRate, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RspAudioMixTask)->ArgName("jit")->Arg(1)->Arg(0);

// A frame's audio list on the interpreter: eight voices decoded, resampled and mixed
// through the envelope, then interleaved and saved.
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
  for (auto _ : state) {
    alist_run_abi1(*f.state);
    benchmark::DoNotOptimize(f.rdram[0x300000]);
  }
  state.counters["realtime_multiple"] =
      benchmark::Counter(kFramesPerTask / kSampleRate, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_AlistAudioTask);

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

namespace reference = rsp::testing::scalar_audio;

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

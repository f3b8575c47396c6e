// The engine's work per audio frame as a share of the sound it makes: a frame of two or
// three 184-sample updates (11.5 or 17.25 ms of sound) with 8 or 24 sounding raw voices,
// its command list built from the voices, their envelopes and the buses. x_sound is the
// building time divided by the sound's duration; below 1 the engine keeps up.

#include <benchmark/benchmark.h>

#include <chrono>

#include "audio_engine/instrument.h"
#include "audio_engine/synth.h"
#include "audio_engine_testing/engine_setup.h"
#include "guest/testing/guest_session.h"

namespace {

using namespace game;

constexpr uint32_t kSamples = 0x80300000;
constexpr uint32_t kSampleCount = 0x10000;
constexpr uint32_t kList = 0x80280000;
constexpr uint32_t kCount = 0x8027FFF0;
constexpr uint32_t kOutput = 0x80290000;

struct Engine : guest::testing::GuestSession {
  Engine() {
    game::testing::install_audio_game_data(rdram);
    game::testing::start_synthesizer(rdram);
    game::testing::start_engine_records(rdram);
    instrument = Instrument(rdram, au_heap_alloc(rdram, au_heap(rdram), 1, Instrument::kSize));
    for (uint32_t i = 0; i < kSampleCount; ++i)
      guest::store<int16_t>(rdram, kSamples + 2 * i, static_cast<int16_t>((i * 37) & 0x3FFF));
    instrument.sample() = kSamples;
    instrument.length() = kSampleCount * 2;
    instrument.loop_start() = 0x100;
    instrument.loop_end() = kSampleCount - 0x100;
    instrument.loop_count() = -1;
    instrument.wave_type() = kWaveRaw16;
  }
  void start_voices(int32_t count) {
    for (int32_t v = 0; v < kVoiceCount; ++v) {
      if (v < count)
        au_synth_voice_start(rdram, static_cast<uint8_t>(v), static_cast<uint8_t>(v % 3), instrument.address(),
                             0.5f + 0.05f * static_cast<float>(v), 0x6000, static_cast<uint8_t>(v * 5), 20, 368);
      else
        au_synth_voice_stop(rdram, static_cast<uint8_t>(v));
    }
  }
  Instrument instrument{nullptr, 0};
};

Engine& engine() {
  static Engine instance;
  return instance;
}

void BM_AudioFrame(benchmark::State& state) {
  Engine& e = engine();
  const auto voices = static_cast<int32_t>(state.range(0));
  const auto samples = static_cast<int32_t>(state.range(1));
  e.start_voices(voices);
  double seconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(au_build_audio_frame(e.rdram, kList, kCount, kOutput & 0x1FFFFFFF, samples));
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double sound = samples / 32000.0;
  state.counters["x_sound"] = (seconds / static_cast<double>(state.iterations())) / sound;
  state.counters["commands"] = guest::load<int32_t>(e.rdram, kCount);
}
BENCHMARK(BM_AudioFrame)->Args({8, 368})->Args({8, 552})->Args({24, 552});

}  // namespace

BENCHMARK_MAIN();

// Specialising the raster modules for one key (vertex and pixel module, the store's
// compile-thread work before pipeline creation), as a multiple of parsing those two
// modules once (the per-set-up work the specialisation builds on) timed in the same
// rounds, with the size of the specialised modules as a share of the modules they come
// from. The times are given as wall-clock and as the thread's processor time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <vector>

#include "vyre/shaders/raster_modules.h"

namespace {

using namespace Vyre;

std::vector<RenderParams> sampleKeys() {
  std::vector<RenderParams> keys;
  std::mt19937 random(22);
  for (int n = 0; n < 64; n++) {
    keys.push_back({static_cast<uint32_t>(random()), static_cast<uint32_t>(random()), static_cast<uint32_t>(random()),
                    static_cast<uint32_t>(random()), static_cast<uint32_t>(random())});
  }
  return keys;
}

const RasterModulePrograms& programs() {
  static RasterModulePrograms parsed;
  static const bool ok = parseRasterModules(parsed);
  if (!ok) {
    std::fprintf(stderr, "The raster modules are not taken by the analysis.\n");
    std::exit(1);
  }
  return parsed;
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The calling thread's processor time, which a loaded machine does not inflate by
// running other work in between.
double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Each round specialises kKeysPerRound keys and then parses the two modules of a key,
// timed apart, so that the machine's load weighs on both alike.
constexpr int kKeysPerRound = 8;

void BM_SpecializeRasterKey(benchmark::State& state) {
  const uint32_t sampleCount = static_cast<uint32_t>(state.range(0));
  const RasterModulePrograms& parsed = programs();
  const std::vector<RenderParams> keys = sampleKeys();
  const RasterModuleChoice parseChoice = rasterModulesFor(0, sampleCount);
  SpirvProgram reparsed;
  std::vector<uint32_t> vertexWords, pixelWords;
  size_t next = 0, specialisedWords = 0, moduleWords = 0, built = 0;
  double specialising = 0.0, parsing = 0.0, specialisingCpu = 0.0, parsingCpu = 0.0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const double startCpu = threadSeconds();
    for (int k = 0; k < kKeysPerRound; k++) {
      const RenderParams& key = keys[next++ % keys.size()];
      if (!specializeRasterModules(key, sampleCount, parsed, vertexWords, pixelWords)) {
        state.SkipWithError("a key could not be specialised");
        return;
      }
      const RasterModuleChoice choice = rasterModulesFor(key.flags, sampleCount);
      specialisedWords += vertexWords.size() + pixelWords.size();
      moduleWords += parsed[choice.vertexSlot].wordCount + parsed[choice.pixelSlot].wordCount;
      built++;
    }
    const double round = secondsSince(start);
    specialising += round;
    specialisingCpu += threadSeconds() - startCpu;
    state.SetIterationTime(round);
    const auto parseStart = Clock::now();
    const double parseStartCpu = threadSeconds();
    for (uint32_t slot : {parseChoice.vertexSlot, parseChoice.pixelSlot}) {
      const ShaderBlob* blob = rasterModuleBlob(slot);
      benchmark::DoNotOptimize(reparsed.parse(blob->words, blob->byteSize));
    }
    parsing += secondsSince(parseStart);
    parsingCpu += threadSeconds() - parseStartCpu;
  }
  const double perKey = specialising / static_cast<double>(built);
  const double parse = parsing / static_cast<double>(state.iterations());
  state.counters["ms_per_key"] = perKey * 1e3;
  state.counters["parse_ms"] = parse * 1e3;
  state.counters["ratio_to_parse"] = perKey / parse;
  state.counters["cpu_ms_per_key"] = specialisingCpu / static_cast<double>(built) * 1e3;
  state.counters["cpu_ratio_to_parse"] =
      (specialisingCpu / static_cast<double>(built)) / (parsingCpu / static_cast<double>(state.iterations()));
  state.counters["module_words"] = static_cast<double>(moduleWords) / static_cast<double>(built);
  state.counters["size_share"] = static_cast<double>(specialisedWords) / static_cast<double>(moduleWords);
}
BENCHMARK(BM_SpecializeRasterKey)->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// Specialising the raster modules for one key (vertex and pixel module, the store's
// compile-thread work before pipeline creation), as a multiple of parsing those two
// modules once (the per-set-up work the specialisation builds on), with the size of the
// specialised modules as a share of the modules they come from.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// Time of parsing one key's vertex and pixel module, in seconds.
double parseSeconds(uint32_t sampleCount) {
  const RasterModuleChoice choice = rasterModulesFor(0, sampleCount);
  constexpr int kRounds = 20;
  SpirvProgram program;
  const auto start = std::chrono::steady_clock::now();
  for (int n = 0; n < kRounds; n++) {
    for (uint32_t slot : {choice.vertexSlot, choice.pixelSlot}) {
      const ShaderBlob* blob = rasterModuleBlob(slot);
      benchmark::DoNotOptimize(program.parse(blob->words, blob->byteSize));
    }
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRounds;
}

void BM_SpecializeRasterKey(benchmark::State& state) {
  const uint32_t sampleCount = static_cast<uint32_t>(state.range(0));
  const RasterModulePrograms& parsed = programs();
  const std::vector<RenderParams> keys = sampleKeys();
  const double parse = parseSeconds(sampleCount);
  std::vector<uint32_t> vertexWords, pixelWords;
  size_t next = 0, specialisedWords = 0, moduleWords = 0, built = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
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
  const double perKey =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / static_cast<double>(built);
  state.counters["ms_per_key"] = perKey * 1e3;
  state.counters["parse_ms"] = parse * 1e3;
  state.counters["ratio_to_parse"] = perKey / parse;
  state.counters["size_share"] = static_cast<double>(specialisedWords) / static_cast<double>(moduleWords);
}
BENCHMARK(BM_SpecializeRasterKey)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

// The TMEM hash's throughput as a share of plain XXH3-64 over the bytes it reads, for
// textures of the kinds games load (contiguous rows, padded rows, palettes), and the
// latency of the upload pass for 64 new textures against that of one.
#include <benchmark/benchmark.h>
#include <xxhash.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "vyre/textures/guest_texture_cache.h"
#include "vyre/textures/tmem_hash.h"

namespace {

using namespace Vyre;

struct HashCase {
  const char* name;
  uint8_t fmt, siz;
  uint16_t line;
  uint16_t width, height;
  uint32_t tlut;
  uint32_t paletteIndices;  // distinct indices the texels name (colour-indexed cases)
  uint32_t hashedBytes;     // texel and palette bytes the hash reads
};

// 16-bit RGBA 32x32 (rows back to back), 16-bit 24x32 in 64-byte rows, 8-bit I 64x64,
// 8-bit CI 32x32 naming 64 colours, 4-bit CI 64x32 naming all 16.
constexpr HashCase kCases[] = {
    {"rgba16_32x32", 0, 2, 8, 32, 32, 0, 0, 2048},
    {"rgba16_24x32_padded", 0, 2, 8, 24, 32, 0, 0, 32 * 48},
    {"i8_64x64", 4, 1, 8, 64, 64, 0, 0, 4096},
    {"ci8_32x32", 2, 1, 4, 32, 32, 0x8000, 64, 1024 + 64 * 8},
    {"ci4_64x32", 2, 0, 4, 64, 32, 0x8000, 16, 1024 + 128},
};

std::vector<uint8_t> tmemFor(const HashCase& c) {
  std::mt19937 random(11);
  std::vector<uint8_t> tmem(kTmemBytes);
  for (uint8_t& b : tmem)
    b = static_cast<uint8_t>(random());
  if (c.paletteIndices != 0) {
    for (uint32_t i = 0; i < 2048; ++i) {
      tmem[i] = c.siz == 0 ? static_cast<uint8_t>(random()) : static_cast<uint8_t>(random() % c.paletteIndices);
    }
  }
  return tmem;
}

template <typename Work>
double secondsPer(int repeats, const Work& work) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i)
    work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

void BM_TmemHash(benchmark::State& state) {
  const HashCase& c = kCases[state.range(0)];
  state.SetLabel(c.name);
  const std::vector<uint8_t> tmem = tmemFor(c);
  TileDescriptor tile;
  tile.fmt = c.fmt;
  tile.siz = c.siz;
  tile.line = c.line;
  for (auto _ : state) {
    benchmark::DoNotOptimize(computeTmemHash(tmem.data(), tile, c.width, c.height, c.tlut, kCurrentHashVersion));
  }
  // The share: the hash against XXH3-64 in one call over as many bytes as the hash
  // reads, timed in alternating rounds (best of each) so that the machine's load
  // weighs on both alike.
  uint64_t sink = 0;
  double raw = 1e9, hashed = 1e9;
  for (int round = 0; round < 9; ++round) {
    raw = std::min(raw, secondsPer(20000, [&] { sink += XXH3_64bits(tmem.data(), c.hashedBytes + 12); }));
    hashed = std::min(hashed, secondsPer(20000, [&] {
                        sink += computeTmemHash(tmem.data(), tile, c.width, c.height, c.tlut, kCurrentHashVersion);
                      }));
  }
  benchmark::DoNotOptimize(sink);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * c.hashedBytes);
  state.counters["share_of_raw_xxh3"] = raw / hashed;
}
BENCHMARK(BM_TmemHash)->DenseRange(0, std::size(kCases) - 1);

struct UploadScene {
  std::unique_ptr<RenderInterface> renderInterface;
  std::unique_ptr<RenderDevice> device;
  std::unique_ptr<BuiltinShaderSet> shaders;
  std::unique_ptr<GpuWorker> direct, copy;
  std::unique_ptr<GuestTextureCache> cache;
  std::vector<uint8_t> tmem = std::vector<uint8_t>(kTmemBytes, 0x5A);
  uint64_t nextHash = 1;
  uint64_t workload = 0;

  UploadScene() {
    renderInterface = CreateVulkanInterface();
    device = renderInterface != nullptr ? renderInterface->createDevice() : nullptr;
    if (device == nullptr) {
      std::fprintf(stderr, "No Vulkan device for the benchmark.\n");
      std::exit(1);
    }
    shaders = std::make_unique<BuiltinShaderSet>(false, false);
    shaders->setupCommon(renderInterface.get(), device.get());
    direct = std::make_unique<GpuWorker>(device.get(), "Texture Direct", RenderQueueKind::DIRECT);
    copy = std::make_unique<GpuWorker>(device.get(), "Texture Copy", RenderQueueKind::COPY);
    cache = std::make_unique<GuestTextureCache>(direct.get(), copy.get(), 1, shaders.get());
  }
  ~UploadScene() {
    cache.reset();
    copy.reset();
    direct.reset();
    shaders.reset();
    device.reset();
  }

  // Requests `count` new 32x32 RGBA16 textures and waits until they are in the cache.
  void upload(uint32_t count) {
    TileDescriptor tile;
    tile.siz = 2;
    tile.line = 8;
    for (uint32_t i = 0; i < count; ++i) {
      cache->requestUpload(nextHash++, workload, tmem.data(), kTmemBytes, 32, 32, 0, tile, true);
    }
    cache->waitForUploads();
  }
  // Drops everything uploaded so far.
  void evictAll() {
    workload += 1000;
    std::vector<uint64_t> evicted;
    cache->acquireUse();
    cache->evictStaleTextures(workload, evicted);
    cache->releaseUse();
  }
};

void BM_UploadPass(benchmark::State& state) {
  UploadScene scene;
  const auto timed = [&](uint32_t count) {
    const auto start = std::chrono::steady_clock::now();
    scene.upload(count);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    scene.evictAll();
    return seconds;
  };
  double single = 0.0;
  for (int i = 0; i < 10; ++i)
    single += timed(1) / 10;
  double batch = 0.0;
  for (auto _ : state) {
    const double seconds = timed(64);
    state.SetIterationTime(seconds);
    batch += seconds;
  }
  batch /= static_cast<double>(state.iterations());
  state.counters["ms_per_64_textures"] = batch * 1e3;
  state.counters["us_per_texture"] = batch * 1e6 / 64;
  state.counters["times_one_texture"] = batch / single;
}
BENCHMARK(BM_UploadPass)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

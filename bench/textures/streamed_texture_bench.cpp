// The latency of a streamed replacement in the texture cache on lavapipe: from the
// upload request of a new texture to its full replacement image applied, the image
// read and decoded on a "Vyre Stream" thread; against the same images loaded in the
// upload pass itself (a stalled replacement).

#include <benchmark/benchmark.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "platform/testing/temp_folder.h"
#include "vyre/gpu/vulkan/vulkan_interface.h"
#include "vyre/textures/guest_texture_cache.h"

namespace {

using namespace Vyre;
namespace fs = std::filesystem;

// Hashes run from kFirstHash to kFirstHash + 3999, one per image. A benchmark call uses 50 for the
// baseline and 500 for the timed loop, so 550 of them, and none comes round twice within the call.
constexpr uint32_t kImages = 4000;
constexpr uint64_t kFirstHash = 0x100000;

// Fills a folder with kImages files and the vyre.json that maps each hash to its file. The two
// packs differ only in `operation`, which becomes the default operation of every entry. The PNG is
// encoded once and its bytes are written to every file, so each replacement costs the same to read
// and decode.
void writePack(const fs::path& folder, const char* operation) {
  fs::create_directories(folder);
  std::vector<uint32_t> pixels(64 * 64, 0xFF336699);
  std::string png;
  stbi_write_png_to_func(
      [](void* c, void* d, int n) { static_cast<std::string*>(c)->append(static_cast<char*>(d), n); }, &png, 64, 64, 4,
      pixels.data(), 64 * 4);
  std::string database = R"({"configuration": {"configurationVersion": 3, "hashVersion": 5, "defaultOperation": ")" +
                         std::string(operation) + R"("}, "textures": [)";
  for (uint32_t i = 0; i < kImages; ++i) {
    char name[32];
    snprintf(name, sizeof(name), "i%05u.png", i);
    std::ofstream(folder / name, std::ios::binary) << png;
    char hash[17];
    snprintf(hash, sizeof(hash), "%016llx", static_cast<unsigned long long>(kFirstHash + i));
    // For i = 1 this appends a comma and then {"path": "i00001.png", "hashes": {"vyre":
    // "0000000000100001"}}; the first entry has no comma before it, which keeps the array valid
    // JSON.
    database += std::string(i ? "," : "") + R"({"path": ")" + name + R"(", "hashes": {"vyre": ")" + hash + "\"}}";
  }
  std::ofstream(folder / "vyre.json") << database << "]}";
}

// Members are declared in dependency order: the device goes before the interface that made it, and
// the temporary folder goes last, after the cache that reads from it.
struct Cache {
  platform::testing::TempFolder temp;
  std::unique_ptr<RenderInterface> renderInterface = CreateVulkanInterface();
  std::unique_ptr<RenderDevice> device;
  std::unique_ptr<BuiltinShaderSet> shaders;
  std::unique_ptr<GpuWorker> direct, copy;
  std::unique_ptr<GuestTextureCache> cache;
  uint64_t next = 0;

  Cache() {
    device = renderInterface != nullptr ? renderInterface->createDevice() : nullptr;
    if (device == nullptr) {
      std::fprintf(stderr, "No Vulkan device for the benchmark.\n");
      std::exit(1);
    }
    shaders = std::make_unique<BuiltinShaderSet>(false, false);
    shaders->setupCommon(renderInterface.get(), device.get());
    direct = std::make_unique<GpuWorker>(device.get(), "Texture Direct", RenderQueueKind::DIRECT);
    copy = std::make_unique<GpuWorker>(device.get(), "Texture Copy", RenderQueueKind::COPY);
    cache = std::make_unique<GuestTextureCache>(
        direct.get(), copy.get(), GuestTextureCache::streamThreadCountFor(std::thread::hardware_concurrency()),
        shaders.get());
    // All 4000 images at 64x64 and four bytes a pixel come to about 63 MiB, well under this 1 GiB.
    cache->setMemoryBudget(1ull << 30);
    writePack(temp / "stream", "stream");
    writePack(temp / "stall", "stall");
  }
  ~Cache() {
    // The cache holds raw pointers to both workers and the shaders, so it has to go first.
    cache.reset();
    copy.reset();
    direct.reset();
    shaders.reset();
  }

  // Requests a texture whose hash the pack replaces and waits until its image is on it.
  double secondsToReplacement() {
    // The modulo keeps the hash within the pack; the loop below ends only when a replacement
    // arrives, so a hash without one would spin forever.
    const uint64_t hash = kFirstHash + (next++ % kImages);
    TileDescriptor tile;
    tile.line = 1;
    std::vector<uint8_t> tmem(4096, static_cast<uint8_t>(hash));
    // The clock starts after the TMEM bytes are built, so only the request and the wait are timed.
    const auto start = std::chrono::steady_clock::now();
    cache->requestUpload(hash, 1, tmem.data(), 4096, 8, 8, 0, tile, false);
    for (;;) {
      cache->waitForUploads();
      TextureLookup found;
      // The request is for an 8x8 texture, so a width of 64 shows that the full PNG is in place.
      if (cache->lookupTexture(hash, 1, found) && found.hasReplacement && found.size[0] == 64)
        break;
      std::this_thread::yield();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
};

Cache& cache() {
  static Cache instance;
  return instance;
}

void BM_StreamedReplacementLatency(benchmark::State& state) {
  Cache& c = cache();
  c.cache->loadPackFolder({c.temp / "stall", ""});
  c.next = 0;
  double stalled = 0;
  constexpr int kBaseline = 50;
  for (int i = 0; i < kBaseline; ++i)
    stalled += c.secondsToReplacement();
  stalled /= kBaseline;
  c.cache->loadPackFolder({c.temp / "stream", ""});
  // The stalled runs used offsets 0 to 49, so the streamed ones start at 50.
  c.next = kBaseline;  // images not loaded yet by the stream pack
  double total = 0;
  for (auto _ : state)
    total += c.secondsToReplacement();
  const double perTexture = total / static_cast<double>(state.iterations());
  state.counters["us_per_streamed_texture"] = perTexture * 1e6;
  // Above 1, a streamed replacement takes longer to appear than a stalled one; 300 us against 200
  // us gives 1.5.
  state.counters["times_stalled_load"] = perTexture / stalled;
}

BENCHMARK(BM_StreamedReplacementLatency)->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace

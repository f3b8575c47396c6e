// Texture packs: opening a pack of 1,000 replacements (a folder, and the same files as a
// deflated zip), against reading the same bytes from one file (the folder's files one
// after another, the zip itself); and the latency of one streamed image, from its
// request to its bytes on a stream thread, against reading the same file on the calling
// thread. Each baseline is timed in turn with the case it measures.

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>

#include "platform/testing/python_zip.h"
#include "platform/testing/temp_folder.h"
#include "vyre/textures/database_file.h"
#include "vyre/textures/pack_loading.h"
#include "vyre/textures/texture_streaming.h"

namespace {

using namespace Vyre;
namespace fs = std::filesystem;

constexpr int kEntries = 1000;

struct Pack {
  platform::testing::TempFolder temp;
  std::vector<platform::testing::PythonZipEntry> files;

  Pack() {
    TextureDatabase database;
    for (int i = 0; i < kEntries; ++i) {
      char name[64];
      snprintf(name, sizeof(name), "textures/%03d/%06d_%016llx.png", i / 100, i, 0x1000ull + i);
      std::string bytes(2048, static_cast<char>(i));
      bytes.replace(0, 4, "\x89PNG");
      files.push_back({name, bytes, true});
      database.storeTexture(ReplacementTexture{name, {formatHash64(0x1000ull + i), ""}});
    }
    fs::create_directories(temp / "folder");
    std::ostringstream text;
    writeDatabaseJson(database, text);
    files.push_back({kDatabaseFileName, text.str(), true});
    for (const auto& file : files) {
      fs::create_directories((temp / "folder" / file.name).parent_path());
      std::ofstream(temp / "folder" / file.name, std::ios::binary) << file.bytes;
    }
    platform::testing::write_python_zip(temp / "pack.vyz", files);
    std::ofstream all(temp / "folder_bytes.bin", std::ios::binary);
    for (const auto& file : files) {
      all << file.bytes;
    }
  }
};

Pack& pack() {
  static Pack instance;
  return instance;
}

template <class F>
double secondsOf(F&& work, int repeats) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i)
    work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

// The baseline: one file read whole.
void readWhole(const fs::path& path, std::vector<char>& buffer) {
  std::ifstream stream(path, std::ios::binary);
  buffer.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  benchmark::DoNotOptimize(buffer.data());
}

void measureOpening(benchmark::State& state, const fs::path& path, const fs::path& sameBytes) {
  double total = 0, baseline = 0;
  size_t resolved = 0;
  std::vector<char> buffer;
  for (auto _ : state) {
    total += secondsOf(
        [&] {
          const auto opened = openPacks({{path, ""}});
          resolved = opened ? opened->packs[0].resolved.size() : 0;
        },
        1);
    baseline += secondsOf([&] { readWhole(sameBytes, buffer); }, 1);
  }
  if (resolved != kEntries)
    state.SkipWithError("the pack did not resolve every entry");
  const double perRun = total / static_cast<double>(state.iterations());
  state.counters["ms_per_pack"] = perRun * 1e3;
  state.counters["times_reading_the_bytes"] = total / baseline;
}

void BM_OpenFolderPack(benchmark::State& state) {
  measureOpening(state, pack().temp / "folder", pack().temp / "folder_bytes.bin");
}
void BM_OpenZipPack(benchmark::State& state) { measureOpening(state, pack().temp / "pack.vyz", pack().temp / "pack.vyz"); }
// One request at a time through the stream threads, timed until its bytes reach the
// decoder; the baseline reads the same file on this thread.
void BM_StreamedTextureLatency(benchmark::State& state) {
  auto fileSystem = std::make_shared<FileSystemDirectory>(pack().temp / "folder");
  const std::string path = pack().files[0].name;
  std::mutex mutex;
  std::condition_variable done;
  uint64_t served = 0;
  TextureStreamer streamer(TextureStreamer::threadCountFor(std::thread::hardware_concurrency()),
                           [&](uint32_t, const StreamRequest&, const std::vector<uint8_t>& bytes) {
                             benchmark::DoNotOptimize(bytes.data());
                             std::lock_guard lock(mutex);
                             ++served;
                             done.notify_all();
                           });
  std::vector<uint8_t> direct;
  double total = 0, baseline = 0;
  for (auto _ : state) {
    baseline += secondsOf(
        [&] {
          direct.resize(fileSystem->getSize(path));
          fileSystem->load(path, direct.data(), direct.size());
        },
        1);
    uint64_t target;
    {
      std::lock_guard lock(mutex);
      target = served + 1;
    }
    const auto start = std::chrono::steady_clock::now();
    streamer.queue(StreamRequest{0, path, false, 1, fileSystem});
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return served >= target; });
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double perRequest = total / static_cast<double>(state.iterations());
  state.counters["us_per_streamed_image"] = perRequest * 1e6;
  state.counters["times_direct_read"] = total / baseline;
}

BENCHMARK(BM_OpenFolderPack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenZipPack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamedTextureLatency)->Unit(benchmark::kMicrosecond);

}  // namespace

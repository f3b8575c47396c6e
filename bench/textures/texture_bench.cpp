// The TMEM hash's throughput as a share of plain XXH3-64 over the bytes it reads (the
// library's fastest entry, the one that dispatches to the processor's widest form), for
// textures of the kinds games load (contiguous rows, padded rows, palettes with few or
// many colours, small tiles), hashed again or new each time, in both forms of the hash,
// and the latency of the upload pass for 64 new textures against that of one.
#include <benchmark/benchmark.h>
#include <xxh_x86dispatch.h>
#include <xxhash.h>

#include <algorithm>
#include <bitset>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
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
  uint32_t paletteIndices;  // colour-indexed: how many distinct indices the texels name
  bool scattered;           // ... drawn from all 256 (else the first paletteIndices ones)
  // Textures without a palette that have measured below the goal in the AVX2 forms or in
  // the SSE2 ones: what keeps them there, which the label gives when a run measures the
  // share below the goal as well.
  const char* whyBelowAvx2 = nullptr;
  const char* whyBelowSse2 = nullptr;
};

// The hash's goal: at least this share of plain XXH3's throughput over the bytes it reads.
constexpr double kShareGoal = 0.70;

// 16-bit RGBA 32x32 (rows back to back), 16-bit 24x32 in 64-byte rows, 8-bit I 64x64;
// 8-bit CI 32x32 naming the first 64 colours, 64 colours scattered over the 256, or any
// of the 256; 4-bit CI 64x32 naming all 16; and the small tiles of fonts and effects,
// 4-bit CI 16x16 naming all 16 or 4 colours, 4-bit CI 16x8 naming 6 and 8-bit CI 16x16
// naming 64 scattered colours.
constexpr HashCase kCases[] = {
    {"rgba16_32x32", 0, 2, 8, 32, 32, 0, 0, false, nullptr, "the SSE2 forms copy the 2 KB, a quarter of the time"},
    {"rgba16_24x32_padded", 0, 2, 8, 24, 32, 0, 0, false, "16 of its 48 chunks of 32 bytes cross a row's end",
     "the SSE2 forms gather the 32 rows, two fifths of the time"},
    {"i8_64x64", 4, 1, 8, 64, 64, 0, 0, false},
    {"ci8_32x32_first64", 2, 1, 4, 32, 32, 0x8000, 64, false},
    {"ci8_32x32_scattered64", 2, 1, 4, 32, 32, 0x8000, 64, true},
    {"ci8_32x32_all256", 2, 1, 4, 32, 32, 0x8000, 256, false},
    {"ci4_64x32", 2, 0, 4, 64, 32, 0x8000, 16, false},
    {"ci4_16x16", 2, 0, 1, 16, 16, 0x8000, 16, false},
    {"ci4_16x16_4colours", 2, 0, 1, 16, 16, 0x8000, 4, false},
    {"ci4_16x8_6colours", 2, 0, 1, 16, 8, 0x8000, 6, false},
    {"ci8_16x16_scattered64", 2, 1, 2, 16, 16, 0x8000, 64, true},
};

std::vector<uint8_t> tmemFor(const HashCase& c) {
  std::mt19937 random(11);
  std::vector<uint8_t> tmem(kTmemBytes);
  for (uint8_t& b : tmem)
    b = static_cast<uint8_t>(random());
  if (c.paletteIndices != 0 && c.paletteIndices < 16 && c.siz == 0) {
    for (uint32_t i = 0; i < 2048; ++i)
      tmem[i] = static_cast<uint8_t>(random() % c.paletteIndices << 4 | random() % c.paletteIndices);
  }
  if (c.paletteIndices != 0 && c.siz == 1) {
    std::vector<uint8_t> colours(256);
    for (uint32_t i = 0; i < 256; ++i)
      colours[i] = static_cast<uint8_t>(i);
    if (c.scattered)
      std::shuffle(colours.begin(), colours.end(), random);
    for (uint32_t i = 0; i < 2048; ++i)
      tmem[i] = colours[random() % c.paletteIndices];
  }
  return tmem;
}

// The palette indices the texel bytes name (the 4-bit ones in the low 16), of a tile
// whose rows lie back to back or `line` words apart from address 0.
std::bitset<256> usedIndicesOf(const HashCase& c, const std::vector<uint8_t>& tmem) {
  const uint32_t rowBytes = (uint32_t{c.width} << c.siz) / 2;
  std::bitset<256> used;
  for (uint32_t y = 0; y < c.height; ++y) {
    for (uint32_t x = 0; x < rowBytes; ++x) {
      const uint8_t b = tmem[y * c.line * 8u + x];
      if (c.siz == 0) {
        used.set(b & 15);
        used.set(b >> 4);
      } else {
        used.set(b);
      }
    }
  }
  return used;
}

// The bytes the hash reads: the texels, the palette entries they name (all 16 of a
// 4-bit palette once every index is met) and the parameters.
uint32_t hashedBytesOf(const HashCase& c, const std::vector<uint8_t>& tmem) {
  const uint32_t texelBytes = (uint32_t{c.width} << c.siz) / 2 * c.height;
  if (c.tlut == 0)
    return texelBytes + 12;
  return texelBytes + static_cast<uint32_t>(usedIndicesOf(c, tmem).count()) * 8 + 12;
}

// A texture seen for the first time, each time: one texel byte, three quarters into the
// bytes that both the hash and the plain XXH3 read, takes a new value before every hash,
// from the values that leave the set of palette indices named as it is (so that the hash
// reads as many bytes each time). The values come round again only after 32 or more.
class TexelChanges {
 public:
  TexelChanges(const HashCase& c, std::vector<uint8_t>& tmem, uint32_t hashedBytes) : tmem_(tmem) {
    const uint32_t rowBytes = (uint32_t{c.width} << c.siz) / 2, stride = c.line * 8u;
    const std::bitset<256> used = usedIndicesOf(c, tmem);
    for (at_ = std::min((c.height - 1u) * stride + rowBytes, hashedBytes) * 3 / 4;; ++at_) {
      if (at_ % stride >= rowBytes)
        continue;
      const uint8_t original = tmem[at_];
      for (uint32_t v = 0; v < 256; ++v) {
        tmem[at_] = static_cast<uint8_t>(original + v);
        if (usedIndicesOf(c, tmem) == used)
          values_.push_back(tmem[at_]);
      }
      tmem[at_] = original;
      if (values_.size() >= 32)
        break;
      values_.clear();
    }
  }
  void next() {
    tmem_[at_] = values_[next_];
    next_ = next_ + 1 == values_.size() ? 0 : next_ + 1;
  }

 private:
  std::vector<uint8_t>& tmem_;
  std::vector<uint8_t> values_;
  uint32_t at_ = 0;
  size_t next_ = 1;
};

// The least a hash of a colour-indexed texture in the stored form does besides XXH3:
// a plain scan of its texel bytes that finds the set of palette indices they name (a
// flag per byte value met, then the set of flags).
uint64_t plainIndexScan(const HashCase& c, const uint8_t* tmem) {
  const uint32_t rowBytes = (uint32_t{c.width} << c.siz) / 2, stride = c.line * 8u;
  uint8_t seen[256] = {};
  for (uint32_t y = 0; y < c.height; ++y) {
    const uint8_t* row = tmem + y * stride;
    for (uint32_t x = 0; x < rowBytes; ++x)
      seen[row[x]] = 1;
  }
  uint64_t set[4] = {};
  for (uint32_t b = 0; b < 256; ++b) {
    if (c.siz == 0) {
      set[0] |= uint64_t{seen[b]} << (b & 15) | uint64_t{seen[b]} << (b >> 4);
    } else {
      set[b / 64] |= uint64_t{seen[b]} << (b % 64);
    }
  }
  return set[0] ^ set[1] ^ set[2] ^ set[3];
}

// XXH3-64 through the library's fastest entry, as the TMEM hash calls it: the entry's
// AVX2 form returns with the upper halves of the vector registers in use, which makes
// the plain SSE code after it (the scan's rounds, the hash's) wait on them, so they are
// cleared after it where the processor has AVX.
uint64_t fastestXxh3(const void* bytes, size_t size) {
  static const bool avx = __builtin_cpu_supports("avx");
  const uint64_t hash = XXH3_64bits_dispatch(bytes, size);
  if (avx) {
    asm volatile("vzeroupper");
  }
  return hash;
}

// The least a hash of a texture without a palette does besides XXH3 over as many bytes:
// its rows (one run where they lie back to back) and its parameters gathered plainly
// into one buffer, one library copy a row, for XXH3 in one call, which needs the bytes
// in one piece. It gives the hash's value.
uint64_t plainGatherHash(const HashCase& c, const uint8_t* tmem, uint8_t* buffer) {
  const uint32_t rowBytes = (uint32_t{c.width} << c.siz) / 2, stride = c.line * 8u;
  uint32_t size = 0;
  if (stride == rowBytes) {
    size = rowBytes * c.height;
    std::memcpy(buffer, tmem, size);
  } else {
    for (uint32_t y = 0; y < c.height; ++y, size += rowBytes)
      std::memcpy(buffer + size, tmem + y * stride, rowBytes);
  }
  const uint64_t low = uint64_t{c.width} | uint64_t{c.height} << 16 | uint64_t{c.tlut} << 32;
  const uint32_t high = uint32_t{c.line} | uint32_t{c.siz} << 16 | uint32_t{c.fmt} << 24;
  std::memcpy(buffer + size, &low, 8);
  std::memcpy(buffer + size + 8, &high, 4);
  return fastestXxh3(buffer, size + 12);
}

template <typename Work>
double secondsPer(int repeats, const Work& work) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i)
    work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

// The case and its forms, and the share this run measured when it is below the goal:
// "rgba16_32x32 new sse2 (0.55, below 0.70: <why, where known>)".
std::string labelOf(const HashCase& c, bool avx2, bool fresh, double share) {
  std::string label = std::string(c.name) + (fresh ? " new" : "") + (avx2 ? "" : " sse2");
  if (share >= kShareGoal)
    return label;
  char measured[48];
  std::snprintf(measured, sizeof measured, " (%.2f, below %.2f", share, kShareGoal);
  const char* why = avx2 ? c.whyBelowAvx2 : c.whyBelowSse2;
  return label + measured + (why != nullptr ? std::string(": ") + why : std::string()) + ")";
}

// Arguments: the case; 1 for the AVX2 forms where the processor has them or 0 for the
// SSE2 forms of processors without; 0 for the same texture hashed again and again (as
// a tile is on every use, frame after frame) or 1 for one that is new each time.
void BM_TmemHash(benchmark::State& state) {
  const HashCase& c = kCases[state.range(0)];
  const bool avx2 = state.range(1) != 0;
  const bool fresh = state.range(2) != 0;
  state.SetLabel(labelOf(c, avx2, fresh, kShareGoal));
  useTmemHashAvx2(avx2);
  std::vector<uint8_t> tmem = tmemFor(c);
  const uint32_t hashedBytes = hashedBytesOf(c, tmem);
  TexelChanges changes(c, tmem, hashedBytes);
  const auto change = [&] {
    if (fresh)
      changes.next();
  };
  TileDescriptor tile;
  tile.fmt = c.fmt;
  tile.siz = c.siz;
  tile.line = c.line;
  for (auto _ : state) {
    change();
    benchmark::DoNotOptimize(computeTmemHash(tmem.data(), tile, c.width, c.height, c.tlut, kCurrentHashVersion));
  }
  // The share: the hash against XXH3-64 in one call over as many bytes as the hash
  // reads (with the same byte changed before each call), timed in alternating rounds
  // (best of each) so that the machine's load weighs on both alike. Colour-indexed
  // textures also give the share of that XXH3 and a plain scan that finds the set of
  // palette indices, which every new one needs; textures without a palette that of a
  // plain gather of their rows and parameters and XXH3 over them, which every hash in
  // one call needs.
  uint64_t sink = 0;
  double raw = 1e9, hashed = 1e9, scanned = 1e9, gathered = 1e9;
  // The gather's buffer lies half the 4 KB page size away from TMEM's bytes: copies
  // between addresses a little apart in their last 12 bits wait on false dependences
  // (the library copy of 4 KB 16 bytes on took ten times as long).
  std::vector<uint8_t> gatherBytes(3 * kTmemBytes);
  uint8_t* gatherBuffer = gatherBytes.data() + (reinterpret_cast<uintptr_t>(tmem.data()) + kTmemBytes / 2 -
                                                reinterpret_cast<uintptr_t>(gatherBytes.data())) %
                                                   kTmemBytes;
  if (c.tlut == 0 && plainGatherHash(c, tmem.data(), gatherBuffer) !=
                         computeTmemHash(tmem.data(), tile, c.width, c.height, c.tlut, kCurrentHashVersion)) {
    state.SkipWithError("the plain gather does not give the hash's value");
    return;
  }
  const int repeats = std::max(2000, static_cast<int>(4'000'000 / hashedBytes));
  for (int round = 0; round < 9; ++round) {
    raw = std::min(raw, secondsPer(repeats, [&] {
                     change();
                     sink += fastestXxh3(tmem.data(), hashedBytes);
                   }));
    if (c.tlut == 0) {
      gathered = std::min(gathered, secondsPer(repeats, [&] {
                            change();
                            sink += plainGatherHash(c, tmem.data(), gatherBuffer);
                          }));
    }
    if (c.tlut != 0) {
      scanned = std::min(scanned, secondsPer(repeats, [&] {
                           change();
                           sink += plainIndexScan(c, tmem.data());
                         }));
    }
    hashed = std::min(hashed, secondsPer(repeats, [&] {
                        change();
                        sink += computeTmemHash(tmem.data(), tile, c.width, c.height, c.tlut, kCurrentHashVersion);
                      }));
  }
  benchmark::DoNotOptimize(sink);
  useTmemHashAvx2(true);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * hashedBytes);
  state.counters["share_of_raw_xxh3"] = raw / hashed;
  state.SetLabel(labelOf(c, avx2, fresh, raw / hashed));
  if (c.tlut == 0)
    state.counters["share_of_gather_and_xxh3"] = gathered / hashed;
  if (c.tlut != 0)
    state.counters["share_of_xxh3_and_scan"] = (raw + scanned) / hashed;
}
// Textures new each time lead: a texture met again is mostly answered by the memo.
BENCHMARK(BM_TmemHash)->ArgsProduct({benchmark::CreateDenseRange(0, std::size(kCases) - 1, 1), {1, 0}, {1, 0}});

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

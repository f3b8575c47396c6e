// The guest heap's allocation and release (constant time whatever the heap holds),
// cartridge reads into guest memory, and the digest of a whole image.

#include <benchmark/benchmark.h>

#include <vector>
#include <xxhash.h>

#include "platform/testing/temp_folder.h"
#include "recomp/config_folder.h"
#include "recomp/heap.h"
#include "recomp/memory.h"
#include "recomp/overlays.h"
#include "recomp/pi.h"
#include "recomp/rom.h"

namespace {

// The function-local static reserves the memory on the first call only, so every benchmark and
// every rerun works on the same block.
uint8_t* guest_memory() {
  static uint8_t* rdram = recomp::reserve_guest_memory();
  return rdram;
}

// Allocation and release with `state.range(0)` blocks already live.
void BM_HeapAllocFree(benchmark::State& state) {
  uint8_t* rdram = guest_memory();
  // The library may call this function several times per argument, so each call sets the heap up
  // anew before filling it.
  recomp::init_recomp_heap(rdram, 0x81000000);
  void* heap = recomp::recomp_heap();
  std::vector<void*> live;
  // Sizes vary from 16 to 4015 bytes: i = 42 gives 16 + 4074 % 4000 = 90.
  for (int64_t i = 0; i < state.range(0); ++i)
    live.push_back(recomp::heap_alloc(heap, 16 + (i * 97) % 4000));
  uint32_t amount = 1;
  for (auto _ : state) {
    void* block = recomp::heap_alloc(heap, amount);
    benchmark::DoNotOptimize(block);
    recomp::heap_free(heap, block);
    // Steps through varied sizes within 1 to 8192, never zero: 1, then 41, then 1361.
    amount = (amount * 33 + 7) % 8192 + 1;
  }
  for (void* block : live)
    recomp::heap_free(heap, block);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeapAllocFree)->Arg(0)->Arg(1000)->Arg(100000);

// A cartridge read of `state.range(0)` bytes (no overlay covers it).
void BM_CartridgeRead(benchmark::State& state) {
  // Runs once per process, and later calls reuse the stored result, so the game is registered only
  // once.
  static bool loaded = [] {
    std::vector<uint8_t> image(0x400000, 0x5A);
    // These bytes must be set before the digest is taken below, since the registered digest has to
    // match the file written.
    image[0] = 0x80, image[1] = 0x37, image[2] = 0x12, image[3] = 0x40;
    const platform::testing::TempFolder folder;
    recomp::set_config_folder(folder.path());
    recomp::register_game({XXH3_64bits(image.data(), image.size()), "BENCH", "bench", "", recomp::SaveType::None, true,
                           0x80025C00, nullptr, nullptr, nullptr});
    recomp::write_whole_file(recomp::installed_rom_path("bench"), image);
    const bool ok = recomp::load_stored_rom("bench");
    recomp::overlays::register_overlays(nullptr, 0, 0, {});
    return ok;
  }();
  // SkipWithError does not leave the function, hence the explicit return.
  if (!loaded) {
    state.SkipWithError("the image could not be loaded");
    return;
  }
  const uint32_t size = static_cast<uint32_t>(state.range(0));
  for (auto _ : state)
    recomp::pi_transfer(guest_memory(), 0x80200000, 0x10001000, size, 0);
  state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_CartridgeRead)->Arg(0x1000)->Arg(0x100000);

void BM_ImageDigest(benchmark::State& state) {
  // Filled outside the timed loop, so only the digest check is measured; its result is merely kept
  // from being optimized away.
  const std::vector<uint8_t> image(static_cast<size_t>(state.range(0)), 0x3C);
  for (auto _ : state)
    benchmark::DoNotOptimize(recomp::digest_matches(image, 0));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImageDigest)->Arg(32 << 20);

}  // namespace

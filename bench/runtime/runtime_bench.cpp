// Guest loads and stores through the address translation, and function lookups.

#include <benchmark/benchmark.h>

#include "recomp/memory.h"
#include "recomp/overlays.h"

namespace {

uint8_t* guest_memory() {
  static uint8_t* rdram = recomp::reserve_guest_memory();
  return rdram;
}

void BM_WindowLoadStore(benchmark::State& state) {
  uint8_t* rdram = guest_memory();
  uint32_t address = 0x80000000;
  for (auto _ : state) {
    const gpr a = recomp::sign_extend32(address);
    recomp::store<uint32_t>(rdram, a, recomp::load<uint32_t>(rdram, a) + 1);
    address = 0x80000000 | ((address + 0x1234) & 0x7FFFFC);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_WindowLoadStore);

void BM_MappedRangeLoadStore(benchmark::State& state) {
  uint8_t* rdram = guest_memory();
  // The last entry, so every access scans the whole table.
  recomp::mapped_range_table[31] = recomp::MappedRange{1, 0xE0000000, 0x400000, 0x10000};
  uint32_t offset = 0;
  for (auto _ : state) {
    const gpr a = recomp::sign_extend32(0xE0000000 + offset);
    recomp::store<uint32_t>(rdram, a, recomp::load<uint32_t>(rdram, a) + 1);
    offset = (offset + 0x124) & 0xFFFC;
  }
  recomp::mapped_range_table[31] = {};
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_MappedRangeLoadStore);

void noop(uint8_t*, recomp_context*) {}

void BM_GetFunction(benchmark::State& state) {
  // A section of 4096 functions, as large as the biggest the game loads.
  static FuncEntry functions[4096];
  for (uint32_t i = 0; i < 4096; ++i)
    functions[i] = FuncEntry{noop, i * 0x40, 0x40};
  static SectionTableEntry section{0x1000, 0x80025C00, 0x40000, functions, 4096, nullptr, 0, 0};
  recomp::overlays::register_overlays(&section, 1, 1, {});
  recomp::overlays::init_overlays();
  recomp::overlays::load_overlays(0x1000, static_cast<int32_t>(0x80025C00), 0x40000);
  uint32_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(get_function(static_cast<int32_t>(0x80025C00 + (i & 4095) * 0x40)));
    i = i * 1103515245 + 12345;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetFunction);

}  // namespace

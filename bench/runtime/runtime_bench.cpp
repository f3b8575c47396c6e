// Guest loads and stores through the address translation, and function lookups.
//
// Each access benchmark reads its guest addresses from a table (as recompiled code
// gets them from registers loaded from memory), so the compiler cannot fold the
// translation away, and reports `x_raw`: its time per access over that of plain host
// accesses to the same bytes through host offsets from a table, both the best of seven
// rounds measured in the same run, taking turns.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "recomp/memory.h"
#include "recomp/overlays.h"

namespace {

uint8_t* guest_memory() {
  static uint8_t* rdram = recomp::reserve_guest_memory();
  return rdram;
}

constexpr size_t kAddresses = 4096;  // a power of two
constexpr size_t kBatch = 256;       // accesses per benchmark iteration

// Word addresses `base` + random offsets below `span`, and the host offsets they reach.
struct AddressTable {
  std::vector<gpr> guest;
  std::vector<uint32_t> host;
  AddressTable(uint32_t base, uint32_t span) {
    std::mt19937 random(7);
    uint8_t* rdram = guest_memory();
    for (size_t i = 0; i < kAddresses; ++i) {
      const gpr address = recomp::sign_extend32(base + (static_cast<uint32_t>(random()) % span & ~3u));
      guest.push_back(address);
      host.push_back(static_cast<uint32_t>(guest_address_to_host(rdram, address) - rdram));
    }
  }
};

// One batch of read-modify-writes at host offsets: the baseline.
__attribute__((noinline)) void raw_batch(uint8_t* rdram, const uint32_t* offsets, size_t start) {
  for (size_t i = 0; i < kBatch; ++i) {
    uint32_t* word = reinterpret_cast<uint32_t*>(rdram + offsets[(start + i) & (kAddresses - 1)]);
    *word += 1;
  }
}

// The same through the typed accessors of the runtime and the guest toolkit.
__attribute__((noinline)) void typed_batch(uint8_t* rdram, const gpr* addresses, size_t start) {
  for (size_t i = 0; i < kBatch; ++i) {
    const gpr a = addresses[(start + i) & (kAddresses - 1)];
    recomp::store<uint32_t>(rdram, a, recomp::load<uint32_t>(rdram, a) + 1);
  }
}

// The same as recompiled code writes it: a load and a store, each translated.
__attribute__((noinline)) void recompiled_batch(uint8_t* rdram, const gpr* addresses, size_t start) {
  for (size_t i = 0; i < kBatch; ++i) {
    const gpr a = addresses[(start + i) & (kAddresses - 1)];
    const int32_t value = MEM_W(0, a);
    MEM_W(0, a) = value + 1;
  }
}

enum class Form { kRaw, kTyped, kRecompiled };

void run_batch(Form form, uint8_t* rdram, const AddressTable& table, size_t start) {
  if (form == Form::kRaw) {
    raw_batch(rdram, table.host.data(), start);
  } else if (form == Form::kTyped) {
    typed_batch(rdram, table.guest.data(), start);
  } else {
    recompiled_batch(rdram, table.guest.data(), start);
  }
  benchmark::ClobberMemory();
}

// Seconds per access of `form` and of the baseline over the same bytes: the best of
// seven rounds each, taking turns, so that a busy spell of the machine slows both.
struct AccessSeconds {
  double form = 1e9, raw = 1e9;
};
AccessSeconds seconds_per_access(Form form, const AddressTable& table) {
  uint8_t* rdram = guest_memory();
  auto round_of = [&](Form f) {
    constexpr int kBatches = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int b = 0; b < kBatches; ++b)
      run_batch(f, rdram, table, static_cast<size_t>(b) * kBatch);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / (kBatches * kBatch);
  };
  AccessSeconds best;
  for (int round = 0; round < 7; ++round) {
    best.raw = std::min(best.raw, round_of(Form::kRaw));
    best.form = std::min(best.form, round_of(form));
  }
  return best;
}

void access_benchmark(benchmark::State& state, const AddressTable& table) {
  uint8_t* rdram = guest_memory();
  const Form form = static_cast<Form>(state.range(0));
  size_t start = 0;
  for (auto _ : state) {
    run_batch(form, rdram, table, start);
    start += kBatch;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kBatch));
  const AccessSeconds seconds = seconds_per_access(form, table);
  state.counters["x_raw"] = seconds.form / seconds.raw;
}

// Addresses in the cached and the uncached windows, over all of their 8 MiB (where the
// host's cache misses weigh on both forms) or over 16 KiB (where they do not, and the
// translation's own cost shows).
void BM_WindowLoadStore(benchmark::State& state) {
  static const AddressTable cached(0x80000000, 0x800000);
  static const AddressTable uncached(0xA0000000, 0x800000);
  static const AddressTable cachedSmall(0x80000000, 0x4000);
  static const AddressTable uncachedSmall(0xA0000000, 0x4000);
  const bool small = state.range(2) != 0;
  access_benchmark(state, state.range(1) ? (small ? uncachedSmall : uncached) : (small ? cachedSmall : cached));
}
BENCHMARK(BM_WindowLoadStore)
    ->ArgNames({"form", "uncached", "small_span"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {0, 1}});

// Addresses in a 64 KiB mapped range held by table entry 0 or 31 (the other entries
// valid elsewhere, so a scan of the table would pass them all).
void BM_MappedRangeLoadStore(benchmark::State& state) {
  const size_t slot = static_cast<size_t>(state.range(1));
  for (size_t i = 0; i < recomp::kMappedRangeCount; ++i) {
    recomp::set_mapped_range(i, recomp::MappedRange{1, static_cast<uint32_t>(0xC0000000 + 0x100000 * i),
                                                    static_cast<uint32_t>(0x200000 + 0x1000 * i), 0x1000});
  }
  recomp::set_mapped_range(slot, recomp::MappedRange{1, 0xE0000000, 0x400000, 0x10000});
  static const AddressTable range(0xE0000000, 0x10000);
  access_benchmark(state, range);
  recomp::set_mapped_ranges({});
}
BENCHMARK(BM_MappedRangeLoadStore)->ArgNames({"form", "slot"})->ArgsProduct({{0, 1, 2}, {0, 31}});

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

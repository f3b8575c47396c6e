// Allocation and free rate of the game's heap, and formatted characters per second
// of the print engine.

#include <benchmark/benchmark.h>

#include "boot_core/heap.h"
#include "calls/system_library.h"
#include "game_data/game_status.h"
#include "guest/testing/guest_session.h"
#include "system_library/print.h"
#include "system_library_testing/print_data.h"

namespace {

using guest::addr_t;

// Guest memory, the main section loaded, a current guest context with a stack and a
// status record outside battle.
struct Guest : guest::testing::GuestSession {
  Guest() {
    game::game_status.pointer(rdram) = 0x80180000;
    game::game_status(rdram).in_battle() = 0;
  }
};

Guest& guest_state() {
  static Guest instance;
  return instance;
}

// A mix of sizes allocated, then freed in an interleaved order so that frees merge
// on both sides.
void BM_HeapAllocateAndFree(benchmark::State& state) {
  guest::Rdram rdram = guest_state().rdram;
  const auto count = static_cast<size_t>(state.range(0));
  std::vector<addr_t> blocks(count);
  game::general_heap_init(rdram);
  for (auto _ : state) {
    for (size_t i = 0; i < count; ++i)
      blocks[i] = game::game_alloc(rdram, static_cast<uint32_t>(16 + (i * 37) % 400));
    for (size_t i = 0; i < count; i += 2)
      game::game_free(rdram, blocks[i]);
    for (size_t i = 1; i < count; i += 2)
      game::game_free(rdram, blocks[i]);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count * 2));
}
BENCHMARK(BM_HeapAllocateAndFree)->Arg(16)->Arg(128)->Arg(512);

// A line of the kind the game prints: text, integers, a string and a float.
void BM_FormatToBuffer(benchmark::State& state) {
  guest::Rdram rdram = guest_state().rdram;
  game::test_data::install_print_data(rdram);
  constexpr addr_t kFormat = 0x80100000, kString = 0x80100100, kArgs = 0x80100200, kBuffer = 0x80101000;
  guest::write_string(rdram, kFormat, "entity %3d at (%8.3f, %-6d) kind %s flags %08X\n");
  guest::write_string(rdram, kString, "npc_patrol");
  guest::store<int32_t>(rdram, kArgs, 42);
  guest::store<double>(rdram, kArgs + 8, -1234.5678);
  guest::store<int32_t>(rdram, kArgs + 16, -77);
  guest::store<uint32_t>(rdram, kArgs + 20, kString);
  guest::store<uint32_t>(rdram, kArgs + 24, 0xBEEF0042);
  int64_t characters = 0;
  for (auto _ : state) {
    characters += game::format_to_output(rdram, call::copy_and_advance.address, kBuffer, kFormat, kArgs);
  }
  state.counters["chars/s"] = benchmark::Counter(static_cast<double>(characters), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FormatToBuffer);

}  // namespace

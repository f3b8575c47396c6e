// The display-list side's check for CPU writes into a drawn 640 x 480 framebuffer: the
// hash of its guest bytes, and for an image the game wrote into, the count of changed
// bytes and the copies the GPU draws the write from. range(0) is the address's byte
// within its word (0: the image starts a word); range(1) is 0 for an unchanged image and
// 1 for one whose first and last pixels and a row in the middle are rewritten each time.
#include <benchmark/benchmark.h>

#include <vector>

#include "recomp/rdram.h"
#include "vyre/hle/framebuffer_tracker.h"

namespace {

using namespace Vyre;

constexpr uint32_t kWidth = 640, kHeight = 480, kRamSize = 0x800000;

void BM_FramebufferWriteCheck(benchmark::State& bench) {
  const auto offset = static_cast<uint32_t>(bench.range(0));
  const bool written = bench.range(1) == 1;
  const uint32_t address = 0x100000 + offset;
  std::vector<uint8_t> rdram(kRamSize);
  for (uint32_t i = 0; i < kRamSize; i++) {
    rdram[i] = static_cast<uint8_t>(i * 29 + 7);
  }
  FramebufferTracker tracker;
  Framebuffer& fb = tracker.getFramebuffer(address, 2, kWidth, kHeight);
  fb.largestDrawnSize = static_cast<uint32_t>(fb.byteSize());
  FramebufferTracker::storeGuestBytes(rdram.data(), kRamSize, fb);
  const uint32_t rowBytes = fb.bytesPerRow();
  std::vector<Framebuffer*> changed;
  FramebufferStorage storage;
  std::vector<FramebufferOperation> operations;
  std::vector<uint32_t> discarded;
  uint8_t value = 0;
  for (auto _ : bench) {
    if (written) {
      value += 1;
      for (const uint32_t at : {0u, fb.largestDrawnSize - 2}) {
        recomp::set_guest_byte(rdram.data(), address + at, value);
      }
      for (uint32_t x = 0; x < rowBytes; x += 2) {
        recomp::set_guest_byte(rdram.data(), address + 240 * rowBytes + x, value);
      }
    }
    storage.clear();
    fb.cpuModifiedBytes = 0;
    tracker.collectChanged(rdram.data(), kRamSize, changed, true);
    tracker.uploadChanged(changed, storage, rdram.data(), kRamSize, false, operations, discarded);
    benchmark::DoNotOptimize(operations.data());
  }
  if (written && fb.cpuModifiedBytes != 4 + rowBytes) {
    bench.SkipWithError("the write was not counted");
  }
  bench.SetBytesProcessed(int64_t{fb.largestDrawnSize} * bench.iterations());
}
BENCHMARK(BM_FramebufferWriteCheck)
    ->ArgsProduct({{0, 2}, {0, 1}})
    ->ArgNames({"offset", "written"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// Audio lists of any of the five command tables: input byte 0 picks the table, the next
// 2 KiB is the list (host-order words, as guest memory holds them) and the rest is guest
// data placed at 0x200000 and again at the end of guest memory, where the corpus lists
// name their records. Guest memory is exactly its 8 MiB, so the sanitizers see any
// access past it; the run's time limit holds each task to its work budget.

#include <cstring>
#include <memory>

#include "../alist_fixture.h"

namespace {

using rsp::testing::AlistFixture;

constexpr uint32_t kList = 0x100000, kListBytes = 2048, kData = 0x200000, kDataBytes = 0x8000;

AlistFixture& fixture() {
  static AlistFixture& f = *new AlistFixture;
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  AlistFixture& f = fixture();
  const size_t listBytes = std::min<size_t>(size - 1, kListBytes);
  std::memcpy(f.rdram.data() + kList, data + 1, listBytes);
  const size_t dataBytes = std::min<size_t>(size - 1 - listBytes, kDataBytes);
  std::memset(f.rdram.data() + kData, 0, kDataBytes);
  std::memcpy(f.rdram.data() + kData, data + 1 + listBytes, dataBytes);
  std::memset(f.rdram.data() + recomp::kRamSize - kDataBytes, 0, kDataBytes);
  std::memcpy(f.rdram.data() + recomp::kRamSize - kDataBytes, data + 1 + listBytes, dataBytes);
  rsp::set_image_u32(f.task_dmem, 0xFF0, 0x80000000u | kList);
  rsp::set_image_u32(f.task_dmem, 0xFF4, static_cast<uint32_t>(listBytes));
  using Run = void (*)(rsp::AlistState&);
  static constexpr Run kRuns[] = {rsp::alist_run_abi1, rsp::alist_run_abi2, rsp::alist_run_abi3, rsp::alist_run_abi4,
                                  rsp::alist_run_abi5};
  kRuns[data[0] % 5](*f.state);
  return 0;
}

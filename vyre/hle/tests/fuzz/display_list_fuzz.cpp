// Display lists of any family with any guest data: input byte 0 picks the family, the
// next 1 KiB is the list (host-order words, as guest memory holds them) and the rest
// is guest data from 0x20000, where the corpus lists point. Each input runs as one
// task and is then synced; whatever it holds, the task ends within its bounds (the
// run's time and memory limits hold every input to that) and leaves no access
// outside guest memory (the sanitizers check that).

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "../hle_fixture.h"

namespace {

using Vyre::Testing::HleFixture;

constexpr uint32_t kFirstFamily = 2, kFamilyCount = 10;
constexpr uint32_t kList = 0x10000, kListBytes = 1024, kData = 0x20000, kDataBytes = 0x10000;

struct Target {
  std::unique_ptr<HleFixture> fixture;
  std::thread consumer;
  uint32_t endOfList = 0;  // the family's end-of-list command word
};
// Never destroyed: the consumers run until the process ends.
std::array<Target, kFamilyCount>& targets = *new std::array<Target, kFamilyCount>;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  Target& target = targets[data[0] % kFamilyCount];
  if (!target.fixture) {
    target.fixture = std::make_unique<HleFixture>(kFirstFamily + data[0] % kFamilyCount);
    // The workload thread's part: submitted workloads are given back at once.
    target.consumer = std::thread([&ring = target.fixture->ring] {
      for (;;) {
        if (auto index = ring.tryTakeSubmitted()) {
          ring.release(*index);
        } else {
          std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
      }
    });
    target.consumer.detach();
    // The family's end of list is the command after which the walk charges nothing more.
    for (uint32_t end : {0xB8000000u, 0xDF000000u}) {
      target.fixture->memory.command(0x30000, end, 0);
      target.fixture->run(0x30000);
      if (target.fixture->state->workCharged() == 1) {
        target.endOfList = end;
        break;
      }
    }
  }
  HleFixture& f = *target.fixture;
  const size_t listBytes = std::min<size_t>(size - 1, kListBytes);
  std::memset(f.memory.base() + kList, 0, kListBytes + 8);
  std::memcpy(f.memory.base() + kList, data + 1, listBytes);
  const size_t dataBytes = std::min<size_t>(size - 1 - listBytes, kDataBytes);
  std::memset(f.memory.base() + kData, 0, kDataBytes);
  std::memcpy(f.memory.base() + kData, data + 1 + listBytes, dataBytes);
  // An end of list after the list, so that a list without one ends there.
  f.memory.command(kList + kListBytes, target.endOfList, 0);
  f.startTask();
  f.run(kList);
  if (f.state->workCharged() > Vyre::State::kDefaultWorkBudget + (1u << 20) ||
      f.state->bytesRecorded() > Vyre::State::kDefaultRecordLimit + (1u << 20)) {
    std::abort();
  }
  f.state->fullSync();
  return 0;
}

// Display lists of any family with any guest data: input byte 0 picks the family, the
// next 1 KiB is the list (host-order words, as guest memory holds them) and the rest
// is guest data from 0x20000, where the corpus lists point. Each input runs as one
// task and is then synced; whatever it holds, the task ends within its bounds (the
// run's time and memory limits hold every input to that) and leaves no access
// outside guest memory (the sanitizers check that).
//
// With bit 7 of byte 0 set, the list bytes are a raw RDP command stream instead, run
// the way the RDP's start and end registers hand it over: in two stretches split at
// the offset byte 1 gives, the whole stream ending wherever the input ends (any byte
// count, not only whole commands), with nothing readable after its end.

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include <sys/mman.h>
#include <unistd.h>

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

// The stream is copied to the end of a readable page followed by an unreadable one, so
// that a read of a word past its end faults.
void runRdpStream(HleFixture& f, const uint8_t* bytes, size_t size) {
  static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  static const size_t span = (kListBytes + 2 * page - 1) / page * page;
  static uint8_t* const pages = [] {
    void* mapped = mmap(nullptr, span + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED || mprotect(static_cast<uint8_t*>(mapped) + span, page, PROT_NONE) != 0) {
      std::abort();
    }
    return static_cast<uint8_t*>(mapped);
  }();
  if (size == 0) {
    return;
  }
  const size_t split = std::min<size_t>(bytes[0], size - 1);
  const size_t streamBytes = std::min<size_t>(size - 1, kListBytes);
  uint8_t* const end = pages + span;
  uint8_t* const first = end - streamBytes;
  std::memcpy(first, bytes + 1, streamBytes);
  const uint8_t* const middle = first + std::min(split, streamBytes);
  f.startTask();
  f.interpreter.runRDP(kList, first, middle);
  f.interpreter.runRDP(kList + static_cast<uint32_t>(middle - first), middle, end);
  if (f.state->workCharged() > Vyre::State::kDefaultWorkBudget + (1u << 20)) {
    std::abort();
  }
  f.state->fullSync();
}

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
  if ((data[0] & 0x80) != 0) {
    runRdpStream(f, data + 1, size - 1);
    return 0;
  }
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

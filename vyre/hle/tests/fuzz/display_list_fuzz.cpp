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
//
// The tasks run with a quarter of the task's own bounds (the task-bound tests hold the
// renderer to those). Each family keeps one fixture for the whole run, so its RDP state
// (scissor, images, tiles, the carry of a stream cut short) passes from input to input
// as it passes from task to task. The run has no thread of its own: the fixture's workload ring is
// stopped, so that a full sync reuses its one workload and never waits for a consumer.
// Its coverage and so the inputs it makes follow from the seed alone, and a failure
// comes back with the same command line (an input written at a failure may need the
// ones before it, through that state).

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "../hle_fixture.h"

namespace {

using Vyre::Testing::HleFixture;

constexpr uint32_t kFirstFamily = 2, kFamilyCount = 10;
constexpr uint32_t kList = 0x10000, kListBytes = 1024, kData = 0x20000, kDataBytes = 0x10000;
// Bounds a quarter of the task's own, in the same proportion: an input that loops reaches
// its bound, or its record limit, with a quarter of the work, by the same paths (nearly
// all of a run's work went to the few inputs that ran to the full bounds).
constexpr uint64_t kWorkBudget = Vyre::State::kDefaultWorkBudget / 4;
constexpr uint64_t kRecordLimit = Vyre::State::kDefaultRecordLimit / 4;

struct Target {
  std::unique_ptr<HleFixture> fixture;
  uint32_t endOfList = 0;  // the family's end-of-list command word
};
std::array<Target, kFamilyCount> targets;

// Whatever the task held, it ended within its bounds: one charge may pass the budget or
// the record limit by at most one command's work.
void checkBounds(const HleFixture& f) {
  if (f.state->workCharged() > kWorkBudget + (1u << 20) || f.state->bytesRecorded() > kRecordLimit + (1u << 20)) {
    std::abort();
  }
}

// The stream lies at the very end of guest memory, where the RDP's registers may point
// as anywhere else, so that its commands are read as guest memory (a triangle's words
// are checked to lie there) and a read of a word past its end leaves the memory's
// allocation (the sanitizers report it).
void runRdpStream(HleFixture& f, const uint8_t* bytes, size_t size) {
  if (size == 0) {
    return;
  }
  const size_t split = std::min<size_t>(bytes[0], size - 1);
  const size_t streamBytes = std::min<size_t>(size - 1, kListBytes);
  uint8_t* const end = f.memory.base() + Vyre::Testing::kRamSize;
  std::memset(end - kListBytes, 0, kListBytes);
  uint8_t* const first = end - streamBytes;
  std::memcpy(first, bytes + 1, streamBytes);
  const uint8_t* const middle = first + std::min(split, streamBytes);
  f.startTask();
  const uint32_t start = Vyre::Testing::kRamSize - static_cast<uint32_t>(streamBytes);
  // Each stretch is a task of its own, with its own budget.
  f.interpreter.runRDP(start, first, middle);
  checkBounds(f);
  f.interpreter.runRDP(start + static_cast<uint32_t>(middle - first), middle, end);
  checkBounds(f);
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
    target.fixture->ring.stop();
    target.fixture->state->setWorkBudget(kWorkBudget);
    target.fixture->state->setRecordLimit(kRecordLimit);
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
  checkBounds(f);
  f.state->fullSync();
  return 0;
}

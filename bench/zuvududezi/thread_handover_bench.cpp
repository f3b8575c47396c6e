// A guest-thread hand-over round trip: thread A sends to B and waits for B's answer,
// so every round trip is two hand-overs between host threads.

#include <semaphore>

#include <benchmark/benchmark.h>

#include "recomp/memory.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/os_records.h"
#include "zuvududezi/runtime_hooks.h"
#include "zuvududezi/threads.h"

namespace {

using namespace zuvududezi;

constexpr int kBatch = 1000;
constexpr uint32_t kThreadA = 0x80100000, kThreadB = 0x80100040;
constexpr uint32_t kToB = 0x80110000, kToA = 0x80110020;
constexpr uint32_t kOut = 0x80130000;
constexpr uint32_t kEntryA = 1, kEntryB = 2;

std::binary_semaphore go{0};
std::binary_semaphore done{0};

void thread_a(uint8_t* rdram) {
  guest_thread_start(rdram, kThreadB);
  for (;;) {
    go.acquire();
    for (uint32_t i = 0; i < kBatch; ++i) {
      guest_queue_send(rdram, kToB, i, kBlock);
      guest_queue_receive(rdram, kToA, kOut, kBlock);
    }
    done.release();
  }
}

void thread_b(uint8_t* rdram) {
  const uint32_t in = kOut + 4;
  for (;;) {
    guest_queue_receive(rdram, kToB, in, kBlock);
    guest_queue_send(rdram, kToA, recomp::load<uint32_t>(rdram, recomp::sign_extend32(in)), kBlock);
  }
}

void make_queue(uint8_t* rdram, uint32_t queue, uint32_t messages) {
  const MessageQueueRecord q(rdram, queue);
  q.receivers() = 0;
  q.senders() = 0;
  q.valid() = 0;
  q.first() = 0;
  q.capacity() = 1;
  q.messages() = messages;
}

void start_threads() {
  uint8_t* rdram = recomp::reserve_guest_memory();
  register_runtime_hooks(RuntimeHooks{nullptr, nullptr, [](uint8_t* r, uint32_t entry, uint32_t, uint32_t) {
                                        entry == kEntryA ? thread_a(r) : thread_b(r);
                                      }});
  make_queue(rdram, kToB, 0x80120000);
  make_queue(rdram, kToA, 0x80120100);
  guest_thread_create(rdram, kThreadA, 1, kEntryA, 0, 0x80200000, 10);
  guest_thread_create(rdram, kThreadB, 2, kEntryB, 0, 0x80201000, 10);
  guest_thread_start(rdram, kThreadA);
}

void BM_HandOverRoundTrip(benchmark::State& state) {
  static const bool started = (start_threads(), true);
  benchmark::DoNotOptimize(started);
  for (auto _ : state) {
    go.release();
    done.acquire();
  }
  state.counters["round_trip"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBatch,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The work happens on the guest threads, so the rate is taken over wall-clock time.
BENCHMARK(BM_HandOverRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

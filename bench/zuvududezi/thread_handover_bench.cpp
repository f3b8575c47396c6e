// A guest-thread hand-over round trip: thread A sends to B and waits for B's answer,
// so every round trip is two hand-overs between host threads; against the same round
// trip between two plain host threads through a pair of semaphores, timed in turn with
// it in the same run.

#include <chrono>
#include <semaphore>
#include <thread>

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

// The baseline: two host threads, the first handing to the second and waiting for it
// to hand back, kBatch times per batch.
std::binary_semaphore hostGo{0}, hostDone{0}, toSecond{0}, toFirst{0};

void start_host_threads() {
  std::thread([] {
    for (;;) {
      hostGo.acquire();
      for (int i = 0; i < kBatch; ++i) {
        toSecond.release();
        toFirst.acquire();
      }
      hostDone.release();
    }
  }).detach();
  std::thread([] {
    for (;;) {
      toSecond.acquire();
      toFirst.release();
    }
  }).detach();
}

double batchSeconds(std::binary_semaphore& start, std::binary_semaphore& finished) {
  const auto begin = std::chrono::steady_clock::now();
  start.release();
  finished.acquire();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void BM_HandOverRoundTrip(benchmark::State& state) {
  static const bool started = (start_threads(), start_host_threads(), true);
  benchmark::DoNotOptimize(started);
  double guest = 0.0, host = 0.0;
  for (auto _ : state) {
    const double seconds = batchSeconds(go, done);
    state.SetIterationTime(seconds);
    guest += seconds;
    host += batchSeconds(hostGo, hostDone);
  }
  const double roundTrips = static_cast<double>(state.iterations()) * kBatch;
  state.counters["round_trip_us"] = guest / roundTrips * 1e6;
  state.counters["host_round_trip_us"] = host / roundTrips * 1e6;
  state.counters["times_host_threads"] = host > 0.0 ? guest / host : 0.0;
}
// The work happens on the other threads, so the times are the wall clock's.
BENCHMARK(BM_HandOverRoundTrip)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace

// A guest-thread hand-over round trip: thread A sends to B and waits for B's answer,
// so every round trip is two hand-overs, switches between the two threads' fibers on the
// Guest Processor; against the same round trip between two plain host threads through a
// pair of semaphores (with the spin before a sleep of the services' queues), timed in
// turn with it in the same run. Both are measured in wall time and in the processor time
// of the whole process, so that a wait that spins shows as processor time.

#include <time.h>

#include <chrono>
#include <thread>

// The blocking queue header brings the semaphore with what it needs.
#include <concurrentqueue/blockingconcurrentqueue.h>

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

using Semaphore = moodycamel::LightweightSemaphore;

Semaphore go{0, kQueueWaitSpins};
Semaphore done{0, kQueueWaitSpins};

void thread_a(uint8_t* rdram) {
  guest_thread_start(rdram, kThreadB);
  for (;;) {
    go.wait();
    for (uint32_t i = 0; i < kBatch; ++i) {
      guest_queue_send(rdram, kToB, i, kBlock);
      guest_queue_receive(rdram, kToA, kOut, kBlock);
    }
    done.signal();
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
Semaphore hostGo{0, kQueueWaitSpins}, hostDone{0, kQueueWaitSpins}, toSecond{0, kQueueWaitSpins},
    toFirst{0, kQueueWaitSpins};

void start_host_threads() {
  std::thread([] {
    for (;;) {
      hostGo.wait();
      for (int i = 0; i < kBatch; ++i) {
        toSecond.signal();
        toFirst.wait();
      }
      hostDone.signal();
    }
  }).detach();
  std::thread([] {
    for (;;) {
      toSecond.wait();
      toFirst.signal();
    }
  }).detach();
}

double processSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Batch {
  double wall = 0.0;
  double processor = 0.0;
};

Batch runBatch(Semaphore& start, Semaphore& finished) {
  const double processorBegin = processSeconds();
  const auto begin = std::chrono::steady_clock::now();
  start.signal();
  finished.wait();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(),
          processSeconds() - processorBegin};
}

void BM_HandOverRoundTrip(benchmark::State& state) {
  static const bool started = (start_threads(), start_host_threads(), true);
  benchmark::DoNotOptimize(started);
  Batch guest, host;
  for (auto _ : state) {
    const Batch one = runBatch(go, done);
    state.SetIterationTime(one.wall);
    guest.wall += one.wall;
    guest.processor += one.processor;
    const Batch baseline = runBatch(hostGo, hostDone);
    host.wall += baseline.wall;
    host.processor += baseline.processor;
  }
  const double roundTrips = static_cast<double>(state.iterations()) * kBatch;
  state.counters["round_trip_us"] = guest.wall / roundTrips * 1e6;
  state.counters["semaphore_round_trip_us"] = host.wall / roundTrips * 1e6;
  state.counters["times_semaphore_ping_pong"] = host.wall > 0.0 ? guest.wall / host.wall : 0.0;
  // Processor time of every thread of the process per round trip: what the waits cost
  // while they wait, beside what the hand-overs take.
  state.counters["round_trip_cpu_us"] = guest.processor / roundTrips * 1e6;
  state.counters["semaphore_round_trip_cpu_us"] = host.processor / roundTrips * 1e6;
}
// The work happens on the Guest Processor and the plain host threads, so the times are
// the wall clock's.
BENCHMARK(BM_HandOverRoundTrip)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace

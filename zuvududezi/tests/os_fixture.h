#pragma once

// Aids for the operating-system service tests: guest memory, runtime hooks whose
// flags the test sets, guest thread entries written as lambdas, queue records, an
// event log shared by the threads of a scenario, and bounded waits.

#include <atomic>
#include <chrono>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/child_process.h"
#include "recomp/guest_memory.h"
#include "recomp/memory.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/os_records.h"
#include "zuvududezi/runtime_hooks.h"
#include "zuvududezi/scheduler.h"
#include "zuvududezi/threads.h"
#include "zuvududezi/timers.h"
#include "zuvududezi/video_interface.h"

namespace zuvududezi::testing {

// Guest memory, reserved once per process.
inline uint8_t* test_rdram() {
  static uint8_t* rdram = recomp::reserve_guest_memory();
  return rdram;
}

inline std::atomic<bool> exit_flag{false};
inline std::atomic<bool> started_flag{false};

using GuestEntry = std::function<void(uint8_t* rdram, uint32_t argument)>;

inline std::vector<GuestEntry>& entries() {
  static std::vector<GuestEntry> table;
  return table;
}

// Entry "addresses" are indexes into the table, offset so they look like code.
inline constexpr uint32_t kEntryBase = 0x80400000;

inline void run_test_entry(uint8_t* rdram, uint32_t entry, uint32_t argument, uint32_t /*stack_top*/) {
  entries().at(entry - kEntryBase)(rdram, argument);
}

inline void install_hooks() {
  register_runtime_hooks(
      RuntimeHooks{[] { return exit_flag.load(); }, [] { return started_flag.load(); }, run_test_entry});
}

inline uint32_t add_entry(GuestEntry entry) {
  entries().push_back(std::move(entry));
  return kEntryBase + static_cast<uint32_t>(entries().size() - 1);
}

// Thread and queue records at fixed places in guest memory.
inline uint32_t thread_record(int i) { return 0x80100000u + 0x40u * static_cast<uint32_t>(i); }
inline uint32_t queue_record(int i) { return 0x80110000u + 0x20u * static_cast<uint32_t>(i); }
inline uint32_t queue_messages(int i) { return 0x80120000u + 0x100u * static_cast<uint32_t>(i); }
inline uint32_t stack_top(int i) { return 0x80200000u + 0x1000u * static_cast<uint32_t>(i); }

inline uint32_t timer_record(int i) { return 0x80140000u + 0x20u * static_cast<uint32_t>(i); }

// The controllers' records at fixed places in guest memory: the pattern byte, the 4-byte
// status records and the 6-byte pad records of every controller, and a rumble record.
inline constexpr uint32_t kControllerPattern = 0x80160000;
inline constexpr uint32_t kControllerStatuses = 0x80160010;
inline constexpr uint32_t kPadRecords = 0x80160040;
inline constexpr uint32_t kRumbleRecord = 0x80160080;

inline MessageQueueRecord make_queue(uint8_t* rdram, int i, int32_t capacity) {
  const MessageQueueRecord q(rdram, queue_record(i));
  q.receivers() = 0;
  q.senders() = 0;
  q.valid() = 0;
  q.first() = 0;
  q.capacity() = capacity;
  q.messages() = queue_messages(i);
  return q;
}

// Plays the guest boot code: starts a scenario's first guest thread (record 0, id 1,
// priority 10) directly.
inline void boot_first_thread(uint8_t* rdram, uint32_t entry) {
  mark_game_thread();
  guest_thread_create(rdram, thread_record(0), 1, entry, 0, stack_top(0), 10);
  guest_thread_start(rdram, thread_record(0));
}

// A clock of the test's own, run as the VI Thread runs its passes: from now on a retrace
// every millisecond, each ticking into `queue`, until stop_ticking_clock. A state's
// settle counts its tries in these retraces and lets a tick through.
struct TickingClock {
  std::thread thread;
  std::atomic<bool> stops{false};
};
inline TickingClock& ticking_clock() {
  static TickingClock clock;
  return clock;
}

inline void start_ticking_clock(uint8_t* rdram, uint32_t queue) {
  vi_set_event(queue, 1, 1);
  started_flag = true;
  ticking_clock().thread = std::thread([rdram] {
    mark_clock_thread();
    while (!ticking_clock().stops.load()) {
      run_retrace(rdram);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
}

inline void stop_ticking_clock() {
  TickingClock& clock = ticking_clock();
  if (!clock.thread.joinable())
    return;
  clock.stops = true;
  clock.thread.join();
  clock.stops = false;
}

// The start the timer scenarios share, on the first thread: queue 0 for thread 1 to
// receive on (entry `receiver`, above the first thread's priority), the Timer Thread,
// and the test's clock ticking into queue 1.
inline void start_receiver_and_clocks(uint8_t* rdram, uint32_t receiver) {
  make_queue(rdram, 0, 8);
  make_queue(rdram, 1, 8);
  guest_thread_create(rdram, thread_record(1), 2, receiver, 0, stack_top(1), 20);
  guest_thread_start(rdram, thread_record(1));
  start_timer_thread(rdram);
  start_ticking_clock(rdram, queue_record(1));
}

// Ends a scenario's guest side, on the guest thread that holds the turn: stops what
// would wake its threads (the Timer Thread and the test's clock), tells the test, and
// keeps the turn for good without delivering another host message. No guest thread
// runs from then on, so none reads the scenario's locals once the scenario returns,
// whatever the services or the test's own clocks still post meanwhile.
[[noreturn]] inline void finish(uint8_t* /*rdram*/, std::atomic<bool>& done) {
  stop_ticking_clock();
  stop_timer_thread();
  done = true;
  for (;;)
    std::this_thread::sleep_for(std::chrono::hours(1));
}

// The part of guest memory a save state holds, and a copy of it.
inline constexpr size_t kStateImageSize = 0x4000000;
inline std::vector<uint8_t> image_of(const uint8_t* rdram) { return {rdram, rdram + kStateImageSize}; }

// What the load's check named for each edited image, against each case's `expected`,
// reported under the case's `name`.
template <class Cases>
void expect_named(const std::vector<std::string>& named, const Cases& cases) {
  ASSERT_EQ(named.size(), std::size(cases));
  for (size_t i = 0; i < named.size(); ++i)
    EXPECT_EQ(named[i], cases[i].expected) << cases[i].name;
}

// On the guest thread holding the turn: delivers host messages, each followed by a
// pre-emption check, until the condition holds; false after a limit only a hang reaches.
inline bool play_until(uint8_t* rdram, const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end)
      return false;
    wait_host_message_for(rdram, 1);
    preempt_check(rdram);
  }
  return true;
}

// What the threads of a scenario did, in order.
class EventLog {
 public:
  void add(std::string entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
  }
  std::vector<std::string> entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }
  bool contains(const std::string& entry) const {
    std::lock_guard lock(mutex_);
    for (const std::string& e : entries_) {
      if (e == entry)
        return true;
    }
    return false;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> entries_;
};

// Polls until the condition holds; false after a generous limit.
inline bool wait_until(const std::function<bool()>& condition,
                       std::chrono::milliseconds limit = std::chrono::seconds(120)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// What a scheduling scenario starts with: guest memory, the runtime hooks, the log of
// what its threads did and the flag its last thread raises.
struct Scenario {
  uint8_t* rdram = test_rdram();
  EventLog log;
  std::atomic<bool> done{false};

  Scenario() { install_hooks(); }

  // Waits for the last thread, then compares what the threads did.
  void expect_log(const std::vector<std::string>& expected) {
    ASSERT_TRUE(wait_until([&] { return done.load(); }));
    EXPECT_EQ(log.entries(), expected);
  }
};

// A scenario that must end the process with status 1 and the given text on stderr.
inline void expect_fatal(const std::function<void()>& scenario, const std::string& text) {
  const platform::testing::ChildResult result = platform::testing::run_in_child(scenario);
  EXPECT_EQ(result.exit_code, 1) << result.err;
  EXPECT_NE(result.err.find(text), std::string::npos) << "stderr:\n" << result.err;
}

}  // namespace zuvududezi::testing

// The guest clock and the Timer Thread's loop, driven by a clock of the test's own.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iterator>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "os_fixture.h"
#include "zuvududezi/clock.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/threads.h"
#include "zuvududezi/timers.h"

namespace zuvududezi {
namespace {

using namespace zuvududezi::testing;

constexpr uint64_t kTicksPerMs = 46875;

// Time moves only while the loop waits; actions arrive when the test schedules them,
// and the timers are held from `held_from_us` until `held_until_us`.
class FakeSource : public TimerScheduler::Source {
 public:
  uint64_t now_us = 0;
  std::deque<std::pair<uint64_t, TimerAction>> scheduled;  // (time in us, action)
  uint64_t held_from_us = UINT64_MAX;
  uint64_t held_until_us = 0;
  // Run once, at the start of the next wait: another thread's change to the timers, whose
  // wake-up comes only once the wait has run out.
  std::function<void()> during_next_wait;

  bool held() override { return now_us >= held_from_us && now_us < held_until_us; }

  uint64_t now_ticks() override { return now_us * kTicksPerMs / 1000; }
  bool take_action(TimerAction& out) override {
    if (scheduled.empty() || scheduled.front().first > now_us)
      return false;
    out = scheduled.front().second;
    scheduled.pop_front();
    return true;
  }
  bool wait_action(TimerAction& out, int64_t timeout_us) override {
    if (during_next_wait)
      std::exchange(during_next_wait, nullptr)();
    const uint64_t until = timeout_us < 0 ? UINT64_MAX : now_us + static_cast<uint64_t>(timeout_us);
    if (!scheduled.empty() && scheduled.front().first <= until) {
      now_us = std::max(now_us, scheduled.front().first);
      return take_action(out);
    }
    if (timeout_us < 0)
      ADD_FAILURE() << "the loop would wait for ever";
    now_us = until;
    return false;
  }
};

GuestTimerRecord arm(uint8_t* rdram, int i, uint64_t expiry, uint64_t interval, uint32_t queue) {
  const GuestTimerRecord t(rdram, timer_record(i));
  t.set_expiry(expiry);
  t.set_interval(interval);
  t.queue() = queue;
  t.message() = 0x100 + static_cast<uint32_t>(i);
  return t;
}

// Runs the loop until the fake time passes `end_us`, noting (message, ms) per firing.
std::vector<std::pair<uint32_t, uint64_t>> run_until(uint8_t* rdram, TimerScheduler& scheduler, FakeSource& source,
                                                     uint32_t queue, uint64_t end_us) {
  std::vector<std::pair<uint32_t, uint64_t>> fired;
  const uint32_t out = 0x80130000;
  while (source.now_us <= end_us && (scheduler.size() != 0 || !source.scheduled.empty())) {
    scheduler.step(source);
    deliver_host_messages(rdram);
    while (guest_queue_receive(rdram, queue, out, 0) == 0) {
      fired.emplace_back(guest::load<uint32_t>(rdram, out), source.now_us / 1000);
    }
  }
  return fired;
}

TEST(GuestClock, TicksAndTimeOffset) {
  EXPECT_CHILD_OK([] {
    EXPECT_EQ(tick_span_to_us(kTicksPerSecond), 1'000'000u);
    EXPECT_EQ(tick_span_to_us(46), 0u);
    EXPECT_EQ(tick_span_to_us(47), 1u);
    EXPECT_EQ(tick_deadline(kTicksPerMs) - clock_epoch(), std::chrono::milliseconds(1));
    // Spans whose ticks * 1000 passes 2^64, worked out apart: floor(ticks * 1000 / 46875).
    EXPECT_EQ(tick_span_to_us(uint64_t{1} << 62), 98'382'635'059'784'275u);
    EXPECT_EQ(tick_span_to_us(UINT64_MAX), 393'530'540'239'137'101u);
    EXPECT_EQ(tick_deadline(UINT64_MAX), SteadyTime::max());
    const uint32_t count_before = guest_count_now();
    guest_set_time(0);
    EXPECT_LT(guest_time_now(), 10 * kTicksPerSecond);
    guest_set_time(1000 * kTicksPerSecond);
    EXPECT_GE(guest_time_now(), 1000 * kTicksPerSecond);
    EXPECT_GE(guest_count_now(), count_before);  // the count register keeps the program's clock
  });
}

TEST(GuestClock, SleepsReachTheirDeadline) {
  const SteadyTime deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
  sleep_to_time_point(deadline);
  EXPECT_GE(std::chrono::steady_clock::now(), deadline);
  const SteadyTime before = std::chrono::steady_clock::now();
  precise_sleep_ns(1'000'000);
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1));
  precise_sleep_ns(-5);  // returns at once
}

TEST(GuestTimers, SetTimerWritesTheRecordAndQueuesIt) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    const uint64_t before = tick_count_now();
    guest_set_timer(rdram, timer_record(0), 0, 5 * kTicksPerSecond * 1000, 0x80110000, 9);
    const uint64_t after = tick_count_now();
    const GuestTimerRecord t(rdram, timer_record(0));
    EXPECT_GE(t.expiry(), before + 5 * kTicksPerSecond * 1000);
    EXPECT_LE(t.expiry(), after + 5 * kTicksPerSecond * 1000);
    EXPECT_EQ(t.interval(), 5 * kTicksPerSecond * 1000);
    EXPECT_EQ(t.interval_high(), static_cast<uint32_t>((5 * kTicksPerSecond * 1000) >> 32));  // high word second
    EXPECT_EQ(t.queue(), 0x80110000u);
    EXPECT_EQ(t.message(), 9u);
  });
}

TEST(GuestTimers, FireInOrderOfExpiryThenAddress) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    const uint32_t q = make_queue(rdram, 0, 16).address();
    TimerScheduler scheduler(rdram);
    FakeSource source;
    arm(rdram, 2, 2 * kTicksPerMs, 0, q);
    arm(rdram, 1, 2 * kTicksPerMs, 0, q);
    arm(rdram, 3, 1 * kTicksPerMs, 2 * kTicksPerMs, q);  // periodic, counted from each firing
    arm(rdram, 4, 0, 0, q);                              // countdown and interval 0: at once
    arm(rdram, 5, 3 * kTicksPerMs, 0, 0);                // no queue: fires silently
    for (int i : {2, 1, 3, 4, 5})
      source.scheduled.emplace_back(0, AddTimerAction{timer_record(i)});
    const auto fired = run_until(rdram, scheduler, source, q, 5500);
    using Fired = std::vector<std::pair<uint32_t, uint64_t>>;
    EXPECT_EQ(fired, (Fired{{0x104, 0}, {0x103, 1}, {0x101, 2}, {0x102, 2}, {0x103, 3}, {0x103, 5}, {0x103, 7}}));
    EXPECT_EQ(scheduler.size(), 1u);
  });
}

// An expiry whose ticks * 1000 passes 2^64 is a timer some three thousand years away,
// not one due at once: a near one fires first, and the far one at its own time.
TEST(GuestTimers, AFarTimerWaitsItsWholeSpan) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    const uint32_t q = make_queue(rdram, 0, 16).address();
    TimerScheduler scheduler(rdram);
    FakeSource source;
    arm(rdram, 1, uint64_t{1} << 62, 0, q);
    arm(rdram, 2, 2 * kTicksPerMs, 0, q);
    for (int i : {1, 2})
      source.scheduled.emplace_back(0, AddTimerAction{timer_record(i)});
    const auto fired = run_until(rdram, scheduler, source, q, 5000);
    using Fired = std::vector<std::pair<uint32_t, uint64_t>>;
    EXPECT_EQ(fired, (Fired{{0x102, 2}, {0x101, 98'382'635'059'784}}));
    EXPECT_EQ(scheduler.size(), 0u);
  });
}

TEST(GuestTimers, StoppedAndReArmedTimersKeepTheSetSound) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    const uint32_t q = make_queue(rdram, 0, 16).address();
    TimerScheduler scheduler(rdram);
    FakeSource source;
    arm(rdram, 1, 2 * kTicksPerMs, 0, q);
    arm(rdram, 2, 3 * kTicksPerMs, 0, q);
    scheduler.apply(AddTimerAction{timer_record(1)});
    scheduler.apply(AddTimerAction{timer_record(2)});
    scheduler.apply(AddTimerAction{timer_record(2)});  // an equal entry is not added twice
    EXPECT_EQ(scheduler.size(), 2u);
    source.scheduled.emplace_back(1000, RemoveTimerAction{timer_record(1)});

    // The guest re-arms timer 2 while it is armed: its expiry in guest memory changes
    // before the add arrives; the timer moves, once, to its new time.
    arm(rdram, 2, 8 * kTicksPerMs, 0, q);
    source.scheduled.emplace_back(1500, AddTimerAction{timer_record(2)});
    auto fired = run_until(rdram, scheduler, source, q, 9000);
    using Fired = std::vector<std::pair<uint32_t, uint64_t>>;
    EXPECT_EQ(fired, (Fired{{0x102, 8}}));
    EXPECT_EQ(scheduler.size(), 0u);

    // A remove after a re-arm still finds the entry.
    arm(rdram, 3, 20 * kTicksPerMs, 0, q);
    scheduler.apply(AddTimerAction{timer_record(3)});
    arm(rdram, 3, 30 * kTicksPerMs, 0, q);
    scheduler.apply(RemoveTimerAction{timer_record(3)});
    EXPECT_EQ(scheduler.size(), 0u);
  });
}

// While the timers are held nothing fires: the timers that fall due stay armed and due,
// actions are still applied (a timer added and one removed), and once the hold ends
// (the release wakes the loop with an action) the due ones fire in their order, once.
TEST(GuestTimers, HeldTimersFireNothingUntilTheyAreLetGo) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    const uint32_t q = make_queue(rdram, 0, 16).address();
    TimerScheduler scheduler(rdram);
    FakeSource source;
    source.held_from_us = 1500;
    source.held_until_us = 6000;
    arm(rdram, 1, 2 * kTicksPerMs, 0, q);
    arm(rdram, 2, 2 * kTicksPerMs, 0, q);
    arm(rdram, 3, 1 * kTicksPerMs, 1 * kTicksPerMs, q);
    for (int i : {1, 2, 3})
      source.scheduled.emplace_back(0, AddTimerAction{timer_record(i)});
    arm(rdram, 4, 4 * kTicksPerMs, 0, q);
    source.scheduled.emplace_back(3000, AddTimerAction{timer_record(4)});
    source.scheduled.emplace_back(4000, RemoveTimerAction{timer_record(2)});
    source.scheduled.emplace_back(6000, WakeTimerAction{});
    using Fired = std::vector<std::pair<uint32_t, uint64_t>>;
    EXPECT_EQ(run_until(rdram, scheduler, source, q, 1500), (Fired{{0x103, 1}}));
    EXPECT_EQ(scheduler.armed(source.now_ticks()),
              (std::vector<ArmedTimer>{{timer_record(1), 0}, {timer_record(2), 0}, {timer_record(3), 0}}))
        << "due, and held";
    EXPECT_EQ(run_until(rdram, scheduler, source, q, 8500),
              (Fired{{0x101, 6}, {0x103, 6}, {0x104, 6}, {0x103, 7}, {0x103, 8}, {0x103, 9}}));
  });
}

// The timers kept or replaced on another thread while the loop waits on the first one:
// once the wait has run out, only a timer still held fires, at its own expiry.
TEST(GuestTimers, AWaitThatRunsOutFiresOnlyATimerStillHeld) {
  using Fired = std::vector<std::pair<uint32_t, uint64_t>>;
  struct Case {
    const char* name;
    std::function<void(TimerScheduler&)> change;
    Fired fired;
  };
  const Case cases[] = {
      {"the first one dropped",
       [](TimerScheduler& s) { s.keep([](uint32_t t, const TimerArming&) { return t != timer_record(1); }); },
       {{0x102, 4}}},
      {"both dropped", [](TimerScheduler& s) { s.keep([](uint32_t, const TimerArming&) { return false; }); }, {}},
      {"replaced by the first one alone, due later",
       [](TimerScheduler& s) {
         s.replace({{timer_record(1), 5 * kTicksPerMs}}, 0);
       },
       {{0x101, 5}}},
      {"both kept",
       [](TimerScheduler& s) { s.keep([](uint32_t, const TimerArming&) { return true; }); },
       {{0x101, 2}, {0x102, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_CHILD_OK([&c] {
      uint8_t* rdram = test_rdram();
      const uint32_t q = make_queue(rdram, 0, 16).address();
      TimerScheduler scheduler(rdram);
      FakeSource source;
      arm(rdram, 1, 2 * kTicksPerMs, 0, q);
      arm(rdram, 2, 4 * kTicksPerMs, 0, q);
      scheduler.apply(AddTimerAction{timer_record(1)});
      scheduler.apply(AddTimerAction{timer_record(2)});
      source.during_next_wait = [&] { c.change(scheduler); };
      EXPECT_EQ(run_until(rdram, scheduler, source, q, 9000), c.fired);
      EXPECT_EQ(scheduler.size(), 0u);
    });
  }
}

TEST(GuestTimers, TimerThreadPostsExpiriesAsHostMessages) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    const uint32_t q = make_queue(rdram, 0, 4).address();
    start_timer_thread(rdram);
    guest_set_timer(rdram, timer_record(0), kTicksPerMs, 0, q, 0x55);
    mark_game_thread();
    ASSERT_TRUE(wait_until([&] {
      deliver_host_messages(rdram);
      return guest_queue_count(rdram, q) == 1;
    }));
    const uint32_t out = 0x80130000;
    EXPECT_EQ(guest_queue_receive(rdram, q, out, 0), 0);
    EXPECT_EQ(guest::load<uint32_t>(rdram, out), 0x55u);
    stop_timer_thread();
  });
}

// A process that ends normally (its main returns, or it calls exit) while the Timer
// Thread fires periodic timers as fast as it can ends with its own status, every time:
// the thread runs on through the exit, and nothing it works on is destroyed. A stopped
// Timer Thread fires nothing more, and keeps its timers armed.
TEST(GuestTimers, AProcessThatEndsWithPeriodicTimersArmedEndsWithItsStatus) {
  for (int run = 0; run < 20; ++run) {
    const platform::testing::ChildResult child = platform::testing::run_in_child([] {
      uint8_t* rdram = test_rdram();
      const uint32_t q = make_queue(rdram, 0, 4).address();
      start_timer_thread(rdram);
      guest_set_timer(rdram, timer_record(0), kTicksPerMs, kTicksPerMs, q, 0x55);
      for (int i = 1; i <= 4; ++i)
        guest_set_timer(rdram, timer_record(i), 1, kTicksPerMs / 10, 0, 0);  // with no queue
      mark_game_thread();
      const bool fired = wait_until([&] {
        deliver_host_messages(rdram);
        return guest_queue_count(rdram, q) >= 2;
      });
      std::exit(fired ? 0 : 2);
    });
    ASSERT_NE(child.exit_code, 2) << "run " << run << ": the timers never fired";
    ASSERT_EQ(child.exit_code, 0) << "run " << run << " ended by signal " << child.signal << "\n" << child.err;
  }
}

TEST(GuestTimers, AStoppedTimerThreadFiresNothingAndKeepsItsTimers) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    const uint32_t q = make_queue(rdram, 0, 4).address();
    start_timer_thread(rdram);
    guest_set_timer(rdram, timer_record(0), kTicksPerMs, kTicksPerMs, q, 0x55);
    mark_game_thread();
    ASSERT_TRUE(wait_until([&] {
      deliver_host_messages(rdram);
      return guest_queue_count(rdram, q) >= 1;
    }));
    stop_timer_thread();
    stop_timer_thread();  // once stopped, nothing to stop
    deliver_host_messages(rdram);
    const int32_t at_stop = guest_queue_count(rdram, q);
    // Past the timer's next expiry, with time to spare for a firing.
    const uint64_t due = GuestTimerRecord(rdram, timer_record(0)).expiry();
    while (tick_count_now() <= due + 5 * kTicksPerMs)
      std::this_thread::yield();
    deliver_host_messages(rdram);
    EXPECT_EQ(guest_queue_count(rdram, q), at_stop) << "a timer fired after the stop";
    const std::vector<ArmedTimer> armed = armed_timers();
    ASSERT_EQ(armed.size(), 1u);
    EXPECT_EQ(armed[0].timer, timer_record(0));
  });
}

// A look at the timers on another thread while the Timer Thread sleeps (none armed, so
// without end until an action comes) leaves it woken for the timer armed just before the
// look: every round's timer fires.
TEST(GuestTimers, ALookAtTheTimersLeavesTheTimerThreadToFireThem) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    const uint32_t q = make_queue(rdram, 0, 4).address();
    start_timer_thread(rdram);
    mark_game_thread();
    const uint32_t out = 0x80130000;
    for (uint32_t round = 0; round < 200; ++round) {
      SCOPED_TRACE(::testing::Message() << "round " << round);
      guest_set_timer(rdram, timer_record(0), kTicksPerMs / 10, 0, q, round);
      ASSERT_LE(armed_timers().size(), 1u);
      ASSERT_TRUE(wait_until([&] {
        deliver_host_messages(rdram);
        return guest_queue_count(rdram, q) != 0;
      })) << "the timer never fired";
      ASSERT_EQ(guest_queue_receive(rdram, q, out, 0), 0);
      ASSERT_EQ(guest::load<uint32_t>(rdram, out), round);
    }
    stop_timer_thread();
  });
}

// The timers a round arms on the guest's side, due one after the other, the one it arms
// after them due at once, and the two a round's replace arms in their place.
constexpr int kRoundTimers = 4;
constexpr int kTakenInTimer = 6;
constexpr int kFreshTimers[] = {4, 5};

// What the Timer Thread fired in a round, noted by the firing hook on its thread, under
// its lock: the timer, whether the round's replace had come before it (the replace
// writes the fresh timers' expiry, 0 until then, under the same lock), and whether its
// expiry had come.
struct Firing {
  uint32_t timer;
  bool after_replace;
  bool due;
};
struct FiringNotes {
  uint8_t* rdram = nullptr;
  std::mutex mutex;
  std::vector<Firing> firings;

  bool fired(uint32_t timer) {
    std::lock_guard lock(mutex);
    return std::any_of(firings.begin(), firings.end(), [timer](const Firing& f) { return f.timer == timer; });
  }
};
// Made once and never destroyed: the Timer Thread may note a firing while the process exits.
FiringNotes& firing_notes() {
  static FiringNotes& notes = *new FiringNotes;
  return notes;
}

void note_firing(uint32_t timer) {
  FiringNotes& notes = firing_notes();
  // To the microsecond: the Timer Thread waits whole microseconds, and the clock counts
  // its ticks off whole microseconds.
  const bool due = tick_count_now() + 2 * kTicksPerMs / 1000 >= GuestTimerRecord(notes.rdram, timer).expiry();
  const bool after_replace = GuestTimerRecord(notes.rdram, timer_record(kFreshTimers[0])).expiry() != 0;
  std::lock_guard lock(notes.mutex);
  notes.firings.push_back({timer, after_replace, due});
}

// How a round drops timers: keeping the odd ones of its own, or replacing them all with
// the fresh ones; and whether a look at the timers follows at once, as a state's
// capture makes one.
struct DropCase {
  const char* name;
  bool replaces;
  bool looks;
};
constexpr DropCase kDropCases[] = {
    {"the odd ones kept", false, false},
    {"the odd ones kept, then a look", false, true},
    {"replaced by two fresh ones", true, false},
    {"replaced by two fresh ones, then a look", true, true},
};

// Timers kept or replaced on another thread, with no hold, while the Timer Thread waits
// on them: each round drops them a little later against the first one's expiry, from
// before it to after the last one's, so that the drop meets the Timer Thread's wait at
// every stage. A dropped timer never fires; every one still armed fires, once, when its
// expiry has come; nothing else posts a message.
TEST(GuestTimers, TimersDroppedWhileTheTimerThreadWaitsNeverFire) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    const uint32_t q = make_queue(rdram, 0, 16).address();
    const uint32_t out = 0x80130000;
    FiringNotes& notes = firing_notes();
    notes.rdram = rdram;
    set_timer_firing_hook(note_firing);
    start_timer_thread(rdram);
    mark_game_thread();
    constexpr int kDropMoments = 16;  // 120 us before the first expiry to 180 us after it
    constexpr int kCases = static_cast<int>(std::size(kDropCases));
    constexpr int kRounds = 8 * kDropMoments * kCases;
    int rounds_that_dropped = 0;
    for (int round = 0; round < kRounds; ++round) {
      const DropCase& c = kDropCases[round % kCases];
      const int64_t drop_us = -120 + 20 * ((round / kCases) % kDropMoments);
      SCOPED_TRACE(::testing::Message() << "round " << round << ", " << c.name << ", dropped " << drop_us
                                        << " us from the first expiry");
      const auto message_of = [round](uint32_t timer) { return static_cast<uint32_t>(round) << 8 | (timer & 0xFF); };
      for (const int i : kFreshTimers) {
        const GuestTimerRecord fresh(rdram, timer_record(i));
        fresh.set_expiry(0);
        fresh.set_interval(0);
        fresh.queue() = q;
        fresh.message() = message_of(timer_record(i));
      }
      {
        std::lock_guard lock(notes.mutex);
        notes.firings.clear();
      }
      for (const int i : {0, 1, 2, 3, kTakenInTimer}) {
        const uint64_t countdown = i == kTakenInTimer ? 0 : static_cast<uint64_t>(300 + 40 * i) * kTicksPerMs / 1000;
        guest_set_timer(rdram, timer_record(i), countdown, 0, q, message_of(timer_record(i)));
      }
      // The Timer Thread took the round's timers in itself once the one armed after them
      // fired: it waits on the first of them now.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
      while (!notes.fired(timer_record(kTakenInTimer))) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the timer due at once never fired";
        std::this_thread::yield();
      }
      const uint64_t first_expiry = GuestTimerRecord(rdram, timer_record(0)).expiry();
      const auto drop_at = static_cast<uint64_t>(static_cast<int64_t>(first_expiry) +
                                                 drop_us * static_cast<int64_t>(kTicksPerMs) / 1000);
      while (tick_count_now() < drop_at)
        std::this_thread::yield();

      std::multiset<uint32_t> awaited{message_of(timer_record(kTakenInTimer))};  // the messages that must come
      std::set<uint32_t> dropped;  // the timers the drop found armed and dropped
      if (c.replaces) {
        replace_armed_timers(
            {{timer_record(kFreshTimers[0]), 2 * kTicksPerMs / 100}, {timer_record(kFreshTimers[1]), 0}});
        for (const int i : kFreshTimers)
          awaited.insert(message_of(timer_record(i)));
      } else {
        keep_armed_timers([&](uint32_t timer, const TimerArming&) {
          const bool odd = timer == timer_record(1) || timer == timer_record(3);
          if (!odd)
            dropped.insert(timer);
          return odd;
        });
        for (int i = 0; i < kRoundTimers; ++i) {
          if (dropped.count(timer_record(i)) == 0)
            awaited.insert(message_of(timer_record(i)));
        }
      }
      if (c.looks)
        armed_timers();

      std::multiset<uint32_t> received;
      ASSERT_TRUE(wait_until([&] {
        deliver_host_messages(rdram);
        while (guest_queue_receive(rdram, q, out, 0) == 0)
          received.insert(guest::load<uint32_t>(rdram, out));
        return std::includes(received.begin(), received.end(), awaited.begin(), awaited.end());
      })) << "a timer still armed never fired: received "
          << ::testing::PrintToString(received) << ", awaited " << ::testing::PrintToString(awaited);
      // Each message comes after those posted before it: once the awaited ones are in,
      // so is every firing of the round.
      std::vector<Firing> firings;
      {
        std::lock_guard lock(notes.mutex);
        firings = notes.firings;
      }
      std::multiset<uint32_t> fired;
      for (const Firing& firing : firings) {
        fired.insert(message_of(firing.timer));
        ASSERT_TRUE(firing.due) << "timer " << std::hex << firing.timer << " fired before its expiry";
        ASSERT_EQ(dropped.count(firing.timer), 0u) << "timer " << std::hex << firing.timer << " fired once dropped";
        const bool fresh =
            firing.timer == timer_record(kFreshTimers[0]) || firing.timer == timer_record(kFreshTimers[1]);
        ASSERT_TRUE(fresh || !firing.after_replace) << "timer " << std::hex << firing.timer << " fired once replaced";
      }
      ASSERT_EQ(received, fired) << "each firing posts its message once, and nothing else does";
      ASSERT_TRUE(std::adjacent_find(fired.begin(), fired.end()) == fired.end()) << "a timer fired twice";
      if (!c.replaces) {
        ASSERT_EQ(fired, awaited);
      }
      const auto own_fired = std::count_if(firings.begin(), firings.end(),
                                           [](const Firing& f) { return f.timer < timer_record(kRoundTimers); });
      if (own_fired < kRoundTimers)
        ++rounds_that_dropped;
    }
    std::printf("the drop dropped timers in %d rounds of %d\n", rounds_that_dropped, kRounds);
    stop_timer_thread();
    set_timer_firing_hook(nullptr);
  });
}

}  // namespace
}  // namespace zuvududezi

// Guest timers across save states, on the real Timer Thread: a state is taken at the
// moment the settle makes, with the clocks held, and carries the armed timers with
// their countdowns; a load makes them the Timer Thread's timers again.

#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "os_fixture.h"
#include "zuvududezi/clock.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/restored_state.h"
#include "zuvududezi/timers.h"

namespace zuvududezi {
namespace {

using namespace zuvududezi::testing;

constexpr uint64_t kTicksPerMs = kTicksPerSecond / 1000;
constexpr uint32_t kReceived = 0x80130000;
constexpr uint32_t kTimerMessage = 0x55;

std::vector<uint32_t> records_of(const std::vector<ArmedTimer>& timers) {
  std::vector<uint32_t> records;
  for (const ArmedTimer& armed : timers)
    records.push_back(armed.timer);
  return records;
}

// One or two timers on one queue, with one message, one-shot or periodic, due during
// the hold (a couple of milliseconds, waited out before the capture) or armed across it.
struct TimerCase {
  const char* name;
  bool periodic;
  int timers;
  uint64_t countdown_ms;
  bool due_at_capture;
};
// By its name: the test's name in CTest stays the same from build to build.
void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }

constexpr TimerCase kTimerCases[] = {
    {"OneShotDueInTheHold", false, 1, 2, true},   {"TwoOneShotsDueInTheHold", false, 2, 2, true},
    {"OneShotArmedAcross", false, 1, 150, false}, {"TwoOneShotsArmedAcross", false, 2, 150, false},
    {"PeriodicDueInTheHold", true, 1, 2, true},   {"TwoPeriodicDueInTheHold", true, 2, 2, true},
    {"PeriodicArmedAcross", true, 1, 150, false}, {"TwoPeriodicArmedAcross", true, 2, 150, false},
};

class TimersAcrossStates : public ::testing::TestWithParam<TimerCase> {};

// B waits on the timers' queue. A, the thread at the game's frame, settles, arms the
// timers with the clocks held and takes the state (memory and the services' records),
// lets the clocks go and waits until B has woken once for each timer; then arms a timer
// of its own timeline, settles again and loads the state: the Timer Thread's timers are
// the state's, each due its countdown from the load (its record's expiry so), and B
// wakes once more for each. One-shot timers then leave nothing armed, and B has woken
// exactly twice for each.
TEST_P(TimersAcrossStates, WakeTheThreadWaitingOnThemAfterASaveAndAfterALoad) {
  const TimerCase c = GetParam();
  EXPECT_CHILD_OK([c] {
    Scenario s;
    auto& [rdram, log, done] = s;
    const uint32_t timers_queue = queue_record(0);
    const uint64_t countdown = c.countdown_ms * kTicksPerMs;
    std::atomic<int> wakes{0};
    std::string settled_at_save = "not settled", settled_at_load = "not settled", mismatch = "not checked";
    bool woke_after_save = false, woke_after_load = false;
    std::vector<ArmedTimer> captured, captured_after, adopted, left_armed;
    std::vector<uint64_t> expiries;
    uint64_t adopt_from = 0, adopt_to = 0;
    int wakes_at_end = -1;
    const uint32_t b_entry = add_entry([&](uint8_t* r, uint32_t) {
      for (;;) {
        guest_queue_receive(r, timers_queue, kReceived, kBlock);
        if (guest::load<uint32_t>(r, kReceived) == kTimerMessage)
          wakes += 1;
      }
    });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      start_receiver_and_clocks(r, b_entry);

      settled_at_save = settle_for_state(r).why;
      for (int i = 0; i < c.timers; ++i)
        guest_set_timer(r, timer_record(i), countdown, c.periodic ? countdown : 0, timers_queue, kTimerMessage);
      if (c.due_at_capture) {
        while (tick_count_now() < GuestTimerRecord(r, timer_record(c.timers - 1)).expiry())
          std::this_thread::yield();
      }
      // The countdowns the state's records hold lie between those a look just before
      // them and one just after them find.
      const std::vector<uint8_t> image = image_of(r);
      captured = armed_timers();
      const std::vector<uint8_t> records = host_records_for_state(r);
      captured_after = armed_timers();
      resume_after_state(false);
      woke_after_save = play_until(r, [&] { return wakes.load() >= c.timers; });

      guest_set_timer(r, timer_record(7), 1000 * kTicksPerSecond, 0, timers_queue, kTimerMessage);
      settled_at_load = settle_for_state(r).why;
      const int before_load = wakes.load();
      mismatch = restore_mismatch(r, image.data(), &records);
      std::memcpy(r, image.data(), kStateImageSize);
      adopt_from = tick_count_now();
      adopt_restored_threads(r, &records);
      adopt_to = tick_count_now();
      adopted = armed_timers();
      for (int i = 0; i < c.timers; ++i)
        expiries.push_back(GuestTimerRecord(r, timer_record(i)).expiry());
      resume_after_state(true);
      woke_after_load = play_until(r, [&] { return wakes.load() >= before_load + c.timers; });
      if (!c.periodic) {
        settle_for_state(r);
        wakes_at_end = wakes.load();
        left_armed = armed_timers();
        resume_after_state(false);
      }
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    ASSERT_TRUE(wait_until([&] { return done.load(); }));
    EXPECT_EQ(settled_at_save, "");
    EXPECT_EQ(settled_at_load, "");
    EXPECT_EQ(mismatch, "");
    std::vector<uint32_t> timers;
    for (int i = 0; i < c.timers; ++i)
      timers.push_back(timer_record(i));
    EXPECT_EQ(records_of(captured), timers);
    for (const ArmedTimer& armed : captured) {
      if (c.due_at_capture) {
        EXPECT_EQ(armed.countdown, 0u) << "due during the hold, and held";
      }
      EXPECT_LE(armed.countdown, countdown);
    }
    EXPECT_TRUE(woke_after_save) << wakes.load() << " wakes";
    EXPECT_TRUE(woke_after_load) << wakes.load() << " wakes";
    EXPECT_EQ(records_of(adopted), timers) << "the state's timers, and not the one armed after it";
    ASSERT_EQ(expiries.size(), captured.size());
    ASSERT_EQ(captured_after.size(), captured.size());
    for (size_t i = 0; i < captured.size(); ++i) {
      EXPECT_GE(expiries[i], adopt_from + captured_after[i].countdown) << "due its countdown from the load";
      EXPECT_LE(expiries[i], adopt_to + captured[i].countdown);
      EXPECT_LE(adopted[i].countdown, captured[i].countdown);
    }
    if (!c.periodic) {
      EXPECT_EQ(wakes_at_end, 2 * c.timers) << "each timer's message once after the save and once after the load";
      EXPECT_EQ(left_armed, std::vector<ArmedTimer>{});
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Timers, TimersAcrossStates, ::testing::ValuesIn(kTimerCases),
                         [](const ::testing::TestParamInfo<TimerCase>& param) { return param.param.name; });

// A timer that falls due as the clocks are held either has its message posted before
// the hold (the settle delivers it, and the state has it in the queue) or stays armed,
// for the capture to list, and posts it only once the clocks are let go: never both,
// never neither. The rounds arm a timer due at once or a few microseconds on, and hold the
// clocks a little later each round, so that the hold meets the firing at every stage.
TEST(TimersAndStates, ATimerFallingDueAsTheClocksAreHeldIsPostedOrStaysArmed) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    const uint32_t q = make_queue(rdram, 0, 4).address();
    start_timer_thread(rdram);
    mark_game_thread();
    int posted = 0, kept = 0;
    for (int round = 0; round < 600; ++round) {
      guest_set_timer(rdram, timer_record(0), static_cast<uint64_t>(round % 8) * kTicksPerMs / 200, 0, q,
                      kTimerMessage);
      for (int spin = 0; spin < round % 40; ++spin)
        std::this_thread::yield();
      hold_clock_messages();
      deliver_host_messages(rdram);
      const int delivered = guest_queue_count(rdram, q);
      const std::vector<ArmedTimer> armed = armed_timers();
      const bool listed = records_of(armed) == std::vector<uint32_t>{timer_record(0)};
      ASSERT_EQ(delivered + (listed ? 1 : 0), 1) << "round " << round << ": " << armed.size() << " armed";
      // Held, the timer falls due (and the Timer Thread has a while to fire it): nothing
      // comes after the look at the timers, or the state would have it twice.
      while (tick_count_now() <= GuestTimerRecord(rdram, timer_record(0)).expiry() + kTicksPerMs / 5)
        std::this_thread::yield();
      deliver_host_messages(rdram);
      ASSERT_EQ(guest_queue_count(rdram, q), delivered) << "round " << round << ": a message while held";
      release_clock_messages(false);
      if (listed) {
        ++kept;
        ASSERT_TRUE(wait_until([&] {
          deliver_host_messages(rdram);
          return guest_queue_count(rdram, q) != 0;
        }));
      } else {
        ++posted;
      }
      ASSERT_EQ(guest_queue_receive(rdram, q, kReceived, 0), 0);
      ASSERT_EQ(guest_queue_count(rdram, q), 0) << "round " << round << ": one message";
    }
    std::printf("posted before the hold in %d rounds, kept armed in %d\n", posted, kept);
    stop_timer_thread();
  });
}

// The services' records a state carries, edited: each fault is named, with the image
// left as it is, and the state as taken still loads. A timer's queue is checked as the
// image has it: the timer sends to it once the state is loaded.
TEST(TimersAndStates, AStateWhoseTimerRecordsAreBrokenIsRefusedWithTheReason) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    const uint32_t timer = timer_record(0);
    struct Case {
      const char* name;
      std::function<void(std::vector<uint32_t>& words, uint8_t* image)> edit;
      std::string expected;
    };
    const uint32_t absent_thread = thread_record(5);
    const Case cases[] = {
        {"as taken", [](std::vector<uint32_t>&, uint8_t*) {}, ""},
        {"cut short", [](std::vector<uint32_t>& w, uint8_t*) { w.pop_back(); },
         "the state's timer records are cut short"},
        {"followed by other data", [](std::vector<uint32_t>& w, uint8_t*) { w.push_back(0); },
         "the state's timer records are followed by other data"},
        {"of another form", [](std::vector<uint32_t>& w, uint8_t*) { w[0] = 2; },
         "the state's timer records are of a form this build does not read"},
        {"an absurd count", [](std::vector<uint32_t>& w, uint8_t*) { w[1] = 0x10000000; },
         "the state lists 268435456 armed timers, more than any game arms"},
        {"a timer outside the image", [](std::vector<uint32_t>& w, uint8_t*) { w[2] = 0x90000000; },
         "the state lists timer record 0x90000000, which lies outside the state's memory"},
        {"an unaligned timer", [](std::vector<uint32_t>& w, uint8_t*) { w[2] += 4; },
         "the state lists timer record 0x80140004, which is not aligned"},
        {"a timer listed twice",
         [](std::vector<uint32_t>& w, uint8_t*) {
           w[1] = 2;
           w.insert(w.end(), w.begin() + 2, w.begin() + 5);
         },
         "the state lists timer record 0x80140000 twice"},
        {"a timer's queue outside the image",
         [&](std::vector<uint32_t>&, uint8_t* image) { GuestTimerRecord(image, timer).queue() = 0x90000000; },
         "the timer at 0x80140000 sends to 0x90000000, a queue that lies outside the state's memory"},
        {"a timer's queue that can be none",
         [](std::vector<uint32_t>&, uint8_t* image) { MessageQueueRecord(image, queue_record(0)).capacity() = 0; },
         "the timer at 0x80140000 sends to 0x80110000, a queue that has capacity 0"},
        {"a thread no one runs waiting on a timer's queue used in no other way",
         [&](std::vector<uint32_t>&, uint8_t* image) {
           GuestTimerRecord(image, timer).queue() = queue_record(2);
           MessageQueueRecord(image, queue_record(2)).capacity() = 1;
           MessageQueueRecord(image, queue_record(2)).messages() = queue_messages(2);
           MessageQueueRecord(image, queue_record(2)).receivers() = absent_thread;
           GuestThreadRecord(image, absent_thread).context() = 9;
         },
         "thread record 0x80100140 in the list at 0x80110040 is no thread that runs here"},
    };
    std::vector<std::string> named;
    std::vector<ArmedTimer> adopted;
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      make_queue(r, 0, 4);
      make_queue(r, 1, 8);
      start_timer_thread(r);
      start_ticking_clock(r, queue_record(1));
      guest_set_timer(r, timer, 1000 * kTicksPerSecond, 0, queue_record(0), kTimerMessage);
      settle_for_state(r);
      const std::vector<uint8_t> image = image_of(r);
      const std::vector<uint8_t> records = host_records_for_state(r);
      resume_after_state(false);
      settle_for_state(r);
      for (const Case& c : cases) {
        std::vector<uint32_t> words(records.size() / 4);
        std::memcpy(words.data(), records.data(), records.size());
        std::vector<uint8_t> edited_image = image;
        c.edit(words, edited_image.data());
        std::vector<uint8_t> block(4 * words.size());
        std::memcpy(block.data(), words.data(), block.size());
        named.push_back(restore_mismatch(r, edited_image.data(), &block));
      }
      std::memcpy(r, image.data(), kStateImageSize);
      adopt_restored_threads(r, &records);
      adopted = armed_timers();
      resume_after_state(true);
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    ASSERT_TRUE(wait_until([&] { return done.load(); }));
    expect_named(named, cases);
    EXPECT_EQ(records_of(adopted), std::vector<uint32_t>{timer});
  });
}

// A state of the form before the services' records (or one whose block is empty) does
// not say which timers it had armed. A timer of this run goes on where the restored
// memory still has its record as it was armed, naming the same queue, message and
// interval, with a ring at that queue that the queue code can take: due as it was, its
// record's expiry written so. Every other one belongs to the timeline left behind and is
// dropped: it would send to whatever the restored memory holds where its queue was.
TEST(TimersAndStates, AStateWithoutTimerRecordsKeepsTheTimersItsMemoryStillNames) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    const uint32_t timer = timer_record(3);
    constexpr uint64_t kInterval = 1000 * kTicksPerSecond;
    struct Case {
      const char* name;
      std::function<void(uint8_t* image)> edit;
      bool kept;
      bool empty_block = false;
    };
    const Case cases[] = {
        {"named as armed", [](uint8_t*) {}, true},
        {"named as armed, the state's block empty", [](uint8_t*) {}, true, true},
        {"taken before the timer was armed",
         [&](uint8_t* image) {
           for (uint32_t at = 0; at < GuestTimerRecord::kSize; at += 4)
             guest::store<uint32_t>(image, timer + at, 0);
         },
         false},
        {"its record naming another queue",
         [&](uint8_t* image) { GuestTimerRecord(image, timer).queue() = queue_record(1); }, false},
        {"its record naming another message",
         [&](uint8_t* image) { GuestTimerRecord(image, timer).message() = kTimerMessage + 1; }, false},
        {"its record naming another interval",
         [&](uint8_t* image) { GuestTimerRecord(image, timer).set_interval(kInterval / 2); }, false},
        {"its queue of capacity 0", [](uint8_t* image) { MessageQueueRecord(image, queue_record(0)).capacity() = 0; },
         false},
        {"its queue holding more than its capacity",
         [](uint8_t* image) { MessageQueueRecord(image, queue_record(0)).valid() = 9; }, false},
        {"its queue keeping its messages outside the image",
         [](uint8_t* image) { MessageQueueRecord(image, queue_record(0)).messages() = 0; }, false},
    };
    std::string mismatch;
    std::vector<std::vector<ArmedTimer>> before, after;
    std::vector<uint64_t> armed_expiries, expiries;
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      make_queue(r, 0, 4);
      make_queue(r, 1, 8);
      start_timer_thread(r);
      start_ticking_clock(r, queue_record(1));
      for (const Case& c : cases) {
        // A busy machine may keep a try from its rest: the next one is taken.
        for (int tries = 0; tries < 1000 && settle_for_state(r).outcome != SettleOutcome::kRested; ++tries)
          resume_after_state(false);
        guest_set_timer(r, timer, kInterval, kInterval, queue_record(0), kTimerMessage);
        // The expiry a record of the saved run holds is of that run's clock.
        std::vector<uint8_t> image = image_of(r);
        GuestTimerRecord(image.data(), timer).set_expiry(0);
        c.edit(image.data());
        before.push_back(armed_timers());
        armed_expiries.push_back(GuestTimerRecord(r, timer).expiry());
        const std::vector<uint8_t> empty;
        const std::vector<uint8_t>* block = c.empty_block ? &empty : nullptr;
        mismatch += restore_mismatch(r, image.data(), block);
        std::memcpy(r, image.data(), kStateImageSize);
        adopt_restored_threads(r, block);
        after.push_back(armed_timers());
        expiries.push_back(GuestTimerRecord(r, timer).expiry());
        resume_after_state(true);
        // The next row starts from this run's memory as it was.
        GuestTimerRecord(r, timer).queue() = queue_record(0);
        make_queue(r, 0, 4);
        guest_stop_timer(r, timer);
      }
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    ASSERT_TRUE(wait_until([&] { return done.load(); }));
    EXPECT_EQ(mismatch, "") << "a state is not refused for this run's timers";
    ASSERT_EQ(after.size(), std::size(cases));
    for (size_t i = 0; i < after.size(); ++i) {
      SCOPED_TRACE(cases[i].name);
      ASSERT_EQ(records_of(before[i]), std::vector<uint32_t>{timer});
      if (!cases[i].kept) {
        EXPECT_EQ(after[i], std::vector<ArmedTimer>{});
        continue;
      }
      ASSERT_EQ(records_of(after[i]), std::vector<uint32_t>{timer});
      EXPECT_LE(after[i][0].countdown, before[i][0].countdown) << "due as it was, not again from the load";
      EXPECT_GT(after[i][0].countdown, 0u);
      EXPECT_EQ(expiries[i], armed_expiries[i]) << "the record's expiry is this run's, not the image's";
    }
  });
}

// A state of the form before the services' records drops every timer of this run whose
// record the restored memory does not have as it was armed (above). Where a thread of
// this run waits in the state on a queue such a timer sends to (as this run armed it, or
// as the state's record names it), the message it waits for would never come: the load
// is refused, naming the thread, the queue and the timer, before anything is applied. A
// timer kept, one dropped that no thread waits for, and a state that lists its timers are
// not refused.
TEST(TimersAndStates, AStateWithoutTimerRecordsIsRefusedWhereAThreadWaitsOnATimerItDrops) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    const uint32_t timer = timer_record(3);
    constexpr uint64_t kInterval = 1000 * kTicksPerSecond;
    const std::string refused =
        "thread record 0x80100040 waits in the state on the queue at 0x80110000, which the "
        "timer at 0x80140060 sends to; the load drops that timer, as the state does not list "
        "its armed timers and its memory does not have that one as this run armed it";
    struct Case {
      const char* name;
      int armed_to;  // the queue this run arms the timer to: 0, the one B waits on, or 2
      std::function<void(uint8_t* image)> edit;
      std::string expected;
      bool lists_timers = false;
    };
    const Case cases[] = {
        {"named as armed", 0, [](uint8_t*) {}, ""},
        {"its record naming another message", 0,
         [&](uint8_t* image) { GuestTimerRecord(image, timer).message() = kTimerMessage + 1; }, refused},
        {"its record naming another interval", 0,
         [&](uint8_t* image) { GuestTimerRecord(image, timer).set_interval(kInterval / 2); }, refused},
        {"its record naming another queue", 0,
         [&](uint8_t* image) { GuestTimerRecord(image, timer).queue() = queue_record(2); }, refused},
        {"armed to another queue, its record naming the one B waits on", 2,
         [&](uint8_t* image) { GuestTimerRecord(image, timer).queue() = queue_record(0); }, refused},
        {"armed to another queue, its record naming another message", 2,
         [&](uint8_t* image) { GuestTimerRecord(image, timer).message() = kTimerMessage + 1; }, ""},
        {"its record naming another message, in a state that lists the timer", 0,
         [&](uint8_t* image) { GuestTimerRecord(image, timer).message() = kTimerMessage + 1; }, "", true},
    };
    std::vector<std::string> named;
    const uint32_t b_entry = add_entry([](uint8_t* r, uint32_t) {
      for (;;)
        guest_queue_receive(r, queue_record(0), kReceived, kBlock);
    });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      start_receiver_and_clocks(r, b_entry);
      make_queue(r, 2, 4);
      for (const Case& c : cases) {
        // A busy machine may keep a try from its rest: the next one is taken.
        for (int tries = 0; tries < 1000 && settle_for_state(r).outcome != SettleOutcome::kRested; ++tries)
          resume_after_state(false);
        guest_set_timer(r, timer, kInterval, kInterval, queue_record(c.armed_to), kTimerMessage);
        std::vector<uint8_t> image = image_of(r);
        const std::vector<uint8_t> block = host_records_for_state(r);
        c.edit(image.data());
        named.push_back(restore_mismatch(r, image.data(), c.lists_timers ? &block : nullptr));
        resume_after_state(false);
        guest_stop_timer(r, timer);
      }
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    ASSERT_TRUE(wait_until([&] { return done.load(); }));
    expect_named(named, cases);
  });
}

}  // namespace
}  // namespace zuvududezi

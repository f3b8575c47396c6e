// What running every guest thread as a fiber on the Guest Processor must keep: the
// order of many hand-overs, the thread handles a save state names, each thread's own
// guest context, stacks deep enough for the guest code's recursion, the crash report of
// an overflow, and the fibers of threads created again before they ran.

#include <algorithm>
#include <atomic>
#include <csignal>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "os_fixture.h"
#include "platform/crash.h"
#include "recomp/guest_function.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/threads.h"

namespace zuvududezi {
namespace {

using namespace zuvududezi::testing;
using Log = std::vector<std::string>;

// A token passed round a ring of threads, each blocked in a receive on its own queue:
// the holder logs "<i> got", sends the token to the next thread the table names and
// logs "<i> sent". Priorities differ and tie, so a send to a higher thread pre-empts the
// sender, and a pre-empted thread finds the token back in its queue when its turn comes.
struct TokenRing {
  static constexpr int kThreads = 5;
  static constexpr int kPasses = 4000;
  int32_t priorities[kThreads] = {};
  std::vector<int> targets;  // kPasses of them, none the holder itself
};

TokenRing make_ring(uint32_t seed) {
  TokenRing ring;
  std::mt19937 random(seed);
  for (int32_t& p : ring.priorities)
    p = 20 + static_cast<int32_t>(random() % 3);
  int holder = 0;
  for (int pass = 0; pass < TokenRing::kPasses; ++pass) {
    int next = static_cast<int>(random() % (TokenRing::kThreads - 1));
    next += next >= holder ? 1 : 0;
    ring.targets.push_back(next);
    holder = next;
  }
  return ring;
}

// The ring as a small model of the scheduler: the running thread has the turn until it
// blocks in a receive or a send makes a thread of strictly higher priority ready; ready
// threads wait in priority order, each ahead of the ones of its own priority that were
// there before it. The main thread, lowest of all, sent the token to thread 0 and gets
// the turn back once the last holder has sent it on to the main thread and every thread
// of the ring waits in its receive.
Log model_ring(const TokenRing& ring) {
  enum class Step { Receive, Got, Sent };
  Step step[TokenRing::kThreads];
  bool blocked[TokenRing::kThreads] = {};
  bool holds[TokenRing::kThreads] = {};
  std::vector<int> ready;
  const auto make_ready = [&](int t) {
    auto place = std::find_if(ready.begin(), ready.end(),
                              [&](int other) { return ring.priorities[other] <= ring.priorities[t]; });
    ready.insert(place, t);
  };
  for (int t = 0; t < TokenRing::kThreads; ++t) {
    step[t] = Step::Receive;
    blocked[t] = true;
  }
  Log log;
  blocked[0] = false;
  holds[0] = true;
  int running = 0;
  size_t pass = 0;
  for (;;) {
    switch (step[running]) {
      case Step::Receive:
        if (holds[running]) {
          holds[running] = false;
          step[running] = Step::Got;
        } else {
          blocked[running] = true;
          if (ready.empty())
            return log;  // the main thread's turn
          running = ready.front();
          ready.erase(ready.begin());
        }
        break;
      case Step::Got: {
        log.push_back(std::to_string(running) + " got");
        if (pass == ring.targets.size()) {
          step[running] = Step::Receive;  // the token goes to the main thread, which waits below
          break;
        }
        const int to = ring.targets[pass++];
        holds[to] = true;
        step[running] = Step::Sent;
        if (blocked[to]) {
          blocked[to] = false;
          step[to] = Step::Receive;
          make_ready(to);
        }
        if (!ready.empty() && ring.priorities[ready.front()] > ring.priorities[running]) {
          const int head = ready.front();
          ready.erase(ready.begin());
          make_ready(running);
          running = head;
        }
        break;
      }
      case Step::Sent:
        log.push_back(std::to_string(running) + " sent");
        step[running] = Step::Receive;
        break;
    }
  }
}

TEST(GuestThreadFibers, ManyHandOversFollowTheSchedulingModel) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const TokenRing ring = make_ring(seed);
    const Log expected = model_ring(ring);
    ASSERT_GT(expected.size(), size_t{2} * TokenRing::kPasses);
    EXPECT_CHILD_OK([&] {
      Scenario s;
      auto& [rdram, log, done] = s;
      const uint32_t done_queue = make_queue(rdram, TokenRing::kThreads, 1).address();
      std::atomic<size_t> pass{0};
      std::vector<uint32_t> ring_entries;
      for (int i = 0; i < TokenRing::kThreads; ++i) {
        make_queue(rdram, i, 1);
        ring_entries.push_back(add_entry([&, i](uint8_t* r, uint32_t) {
          for (;;) {
            guest_queue_receive(r, queue_record(i), 0, kBlock);
            log.add(std::to_string(i) + " got");
            if (pass == ring.targets.size()) {
              guest_queue_send(r, done_queue, 1, kBlock);
              continue;
            }
            guest_queue_send(r, queue_record(ring.targets[pass++]), 1, kBlock);
            log.add(std::to_string(i) + " sent");
          }
        }));
      }
      const uint32_t main_entry = add_entry([&](uint8_t* r, uint32_t) {
        for (int i = 0; i < TokenRing::kThreads; ++i) {
          guest_thread_create(r, thread_record(i + 1), i + 2, ring_entries[i], 0, stack_top(i + 1), ring.priorities[i]);
          guest_thread_start(r, thread_record(i + 1));  // runs at once and blocks in its receive
        }
        guest_thread_set_priority(r, 0, 1);
        guest_queue_send(r, queue_record(0), 1, kBlock);
        guest_queue_receive(r, done_queue, 0, kBlock);
        finish(r, done);
      });
      boot_first_thread(rdram, main_entry);
      s.expect_log(expected);
    });
  }
}

// The context word is a small handle: a thread whose entry returned and one destroyed
// while it waited give theirs back before the next thread is created, which takes the
// lowest one free, so the same creations hand out the same handles in every run.
TEST(GuestThreadFibers, EndedAndDestroyedThreadsGiveTheirHandlesToTheNextCreated) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    const uint32_t q = make_queue(rdram, 0, 1).address();
    const uint32_t returns = add_entry([](uint8_t*, uint32_t) {});
    const uint32_t waits = add_entry([q](uint8_t* r, uint32_t) { guest_queue_receive(r, q, 0, kBlock); });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      const auto handle = [r](int i) { return std::to_string(GuestThreadRecord(r, thread_record(i)).context()); };
      guest_thread_create(r, thread_record(1), 2, returns, 0, stack_top(1), 20);
      guest_thread_create(r, thread_record(2), 3, waits, 0, stack_top(2), 20);
      log.add("created " + handle(1) + " " + handle(2));
      guest_thread_start(r, thread_record(1));  // runs at once, and its entry returns
      log.add("ended " + handle(1));
      guest_thread_create(r, thread_record(3), 4, waits, 0, stack_top(3), 20);
      log.add("reused " + handle(3));
      guest_thread_start(r, thread_record(2));  // blocks in its receive
      guest_thread_destroy(r, thread_record(2));
      guest_thread_create(r, thread_record(4), 5, waits, 0, stack_top(4), 20);
      log.add("reused " + handle(4));
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    s.expect_log(Log{"created 2 3", "ended 0", "reused 2", "reused 3"});
  });
}

// Each thread enters its code with a guest context of its own; hand-overs in the middle
// of it never leave it looking at another thread's.
TEST(GuestThreadFibers, EachThreadKeepsItsOwnGuestContextAcrossHandOvers) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    const uint32_t to_a = make_queue(rdram, 0, 1).address();
    const uint32_t to_b = make_queue(rdram, 1, 1).address();
    const auto ping_pong = [&](uint8_t* r, const char* name, uint32_t mine, uint32_t theirs) {
      recomp_context own{};
      const guest::ContextScope scope(&own);
      for (int round = 0; round < 3; ++round) {
        guest_queue_send(r, theirs, 1, kBlock);
        guest_queue_receive(r, mine, 0, kBlock);
        log.add(std::string(name) + (guest::current_context() == &own ? " own" : " another's"));
      }
    };
    const uint32_t b_entry = add_entry([&](uint8_t* r, uint32_t) { ping_pong(r, "B", to_b, to_a); });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      guest_thread_create(r, thread_record(1), 2, b_entry, 0, stack_top(1), 10);
      guest_thread_start(r, thread_record(1));
      guest_queue_send(r, to_b, 1, kBlock);  // B's first receive
      ping_pong(r, "A", to_a, to_b);
      log.add(guest::current_context() == nullptr ? "A left its context" : "A still in a context");
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    s.expect_log(Log{"B own", "A own", "B own", "A own", "B own", "A own", "A left its context"});
  });
}

// About 6 MiB of frames, far more than the guest code's deepest recursion needs.
int fibers_test_recurse(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (depth == 0)
    return 0;
  return fibers_test_recurse(depth - 1) + 1 + (frame[0] - static_cast<char>(depth));
}

TEST(GuestThreadFibers, AGuestThreadsStackHoldsADeepRecursion) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    const uint32_t b_entry = add_entry([&](uint8_t*, uint32_t) { log.add(std::to_string(fibers_test_recurse(6000))); });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      guest_thread_create(r, thread_record(1), 2, b_entry, 0, stack_top(1), 20);
      guest_thread_start(r, thread_record(1));
      log.add("A");
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    s.expect_log(Log{"6000", "A"});
  });
}

// Creating a record again before its thread ever ran frees the earlier creation's context
// and fiber: its handle is the one taken again, and one already made ready leaves the run
// queue, so that only the last creation's entry runs, once.
TEST(GuestThreadFibers, CreatingAThreadAgainBeforeItRanFreesTheEarlierCreation) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    const uint32_t earlier = add_entry([&](uint8_t*, uint32_t) { log.add("an earlier entry ran"); });
    const uint32_t last = add_entry([&](uint8_t*, uint32_t a) { log.add("last entry " + std::to_string(a)); });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      const auto handle = [r](int i) { return std::to_string(GuestThreadRecord(r, thread_record(i)).context()); };
      // Each fiber's stack is a mapping of its own: without the freeing, these would be
      // thousands of live mappings, and their handles would climb.
      for (int i = 0; i < 5000; ++i)
        guest_thread_create(r, thread_record(1), 2, earlier, 0, stack_top(1), 20);
      guest_thread_create(r, thread_record(2), 3, earlier, 0, stack_top(2), 5);
      guest_thread_start(r, thread_record(2));  // ready, below A
      guest_thread_create(r, thread_record(2), 3, last, 2, stack_top(2), 5);
      guest_thread_create(r, thread_record(1), 2, last, 1, stack_top(1), 20);
      log.add("handles " + handle(1) + " " + handle(2));
      guest_thread_start(r, thread_record(1));  // above A: runs at once
      guest_thread_start(r, thread_record(2));
      guest_thread_set_priority(r, 0, 1);  // below thread 2, which runs now
      log.add("A again");
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    s.expect_log(Log{"handles 2 3", "last entry 1", "last entry 2", "A again"});
  });
}

// A guest thread's stack overflow is a fault like any other: the crash report names it,
// from the Guest Processor, on which every guest thread runs.
TEST(GuestThreadFibers, AStackOverflowOnAGuestThreadGivesTheCrashReport) {
  const platform::testing::ChildResult result = platform::testing::run_in_child([] {
    platform::install_crash_handler();
    Scenario s;
    auto& [rdram, log, done] = s;
    const uint32_t b_entry =
        add_entry([&](uint8_t*, uint32_t) { log.add(std::to_string(fibers_test_recurse(1 << 30))); });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      guest_thread_create(r, thread_record(1), 2, b_entry, 0, stack_top(1), 20);
      guest_thread_start(r, thread_record(1));
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    wait_until([&] { return done.load(); });  // the overflow ends the process first
  });
  EXPECT_EQ(result.signal, SIGSEGV) << result.err;
  EXPECT_NE(result.err.find("Unhandled exception SIGSEGV"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("Stack trace:\n"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace zuvududezi

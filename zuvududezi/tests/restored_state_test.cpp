// Guest memory restored from a save state, against what the services keep beside it:
// each guest thread's fiber, stopped where it waits, the run queue's head, and the work
// and messages the host has under way for the guest.

#include <atomic>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "os_fixture.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/restored_state.h"
#include "zuvududezi/scheduler.h"
#include "zuvududezi/threads.h"
#include "zuvududezi/video_interface.h"

namespace zuvududezi {
namespace {

using namespace zuvududezi::testing;
using Log = std::vector<std::string>;

// The part of guest memory a save state holds.
constexpr size_t kImageSize = 0x4000000;
constexpr uint32_t kReceived = 0x80130000;

std::vector<uint8_t> image_of(const uint8_t* rdram) { return {rdram, rdram + kImageSize}; }

// Thread B waits on queue A, then on queue B, then on A again, and so on. The state is
// taken while it waits on A. While it waits on B its fiber cannot take a message of A,
// whatever the restored lists say: restored then, the state would leave A's messages
// for good to a thread that never takes them. Once B waits on A again the state
// restores, and B takes A's next message.
TEST(RestoredState, AnImageRestoresOnlyWhileEveryThreadWaitsWhereItHasItWait) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    const uint32_t queue_a = queue_record(0), queue_b = queue_record(1);
    std::vector<uint8_t> image;
    std::string at_the_save, waiting_elsewhere, waiting_again;
    const uint32_t b_entry = add_entry([&](uint8_t* r, uint32_t) {
      for (;;) {
        guest_queue_receive(r, queue_a, kReceived, kBlock);
        log.add("B took " + std::to_string(guest::load<uint32_t>(r, kReceived)) + " from A");
        guest_queue_receive(r, queue_b, kReceived, kBlock);
        log.add("B took " + std::to_string(guest::load<uint32_t>(r, kReceived)) + " from B");
      }
    });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      make_queue(r, 0, 4);
      make_queue(r, 1, 4);
      guest_thread_create(r, thread_record(1), 2, b_entry, 0, stack_top(1), 20);
      guest_thread_start(r, thread_record(1));
      image = image_of(r);
      at_the_save = restore_mismatch(r, image.data());
      guest_queue_send(r, queue_a, 1, kBlock);
      waiting_elsewhere = restore_mismatch(r, image.data());
      guest_queue_send(r, queue_b, 2, kBlock);
      waiting_again = restore_mismatch(r, image.data());
      std::memcpy(r, image.data(), kImageSize);
      adopt_restored_threads(r);
      guest_queue_send(r, queue_a, 3, kBlock);
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    s.expect_log(Log{"B took 1 from A", "B took 2 from B", "B took 3 from A"});
    EXPECT_EQ(at_the_save, "");
    EXPECT_EQ(waiting_elsewhere,
              "thread record 0x80100040 waits in the list at 0x80110020, in the state in the list at 0x80110000");
    EXPECT_EQ(waiting_again, "");
  });
}

// A thread the state has but that does not live now, or lives as another, is named.
TEST(RestoredState, AThreadTheStateHasAsAnotherIsNamed) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    std::string named;
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      std::vector<uint8_t> image = image_of(r);
      GuestThreadRecord(image.data(), thread_record(0)).context() = 0;
      named = restore_mismatch(r, image.data());
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    ASSERT_TRUE(wait_until([&] { return done.load(); }));
    EXPECT_EQ(named, "thread record 0x80100000 names another thread in the state, or none");
  });
}

// The run queue's head is the host's, its links are the records': C and D, both of
// priority 5, wait in the run queue behind A, D first. Once A has moved C up and back
// down, C is first; the state's records, restored, link D to C with C last, so the
// host's head alone would name C, linked to nothing, and D would never run again. The
// run queue is taken from the restored records: D runs, then C.
TEST(RestoredState, TheRunQueueIsTheOneTheRestoredRecordsLink) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    const uint32_t c = thread_record(1), d = thread_record(2);
    std::string mismatch = "not checked";
    const uint32_t c_entry = add_entry([&](uint8_t* r, uint32_t) {
      log.add("C");
      finish(r, done);
    });
    const uint32_t d_entry = add_entry([&](uint8_t*, uint32_t) { log.add("D"); });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      make_queue(r, 0, 1);
      guest_thread_create(r, c, 2, c_entry, 0, stack_top(1), 5);
      guest_thread_create(r, d, 3, d_entry, 0, stack_top(2), 5);
      guest_thread_start(r, c);
      guest_thread_start(r, d);
      vi_swap_buffer(0x80300000);
      const std::vector<uint8_t> image = image_of(r);
      guest_thread_set_priority(r, c, 6);
      guest_thread_set_priority(r, c, 5);
      mismatch = restore_mismatch(r, image.data());
      std::memcpy(r, image.data(), kImageSize);
      adopt_restored_threads(r);
      log.add("A waits");
      guest_queue_receive(r, queue_record(0), 0, kBlock);
    });
    boot_first_thread(rdram, a_entry);
    s.expect_log(Log{"A waits", "D", "C"});
    EXPECT_EQ(mismatch, "");
    EXPECT_EQ(vi_next_framebuffer(), 0u) << "the screen's buffers let go";
  });
}

// A thread the state has that does not run now has no fiber to take a message: B,
// created and waiting on queue 0 when the state was taken, is destroyed, and C takes
// its handle at another record; D, never created in this run, waits behind B in the
// state's list. Each is named; a list that leaves the state's memory is too.
TEST(RestoredState, AThreadTheStateHasThatDoesNotRunHereIsNamed) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    const uint32_t b = thread_record(1), c = thread_record(2), d = thread_record(3);
    std::string with_b, with_d, with_a_bad_link, b_gone, handle_taken;
    const uint32_t waits = add_entry([&](uint8_t* r, uint32_t) { guest_queue_receive(r, queue_record(0), 0, kBlock); });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      make_queue(r, 0, 4);
      guest_thread_create(r, b, 2, waits, 0, stack_top(1), 20);
      guest_thread_start(r, b);
      std::vector<uint8_t> image = image_of(r);
      with_b = restore_mismatch(r, image.data());
      // D behind B in the state's list, its record holding a handle no thread has here.
      GuestThreadRecord(image.data(), b).next() = d;
      const GuestThreadRecord saved_d(image.data(), d);
      saved_d.next() = 0;
      saved_d.started() = 1;
      saved_d.queue() = queue_record(0);
      saved_d.context() = 9;
      with_d = restore_mismatch(r, image.data());
      GuestThreadRecord(image.data(), b).next() = 0x90000000;
      with_a_bad_link = restore_mismatch(r, image.data());
      GuestThreadRecord(image.data(), b).next() = 0;
      guest_thread_destroy(r, b);
      b_gone = restore_mismatch(r, image.data());
      guest_thread_create(r, c, 3, waits, 0, stack_top(2), 20);
      handle_taken = restore_mismatch(r, image.data());
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    ASSERT_TRUE(wait_until([&] { return done.load(); }));
    EXPECT_EQ(with_b, "");
    EXPECT_EQ(with_d, "thread record 0x801000C0 is a thread in the state that does not run here");
    EXPECT_EQ(with_a_bad_link, "the wait list at 0x80110000 in the state links 0x90000000, outside the state's memory");
    EXPECT_EQ(b_gone, "thread record 0x80100040 is a thread in the state that does not run here");
    EXPECT_EQ(handle_taken, "thread record 0x80100080 names another thread in the state, or none");
  });
}

// A state is taken at a moment the host makes for it. A, the turn holder, settles while
// host work is under way and D waits in the middle of its work for a tick of the clock
// (the VI's retraces, run by a thread of the test's own, which tick into queue 1, where
// C takes each tick and passes it to D's queue 4). B, which outranks A, takes the work's message and starts
// the next piece of work from it. The settle ends once B has taken the last piece's
// message and a tick has let D go on to wait where it rests (queue 3), and from then on
// the clock's ticks are held: none reaches C. Let go, the ticks held reach C as one;
// held again and let go after a load, they are the old timeline's, and none does.
TEST(RestoredState, SettlingForAStateEndsTheWorkUnderWayAndHoldsTheClocksBack) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    constexpr uint32_t kWorkDone = 1, kTick = 2;
    enum : int { kIdle, kTicking, kStopping, kStopped, kThreeTicks, kStoppedAgain };
    std::atomic<int> clock_stage{kIdle};
    std::atomic<int> ticks_sent{0}, ticks_taken{0};
    std::thread clock, worker;
    std::string settled, resting_list;
    int taken_at_rest = -1, taken_while_held = -1, taken_after_release = -1, taken_after_load = -1;
    // The host's work: each piece posts its message to queue 0 once the settle has begun.
    const auto start_piece = [&] {
      begin_host_work();
      worker = std::thread([&] {
        while (clock_stage.load() == kIdle)
          std::this_thread::yield();
        post_host_message(queue_record(0), kWorkDone, false);
        end_host_work();
      });
    };
    const uint32_t b_entry = add_entry([&](uint8_t* r, uint32_t) {
      for (int piece = 1;; ++piece) {
        guest_queue_receive(r, queue_record(0), kReceived, kBlock);
        log.add("B took piece " + std::to_string(piece));
        if (piece == 1) {
          worker.join();
          start_piece();
        }
      }
    });
    const uint32_t c_entry = add_entry([&](uint8_t* r, uint32_t) {
      for (;;) {
        guest_queue_receive(r, queue_record(1), 0, kBlock);
        ticks_taken += 1;
        guest_queue_send(r, queue_record(4), kTick, 0);
      }
    });
    const uint32_t d_entry = add_entry([&](uint8_t* r, uint32_t) {
      for (;;) {
        guest_queue_receive(r, queue_record(3), 0, kBlock);
        guest_queue_receive(r, queue_record(4), 0, kBlock);
        log.add("D goes on");
      }
    });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      for (int q = 0; q <= 4; ++q)
        make_queue(r, q, 8);
      guest_thread_create(r, thread_record(1), 2, b_entry, 0, stack_top(1), 20);
      guest_thread_start(r, thread_record(1));
      guest_thread_create(r, thread_record(2), 3, c_entry, 0, stack_top(2), 30);
      guest_thread_start(r, thread_record(2));
      guest_thread_create(r, thread_record(3), 4, d_entry, 0, stack_top(3), 25);
      guest_thread_start(r, thread_record(3));
      // The clock is the VI's: each tick a retrace, which sends its message to queue 1.
      vi_set_event(queue_record(1), kTick, 1);
      started_flag = true;
      clock = std::thread([&] {
        mark_clock_thread();
        for (;;) {
          switch (clock_stage.load()) {
            case kTicking:
              run_retrace(r);
              ticks_sent += 1;
              std::this_thread::sleep_for(std::chrono::milliseconds(1));
              break;
            case kStopping:
              clock_stage = kStopped;
              break;
            case kThreeTicks:
              for (int i = 0; i < 3; ++i)
                run_retrace(r);
              clock_stage = kStoppedAgain;
              return;
            default:
              std::this_thread::yield();
          }
        }
      });
      // D goes to work and waits in the middle of it for a tick.
      guest_queue_send(r, queue_record(3), 0, kBlock);
      start_piece();
      log.add("A settles");
      // The clock ticks and the work ends only once the hold has begun.
      hold_clock_messages();
      clock_stage = kTicking;
      settled = settle_for_state(r).why;
      log.add("A at rest");
      resting_list = std::to_string(GuestThreadRecord(r, thread_record(3)).queue() == queue_record(3));
      taken_at_rest = ticks_taken.load();
      // Ticks come on, held: delivering what the host holds reaches C with none.
      const int sent = ticks_sent.load();
      while (ticks_sent.load() < sent + 3)
        std::this_thread::yield();
      deliver_host_messages(r);
      preempt_check(r);
      taken_while_held = ticks_taken.load();
      clock_stage = kStopping;
      while (clock_stage.load() != kStopped)
        std::this_thread::yield();
      resume_after_state(false);
      deliver_host_messages(r);
      preempt_check(r);
      taken_after_release = ticks_taken.load();
      hold_clock_messages();
      clock_stage = kThreeTicks;
      while (clock_stage.load() != kStoppedAgain)
        std::this_thread::yield();
      resume_after_state(true);
      deliver_host_messages(r);
      preempt_check(r);
      taken_after_load = ticks_taken.load();
      clock.join();
      worker.join();
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    s.expect_log(Log{"A settles", "B took piece 1", "B took piece 2", "D goes on", "A at rest"});
    EXPECT_EQ(settled, "");
    EXPECT_EQ(resting_list, "1") << "D rests in queue 3";
    EXPECT_GE(taken_at_rest, 1) << "a tick let D go on";
    EXPECT_EQ(taken_while_held, taken_at_rest);
    EXPECT_EQ(taken_after_release, taken_at_rest + 1) << "the held ticks come as one";
    EXPECT_EQ(taken_after_load, taken_after_release) << "the old timeline's ticks are dropped";
  });
}

// The VI's retraces as a thread of the test runs them, each with its message to a
// queue and each, as at a raised rate, held until the guest has taken it (or for
// kLongestGuestHold), until the program quits, as the VI Thread's passes end at a quit:
// from then on no retrace ends a wait. With `quit_at` the quit comes once that many
// retraces have run.
class Retraces {
 public:
  static constexpr uint32_t kRetrace = 9;
  Retraces(uint8_t* rdram, uint32_t queue) {
    vi_set_event(queue, kRetrace, 1);
    started_flag = true;
    thread_ = std::thread([this, rdram] {
      mark_clock_thread();
      while (!exit_flag.load()) {
        if (retraces_run() >= quit_at.load()) {
          exit_flag = true;
          break;
        }
        run_retrace(rdram);
        hold_for_guest(host_messages_posted());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  ~Retraces() { thread_.join(); }
  Retraces(const Retraces&) = delete;
  Retraces& operator=(const Retraces&) = delete;

  std::atomic<uint64_t> quit_at{~uint64_t{0}};

 private:
  std::thread thread_;
};

// The guest of a try that never rests: R, above the settling thread, takes the retraces
// (queue 0) that came since it last ran and passes one message on, to queue 1 and queue
// 2 by turns; T takes a message from queue 1, then one from queue 2, and so on, so that
// every tick of the clocks moves T from one list to the other. `moved` runs at each of
// T's moves.
struct TicksByTurns {
  explicit TicksByTurns(std::function<void(int moves)> on_move) : moved(std::move(on_move)) {}
  std::function<void(int moves)> moved;

  void start(uint8_t* rdram) {
    for (int q = 0; q <= 2; ++q)
      make_queue(rdram, q, 8);
    const uint32_t r_entry = add_entry([](uint8_t* r, uint32_t) {
      for (uint32_t n = 0;; ++n) {
        guest_queue_receive(r, queue_record(0), 0, kBlock);
        while (guest_queue_receive(r, queue_record(0), 0, 0) == 0) {
        }
        guest_queue_send(r, queue_record(1 + n % 2), n, 0);
      }
    });
    const uint32_t t_entry = add_entry([this](uint8_t* r, uint32_t) {
      for (int moves = 1;; ++moves) {
        guest_queue_receive(r, queue_record(1 + (moves + 1) % 2), 0, kBlock);
        moved(moves);
      }
    });
    guest_thread_create(rdram, thread_record(1), 2, r_entry, 0, stack_top(1), 30);
    guest_thread_start(rdram, thread_record(1));
    guest_thread_create(rdram, thread_record(2), 3, t_entry, 0, stack_top(2), 20);
    guest_thread_start(rdram, thread_record(2));
  }
};

// A try whose threads move at every retrace does not come to rest: it ends once the
// retraces it may take have run, takes no state, and the next try ends so too. Once a
// try went on for seconds, and the next one, finding the threads' places unchanged
// after its deadline, called them at rest.
TEST(RestoredState, ATryWhoseThreadsMoveAtEveryRetraceEndsNotAtRestAfterItsRetraces) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    TicksByTurns guest([](int) {});
    std::optional<Retraces> retraces;
    std::vector<Settled> tries;
    std::vector<uint64_t> retraces_taken;
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      guest.start(r);
      retraces.emplace(r, queue_record(0));
      for (int i = 0; i < 2; ++i) {
        const uint64_t before = retraces_run();
        tries.push_back(settle_for_state(r));
        retraces_taken.push_back(retraces_run() - before);
        resume_after_state(false);
      }
      exit_flag = true;
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    ASSERT_TRUE(wait_until([&] { return done.load(); }));
    retraces.reset();
    ASSERT_EQ(tries.size(), 2u);
    for (size_t i = 0; i < tries.size(); ++i) {
      SCOPED_TRACE("try " + std::to_string(i + 1));
      EXPECT_EQ(tries[i].outcome, SettleOutcome::kNeverRests);
      EXPECT_EQ(tries[i].why, "the guest's threads still move from list to list at every retrace");
      EXPECT_GE(retraces_taken[i], kSettleRetraces) << "the try ended before its retraces had run";
    }
  });
}

// A quit ends a try at any of its waits, and the retraces end with it, as the VI
// Thread's do: a wait that did not look at the quit would never end. The quit comes
// before the try, while host work the try waits for is under way (at the first, second
// or third retrace from the try's start), or while a thread moves at every retrace (at
// its first or second move).
enum class QuitAt { kBeforeTheTry, kHostWork, kTicks };
struct QuitMoment {
  const char* name;
  QuitAt at;
  int count;
};
void PrintTo(const QuitMoment& moment, std::ostream* os) { *os << moment.name; }

class QuitDuringATry : public ::testing::TestWithParam<QuitMoment> {};

TEST_P(QuitDuringATry, EndsTheTryAsQuitting) {
  const QuitMoment moment = GetParam();
  EXPECT_CHILD_OK([moment] {
    Scenario s;
    auto& [rdram, log, done] = s;
    TicksByTurns guest([&](int moves) {
      if (moment.at == QuitAt::kTicks && moves == moment.count)
        exit_flag = true;
    });
    std::optional<Retraces> retraces;
    Settled settled{SettleOutcome::kRested, "not settled"};
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      guest.start(r);
      if (moment.at == QuitAt::kBeforeTheTry)
        exit_flag = true;
      retraces.emplace(r, queue_record(0));
      if (moment.at == QuitAt::kHostWork) {
        begin_host_work();
        retraces->quit_at = retraces_run() + static_cast<uint64_t>(moment.count);
      }
      settled = settle_for_state(r);
      resume_after_state(false);
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    ASSERT_TRUE(wait_until([&] { return done.load(); })) << "the try never ended";
    retraces.reset();
    EXPECT_EQ(settled.outcome, SettleOutcome::kQuits) << settled.why;
    EXPECT_EQ(settled.why, "the program quits");
  });
}

INSTANTIATE_TEST_SUITE_P(RestoredState, QuitDuringATry,
                         ::testing::Values(QuitMoment{"BeforeTheTry", QuitAt::kBeforeTheTry, 0},
                                           QuitMoment{"HostWorkAtTheFirstRetrace", QuitAt::kHostWork, 1},
                                           QuitMoment{"HostWorkAtTheSecondRetrace", QuitAt::kHostWork, 2},
                                           QuitMoment{"HostWorkAtTheThirdRetrace", QuitAt::kHostWork, 3},
                                           QuitMoment{"TicksAtTheFirstMove", QuitAt::kTicks, 1},
                                           QuitMoment{"TicksAtTheSecondMove", QuitAt::kTicks, 2}),
                         [](const ::testing::TestParamInfo<QuitMoment>& param) {
                           return std::string(param.param.name);
                         });

// Work and messages the host has under way for the guest would reach the restored
// memory as if the state had them: no state is taken or restored while there are any.
TEST(RestoredState, HostWorkAndUndeliveredMessagesHoldAStateBack) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    const std::vector<uint8_t> image = image_of(rdram);
    EXPECT_EQ(host_busy_reason(), "");
    EXPECT_EQ(restore_mismatch(rdram, image.data()), "");
    make_queue(rdram, 0, 4);
    post_host_message(queue_record(0), 7, false);
    EXPECT_NE(host_busy_reason(), "");
    EXPECT_EQ(restore_mismatch(rdram, image.data()), host_busy_reason());
    deliver_host_messages(rdram);
    EXPECT_EQ(host_busy_reason(), "");
    begin_host_work();
    EXPECT_NE(host_busy_reason(), "");
    end_host_work();
    EXPECT_EQ(host_busy_reason(), "");
  });
}

}  // namespace
}  // namespace zuvududezi

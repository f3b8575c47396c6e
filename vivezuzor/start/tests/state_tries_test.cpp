// A state's tries at the game's frames, through the runtime's save-state queue with the
// OS services installed as the program installs them, where the host is busy: each
// request is to be taken, not refused, whatever the game's pace before it, as long as
// the host's work and the renderer's catch up within a few tries.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "null_renderer.h"
#include "os_fixture.h"
#include "platform/testing/temp_folder.h"
#include "recomp/game_status.h"
#include "recomp/memory.h"
#include "recomp/save_state.h"
#include "recomp/state_bounds.h"
#include "zuvududezi/callbacks.h"
#include "zuvududezi/events.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/restored_state.h"
#include "zuvududezi/video_interface.h"

namespace zuvududezi {
namespace {

using namespace zuvududezi::testing;
namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr uint32_t kRetrace = 1, kStep = 2, kWorkDone = 3;
// The queues: the retraces (0), the host's work done (1), the game's steps (2).
constexpr int kRetraces = 0, kWorkEnds = 1, kSteps = 2;

std::mutex refusals_mutex;
std::vector<std::string> refusals;

std::vector<std::string> refusals_told() {
  std::lock_guard lock(refusals_mutex);
  return refusals;
}

void install_program_services() {
  recomp::set_state_services(
      {.settle = [](uint8_t* rdram, std::chrono::nanoseconds step) { return settle_for_state(rdram, step).why; },
       .resume = resume_after_state,
       .host_records = host_records_for_state,
       .load_blocker = restore_mismatch,
       .adopt = adopt_restored_threads,
       .load_refused =
           [](const std::string& why) {
             std::lock_guard lock(refusals_mutex);
             refusals.push_back(why);
           }});
}

// A clock of the test's own on a host thread, whose messages a state's try holds back as
// it holds the VI's: each of `periods` in turn (the last one for good), then `tick`, until
// stop().
class TestClock {
 public:
  TestClock(std::vector<milliseconds> periods, std::function<void()> tick)
      : thread_([this, periods = std::move(periods), tick = std::move(tick)] {
          mark_clock_thread();
          for (size_t i = 0; !stops_.load(); i = std::min(i + 1, periods.size() - 1)) {
            std::this_thread::sleep_for(periods[i]);
            tick();
          }
        }) {}
  ~TestClock() { stop(); }
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;
  void stop() {
    stops_ = true;
    if (thread_.joinable())
      thread_.join();
  }

 private:
  std::atomic<bool> stops_{false};
  std::thread thread_;
};

// The host's work for the guest, on workers of the test's own: each piece is host work
// from its hand-over until its time has passed and its message to queue 1 is posted.
class HostWork {
 public:
  HostWork() {
    for (std::thread& worker : workers_)
      worker = std::thread([this] { serve(); });
  }
  ~HostWork() { stop(); }
  HostWork(const HostWork&) = delete;
  HostWork& operator=(const HostWork&) = delete;

  void hand_over(milliseconds time) {
    begin_host_work();
    {
      std::lock_guard lock(mutex_);
      pieces_.push_back(time);
    }
    changed_.notify_one();
  }
  void stop() {
    {
      std::lock_guard lock(mutex_);
      stops_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) {
      if (worker.joinable())
        worker.join();
    }
  }

 private:
  void serve() {
    for (;;) {
      milliseconds time{};
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stops_ || !pieces_.empty(); });
        if (stops_)
          return;
        time = pieces_.front();
        pieces_.pop_front();
      }
      std::this_thread::sleep_for(time);
      post_host_message(queue_record(kWorkEnds), kWorkDone, false);
      end_host_work();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<milliseconds> pieces_;
  bool stops_ = false;
  // Enough that a piece never waits for another: 15 ms of work every 8 ms.
  std::thread workers_[4];
};

// What a scenario's game thread saw of its request.
struct Outcome {
  std::string settled_for_the_image = "not settled";
  recomp::SaveStateResult queued = recomp::SaveStateResult::NotRunning;
  int tries = 0;
};

// The game of the scenarios. A, the game thread, makes the queues and its threads, takes
// the state of a moment at rest into `slot`, and then steps at each message of its step
// clock (queue 2), each step a frame of the program's save-state hook, the first
// `back_to_back` steps one right after the other; after `steps_before` steps it does
// `before_request`, where given, and asks for the load of the state, and it steps on
// until the load was taken or refused, its `tries` counted from the request on (-1
// before it). S takes the messages of the host's work done (queue 1); R, where `work` is given, takes the retraces
// (queue 0) and hands the host a piece of 12 ms and one of 3 ms at each; else R takes them and does nothing more.
void play_game(uint8_t* rdram, const fs::path& slot, HostWork* work, int back_to_back, int steps_before,
               Outcome& outcome, std::atomic<int>& tries, std::atomic<bool>& done,
               const std::function<void(uint8_t*)>& before_request = nullptr) {
  const uint32_t r_entry = add_entry([work](uint8_t* r, uint32_t) {
    for (;;) {
      guest_queue_receive(r, queue_record(kRetraces), 0, kBlock);
      if (work != nullptr) {
        work->hand_over(milliseconds(12));
        work->hand_over(milliseconds(3));
      }
    }
  });
  const uint32_t s_entry = add_entry([](uint8_t* r, uint32_t) {
    for (;;)
      guest_queue_receive(r, queue_record(kWorkEnds), 0, kBlock);
  });
  const uint32_t a_entry = add_entry([&outcome, &tries, &done, slot, back_to_back, steps_before, before_request,
                                      r_entry, s_entry](uint8_t* r, uint32_t) {
    for (const int q : {kRetraces, kWorkEnds, kSteps})
      make_queue(r, q, 8);
    guest_thread_create(r, thread_record(1), 2, r_entry, 0, stack_top(1), 30);
    guest_thread_start(r, thread_record(1));
    guest_thread_create(r, thread_record(2), 3, s_entry, 0, stack_top(2), 20);
    guest_thread_start(r, thread_record(2));
    bool steps_on = false;
    for (int attempt = 0; attempt < recomp::kMostFramesTried && !steps_on; ++attempt) {
      outcome.settled_for_the_image = settle_for_state(r).why;
      steps_on = outcome.settled_for_the_image.empty() && recomp::write_state_file(slot, r);
      resume_after_state(false);
    }
    for (int step = 1; steps_on; ++step) {
      // The game's idle time, the first steps aside: the host's messages are taken until
      // its step comes.
      while (step > back_to_back && guest_queue_receive(r, queue_record(kSteps), 0, 0) != 0) {
        wait_host_message_for(r, 1);
        preempt_check(r);
      }
      recomp::perform_queued_state(r);
      if (step == steps_before) {
        if (before_request)
          before_request(r);
        tries = 0;
        outcome.queued = recomp::request_load_state(slot);
        steps_on = outcome.queued == recomp::SaveStateResult::Ok;
      } else if (step > steps_before) {
        tries = outcome.tries = step - steps_before;
        steps_on = recomp::loaded_state_count() == 0 && refusals_told().empty();
      }
    }
    exit_flag = true;
    finish(r, done);
  });
  install_program_services();
  recomp::publish_guest_memory(rdram);
  recomp::request_game_start("state.tries");
  boot_first_thread(rdram, a_entry);
}

void post_step() { post_host_message(queue_record(kSteps), kStep, false); }

void expect_taken(const Outcome& outcome) {
  EXPECT_EQ(outcome.settled_for_the_image, "");
  EXPECT_EQ(outcome.queued, recomp::SaveStateResult::Ok);
  EXPECT_EQ(refusals_told(), std::vector<std::string>{});
  EXPECT_EQ(recomp::loaded_state_count(), 1u);
  EXPECT_LE(outcome.tries, recomp::kMostFramesTried);
  EXPECT_EQ(recomp::last_state_wait().frames, static_cast<uint64_t>(outcome.tries));
}

// The game steps every `step`, the first `back_to_back` of its steps one right after the
// other, and asks for the load after four steps; the host is busy at every 8 ms retrace
// with work of 12 ms and 3 ms. The load is to be taken.
void expect_the_load_taken_with_the_host_busy(milliseconds step, int back_to_back) {
  Scenario s;
  auto& [rdram, log, done] = s;
  platform::testing::TempFolder folder;
  HostWork work;
  vi_set_event(queue_record(kRetraces), kRetrace, 1);
  started_flag = true;
  // The VI's retraces, as the VI Thread runs its passes.
  TestClock retraces({milliseconds(8)}, [rdram] { run_retrace(rdram); });
  TestClock steps({step}, post_step);
  Outcome outcome;
  std::atomic<int> tries{-1};
  play_game(rdram, folder / "slot1.qvvtstate", &work, back_to_back, 4, outcome, tries, done);
  ASSERT_TRUE(wait_until([&] { return done.load(); }));
  steps.stop();
  retraces.stop();
  work.stop();
  expect_taken(outcome);
}

// Four frames come one right after the other (a game catching up after a stall), the load
// is asked for, and the frames go on at 30 a second. Paced by the burst, each try had a
// few milliseconds, none waited out the work under way, and the load was refused after 30
// frames; each try has its floor, and the game's pace as it is at the try.
TEST(StateTries, ALoadAskedAfterABurstOfFastFramesIsTaken) {
  EXPECT_CHILD_OK([] { expect_the_load_taken_with_the_host_busy(milliseconds(33), 4); });
}

// The game steps five times a second: each try waits out what is under way, whatever the
// retraces meanwhile, and the load is taken. Tried for a second, a request had four tries
// of 64 ms, which a busy machine often let none of come to rest.
TEST(StateTries, ALoadAtFiveStepsASecondWithTheHostBusyAtEveryRetraceIsTaken) {
  EXPECT_CHILD_OK([] { expect_the_load_taken_with_the_host_busy(milliseconds(200), 0); });
}

// The game of play_game at five steps a second beside `Renderer` on the Gfx Thread, its
// load asked after `steps_before` steps, until the load was taken or refused.
template <class Renderer>
void play_beside(Outcome& outcome, std::atomic<int>& tries, int steps_before,
                 const std::function<void(uint8_t*)>& before_request = nullptr) {
  Scenario s;
  auto& [rdram, log, done] = s;
  platform::testing::TempFolder folder;
  register_service_callbacks({},
                             {[](std::unique_ptr<renderer::RendererContext>& out, uint8_t*, const WindowHandle*,
                                 bool) { out = std::make_unique<Renderer>(); },
                              nullptr},
                             {}, {}, {}, {}, {}, {});
  vi_set_event(queue_record(kRetraces), kRetrace, 1);
  started_flag = true;
  start_event_threads(rdram, WindowHandle{nullptr, ~0ull});
  TestClock steps({milliseconds(200)}, post_step);
  play_game(rdram, folder / "slot1.qvvtstate", nullptr, 0, steps_before, outcome, tries, done, before_request);
  ASSERT_TRUE(wait_until([&] { return done.load(); }));
  steps.stop();
  release_gfx_teardown();
  join_event_threads();
}

// The renderer, behind on guest memory, is done with it only once five tries have gone
// by, the game stepping five times a second: every try until then waits for it as long
// as a try may and lets the frame go on, and the sixth takes the load. Tried for a
// second, the request was refused at its fourth try, and a state could never be taken
// where the renderer stayed behind for longer.
constexpr int kTriesTheRendererLags = 5;
std::atomic<int> tries_made{-1};

class LaggingRenderer : public recomp::testing::NullRenderer {
 public:
  void finish_memory_work() override {
    while (tries_made.load() >= 0 && tries_made.load() < kTriesTheRendererLags && !exit_flag.load())
      std::this_thread::sleep_for(milliseconds(1));
  }
};

TEST(StateTries, ALoadWhoseTriesFindTheRendererBehindForAFewIsTakenOnceItIsDone) {
  EXPECT_CHILD_OK([] {
    Outcome outcome;
    play_beside<LaggingRenderer>(outcome, tries_made, 4);
    if (::testing::Test::HasFatalFailure())
      return;
    expect_taken(outcome);
    EXPECT_EQ(outcome.tries, kTriesTheRendererLags + 1);
  });
}

// The renderer, behind on guest memory by more than a try whatever it was handed (its
// answer to each ask comes kRendererLag after it, as that of a renderer whose drawing
// trails the game's frames), the game stepping five times a second: the renderer is asked
// once, and a later try finds its answer come and takes the load. Asked anew at every try,
// it answered each ask only after the try that made it had let its frame go on, behind the
// asks before it: no try found it done, and no state could be taken.
constexpr milliseconds kRendererLag{400};
static_assert(kRendererLag > recomp::kLongestTry, "the answer outlasts the try that asks for it");

class TrailingRenderer : public recomp::testing::NullRenderer {
 public:
  void finish_memory_work() override { std::this_thread::sleep_for(kRendererLag); }
};

TEST(StateTries, ALoadWhoseRendererIsAlwaysBehindByMoreThanATryIsTakenAtALaterTry) {
  EXPECT_CHILD_OK([] {
    Outcome outcome;
    std::atomic<int> tries{-1};
    play_beside<TrailingRenderer>(outcome, tries, 4);
    if (::testing::Test::HasFatalFailure())
      return;
    expect_taken(outcome);
    EXPECT_GE(outcome.tries, 2) << "the first try found the renderer done";
  });
}

// The renderer in its start: it reads the game's first list only once its pipelines are
// made, some four seconds from the game's first frame on a machine beside twice its
// cores' busy loops, while the game steps five times a second. Each try finds the list
// unread and lets the frame go on, and the first try after the read takes the load. Tried
// for three seconds, a request asked as the game began was refused while the renderer was
// still in its start.
constexpr milliseconds kRendererStart{4000};
constexpr uint32_t kFirstList = 0x80170000;

class StartingRenderer : public recomp::testing::NullRenderer {
 public:
  void submit_graphics_task(const OSTask*) override {
    const auto made = std::chrono::steady_clock::now() + kRendererStart;
    while (std::chrono::steady_clock::now() < made && !exit_flag.load())
      std::this_thread::sleep_for(milliseconds(1));
  }
};

// The game's first graphics task, handed to the renderer.
void hand_the_first_list(uint8_t* rdram) {
  for (uint32_t word = 0; word < sizeof(OSTask) / 4; ++word)
    guest::store<uint32_t>(rdram, kFirstList + 4 * word, 0);
  guest::store<uint32_t>(rdram, kFirstList, kGraphicsTask);
  dispatch_rsp_task(rdram, kFirstList);
}

TEST(StateTries, ALoadAskedWhileTheRendererIsInItsStartIsTakenOnceItReadsTheFirstList) {
  EXPECT_CHILD_OK([] {
    Outcome outcome;
    std::atomic<int> tries{-1};
    play_beside<StartingRenderer>(outcome, tries, 1, hand_the_first_list);
    if (::testing::Test::HasFatalFailure())
      return;
    expect_taken(outcome);
    EXPECT_GE(outcome.tries, 2) << "the first try found the list read";
  });
}

}  // namespace
}  // namespace zuvududezi

// A load the record checks refuse at the game's frames, judged by what the game does
// after it: a guest laid out as the game's threads are, each frame of the refusal's
// tries standing for the state as the runtime makes it stand, then going on.

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "os_fixture.h"
#include "zuvududezi/callbacks.h"
#include "zuvududezi/clock.h"
#include "zuvududezi/controllers.h"
#include "zuvududezi/events.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/restored_state.h"
#include "zuvududezi/threads.h"
#include "zuvududezi/timers.h"

namespace zuvududezi {
namespace {

using namespace zuvududezi::testing;

constexpr uint16_t kStart = 0x1000;
// The frames a refused load is tried in before its refusal, as the runtime has them.
constexpr int kTriedFrames = 30;
// The steps after the refusal the game is given to take the press and play its song:
// the frames queued for the frame thread during the tries first, then one read at the
// next retrace. Only a lost pad or a stopped song reaches it.
constexpr int kMostSteps = 1000;

std::atomic<uint16_t> pad_buttons{0};

void install_pad() {
  const InputCallbackSet input{[] {},
                               [](int index, uint16_t& buttons, float& x, float& y) {
                                 if (index != 0)
                                   return false;
                                 buttons = pad_buttons.load();
                                 x = 0.0f;
                                 y = 0.0f;
                                 return true;
                               },
                               [](uint32_t, bool) {}, [](int index) { return index == 0 ? uint64_t{1} : 0; }};
  register_service_callbacks({}, {}, {}, input, {}, {}, {}, {});
}

// The game's threads, as the game lays them out. R, the retrace thread, takes the VI's
// retraces (queue 0) and hands each to the pad reader's queue (1) and to the frame
// thread's (4). P, the pad reader, above the frame thread as the game's serial manager
// is, reads the pads at each retrace: it starts the read, waits for the SI event (queue
// 2) and copies the buttons into the pads' table under a one-slot lock (queue 3). S, the
// sound thread, plays at each tick of a periodic timer (queue 5). M parks for good, as
// the game's main thread does. A is the frame thread: at each second retrace it steps,
// reading the buttons from the table under the lock; while a load is queued each step
// first stands for the state, which the checks refuse (its image all zeros, behind a
// good header and trailer: the tester's), for kTriedFrames frames. Then Start is held:
// the step that reads it opens the pause, and the song goes on.
TEST(RefusedLoad, LeavesThePadReadTheStartPressTakenAndTheSongPlaying) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    install_pad();
    std::atomic<int> pad_reads{0}, song_ticks{0};
    std::vector<std::string> refusals;
    int reads_at_refusal = -1, ticks_at_refusal = -1, steps_to_pause = -1, pad_reads_after = -1, ticks_after = -1;
    const uint32_t r_entry = add_entry([](uint8_t* r, uint32_t) {
      for (;;) {
        guest_queue_receive(r, queue_record(0), 0, kBlock);
        guest_queue_send(r, queue_record(1), 1, 0);
        guest_queue_send(r, queue_record(4), 1, 0);
      }
    });
    const uint32_t p_entry = add_entry([&](uint8_t* r, uint32_t) {
      for (;;) {
        guest_queue_receive(r, queue_record(1), 0, kBlock);
        controller_start_read(r);
        guest_queue_receive(r, queue_record(2), 0, kBlock);
        guest_queue_send(r, queue_record(3), 0, kBlock);
        controller_get_read_data(r, kPadRecords);
        guest_queue_receive(r, queue_record(3), 0, kBlock);
        pad_reads += 1;
      }
    });
    const uint32_t s_entry = add_entry([&](uint8_t* r, uint32_t) {
      for (;;) {
        guest_queue_receive(r, queue_record(5), 0, kBlock);
        song_ticks += 1;
      }
    });
    const uint32_t m_entry = add_entry([](uint8_t* r, uint32_t) { pause_self(r); });
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      for (const int q : {0, 1, 2, 4, 5})
        make_queue(r, q, 8);
      make_queue(r, 3, 1);
      register_event_message(kEventSi, queue_record(2), 0);
      controller_init(r, kControllerPattern, kControllerStatuses);
      const struct {
        uint32_t entry;
        int32_t priority;
      } threads[] = {{r_entry, 120}, {p_entry, 115}, {s_entry, 70}, {m_entry, 3}};
      for (int i = 0; i < 4; ++i) {
        guest_thread_create(r, thread_record(1 + i), 2 + i, threads[i].entry, 0, stack_top(1 + i), threads[i].priority);
        guest_thread_start(r, thread_record(1 + i));
      }
      start_timer_thread(r);
      guest_set_timer(r, timer_record(0), kTicksPerSecond / 200, kTicksPerSecond / 200, queue_record(5), 1);
      start_ticking_clock(r, queue_record(0));
      const std::vector<uint8_t> zeros(kStateImageSize, 0);
      // The tries go on for kTriedFrames frames, and until one came to rest for the checks
      // to refuse (a busy machine may keep a few from it).
      bool step = false, refused_by_checks = false;
      for (int steps = 0; steps < kMostSteps;) {
        guest_queue_receive(r, queue_record(4), 0, kBlock);
        if (!(step = !step))
          continue;
        if (ticks_at_refusal < 0) {
          const Settled settled = settle_for_state(r);
          const bool rested = settled.outcome == SettleOutcome::kRested;
          refusals.push_back(rested ? restore_mismatch(r, zeros.data()) : settled.why);
          resume_after_state(false);
          refused_by_checks = refused_by_checks || rested;
          if (refusals.size() >= static_cast<size_t>(kTriedFrames) && refused_by_checks) {
            reads_at_refusal = pad_reads.load();
            ticks_at_refusal = song_ticks.load();
            pad_buttons = kStart;
          }
          continue;
        }
        ++steps;
        guest_queue_send(r, queue_record(3), 0, kBlock);
        const uint16_t buttons = guest::load<uint16_t>(r, kPadRecords);
        guest_queue_receive(r, queue_record(3), 0, kBlock);
        if (steps_to_pause < 0 && (buttons & kStart) != 0) {
          steps_to_pause = steps;
          log.add("pause opened");
        }
        if (steps_to_pause >= 0 && song_ticks.load() > ticks_at_refusal + 3)
          break;
      }
      pad_reads_after = pad_reads.load() - reads_at_refusal;
      ticks_after = song_ticks.load() - ticks_at_refusal;
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    s.expect_log({"pause opened"});
    EXPECT_GE(refusals.size(), static_cast<size_t>(kTriedFrames));
    EXPECT_NE(std::find(refusals.begin(), refusals.end(),
                        "thread record 0x80100000 names another thread in the state, or none"),
              refusals.end())
        << "no try came to rest for the checks to refuse";
    EXPECT_GE(steps_to_pause, 1);
    EXPECT_GE(pad_reads_after, 1);
    EXPECT_GT(ticks_after, 3) << "the song stopped";
  });
}

}  // namespace
}  // namespace zuvududezi

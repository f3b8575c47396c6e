// A process that calls exit() on its main thread ends with its status while the front
// end's other threads work: a guest thread pushing the game's sound to the audio output,
// a thread reporting an error as the program quits. What they use is never destroyed
// under them.

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "audio_device.h"
#include "frontend/audio_output.h"
#include "frontend/message_boxes.h"
#include "platform/testing/eventually.h"
#include "platform/testing/exit_scene.h"
#include "platform/testing/exit_tail.h"
#include "recomp/game_status.h"

namespace {

// What the other thread does, a step each time it is asked, as exit is called.
enum class Work { kPushesSound, kReportsAnErrorAtTheQuit };

struct Row : platform::testing::ExitRow {
  Work work;
};

// The thread takes two more steps once the exit has destroyed every other static (the
// exit's tail holds it for them): a block converted in a destroyed buffer, or an error
// held beside the destroyed ones, faults.
constexpr Row kRows[] = {
    {{"MainThreadWhileAGuestThreadPushesSound", 91}, Work::kPushesSound},
    {{"MainThreadWhileAThreadReportsAnErrorAtTheQuit", 92}, Work::kReportsAnErrorAtTheQuit},
};

// A block of sound, and an error's text, each larger than what the allocator keeps among
// its own pages (see run_row).
constexpr size_t kBlockFrames = 20000;
constexpr size_t kErrorBytes = 70 * 1024;

// What the row's threads share. Each is destroyed trivially, so every thread reads it
// to the process's end.
Row row{};
std::atomic<uint64_t> steps_asked{0};
std::atomic<uint64_t> steps_taken{0};

platform::testing::ExitTail exit_tail __attribute__((init_priority(101)));

void step_on_after_the_statics() {
  steps_asked += 2;
  platform::testing::hold_the_exit_until([] { return steps_taken.load() >= steps_asked.load(); });
}

void step() {
  switch (row.work) {
    case Work::kPushesSound: {
      const std::vector<int16_t> samples = frontend::testing::block(kBlockFrames, 1000, -1000);
      frontend::push_audio_samples(samples.data(), samples.size());
      SDL_ClearQueuedAudio(frontend::audio_device());
      break;
    }
    case Work::kReportsAnErrorAtTheQuit:
      frontend::show_error_box(std::string(kErrorBytes, 'e'));
      break;
  }
}

// Takes a step whenever one is asked for.
void working_thread() {
  for (;;) {
    if (steps_taken.load() == steps_asked.load()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    step();
    steps_taken.fetch_add(1);
  }
}

void run_row() {
  // The conversion buffer and the error's text are each a mapping of their own, which
  // the system takes back once they are freed: a use of a destroyed one faults at once.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);
  if (row.work == Work::kPushesSound)
    frontend::testing::open_paused_device(48000);
  else
    recomp::mark_quit_requested();
  std::thread(working_thread).detach();
  steps_asked = 1;
  if (!platform::testing::eventually([] { return steps_taken.load() == 1; }))
    platform::testing::scene_never_set();
  exit_tail.arm(step_on_after_the_statics);
  std::exit(row.status);
}

class ExitWhileTheFrontEndWorks : public ::testing::TestWithParam<Row> {};

TEST_P(ExitWhileTheFrontEndWorks, EndsTheProcessWithItsStatus) {
  row = GetParam();
  platform::testing::run_exit_scene(run_row, row.status, "the thread never took its first step");
}

INSTANTIATE_TEST_SUITE_P(ProcessExit, ExitWhileTheFrontEndWorks, ::testing::ValuesIn(kRows),
                         platform::testing::ExitRowName());

}  // namespace

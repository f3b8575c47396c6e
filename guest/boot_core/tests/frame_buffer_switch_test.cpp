// The frame-buffer switch while the renderer is slower than the console's: the game's
// scheduler, task ring and swap on real guest threads, with the OS services' VI Thread
// and Gfx Thread, and a renderer that holds one picture back. The scenario runs in a
// child process; its guest thread plays the graphics manager thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include "boot_core/graphics.h"
#include "calls/boot_core.h"
#include "data/boot_core.h"
#include "guest/testing/guest_test.h"
#include "null_renderer.h"
#include "platform/testing/child_process.h"
#include "recomp/runtime.h"
#include "system_library/frame_buffers.h"
#include "system_library/scheduler.h"
#include "system_library/sdk.h"
#include "task_ring.h"
#include "zuvududezi/callbacks.h"
#include "zuvududezi/events.h"
#include "zuvududezi/runtime_hooks.h"
#include "zuvududezi/threads.h"
#include "zuvududezi/video_interface.h"

namespace game {
namespace frame_buffer_switch_test {
namespace {

using guest::addr_t;

constexpr addr_t kIdleEntry = 0x80400000, kScenarioEntry = 0x80400100;
constexpr addr_t kIdleThread = 0x80502000, kIdleStack = 0x805A0000;
constexpr addr_t kScenarioThread = 0x80500000, kScenarioStack = 0x80580000;
constexpr addr_t kTaskDoneThread = 0x80501000, kTaskDoneStack = 0x80590000;
constexpr addr_t kMicrocodeTable = 0x80620000;
constexpr addr_t kFieldBuffers = 0x80610000, kMenuBuffers = 0x80610010;
constexpr uint32_t kA = 0x80300000, kB = 0x80325800, kC = 0x8034B000;

// The display lists of three frames; the renderer only tells them apart.
constexpr addr_t frame_list(int frame) { return 0x80600000 + 0x100 * static_cast<addr_t>(frame); }
constexpr addr_t kHeldList = frame_list(1);

// How many retraces the renderer holds the field's last picture once the switch has
// begun: well past the one retrace the switch waits in any case.
constexpr uint64_t kRetracesHeld = 8;

struct Observed {
  std::mutex mutex;
  std::vector<addr_t> lists;  // in the order the renderer was given them
  std::atomic<uint64_t> release_at{std::numeric_limits<uint64_t>::max()};
  std::atomic<uint32_t> drawn_after_switch{0};
} observed;

bool rendered(addr_t list) {
  std::lock_guard lock(observed.mutex);
  return std::find(observed.lists.begin(), observed.lists.end(), list) != observed.lists.end();
}

// Holds the field's last picture until the VI has gone through kRetracesHeld retraces
// since the switch began, as a renderer busy with its pipelines would.
class SlowRenderer : public recomp::testing::NullRenderer {
 public:
  void submit_graphics_task(const zuvududezi::OSTask* task) override {
    if (task->data_ptr == kHeldList) {
      std::atomic<uint64_t>& counter = zuvududezi::vi_counter();
      for (uint64_t seen = counter.load(); seen < observed.release_at.load(); seen = counter.load())
        counter.wait(seen);
    }
    std::lock_guard lock(observed.mutex);
    observed.lists.push_back(task->data_ptr);
  }
};

void create_renderer(std::unique_ptr<zuvududezi::renderer::RendererContext>& out, uint8_t*,
                     const zuvududezi::WindowHandle*, bool) {
  out = std::make_unique<SlowRenderer>();
}

void submit_frame(guest::Rdram rdram, int frame) { gfx_submit_task(rdram, frame_list(frame), 16, 0, kSubmitFrameEnd); }

// The field draws two frames into its three buffers, the second of which the renderer
// holds; then the game switches to the menu's two buffers, the first of them the one
// that held picture is about to show, and draws the menu's first frame.
void scenario(guest::Rdram rdram, uint32_t) {
  testing::install_task_ring(rdram);
  // What the ring's start-up adds to each record for the scheduler: a graphics task
  // whose answer goes to the task-done thread.
  for (addr_t k = 0; k < kGfxTaskRingSize; ++k) {
    const GfxTaskRecord record(rdram, data::kGfxTaskRing + k * GfxTaskRecord::kSize);
    record.task().type() = zuvududezi::kGraphicsTask;
    record.reply_queue() = data::kGfxReplyQueue;
  }
  data::microcode_table(rdram) = kMicrocodeTable;
  sched_create(rdram, 0, 1);
  call::osCreateThread_recomp(rdram, kTaskDoneThread, 5, call::gfx_task_done_thread.address, 0, kTaskDoneStack, 60);
  call::osStartThread_recomp(rdram, kTaskDoneThread);
  gfx_set_task_done_callback(rdram, call::gfx_swap_to_task_frame_buffer.address);
  for (const auto& [list, buffers] : {std::pair{kFieldBuffers, std::vector<uint32_t>{kA, kB, kC}},
                                      std::pair{kMenuBuffers, std::vector<uint32_t>{kB, kC}}}) {
    for (size_t i = 0; i < buffers.size(); ++i)
      guest::store<uint32_t>(rdram, list + 4 * static_cast<addr_t>(i), buffers[i]);
  }
  gfx_set_frame_buffers(rdram, kFieldBuffers, 3);
  submit_frame(rdram, 0);  // into A
  submit_frame(rdram, 1);  // into B, held
  observed.release_at = zuvududezi::vi_counter().load() + kRetracesHeld;
  gfx_set_frame_buffers(rdram, kMenuBuffers, 2);
  observed.drawn_after_switch = data::drawn_frame_buffer(rdram);
  submit_frame(rdram, 2);
  sdk::pause_self(rdram);
}

// The boot's part: the idle thread starts the scenario's, then idles below every other.
void idle(guest::Rdram rdram, uint32_t) {
  call::osCreateThread_recomp(rdram, kScenarioThread, 4, kScenarioEntry, 0, kScenarioStack, 50);
  call::osStartThread_recomp(rdram, kScenarioThread);
  call::osSetThreadPriority_recomp(rdram, kIdleThread, 0);
  sdk::pause_self(rdram);
}

// Waits, retrace by retrace, until the condition holds; false after a limit only a hang
// reaches.
bool at_a_retrace(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::atomic<uint64_t>& counter = zuvududezi::vi_counter();
  for (uint64_t seen = counter.load(); !condition(); seen = counter.load()) {
    if (std::chrono::steady_clock::now() > end)
      return false;
    counter.wait(seen);
  }
  return true;
}

class FrameBufferSwitchTest : public guest::testing::GuestTest {};

// At the program's own retrace rate, and at the raised one the game's long tests run at,
// where the video interface waits for the guest to take each retrace.
TEST_F(FrameBufferSwitchTest, ASwitchWhileAPictureIsInFlightDrawsIntoABufferTheScreenLeaves) {
  for (const uint32_t rate : {zuvududezi::kDefaultRetraceRate, 10 * zuvududezi::kDefaultRetraceRate}) {
    SCOPED_TRACE(::testing::Message() << rate << " retraces a second");
    EXPECT_CHILD_OK([&] {
      zuvududezi::register_service_callbacks({}, {create_renderer, nullptr}, {}, {}, {}, {}, {}, {});
      zuvududezi::register_runtime_hooks({nullptr, [] { return true; }, recomp::run_guest_thread_entry});
      ASSERT_TRUE(zuvududezi::set_retrace_rate(rate));
      recomp::overlays::replace_function(kIdleEntry, guest::entry<&idle>);
      recomp::overlays::replace_function(kScenarioEntry, guest::entry<&scenario>);
      zuvududezi::mark_game_thread();
      zuvududezi::start_event_threads(rdram, zuvududezi::WindowHandle{nullptr, ~uint64_t{0}});
      zuvududezi::guest_thread_create(rdram, kIdleThread, 1, kIdleEntry, 0, kIdleStack, 60);
      zuvududezi::guest_thread_start(rdram, kIdleThread);

      // The menu's first frame reaches the renderer after the field's two, and the
      // screen goes on to show it.
      ASSERT_TRUE(at_a_retrace([] { return rendered(frame_list(2)); }))
          << "the menu's first frame never reached the renderer: the scheduler waits for its buffer to leave the "
             "screen";
      {
        std::lock_guard lock(observed.mutex);
        EXPECT_EQ(observed.lists, (std::vector<addr_t>{frame_list(0), frame_list(1), frame_list(2)}));
      }
      EXPECT_EQ(observed.drawn_after_switch, kC);
      EXPECT_TRUE(at_a_retrace([] { return zuvududezi::vi_current_framebuffer() == kC; }));
    });
  }
}

}  // namespace
}  // namespace frame_buffer_switch_test
}  // namespace game

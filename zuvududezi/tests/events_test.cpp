// The event threads with a renderer of the test's own, RSP task routing, the
// renderer's start-up errors and the callback registry's error paths.

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "os_fixture.h"
#include "platform/error_report.h"
#include "platform/testing/eventually.h"
#include "platform/testing/thread_state.h"
#include "recomp/state_bounds.h"
#include "zuvududezi/callbacks.h"
#include "zuvududezi/events.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/renderer_actions.h"
#include "zuvududezi/restored_state.h"
#include "zuvududezi/threads.h"
#include "zuvududezi/video_interface.h"

namespace zuvududezi {
namespace {

using namespace zuvududezi::testing;
using renderer::GraphicsConfig;

// What the fake renderer was asked, read by the test thread.
struct FakeRendererState {
  bool ready = true;
  int setup_result = 0;
  int api = 2;
  bool accept_config = false;
  std::mutex mutex;
  std::vector<OSTask> tasks;
  std::vector<std::pair<GraphicsConfig, GraphicsConfig>> config_changes;
  std::vector<std::string> served;  // "task", "restored" and "finished", in the order served
  std::atomic<int> game_started{0};
  std::atomic<int> presents{0};
  std::atomic<int> teardowns{0};
  std::atomic<int> init_rsp{0};
  std::atomic<int> graphics_initialised{0};
  std::atomic<OSTask*> rsp_task{nullptr};
  bool rsp_result = true;
  bool dumping = false;
  // While set, the renderer stays in its read of a graphics task.
  std::atomic<bool> hold_reading{false};
  std::atomic<bool> reading{false};
  // While set, the renderer stays in its finishing of the work on guest memory, and
  // with quit_when_finishing the program quits as it begins it.
  std::atomic<bool> hold_finishing{false};
  std::atomic<bool> quit_when_finishing{false};
  // While set, the renderer stays in its present of a screen update.
  std::atomic<bool> hold_presenting{false};
  std::atomic<bool> presenting{false};
};
FakeRendererState fake;

class FakeRenderer : public renderer::RendererContext {
 public:
  bool is_ready() override { return fake.ready; }
  uint32_t setup_result() override { return fake.setup_result; }
  uint32_t active_graphics_api() override { return fake.api; }
  bool apply_config(const GraphicsConfig& accepted, const GraphicsConfig& next) override {
    std::lock_guard lock(fake.mutex);
    fake.config_changes.emplace_back(accepted, next);
    return fake.accept_config;
  }
  void on_game_started() override { ++fake.game_started; }
  void submit_graphics_task(const OSTask* task) override {
    fake.reading = true;
    while (fake.hold_reading.load())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::lock_guard lock(fake.mutex);
    fake.tasks.push_back(*task);
    fake.served.push_back("task");
    fake.reading = false;
  }
  void on_state_restored() override {
    std::lock_guard lock(fake.mutex);
    fake.served.push_back("restored");
  }
  void finish_memory_work() override {
    if (fake.quit_when_finishing.load())
      exit_flag = true;
    while (fake.hold_finishing.load())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::lock_guard lock(fake.mutex);
    fake.served.push_back("finished");
  }
  void present_vi_frame() override {
    fake.presenting = true;
    while (fake.hold_presenting.load())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++fake.presents;
  }
  void teardown() override { ++fake.teardowns; }
  uint32_t display_refresh_rate() override { return 75; }
  uint64_t present_count() override { return 0x1234; }
  float resolution_scale() override { return 3.0f; }
  bool load_texture_pack(const std::filesystem::path& path) override { return path == "/packs/good"; }
  void clear_texture_packs() override {}
  bool start_texture_dump(const std::filesystem::path&) override { return fake.dumping = true; }
  void stop_texture_dump() override { fake.dumping = false; }
  renderer::TextureDumpStatus texture_dump_status() override { return {1, 2, 3, fake.dumping}; }
};

void install_renderer() {
  RspExecutionSet rsp{[] { ++fake.init_rsp; },
                      [](uint8_t*, OSTask* task) {
                        fake.rsp_task = task;
                        return fake.rsp_result;
                      }};
  RendererCallbackSet renderer{[](std::unique_ptr<renderer::RendererContext>& out, uint8_t*, const WindowHandle*,
                                  bool) { out = std::make_unique<FakeRenderer>(); },
                               nullptr};
  EventCallbackSet events{nullptr, [] { ++fake.graphics_initialised; }};
  register_service_callbacks(rsp, renderer, {}, {}, {}, events, {}, {});
  install_hooks();
}

constexpr WindowHandle kWindow{nullptr, ~0ull};

TEST(StartupErrors, EachSetupResultHasItsReport) {
  struct Case {
    int result, api;
    const char* report;
  };
  const char* drivers = "\nPlease make sure your GPU drivers and your OS are up to date.";
  const Case cases[] = {
      {1, 0, "Failed to load dynamic libraries. Make sure the DLLs are next to the recomp executable."},
      {2, 1, "D3D12 is not supported on this platform. Please select a different graphics API."},
      {3, 2, "Unable to initialize Vulkan."},
      {4, 2, "Unable to find compatible graphics device."},
      {5, 2, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    const platform::testing::ChildResult child = platform::testing::run_in_child([&] {
      fake.ready = false;
      fake.setup_result = c.result;
      fake.api = c.api;
      install_renderer();
      start_event_threads(test_rdram(), kWindow);
    });
    EXPECT_EQ(child.exit_code, 1);
    EXPECT_NE(child.err.find("Failed to initialize the renderer\n"), std::string::npos) << child.err;
    if (c.report == nullptr) {
      EXPECT_EQ(child.err.find("An error has been encountered on startup"), std::string::npos) << child.err;
      continue;
    }
    std::string expected = std::string("An error has been encountered on startup: ") + c.report;
    if (c.result >= 3)
      expected += drivers;
    EXPECT_NE(child.err.find(expected + "\n"), std::string::npos) << child.err;
  }
  EXPECT_EQ(graphics_api_name(3), "Metal");
  EXPECT_EQ(graphics_api_name(7), "[Unknown graphics API]");
}

TEST(CallbackRegistry, MissingRendererFactoryIsFatal) {
  expect_fatal([] { renderer::create_render_context(test_rdram(), kWindow, false); },
               "[Error] The mandatory render callback `create_render_context` was not registered\n"
               "Exiting with exit status '1'. Function create_render_context, at file "
               "zuvududezi/src/renderer_context.cpp:");
}

std::vector<std::string> shown;

TEST(CallbackRegistry, ErrorReportsReachTheMessageCallback) {
  const platform::testing::ChildResult child = platform::testing::run_in_child([] {
    platform::report_error_message("before");
    register_service_callbacks({}, {}, {}, {}, {}, {},
                               ErrorCallbackSet{[](const char* text) { shown.push_back(text); }}, {});
    platform::report_error_message("after");
    EXPECT_EQ(shown, (std::vector<std::string>{"after"}));
  });
  EXPECT_EQ(child.exit_code, 0) << child.err;
  EXPECT_EQ(child.err, "before\nafter\n");
}

uint32_t write_task(uint8_t* rdram, uint32_t address, uint32_t type) {
  for (uint32_t i = 0; i < 16; ++i)
    guest::store<uint32_t>(rdram, address + 4 * i, 0x100 * i);
  guest::store<uint32_t>(rdram, address, type);
  return address;
}

// Delivers what the event threads posted and returns the messages the queue holds.
std::vector<uint32_t> take_messages(uint8_t* rdram, uint32_t queue, size_t expected) {
  std::vector<uint32_t> messages;
  const uint32_t out = 0x80130000;
  wait_until([&] {
    deliver_host_messages(rdram);
    while (guest_queue_receive(rdram, queue, out, 0) == 0)
      messages.push_back(guest::load<uint32_t>(rdram, out));
    return messages.size() >= expected;
  });
  return messages;
}

TEST(EventThreads, TasksConfigurationAndTexturePacksReachTheirThreads) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    install_renderer();
    mark_game_thread();
    const uint32_t q = make_queue(rdram, 0, 8).address();
    register_event_message(kEventSp, q, 0x4);
    register_event_message(kEventDp, q, 0x9);
    register_event_message(7, q, 0x7);  // not an event that carries a message
    start_event_threads(rdram, kWindow);
    EXPECT_EQ(fake.init_rsp.load(), 1);
    EXPECT_EQ(fake.graphics_initialised.load(), 1);
    // The VI Thread runs: its rate is fixed now.
    EXPECT_FALSE(set_retrace_rate(2 * kDefaultRetraceRate));
    EXPECT_EQ(retrace_rate(), kDefaultRetraceRate);

    // A graphics task: SP done before it runs, DP done after, on the renderer only.
    dispatch_rsp_task(rdram, write_task(rdram, 0x80170000, kGraphicsTask));
    EXPECT_EQ(take_messages(rdram, q, 2), (std::vector<uint32_t>{0x4, 0x9}));
    {
      std::lock_guard lock(fake.mutex);
      ASSERT_EQ(fake.tasks.size(), 1u);
      EXPECT_EQ(fake.tasks[0].data_ptr, 0xC00u);
    }
    EXPECT_EQ(fake.rsp_task.load(), nullptr);
    EXPECT_EQ(fake.game_started.load(), 0);

    // An audio task: on the SP Task Thread, in place in guest memory.
    dispatch_rsp_task(rdram, write_task(rdram, 0x80170040, kAudioTask));
    EXPECT_EQ(take_messages(rdram, q, 1), (std::vector<uint32_t>{0x4}));
    EXPECT_EQ(reinterpret_cast<uint8_t*>(fake.rsp_task.load()), guest_address_to_host(rdram, 0x80170040));

    // The first graphics task after the game started announces it, once.
    started_flag = true;
    for (int i = 0; i < 2; ++i)
      dispatch_rsp_task(rdram, write_task(rdram, 0x80170000, kGraphicsTask));
    EXPECT_EQ(take_messages(rdram, q, 4).size(), 4u);
    EXPECT_EQ(fake.game_started.load(), 1);

    // A refused configuration leaves the accepted copy as it was.
    GraphicsConfig config = current_graphics_config();
    config.antialiasing = renderer::Antialiasing::MSAA4X;
    store_graphics_config(config);
    config.texture_filtering = renderer::TextureFiltering::Linear;
    store_graphics_config(config);
    ASSERT_TRUE(wait_until([] {
      std::lock_guard lock(fake.mutex);
      return fake.config_changes.size() == 2;
    }));
    {
      std::lock_guard lock(fake.mutex);
      EXPECT_EQ(fake.config_changes[1].first, GraphicsConfig{});
      EXPECT_EQ(fake.config_changes[1].second, config);
    }

    request_texture_pack_load("/packs/good");
    ASSERT_TRUE(wait_until([] { return query_pack_loaded(); }));
    request_texture_pack_clear();
    ASSERT_TRUE(wait_until([] { return !query_pack_loaded(); }));
    request_texture_dump_start("/dumps");
    ASSERT_TRUE(wait_until([] { return query_dumping_active(); }));
    EXPECT_EQ(query_texture_dump_status().third_counter, 3u);

    // The VI Thread's screen updates are presented and the renderer's values published.
    ASSERT_TRUE(wait_until([] { return fake.presents.load() > 0 && query_display_rate() == 75; }));
    EXPECT_EQ(query_presenter_value(), 0x1234u);
    EXPECT_EQ(query_resolution_scale(), 3.0f);
    EXPECT_EQ(query_target_rate(30), 30u);
    config.refresh_rate = renderer::RefreshRate::Display;
    store_graphics_config(config);
    EXPECT_EQ(query_target_rate(30), 75u);
    config.refresh_rate = renderer::RefreshRate::Manual;
    config.refresh_rate_target = 90;
    store_graphics_config(config);
    EXPECT_EQ(query_target_rate(30), 90u);

    exit_flag = true;
    release_gfx_teardown();
    join_event_threads();
    EXPECT_EQ(fake.teardowns.load(), 1);
  });
}

// The guest hears that a graphics task is done before the renderer reads its list, and
// frees what the list names a few frames on: the task stays unread, which the VI
// Thread waits for before its retraces, until the renderer has read it to its end.
TEST(EventThreads, AGraphicsTaskStaysUnreadUntilTheRendererHasReadItsList) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    install_renderer();
    mark_game_thread();
    const uint32_t q = make_queue(rdram, 0, 8).address();
    register_event_message(kEventSp, q, 0x4);
    start_event_threads(rdram, kWindow);
    EXPECT_TRUE(wait_graphics_tasks_read(std::chrono::steady_clock::now())) << "none handed over yet";

    fake.hold_reading = true;
    dispatch_rsp_task(rdram, write_task(rdram, 0x80170000, kGraphicsTask));
    EXPECT_EQ(take_messages(rdram, q, 1), (std::vector<uint32_t>{0x4})) << "SP done comes before the read";
    ASSERT_TRUE(wait_until([] { return fake.reading.load(); }));
    EXPECT_FALSE(wait_graphics_tasks_read(std::chrono::steady_clock::now() + std::chrono::milliseconds(20)));
    // An audio task is no graphics list: it leaves the count alone.
    dispatch_rsp_task(rdram, write_task(rdram, 0x80170040, kAudioTask));
    EXPECT_EQ(take_messages(rdram, q, 1), (std::vector<uint32_t>{0x4}));
    EXPECT_FALSE(wait_graphics_tasks_read(std::chrono::steady_clock::now() + std::chrono::milliseconds(20)));

    fake.hold_reading = false;
    EXPECT_TRUE(wait_graphics_tasks_read(std::chrono::steady_clock::now() + std::chrono::seconds(120)));
    {
      std::lock_guard lock(fake.mutex);
      EXPECT_EQ(fake.tasks.size(), 1u);
    }

    exit_flag = true;
    release_gfx_teardown();
    join_event_threads();
  });
}

// A save state's load reaches the renderer in its order among the graphics tasks: after
// the one handed over before it (still being read here), before the one after it.
TEST(EventThreads, ALoadReachesTheRendererBetweenTheTasksAroundIt) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    install_renderer();
    mark_game_thread();
    start_event_threads(rdram, kWindow);
    fake.hold_reading = true;
    dispatch_rsp_task(rdram, write_task(rdram, 0x80170000, kGraphicsTask));
    ASSERT_TRUE(wait_until([] { return fake.reading.load(); }));
    adopt_restored_threads(rdram);
    dispatch_rsp_task(rdram, write_task(rdram, 0x80170080, kGraphicsTask));
    fake.hold_reading = false;
    ASSERT_TRUE(wait_graphics_tasks_read(std::chrono::steady_clock::now() + std::chrono::seconds(120)));
    {
      std::lock_guard lock(fake.mutex);
      EXPECT_EQ(fake.served, (std::vector<std::string>{"task", "restored", "task"}));
    }

    exit_flag = true;
    release_gfx_teardown();
    join_event_threads();
  });
}

// A state is taken or replaced only once the renderer is done with guest memory: a wait
// for it ends once the renderer has finished the work handed over before it was asked,
// and not while the renderer is still at it. A wait that ends first leaves the answer to
// come to the next, which asks nothing more of the renderer (the task handed meanwhile is
// not waited for); the wait after the answer asks anew.
TEST(EventThreads, TheWaitForTheRenderersMemoryWorkEndsOnceItsWorkBeforeTheAskIsDone) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    install_renderer();
    mark_game_thread();
    start_event_threads(rdram, kWindow);
    fake.hold_finishing = true;
    std::shared_ptr<MemoryWorkDone> answer;
    int looks = 0;
    EXPECT_FALSE(wait_renderer_memory_work(answer, [&] { return ++looks < 3; }));
    EXPECT_EQ(looks, 3);
    EXPECT_TRUE(answer) << "the answer to come is let go";
    dispatch_rsp_task(rdram, write_task(rdram, 0x80170000, kGraphicsTask));
    fake.hold_finishing = false;
    const auto hang = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    const auto before_hang = [&] { return std::chrono::steady_clock::now() < hang; };
    EXPECT_TRUE(wait_renderer_memory_work(answer, before_hang));
    EXPECT_FALSE(answer);
    ASSERT_TRUE(wait_graphics_tasks_read(hang));
    {
      std::lock_guard lock(fake.mutex);
      EXPECT_EQ(fake.served, (std::vector<std::string>{"finished", "task"}));
    }
    EXPECT_TRUE(wait_renderer_memory_work(answer, before_hang));
    {
      std::lock_guard lock(fake.mutex);
      EXPECT_EQ(fake.served, (std::vector<std::string>{"finished", "task", "finished"}));
    }

    exit_flag = true;
    release_gfx_teardown();
    join_event_threads();
  });
}

// A try where the renderer lags, at the VI Thread's own retraces: while a graphics
// task's list is unread, which holds each retrace back for up to kLongestGuestHold, it
// ends not at rest within its time of a few game steps, not after its retraces (which
// came ten a second, and the try took seconds); while the renderer still works on guest
// memory, within its time too; at rest once the renderer is done; and cut short by a
// quit that comes while the renderer is at it, as the VI Thread's retraces end.
TEST(EventThreads, ATryWhereTheRendererLagsEndsWithinItsTimeAndNoLaterThanTheQuit) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    install_renderer();
    mark_game_thread();
    start_event_threads(rdram, kWindow);
    constexpr std::chrono::milliseconds kGameStep{25};
    fake.hold_reading = true;
    dispatch_rsp_task(rdram, write_task(rdram, 0x80170000, kGraphicsTask));
    ASSERT_TRUE(wait_until([] { return fake.reading.load(); }));
    const uint64_t before = retraces_run();
    const Settled unread = settle_for_state(rdram, kGameStep);
    resume_after_state(false);
    EXPECT_EQ(unread.outcome, SettleOutcome::kNeverRests);
    EXPECT_EQ(unread.why, "the host has work or messages for the guest under way");
    EXPECT_LT(retraces_run() - before, recomp::kSettleRetraces) << "the retraces held back paced the try";
    fake.hold_reading = false;
    ASSERT_TRUE(wait_graphics_tasks_read(std::chrono::steady_clock::now() + std::chrono::seconds(120)));
    fake.hold_finishing = true;
    const Settled drawing = settle_for_state(rdram);
    resume_after_state(false);
    EXPECT_EQ(drawing.outcome, SettleOutcome::kNeverRests);
    EXPECT_EQ(drawing.why, "the renderer's work on guest memory is under way");
    fake.hold_finishing = false;
    const Settled done = settle_for_state(rdram, kGameStep);
    resume_after_state(false);
    EXPECT_EQ(done.outcome, SettleOutcome::kRested) << done.why;
    fake.hold_finishing = true;
    fake.quit_when_finishing = true;
    const Settled quit = settle_for_state(rdram);
    resume_after_state(false);
    EXPECT_EQ(quit.outcome, SettleOutcome::kQuits) << quit.why;

    fake.hold_finishing = false;
    release_gfx_teardown();
    join_event_threads();
  });
}

// A try waits out a screen update being served, which may wait on the driver for long,
// within its time at most, and no longer than a quit that comes meanwhile.
TEST(EventThreads, ATryWaitsOutAScreenUpdateWithinItsTimeAndNoLongerThanTheQuit) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    install_renderer();
    mark_game_thread();
    fake.hold_presenting = true;
    start_event_threads(rdram, kWindow);
    ASSERT_TRUE(wait_until([] { return fake.presenting.load(); }));
    const uint64_t before = retraces_run();
    const Settled busy = settle_for_state(rdram, std::chrono::milliseconds(5));
    resume_after_state(false);
    EXPECT_EQ(busy.outcome, SettleOutcome::kNeverRests);
    EXPECT_EQ(busy.why, "a screen update is under way");
    EXPECT_LT(retraces_run() - before, recomp::kSettleRetraces) << "the retraces, not the try's time, ended it";
    // The quit comes at the first retrace of the next try.
    const uint64_t quit_at = retraces_run() + 1;
    std::thread quitter([quit_at] {
      while (retraces_run() < quit_at)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      exit_flag = true;
    });
    const Settled quit = settle_for_state(rdram);
    resume_after_state(false);
    quitter.join();
    EXPECT_EQ(quit.outcome, SettleOutcome::kQuits) << quit.why;

    fake.hold_presenting = false;
    release_gfx_teardown();
    join_event_threads();
  });
}

TEST(EventThreads, AFailedRspTaskEndsTheProcess) {
  expect_fatal(
      [] {
        uint8_t* rdram = test_rdram();
        fake.rsp_result = false;
        install_renderer();
        start_event_threads(rdram, kWindow);
        dispatch_rsp_task(rdram, write_task(rdram, 0x80170040, kAudioTask));
        std::this_thread::sleep_for(std::chrono::seconds(30));
      },
      "Failed to execute task type: 2\nExiting with exit status '1'. Function task_thread_func, at file "
      "zuvududezi/src/events.cpp:");
}

// An exit called while the event threads wait for work (the Gfx Thread for an action,
// the SP Task Thread for a task, the VI Thread for its next retrace) ends the process
// with its status: it waits for none of them and destroys nothing they wait on.
TEST(EventThreads, AnExitWhileTheyWaitForWorkEndsWithItsStatus) {
  constexpr int kStatus = 47;
  const platform::testing::ChildResult child = platform::testing::run_in_child(
      [] {
        install_renderer();
        start_event_threads(test_rdram(), kWindow);
        if (!platform::testing::wait_until_threads_parked("Gfx Thread") ||
            !platform::testing::wait_until_threads_parked("SP Task Thread"))
          std::_Exit(2);
        std::exit(kStatus);
      },
      platform::testing::kHangDeadline);
  ASSERT_NE(child.exit_code, 2) << "the event threads never waited for work\n" << child.err;
  platform::testing::expect_ended_with(child, kStatus);
}

}  // namespace
}  // namespace zuvududezi

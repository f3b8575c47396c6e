// The SI manager thread with the game's devices, on real guest threads: the front end's
// input reaching the game-status pad words through the OS services' controller
// services, rumble requests reaching the front end's rumble callback, controllers and
// rumble paks present and absent, and the manager's own rules (handler counts, the
// retrace walk, stop and restart). Each scenario runs in a child process; the test's
// guest thread plays the main thread and the scheduler's retrace.

#include "boot_core/si_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "boot_core/input.h"
#include "boot_core_testing/game_data.h"
#include "data/boot_core.h"
#include "data/game_data.h"
#include "game_data/game_status.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "recomp/runtime.h"
#include "system_library/scheduler.h"
#include "system_library/sdk.h"
#include "system_library/si_devices.h"
#include "system_library_testing/si_device_data.h"
#include "zuvududezi/callbacks.h"
#include "zuvududezi/runtime_hooks.h"
#include "zuvududezi/threads.h"

namespace game {
namespace si_manager_test {
namespace {

using guest::addr_t;

constexpr addr_t kScenarioEntry = 0x80400000;
constexpr addr_t kScenarioThread = 0x80500000;
constexpr addr_t kScenarioStack = 0x80580000;

// The front end as the OS services see it: one pad whose state the scenario sets per
// frame, and a log of polls and rumble switches.
struct FrontEnd {
  static inline uint64_t description = 1 | (uint64_t{1} << 32);  // a standard controller, accessory in
  static inline std::atomic<uint16_t> buttons{0};
  static inline std::atomic<float> x{0}, y{0};
  static inline std::mutex mutex;
  static inline std::vector<std::string> events;

  static void log(std::string event) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(event));
  }
  static void install() {
    zuvududezi::InputCallbackSet input{
        [] { log("poll"); },
        [](int index, uint16_t& b, float& px, float& py) {
          if (index != 0 || static_cast<uint32_t>(description) == 0)
            return false;
          b = buttons;
          px = x;
          py = y;
          return true;
        },
        [](uint32_t channel, bool on) { log("rumble " + std::to_string(channel) + (on ? " on" : " off")); },
        [](int index) { return index == 0 ? description : uint64_t{0}; }};
    zuvududezi::register_service_callbacks({}, {}, {}, input, {}, {}, {}, {});
  }
};

// The scenario's guest thread runs this, then raises `done` and parks.
std::function<void(guest::Rdram)> scenario_body;
std::atomic<bool> scenario_done{false};

void scenario_entry(guest::Rdram rdram, uint32_t) {
  scenario_body(rdram);
  scenario_done = true;
  sdk::pause_self(rdram);
}

class SiManagerTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    status = test_data::install_game_status(rdram);
    test_data::install_si_device_data(rdram);
    data::si_devices(rdram) = 0;
    scheduler(rdram).clients() = 0;
    scheduler(rdram).retrace_message().type() = kSchedRetrace;
  }

  // Starts the scenario's thread (priority 10, as the main thread) and waits for it.
  void run(std::function<void(guest::Rdram)> body) {
    scenario_body = std::move(body);
    FrontEnd::install();
    zuvududezi::register_runtime_hooks({nullptr, nullptr, recomp::run_guest_thread_entry});
    recomp::overlays::replace_function(kScenarioEntry, guest::entry<&scenario_entry>);
    zuvududezi::mark_game_thread();
    zuvududezi::guest_thread_create(rdram, kScenarioThread, 1, kScenarioEntry, 0, kScenarioStack, 10);
    zuvududezi::guest_thread_start(rdram, kScenarioThread);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!scenario_done && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(scenario_done);
  }

  // One retrace tick to every scheduler client; the SI manager, of higher priority,
  // serves it before this returns.
  static void retrace(guest::Rdram rdram) { sched_broadcast(rdram, scheduler(rdram).retrace_message()); }

  // The main thread's start-up of the devices and the input, as the game does it.
  static void start_input(guest::Rdram rdram) {
    game_status(rdram).controller_bits() = static_cast<uint8_t>(controllers_init(rdram));
    init_input(rdram);
    for (int32_t i = 0; i < 4; ++i) {
      game_status(rdram).repeat_delay(i) = 12;
      game_status(rdram).repeat_interval(i) = 3;
    }
    init_vibration(rdram);
  }

  static std::vector<std::string> events_after(size_t first) {
    std::lock_guard lock(FrontEnd::mutex);
    return {FrontEnd::events.begin() + static_cast<std::ptrdiff_t>(first), FrontEnd::events.end()};
  }

  GameStatusRecord status{nullptr, 0};
};

// What one frame step leaves in the game-status pad words.
struct PadWords {
  uint32_t held, pressed, repeat;
  int8_t stick_x, stick_y;
  bool operator==(const PadWords&) const = default;
};
std::ostream& operator<<(std::ostream& out, const PadWords& w) {
  return out << std::hex << "{" << w.held << " " << w.pressed << " " << w.repeat << " " << std::dec << int{w.stick_x}
             << " " << int{w.stick_y} << "}";
}

// The front end's pad per frame, and the words the game must see: the runtime scales
// the stick by 127 (truncating), the game's dead zone takes 4.
struct FrameInput {
  uint16_t buttons;
  float x, y;
  PadWords expected;
};
const FrameInput kFrames[] = {
    {0x8000, 0.5f, 0.0f, {0x8000 | kStickRight, 0x8000 | kStickRight, 0x8000 | kStickRight, 59, 0}},
    {0x8000, 0.5f, 0.0f, {0x8000 | kStickRight, 0, 0, 59, 0}},
    {0x0000, -1.0f, 0.3f, {kStickLeft | kStickUp, kStickLeft | kStickUp, kStickLeft | kStickUp, -123, 34}},
    {0x4010, 0.02f, -0.26f, {0x4010, 0x4010, 0x4010, 0, -29}},
    {0x0000, 0.0f, 0.0f, {0, 0, 0, 0, 0}},
};

PadWords pad_words(GameStatusRecord status) {
  return {status.buttons_held(0), status.buttons_pressed(0), status.buttons_repeat(0), status.stick_x(0),
          status.stick_y(0)};
}

TEST_F(SiManagerTest, ThePadReachesTheGameStatusWordsAndRumbleRunsOnThePak) {
  EXPECT_CHILD_OK([&] {
    std::vector<PadWords> seen;
    size_t rumble_from = 0;
    run([&](guest::Rdram rdram) {
      start_input(rdram);
      for (const FrameInput& frame : kFrames) {
        FrontEnd::buttons = frame.buttons;
        FrontEnd::x = frame.x;
        FrontEnd::y = frame.y;
        retrace(rdram);
        update_controller_input(rdram);
        update_input_idle_timer(rdram);
        seen.push_back(pad_words(game_status(rdram)));
      }
      rumble_from = events_after(0).size();
      request_vibration(rdram, 128, 8);
      for (int i = 0; i < 12; ++i)
        retrace(rdram);
    });
    EXPECT_EQ(status.controller_bits(), 1);
    EXPECT_EQ(data::controllers_found(rdram), 1u);
    ASSERT_EQ(seen.size(), std::size(kFrames));
    for (size_t i = 0; i < seen.size(); ++i)
      EXPECT_EQ(seen[i], kFrames[i].expected) << "frame " << i;

    // Every tick polls the pads before the rumble service switches the motor: half
    // strength alternates for eight retraces (the accumulator starts at 0, so the first
    // is off), then three retraces switch it off and the fourth makes no call.
    std::vector<std::string> expected;
    const std::string motor = "01010101000";
    for (size_t i = 0; i < 12; ++i) {
      expected.push_back("poll");
      if (i < motor.size())
        expected.push_back(motor[i] == '1' ? "rumble 0 on" : "rumble 0 off");
    }
    EXPECT_EQ(events_after(rumble_from), expected);
  });
}

TEST_F(SiManagerTest, AVibrationLastsAtMostTwiceTheIdleTimeLeftAndNeverDuringADemo) {
  struct Case {
    uint16_t idle_left;
    uint8_t demo;
    int32_t duration;
    int on_retraces;
  } cases[] = {{20, 0, 100, 40}, {300, 0, 100, 100}, {0, 0, 100, 0}, {300, 1, 100, 0}};
  for (const Case& c : cases) {
    EXPECT_CHILD_OK([&] {
      size_t from = 0;
      run([&](guest::Rdram rdram) {
        start_input(rdram);
        from = events_after(0).size();
        data::input_idle_countdown(rdram) = c.idle_left;
        game_status(rdram).demo_state() = c.demo;
        request_vibration(rdram, 256, c.duration);
        for (int i = 0; i < 110; ++i)
          retrace(rdram);
      });
      int on = 0, off = 0;
      for (const std::string& event : events_after(from)) {
        on += event == "rumble 0 on" ? 1 : 0;
        off += event == "rumble 0 off" ? 1 : 0;
      }
      EXPECT_EQ(on, c.on_retraces) << c.idle_left;
      EXPECT_EQ(off, c.on_retraces > 0 ? 3 : 0) << c.idle_left;
    });
  }
}

int32_t failed_probes = 0;
void absent_pak(uint8_t*, recomp_context* ctx) {
  ++failed_probes;
  ctx->r2 = 1;
}

TEST_F(SiManagerTest, WithoutARumblePakRequestsAreDroppedAndThePakIsProbedEveryPeriod) {
  EXPECT_CHILD_OK([&] {
    recomp::overlays::replace_function(0x80067F44, absent_pak);  // the pak never answers
    std::vector<PadWords> seen;
    run([&](guest::Rdram rdram) {
      start_input(rdram);
      FrontEnd::buttons = 0x0020;
      retrace(rdram);
      update_controller_input(rdram);
      update_input_idle_timer(rdram);
      seen.push_back(pad_words(game_status(rdram)));
      failed_probes = 0;
      request_vibration(rdram, 256, 50);
      EXPECT_EQ(failed_probes, 1);  // the request's own probe
      for (int i = 0; i < 61; ++i)
        retrace(rdram);
    });
    EXPECT_EQ(seen[0], (PadWords{0x20, 0x20, 0x20, 0, 0}));
    // Counter 0 was probed at the first tick; then at counters 30 and 60.
    EXPECT_EQ(failed_probes, 3);
    for (const std::string& event : events_after(0))
      EXPECT_EQ(event.rfind("rumble", 0), std::string::npos) << event;
    EXPECT_EQ(rumble_states(rdram, 0).pak_state(), 0);
  });
}

TEST_F(SiManagerTest, AbsentControllersAndOtherDevicesLeaveThePadWordsAlone) {
  for (const uint64_t description : {uint64_t{0}, uint64_t{2}}) {
    EXPECT_CHILD_OK([&] {
      FrontEnd::description = description;
      run([&](guest::Rdram rdram) {
        start_input(rdram);
        FrontEnd::buttons = 0xFFFF;
        FrontEnd::x = 1.0f;
        for (int i = 0; i < 3; ++i) {
          retrace(rdram);
          update_controller_input(rdram);
        }
      });
      EXPECT_EQ(status.controller_bits(), 0);
      EXPECT_EQ(data::controllers_found(rdram), 0u);
      EXPECT_EQ(pad_words(status), (PadWords{0, 0, 0, 0, 0}));
    });
  }
}

// Test devices: retrace handlers that count their calls and return their index's
// result, and a request handler that answers with its argument plus one.
std::atomic<int> ticks[3];
template <int I, int32_t Result>
void counting_retrace(uint8_t*, recomp_context* ctx) {
  ++ticks[I];
  ctx->r2 = Result;
}
void plus_one(uint8_t* rdram, recomp_context* ctx) {
  ctx->r2 = static_cast<int32_t>(SiRequest(rdram, static_cast<uint32_t>(ctx->r4)).argument() + 1);
}

TEST_F(SiManagerTest, TheManagerWalksItsDevicesAndServesRequestsByTheirHandlerCounts) {
  EXPECT_CHILD_OK([&] {
    const addr_t handlers[3] = {0x80410000, 0x80410010, 0x80410020};
    recomp::overlays::replace_function(handlers[0], counting_retrace<0, 0>);
    recomp::overlays::replace_function(handlers[1], counting_retrace<1, 1>);
    recomp::overlays::replace_function(handlers[2], counting_retrace<2, 0>);
    recomp::overlays::replace_function(0x80410100, plus_one);
    for (int i = 0; i < 3; ++i) {
      const addr_t table = 0x80420000 + 0x20 * static_cast<addr_t>(i);
      guest::store<uint32_t>(rdram, table, handlers[i]);
      guest::store<uint32_t>(rdram, table + 4, 0x80410100);
      guest::store<uint32_t>(rdram, table + 8, 0);
      const SiDevice device(rdram, 0x80430000 + 0x10 * static_cast<addr_t>(i));
      device.handlers() = table;
      device.code() = static_cast<uint16_t>(0x0A00 + 0x100 * i);
    }
    uint32_t answered = 0, untouched = 0, unknown = 0;
    int ticks_while_stopped = -1;
    run([&](guest::Rdram rdram) {
      si_manager_init(rdram);
      for (int i = 0; i < 3; ++i)
        si_register_device(rdram, SiDevice(rdram, 0x80430000 + 0x10 * static_cast<addr_t>(i)));
      retrace(rdram);
      retrace(rdram);
      answered = si_request(rdram, 0x0B01, 41);

      // A request past the handler count is answered without its result being written.
      const sdk::CompletionQueue reply(rdram);
      guest::Frame frame(rdram);
      const SiRequest request = frame.alloc<SiRequest>();
      request.code() = 0x0B02;
      request.reply_queue() = reply.address();
      request.result() = 0xDEADBEEF;
      call::osSendMessage_recomp(rdram, data::kSiRequestQueue, request.address(), sdk::kBlock);
      reply.wait();
      untouched = request.result();
      // So is a request for a device that is not listed.
      request.code() = 0x3F01;
      call::osSendMessage_recomp(rdram, data::kSiRequestQueue, request.address(), sdk::kBlock);
      reply.wait();
      unknown = request.result();

      // Stopped, the manager takes no retrace ticks; restarted, it does again.
      si_manager_stop(rdram);
      const int before = ticks[0];
      retrace(rdram);
      ticks_while_stopped = ticks[0] - before;
      si_manager_restart(rdram);
      retrace(rdram);
    });
    EXPECT_EQ(answered, 42u);
    EXPECT_EQ(untouched, 0xDEADBEEFu);
    EXPECT_EQ(unknown, 0xDEADBEEFu);
    EXPECT_EQ(ticks_while_stopped, 0);
    // The walk stops at the second device, whose handler returns 1.
    EXPECT_EQ(ticks[0], 3);
    EXPECT_EQ(ticks[1], 3);
    EXPECT_EQ(ticks[2], 0);
  });
}

}  // namespace
}  // namespace si_manager_test
}  // namespace game

// The VI register computation, the VI services and the retrace pass.

#include <atomic>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "os_fixture.h"
#include "zuvududezi/events.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/renderer_actions.h"
#include "zuvududezi/threads.h"
#include "zuvududezi/video_interface.h"

namespace zuvududezi {
namespace {

using namespace zuvududezi::testing;

constexpr uint32_t kModeRecord = 0x80150000;

void write_mode(uint8_t* rdram) {
  const ViModeRecord mode(rdram, kModeRecord);
  mode.control() = 0x3316;
  mode.width() = 640;
  mode.burst() = 0x11;
  mode.v_sync() = 0x22;
  mode.h_sync() = 0x33;
  mode.leap() = 0x44;
  mode.h_start() = 0x55;
  mode.x_scale() = 0x66;
  const ViFieldRecord field = mode.fields(0);
  field.origin() = 0x500;
  field.y_scale() = 0x77;
  field.v_start() = 0x88;
  field.v_burst() = 0x99;
  field.v_intr() = 0xAA;
  mode.fields(1).origin() = 0xDEAD;  // the second field record is never read
}

TEST(VideoInterface, RegistersFromTheStateAndItsMode) {
  uint8_t* rdram = test_rdram();
  write_mode(rdram);
  struct Case {
    uint32_t framebuffer, flags, origin, h_start, y_scale;
  };
  const Case cases[] = {
      {0x80100000, 0, 0x00100500, 0x55, 0x77},          {0xA0200000, 0, 0x00200500, 0x55, 0x77},
      {0x00100000, 0, 0x00100500, 0x55, 0x77},  // outside both windows: used as it is
      {0x80100000, kViLineRepeat, 0x00100000, 0x55, 0}, {0x80100000, kViBlack, 0x00100500, 0, 0x77},
      {0, 0, 0x00000500, 0, 0x77},  // a released framebuffer shows nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.framebuffer + c.flags);
    VIState state;
    state.mode_source = ViModeSource::Guest;
    state.mode = kModeRecord;
    state.framebuffer = c.framebuffer;
    state.flags = c.flags;
    state.control = 0x1234;
    const ViRegisterValues r = compute_vi_registers(rdram, state);
    EXPECT_EQ(r, (ViRegisterValues{0x1234, c.origin, 640, 0xAA, 0, 0x11, 0x22, 0x33, 0x44, c.h_start, 0x88, 0x99, 0x66,
                                   c.y_scale}));
  }
  VIState built_in;
  built_in.mode_source = ViModeSource::BuiltIn;
  built_in.framebuffer = kDefaultFramebuffer;
  EXPECT_EQ(compute_vi_registers(rdram, built_in),
            (ViRegisterValues{0, 0x00700280, 320, 2, 0, 0x03E52239, 0x20D, 0xC15, 0x0C150C15, 0x006C02EC, 0x002501FF,
                              0x000E0204, 0x200, 0x400}));
}

TEST(VideoInterface, RetracePacingFollowsTheClock) {
  EXPECT_EQ(retrace_number_at(0), 1u);
  EXPECT_EQ(retrace_number_at(16'666'666), 1u);
  EXPECT_EQ(retrace_number_at(16'666'667), 2u);
  // After a stall of several periods the count jumps; the late passes are not repeated.
  EXPECT_EQ(retrace_number_at(10 * 16'666'667 + 5'000'000), 11u);
  const SteadyTime epoch = clock_epoch();
  const SteadyTime now = epoch + std::chrono::milliseconds(180);
  EXPECT_EQ(retrace_target(11, now), epoch + std::chrono::microseconds(183'333));
  EXPECT_EQ(retrace_target(10, now), now);          // already past
  EXPECT_EQ(retrace_target(60 * 3, epoch), epoch);  // three seconds ahead
}

// A raised retrace rate (a test aid) paces the retraces and the console's time by it;
// the counter and the deadlines are compared with the exact times, in seconds, of a
// rate's retraces.
TEST(VideoInterface, ARaisedRetraceRatePacesTheRetracesAndTheConsoleTime) {
  for (const uint32_t rate : {60u, 120u, 240u, 1000u}) {
    SCOPED_TRACE(rate);
    EXPECT_CHILD_OK([rate] {
      EXPECT_EQ(retrace_rate(), kDefaultRetraceRate);
      ASSERT_TRUE(set_retrace_rate(rate));
      EXPECT_EQ(retrace_rate(), rate);
      for (const uint64_t retrace : {1ull, 2ull, 59ull, 61ull, 1000ull, 123457ull}) {
        SCOPED_TRACE(retrace);
        const long double due_ns = static_cast<long double>(retrace) * 1e9L / rate;
        const auto just_after = static_cast<int64_t>(std::ceil(due_ns));
        EXPECT_EQ(retrace_number_at(just_after), retrace + 1);
        EXPECT_EQ(retrace_number_at(just_after - 1), retrace);
        const SteadyTime now = clock_epoch() + std::chrono::nanoseconds(just_after - 100'000);
        const SteadyTime target = retrace_target(retrace, now);
        EXPECT_NEAR(static_cast<double>((target - clock_epoch()).count()), static_cast<double>(due_ns), 1000.0);
      }
      for (const int64_t ms : {0, 1, 1000, 86'400'000}) {
        SCOPED_TRACE(ms);
        const SteadyTime host = clock_epoch() + std::chrono::milliseconds(ms);
        EXPECT_NEAR(static_cast<double>((console_time(host) - clock_epoch()).count()),
                    static_cast<double>(ms * 1e6L * rate / 60), 1.0);
      }
    });
  }
}

// At a raised rate the console's time stands still while the guest takes a retrace's
// messages, and, when the guest never waits for more, for kLongestGuestHold.
TEST(VideoInterface, TheConsolesTimeStandsStillUntilTheGuestTookTheRetrace) {
  EXPECT_CHILD_OK([] {
    static constexpr uint32_t kRate = 4 * kDefaultRetraceRate;
    ASSERT_TRUE(set_retrace_rate(kRate));
    uint8_t* rdram = test_rdram();
    const uint32_t q = make_queue(rdram, 0, 8).address();
    const auto scaled = [](SteadyTime host) { return clock_epoch() + (host - clock_epoch()) * kRate / 60; };
    const auto far = [] { return std::chrono::steady_clock::now() + std::chrono::hours(1); };
    // The guest never waits: the hold ends by itself, and the console's time has lost
    // that much.
    post_host_message(q, 1, false);
    const SteadyTime before = std::chrono::steady_clock::now();
    EXPECT_FALSE(hold_for_guest(host_messages_posted()));
    const SteadyTime after = std::chrono::steady_clock::now();
    EXPECT_GE(after - before, kLongestGuestHold);
    EXPECT_LE(console_time(after) - clock_epoch(), (scaled(after) - clock_epoch()) - kLongestGuestHold * kRate / 60);
    // The guest takes the message and waits for more: the hold ends then. Meanwhile the
    // console's time stands, however far the host's runs on.
    post_host_message(q, 2, false);
    std::atomic<int> caught_up{-1};
    std::thread vi([&] { caught_up = hold_for_guest(host_messages_posted()); });
    ASSERT_TRUE(wait_until([&] { return console_time(far()) == console_time(far() + std::chrono::hours(1)); }));
    const SteadyTime held = console_time(far());
    std::atomic<bool> stop{false};
    std::thread holder([&] {
      while (!stop)
        wait_host_message_for(rdram, 1000);
    });
    vi.join();
    EXPECT_EQ(caught_up, 1);
    EXPECT_LT(held, console_time(far())) << "the console's time runs again";
    stop = true;
    post_host_message(q, 3, false);
    holder.join();
    EXPECT_EQ(guest_queue_count(rdram, q), 3);
  });
}

TEST(VideoInterface, ARetraceRateOutsideItsRangeIsRefused) {
  EXPECT_CHILD_OK([] {
    for (const uint32_t rate : {0u, kMaxRetraceRate + 1, ~0u})
      EXPECT_FALSE(set_retrace_rate(rate)) << rate;
    EXPECT_EQ(retrace_rate(), kDefaultRetraceRate);
    ASSERT_TRUE(set_retrace_rate(kMaxRetraceRate));
    EXPECT_FALSE(set_retrace_rate(0));
    EXPECT_EQ(retrace_rate(), kMaxRetraceRate);
  });
}

TEST(VideoInterface, SpecialFeaturesEditTheControlWord) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    write_mode(rdram);
    vi_set_mode(rdram, kModeRecord);
    EXPECT_EQ(vi_pending_state().control, 0x3316u);
    vi_set_special_features(rdram, 0x01 | 0x04 | 0x10);
    EXPECT_EQ(vi_pending_state().control, 0x3316u | 0x8 | 0x4 | 0x10);
    vi_set_special_features(rdram, 0x02 | 0x08 | 0x20);
    EXPECT_EQ(vi_pending_state().control, 0x3306u & ~0x4u);
    vi_set_special_features(rdram, 0x40);
    EXPECT_EQ(vi_pending_state().control & 0x10300, 0x10000u);
    vi_set_special_features(rdram, 0x80);  // the mode record's anti-alias bits come back
    EXPECT_EQ(vi_pending_state().control & 0x10300, 0x300u);
    vi_set_black(true);
    vi_set_line_repeat(true);
    vi_set_black(false);
    EXPECT_EQ(vi_pending_state().flags, kViLineRepeat);
  });
}

std::vector<ViRegisterValues> take_screen_updates() {
  std::vector<ViRegisterValues> updates;
  RendererAction action;
  while (wait_renderer_action(action, 0))
    updates.push_back(std::get<ScreenUpdateAction>(action).registers);
  return updates;
}

TEST(VideoInterface, RetracesShowDefaultsBeforeTheGameAndSendMessagesAfter) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    install_hooks();
    write_mode(rdram);
    const uint32_t vi_queue = make_queue(rdram, 0, 8).address();
    const uint32_t ai_queue = make_queue(rdram, 1, 8).address();
    register_event_message(kEventAi, ai_queue, 0x6);
    vi_set_event(vi_queue, 0x51, 2);

    // Before the game: default mode, alternating framebuffers, one pass late; no messages.
    std::vector<uint32_t> origins;
    for (int i = 0; i < 3; ++i) {
      run_retrace(rdram);
      for (const ViRegisterValues& r : take_screen_updates())
        origins.push_back(r.origin);
    }
    EXPECT_EQ(origins, (std::vector<uint32_t>{0, 0x00700280, 0x00725A80}));

    started_flag = true;
    vi_set_mode(rdram, kModeRecord);
    vi_swap_buffer(0x80300000);
    run_retrace(rdram);
    EXPECT_EQ(vi_current_framebuffer(), 0x80300000u);
    run_retrace(rdram);
    const std::vector<ViRegisterValues> updates = take_screen_updates();
    ASSERT_EQ(updates.size(), 1u);  // not taken in between: the two updates became one
    EXPECT_EQ(updates[0].origin, 0x00300500u);
    for (int i = 0; i < 2; ++i)
      run_retrace(rdram);

    mark_game_thread();
    deliver_host_messages(rdram);
    EXPECT_EQ(guest_queue_count(rdram, vi_queue), 2);  // every second of four passes
    EXPECT_EQ(guest_queue_count(rdram, ai_queue), 4);  // every pass
  });
}

// Restored guest memory may have the game draw next into the buffer the screen shows
// (the buffers' order is the restored one's, the screen's the moment's it replaced): a
// game that draws into a buffer only once the screen has left it and never sees it
// left would wait for good. Let go, the screen shows no buffer and has none on its way
// until the game swaps one in, which it then shows.
TEST(VideoInterface, ReleasedBuffersAreNeitherShownNorOnTheirWay) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = test_rdram();
    install_hooks();
    write_mode(rdram);
    started_flag = true;
    vi_set_mode(rdram, kModeRecord);
    vi_swap_buffer(0x80300000);
    run_retrace(rdram);
    vi_swap_buffer(0x80325800);
    ASSERT_EQ(vi_current_framebuffer(), 0x80300000u);
    ASSERT_EQ(vi_next_framebuffer(), 0x80325800u);
    // The screen updates queued from here on: the last one's registers.
    const auto shown = [] {
      std::optional<ViRegisterValues> last;
      for (RendererAction action; wait_renderer_action(action, 0);) {
        if (const auto* update = std::get_if<ScreenUpdateAction>(&action))
          last = update->registers;
      }
      return last;
    };
    shown();
    vi_release_framebuffers();
    EXPECT_EQ(vi_current_framebuffer(), 0u);
    EXPECT_EQ(vi_next_framebuffer(), 0u);
    run_retrace(rdram);
    EXPECT_EQ(vi_current_framebuffer(), 0u);
    std::optional<ViRegisterValues> update = shown();
    ASSERT_TRUE(update.has_value());
    EXPECT_EQ(update->h_start, 0u) << "the pass after the release showed the buffer that was on its way";
    vi_swap_buffer(0x80325800);
    run_retrace(rdram);
    EXPECT_EQ(vi_current_framebuffer(), 0x80325800u);
    update = shown();
    ASSERT_TRUE(update.has_value());
    EXPECT_EQ(update->h_start, 0u) << "no buffer was current at the pass before";
    run_retrace(rdram);
    update = shown();
    ASSERT_TRUE(update.has_value());
    EXPECT_NE(update->h_start, 0u);
    EXPECT_EQ(update->origin, 0x00325800u + 0x500);
  });
}

TEST(RendererActions, HeldScreenUpdatesAreDroppedAndNotServed) {
  EXPECT_CHILD_OK([] {
    queue_screen_update(ViRegisterValues{1});
    queue_renderer_action(UpdateConfigAction{});
    EXPECT_TRUE(hold_screen_updates([] { return true; }));
    EXPECT_EQ(pending_renderer_actions(), 1u) << "the queued update outlived the hold";
    queue_screen_update(ViRegisterValues{2});
    EXPECT_EQ(pending_renderer_actions(), 1u);
    int served = 0;
    serve_screen_update([&] { served++; });
    EXPECT_EQ(served, 0);
    release_screen_updates();
    serve_screen_update([&] { served++; });
    EXPECT_EQ(served, 1);
    queue_screen_update(ViRegisterValues{3});
    RendererAction action;
    ASSERT_TRUE(wait_renderer_action(action, 0));
    EXPECT_TRUE(std::holds_alternative<UpdateConfigAction>(action));
    ASSERT_TRUE(wait_renderer_action(action, 0));
    EXPECT_EQ(std::get<ScreenUpdateAction>(action).registers.status, 3u);
  });
}

// A hold waits out the update being served, which may wait on the driver for long, for
// as long as it is asked to go on: given up, it leaves the updates held.
TEST(RendererActions, AHoldWaitsOutTheUpdateBeingServedWhileItIsToGoOn) {
  EXPECT_CHILD_OK([] {
    std::atomic<bool> serving{false}, may_end{false}, ended{false};
    std::thread gfx([&] {
      serve_screen_update([&] {
        serving = true;
        while (!may_end.load())
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ended = true;
      });
    });
    ASSERT_TRUE(wait_until([&] { return serving.load(); }));
    int asked = 0;
    EXPECT_FALSE(hold_screen_updates([&] { return ++asked < 3; }));
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(ended.load());
    int served_while_held = 0;
    std::thread other([&] { serve_screen_update([&] { served_while_held++; }); });
    std::atomic<int> asked_again{0};
    std::thread ender([&] {
      while (asked_again.load() < 3)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      may_end = true;
    });
    EXPECT_TRUE(hold_screen_updates([&] {
      ++asked_again;
      return true;
    }));
    EXPECT_TRUE(ended.load()) << "the hold ended before the update being served";
    gfx.join();
    other.join();
    ender.join();
    EXPECT_EQ(served_while_held, 0);
    release_screen_updates();
  });
}

TEST(RendererActions, ScreenUpdatesNotYetTakenAreCoalesced) {
  EXPECT_CHILD_OK([] {
    for (uint32_t i = 1; i <= 5; ++i)
      queue_screen_update(ViRegisterValues{i});
    queue_renderer_action(UpdateConfigAction{});
    EXPECT_EQ(pending_renderer_actions(), 2u);
    RendererAction action;
    ASSERT_TRUE(wait_renderer_action(action, 0));
    EXPECT_EQ(std::get<ScreenUpdateAction>(action).registers.status, 5u);
    queue_screen_update(ViRegisterValues{6});
    ASSERT_TRUE(wait_renderer_action(action, 0));
    EXPECT_TRUE(std::holds_alternative<UpdateConfigAction>(action));
    ASSERT_TRUE(wait_renderer_action(action, 0));
    EXPECT_EQ(std::get<ScreenUpdateAction>(action).registers.status, 6u);
    EXPECT_FALSE(wait_renderer_action(action, 0));
  });
}

// What an action is, for the order they come out in: "update N" or "task N" (N the
// task's type word).
std::string action_name(const RendererAction& action) {
  if (const auto* update = std::get_if<ScreenUpdateAction>(&action))
    return "update " + std::to_string(update->registers.status);
  if (const auto* task = std::get_if<SpTaskAction>(&action))
    return "task " + std::to_string(task->task.type);
  return "other";
}

std::vector<std::string> take_action_names() {
  std::vector<std::string> names;
  RendererAction action;
  while (wait_renderer_action(action, 0))
    names.push_back(action_name(action));
  return names;
}

SpTaskAction task_of_type(uint32_t type) {
  SpTaskAction action{};
  action.task.type = type;
  return action;
}

// The VI Thread's screen update and the tasks the game sends once the retrace has let it
// draw into the framebuffer that update shows come from different threads; the Gfx
// Thread serves them in the order they were queued, whoever queued them, so the picture
// is shown before the game's next lists redraw it.
TEST(RendererActions, ActionsOfDifferentThreadsComeOutInTheOrderQueued) {
  EXPECT_CHILD_OK([] {
    const auto on_own_thread = [](const auto& queue_it) { std::thread(queue_it).join(); };
    on_own_thread([] { queue_screen_update(ViRegisterValues{1}); });
    on_own_thread([] {
      for (uint32_t type = 1; type <= 3; ++type)
        queue_renderer_action(task_of_type(type));
    });
    on_own_thread([] { queue_renderer_action(task_of_type(4)); });
    on_own_thread([] { queue_renderer_action(UpdateConfigAction{}); });
    EXPECT_EQ(take_action_names(),
              (std::vector<std::string>{"update 1", "task 1", "task 2", "task 3", "task 4", "other"}));
  });
}

// A screen update not taken yet gives way to the newer one, which is served where the
// newer one was queued: the registers of a later retrace never come out ahead of the
// tasks queued before that retrace (their frame may not be drawn yet).
TEST(RendererActions, AScreenUpdateReplacedByANewerOneIsServedAfterTheTasksBeforeIt) {
  EXPECT_CHILD_OK([] {
    queue_screen_update(ViRegisterValues{1});
    queue_renderer_action(task_of_type(1));
    queue_screen_update(ViRegisterValues{2});
    queue_renderer_action(task_of_type(2));
    EXPECT_EQ(pending_renderer_actions(), 3u);
    EXPECT_EQ(take_action_names(), (std::vector<std::string>{"task 1", "update 2", "task 2"}));
  });
}

}  // namespace
}  // namespace zuvududezi

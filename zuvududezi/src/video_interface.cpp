#include "zuvududezi/video_interface.h"

#include <mutex>
#include <thread>

#include "event_table.h"
#include "platform/thread.h"
#include "zuvududezi/callbacks.h"
#include "zuvududezi/events.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/os_records.h"
#include "zuvududezi/runtime_hooks.h"
#include "zuvududezi/threads.h"

namespace zuvududezi {

namespace {

constexpr ViMode kBuiltInMode{
    .control = 0x311E,
    .width = 320,
    .burst = 0x03E52239,
    .v_sync = 0x20D,
    .h_sync = 0xC15,
    .leap = 0x0C150C15,
    .h_start = 0x006C02EC,
    .x_scale = 0x200,
    .origin = 0x280,
    .y_scale = 0x400,
    .v_start = 0x002501FF,
    .v_burst = 0x000E0204,
    .v_intr = 2,
};

// Guarded by the events mutex, except the VI Thread's own pass state.
VIState states[2];
int current_index = 0;

VIState& pending() { return states[current_index ^ 1]; }
VIState& current() { return states[current_index]; }

std::atomic<uint64_t> retrace_counter{0};
std::atomic<uint64_t> retraces_started{0};
std::atomic<uint64_t> retraces_done{0};
std::atomic<uint32_t> retraces_per_second{kDefaultRetraceRate};
std::atomic<bool> vi_thread_started{false};

// VI Thread state. The thread's std::thread is made once and never destroyed: the
// thread runs on while the process exits, and a running std::thread destroyed ends the
// process with std::terminate.
ViRegisterValues previous_registers{};
uint32_t countdown = 1;
bool alternate_next = false;
std::thread& vi_thread = *new std::thread;

// The host time the console's time stood still for the guest: the holds that ended, and
// the one under way.
std::mutex hold_mutex;
std::chrono::nanoseconds held_before{0};
bool holding = false;
SteadyTime hold_start{};

// How long after the epoch, on the host's clock at the retrace rate, the pass after
// retrace `counter` is due.
std::chrono::microseconds pass_offset(uint64_t counter) {
  return std::chrono::microseconds(counter * 1'000'000 / retrace_rate());
}

std::chrono::nanoseconds console_held(SteadyTime host) {
  std::lock_guard lock(hold_mutex);
  return held_before + (holding && host > hold_start ? host - hold_start : std::chrono::nanoseconds{0});
}

void vi_thread_body(uint8_t* rdram) {
  set_host_thread_name("VI Thread");
  set_host_thread_priority(4);
  mark_clock_thread();
  const bool raised = retrace_rate() != kDefaultRetraceRate;
  while (!exit_requested()) {
    const SteadyTime now = std::chrono::steady_clock::now();
    if (raised) {
      // Every pass, each at its due time on the console's clock, which stands at a pass
      // that comes late until it runs.
      const uint64_t counter = retrace_counter.load();
      const SteadyTime due = clock_epoch() + console_held(now) + pass_offset(counter);
      sleep_to_time_point(due);
      const SteadyTime at = std::chrono::steady_clock::now();
      if (at > due) {
        std::lock_guard lock(hold_mutex);
        held_before += at - due;
      }
      retrace_counter.store(counter + 1, std::memory_order_release);
    } else {
      // No retrace while the renderer has a graphics task's list unread: the game hears
      // that a task is done before its list is read and frees what the list names a few
      // frames on, so a renderer fallen behind slows the game rather than reads freed
      // memory. (At a raised rate the hold below waits for the list as host work.)
      wait_graphics_tasks_read(now + kLongestGuestHold);
      sleep_to_time_point(retrace_target(retrace_counter.load(), std::chrono::steady_clock::now()));
      const int64_t elapsed =
          std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - clock_epoch())
              .count();
      retrace_counter.store(retrace_number_at(elapsed), std::memory_order_release);
    }
    retrace_counter.notify_all();
    run_retrace(rdram);
    if (raised)
      hold_for_guest(host_messages_posted());
  }
}

}  // namespace

uint32_t physical_address(uint32_t address) {
  return address - 0x80000000u < 0x40000000u ? address & 0x1FFFFFFFu : address;
}

ViMode read_vi_mode(uint8_t* rdram, const VIState& state) {
  if (state.mode_source == ViModeSource::BuiltIn)
    return kBuiltInMode;
  if (state.mode_source == ViModeSource::None)
    return ViMode{};
  const ViModeRecord mode(rdram, state.mode);
  const ViFieldRecord field = mode.fields(0);
  return ViMode{mode.control(),  mode.width(),    mode.burst(),   mode.v_sync(),  mode.h_sync(),
                mode.leap(),     mode.h_start(),  mode.x_scale(), field.origin(), field.y_scale(),
                field.v_start(), field.v_burst(), field.v_intr()};
}

ViRegisterValues compute_vi_registers(uint8_t* rdram, const VIState& state) {
  const ViMode mode = read_vi_mode(rdram, state);
  const bool line_repeat = (state.flags & kViLineRepeat) != 0;
  ViRegisterValues r;
  r.status = state.control;
  r.origin = physical_address(state.framebuffer) + (line_repeat ? 0 : mode.origin);
  r.width = mode.width;
  r.v_intr = mode.v_intr;
  r.burst = mode.burst;
  r.v_sync = mode.v_sync;
  r.h_sync = mode.h_sync;
  r.leap = mode.leap;
  // A released framebuffer (none) shows nothing, as a blacked-out screen does.
  r.h_start = (state.flags & kViBlack) != 0 || state.framebuffer == 0 ? 0 : mode.h_start;
  r.v_start = mode.v_start;
  r.v_burst = mode.v_burst;
  r.x_scale = mode.x_scale;
  r.y_scale = line_repeat ? 0 : mode.y_scale;
  return r;
}

void vi_set_event(uint32_t queue, uint32_t message, uint32_t retrace_count) {
  std::lock_guard lock(events_mutex());
  pending().event_queue = queue;
  pending().event_message = message;
  pending().retrace_count = retrace_count;
}

void vi_set_mode(uint8_t* rdram, uint32_t mode) {
  std::lock_guard lock(events_mutex());
  pending().mode_source = ViModeSource::Guest;
  pending().mode = mode;
  pending().control = ViModeRecord(rdram, mode).control();
}

void vi_set_special_features(uint8_t* rdram, uint32_t features) {
  struct Rule {
    uint32_t feature, set, clear;
  };
  static constexpr Rule rules[] = {
      {0x01, 0x8, 0},  {0x02, 0, 0x8},  {0x04, 0x4, 0},         {0x08, 0, 0x4},
      {0x10, 0x10, 0}, {0x20, 0, 0x10}, {0x40, 0x10000, 0x300}, {0x80, 0, 0x10000},
  };
  std::lock_guard lock(events_mutex());
  VIState& state = pending();
  for (const Rule& rule : rules) {
    if (features & rule.feature)
      state.control = (state.control & ~rule.clear) | rule.set;
  }
  if (features & 0x80)
    state.control |= read_vi_mode(rdram, state).control & 0x300;
}

void vi_set_black(bool on) {
  std::lock_guard lock(events_mutex());
  pending().flags = on ? pending().flags | kViBlack : pending().flags & ~kViBlack;
}

void vi_set_line_repeat(bool on) {
  std::lock_guard lock(events_mutex());
  pending().flags = on ? pending().flags | kViLineRepeat : pending().flags & ~kViLineRepeat;
}

void vi_swap_buffer(uint32_t framebuffer) {
  std::lock_guard lock(events_mutex());
  pending().framebuffer = framebuffer;
}

uint32_t vi_current_framebuffer() {
  std::lock_guard lock(events_mutex());
  return current().framebuffer;
}

void vi_release_framebuffers() {
  std::lock_guard lock(events_mutex());
  current().framebuffer = 0;
  pending().framebuffer = 0;
  // The registers the next pass shows were those of the buffer on its way.
  previous_registers.h_start = 0;
}

uint32_t vi_next_framebuffer() {
  std::lock_guard lock(events_mutex());
  return pending().framebuffer;
}

namespace {
void use_default_mode_locked(bool alternate) {
  pending().mode_source = ViModeSource::BuiltIn;
  pending().framebuffer = alternate ? kAlternateFramebuffer : kDefaultFramebuffer;
}
}  // namespace

void vi_use_default_mode(bool alternate) {
  std::lock_guard lock(events_mutex());
  use_default_mode_locked(alternate);
}

VIState vi_pending_state() {
  std::lock_guard lock(events_mutex());
  return pending();
}

std::atomic<uint64_t>& vi_counter() { return retrace_counter; }

bool set_retrace_rate(uint32_t rate) {
  if (rate == 0 || rate > kMaxRetraceRate || vi_thread_started.load())
    return false;
  retraces_per_second.store(rate);
  return true;
}

uint32_t retrace_rate() { return retraces_per_second.load(); }

SteadyTime console_time(SteadyTime host) {
  const uint32_t rate = retrace_rate();
  if (rate == kDefaultRetraceRate)
    return host;
  const SteadyTime running = clock_epoch() + (host - clock_epoch() - console_held(host)) * rate / kDefaultRetraceRate;
  if (!vi_thread_started.load())
    return running;
  // Never past the pass the VI Thread runs next.
  return std::min(running, clock_epoch() + pass_offset(retrace_counter.load()) * rate / kDefaultRetraceRate);
}

bool hold_for_guest(uint64_t posted) {
  const SteadyTime start = std::chrono::steady_clock::now();
  {
    std::lock_guard lock(hold_mutex);
    holding = true;
    hold_start = start;
  }
  const bool caught_up = wait_guest_caught_up(posted, start + kLongestGuestHold);
  std::lock_guard lock(hold_mutex);
  held_before += std::chrono::steady_clock::now() - hold_start;
  holding = false;
  return caught_up;
}

uint64_t retrace_number_at(int64_t elapsed_ns) {
  return static_cast<uint64_t>(retrace_rate() * elapsed_ns / 1'000'000'000) + 1;
}

SteadyTime retrace_target(uint64_t counter, SteadyTime now) {
  const SteadyTime target = clock_epoch() + pass_offset(counter);
  const auto ahead = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(target - now).count());
  return ahead >= 2'000'000'000ull ? now : target;
}

void run_retrace(uint8_t* rdram) {
  retraces_started.fetch_add(1);
  const bool started = game_started();
  // The update carries the registers computed at the previous pass. It is queued before
  // the swap, so that no guest thread that sees the new current framebuffer (and may send
  // lists that redraw the one shown so far) can queue them ahead of it.
  {
    std::lock_guard lock(events_mutex());
    queue_screen_update(previous_registers);
  }
  {
    std::lock_guard lock(events_mutex());
    if (!started || pending().mode_source == ViModeSource::None) {
      use_default_mode_locked(alternate_next);
      alternate_next = !alternate_next;
    }
    previous_registers = compute_vi_registers(rdram, pending());
    current_index ^= 1;
    pending() = current();
  }
  if (started) {
    std::lock_guard lock(events_mutex());
    if (--countdown == 0) {
      const VIState& now_current = current();
      if (now_current.event_queue != 0) {
        guest_queue_send(rdram, now_current.event_queue, now_current.event_message, 0);
      }
      countdown = now_current.retrace_count;
    }
    send_registered_event_locked(rdram, kEventAi);
  }
  if (auto* retrace = service_callbacks().events.retrace)
    retrace();
  retraces_done.fetch_add(1);
}

uint64_t retraces_begun() { return retraces_started.load(); }
uint64_t retraces_run() { return retraces_done.load(); }

void start_vi_thread(uint8_t* rdram) {
  vi_thread_started = true;
  vi_thread = platform::start_thread(vi_thread_body, rdram);
}

void join_vi_thread() {
  if (vi_thread.joinable())
    vi_thread.join();
}

}  // namespace zuvududezi

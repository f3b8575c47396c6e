#pragma once

// The video interface: the current and pending VI state the guest's services edit,
// and the VI Thread that turns it into register values at the retrace rate (60 times a
// second, as the console's video interface).

#include <atomic>
#include <chrono>
#include <cstdint>

#include "zuvududezi/clock.h"
#include "zuvududezi/renderer_actions.h"

namespace zuvududezi {

inline constexpr uint32_t kViBlack = 0x20;
inline constexpr uint32_t kViLineRepeat = 0x40;
inline constexpr uint32_t kDefaultFramebuffer = 0x80700000;
inline constexpr uint32_t kAlternateFramebuffer = 0x80725800;

// A video mode as the register computation reads it (only the first field record).
struct ViMode {
  uint32_t control, width, burst, v_sync, h_sync, leap, h_start, x_scale;
  uint32_t origin, y_scale, v_start, v_burst, v_intr;
};

enum class ViModeSource : uint8_t { None, Guest, BuiltIn };

struct VIState {
  ViModeSource mode_source = ViModeSource::None;
  uint32_t mode = 0;  // guest address of the mode record when the source is Guest
  uint32_t framebuffer = 0;
  uint32_t event_queue = 0;
  uint32_t event_message = 0;
  uint32_t flags = 0;
  uint32_t control = 0;
  uint32_t retrace_count = 1;
};

ViMode read_vi_mode(uint8_t* rdram, const VIState& state);
ViRegisterValues compute_vi_registers(uint8_t* rdram, const VIState& state);
uint32_t physical_address(uint32_t address);

// Services on the pending record.
void vi_set_event(uint32_t queue, uint32_t message, uint32_t retrace_count);
void vi_set_mode(uint8_t* rdram, uint32_t mode);
void vi_set_special_features(uint8_t* rdram, uint32_t features);
void vi_set_black(bool on);
void vi_set_line_repeat(bool on);
void vi_swap_buffer(uint32_t framebuffer);
uint32_t vi_current_framebuffer();
uint32_t vi_next_framebuffer();
// Shows no buffer from the next retrace on, and none is on its way, until the guest
// swaps one in: guest memory was restored from a save state, and the buffers the screen
// held belong to the moment it replaced. A game that draws into a buffer only once the
// screen has left it would otherwise wait for good when the restored memory has it
// draw next into the buffer shown, as only a later picture moves the screen on.
void vi_release_framebuffers();
void vi_use_default_mode(bool alternate);
VIState vi_pending_state();

// Retraces a second: 60 unless set otherwise before the VI Thread starts. The program
// keeps 60 unless its environment names another rate (a test that drives it); a test
// that drives the game through many frames may run its retraces faster, since the game
// paces itself by retraces and not by the clock. False (and the
// rate unchanged) for 0, for more than kMaxRetraceRate or once the VI Thread runs.
inline constexpr uint32_t kDefaultRetraceRate = 60;
inline constexpr uint32_t kMaxRetraceRate = 1000;
bool set_retrace_rate(uint32_t retraces_per_second);
uint32_t retrace_rate();
// The console's time at the host's time `host`: the host's own at 60 retraces a second,
// and as many times as fast after the epoch as the retrace rate is above 60, so that
// the audio interface plays a retrace's worth of sound in a retrace at any rate, less
// the time it stood still: while the guest took a retrace (hold_for_guest) and while a
// pass of the VI Thread came late, at which it stands until the pass runs.
SteadyTime console_time(SteadyTime host);
// At a raised rate the console waits for the guest, as the console's own processor is
// never kept from its threads: after each pass the VI Thread holds the console's time
// until the guest has caught up with the first `posted` host messages, those up to the
// pass's own (see message_queue.h), or for kLongestGuestHold. A busy host keeps guest
// threads from their turns for a while now and then: without the hold the console's
// time ran on meanwhile, the audio interface played out, and the game, woken late for
// its retraces, took them in a burst and found no room for their sound. True when the
// guest caught up.
bool hold_for_guest(uint64_t posted);
// Longer than the stalls a busy host puts on the guest's threads, short enough that a
// guest that never waits for host messages still sees ten retraces a second.
inline constexpr std::chrono::milliseconds kLongestGuestHold{100};

// Retraces since the epoch, plus one; the quit path adds one and notifies.
std::atomic<uint64_t>& vi_counter();
// The counter value for a time `elapsed_ns` after the epoch, at the retrace rate.
uint64_t retrace_number_at(int64_t elapsed_ns);
// When the pass after retrace `counter` is due at the retrace rate, given the present
// time; a target two seconds or more away (or already past) is replaced by now.
SteadyTime retrace_target(uint64_t counter, SteadyTime now);

// One retrace after the sleep: the screen update, the swap and the guest's messages.
void run_retrace(uint8_t* rdram);
// The retraces begun and run so far, each counted as it begins and once its messages are
// sent (or held, while a state is taken: the passes go on then, and the game's own pace
// counts in them). They run one at a time.
uint64_t retraces_begun();
uint64_t retraces_run();
void start_vi_thread(uint8_t* rdram);
void join_vi_thread();

}  // namespace zuvududezi

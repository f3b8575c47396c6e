// The rumble device: per controller, a timed vibration whose strength is a duty cycle
// out of 256 retraces, a short trailing off-phase, pak discovery and re-discovery, and
// the suspension of everything around a reset. Its handlers run on the SI manager
// thread; the clients reach the states through requests, except the probe's pak state
// and the mode byte, which they write directly under the guest's interrupt mask.

#include "calls/boot_core.h"
#include "calls/system_library.h"
#include "data/boot_core.h"
#include "data/game_data.h"
#include "data/system_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "recomp/main_section.h"
#include "system_library/sdk.h"
#include "system_library/si_devices.h"

namespace game {

namespace {

// Off-retraces of the stopping phase after the one that switches the motor off.
constexpr uint16_t kStoppingRetraces = 2;
// The address the guest's remainder breaks at with a probe period of 0; the break's
// own address is not known, so the routine's is reported.
constexpr guest::addr_t kProbePeriodBreak = 0x8005FB10;

guest::addr_t handle_of(int32_t controller) {
  return data::kRumbleHandles + kRumbleHandleSize * static_cast<guest::addr_t>(controller);
}

int32_t controller_of(guest::Rdram rdram, SiRequest request) {
  return RumbleRequestArgs(rdram, request.argument()).controller();
}

int32_t set_motor(guest::Rdram rdram, int32_t controller, bool on) {
  return call::osRumbleSet_recomp(rdram, handle_of(controller), on ? 1 : 0);
}

int32_t init_pak(guest::Rdram rdram, int32_t controller) {
  return call::osRumbleInit_recomp(rdram, data::kSiEventQueue, handle_of(controller), controller);
}

}  // namespace

void rumble_device_init(guest::Rdram rdram) {
  for (int32_t c = 0; c < 4; ++c) {
    const RumbleState state = rumble_states(rdram, c);
    state.phase() = kRumbleIdle;
    state.mode() = kRumbleNotServiced;
    // Each controller's probe counter starts apart, so they are probed on different
    // retraces.
    state.counter() = static_cast<uint16_t>(c);
  }
  call::si_register_device(rdram, rumble_device(rdram));
}
GUEST_FUNCTION(guest::kMainSection, 0x8005FC8C, rumble_device_init)

void rumble_device_remove(guest::Rdram rdram) { call::si_unregister_device(rdram, rumble_device(rdram)); }
GUEST_FUNCTION(guest::kMainSection, 0x8005FCEC, rumble_device_remove)

// One retrace of one controller's vibration; the result is the motor call's (0 when no
// call is made).
int32_t rumble_step(guest::Rdram rdram, RumbleState state, int32_t controller) {
  switch (state.phase()) {
    case kRumbleStopping:
      if (state.counter() == 0) {
        state.phase() = kRumbleIdle;
        state.counter() -= 1;
        return 0;
      } else {
        const int32_t result = set_motor(rdram, controller, false);
        state.counter() -= 1;
        return result;
      }
    case kRumbleRunning: {
      if (state.duration() == 0) {
        const int32_t result = set_motor(rdram, controller, false);
        state.phase() = kRumbleStopping;
        state.counter() = kStoppingRetraces;
        state.duration() -= 1;
        return result;
      }
      // The accumulator spreads the strength's on-retraces evenly over each 256.
      const uint32_t sum = uint32_t{state.strength()} + state.counter();
      state.counter() = static_cast<uint16_t>(sum & 0xFF);
      const int32_t result = set_motor(rdram, controller, ((sum >> 8) & 0xFF) != 0);
      state.duration() -= 1;
      return result;
    }
    case kRumbleReinitialise: {
      const int32_t result = init_pak(rdram, controller);
      if (result == 0)
        set_motor(rdram, controller, false);
      state.phase() = kRumbleStopping;
      state.counter() = kStoppingRetraces;
      return result;
    }
    default:  // idle, or no phase at all
      return 0;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8005F920, rumble_step)

// Handler 0: every controller's service, by its whole mode byte.
int32_t rumble_device_retrace(guest::Rdram rdram, SiRequest) {
  for (int32_t c = 0; c < 4; ++c) {
    const RumbleState state = rumble_states(rdram, c);
    switch (state.mode()) {
      case kRumbleTracked:
        if (state.pak_ok() == 1) {
          // A failing motor call loses the pak; it is probed again from then on.
          if (call::rumble_step(rdram, state, c) != 0) {
            state.counter() = static_cast<uint16_t>(c);
            state.pak_ok() = 0;
            state.pak_state() = 0;
          }
        } else if (state.pak_ok() == 0) {
          const uint32_t period = data::rumble_probe_period(rdram);
          if (guest::divide_or_break<uint32_t>(state.counter(), period, kProbePeriodBreak).remainder == 0 &&
              init_pak(rdram, c) == 0) {
            state.pak_ok() = 1;
            state.pak_state() = kRumblePakPresent;
          }
          state.counter() += 1;
        }
        break;
      case kRumbleServiced:
        if (call::rumble_step(rdram, state, c) != 0)
          state.mode() = kRumbleNotServiced;
        break;
      case kRumbleSuspended | kRumbleServiced:
      case kRumbleSuspended | kRumbleTracked:
        if (state.pak_state() == kRumblePakPresent)
          call::rumble_step(rdram, state, c);
        break;
      default:
        break;
    }
  }
  return 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8005FB10, rumble_device_retrace)

// Request 0x301: 0 when the controller's pak answers.
int32_t rumble_device_probe(guest::Rdram rdram, SiRequest request) {
  return init_pak(rdram, controller_of(rdram, request));
}
GUEST_FUNCTION(guest::kMainSection, 0x8005FD10, rumble_device_probe)

// Request 0x302: a fresh run with the request's phase, duration and strength.
int32_t rumble_device_start(guest::Rdram rdram, SiRequest request) {
  const RumbleRequestArgs args(rdram, request.argument());
  const RumbleRun run(rdram, args.run());
  const RumbleState state = rumble_states(rdram, args.controller());
  state.phase() = run.phase();
  state.duration() = run.duration();
  state.strength() = run.strength();
  state.counter() = 0;
  return 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8005FD58, rumble_device_start)

// Request 0x303: the run ends on the next retrace.
int32_t rumble_device_stop(guest::Rdram rdram, SiRequest request) {
  rumble_states(rdram, controller_of(rdram, request)).duration() = 0;
  return 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8005FDE4, rumble_device_stop)

// Request 0x304: every pak is re-initialised on the next retrace, and every controller
// is suspended until request 0x305.
int32_t rumble_device_suspend_all(guest::Rdram rdram, SiRequest) {
  for (int32_t c = 0; c < 4; ++c) {
    const RumbleState state = rumble_states(rdram, c);
    state.phase() = kRumbleReinitialise;
    state.mode() |= kRumbleSuspended;
  }
  return 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8005FE0C, rumble_device_suspend_all)

int32_t rumble_device_resume_all(guest::Rdram rdram, SiRequest) {
  for (int32_t c = 0; c < 4; ++c)
    rumble_states(rdram, c).mode() &= static_cast<uint8_t>(~kRumbleSuspended);
  return 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8005FE54, rumble_device_resume_all)

int32_t rumble_probe(guest::Rdram rdram, int32_t controller) {
  guest::Frame frame(rdram);
  const RumbleRequestArgs args = frame.alloc<RumbleRequestArgs>();
  args.controller() = static_cast<uint8_t>(controller);
  const int32_t result = static_cast<int32_t>(call::si_request(rdram, kRequestRumbleProbe, args.address()));
  const uint32_t mask = sdk::osSetInterruptMask_recomp(rdram, 1);
  rumble_states(rdram, controller).pak_state() = result == 0 ? kRumblePakPresent : 0;
  sdk::osSetInterruptMask_recomp(rdram, mask);
  return result;
}
GUEST_FUNCTION(guest::kMainSection, 0x8005FEF0, rumble_probe)

// A suspended controller's runs are dropped before they reach the manager.
void rumble_start(guest::Rdram rdram, int32_t controller, int32_t strength, int32_t duration) {
  if ((rumble_states(rdram, controller).mode() & kRumbleSuspended) != 0)
    return;
  guest::Frame frame(rdram);
  const RumbleRequestArgs args = frame.alloc<RumbleRequestArgs>();
  const RumbleRun run = frame.alloc<RumbleRun>();
  run.strength() = static_cast<uint16_t>(strength);
  run.duration() = static_cast<uint16_t>(duration);
  run.phase() = kRumbleRunning;
  args.controller() = static_cast<uint8_t>(controller);
  args.run() = run.address();
  call::si_request(rdram, kRequestRumbleStart, args.address());
}
GUEST_FUNCTION(guest::kMainSection, 0x8005FE90, rumble_start)

// Mode 1 needs a present pak; mode 2 takes the pak state as its pak-ok flag. The
// suspension bit is kept.
void rumble_set_mode(guest::Rdram rdram, int32_t controller, int32_t mode) {
  const uint32_t mask = sdk::osSetInterruptMask_recomp(rdram, 1);
  const RumbleState state = rumble_states(rdram, controller);
  const uint8_t keep = state.mode() & kRumbleSuspended;
  const bool present = state.pak_state() == kRumblePakPresent;
  switch (static_cast<uint8_t>(mode)) {
    case kRumbleNotServiced:
      state.mode() = keep;
      break;
    case kRumbleServiced:
      if (present)
        state.mode() = keep | kRumbleServiced;
      break;
    case kRumbleTracked:
      state.mode() = keep | kRumbleTracked;
      state.pak_ok() = present ? 1 : 0;
      break;
    default:
      break;
  }
  sdk::osSetInterruptMask_recomp(rdram, mask);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005FF90, rumble_set_mode)

uint32_t si_post_reset_request(guest::Rdram rdram) { return call::si_request(rdram, kRequestRumbleSuspendAll, 0); }
GUEST_FUNCTION(guest::kMainSection, 0x800600A0, si_post_reset_request)

uint32_t rumble_resume_all(guest::Rdram rdram) { return call::si_request(rdram, kRequestRumbleResumeAll, 0); }
GUEST_FUNCTION(guest::kMainSection, 0x800600C0, rumble_resume_all)

}  // namespace game

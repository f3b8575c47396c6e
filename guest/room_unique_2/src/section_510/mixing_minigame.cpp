// Room kkj_19's mixing minigame.

#include <algorithm>

#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/script_interpreter.h"
#include "data/action_commands.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "guest/copy.h"
#include "room_unique_2/kkj_19.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace kkj_19_mixing {

// The room's copy of the shared hook draw that draws the HUD element whose id the
// state's meter_hud word holds.
#define COPY_ROW(section, address, ...) {section, address, {}},
// Runs a timed button-pressing game as a state machine, one step per script call: set up, slide
// in, run, close. Everything but the slide counter is held in a state record at a fixed address,
// so set-up must reset what an earlier run left there. Each call except the last ends by recording
// the A button in a ring and storing the status in a save byte, and the running step reads that
// ring to judge recent pressing. The last call returns the press count in local word 0 and
// releases the HUD elements and the draw hook.
constexpr guest::CopyPlace kHudHookCopies[] = {
#include "copies/hook_draw_room_hud_element.inc"
};
#undef COPY_ROW
constexpr guest::addr_t kHookDrawMeter = guest::copy_address_in(kHudHookCopies, kKkj19Section.value);
// Stops the build if the copy table yields no address for this room, since a zero would otherwise
// be registered as the draw hook.
static_assert(kHookDrawMeter != 0);

enum State : int32_t { kSetUp = 0, kSlideIn = 1, kStart = 10, kRunning = 11, kClosing = 12 };
constexpr int32_t kStartX = -48, kStartY = 64, kFrameBelow = 28, kSlideStep = 20, kSlideEnd = 50;
constexpr uint32_t kSlideFrames = 10;
constexpr int32_t kThresholdStep = 12, kThresholdIndex = 5, kClosingFrames = 5;
constexpr uint32_t kHudFlags = 0x82, kHudHidden = 0x2;
constexpr int kStatusByte = 3;

Kkj19MixingState state(guest::Rdram rdram) { return Kkj19MixingState(rdram, data::kkj_19_mixing_state); }

void place(guest::Rdram rdram, Kkj19MixingState g) {
  call::hud_element_set_screen_pos(rdram, g.meter_hud(), g.x(), g.y());
  call::hud_element_set_screen_pos(rdram, g.frame_hud(), g.x(), g.y() + kFrameBelow);
}

// The flags added here include the hidden bit, so an element stays out of sight until set_up has
// placed both, made them opaque and removed that bit.
void style(guest::Rdram rdram, int32_t id) {
  call::hud_element_set_byte_44(rdram, id, 0);
  call::hud_element_add_flags(rdram, id, kHudFlags);
}

void set_up(guest::Rdram rdram, ScriptInstance script, Kkj19MixingState g) {
  g.countdown() = ScriptArgs(script).next_int();
  g.hook() = call::render_hook_add_front_ui(rdram, 0, kHookDrawMeter);
  g.presses() = 0;
  for (int32_t i = Kkj19MixingState::kRingFrames - 1; i >= 0; --i)
    g.ring(i) = 0;
  // Entry i is 12 * i, so the index of 5 selects 60, the most presses that run_frame will let the
  // count reach.
  for (int32_t i = 1; i < Kkj19MixingState::kThresholds; ++i)
    g.thresholds(i) = kThresholdStep * i;
  g.thresholds(0) = 0;
  g.threshold_index() = kThresholdIndex;
  g.ring_pos() = 0;
  g.x() = kStartX;
  g.y() = kStartY;
  g.meter_hud() = call::hud_element_alloc(rdram, data::kCommandPromptScript);
  call::hud_element_set_screen_pos(rdram, g.meter_hud(), g.x(), g.y());
  style(rdram, g.meter_hud());
  g.frame_hud() = call::hud_element_alloc(rdram, data::kCommandMeterFrameScript);
  call::hud_element_set_screen_pos(rdram, g.frame_hud(), g.x(), g.y() + kFrameBelow);
  style(rdram, g.frame_hud());
  for (const int32_t id : {g.meter_hud().get(), g.frame_hud().get()}) {
    call::hud_element_set_opacity(rdram, id, 255);
    call::hud_element_remove_flags(rdram, id, kHudHidden);
  }
  g.state() = kSlideIn;
  // The slide step tests this before lowering it, so 10 gives ten counting calls and an eleventh
  // that moves on to kStart. x goes -28, -8, 12, 32 and is held at 50 from the fifth call.
  script.scratch(0) = kSlideFrames;
}

bool pressed_a(guest::Rdram rdram) { return (game_status(rdram).buttons_pressed(0) & kButtonA) != 0; }

void run_frame(guest::Rdram rdram, Kkj19MixingState g) {
  if (pressed_a(rdram))
    g.presses() += 1;
  const int32_t threshold = g.thresholds(g.threshold_index());
  if (threshold < g.presses())
    g.presses() = threshold;
  // The status is raised to kPressing first and then has to be confirmed by the ring. With no
  // press in the ring, or with a status that was neither of the two values, it ends as
  // kNotPressing.
  if (g.status() == Kkj19MixingState::kNotPressing)
    g.status() = Kkj19MixingState::kPressing;
  // The ring does not yet hold this call's press, which is added after the step. A press therefore
  // affects the status from the next call until its slot is overwritten, kRingFrames calls after
  // it was written.
  bool recent = false;
  for (int32_t i = 0; i < Kkj19MixingState::kRingFrames && !recent; ++i)
    recent = g.ring(i) != 0;
  if (!recent || g.status() != Kkj19MixingState::kPressing)
    g.status() = Kkj19MixingState::kNotPressing;
  g.countdown() -= 1;
  // The test is for exactly zero after the decrement, so a script argument of n, at least 1, gives
  // n running steps. The word is then reused for closing: five calls count it down from 5 and a
  // sixth finishes.
  if (g.countdown() == 0) {
    g.countdown() = kClosingFrames;
    g.state() = kClosing;
  }
}

}  // namespace kkj_19_mixing

int32_t kkj_19_RunMixingMinigame(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace kkj_19_mixing;
  const Kkj19MixingState g = state(rdram);
  if (isInitialCall)
    g.state() = kSetUp;
  switch (g.state()) {
    case kSetUp:
      set_up(rdram, script, g);
      break;
    case kSlideIn:
      g.x() = std::min(g.x() + kSlideStep, kSlideEnd);
      place(rdram, g);
      if (script.scratch(0) != 0)
        script.scratch(0) -= 1;
      else
        g.state() = kStart;
      break;
    case kStart:
      call::hud_element_change_script(rdram, g.meter_hud(), data::kCommandMashScript);
      // Presses made during the slide do not score, but they are already in the ring and can count
      // as recent pressing.
      g.presses() = 0;
      g.status() = 0;
      g.state() = kRunning;
      // Falls through so that the call which starts the game is also its first running step.
      [[fallthrough]];
    case kRunning:
      run_frame(rdram, g);
      break;
    case kClosing:
      if (g.countdown() != 0) {
        g.countdown() -= 1;
        break;
      }
      // Returns before the shared tail below, so the last call changes neither the ring nor the
      // save byte.
      script.localWords(0) = g.presses();
      call::hud_element_destroy(rdram, g.meter_hud());
      call::hud_element_destroy(rdram, g.frame_hud());
      call::render_hook_remove(rdram, g.hook());
      return kScriptDoneGoOn;
    default:
      break;
  }
  g.ring(g.ring_pos()) = game_status(rdram).buttons_pressed(0) & kButtonA;
  g.ring_pos() += 1;
  if (g.ring_pos() == Kkj19MixingState::kRingFrames)
    g.ring_pos() = 0;
  // The status goes out on every call that blocks, which lets other scripts follow the game while
  // it runs.
  call::evt_store_int(rdram, script, ScriptArgWord::variable(VarSpace::SaveBytesB, kStatusByte).word, g.status());
  return kScriptBlocked;
}
GUEST_FUNCTION(kKkj19Section, 0x802406C4, kkj_19_RunMixingMinigame)

}  // namespace game

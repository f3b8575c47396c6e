// Screen overlay fades, shared by the rooms that fade the screen from their scripts.

#include "room_shared_9/overlay_fades.h"

#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "messages_items/screen_overlays.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

using NoCopy = guest::NoCopyValues;

// Moves the front screen overlay's amount between 0 and 255, one step per call, and keeps the
// calling script blocked until the end is reached. The count lives in a scratch word of the script
// itself, so the initial call has to come first to seed it. The plain fades go through fade_in and
// fade_out, with the public functions supplying the step, while the grey fade runs its own count
// and sets a colour too. The status bar function at the end stands apart: it acts once on the back
// overlay and finishes.
constexpr int kCounterWord = 1;  // scratch word of the fade's counter
constexpr int32_t kOpaque = 255;
constexpr int32_t kPlainKind = 0, kGreyKind = 1;
constexpr int32_t kGrey = 208;
constexpr int32_t kGreyStep = 7;

guest::Field<uint32_t> counter_of(ScriptInstance script) { return script.scratch(kCounterWord); }

void show_front(guest::Rdram rdram, int32_t kind, int32_t counter) {
  call::screen_overlay_set_front(rdram, kind, static_cast<float>(counter));
}

// Steps before showing, so an amount of 0 is not sent. With a step of 10 the 25th call shows 250,
// and the 26th reaches 260, is cut to 255 and finishes.
int32_t fade_in(guest::Rdram rdram, ScriptInstance script, bool isInitialCall, int32_t step) {
  if (isInitialCall)
    counter_of(script) = 0;
  int32_t counter = static_cast<int32_t>(counter_of(script).get()) + step;
  // The cut is also what ends the fade: neither 10 nor 16 divides 255, so without it the equality
  // test below would not be met.
  if (counter > kOpaque)
    counter = kOpaque;
  counter_of(script) = static_cast<uint32_t>(counter);
  show_front(rdram, kPlainKind, counter);
  return counter == kOpaque ? kScriptDoneGoOn : kScriptBlocked;
}

// Starts from 255 and sends positive amounts alone. With a step of 10 the 25th call shows 5 and
// the 26th gets -5, which finishes without another overlay call; with 16 the last amount shown is
// 15.
int32_t fade_out(guest::Rdram rdram, ScriptInstance script, bool isInitialCall, int32_t step) {
  if (isInitialCall)
    counter_of(script) = kOpaque;
  // The stored word is unsigned, so the subtraction is done on a signed copy; otherwise going
  // below 0 would wrap to a huge positive count.
  const int32_t counter = static_cast<int32_t>(counter_of(script).get()) - step;
  if (counter > 0) {
    counter_of(script) = static_cast<uint32_t>(counter);
    show_front(rdram, kPlainKind, counter);
    return kScriptBlocked;
  }
  counter_of(script) = 0;  // the last amount shown stays
  return kScriptDoneGoOn;
}

}  // namespace

int32_t FadeInGreyFrontOverlay(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall)
    counter_of(script) = 0;
  int32_t counter = static_cast<int32_t>(counter_of(script).get());
  call::screen_overlay_set_rgb(rdram, kScreenOverlayFront, kGrey, kGrey, kGrey);
  show_front(rdram, kGreyKind, counter);
  // The test comes after showing and before stepping, so 255 is drawn before the script goes on.
  // The first call shows 0, the 37th shows 252 and stores 259 cut to 255, and the 38th shows 255
  // and finishes.
  if (counter == kOpaque)
    return kScriptDoneGoOn;
  counter += kGreyStep;
  counter_of(script) = static_cast<uint32_t>(counter > kOpaque ? kOpaque : counter);
  return kScriptBlocked;
}

int32_t FadeInFrontOverlayBy10(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool isInitialCall) {
  return fade_in(rdram, script, isInitialCall, 10);
}

int32_t FadeInFrontOverlayBy16(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool isInitialCall) {
  return fade_in(rdram, script, isInitialCall, 16);
}

int32_t FadeOutFrontOverlayBy10(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool isInitialCall) {
  return fade_out(rdram, script, isInitialCall, 10);
}

int32_t FadeOutFrontOverlayBy16(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool isInitialCall) {
  return fade_out(rdram, script, isInitialCall, 16);
}

int32_t SuspendStatusBarAndDarkenBack(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  call::status_bar_suspend(rdram);
  call::screen_overlay_set_back(rdram, kPlainKind, static_cast<float>(kOpaque));
  return kScriptDoneGoOn;
}

}  // namespace game

/*
 * Fades and sets the screen's back overlay and shows or hides a box on the front one. The two
 * fades run over many calls: they keep their amount in the script's scratch word 1, move it one
 * step per call and return kScriptBlocked until the end value has been reached. The other
 * functions act once and finish.
 */
#include "script_api/screen_overlay_natives.h"

#include <algorithm>

#include "calls/messages_items.h"
#include "guest/arith.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

constexpr int32_t kBackFade = 10, kFrontBox = 12, kOverlayOff = 255;
constexpr int32_t kFadeStep = 10, kFullAmount = 255;

// The word belongs to the script instance, so fades run by different scripts do not disturb each
// other. It must stay untouched while a fade is running.
guest::Field<int32_t> fade_amount(ScriptInstance script) { return {script.rdram(), script.scratch(1).address()}; }

}  // namespace

// 10, 20, ..., 250, 255 on calls 1 to 26; call 27 is done.
int32_t FadeBackOverlayIn(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const guest::Field<int32_t> amount = fade_amount(script);
  if (isInitialCall)
    amount = 0;
  if (amount == kFullAmount)
    return kScriptDoneGoOn;
  // The clamp makes the end test work, since it compares for equality: 250 + 10 would be 260 and
  // step past 255.
  amount = std::min<int32_t>(amount + kFadeStep, kFullAmount);
  call::screen_overlay_set_back(rdram, kBackFade, static_cast<float>(amount.get()));
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D4BDC, FadeBackOverlayIn)

// 245, 235, ..., 5, 0 on calls 1 to 26; call 27 turns the overlay off and is done.
int32_t FadeBackOverlayOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const guest::Field<int32_t> amount = fade_amount(script);
  if (isInitialCall)
    amount = kFullAmount;
  if (amount == 0) {
    call::screen_overlay_set_back(rdram, kOverlayOff, -1.0f);
    return kScriptDoneGoOn;
  }
  // From 5 the step would give -5; the clamp turns it into the 0 that the next call tests for.
  amount = std::max<int32_t>(amount - kFadeStep, 0);
  call::screen_overlay_set_back(rdram, kBackFade, static_cast<float>(amount.get()));
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D4C4C, FadeBackOverlayOut)

int32_t SetBackOverlayAmount(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t amount = ScriptArgs(script).next_int();
  // An amount of 0 still selects the fade overlay, with nothing added; a negative one switches the
  // overlay off.
  if (amount >= 0)
    call::screen_overlay_set_back(rdram, kBackFade, static_cast<float>(amount));
  else
    call::screen_overlay_set_back(rdram, kOverlayOff, -1.0f);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D4CC4, SetBackOverlayAmount)

int32_t ShowFrontOverlayBox(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t amount = guest::trunc_w(ScriptArgs(script).next_float());
  // The box's two points are set before the overlay is selected and lie 296 apart across and 200
  // down.
  call::screen_overlay_set_point(rdram, 0, 0, 12, 20);
  call::screen_overlay_set_point(rdram, 0, 1, 308, 220);
  call::screen_overlay_set_front(rdram, kFrontBox, static_cast<float>(amount));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D4D14, ShowFrontOverlayBox)

int32_t HideFrontOverlayBox(guest::Rdram rdram, ScriptInstance, bool) {
  // The box type stays selected with amount 0, whereas the back overlay is switched to
  // kOverlayOff.
  call::screen_overlay_set_front(rdram, kFrontBox, 0.0f);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D4D88, HideFrontOverlayBox)

}  // namespace game

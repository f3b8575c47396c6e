// The item reel's spinning, settling and hold, shared by the two overlays that spin one.

#include "item_reel.h"

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "game_data/battle_record.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int32_t kReelFullSpeed = 1000;
constexpr int32_t kReelStopSpeed = 10;  // below it the reel stops
constexpr int32_t kReelFastFrom = 401, kReelMediumFrom = 101;
constexpr int32_t kReelFastDrop = 10, kReelMediumDrop = 5, kReelSlowDrop = 1;
// A position holds hundredths of a step, so one icon of 26 steps spans 2600 units.
constexpr int32_t kReelUnit = 100;  // position units per settled step
constexpr int32_t kReelDraw = 100;
// A stop in the first half of an icon settles forward when the draw is this or more,
// one in the second half settles back.
constexpr int32_t kReelForwardFromFirstHalf = 80, kReelBackFromSecondHalf = 60;
constexpr int32_t kReelHoldFrames = 20;
constexpr uint32_t kReelIconFlags = 0x80;

int32_t reel_length(const ItemReel& reel) { return reel.icon_count * kReelStepsPerIcon * kReelUnit; }

guest::Field<int32_t> reel_icon(guest::Rdram rdram, const ItemReel& reel, int32_t i) {
  return guest::Field<int32_t>(rdram, reel.icons + 4 * static_cast<guest::addr_t>(i));
}

// Moves by the current speed first and slows down afterwards. From 1000 the speed loses 10 a frame
// down to 400, 5 a frame down to 100, then 1 a frame to 9: 60, 60 and 91 frames, 211 in all.
void reel_spin(guest::Rdram rdram, const ItemReel& reel) {
  const int32_t speed = reel.speed(rdram);
  int32_t position = reel.position(rdram) + speed;
  // One subtraction is enough, because the speed is at most 1000 and even a single icon is 2600
  // units long.
  if (position / kReelUnit >= reel.icon_count * kReelStepsPerIcon)
    position -= reel_length(reel);
  reel.position(rdram) = position;
  const int32_t drop = speed >= kReelFastFrom     ? kReelFastDrop
                       : speed >= kReelMediumFrom ? kReelMediumDrop
                                                  : kReelSlowDrop;
  reel.speed(rdram) = speed - drop;
  if (speed - drop >= kReelStopSpeed)
    return;
  // The division drops the hundredths; settling works in whole steps from here on.
  const int32_t index = position / kReelUnit;
  reel.settled(rdram) = index;
  // Steps into the icon, 0 to 25, with 13 and up as the second half. Stopping at position 3650
  // gives index 36 and 10 steps in: a draw of 85 settles forward to 52, a draw of 50 back to 26.
  const int32_t into = index % kReelStepsPerIcon;
  const int32_t draw = call::random_number(rdram, kReelDraw);
  if (into < kReelStepsPerIcon / 2)
    reel.state(rdram) = draw >= kReelForwardFromFirstHalf ? kReelSettleForward : kReelSettleBack;
  else
    reel.state(rdram) = draw >= kReelBackFromSecondHalf ? kReelSettleBack : kReelSettleForward;
}

// A quarter of the way left, rounded up, each frame.
void reel_settle_back(guest::Rdram rdram, const ItemReel& reel) {
  const int32_t index = reel.settled(rdram);
  // From 10 steps in, the remainder runs 10, 7, 5, 3, 2, 1, 0. Rounding up keeps the step at 1 or
  // more until the start is reached, and the next frame's step of 0 ends the settling.
  const int32_t step = (index % kReelStepsPerIcon + 3) / 4;
  reel.settled(rdram) = index - step;
  reel.position(rdram) = (index - step) * kReelUnit;
  if (step == 0)
    reel.state(rdram) = kReelSettled;
}

void reel_settle_forward(guest::Rdram rdram, const ItemReel& reel) {
  const int32_t index = reel.settled(rdram);
  const int32_t into = index % kReelStepsPerIcon;
  // Tested before the step is worked out: at an icon's start the formula below would give 7 and
  // send the reel on towards the next icon.
  if (into == 0) {
    reel.state(rdram) = kReelSettled;
    return;
  }
  // From 20 steps in, the reel passes 22, 23, 24 and 25 to the next icon's start. Nothing wraps
  // here, so from the last icon the index ends at icon_count * 26.
  const int32_t step = (kReelStepsPerIcon - into + 3) / 4;
  reel.settled(rdram) = index + step;
  reel.position(rdram) = (index + step) * kReelUnit;
}

}  // namespace

void item_reel_start(guest::Rdram rdram, const ItemReel& reel) {
  // The hook's id is kept because item_reel_finish needs it to remove the hook. State, settled
  // index and countdown are not written here.
  reel.hook(rdram) = call::render_hook_add_front_ui(rdram, 0, reel.draw);
  reel.position(rdram) = call::random_number(rdram, reel_length(reel));
  reel.speed(rdram) = kReelFullSpeed;
}

void item_reel_add_icon(guest::Rdram rdram, const ItemReel& reel, int32_t i, guest::addr_t script) {
  const int32_t id = call::hud_element_alloc(rdram, script);
  // item_reel_finish destroys the elements by these words, so indexes 0 to icon_count - 1 must be
  // filled before it runs.
  reel_icon(rdram, reel, i) = id;
  call::hud_element_add_flags(rdram, id, kReelIconFlags);
}

void item_reel_turn(guest::Rdram rdram, const ItemReel& reel) {
  // One state is handled per call, so a state set by a helper takes effect on the next call.
  switch (reel.state(rdram)) {
    case kReelSpinning:
      reel_spin(rdram, reel);
      break;
    case kReelSettleBack:
      reel_settle_back(rdram, reel);
      break;
    case kReelSettleForward:
      reel_settle_forward(rdram, reel);
      break;
    case kReelSettled:
      reel.countdown(rdram) = kReelHoldFrames;
      reel.state(rdram) = kReelHolding;
      break;
    // Holding also lands here; its countdown is run by item_reel_held.
    default:
      break;
  }
}

bool item_reel_held(guest::Rdram rdram, const ItemReel& reel) {
  // Tested before the decrement, so a countdown of 20 gives false twenty times and true on the
  // twenty-first call.
  if (reel.countdown(rdram) == 0)
    return true;
  reel.countdown(rdram) -= 1;
  return false;
}

int32_t item_reel_finish(guest::Rdram rdram, const ItemReel& reel, ScriptInstance script, uint16_t value) {
  battle_record(rdram).selected_item() = static_cast<int16_t>(value);
  script.localWords(0) = static_cast<int16_t>(value);
  // The drawing hook goes before the icons it draws.
  call::render_hook_remove(rdram, reel.hook(rdram));
  for (int32_t i = 0; i < reel.icon_count; ++i)
    call::hud_element_destroy(rdram, reel_icon(rdram, reel, i));
  return kScriptDoneGoOn;
}

}  // namespace game

// Story-book intro messages, shared by the two story-book intro rooms.

#include "room_shared_9/intro_messages.h"

#include "calls/messages_items.h"
#include "game_states/state_intro.h"
#include "guest/frame.h"
#include "messages_items/screen_overlays.h"

namespace game {

namespace {

// Shows a list of captions one after another, each fading in, holding and fading out, with pauses
// between them where the list asks for one. The state, alpha, list position and timer live in
// guest memory, so each call carries on from the last. A call first steps this machine once, then
// draws the current caption dimmed by the two screen overlays. The list's end entry stops both the
// stepping and the drawing.
enum : int32_t { kCaptionFadeIn = 0, kCaptionHold = 1, kCaptionFadeOut = 2, kCaptionFinished = 3, kCaptionPause = 4 };
constexpr int32_t kCaptionPauseEntry = -1;
constexpr int32_t kCaptionListEnd = 0;
constexpr int32_t kCaptionAlphaStep = 10;
constexpr int32_t kCaptionOpaque = 255;
constexpr int32_t kCaptionOneLineY = 196, kCaptionTwoLinesY = 189;
constexpr int32_t kCaptionOwnPalette = -1;

// The fields refer to guest memory, so assigning through a const reference still changes the
// stored state.
struct CaptionStatics {
  guest::Field<int32_t> state, alpha;
  guest::Field<uint32_t> entry;
  guest::Field<int32_t> timer;
};

// The position stays on the end entry once it is reached, so later calls find the end again and
// draw nothing.
void advance_caption(guest::Rdram rdram, const CaptionStatics& s) {
  s.entry = s.entry + IntroMessageEntry::kSize;
  s.state = IntroMessageEntry(rdram, s.entry).message() == kCaptionListEnd ? kCaptionFinished : kCaptionFadeIn;
}

void step_caption(guest::Rdram rdram, const CaptionStatics& s) {
  const IntroMessageEntry entry(rdram, s.entry);
  switch (s.state) {
    case kCaptionFadeIn:
      // A pause entry turns to its own state before alpha is touched, so the 0 left by the
      // previous fade out keeps the screen free of text.
      if (entry.message() == kCaptionPauseEntry) {
        s.state = kCaptionPause;
        s.timer = entry.frames();
      } else if ((s.alpha = s.alpha + kCaptionAlphaStep) > kCaptionOpaque) {
        s.alpha = kCaptionOpaque;
        s.state = kCaptionHold;
        s.timer = entry.frames();
      }
      break;
    case kCaptionHold:
      // The change comes on the call that finds the timer at 0, so 30 frames hold the caption for
      // 31 calls.
      if (s.timer != 0)
        s.timer = s.timer - 1;
      else
        s.state = kCaptionFadeOut;
      break;
    case kCaptionFadeOut:
      if ((s.alpha = s.alpha - kCaptionAlphaStep) < 0) {
        // Alpha is cleared before moving on, so the next caption fades in from 0.
        s.alpha = 0;
        advance_caption(rdram, s);
      }
      break;
    case kCaptionPause:
      if (s.timer != 0)
        s.timer = s.timer - 1;
      else
        advance_caption(rdram, s);
      break;
    default:  // finished, or a state no step knows: nothing
      break;
  }
}

float overlay_amount(guest::Rdram rdram, int32_t which) {
  guest::Frame frame(rdram);
  // The query fills in both words, but only the amount is used.
  const guest::addr_t kind = frame.bytes(4), amount = frame.bytes(4);
  call::screen_overlay_query(rdram, which, kind, amount);
  return guest::load<float>(rdram, amount);
}

}  // namespace

void hos_05_UpdateIntroMessages(guest::Rdram rdram, const IntroMessagesCopy& copy, guest::addr_t lists) {
  const CaptionStatics s{guest::Field<int32_t>(rdram, copy.state), guest::Field<int32_t>(rdram, copy.alpha),
                         guest::Field<uint32_t>(rdram, copy.entry), guest::Field<int32_t>(rdram, copy.timer)};
  // A zero position means not started: the intro variant picks one of the list addresses, four
  // bytes apart.
  if (s.entry == 0)
    s.entry = guest::load<uint32_t>(rdram, lists + 4u * data::intro_variant(rdram));
  step_caption(rdram, s);
  const float back = overlay_amount(rdram, kScreenOverlayBack);
  const float front = overlay_amount(rdram, kScreenOverlayFront);
  // Each overlay scales the caption by its uncovered share: alpha 255 with back 51 and front 0
  // gives 204, and a front of 255 hides it.
  const float shown = (255.0f - front) * (static_cast<float>(s.alpha.get()) * (255.0f - back)) / 255.0f / 255.0f;
  const auto opacity = static_cast<int32_t>(shown);
  // Read after the step, which may have moved to another entry.
  const int32_t message = IntroMessageEntry(rdram, s.entry).message();
  if (opacity > 0 && message != kCaptionListEnd) {
    // Captions of more than one line start 7 units higher.
    const int32_t y = call::msg_count_lines(rdram, message) > 1 ? kCaptionTwoLinesY : kCaptionOneLineY;
    call::msg_draw_immediate(rdram, message, 0, y, opacity, kCaptionOwnPalette, 0);
  }
}

}  // namespace game

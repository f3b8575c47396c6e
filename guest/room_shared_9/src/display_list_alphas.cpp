// Display-list alpha routines and the fade that steps one of them.

#include "room_shared_9/display_list_alphas.h"

#include <array>

#include "game_data/display_list.h"

namespace game {

namespace {

// The combiners, both cycles alike.
constexpr gbi::Command kTexelShadeTimesShadeAlpha{0xFC124624, 0xFF8FFFFF};
constexpr gbi::Command kTexelShadeTimesTexelAlpha{0xFC121624, 0xFF2FFFFF};
constexpr gbi::Command kWhiteTimesShadeAlpha{0xFCFFC7FF, 0xFF8F7FBF};
// Cycle 1 texel 0 x shade with texel 0 alpha x primitive alpha, cycle 2 that times the
// primitive alpha.
constexpr gbi::Command kFadeCombine{0xFC12160A, 0xFFFFFFF8};
constexpr gbi::Command kTwoCycles{0xE3000A01, 0x00100000};
constexpr gbi::Command kFadeRenderMode{0xE200001C, 0xC8104DD8};

// Black with the alpha: only the byte counts.
constexpr gbi::Command black_with_alpha(uint32_t alpha) { return gbi::set_prim_color(alpha & 0xFF); }

// Both commands go out in one append, so the combiner and the alpha it reads are in place before
// anything appended later is drawn.
void combine_with_alpha(guest::Rdram rdram, gbi::Command combine, uint8_t alpha) {
  gfx_append(rdram, std::array{combine, black_with_alpha(alpha)});
}

// Guest words are big-endian, so the byte at offset 3 is the word's lowest: a word of 0x00000180
// gives 0x80, with no clamping to 255.
uint8_t alpha_byte(guest::Rdram rdram, const PrimAlphaCopy& copy) {
  return guest::load<uint8_t>(rdram, copy.alpha_word + 3);
}

struct FadeTiming {
  int32_t hold_frames, fade_out_step;
};
constexpr int32_t kFadeInStep = 10, kOpaque = 255;

// Advances the record by one call and changes state at most once. Full alpha and zero are reached
// by overshooting and clamping, so alpha stays within 0 to 255 while fading. A resting record, or
// one with an unknown state, is left as it is until something outside sets its state again.
void step_fade(DlFadeRecord fade, FadeTiming timing) {
  switch (fade.state()) {
    case kDlFadeStart:
      fade.alpha() = 0;
      fade.state() = kDlFadeIn;
      break;
    case kDlFadeIn:
      fade.alpha() = fade.alpha() + kFadeInStep;
      // From 0 the alpha reaches 250 on the 25th step; the 26th makes 260, which is clamped to 255
      // and starts the hold.
      if (fade.alpha() > kOpaque) {
        fade.alpha() = kOpaque;
        fade.hold() = timing.hold_frames;
        fade.state() = kDlFadeHolding;
      }
      break;
    case kDlFadeHolding:
      fade.hold() = fade.hold() - 1;
      // The test is for below zero, so a hold of 50 lasts 51 calls: 50 bring it to 0 and one more
      // ends it.
      if (fade.hold() < 0) {
        fade.hold() = 0;
        fade.state() = kDlFadeOut;
      }
      break;
    case kDlFadeOut:
      fade.alpha() = fade.alpha() - timing.fade_out_step;
      // With a step of 7, 36 calls take 255 down to 3 and the 37th gives -4, which is clamped to 0
      // and ends the fade.
      if (fade.alpha() < 0) {
        fade.alpha() = 0;
        fade.state() = kDlFadeResting;
      }
      break;
    default:
      break;
  }
}

// Steps before it appends, so the commands carry this call's alpha. The set-up is appended in
// every state, at rest too, where the stored alpha is used again.
void fade_and_set(guest::Rdram rdram, const DlFadeCopy& copy, FadeTiming timing) {
  const DlFadeRecord fade(rdram, copy.fade);
  step_fade(fade, timing);
  gfx_append(rdram, std::array{kTwoCycles, black_with_alpha(static_cast<uint32_t>(fade.alpha().get())), kFadeCombine,
                               kFadeRenderMode});
}

}  // namespace

void dl_prim_alpha_combine_a(guest::Rdram rdram, const PrimAlphaCopy& copy) {
  combine_with_alpha(rdram, kTexelShadeTimesShadeAlpha, alpha_byte(rdram, copy));
}

void dl_prim_alpha_combine_b(guest::Rdram rdram, const PrimAlphaCopy& copy) {
  combine_with_alpha(rdram, kTexelShadeTimesTexelAlpha, alpha_byte(rdram, copy));
}

void dl_prim_alpha_combine_b_shared(guest::Rdram rdram, const guest::NoCopyValues&) {
  combine_with_alpha(rdram, kTexelShadeTimesTexelAlpha, data::shared_prim_alpha(rdram));
}

void dl_prim_alpha_combine_c(guest::Rdram rdram, const PrimAlphaCopy& copy) {
  combine_with_alpha(rdram, kWhiteTimesShadeAlpha, alpha_byte(rdram, copy));
}

// A full run from the start state takes 1 + 26 + 51 + 37 = 115 calls to come to rest.
void fade_step_and_set_dl_hold50(guest::Rdram rdram, const DlFadeCopy& copy) { fade_and_set(rdram, copy, {50, 7}); }

// Fading out by 10 takes 26 calls, the last going from 5 to -5 and clamped to 0; the hold lasts
// 21.
void fade_step_and_set_dl_hold20(guest::Rdram rdram, const DlFadeCopy& copy) { fade_and_set(rdram, copy, {20, 10}); }

}  // namespace game

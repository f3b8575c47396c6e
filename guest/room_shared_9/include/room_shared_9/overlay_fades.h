#pragma once

// Screen overlay fades: script functions with which rooms fade the front screen overlay
// in or out over frames, one step a call, the fade's counter kept in the calling script.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// A grey front overlay (kind 1) from 0 up to 255 by 7, the amount shown before each step.
int32_t FadeInGreyFrontOverlay(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
// The front overlay (kind 0) up to 255, or down from 255, by 10 or 16 a call. Each returns
// 0 until the fade has ended, then 2.
int32_t FadeInFrontOverlayBy10(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
int32_t FadeInFrontOverlayBy16(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
int32_t FadeOutFrontOverlayBy10(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);
int32_t FadeOutFrontOverlayBy16(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);

// The placements, from the game's data (guest/common/data/copies).
// The status bar suspended and the back overlay fully dark, at once.
int32_t SuspendStatusBarAndDarkenBack(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                      bool isInitialCall);

#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kFadeInGreyFrontOverlayCopies[] = {
#include "copies/FadeInGreyFrontOverlay.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kFadeInFrontOverlayBy10Copies[] = {
#include "copies/FadeInFrontOverlayBy10.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kFadeInFrontOverlayBy16Copies[] = {
#include "copies/FadeInFrontOverlayBy16.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kFadeOutFrontOverlayBy10Copies[] = {
#include "copies/FadeOutFrontOverlayBy10.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kFadeOutFrontOverlayBy16Copies[] = {
#include "copies/FadeOutFrontOverlayBy16.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSuspendStatusBarAndDarkenBackCopies[] = {
#include "copies/SuspendStatusBarAndDarkenBack.inc"
};
#undef COPY_ROW

}  // namespace game

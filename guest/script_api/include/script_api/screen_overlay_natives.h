#pragma once

// The natives that fade and set the back screen overlay and show and hide the framed
// front overlay box.

#include "script_interpreter/native.h"

namespace game {

int32_t FadeBackOverlayIn(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FadeBackOverlayOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetBackOverlayAmount(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ShowFrontOverlayBox(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t HideFrontOverlayBox(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

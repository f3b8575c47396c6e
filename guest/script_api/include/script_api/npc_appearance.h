#pragma once

// The natives that change how an NPC looks and sounds: sprite, shadow, motion trail,
// image effect, palette swapping, render mode, decorations and a sound at its position.
// Every argument is read before the NPC is looked up; an absent NPC changes nothing.

#include "script_interpreter/native.h"

namespace game {

int32_t ReloadNpcSprite(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ToggleNpcShadow(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ToggleNpcMotionTrail(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ApplyNpcImageEffect(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetNpcImageEffectExtra(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetNpcPalSwapMode(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetNpcPalSwapTimingFirst(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetNpcPalSwapTimingBoth(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetNpcDrawMode(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AttachNpcDecoration(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PlaySoundFromNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

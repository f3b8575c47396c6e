#pragma once

// Effects that need more than a play id: the shimmer burst with its sound, a trail of
// puffs laid along a heading, three effects placed over the player, an NPC or a point
// at a height taken from the target's collision height, and operations on effect
// instances a script holds.

#include "script_interpreter/native.h"

namespace game {

// The shimmer burst, also used by battle code: mode 1 and mode 2.
void spawn_stars_shimmer_burst(guest::Rdram rdram, float x, float y, float z, int32_t size);
void spawn_stars_shimmer_burst_alt(guest::Rdram rdram, float x, float y, float z, int32_t size);

int32_t BurstShimmerAtPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t BurstShimmerAtPointAlt(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t TrailDustAlongHeading(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t RaiseReactionMark(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AttachEffect28ToTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AttachEffect29ToTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t DiscardEffect(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t MarkEffectBit10(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetEffectStage10(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetEffectStage5(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetEffectDataWord1C(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

#pragma once

// Battle script commands that carry the player's battle actor to its goal on a sine-shaped
// arc whose progress is eased over the jump: a plain arc, a rising arc that ends in a flip
// or a descending one from the top, an arc that twirls the player and stops four frames
// early for a second call to finish, and one-frame rebound steps that an action command's
// success cuts short. A full arc leaves gravity and a vertical velocity in the record for
// the fall to the floor to continue from.

#include "data/battle_damage.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "guest/global.h"
#include "script_interpreter/native.h"

namespace game {

// The constants of the battle code section's read-only data that these jumps read, one
// double every 8 bytes from the first; `PlayerEasedArcConstant` names them by index.
GUEST_DATA(kBattleSection, 0x8029D8A0, player_eased_arc_constants, guest::GlobalArray<double, 29>)

enum class PlayerEasedArcConstant : int32_t {
  kArcHeightLow = 0,     // the plain arc's height offset, kinds below 3
  kArcHeightFactor = 1,  // kind 2's height factor
  kArcSetUpLow = 2,      // easing constants of the plain arc's set-up and frames
  kArcHeightHigh = 3,
  kArcSetUpHigh = 4,
  kArcFrameLow = 5,
  kArcFrameHigh = 6,
  kArcReboundDivisor = 7,
  kArcReboundXDivisor = 8,
  kFlipRiseSetUp0 = 9,  // the flip command's
  kFlipRiseSetUp = 10,
  kFlipFallSetUp1 = 11,
  kFlipFallSetUp = 12,
  kFlipReboundDivisor = 13,
  kFlipRise0 = 14,
  kFlipRise = 15,
  kFlipFall1 = 16,
  kFlipFall = 17,
  kFlipReboundXDivisor = 18,
  kTwirlHeight = 19,  // the twirl's
  kTwirlSetUp = 20,
  kTwirlReboundDivisor = 23,
  kTwirlFixedSetUp = 24,
  kTwirlArc = 25,
  kTwirlFinish = 26,
  kTwirlReboundXDivisor = 27,
  kTwirlFixedArc = 28,
};

int32_t JumpPlayerEasedArc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t JumpPlayerEasedArcFlip(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t JumpPlayerEasedArcTwirl(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

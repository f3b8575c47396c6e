#pragma once

// The melee strike zone, `MeleeStrikeZoneAI_Main`: the hidden companion (NPC id one above
// its melee NPC's) that stands out of the world between strikes and, when the melee NPC's
// swing reaches its strike, plays the strike sound and puts itself beside the melee NPC on
// the side its sprite faces, turned to the player and open to the encounter's contact
// tests; at the recovery it parks again. Every room with melee NPCs carries its own copy;
// no copy's address is known, so none is registered yet: a placement found later is a row
// of the family.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// The zone's work words: its height above the melee NPC, its distance beside it, the
// frames the contact origin stays set, the strike sound (0: none).
inline constexpr int kStrikeZoneHeightWord = 0;
inline constexpr int kStrikeZoneDistanceWord = 1;
inline constexpr int kStrikeZoneContactFramesWord = 4;
inline constexpr int kStrikeZoneSoundWord = 15;

// Returns 0 on every call.
int32_t MeleeStrikeZoneAI_Main(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);

}  // namespace game

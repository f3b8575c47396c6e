#pragma once

// The cure that several item and star-power overlays apply to one actor: its primary
// status and its second status slot.

#include "game_data/battle_actor.h"

namespace game {

// The primary status cleared, its icons faded out; the second slot cleared (a partner
// told with event 49) and its display's count emptied.
void cure_primary_and_slot_13(guest::Rdram rdram, BattleActor actor);

}  // namespace game

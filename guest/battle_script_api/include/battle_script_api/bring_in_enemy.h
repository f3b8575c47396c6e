#pragma once

// The battle script function that adds an enemy to a running battle: it creates the enemy
// from a formation entry, waits until the enemy's init script has ended, gives it a place
// in the enemies' turn order (ahead of the others or last) and hands its id to the
// script in local word 0.

#include "game_data/battle_section.h"
#include "script_interpreter/native.h"

namespace game {

int32_t BringInEnemy(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

#pragma once

// What the battle's start and its frame step call of the actor layer: the action commands'
// hook (installed at the start) and the per-frame timers of the status infliction and the
// hit presentation.

#include "battle_actors/action_command.h"
#include "battle_actors/hit_presentation.h"
#include "battle_actors/status_infliction.h"

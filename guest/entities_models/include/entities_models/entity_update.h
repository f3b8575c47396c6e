#pragma once

// The entities' frame: the step of every entity (bound scripts, contacts and their
// cool-down, the per-frame callback and the command list, transform, bounds, model
// and shadow, deletion), the triggers entity kinds and partner abilities pull, and the
// deletion that also gives back the kind's data.

#include "data/entities_models.h"
#include "game_data/entities.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"

namespace game {

// A contact starts a cool-down of this many frames.
inline constexpr uint8_t kEntityCollisionCooldown = 10;
inline constexpr int32_t kBoundScriptPriority = 10;
inline constexpr int32_t kBoundScriptState = 0x20;

// Cleared at the start of every step.
GUEST_DATA(guest::kNoSection, 0x801512BC, entities_word_12bc, guest::Global<int32_t>)

void entities_step_all(guest::Rdram rdram);
int32_t entity_try_partner_interaction_trigger(guest::Rdram rdram, int32_t slot);
int32_t entity_mark_if_bound(guest::Rdram rdram, Entity entity);
void entity_clear_collision_cooldown(guest::Rdram rdram, Entity entity);
void entity_free_with_kind_data(guest::Rdram rdram, int32_t slot);
// (bytecode): binds the script to the current script entity.
int32_t AssignEntityScript(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

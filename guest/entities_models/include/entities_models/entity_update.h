#pragma once

// The entities' frame: the step of every entity (bound scripts, contacts and their
// cool-down, the per-frame callback and the command list, transform, bounds, model
// and shadow, deletion), the triggers entity kinds and partner abilities pull, and the
// deletion that also gives back the kind's data.

#include "entities_models/entities.h"
#include "guest/function.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "script_interpreter/script_instance.h"

namespace game {

// Entity flags the step and the drawing read.
inline constexpr uint32_t kEntityHidden = 0x00000001;
inline constexpr uint32_t kEntityFilterGroup1 = 0x00000002;
inline constexpr uint32_t kEntityShadowTracking = 0x00000004;
inline constexpr uint32_t kEntityAnimatorModel = 0x00000008;
inline constexpr uint32_t kEntityNoTransform = 0x00000010;
inline constexpr uint32_t kEntityNoBounds = 0x00000020;
inline constexpr uint32_t kEntityCooldownHold = 0x00000040;
inline constexpr uint32_t kEntityFacesCamera = 0x00002000;
inline constexpr uint32_t kEntityScriptBeside = 0x00008000;
inline constexpr uint32_t kEntityCollisionAccepted = 0x00010000;
inline constexpr uint32_t kEntityPartnerPending = 0x00020000;
inline constexpr uint32_t kEntityFilterGroup2 = 0x00040000;
inline constexpr uint32_t kEntityNoDistanceFilter = 0x00080000;
inline constexpr uint32_t kEntityLaunchScript = 0x01000000;
inline constexpr uint32_t kEntityWaitsForScript = 0x02000000;
inline constexpr uint32_t kEntityDeleteReleasing = 0x04000000;
inline constexpr uint32_t kEntityDelete = 0x20000000;
inline constexpr uint32_t kEntitySkipped = 0x40000000;

// A contact starts a cool-down of this many frames.
inline constexpr uint8_t kEntityCollisionCooldown = 10;
inline constexpr int32_t kBoundScriptPriority = 10;
inline constexpr int32_t kBoundScriptState = 0x20;

// Cleared at the start of every step.
inline constexpr guest::Global<int32_t> entities_word_12bc{0x801512BC};
// The slot of the entity a script created last.
inline constexpr guest::Global<int32_t> current_script_entity{0x801512EC};

void entities_step_all(guest::Rdram rdram);
int32_t entity_try_partner_interaction_trigger(guest::Rdram rdram, int32_t slot);
int32_t entity_mark_if_bound(guest::Rdram rdram, Entity entity);
void entity_clear_collision_cooldown(guest::Rdram rdram, Entity entity);
void entity_free_with_kind_data(guest::Rdram rdram, int32_t slot);
// (bytecode): binds the script to the current script entity.
int32_t AssignEntityScript(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

#pragma once

// The setters of a part's look: its palette-adjustment, image-effect and flash modes,
// its two decoration slots and its own ground shadow, on one part or on every part of
// an actor. A part qualifies when it has an animation table and a render record;
// setting the mode a part already has changes nothing, a new mode restarts.

#include "game_data/actor_part.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_section.h"

namespace game {

void apply_palette_mode_to_part(guest::Rdram rdram, ActorPartRecord part, int32_t mode);
void apply_palette_mode_to_actor(guest::Rdram rdram, BattleActor actor, int32_t mode);
void reset_part_palette_mode(guest::Rdram rdram, ActorPartRecord part);
// Leaves the parts in palette modes 14 and 15 cycling.
void reset_actor_palette_modes(guest::Rdram rdram, BattleActor actor);
void apply_image_effect_to_part(guest::Rdram rdram, ActorPartRecord part, int32_t mode);
void apply_image_effect_to_actor(guest::Rdram rdram, BattleActor actor, int32_t mode);
void reset_part_image_effect(guest::Rdram rdram, ActorPartRecord part);
void reset_actor_image_effect(guest::Rdram rdram, BattleActor actor);
void apply_flash_mode_to_part(guest::Rdram rdram, ActorPartRecord part, int32_t mode);
void apply_flash_mode_to_actor(guest::Rdram rdram, BattleActor actor, int32_t mode);
void reset_part_flash_mode(guest::Rdram rdram, ActorPartRecord part);
void reset_actor_flash_mode(guest::Rdram rdram, BattleActor actor);
// Ends what the slot held, puts the kind in and runs its first add at once.
void attach_part_decoration(guest::Rdram rdram, ActorPartRecord part, int32_t slot, int32_t kind);
void attach_actor_decoration(guest::Rdram rdram, BattleActor actor, int32_t slot, int32_t kind);
void detach_part_decoration(guest::Rdram rdram, ActorPartRecord part, int32_t slot);
void detach_actor_decoration(guest::Rdram rdram, BattleActor actor, int32_t slot);
void attach_part_shadow(guest::Rdram rdram, int32_t actor_id, int32_t part_index);
void attach_shadow_to_part(guest::Rdram rdram, ActorPartRecord part);
void detach_part_shadow(guest::Rdram rdram, int32_t actor_id, int32_t part_index);

}  // namespace game

#pragma once

// What the ground and the hovering spell casters' states do alike: an animation of the
// caster's list, the emote over the caster, the aim once the cast test allows a cast, and
// the release of the spell, the NPC with the next id.

#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/script_instance.h"

namespace game {

// The caster's animation: entry `entry` of its enemy's animation list.
void set_caster_animation(EnemyRecord enemy, NpcRecord npc, int32_t entry);
// The emote of `kind` over the caster, at its height, for `frames` frames
// (`spawn_effect_10`); the instance it gives back is not kept.
void caster_emote(guest::Rdram rdram, NpcRecord npc, int32_t kind, int32_t frames);
// The aim: its sound, animation entry 8, the glow of the cast (`spawn_effect_13`) at the
// point `ahead` units from the caster along 270 minus its drawn heading, starting one
// unit past it on z, `height` above its feet; then 15 frames and state 22.
void caster_take_aim(guest::Rdram rdram, ScriptInstance script, EnemyRecord enemy, NpcRecord npc, float ahead,
                     float height);
// The release: its sound, the spell's command word 1, 20 frames and state 24.
void caster_release_spell(guest::Rdram rdram, ScriptInstance script, EnemyRecord enemy, NpcRecord npc);

}  // namespace game

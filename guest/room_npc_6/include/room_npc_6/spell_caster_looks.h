#pragma once

// What the ground and the hovering spell casters' states show alike: an animation of the
// caster's list, the emote over the caster, and the glow of a cast at a point in front of
// it.

#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"

namespace game {

// The caster's animation: entry `entry` of its enemy's animation list.
void set_caster_animation(EnemyRecord enemy, NpcRecord npc, int32_t entry);
// The emote of `kind` over the caster, at its height, for `frames` frames
// (`spawn_effect_10`); the instance it gives back is not kept.
void caster_emote(guest::Rdram rdram, NpcRecord npc, int32_t kind, int32_t frames);
// The glow of a cast (`spawn_effect_13`) at the point `ahead` units from the caster along
// 270 minus its drawn heading, starting one unit past it on z, `height` above its feet.
void caster_cast_glow(guest::Rdram rdram, NpcRecord npc, float ahead, float height);

}  // namespace game

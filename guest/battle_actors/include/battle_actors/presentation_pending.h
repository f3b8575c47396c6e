#pragma once

// The actor presentation routines the update and the drawing call whose bodies are not in
// the tree yet: the after-image trail recorders, the palette and image-effect setters,
// the per-part image-effect, flash, palette and decoration steps, and the side-ability
// test.

#include "battle_core/battle_actor.h"
#include "battle_core/battle_core.h"
#include "guest/call.h"
#include "system_library/matrix.h"

namespace game {

void player_trail_record(guest::Rdram rdram, BattleActor actor);
GUEST_PENDING(kBattleSection, 0x802549F4, player_trail_record)
void enemy_trail_record(guest::Rdram rdram, BattleActor actor);
GUEST_PENDING(kBattleSection, 0x8025593C, enemy_trail_record)
void partner_trail_record(guest::Rdram rdram, BattleActor actor);
GUEST_PENDING(kBattleSection, 0x8025597C, partner_trail_record)

void apply_palette_mode_to_actor(guest::Rdram rdram, BattleActor actor, int32_t mode);
GUEST_PENDING(kBattleSection, 0x80266DAC, apply_palette_mode_to_actor)
void apply_image_effect_to_actor(guest::Rdram rdram, BattleActor actor, int32_t mode);
GUEST_PENDING(kBattleSection, 0x80266EE8, apply_image_effect_to_actor)

void step_part_image_effect(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                            int32_t no_advance);
GUEST_PENDING(kBattleSection, 0x8025C840, step_part_image_effect)
void step_part_flash(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw, int32_t no_advance);
GUEST_PENDING(kBattleSection, 0x8025CCC8, step_part_flash)
// Draws the part with its palette adjustment; returns 0.
int32_t render_with_adjusted_palettes(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                                      FloatMatrix matrix, int32_t no_advance);
GUEST_PENDING(kBattleSection, 0x802591EC, render_with_adjusted_palettes)
void _add_part_decoration(guest::Rdram rdram, ActorPartRecord part);
GUEST_PENDING(kBattleSection, 0x8025CEC8, _add_part_decoration)

// The identity with the y axis negated.
void mtx_f_flip_y(guest::Rdram rdram, FloatMatrix out);
GUEST_PENDING(kBattleSection, 0x80254288, mtx_f_flip_y)

int32_t actor_side_has_ability(guest::Rdram rdram, BattleActor actor, int32_t ability);
GUEST_PENDING(kBattleSection, 0x802672AC, actor_side_has_ability)

}  // namespace game

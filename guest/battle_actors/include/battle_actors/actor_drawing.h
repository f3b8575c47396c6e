#pragma once

// Drawing the battle's actors: each drawn part through a transformation built from the
// actor's and the part's position, pivot, rotation and scale, with the status
// presentation kept current on the way (the status display and the effects that follow the
// actor, the status icons, the change of size, the palette adjustment, image effect and
// animation a status calls for), and the mirrored drawing in the floor.

#include "data/battle_actors.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

// Sprite scales and the size the shrinking status moves toward (battle code data).
GUEST_DATA(kBattleSection, 0x8029D368, sprite_actor_shrunk_scale, guest::Global<double>)
GUEST_DATA(kBattleSection, 0x8029D370, sprite_actor_sprite_scale, guest::Global<double>)
GUEST_DATA(kBattleSection, 0x8029D378, sprite_actor_own_part_scale, guest::Global<double>)
GUEST_DATA(kBattleSection, 0x8029D380, sprite_actor_mirror_scale, guest::Global<double>)
GUEST_DATA(kBattleSection, 0x8029D388, player_actor_shrunk_scale, guest::Global<double>)
GUEST_DATA(kBattleSection, 0x8029D390, player_actor_sprite_scale, guest::Global<double>)
GUEST_DATA(kBattleSection, 0x8029D398, player_actor_mirror_scale, guest::Global<double>)

// The data of the actor's status display effect.
struct StatusDisplayData : guest::Record<StatusDisplayData, 0x40> {
  using Record::Record;
  GUEST_SUBRECORD(Vec3f, position, 0x08);
  GUEST_FIELD(float, scale, 0x34);
  GUEST_FIELD(int32_t, turn_count, 0x3C);  // the count the display shows
};
// The data of the status-7 effect and of the two battle effects that follow the player.
struct FollowingEffectData : guest::Record<FollowingEffectData, 0x24> {
  using Record::Record;
  GUEST_SUBRECORD(Vec3f, position, 0x04);
  GUEST_FIELD(float, follow_scale, 0x10);  // the second effect on the player
  GUEST_FIELD(float, scale, 0x20);         // the status-7 effect
};
// An effect instance's first word: setting this bit makes the effect system remove it.
inline constexpr uint32_t kEffectRemove = 0x10;

void btl_actor_draw_noop(guest::Rdram rdram);
void btl_draw_enemy_task(guest::Rdram rdram, int32_t slot);
void btl_draw_partner_task(guest::Rdram rdram, int32_t ignored);
void btl_draw_enemy_mirror_task(guest::Rdram rdram, BattleActor actor);
void btl_draw_partner_mirror_task(guest::Rdram rdram, int32_t ignored);
void btl_draw_sprite_actor(guest::Rdram rdram, int32_t is_partner, int32_t slot);
void btl_draw_sprite_actor_mirror(guest::Rdram rdram, int32_t is_partner, BattleActor actor);
void btl_draw_player_actor(guest::Rdram rdram);
void btl_draw_player_actor_mirror(guest::Rdram rdram);

}  // namespace game

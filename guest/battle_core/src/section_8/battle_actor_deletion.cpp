#include <cstdio>

#include "battle_core/battle_core.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/script_interpreter.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/effects.h"
#include "system_library/sdk.h"

namespace game {

namespace {

// The running scripts an actor can hold, in the order they are stopped: the idle script,
// the event handler, the turn script.
constexpr int32_t kDeletedScriptSlots[] = {0, 2, 1};
constexpr uint32_t kAttachedEffectOwnerWord = 0x24;  // in the attached effect's data
constexpr int32_t kDecorationSlots = 2;

void release_actor_hooks(guest::Rdram rdram, BattleActor actor) {
  for (int32_t slot = 0; slot < kDecorationSlots; ++slot)
    call::detach_actor_decoration(rdram, actor, slot);
  for (const int32_t slot : kDeletedScriptSlots)
    if (actor.script(slot) != 0)
      call::stop_scripts_with_id(rdram, actor.script_id(slot));
}

void release_actor_effects(guest::Rdram rdram, BattleActor actor) {
  call::shadow_free(rdram, actor.shadow());
  call::status_icon_remove(rdram, actor.status_icons());
  call::free_effect_instance(rdram, EffectObject(rdram, actor.status_display()));
}

// The attached effect outlives the actor: it only forgets its owner.
void detach_attached_effect(guest::Rdram rdram, BattleActor actor) {
  if (actor.rating_effect() == 0)
    return;
  const EffectObject effect(rdram, actor.rating_effect());
  guest::store<uint32_t>(rdram, effect.data() + kAttachedEffectOwnerWord, 0);
}

// A sprite the sprite system refuses to release is a broken invariant: the guest thread
// stops here for good.
[[noreturn]] void halt_on_kept_sprite(guest::Rdram rdram, int32_t instance) {
  std::fprintf(stderr, "[WARN] The battle actor's sprite instance %d could not be released\n", instance);
  sdk::pause_self(rdram);
}

void delete_part(guest::Rdram rdram, ActorPartRecord part) {
  const uint32_t flags = part.flags();
  if (!(flags & ActorPartRecord::kNoShadow))
    call::shadow_free(rdram, part.shadow());
  if (part.anim_table() != 0) {
    const int32_t instance = part.sprite_instance();
    call::npc_sprite_apply_imgfx_simple(rdram, instance, 0, 0, 0, 0, 0, 0);
    if (call::npc_sprite_release(rdram, instance) != 0)
      halt_on_kept_sprite(rdram, instance);
    if (!(flags & ActorPartRecord::kNoMotion))
      call::game_free(rdram, part.motion().address());
    if (!(flags & ActorPartRecord::kNoRender))
      call::game_free(rdram, part.render().address());
  }
}

}  // namespace

// The partner's or an enemy's deletion: everything its parts hold, its scripts, effects
// and icons, its enemy slot and its own block.
void btl_delete_actor(guest::Rdram rdram, guest::addr_t actor_address) {
  const BattleActor actor(rdram, actor_address);
  release_actor_hooks(rdram, actor);
  call::apply_image_effect_to_actor(rdram, actor, 0);
  for (ActorPartRecord part = actor.first_part(); part;) {
    delete_part(rdram, part);
    const ActorPartRecord next = part.next_part();
    call::game_free(rdram, part.address());
    part = next;
  }
  release_actor_effects(rdram, actor);
  detach_attached_effect(rdram, actor);
  BattleRecord battle = battle_record(rdram);
  for (int32_t i = 0; i < BattleRecord::kEnemySlots; ++i) {
    if (battle.enemy_actors(i) == actor_address) {
      battle.enemy_actors(i) = 0;
      break;
    }
  }
  call::game_free(rdram, actor_address);
}
GUEST_FUNCTION(kBattleSection, 0x80240BBC, btl_delete_actor)

// The player's deletion: its one part has no shadow, sprite or slot of its own.
void btl_delete_player_actor(guest::Rdram rdram, guest::addr_t actor_address) {
  const BattleActor actor(rdram, actor_address);
  release_actor_hooks(rdram, actor);
  const ActorPartRecord part = actor.first_part();
  release_actor_effects(rdram, actor);
  detach_attached_effect(rdram, actor);
  call::game_free(rdram, part.motion().address());
  call::game_free(rdram, part.render().address());
  call::game_free(rdram, part.address());
  call::game_free(rdram, actor_address);
}
GUEST_FUNCTION(kBattleSection, 0x80240D68, btl_delete_player_actor)

}  // namespace game

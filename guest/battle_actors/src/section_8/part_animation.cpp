/*
 * Changes what an actor or one of its parts shows: its animation, animation rate, yaw and flag
 * bits. Requests mostly name an actor id and a part index, which are resolved to a record first.
 * Both routes to a new animation end in animate, which stores the id in the part and hands it,
 * with the part's stored rate, to the player or NPC sprite code. The player's animation can also
 * be looked up from a key, after the key has been adjusted for HP and status.
 */
#include "battle_actors/part_animation.h"

#include "battle_actors/status_infliction.h"
#include "calls/battle_actors.h"
#include "calls/hud_sprites.h"
#include "calls/script_interpreter.h"
#include "data/battle_actors.h"
#include "game_data/battle_record.h"
#include "game_data/player_stats.h"

namespace game {

namespace {

constexpr int32_t kAuxScriptPriority = 10;
// The test is a strict "less than", so 5 HP counts as low and 6 does not.
constexpr int8_t kLowHp = 6;
constexpr int8_t kRemapStatusKey = status::kPoison;

// The part an id-based animation or rate change reaches: the partner falls back to its
// first part for index 0 and for an index none of its parts carries.
ActorPartRecord resolve_part(guest::Rdram rdram, BattleActor actor, int32_t index) {
  if (actor.actor_class() == actor_id::kPartner) {
    // Index 0 skips the lookup altogether; another index is looked up and may come back null,
    // which the next line turns into the first part.
    const ActorPartRecord part = index == 0 ? actor.first_part() : call::actor_part_by_index(rdram, actor, index);
    return part ? part : actor.first_part();
  }
  return call::actor_part_by_index(rdram, actor, index);
}

// Starts an animation only when it differs from the one stored in the part, so asking for the
// running animation again does not restart it or pass on a changed rate. Negative ids and classes
// above kEnemy are ignored.
void animate(guest::Rdram rdram, int32_t actor_class, ActorPartRecord part, int32_t anim) {
  if (anim < 0 || actor_class > actor_id::kEnemy || part.anim() == anim)
    return;
  part.anim() = anim;
  if (actor_class == actor_id::kPlayer) {
    call::player_sprite_animate(rdram, 0u, static_cast<uint32_t>(anim), part.anim_rate().get());
  } else {
    call::npc_sprite_animate(rdram, static_cast<uint32_t>(part.sprite_instance()), static_cast<uint32_t>(anim),
                             part.anim_rate().get());
    // The signal is read after the new animation has been started, so the stored result belongs to
    // that animation and not to the one before it.
    part.anim_result() = static_cast<uint32_t>(call::npc_sprite_get_signal(rdram, part.sprite_instance()));
  }
}

// The flags word a flag setter reaches, or none for a class that names no actor.
guest::addr_t flags_word(guest::Rdram rdram, int32_t id, int32_t index) {
  const BattleActor actor = call::actor_from_id(rdram, id);
  // The player has one flags word here whatever the index. For partner and enemy, index 0 means
  // the actor's own word and any other index the word of that part.
  switch (actor_id::actor_class(id)) {
    case actor_id::kPlayer:
      return actor.flags().address();
    case actor_id::kPartner:
    case actor_id::kEnemy:
      return index == 0 ? actor.flags().address() : call::actor_part_by_index(rdram, actor, index).flags().address();
    default:
      return 0;
  }
}

// The low-HP and status-9 replacements of the three keys they affect.
int32_t low_key(int32_t key) {
  // None of the results 26, 22 and 29 is itself replaced, so a second pass over the key changes
  // nothing. player_anim_for_key relies on this when low HP and the status apply together.
  switch (key) {
    case 1:
      return 26;
    case 18:
      return 22;
    case 28:
      return 29;
    default:
      return key;
  }
}

}  // namespace

void change_actor_part_anim(guest::Rdram rdram, int32_t id, int32_t index, int32_t anim) {
  if (anim < 0)
    return;
  const int32_t actor_class = actor_id::actor_class(id);
  if (actor_class > actor_id::kEnemy)
    return;
  const BattleActor actor = call::actor_from_id(rdram, id);
  // The player's index is ignored and the first part is used, whereas set_actor_part_anim_rate
  // looks the player's part up by index.
  const ActorPartRecord part =
      actor_class == actor_id::kPlayer ? actor.first_part() : resolve_part(rdram, actor, index);
  animate(rdram, actor_class, part, anim);
}
GUEST_FUNCTION(kBattleSection, 0x80263CFC, change_actor_part_anim)

void change_part_anim(guest::Rdram rdram, BattleActor actor, ActorPartRecord part, int32_t anim) {
  animate(rdram, actor.actor_class(), part, anim);
}
GUEST_FUNCTION(kBattleSection, 0x80263E08, change_part_anim)

void set_actor_part_anim_rate(guest::Rdram rdram, int32_t id, int32_t index, float rate) {
  const int32_t actor_class = actor_id::actor_class(id);
  if (actor_class > actor_id::kEnemy)
    return;
  const BattleActor actor = call::actor_from_id(rdram, id);
  const ActorPartRecord part = actor_class == actor_id::kPlayer ? call::actor_part_by_index(rdram, actor, index)
                                                                : resolve_part(rdram, actor, index);
  // The rate is only stored. The sprite code receives it when animate next starts a different
  // animation, so set the rate before changing the animation.
  part.anim_rate() = rate;
}
GUEST_FUNCTION(kBattleSection, 0x80263EB8, set_actor_part_anim_rate)

void set_actor_yaw(guest::Rdram rdram, int32_t id, int32_t degrees) {
  call::actor_from_id(rdram, id).yaw() = static_cast<float>(degrees);
}
GUEST_FUNCTION(kBattleSection, 0x80263F68, set_actor_yaw)

void set_actor_part_yaw(guest::Rdram rdram, int32_t id, int32_t index, int32_t degrees) {
  call::actor_part_by_index(rdram, call::actor_from_id(rdram, id), index).yaw() = static_cast<float>(degrees);
}
GUEST_FUNCTION(kBattleSection, 0x80263F9C, set_actor_part_yaw)

void set_actor_or_part_flags(guest::Rdram rdram, int32_t id, int32_t index, uint32_t bits) {
  if (const guest::addr_t word = flags_word(rdram, id, index); word != 0)
    guest::store<uint32_t>(rdram, word, guest::load<uint32_t>(rdram, word) | bits);
}
GUEST_FUNCTION(kBattleSection, 0x80263FE8, set_actor_or_part_flags)

void clear_actor_or_part_flags(guest::Rdram rdram, int32_t id, int32_t index, uint32_t bits) {
  if (const guest::addr_t word = flags_word(rdram, id, index); word != 0)
    guest::store<uint32_t>(rdram, word, guest::load<uint32_t>(rdram, word) & ~bits);
}
GUEST_FUNCTION(kBattleSection, 0x80264084, clear_actor_or_part_flags)

uint32_t player_anim_for_key(guest::Rdram rdram, int32_t key) {
  const BattleRecord battle = battle_record(rdram);
  const BattleActor player(rdram, battle.player_actor());
  const guest::addr_t table = player.first_part().anim_table();
  if (table == 0)
    return 0;
  // In the special mode the key goes to the lookup as it was passed in, whatever the HP or status.
  if ((battle.flags2() & BattleRecord::kSpecialMode) == 0) {
    if (player_stats(rdram).hp() < kLowHp)
      key = low_key(key);
    if (player.status_key() == kRemapStatusKey)
      key = low_key(key);
    // This test sees the key after the low-HP replacement. A dizzy player with 10 HP turns key 18
    // into 24, but with 3 HP key 18 has already become 22 and stays 22.
    if (player.status_key() == status::kDizzy && key == 18)
      key = 24;
  }
  return call::anim_table_lookup(rdram, table, static_cast<uint32_t>(key));
}
GUEST_FUNCTION(kBattleSection, 0x80265D44, player_anim_for_key)

ScriptInstance launch_actor_aux_script(guest::Rdram rdram, int32_t arg) {
  const ScriptInstance script = call::launch_script(rdram, data::kActorAuxScript, kAuxScriptPriority, 0);
  script.localWords(0) = arg;
  return script;
}
GUEST_FUNCTION(kBattleSection, 0x80263CC4, launch_actor_aux_script)

}  // namespace game

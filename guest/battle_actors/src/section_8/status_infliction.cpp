/*
 * Puts statuses on battle actors, shows their remaining turns, and takes battle-wide player
 * effects off again. A roll weighs the target's status table against the attack's chance and
 * passes the result to inflict_status, which sorts the key into the primary slot or into one of
 * the separate slots, each a key with its own turn count on the actor. The refresh later carries
 * the primary turns over to slot 13 and to the number on display. A separate flag and timer pair
 * on the actor is set, cleared and counted down at the end.
 */
#include "battle_actors/status_infliction.h"

#include "battle_actors/actor_drawing.h"
#include "battle_actors/actor_lookup.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/game_states.h"
#include "calls/player_data.h"
#include "game_data/battle_record.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "recomp/guest_record.h"

namespace game {

namespace {

constexpr int32_t kProtectingAbilityA = 14, kProtectingAbilityB = 21;
constexpr int32_t kStackingSound = 0x2107, kFollowEndSound = 0x299;
constexpr int32_t kBaseTurns = 3;
// An attack chance of exactly this value skips the random draw and leaves just the table's
// susceptibility test.
constexpr uint8_t kNoRoll = 254;
constexpr int8_t kMostTurns = 9;
constexpr int8_t kTimerForever = -1;  // stored as 255

// The low byte of the turns, 9 when it reads as 10 or more.
uint8_t capped(int32_t turns) {
  // The low byte is read as signed before the test, so 12 becomes 9 and 259 becomes 3, while 200
  // reads as -56, is below 10 and is stored as 200 again.
  const auto low = static_cast<int8_t>(turns);
  return static_cast<uint8_t>(low >= 10 ? kMostTurns : low);
}

// What a key of the primary slot starts: a palette mode (-1: none) and a group A icon.
struct PrimaryLook {
  int32_t palette_mode;
  bool icon;
};
// Indexed by key minus kFirstPrimary with no range check, so the rows must stay in key order with
// one for each primary key.
constexpr PrimaryLook kPrimaryLooks[] = {
    {5, true},    // 3
    {-1, true},   // 4
    {7, true},    // 5
    {3, true},    // 6
    {-1, true},   // 7, with its effect
    {-1, false},  // 8
    {6, true},    // 9
    {-1, true},   // 10
};
constexpr int32_t kLastingPaletteMode = 4;

// `BattleRecord` flags that go with the battle-wide player-side effects.
constexpr uint32_t kEffectEFlag = 0x20000000, kEffectFFlag = 0x10000000, kRoomSetFlag = 0x04000000,
                   kPartnerByteFlag = 0x40000000;

// The data of the effect that shows the battle-wide player-side effects.
struct PlayerEffectsDisplay : guest::Record<PlayerEffectsDisplay, 0x28> {
  using Record::Record;
  GUEST_FIELD(int16_t, follow_a, 0x10);
  GUEST_FIELD(int16_t, follow_b, 0x1A);
  GUEST_FIELD(int16_t, effect_11, 0x24);
};

// Asked by inflict_primary alone; the separate slots in inflict_status take their status without
// it.
bool player_protected(guest::Rdram rdram) {
  return call::is_ability_active(rdram, kProtectingAbilityA) != 0 ||
         call::is_ability_active(rdram, kProtectingAbilityB) != 0 || battle_record(rdram).refuse_statuses() != 0;
}

void show_turn_count(guest::Rdram rdram, BattleActor actor, int32_t count) {
  // Goes from the actor to its display effect and from there to the effect's data, so the actor
  // must already hold that effect.
  StatusDisplayData(rdram, EffectObject(rdram, actor.status_display()).data()).turn_count() = count;
}

int32_t inflict_primary(guest::Rdram rdram, BattleActor actor, int8_t key, int32_t turns) {
  if (actor.id() == actor_id::kPlayer && player_protected(rdram))
    return 0;
  // The partner never takes a primary status, yet the answer is 1, so a 1 does not prove that
  // anything was set.
  if (actor.id() == actor_id::kPartner)
    return 1;
  // Inflicting the same key again renews the turns but leaves the last key alone. The test has to
  // come before status_key is overwritten below.
  if (actor.status_key() != key)
    actor.last_status_key() = static_cast<uint8_t>(key);
  // The number shown drops to 0 here; btl_refresh_status_turn_counters puts up the running count.
  show_turn_count(rdram, actor, 0);
  actor.status_key() = key;
  actor.status_turns() = capped(turns);
  const PrimaryLook look = kPrimaryLooks[key - status::kFirstPrimary];
  if (look.palette_mode >= 0)
    call::apply_palette_mode_to_actor(rdram, actor, look.palette_mode);
  if (key == status::kStatus7) {
    // The old effect is told to end before its address is overwritten, since afterwards this field
    // could no longer reach it.
    const EffectObject old(rdram, actor.status_7_effect());
    if (old)
      old.flags() |= kEffectEndRequest;
    const Vec3f at = actor.position();
    actor.status_7_effect() = effects::spawn_effect_81(rdram, 0, at.x(), at.y(), at.z(), 1.0f, 0);
  }
  if (look.icon)
    call::status_icon_show_group_a(rdram, actor.status_icons(), static_cast<uint8_t>(key));
  return 1;
}

}  // namespace

int32_t inflict_status(guest::Rdram rdram, BattleActor actor, int32_t key, int32_t turns) {
  // Read as unsigned, a negative key becomes a huge one and falls through to the default, which
  // changes nothing and still answers 1.
  const auto k = static_cast<uint32_t>(key);
  if (k >= status::kFirstPrimary && k <= status::kLastPrimary)
    return inflict_primary(rdram, actor, static_cast<int8_t>(key), turns);
  const bool partner = actor.id() == actor_id::kPartner;
  switch (k) {
    case status::kLasting:
      // The partner is turned away here as well as from slot 12 and transparency, which leaves
      // slot 13 as the one status this function can give it.
      if (!partner) {
        actor.status_key_11() = status::kLasting;
        actor.status_turns_11() = capped(turns);
        actor.last_status_key() = status::kLasting;
        call::apply_palette_mode_to_actor(rdram, actor, kLastingPaletteMode);
        call::status_icon_show_group_b(rdram, actor.status_icons(), status::kLasting);
      }
      break;
    case status::kStatus12:
      if (!partner) {
        actor.status_key_12() = status::kStatus12;
        actor.status_turns_12() = capped(turns);
        actor.last_status_key() = status::kStatus12;
      }
      break;
    case status::kPartnerKey13:
      // A status already running in this slot keeps its turns; adding to them is the work of
      // inflict_stacking_status.
      if (actor.status_key_13() < status::kPartnerKey13) {
        actor.status_key_13() = status::kPartnerKey13;
        actor.status_turns_13() = capped(turns);
        actor.last_status_key() = status::kPartnerKey13;
      }
      break;
    case status::kTransparent:
      if (!partner) {
        actor.transparency_key() = status::kTransparent;
        actor.transparency_turns() = capped(turns);
        actor.last_status_key() = status::kTransparent;
        call::status_icon_show_group_c(rdram, actor.status_icons(), status::kTransparent);
      }
      break;
    default:
      break;
  }
  return 1;
}
GUEST_FUNCTION(kBattleSection, 0x80265F40, inflict_status)

int32_t inflict_stacking_status(guest::Rdram rdram, BattleActor actor, int32_t key, int32_t turns) {
  if (key != status::kPartnerKey13)
    return 1;
  if (actor.status_key_13() == status::kPartnerKey13) {
    // Turns add up to a ceiling of 9: 4 and 3 store 7, while 6 and 5 make 11 and store 9.
    const auto sum = static_cast<int8_t>(actor.status_turns_13() + turns);
    actor.status_turns_13() = static_cast<uint8_t>(sum > kMostTurns ? kMostTurns : sum);
    return 1;
  }
  // A first infliction goes through inflict_status, which caps the turns, and this path alone
  // plays the sound.
  call::inflict_status(rdram, actor, status::kPartnerKey13, turns);
  call::sound_start(rdram, kStackingSound);
  return 1;
}
GUEST_FUNCTION(kBattleSection, 0x80266254, inflict_stacking_status)

int32_t roll_status_from_attack(guest::Rdram rdram, BattleActor actor, int32_t key, int32_t turn_key) {
  const BattleRecord battle = battle_record(rdram);
  const uint32_t table = actor.status_table();
  // The turns the table adds; an actor without a table adds none.
  const auto bonus = [&] {
    return table == 0 ? 0 : static_cast<int32_t>(call::table_lookup_or_key31(rdram, table, turn_key));
  };
  // This path answers what the called function answers, 0 or 1, whereas the rolled path below
  // answers a number of turns.
  if (battle.attack_status_chance() == kNoRoll)
    return call::inflict_status_if_susceptible(rdram, actor, key, turn_key, bonus() + battle.attack_status_turns());
  int32_t turns = 0;
  if (table == 0) {
    // An actor without a table is hit without any draw.
    turns = kBaseTurns;
  } else {
    const auto c = static_cast<int32_t>(call::table_lookup_or_key2(rdram, table, key));
    int32_t p = 0;
    // The flag lifts any nonzero susceptibility to 100 but leaves 0 at 0, so an immune actor stays
    // immune. The attack's own chance still applies afterwards.
    if ((battle.attack_status_flags() & kAttackStatusCertain) != 0)
      p = c != 0 ? 100 : 0;
    else
      p = c;
    if (p > 0) {
      // Both figures are percentages: a chance of 60 against a susceptibility of 50 gives 30, and
      // a draw of 30 or less succeeds. The division truncates, so 5 against 10 gives 0 and no
      // number is drawn.
      p = battle.attack_status_chance() * p / 100;
      if (p > 0 && call::random_number(rdram, 100) <= p)
        turns = bonus() + kBaseTurns;
    }
  }
  // Besides a failed roll, a table bonus of -3 or lower ends here, because it cancels the base
  // turns.
  if (turns <= 0)
    return 0;
  // The attack's own turns replace the three base turns only once the roll has succeeded; the
  // table's bonus counts either way.
  if ((battle.attack_status_flags() & kAttackStatusOwnTurns) != 0)
    turns = bonus() + battle.attack_status_turns();
  call::inflict_status(rdram, actor, key, turns);
  return turns;
}
GUEST_FUNCTION(kBattleSection, 0x80266B78, roll_status_from_attack)

int32_t inflict_status_if_susceptible(guest::Rdram rdram, BattleActor actor, int32_t key, int32_t, int32_t turns) {
  const uint32_t table = actor.status_table();
  // No table means open to every key; with one, the entry for the key must be above zero.
  const bool open = table == 0 || static_cast<int32_t>(call::table_lookup_or_key2(rdram, table, key)) > 0;
  const int32_t n = open ? turns : 0;
  return n < 1 ? 0 : call::inflict_status(rdram, actor, key, n);
}
GUEST_FUNCTION(kBattleSection, 0x80266CF0, inflict_status_if_susceptible)

void btl_refresh_status_turn_counters(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const auto show_if_running = [&](BattleActor actor) {
    // With no turns left, neither the key nor the number on display is touched.
    const auto turns = static_cast<int8_t>(actor.status_turns_13());
    if (turns > 0) {
      actor.status_key_13() = status::kPartnerKey13;
      show_turn_count(rdram, actor, turns);
    }
    return turns;
  };
  const BattleActor player(rdram, battle.player_actor());
  // Read before the copy below overwrites it, so that the sound plays only when the count goes
  // from 0 to a running one.
  const auto old = static_cast<int8_t>(player.status_turns_13());
  player.status_turns_13() = player.status_turns();
  if (show_if_running(player) > 0 && old == 0)
    call::sound_start(rdram, kStackingSound);
  if (const BattleActor partner(rdram, battle.partner_actor()); partner) {
    // The partner's count is only ever raised: 5 turns in slot 13 survive a primary count of 3,
    // where the player and the enemies would drop to 3.
    if (static_cast<int8_t>(partner.status_turns_13()) < static_cast<int8_t>(partner.status_turns())) {
      partner.status_key_13() = status::kPartnerKey13;
      partner.status_turns_13() = partner.status_turns();
    }
    show_if_running(partner);
  }
  for (int32_t slot = 0; slot < BattleRecord::kEnemySlots; ++slot) {
    const BattleActor enemy(rdram, battle.enemy_actors(slot).get());
    if (!enemy)
      continue;
    // The primary count replaces whatever slot 13 held, even when it is 0.
    enemy.status_turns_13() = enemy.status_turns();
    show_if_running(enemy);
  }
}
GUEST_FUNCTION(kBattleSection, 0x8026777C, btl_refresh_status_turn_counters)

void btl_remove_player_effects(guest::Rdram rdram, uint32_t bits) {
  // Each bit is handled on its own, so one call can end several effects.
  const BattleRecord battle = battle_record(rdram);
  const BattleActor player(rdram, battle.player_actor());
  const PlayerEffectsDisplay display(rdram, EffectObject(rdram, battle.player_effects_display()).data());
  if ((bits & player_effect::kEffectE) != 0) {
    battle.player_effect_e_turns() = 0;
    battle.flags1() &= ~kEffectEFlag;
  }
  if ((bits & player_effect::kEffectF) != 0) {
    battle.player_effect_f_turns() = 0;
    battle.flags1() &= ~kEffectFFlag;
  }
  if ((bits & player_effect::kStatus12) != 0) {
    player.status_turns_12() = 0;
    player.status_key_12() = 0;
  }
  if ((bits & player_effect::kRoomSet) != 0) {
    battle.room_set_byte() = 0;
    battle.flags1() &= ~kRoomSetFlag;
  }
  // The key test keeps the icon from being ended when the status is not running.
  if ((bits & player_effect::kLasting) != 0 && player.status_key_11() != 0) {
    player.status_turns_11() = 0;
    player.status_key_11() = 0;
    call::status_icon_end_group_b(rdram, player.status_icons());
  }
  if ((bits & player_effect::kTransparent) != 0 && player.transparency_key() != 0) {
    player.transparency_turns() = 0;
    player.transparency_key() = 0;
    // Transparency also shows on the actor's first part, so its translucent flag has to go along
    // with the key.
    player.first_part().flags() &= ~ActorPartRecord::kTranslucent;
    call::status_icon_end_group_c(rdram, player.status_icons());
  }
  // The turns act as a guard: they are zeroed at once, so a second call makes no more puffs and no
  // sound.
  if ((bits & player_effect::kFollowA) != 0 && battle.player_follow_a_turns() != 0) {
    battle.player_follow_a_turns() = 0;
    display.follow_a() = 0;
    // The mark is skipped when no effect is held.
    if (const EffectObject follow(rdram, battle.player_follow_a()); follow)
      follow.flags() |= kEffectEndRequest;
    const Vec3f at = player.position();
    const float x = at.x(), y = at.y(), z = at.z();
    effects::spawn_effect_5a(rdram, 1, x, y + 18.0f, z + 5.0f, 1.5f, 10);
    effects::spawn_effect_5f(rdram, 0, x - 10.0f, y + 5.0f, z + 5.0f, 1.0f, 24);
    effects::spawn_effect_5f(rdram, 0, x - 15.0f, y + 32.0f, z + 5.0f, 1.0f, 24);
    effects::spawn_effect_5f(rdram, 1, x + 15.0f, y + 22.0f, z + 5.0f, 1.0f, 24);
    battle.player_follow_a() = 0;
    call::sound_start(rdram, kFollowEndSound);
  }
  if ((bits & player_effect::kEffect11) != 0 && battle.player_effect_11_turns() != 0) {
    battle.player_effect_11_turns() = 0;
    display.effect_11() = 0;
  }
  if ((bits & player_effect::kFollowB) != 0 && battle.player_follow_b_turns() != 0) {
    battle.player_follow_b_turns() = 0;
    display.follow_b() = 0;
    // This effect is freed on the spot, unlike the other follower, which is asked to end through
    // its flag. The held address is cleared so that it does not outlive the effect.
    call::free_effect_instance(rdram, EffectObject(rdram, battle.player_follow_b()));
    battle.player_follow_b() = 0;
  }
  if ((bits & player_effect::kPartnerByte) != 0) {
    // Without a partner the battle flag stays as it was, since it is cleared only together with
    // the partner's mark.
    if (const BattleActor partner(rdram, battle.partner_actor()); partner) {
      partner.boost_mark() = 0;
      battle.flags1() &= ~kPartnerByteFlag;
    }
  }
}
GUEST_FUNCTION(kBattleSection, 0x80267454, btl_remove_player_effects)

void set_actor_timed_state(guest::Rdram, BattleActor actor) {
  actor.timed_flag_timer() = kTimerForever;
  actor.flags() |= BattleActor::kTimedFlag;
}
GUEST_FUNCTION(kBattleSection, 0x80266ADC, set_actor_timed_state)

void clear_actor_timed_state(guest::Rdram, BattleActor actor) {
  actor.flags() &= ~BattleActor::kTimedFlag;
  // Zeroing the timer with the flag leaves the tick nothing to count for a state that is over.
  actor.timed_flag_timer() = 0;
}
GUEST_FUNCTION(kBattleSection, 0x80266AF8, clear_actor_timed_state)

void btl_tick_actor_timed_states(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  for (int32_t slot = 0; slot < BattleRecord::kEnemySlots; ++slot) {
    const BattleActor enemy(rdram, battle.enemy_actors(slot).get());
    // Timers at zero or below are passed over, so a flag set without a running timer stays until
    // it is cleared directly. The player and the partner are not visited.
    if (!enemy || enemy.timed_flag_timer() <= 0)
      continue;
    enemy.timed_flag_timer() -= 1;
    // A timer of 2 keeps the flag through the first tick and loses it on the second.
    if (enemy.timed_flag_timer() == 0)
      enemy.flags() &= ~BattleActor::kTimedFlag;
  }
}
GUEST_FUNCTION(kBattleSection, 0x80266B14, btl_tick_actor_timed_states)

}  // namespace game

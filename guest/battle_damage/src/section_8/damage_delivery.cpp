// Damage delivered outside the attack formulas: the amount goes through the actor's damage
// sums, takes its HP down (to 0 at most, which makes the event a death), shows its number
// and hit effect at the actor's goal or at its first targetable part, flashes the actor
// and sends the event. Also the script functions that deliver damage and send events.

#include "battle_actors/hit_presentation.h"
#include "battle_actors/target_lists.h"
#include "battle_damage/battle_events.h"
#include "battle_script_api/battle_script_args.h"
#include "calls/battle_actors.h"
#include "calls/battle_damage.h"
#include "calls/script_interpreter.h"
#include "game_data/battle_record.h"

namespace game {

namespace damage_delivery {

// The event a delivery sends once it has decided whether the actor died.
int32_t delivered_event(guest::Rdram rdram, int32_t given, bool died) {
  // Two events have death forms of their own, so that the handler can still tell how the actor
  // died; other events become the plain death. This is tested before the last-hit flag, so a death
  // looks the same with or without it.
  if (died) {
    if (given == battle_event::kReact17)
      return battle_event::kDeath37;
    if (given == battle_event::kContactRecoil)
      return battle_event::kDeath38;
    return battle_event::kDeath;
  }
  if ((battle_record(rdram).flags1() & hit_flag::kLast) != 0) {
    if (given == battle_event::kHit)
      return battle_event::kHitLast;
    if (given == battle_event::kZeroDamage)
      return battle_event::kZeroDamageLast;
  }
  return given;
}

void show_delivered_damage(guest::Rdram rdram, BattleActor actor, float x, float y, float z, int32_t dealt) {
  call::show_damage_count(rdram, x, y, z, dealt, 0);
  call::show_hit_effect(rdram, actor, x, y, z, dealt);
}

}  // namespace damage_delivery

// The amount is first added to what is already pending for the actor, and the sum is applied in
// one go: with 2 pending and an amount of 3, 5 HP are taken. The pending sum is then emptied so
// that it cannot be applied twice. The event is sent last, when HP, damage and display are
// settled.
int32_t deliver_damage_event(guest::Rdram rdram, BattleActor actor, int32_t amount, int32_t event, int32_t at_goal) {
  const BattleRecord battle = battle_record(rdram);
  battle.attack_power() = static_cast<int16_t>(amount);
  actor.damage_sums(kPendingHpChange) = static_cast<int16_t>(actor.damage_sums(kPendingHpChange) + amount);
  const int16_t total = actor.damage_sums(kPendingHpChange);
  actor.damage_sums(kDamageCounter) = static_cast<int16_t>(actor.damage_sums(kDamageCounter) + total);
  actor.damage_sums(kPendingHpChange) = 0;
  battle.hit_damage() = 0;
  actor.hp() = static_cast<int8_t>(actor.hp() - total);
  const bool died = actor.hp() <= 0;
  if (died) {
    // The negative remainder is kept for a moment to cut the overkill from the damage shown. With
    // 3 HP and a total of 5, HP becomes -2, hit_damage takes that -2, and adding 5 below gives 3,
    // the HP really lost. The damage counter above still received the full 5.
    battle.hit_damage() = actor.hp();
    actor.hp() = 0;
  }
  battle.hit_damage() = static_cast<int16_t>(battle.hit_damage() + total);
  actor.last_damage() = battle.hit_damage();
  battle.script_byte() = 0;
  event = damage_delivery::delivered_event(rdram, event, died);
  const int32_t dealt = battle.hit_damage();
  if (at_goal != 0) {
    const Vec3f goal = actor.motion().goal();
    damage_delivery::show_delivered_damage(rdram, actor, goal.x(), goal.y(), goal.z(), dealt);
  } else {
    // The actor is made its own target list just to find a point for the number. Its chosen target
    // is saved and put back so that this leaves the choice as it was.
    const int16_t kept_target = actor.target_actor();
    call::build_single_actor_target_list(rdram, actor, actor);
    // With no targetable part the number and effect are skipped, but the flash and the event still
    // follow.
    if (actor.target_count() > 0) {
      const TargetEntry first = actor.target(0);
      damage_delivery::show_delivered_damage(rdram, actor, first.point(0), first.point(1), first.point(2), dealt);
    }
    actor.target_actor() = kept_target;
  }
  // A delivery of 0 sends its event without a flash.
  if (dealt > 0)
    call::apply_flash_mode_to_actor(rdram, actor, 1);
  actor.flags() |= BattleActor::kTimedFlag;
  call::send_event_to_actor(rdram, actor, event);
  return 0;
}
GUEST_FUNCTION(kBattleSection, 0x802786D4, deliver_damage_event)

int32_t deliver_damage_event_default(guest::Rdram rdram, BattleActor actor, int32_t amount, int32_t event) {
  return call::deliver_damage_event(rdram, actor, amount, event, 0);
}
GUEST_FUNCTION(kBattleSection, 0x802788F8, deliver_damage_event_default)

int32_t deliver_damage_event_at_goal(guest::Rdram rdram, BattleActor actor, int32_t amount, int32_t event) {
  return call::deliver_damage_event(rdram, actor, amount, event, 1);
}
GUEST_FUNCTION(kBattleSection, 0x80278914, deliver_damage_event_at_goal)

// (actor, amount, event)
int32_t DeliverDamageEvent(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const int32_t amount = args.next_int();
  const int32_t event = args.next_int();
  // The event stops the actor's turn script, which can be the very script that made this call.
  call::deliver_damage_event_default(rdram, actor, amount, event);
  // A script that was stopped by its own event must not run on, so it is reported as blocked;
  // otherwise it continues at once.
  return call::is_script_live(rdram, script) != 0 ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027D1BC, DeliverDamageEvent)

// (actor, event)
int32_t SendActorEvent(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  call::send_event_to_actor(rdram, actor, args.next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027D264, SendActorEvent)

// (event)
int32_t SendPlayerEvent(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  call::start_player_event_script(rdram, args.next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80276F1C, SendPlayerEvent)

}  // namespace game

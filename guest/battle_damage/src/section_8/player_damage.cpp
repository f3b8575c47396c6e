/*
 * Takes HP from the player and starts the matching event script, and offers scripts small natives
 * around the player. All three delivery routines lead to deliver_player_damage_event(), which
 * works on the battle actor, the player's stats and the battle record together and keeps the HP in
 * the first two equal. The contact counters of the player's attacks use the variant that keeps the
 * goal, while HurtPlayer uses the default one. The remaining natives read menu choice, health and
 * action result, raise a battle flag, or control the player's trail.
 */
#include "battle_damage/player_damage.h"

#include "battle_damage/battle_events.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_damage.h"
#include "calls/battle_script_api.h"
#include "calls/script_interpreter.h"
#include "game_data/battle_record.h"
#include "game_data/player_stats.h"

namespace game {

namespace player_damage {

constexpr int32_t kHurtSound = 0xE9;
constexpr uint32_t kRaisedFlag = 0x200000;
constexpr int32_t kPlayerId = actor_id::kPlayer, kFirstPart = 0;
constexpr int32_t kDamageCountSide = 1, kFlashOn = 1;

// The death the caller's event turns into.
int32_t death_for(int32_t event) {
  switch (event) {
    case battle_event::kReact42:
      return battle_event::kDeath39;
    case battle_event::kReact44:
      return battle_event::kDeath36;
    case battle_event::kContactRecoil:
      return battle_event::kDeath38;
    default:
      return battle_event::kDeath;
  }
}

}  // namespace player_damage

// Adds the pending HP change to the amount, so damage saved up earlier is paid now. The amount
// also replaces the battle's attack power, which callers in the middle of an attack must allow
// for.
int32_t deliver_player_damage_event(guest::Rdram rdram, int32_t amount, int32_t event, int32_t keep_goal) {
  const BattleRecord battle = battle_record(rdram);
  const BattleActor player(rdram, battle.player_actor());
  const PlayerStatsRecord stats = player_stats(rdram);
  battle.attack_power() = static_cast<int16_t>(amount);
  // With 2 pending and an amount of 1, the total is 3; it goes into the running counter and the
  // pending sum is emptied, so that it is not paid twice.
  const int16_t total = static_cast<int16_t>(player.damage_sums(kPendingHpChange) + amount);
  player.damage_sums(kDamageCounter) = static_cast<int16_t>(player.damage_sums(kDamageCounter) + total);
  player.damage_sums(kPendingHpChange) = 0;

  // The stats hold the HP that counts; the actor's copy is refreshed from them before the
  // subtraction and written back after it.
  player.hp() = stats.hp();
  battle.hit_damage() = 0;
  player.hp() = static_cast<int8_t>(player.hp() - total);
  battle.coin_bonus() = static_cast<uint8_t>(battle.coin_bonus() + total);
  // Kept because event is overwritten below, while the kind of death depends on what the caller
  // passed.
  const int32_t passed = event;
  if (player.hp() <= 0) {
    // Storing the overshoot first makes the sum below the HP really lost: 3 HP less 5 is -2, and
    // -2 + 5 = 3 is what the popup shows. The coin bonus above has counted the full 5.
    battle.hit_damage() = player.hp();
    player.hp() = 0;
    event = battle_event::kDeath;
  }
  battle.hit_damage() = static_cast<int16_t>(battle.hit_damage() + total);
  stats.hp() = player.hp();

  // A hurt on the player is always complete in itself, so the plain events become their last-hit
  // forms.
  if (event == battle_event::kHit)
    event = battle_event::kHitLast;
  else if (event == battle_event::kZeroDamage)
    event = battle_event::kZeroDamageLast;
  else if (event == battle_event::kDeath)
    event = player_damage::death_for(passed);

  const Vec3f goal = player.motion().goal();
  // Callers that keep the goal get neither the new aim nor the hurt sound; the contact counters
  // play a sound of their own beforehand.
  if (keep_goal == 0) {
    call::aim_movement_at_part(rdram, player.motion().address(), player_damage::kPlayerId, player_damage::kFirstPart);
    call::sound_play_positional(rdram, player_damage::kHurtSound, 0, goal.x(), goal.y(), goal.z());
  }
  const int32_t dealt = battle.hit_damage();
  call::show_damage_count(rdram, goal.x(), goal.y(), goal.z(), dealt, player_damage::kDamageCountSide);
  call::show_hit_effect(rdram, player, goal.x(), goal.y(), goal.z(), dealt);
  if (dealt > 0)
    call::apply_flash_mode_to_actor(rdram, player, player_damage::kFlashOn);

  // The result tells whether kMarked is set in the battle flags, not whether the player was hurt
  // or survived.
  const int32_t result = (battle.flags1() & hit_flag::kMarked) != 0 ? 1 : 0;
  call::start_player_event_script(rdram, event);
  return result;
}
GUEST_FUNCTION(kBattleSection, 0x802731BC, deliver_player_damage_event)

int32_t deliver_player_damage_event_default(guest::Rdram rdram, int32_t amount, int32_t event) {
  const BattleRecord battle = battle_record(rdram);
  // Clears what an earlier attack left in the record, so this hurt carries no attack elements.
  battle.attack_flags() = 0;
  battle.script_byte() = 0;
  return call::deliver_player_damage_event(rdram, amount, event, 0);
}
GUEST_FUNCTION(kBattleSection, 0x8027337C, deliver_player_damage_event_default)

int32_t deliver_player_damage_event_keep_goal(guest::Rdram rdram, int32_t amount, int32_t event) {
  return call::deliver_player_damage_event(rdram, amount, event, 1);
}
GUEST_FUNCTION(kBattleSection, 0x802733A8, deliver_player_damage_event_keep_goal)

int32_t HurtPlayer(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t amount = args.next_int();
  const int32_t event = args.next_raw();
  call::deliver_player_damage_event_default(rdram, amount, event);
  // Starting the player's event script may have ended this one, so it goes on only if it is still
  // live.
  return call::is_script_live(rdram, script) != 0 ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027491C, HurtPlayer)

int32_t ReadMenuChoice(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleRecord battle = battle_record(rdram);
  ScriptArgs args(script);
  // The variables are taken from left to right, and scripts must pass them in this order: kind,
  // item, move.
  const ScriptVar kind = args.next_var(), value = args.next_var(), move = args.next_var();
  kind.set_int(battle.action_kind());
  value.set_int(battle.selected_item());
  move.set_int(battle.selected_move());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802733C4, ReadMenuChoice)

int32_t ReadPlayerHealth(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs(script).next_var().set_int(player_stats(rdram).hp());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80274234, ReadPlayerHealth)

int32_t ReadBattleByte81(guest::Rdram rdram, ScriptInstance script, bool) {
  const int8_t value = battle_record(rdram).action_result();
  // Negative values are reported as 0, so a stored -1 and a stored 0 look the same to the script.
  ScriptArgs(script).next_var().set_int(value > 0 ? value : 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80276EB4, ReadBattleByte81)

int32_t RaiseBattleFlag200000(guest::Rdram rdram, ScriptInstance, bool) {
  battle_record(rdram).flags1() |= player_damage::kRaisedFlag;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80276EFC, RaiseBattleFlag200000)

int32_t TogglePlayerAfterimage(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t mode = ScriptArgs(script).next_int();
  // Any mode other than 0 and 1 stops the trail at once.
  if (mode == 0)
    call::player_trail_stop(rdram);
  else if (mode == 1)
    call::player_trail_start(rdram);
  else
    call::player_trail_stop_now(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80274978, TogglePlayerAfterimage)

int32_t StopPlayerAfterimage(guest::Rdram rdram, ScriptInstance, bool) {
  call::player_trail_cancel(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802749D8, StopPlayerAfterimage)

int32_t ClearPlayerAfterimage(guest::Rdram rdram, ScriptInstance, bool) {
  call::player_trail_cancel_now(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802749F8, ClearPlayerAfterimage)

}  // namespace game

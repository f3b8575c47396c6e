/*
 * Lets battle scripts give, copy and clear status effects, switch an actor's afterimage trail,
 * remove an enemy and drop its star points. The five status slots are gathered into an array of
 * field handles, so copying and clearing go through the same view of the actor's record. Removing
 * an enemy takes its turns and rewards out of its record before the record is freed. The star
 * point command reads the enemy's level and position, so a script has to run it while that enemy
 * still exists.
 */
#include "battle_damage/actor_status_natives.h"

#include <array>

#include "battle_actors/actor_drawing.h"
#include "battle_script_api/battle_script_args.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "game_data/battle_record.h"
#include "game_data/effects.h"
#include "game_data/encounter_records.h"
#include "game_data/player_stats.h"

namespace game {

namespace actor_status_natives {

// The status-table key of a status kind: two kinds have keys of their own.
int32_t status_table_key(int32_t kind) {
  // Kind 4 uses key 36 and kind 6 key 32; every other kind, known or not, shares key 38.
  switch (kind) {
    case 4:
      return 36;
    case 6:
      return 32;
    default:
      return 38;
  }
}

// `ToggleActorAfterimage` modes; any other mode closes the trail at once.
constexpr int32_t kTrailReduce = 0, kTrailEnable = 1;

constexpr uint32_t kBattleFlagStarPoints = 0x1000000;
// Written to the battle's tally timer when star points are scattered.
constexpr int8_t kStarPointTally = 40;
constexpr int32_t kSpawnFallen = 23, kSpawnFallenUpsideDown = 25;
// Marks a turn entry as dropped without moving the entries after it.
constexpr int16_t kDroppedTurn = -1;

// The five status slots, kind and turns, in their order in the record.
struct StatusSlot {
  // Both members are handles onto the actor's record, not copies of its values, so assigning to
  // them changes the actor.
  guest::Field<int8_t> kind;
  guest::Field<uint8_t> turns;
};
std::array<StatusSlot, 5> status_slots(BattleActor a) {
  // The order matters: `ClearActorStatuses` picks the icon group to end by index, with
  // transparency last at index 4.
  return {{{a.status_key(), a.status_turns()},
           {a.status_key_11(), a.status_turns_11()},
           {a.status_key_12(), a.status_turns_12()},
           {a.status_key_13(), a.status_turns_13()},
           {a.transparency_key(), a.transparency_turns()}}};
}

// Passing the slot by value is enough, as the copied handles still write to the same record.
void clear_slot(StatusSlot slot) {
  slot.turns = 0;
  slot.kind = 0;
}

}  // namespace actor_status_natives

using namespace actor_status_natives;

int32_t InflictActorStatus(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const int32_t kind = args.next_int();
  const int32_t turns = args.next_int();
  // The kind, its table key and the turns all go to the call, which decides whether the status
  // takes hold; the script is not told the outcome.
  if (actor)
    call::inflict_status_if_susceptible(rdram, actor, kind, status_table_key(kind), turns);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027D67C, InflictActorStatus)

// Every slot is given on, empty ones too; both actors forget their last status.
int32_t CopyActorStatuses(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor source = args.next_actor();
  const BattleActor destination = args.next_actor();
  if (!source || !destination)
    return kScriptDoneGoOn;
  // The source keeps its statuses. This call gets no table key, unlike the one in
  // `InflictActorStatus`.
  for (const StatusSlot& slot : status_slots(source))
    call::inflict_status(rdram, destination, slot.kind, slot.turns);
  source.last_status_key() = 0;
  destination.last_status_key() = 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027DCBC, CopyActorStatuses)

int32_t ClearActorStatuses(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleActor actor = BattleScriptArgs(script).next_actor();
  if (!actor)
    return kScriptDoneGoOn;
  const std::array<StatusSlot, 5> slots = status_slots(actor);
  const int32_t icons = actor.status_icons();
  // Slots 0, 1 and 4 each have an icon group to end, and the icon is ended only if the slot was in
  // use.
  if (slots[0].kind != 0) {
    clear_slot(slots[0]);
    call::status_icon_end_group_a(rdram, icons);
  }
  if (slots[1].kind != 0) {
    clear_slot(slots[1]);
    call::status_icon_end_group_b(rdram, icons);
  }
  if (slots[4].kind != 0) {
    clear_slot(slots[4]);
    call::status_icon_end_group_c(rdram, icons);
  }
  // Slots 2 and 3 have no icon to end here, so only their record fields are cleared.
  if (slots[2].kind != 0)
    clear_slot(slots[2]);
  clear_slot(slots[3]);
  // The display object may be missing or have no data yet, and both are checked before the turn
  // count is written.
  const EffectObject display(rdram, actor.status_display());
  if (display && display.data() != 0)
    StatusDisplayData(rdram, display.data()).turn_count() = 0;
  actor.attack_bonus() = 0;
  actor.defence_bonus() = 0;
  actor.boost_mark() = 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027DDA0, ClearActorStatuses)

int32_t ToggleActorAfterimage(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const int32_t mode = args.next_int();
  if (!actor)
    return kScriptDoneGoOn;
  if (mode == kTrailReduce)
    call::actor_trail_stop(rdram, actor);
  else if (mode == kTrailEnable)
    call::actor_trail_start(rdram, actor);
  else
    call::actor_trail_stop_now(rdram, actor);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027D57C, ToggleActorAfterimage)

int32_t StopActorAfterimage(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleActor actor = BattleScriptArgs(script).next_actor();
  if (actor)
    call::actor_trail_cancel(rdram, actor);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027D628, StopActorAfterimage)

// The enemy's turn entries are dropped (the list keeps its length), its rewards join the
// encounter's total, and its record is freed and its slot emptied.
int32_t DismissEnemyActor(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const int32_t id = args.next_actor_id();
  const BattleActor actor = call::actor_from_id(rdram, id);
  if (!actor)
    return kScriptDoneGoOn;
  const BattleRecord battle = battle_record(rdram);
  // Entries are matched by comparing the enemy found in their slot with this actor, so the loop
  // has to run before the slot is emptied below.
  for (int32_t i = 0; i < battle.turn_count(); ++i) {
    const int32_t slot = battle.turn_order(i) & actor_id::kSlotMask;
    if (battle.enemy_actors(slot) == actor.address())
      battle.turn_order(i) = kDroppedTurn;
  }
  const guest::Field<int16_t> total = encounter_status(rdram).coins_added();
  // The total is a handle, so this write is what the next line adds to: from 10, with 3 in the
  // actor's byte and a bonus of 2, it goes to 13 and then 15. The byte counts as signed.
  total = static_cast<int16_t>(total + static_cast<int8_t>(actor.spare_207().get()));
  total = static_cast<int16_t>(total + actor.blueprint().reward_bonus());
  // Everything needed from the actor has been read by now; nothing below may use its record.
  // Emptying the slot next keeps the battle from holding the address of a freed record.
  call::btl_delete_actor(rdram, actor.address());
  battle.enemy_actors(id & actor_id::kSlotMask) = 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027C7B0, DismissEnemyActor)

// The more levels the enemy has over the player, the more star points; a player of high
// enough level gets none and leaves the tally alone.
int32_t ScatterStarPointItems(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleActor actor = BattleScriptArgs(script).next_actor();
  const BattleRecord battle = battle_record(rdram);
  if (!actor)
    return kScriptDoneGoOn;
  // The whole-number level is kept for the cap test, while the copy used in the formula is raised
  // from 0 to 1, as the enemy's level is.
  const int32_t player_level = player_stats(rdram).level();
  float enemy = static_cast<float>(actor.blueprint().level().get());
  if (enemy == 0.0f)
    enemy = 1.0f;
  float player = static_cast<float>(player_level);
  if (player == 0.0f)
    player = 1.0f;
  float share = 0.0f;
  // A player above the enemy's level skips the formula and the share stays 0, which also keeps the
  // count from going negative.
  if (!(player > enemy)) {
    const float reward = static_cast<float>(data::star_point_rewards(rdram, battle.counted_enemies()).get());
    // Half the level gap times the reward is a count in hundredths, and adding 50 rounds it to the
    // nearest whole once the cast cuts it. A reward of 100, enemy level 10 and player level 4 give
    // (100 * 3 + 50) / 100 = 3.5, so 3 items. Equal levels give 0.5, so none.
    share = (reward * ((enemy - player) * 0.5f) + 50.0f) / 100.0f;
  }
  const int32_t count = static_cast<int32_t>(share);
  // Below the cap the timer is set even when the count is 0. At the cap no items appear and
  // neither the timer nor the pending points change, yet the flag after this block is still
  // raised.
  if (player_level < kStarPointLevelCap) {
    const int32_t mode = (actor.flags() & BattleActor::kUpsideDown) != 0 ? kSpawnFallenUpsideDown : kSpawnFallen;
    // Each item gets its own number from the loop, while the place and the spawn mode are the same
    // for all of them.
    for (int32_t i = 0; i < count; ++i)
      call::item_entity_spawn_ex(rdram, kStarPointItem, actor.position().x(), actor.position().y(),
                                 actor.position().z(), mode, i, 0);
    battle.tally_timer() = kStarPointTally;
    // The count joins points already pending, so several enemies can add up; the sum is stored as
    // a signed byte.
    battle.points_pending() = static_cast<int8_t>(battle.points_pending() + count);
  }
  battle.flags1() |= kBattleFlagStarPoints;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027C8A4, ScatterStarPointItems)

}  // namespace game

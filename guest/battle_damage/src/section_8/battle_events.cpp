// Battle events: the event byte stored in the struck actor and the start of its
// event-handler script, which pre-empts the actor's previous reaction and its turn; the
// player's reactions are one fixed script, the partner's scripts are owned by id 0x100.
// Also the hit sounds and the hit mode of the attack-setting script functions.

#include "battle_damage/battle_events.h"

#include <iterator>

#include "calls/audio_engine.h"
#include "calls/battle_damage.h"
#include "calls/script_interpreter.h"
#include "data/battle_damage.h"
#include "game_data/battle_record.h"

namespace game {

namespace battle_events {

// Starts `source` as the actor's event script, owned by `owner`.
void start_event_script(guest::Rdram rdram, BattleActor actor, guest::addr_t source, int32_t owner) {
  // The slot keeps both the address and the id: the address tells whether a script is set, the id
  // is what stops it. The launch overwrites the slot, so callers must save the old values first.
  const ScriptInstance script = call::launch_script(rdram, source, kEventScriptPriority, kEventScriptFlags);
  actor.script(BattleActor::kEventSlot) = script.address();
  actor.script_id(BattleActor::kEventSlot) = script.scriptId();
  script.ownerActorId() = owner;
}

void stop_turn_script(guest::Rdram rdram, BattleActor actor) {
  // Zero marks an empty slot. Clearing it after the stop keeps a later event from stopping the
  // same id again.
  if (actor.script(BattleActor::kTurnSlot) == 0)
    return;
  call::stop_scripts_with_id(rdram, actor.script_id(BattleActor::kTurnSlot));
  actor.script(BattleActor::kTurnSlot) = 0;
}

// The event of the partner and the player: the byte is stored before anything else.
void send_ally_event(guest::Rdram rdram, BattleActor actor, int32_t event, guest::addr_t source, int32_t owner,
                     bool stop_turn) {
  actor.last_event() = static_cast<uint8_t>(event);
  // Both values are saved before the launch replaces them in the slot. Read afterwards, they would
  // name the new script, and the stop at the end would kill the reaction just started.
  const uint32_t previous = actor.script(BattleActor::kEventSlot);
  const int32_t previous_id = actor.script_id(BattleActor::kEventSlot);
  // A partner without an event-handler source gets no script (there is no bytecode to run),
  // but its turn and previous reaction are stopped as for any event.
  if (source != 0)
    start_event_script(rdram, actor, source, owner);
  if (stop_turn)
    stop_turn_script(rdram, actor);
  if (previous != 0)
    call::stop_scripts_with_id(rdram, previous_id);
}

BattleActor partner(guest::Rdram rdram) { return BattleActor(rdram, battle_record(rdram).partner_actor()); }
BattleActor player(guest::Rdram rdram) { return BattleActor(rdram, battle_record(rdram).player_actor()); }

// The sound of each hit kind for the player, the partner and the enemies.
constexpr int32_t kHitSounds[][3] = {
    {0x10C, 0x10C, 0x10C}, {0x10D, 0x10D, 0x10D}, {0xE1, 0xE9, 0xE9},
    {0xE2, 0xEA, 0xEA},    {0xE3, 0xEB, 0xEB},    {0x37A, 0x37B, 0x37B},
};
// Kinds 0 and 1 have the same sound in all three columns, so they can be played for a class
// outside the table.
constexpr int32_t kKindsForAnyClass = 2;

}  // namespace battle_events

// With both_when_both unset, a mode naming both first and last sets just first, since that branch
// is tested before last. The three marks are set or cleared to match the mode, and the no-damage
// bit is left untouched here.
void apply_hit_mode(guest::Rdram rdram, uint32_t mode, bool both_when_both) {
  const BattleRecord battle = battle_record(rdram);
  uint32_t flags = battle.flags1() & ~(hit_flag::kFirst | hit_flag::kLast);
  if (both_when_both && (mode & hit_flag::kFirst) != 0 && (mode & hit_flag::kLast) != 0)
    flags |= hit_flag::kFirst | hit_flag::kLast;
  else if ((mode & hit_flag::kFirst) != 0)
    flags |= hit_flag::kFirst;
  else if ((mode & hit_flag::kLast) != 0)
    flags |= hit_flag::kLast;
  for (const uint32_t bit : {hit_flag::kMarked40, hit_flag::kMarked200, hit_flag::kMarked80})
    flags = (mode & bit) != 0 ? flags | bit : flags & ~bit;
  battle.flags1() = flags;
}

// Adds the damage to the target's counter, takes it from the HP unless keeps_hp is set, and
// records it for the hit. Nothing is sent from here; the returned event is for the caller to pass
// on. With keeps_hp the result is a plain hit whatever the damage.
int32_t land_damage(BattleRecord battle, BattleActor target, int32_t dealt, bool keeps_hp) {
  int32_t event = battle_event::kHit;
  target.damage_sums(kDamageCounter) = static_cast<int16_t>(target.damage_sums(kDamageCounter) + dealt);
  if (!keeps_hp) {
    target.hp() = static_cast<int8_t>(target.hp() - dealt);
    // HP is signed so that an overkill shows as a negative value: 3 HP less 5 gives -2, which is
    // stored as 0 and reported as a death. The damage recorded below stays 5.
    if (target.hp() <= 0) {
      target.hp() = 0;
      event = battle_event::kDeath;
    }
  }
  battle.hit_damage() = static_cast<int16_t>(dealt);
  target.last_damage() = static_cast<int16_t>(dealt);
  return event;
}

// Copies the attacker's chosen target and part into the battle record and derives the status
// chance and turns from values already there. The status word and the base chance must be set
// before this call; a base chance of 0xFF becomes 0.
void aim_attack_at_actor_target(guest::Rdram rdram, BattleActor attacker) {
  constexpr uint8_t kNoChance = 0xFF;
  const BattleRecord battle = battle_record(rdram);
  battle.chosen_target() = static_cast<uint16_t>(attacker.target_actor());
  const uint8_t chance = battle.attack_status_base_chance();
  battle.attack_status_chance() = chance == kNoChance ? 0 : chance;
  battle.chosen_target_part() = static_cast<uint8_t>(attacker.target_part());
  battle.attack_status_turns() = static_cast<int8_t>((battle.attack_status_flags() >> 8) & 0xF);
}

void send_event_to_actor(guest::Rdram rdram, BattleActor actor, int32_t event) {
  // The old reaction is remembered before the launch below replaces it in the slot.
  const uint32_t previous = actor.script(BattleActor::kEventSlot);
  const int32_t previous_id = actor.script_id(BattleActor::kEventSlot);
  const guest::addr_t source = actor.script_source(BattleActor::kEventSlot);
  // An actor without a handler keeps its old event byte and starts nothing, but its turn and its
  // previous reaction are still stopped. The partner and player path differs: it stores the byte
  // in either case.
  if (source != 0) {
    actor.last_event() = static_cast<uint8_t>(event);
    battle_events::start_event_script(rdram, actor, source, actor.id());
  }
  battle_events::stop_turn_script(rdram, actor);
  // The old reaction is stopped last, by its saved id, once the new script holds the slot.
  if (previous != 0)
    call::stop_scripts_with_id(rdram, previous_id);
}
GUEST_FUNCTION(kBattleSection, 0x80277160, send_event_to_actor)

void send_event_to_partner(guest::Rdram rdram, int32_t event) {
  const BattleActor partner = battle_events::partner(rdram);
  battle_events::send_ally_event(rdram, partner, event, partner.script_source(BattleActor::kEventSlot),
                                 actor_id::kPartner, true);
}
GUEST_FUNCTION(kBattleSection, 0x8027DE80, send_event_to_partner)

void send_event_to_partner_keep_turn(guest::Rdram rdram, int32_t event) {
  // Same event as above, but the partner's turn script keeps running beside the reaction.
  const BattleActor partner = battle_events::partner(rdram);
  battle_events::send_ally_event(rdram, partner, event, partner.script_source(BattleActor::kEventSlot),
                                 actor_id::kPartner, false);
}
GUEST_FUNCTION(kBattleSection, 0x8027DF0C, send_event_to_partner_keep_turn)

void start_player_event_script(guest::Rdram rdram, int32_t event) {
  battle_events::send_ally_event(rdram, battle_events::player(rdram), event, data::kPlayerEventScript,
                                 actor_id::kPlayer, true);
}
GUEST_FUNCTION(kBattleSection, 0x80271658, start_player_event_script)

void start_player_event_script_keep_turn(guest::Rdram rdram, int32_t event) {
  battle_events::send_ally_event(rdram, battle_events::player(rdram), event, data::kPlayerEventScript,
                                 actor_id::kPlayer, false);
}
GUEST_FUNCTION(kBattleSection, 0x802716E4, start_player_event_script_keep_turn)

void dispatch_actor_event(guest::Rdram rdram, BattleActor actor, int32_t event) {
  // The class, not the id, picks the route. The partner and player functions find their actor
  // through the battle record, so the actor passed in is used just for enemies; an unknown class
  // is ignored.
  switch (actor.actor_class()) {
    case actor_id::kPartner:
      call::send_event_to_partner(rdram, event);
      break;
    case actor_id::kEnemy:
      call::send_event_to_actor(rdram, actor, event);
      break;
    case actor_id::kPlayer:
      call::start_player_event_script(rdram, event);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kBattleSection, 0x80276F8C, dispatch_actor_event)

int32_t actor_has_part_flag_c0000(guest::Rdram rdram, BattleActor actor) {
  constexpr uint32_t kProtectiveParts = 0x40000 | 0x80000;
  // Walks the linked list of parts until a null record and stops at the first one with either
  // flag.
  for (ActorPartRecord part = actor.first_part(); !part.is_null(); part = ActorPartRecord(rdram, part.next()))
    if ((part.flags3() & kProtectiveParts) != 0)
      return 1;
  return 0;
}
GUEST_FUNCTION(kBattleSection, 0x80276F50, actor_has_part_flag_c0000)

void play_hit_sound(guest::Rdram rdram, BattleActor actor, float x, float y, float z, int32_t kind) {
  constexpr int32_t kKinds = static_cast<int32_t>(std::size(battle_events::kHitSounds));
  // Kinds outside the table, negative ones included, are silent.
  if (kind < 0 || kind >= kKinds)
    return;
  // The high byte of the class is the table column: the partner's 0x100 gives column 1.
  const int32_t side = actor.actor_class() >> 8;
  int32_t sound;
  if (side >= 0 && side <= 2)
    sound = battle_events::kHitSounds[kind][side];
  else if (kind < battle_events::kKindsForAnyClass)
    sound = battle_events::kHitSounds[kind][0];
  else
    return;
  call::sound_play_positional(rdram, sound, 0, x, y, z);
}
GUEST_FUNCTION(kBattleSection, 0x80277004, play_hit_sound)

}  // namespace game

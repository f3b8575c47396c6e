// An enemy's attack test and damage routine. Every sound and effect of the routine plays
// at the attacker's goal; the target's side decides the events it is sent and the popups.

#include "battle_damage/enemy_attacks.h"

#include <optional>

#include "attack_steps.h"
#include "battle_actors/actor_timers.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_damage.h"
#include "calls/boot_core.h"
#include "calls/player_data.h"
#include "game_data/player_stats.h"

namespace game {

namespace enemy_attacks {

using namespace attack_steps;

// Attack flags.
constexpr uint32_t kNeverMisses = 0x10, kDoubleDefenceUp = 0x202, kReflectable = 0x200, kSpecialTouch = 0x800,
                   kReact13Flags = 0xC80, kReact14Flags = 0x4202, kSpread = 0x20000000 | 0x40, kOnType93 = 0x40,
                   kUnblockable = 0x2000000, kNoContact = 0x10000000, kZeroKills = 0x40000000, kProbeEvent = 0x80000000;
constexpr uint32_t kNoContactSecond = 0x8;       // second attack flags
constexpr uint32_t kNoStatuses = 0x1000000;      // battle flags 2
constexpr uint32_t kPlayerDefenceUp = 0x400000;  // battle flags 1
constexpr uint32_t kHpKept = 0x2000000;          // battle flags 1
// Part target flags.
constexpr uint32_t kUntouchable = 0x20, kHurtsOnContact = 0x80, kReflects = 0x200, kTouchedBySpecial = 0x800,
                   kReacts13 = 0x1000;
constexpr uint32_t kPartNoDamage = 0x2000;  // part flags
// Actor flags of the target.
constexpr uint32_t kImmuneToSpecial = 0x200, kHpNotReduced = 0x400000, kNoPopups = 0x2000000;
// These keys are matched against different fields: shrink against status_key, contact against
// status_key_11, immune against status_key_12, transparent against transparency_key. The value 9
// is a threshold, not a match: block lets the player guard with status_key 0 or 9 and up, so a
// shrunken target (10) can still block.
constexpr int8_t kKeyShrink = 10, kKeyContact = 11, kKeyImmune = 12, kKeyTransparent = 14, kKeyPoisonOrMore = 9;
// The largest int8_t. With attack capped at 99, a defence of zero or more leaves the partner at
// least 28 HP, so a hit does not bring it to a death event.
constexpr int8_t kPartnerHp = 127;
constexpr int32_t kHitSoundSlot = 5;
constexpr int32_t kGuardButtons = 0x8000;
constexpr int32_t kBlockSound = 0x231, kNoDamageSound = 0x10C, kRecoilSound = 0x37B, kType93Sound = 0x165,
                  kSound4000 = 0xEB;
constexpr uint8_t kType93 = 0x93;

namespace ability {
constexpr int32_t kLuckyA = 8, kLuckyLowHp = 0x21, kLuckyB = 0x23, kFireShield = 7, kDamageDownA = 0x1B,
                  kDamageDownB = 0x25, kDamageUp = 0x22, kLowHpHalf = 0x20, kAutoGuard = 0x15, kGuardBonus = 0x33,
                  kStatusShield = 0x37;
}  // namespace ability

// The rows for 0x10000 and 0x40000 stand twice, so the first column is not a unique key; only the
// last row gives a fourth value.
constexpr StatusTry kStatusTries[] = {
    {0x80000, 10, 0x27}, {0x20000, 9, 0x25},  {0x100000, 12, 0x28}, {0x1000, 6, 0x20},
    {0x40000, 4, 0x24},  {0x200000, 8, 0x29}, {0x2000, 11, 0x21},   {0x10000, 5, 0x26},
    {0x8000, 3, 0x23},   {0x10000, 5, 0x26},  {0x40000, 4, 0x24},   {0x4000, 7, 0x22, 7},
};

// The partner always counts as unhurt; the player's HP is its statistics' HP.
void refresh_target_hp(guest::Rdram rdram, BattleActor target) {
  // Runs at the start of both the test and the damage routine, so whatever take_damage took from
  // the partner is gone by the next hit. Other classes keep the HP stored in the actor.
  if (target.actor_class() == actor_id::kPartner)
    target.hp() = kPartnerHp;
  else if (target.actor_class() == actor_id::kPlayer)
    target.hp() = player_stats(rdram).hp();
}

// The answer is a number, not just yes or no: block and after_player_abilities add or subtract it
// directly, so it must not be reduced to a bool.
int32_t has(guest::Rdram rdram, BattleActor actor, int32_t which) {
  return call::actor_side_has_ability(rdram, actor, which);
}

// An attacker that carries the contact key itself is exempt, even from a part that hurts on
// contact. Both touch and recoils rely on this test, each with further conditions of its own.
bool hurts_on_contact(BattleActor attacker, BattleActor target, ActorPartRecord part) {
  return attacker.status_key_11() != kKeyContact &&
         (target.status_key_11() == kKeyContact || (part.flags3() & kHurtsOnContact) != 0);
}

// The target's timed block; answers the damage left.
int32_t block(guest::Rdram rdram, BattleActor target, uint32_t flags, int32_t damage, Point goal) {
  const BattleRecord battle = battle_record(rdram);
  bool blocked;
  if (target.actor_class() == actor_id::kPlayer) {
    const int8_t key = target.status_key();
    // Keys 1 to 8, a set status_key_12 or an unblockable attack leave here before the button is
    // looked at, so such a hit neither sets kBlocked nor resets the rating streak.
    if (!((key == 0 || key >= kKeyPoisonOrMore) && target.status_key_12() == 0 && (flags & kUnblockable) == 0))
      return damage;
    // With kAutoGuard a random draw decides and the button is not read at all.
    blocked = has(rdram, target, ability::kAutoGuard) != 0 ? call::random_number(rdram, 1) != 0
                                                           : call::check_timed_guard_press(rdram, kGuardButtons) != 0;
    // A block takes 1 plus the guard bonus: 5 damage with a bonus of 1 becomes 3. The result may
    // reach zero or less, which take_damage treats as no damage.
    if (blocked)
      damage = damage - 1 - has(rdram, target, ability::kGuardBonus);
  } else if (target.actor_class() == actor_id::kPartner) {
    // The partner's guard depends on keys 12 and 13; unlike for the player, status_key plays no
    // part.
    if (!(target.status_key_12() == 0 && target.status_key_13() == 0 && (flags & kUnblockable) == 0))
      return damage;
    blocked = call::check_timed_guard_press(rdram, kGuardButtons) != 0;
    // A partner's block cancels the whole damage instead of lowering it.
    if (blocked)
      damage = 0;
  } else {
    return damage;
  }
  // kBlocked is only set here, never cleared; touch clears it beforehand. Later remap_for_block
  // reads it to change the event, and statuses_allowed to keep statuses off.
  if (blocked) {
    play_sound_at(rdram, kBlockSound, goal);
    call::show_action_rating(rdram, 0, target, goal.x, goal.y, goal.z);
    battle.flags1() |= hit_flag::kBlocked;
  } else {
    // Reached only when a block was possible and failed.
    call::reset_rating_streak(rdram, target);
  }
  return damage;
}

// Expects an event that has already passed remap_for_last_hit, since it looks for the last-hit
// forms once kLast is set. One bit of either flag group is enough to match it.
int32_t react(guest::Rdram rdram, ActorPartRecord part, uint32_t flags, int32_t event, Marks& marks) {
  const bool last = (battle_record(rdram).flags1() & hit_flag::kLast) != 0;
  const bool reacts13 = (flags & kReact13Flags) != 0 && (part.flags3() & kReacts13) != 0;
  // Before the last hit only kReact13 can replace the event; the kReact14 group neither changes it
  // nor sets the fire mark.
  if (!last) {
    call::reset_part_palette_mode(rdram, part);
    if (reacts13 && (event == battle_event::kHit || event == battle_event::kZeroDamage))
      event = battle_event::kReact13;
    return event;
  }
  // This goes first, so a kHitLast turned into kReact13 no longer matches the kReact14 step below.
  // The fire mark is still set there, even when the event stays as it is.
  if (reacts13 && (event == battle_event::kHitLast || event == battle_event::kZeroDamageLast))
    event = battle_event::kReact13;
  if ((flags & kReact14Flags) != 0) {
    if (event == battle_event::kHitLast)
      event = battle_event::kReact14;
    else if (event == battle_event::kDeath)
      event = battle_event::kDeath41;
    marks.fire = true;
  }
  return event;
}

int32_t remap_for_block(guest::Rdram rdram, int32_t event) {
  if ((battle_record(rdram).flags1() & hit_flag::kBlocked) == 0)
    return event;
  if (event == battle_event::kHit || event == battle_event::kZeroDamage)
    return battle_event::kBlock;
  // kReact14 is listed because react runs first: a blocked last hit it had turned into kReact14
  // must still end as kBlockLast. Deaths and kReact13 pass through unchanged.
  if (event == battle_event::kHitLast || event == battle_event::kZeroDamageLast || event == battle_event::kReact14)
    return battle_event::kBlockLast;
  return event;
}

// Zero damage passes the damage check, so a harmless last hit can still inflict a status; earlier
// hits of a series cannot.
bool statuses_allowed(guest::Rdram rdram, int32_t event) {
  const BattleRecord battle = battle_record(rdram);
  return (battle.flags1() & hit_flag::kLast) != 0 && battle.hit_damage() >= 0 && event != battle_event::kDeath &&
         event != battle_event::kDeath33 && event != battle_event::kReact34 &&
         (battle.flags1() & hit_flag::kBlocked) == 0 && (battle.flags2() & kNoStatuses) == 0;
}

// A target of another class gets no event. The early exits in refused do not come through here but
// use dispatch_actor_event.
void send_by_class(guest::Rdram rdram, BattleActor target, int32_t event) {
  switch (target.actor_class()) {
    case actor_id::kPartner:
      call::send_event_to_partner(rdram, event);
      break;
    case actor_id::kEnemy:
      call::send_event_to_actor(rdram, target, event);
      break;
    case actor_id::kPlayer:
      call::start_player_event_script(rdram, event);
      break;
    default:
      break;
  }
}

// The hit as the routine's steps see it.
struct EnemyHit {
  guest::Rdram rdram;
  BattleActor attacker, target;
  ActorPartRecord part;
  int32_t cls;
  // A copy of the attack flags taken when the routine starts. The battle flags are not copied,
  // because touch and block change them midway and later steps must read them afresh from the
  // record.
  uint32_t flags;
  Point goal;
};

// A target the attack cannot touch, one immune to it, a reflection and a special touch
// on a target immune to it end the routine before any damage.
std::optional<int32_t> refused(const EnemyHit& h) {
  const guest::Rdram rdram = h.rdram;
  const BattleActor attacker = h.attacker, target = h.target;
  const ActorPartRecord part = h.part;
  const uint32_t flags = h.flags;
  const Point goal = h.goal;
  // kNeverMisses has no say here: it only lifts the misses of test_enemy_attack. A part with
  // kTouchedBySpecial is missed by attacks without kSpecialTouch. No event or sound goes out.
  if ((part.flags3() & kUntouchable) != 0 || target.transparency_key() == kKeyTransparent ||
      ((part.flags3() & kTouchedBySpecial) != 0 && (flags & kSpecialTouch) == 0))
    return attack_outcome::kMiss;
  // Shows a count of 0 and sends the last-hit event without looking at kLast, yet answers kHit;
  // hit_damage stays at the 0 set by the routine.
  if (target.status_key_12() == kKeyImmune) {
    show_no_damage_burst(rdram, goal, -1);
    call::show_damage_count(rdram, goal.x, goal.y, goal.z, 0, 0);
    call::play_hit_sound(rdram, attacker, goal.x, goal.y, goal.z, 0);
    call::dispatch_actor_event(rdram, target, battle_event::kZeroDamageLast);
    return attack_outcome::kHit;
  }
  // kNoContact lets a reflectable attack through. The abort outcome makes the script function
  // store nothing and end its script.
  if ((flags & kReflectable) != 0 && (flags & kNoContact) == 0 && (part.flags3() & kReflects) != 0) {
    call::play_hit_sound(rdram, attacker, goal.x, goal.y, goal.z, 3);
    call::dispatch_actor_event(rdram, target, battle_event::kReact34);
    return attack_outcome::kAbort;
  }
  // Only a sound is played here; the target is sent no event.
  if ((flags & kSpecialTouch) != 0 && (target.flags() & kImmuneToSpecial) != 0) {
    call::play_hit_sound(rdram, attacker, goal.x, goal.y, goal.z, 1);
    return attack_outcome::kNoDamage;
  }
  return std::nullopt;
}

// The element effects, and the contact mark with the last-hit flag when the attacker
// touches a target that hurts on contact.
void touch(const EnemyHit& h, Marks& marks) {
  const BattleRecord battle = battle_record(h.rdram);
  spawn_element_effects(h.rdram, h.target, h.flags, h.goal, marks);
  // These conditions differ from those in recoils: a shock attack is left out here, while a
  // transparent attacker is left out there.
  if (hurts_on_contact(h.attacker, h.target, h.part) && (h.flags & (kNoContact | kShock)) == 0 &&
      (battle.attack_flags2() & kNoContactSecond) == 0 && call::actor_has_part_flag_c0000(h.rdram, h.attacker) == 0) {
    // Setting kLast ends a series of hits at this one. It has to happen before remap_for_last_hit,
    // react and statuses_allowed read the flag.
    battle.flags1() |= hit_flag::kLast;
    marks.contact = true;
  }
  // Drops the mark of an earlier hit; block may return without touching it, and a stale one would
  // turn this hit into a blocked one.
  battle.flags1() &= ~hit_flag::kBlocked;
}

// Attack less defence: the part's defence with the target's bonuses unless the attack
// pierces, and the attack with the attacker's boosts and shrink, at most 99; an attack of
// nothing meets no defence.
int32_t base_damage(const EnemyHit& h) {
  // The difference is returned unclamped: attack 2 against defence 5 gives -3, and the badges are
  // then applied to that, so a bonus of 1 still leaves no damage.
  const BattleRecord battle = battle_record(h.rdram);
  int32_t defence = call::defense_for_attack_elements(h.rdram, h.target.address(), h.part.defence_table(), h.flags);
  if ((h.flags & kPiercing) == 0) {
    defence += h.target.defence_bonus();
    if (h.cls == actor_id::kPlayer) {
      // One of the two bits in kDoubleDefenceUp is enough for 2 points instead of 1.
      if (battle.player_follow_a_turns() > 0)
        defence += (h.flags & kDoubleDefenceUp) != 0 ? 2 : 1;
      if ((battle.flags1() & kPlayerDefenceUp) != 0)
        defence += 1;
    }
  }
  int32_t attack = battle.attack_power();
  // The byte is read as signed, so a negative value raises the attack.
  if (h.cls == actor_id::kPlayer)
    attack -= static_cast<int8_t>(battle.bonus_shown_b());
  attack += h.attacker.attack_bonus();
  if (static_cast<int8_t>(h.attacker.bonus_companion()) != 0)
    attack -= static_cast<int8_t>(h.attacker.icon_group_d());
  // Halves after all boosts, rounding down: 5 becomes 2, and 1 becomes 0, which then counts as an
  // attack of nothing below.
  if (h.attacker.status_key() == kKeyShrink && attack > 0)
    attack /= 2;
  // An attack of 120 counts as 99. Clearing the defence for an attack of nothing matters when
  // defence is negative: 0 less -2 would otherwise deal 2 damage.
  if (attack >= 100)
    attack = 99;
  else if (attack <= 0)
    defence = 0;
  h.target.damage_sums(kPendingHpChange) = 0;
  return attack - defence;
}

// The player's badges that take from or add to the damage.
int32_t after_player_abilities(const EnemyHit& h, int32_t damage) {
  if (h.cls != actor_id::kPlayer)
    return damage;
  // The order counts: flat changes first, then the halving, and the block only afterwards. With 8
  // fire damage, the fire shield and low HP, 8 becomes 7, then 3, and a plain block leaves 2.
  if (has(h.rdram, h.target, ability::kFireShield) != 0 && (h.flags & kFire) != 0)
    damage -= 1;
  damage -= has(h.rdram, h.target, ability::kDamageDownA);
  damage -= has(h.rdram, h.target, ability::kDamageDownB);
  damage += has(h.rdram, h.target, ability::kDamageUp);
  // Tests the HP before this hit, which refresh_target_hp has just brought up to date; 5 or less
  // qualifies.
  if (h.target.hp() < 6 && has(h.rdram, h.target, ability::kLowHpHalf) != 0)
    damage /= 2;
  return damage;
}

// The routine's result and the event the damage calls for.
struct Taken {
  // The two part ways after this: the event is remapped several times, while the result is
  // returned as it is unless the attacker recoils.
  int32_t result, event;
};

// Counts the damage on the target and takes it from its HP; no damage is an event of its
// own, or a death when the attack kills with nothing.
Taken take_damage(const EnemyHit& h, int32_t damage) {
  const BattleRecord battle = battle_record(h.rdram);
  const BattleActor target = h.target;
  // Negative damage ends here too, so it can never heal. A death needs both kZeroKills and a
  // target whose HP is already at zero or below.
  if (damage <= 0) {
    target.damage_sums(kPendingHpChange) = 0;
    battle.hit_damage() = 0;
    return {attack_outcome::kNoDamage,
            (h.flags & kZeroKills) != 0 && target.hp() <= 0 ? battle_event::kDeath : battle_event::kZeroDamage};
  }
  int32_t event = battle_event::kHit;
  target.damage_sums(kDamageCounter) = static_cast<int16_t>(target.damage_sums(kDamageCounter) + damage);
  target.damage_sums(kPendingHpChange) = static_cast<int16_t>(target.damage_sums(kPendingHpChange) - damage);
  battle.hit_damage() = 0;
  // When the part takes no damage or HP is kept, the hit still counts: the event is kHit and
  // hit_damage and last_damage hold the full amount.
  if ((h.part.flags() & kPartNoDamage) == 0 && (battle.flags1() & kHpKept) == 0) {
    // kHpNotReduced skips only the subtraction; the death check below still runs on the HP as it
    // stands.
    if ((target.flags() & kHpNotReduced) == 0)
      target.hp() = static_cast<int8_t>(target.hp() - damage);
    if (target.hp() <= 0) {
      target.hp() = 0;
      event = battle_event::kDeath;
    }
  }
  battle.hit_damage() = static_cast<int16_t>(battle.hit_damage() + damage);
  target.last_damage() = battle.hit_damage();
  target.damage_sums(kPendingHpChange) = 0;
  if (h.cls == actor_id::kPlayer) {
    // Grows by the damage even when the player's HP was kept.
    battle.coin_bonus() = static_cast<uint8_t>(battle.coin_bonus() + damage);
    // Without this copy the next refresh_target_hp would bring back the HP from before the hit.
    player_stats(h.rdram).hp() = target.hp();
  }
  return {attack_outcome::kHit, event};
}

// The attack's statuses, which the player's status shield escapes half the time; an
// inflicted status turns a hit of no damage into a hit.
int32_t inflict_statuses(const EnemyHit& h, int32_t event, Marks& marks) {
  if (!statuses_allowed(h.rdram, event))
    return event;
  // The random number is drawn only for a player with the shield active. An escape skips
  // try_statuses altogether, so none of the table's statuses is tried.
  const bool escaped = h.cls == actor_id::kPlayer && call::is_ability_active(h.rdram, ability::kStatusShield) != 0 &&
                       call::random_number(h.rdram, 100) < 50;
  if (escaped || !try_statuses(h.rdram, h.target, kStatusTries))
    return event;
  marks.status = true;
  // Only the event is raised to a hit; the routine still returns the kNoDamage result from
  // take_damage.
  if (event == battle_event::kZeroDamage)
    return battle_event::kHit;
  if (event == battle_event::kZeroDamageLast)
    return battle_event::kHitLast;
  return event;
}

// The damage number and hit effect, or the burst of no damage, over the player's, the
// partner's and the enemies' targets.
void show_popups(const EnemyHit& h, int32_t dealt, const Marks& marks) {
  const int32_t cls = h.cls;
  const bool known_class = cls == actor_id::kPlayer || cls == actor_id::kPartner || cls == actor_id::kEnemy;
  if ((h.target.flags() & kNoPopups) != 0 || !known_class)
    return;
  const bool ally = cls != actor_id::kEnemy;
  const Point goal = h.goal;
  // A dealt value is zero or positive here. On zero the burst is left out when a status was
  // inflicted, as that hit had an effect.
  if (dealt != 0) {
    // Either bit of kSpread selects this form of the count.
    if ((h.flags & kSpread) != 0)
      call::show_damage_count(h.rdram, goal.x, goal.y, goal.z, dealt, ally ? 1 : 0);
    else
      call::show_damage_count_single(h.rdram, goal.x, goal.y, goal.z, dealt, ally ? 1 : 0);
    call::show_hit_effect(h.rdram, h.target, goal.x, goal.y, goal.z, dealt);
  } else if (!marks.status) {
    show_no_damage_burst(h.rdram, goal, ally ? -3 : 3);
  }
}

// The flash and sounds of the hit, the status visuals, and the target's timed state.
void sound_the_hit(const EnemyHit& h, int32_t dealt, const Marks& marks) {
  const Point goal = h.goal;
  if (dealt > 0) {
    call::apply_flash_mode_to_actor(h.rdram, h.target, 1);
    // The attacker's own sound, if slot 5 holds one, plays in addition to the common hit sound
    // below. There the fire mark wins over shock.
    if (const uint32_t own = h.attacker.sounds().sounds(kHitSoundSlot); own != 0)
      play_sound_at(h.rdram, static_cast<int32_t>(own), goal);
    call::play_hit_sound(h.rdram, h.target, goal.x, goal.y, goal.z, marks.fire ? 3 : marks.shock ? 5 : 2);
  }
  // A part that takes no damage gets this sound even when a number was shown. A harmless contact
  // stays without it, because recoils has its own sound for that case.
  if ((h.part.flags() & kPartNoDamage) != 0 || (dealt <= 0 && !marks.status && !marks.contact))
    play_sound_at(h.rdram, kNoDamageSound, goal);
  if (marks.status)
    start_status_visuals(h.rdram, h.target, goal, kSound4000);
  if ((h.flags & kOnType93) != 0 && h.target.type() == kType93)
    play_sound_at(h.rdram, kType93Sound, goal);
  call::set_actor_timed_state(h.rdram, h.target);
}

// An attacker that touched a target that hurts on contact recoils: the routine aborts.
bool recoils(const EnemyHit& h) {
  const BattleRecord battle = battle_record(h.rdram);
  if (!hurts_on_contact(h.attacker, h.target, h.part) || (h.flags & kNoContact) != 0 ||
      (battle.attack_flags2() & kNoContactSecond) != 0 || h.attacker.transparency_key() == kKeyTransparent ||
      call::actor_has_part_flag_c0000(h.rdram, h.attacker) != 0)
    return false;
  play_sound_at(h.rdram, kRecoilSound, h.goal);
  call::spawn_effect_on_actor_parts(h.rdram, h.attacker);
  // The attacker takes 1 point, delivered after the target's event, popups and sounds are done.
  call::deliver_damage_event_at_goal(h.rdram, h.attacker, 1, battle_event::kContactRecoil);
  return true;
}

}  // namespace enemy_attacks

// Gives a verdict without dealing damage, and ignores the attacker passed in: the target is the
// one finish has just aimed at. It does refresh the target's HP and may send kReact55.
int32_t test_enemy_attack(guest::Rdram rdram, BattleActor) {
  using namespace enemy_attacks;
  const BattleRecord battle = battle_record(rdram);
  const Target t = current_target(rdram);
  if (t.actor.is_null())
    return attack_outcome::kHit;
  const BattleActor target = t.actor;
  // Must come before the low HP check further down, which reads this value.
  refresh_target_hp(rdram, target);
  const auto flags = static_cast<uint32_t>(battle.attack_flags());
  // A probe event skips every check below, so it answers kHit even for an untouchable part.
  if ((flags & kProbeEvent) != 0) {
    call::dispatch_actor_event(rdram, target, battle_event::kReact55);
    return attack_outcome::kHit;
  }
  if (((t.part.flags3() & kUntouchable) != 0 || battle.player_dimmed() != 0 ||
       target.transparency_key() == kKeyTransparent) &&
      (flags & kNeverMisses) == 0)
    return attack_outcome::kMiss;
  if (target.actor_class() == actor_id::kPlayer) {
    // While these turns last, the evade chance replaces the lucky badges entirely, and success is
    // a miss rather than kLucky.
    if (battle.player_follow_b_turns() != 0) {
      if (call::random_number(rdram, 100) < battle.player_evade_chance())
        return attack_outcome::kMiss;
    } else if ((has(rdram, target, ability::kLuckyA) != 0 && call::random_number(rdram, 100) < 10) ||
               (has(rdram, target, ability::kLuckyLowHp) != 0 && target.hp() < 6 &&
                call::random_number(rdram, 100) < 30) ||
               (has(rdram, target, ability::kLuckyB) != 0 && call::random_number(rdram, 100) < 20)) {
      return attack_outcome::kLucky;
    }
  }
  // Immunity is tested first, so a target with both keys answers kImmune and not kContactHarm.
  if (target.status_key_12() == kKeyImmune)
    return attack_outcome::kImmune;
  if (target.status_key_11() == kKeyContact)
    return attack_outcome::kContactHarm;
  return attack_outcome::kHit;
}
GUEST_FUNCTION(kBattleSection, 0x802771F8, test_enemy_attack)

int32_t resolve_enemy_attack(guest::Rdram rdram, BattleActor attacker) {
  using namespace enemy_attacks;
  const BattleRecord battle = battle_record(rdram);
  // Cleared before the early returns, so a null target or a refused hit does not leave the
  // previous hit's outcome in the record.
  battle.status_inflicted() = 0;
  battle.hit_damage() = 0;
  const Target t = current_target(rdram);
  battle.hit_source() = attacker.id();
  if (t.actor.is_null())
    return attack_outcome::kHit;
  const BattleActor target = t.actor;
  target.last_damage() = 0;
  refresh_target_hp(rdram, target);
  const EnemyHit h{rdram,
                   attacker,
                   target,
                   t.part,
                   target.actor_class(),
                   static_cast<uint32_t>(battle.attack_flags()),
                   point_of(attacker.motion().goal())};
  if (const std::optional<int32_t> outcome = refused(h))
    return *outcome;
  Marks marks;
  touch(h, marks);
  int32_t damage = after_player_abilities(h, base_damage(h));
  // Runs on the damage after badges, and before take_damage, so the HP loss and the numbers shown
  // already include the guard.
  damage = block(rdram, target, h.flags, damage, h.goal);
  // Comes after block, which may still show a rating for this last hit.
  if ((battle.flags1() & hit_flag::kLast) != 0)
    call::reset_rating_streak(rdram, target);
  const Taken taken = take_damage(h, damage);
  // The order of the remaps matters: last hit, reaction, block, statuses. Each step matches events
  // the one before may have produced, and a block overrides kReact14 before statuses are
  // considered.
  int32_t event = remap_for_last_hit(rdram, target, taken.event);
  event = react(rdram, t.part, h.flags, event, marks);
  event = remap_for_block(rdram, event);
  event = inflict_statuses(h, event, marks);
  battle.status_inflicted() = marks.status ? 1 : 0;
  send_by_class(rdram, target, event);
  // Taken from the record because the local damage may be negative, say -3, where the record holds
  // 0.
  const int32_t dealt = battle.hit_damage();
  // The partner's HP is reset on every hit, so its harm is this status instead, with the damage
  // dealt as its amount, and only on the last hit.
  if (h.cls == actor_id::kPartner && dealt > 0 && (battle.flags1() & hit_flag::kLast) != 0 &&
      (target.flags() & kHpNotReduced) == 0)
    call::inflict_stacking_status(rdram, target, 13, dealt);
  show_popups(h, dealt, marks);
  sound_the_hit(h, dealt, marks);
  // A recoil replaces the result with an abort even when the target was hurt; its HP loss and
  // events stand.
  return recoils(h) ? attack_outcome::kAbort : taken.result;
}
GUEST_FUNCTION(kBattleSection, 0x8027742C, resolve_enemy_attack)

}  // namespace game

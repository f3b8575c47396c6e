// The party's attack test and damage routine without an attacking actor.

#include "battle_damage/party_attacks.h"

#include <optional>

#include "attack_steps.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_damage.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"

namespace game {

namespace party_attacks {

using namespace attack_steps;

// Attack flags.
constexpr uint32_t kRepellable = 0x80, kSpecialTouch = 0x800, kChanceEvent = 0x1000, kKills = 0x2000,
                   kStrips = 0x400000, kSoothes = 0x800000, kReact11Flag = 0x4000000, kSpread = 0x20000000 | 0x40,
                   kOnType93 = 0x40, kQuiet = 0x40000000;
// Makes resolve_party_attack take its goal point from the partner; test_party_attack uses the
// player's in every case.
constexpr uint32_t kPartnerGoal = 0x80000;  // battle flags 1
constexpr uint32_t kChanceFlags = 0x39;     // battle flags 1, set by a chance hit
// Part target flags.
constexpr uint32_t kRepels = 0x10, kUntouchable = 0x20, kTouchedBySpecial = 0x800, kProtective = 0xC0000,
                   kFlag40000 = 0x40000, kFlag80000 = 0x80000, kFlag400000 = 0x400000, kReacts12 = 0x4000,
                   kReacts12By400 = 0x800000, kReacts13 = 0x1000;
constexpr uint32_t kPartNoDamage = 0x2000;  // part flags
constexpr uint32_t kPartNoHp = 0x4;         // part flags 2
// Target actor flags.
constexpr uint32_t kChanceImmune = 0x400, kNoPopups = 0x2000000;
constexpr int8_t kKeyImmune = 12, kKeyTransparent = 14;
constexpr uint8_t kType93 = 0x93;
constexpr int32_t kNoDamageSound = 0x10C, kRepelSound = 0xE9, kChanceSound = 0x231, kType93Sound = 0x165,
                  kSound4000 = 0x2032;

constexpr StatusTry kStatusTries[] = {
    {0x80000, 10, 0x27}, {0x20000, 9, 0x25}, {0x100000, 12, 0x28}, {0x1000, 6, 0x20},  {0x200000, 8, 0x29},
    {0x2000, 11, 0x21},  {0x8000, 3, 0x23},  {0x10000, 5, 0x26},   {0x40000, 4, 0x24},
};

BattleActor player(guest::Rdram rdram) { return BattleActor(rdram, battle_record(rdram).player_actor()); }

bool marked(guest::Rdram rdram) { return (battle_record(rdram).flags1() & hit_flag::kMarked) != 0; }

// Reaction events of a last hit, in their order; answers the event and moves the result.
int32_t react(guest::Rdram rdram, BattleActor target, ActorPartRecord part, uint32_t flags, int32_t event,
              int32_t& result, Marks& marks) {
  const uint32_t part_flags = part.flags3();
  // A stripping attack replaces whatever event came in, death included. The part's flags then
  // choose the reaction, and the later 0x80000 test wins over the two before it.
  if ((flags & kStrips) != 0) {
    event = battle_event::kZeroDamageLast;
    if ((part_flags & kFlag40000) != 0) {
      event = battle_event::kReact19;
      marks.status = true;
    }
    if ((part_flags & kFlag400000) != 0) {
      event = battle_event::kReact19;
      marks.status = true;
    }
    if ((part_flags & kFlag80000) != 0)
      event = battle_event::kReact29;
    // Even an attack that took no damage counts as a hit once it strips.
    result = attack_outcome::kHit;
    const bool key11 = target.status_key_11() != 0, transparent = target.transparency_key() != 0;
    // Only a positive bonus, key 11 or transparency counts as something to strip. Once one is
    // found, both bonuses are cleared, a negative one as well, and the event becomes kHitLast in
    // place of the part's reaction.
    if (target.attack_bonus() > 0 || target.defence_bonus() > 0 || key11 || transparent) {
      event = battle_event::kHitLast;
      target.attack_bonus() = 0;
      target.defence_bonus() = 0;
      target.boost_mark() = 0;
      // The keys were read before any clearing, so each icon group is ended only if its own status
      // was set.
      if (key11) {
        target.status_key_11() = 0;
        target.status_turns_11() = 0;
        call::status_icon_end_group_b(rdram, target.status_icons());
      }
      if (transparent) {
        target.transparency_key() = 0;
        target.transparency_turns() = 0;
        call::status_icon_end_group_c(rdram, target.status_icons());
      }
      marks.status = true;
      result = attack_outcome::kHit;
    }
  }
  // Runs after the stripping step, so with both flags set its event is the one that stays; the
  // result is left alone.
  if ((flags & kSoothes) != 0) {
    event = battle_event::kZeroDamageLast;
    if ((part_flags & kFlag40000) != 0) {
      event = battle_event::kReact20;
      marks.status = true;
    }
    if ((part_flags & kFlag80000) != 0) {
      event = battle_event::kReact20;
      marks.status = true;
    }
  }
  if ((flags & kReact11Flag) != 0)
    event = event == battle_event::kHitLast ? battle_event::kReact11
            : event == battle_event::kDeath ? battle_event::kDeath33
                                            : event;
  // From here on, only an event that is still one of the two plain last-hit events can turn into a
  // part reaction.
  const bool plain_last = event == battle_event::kHitLast || event == battle_event::kZeroDamageLast;
  if (plain_last && (flags & 0x480) != 0 && (part_flags & kReacts12) != 0)
    event = battle_event::kReact12;
  // The event is compared afresh because the step above may have changed it. With attack flag 0x80
  // on a part that has both kReacts12 and kReacts13, reaction 12 is chosen first and reaction 13
  // no longer applies.
  if ((event == battle_event::kHitLast || event == battle_event::kZeroDamageLast) && (flags & 0x400) != 0 &&
      (part_flags & kReacts12By400) != 0)
    event = battle_event::kReact12;
  if ((event == battle_event::kHitLast || event == battle_event::kZeroDamageLast) && (flags & 0xC80) != 0 &&
      (part_flags & kReacts13) != 0)
    event = battle_event::kReact13;
  // Fire changes just a plain hit or a plain death, so a reaction chosen above survives it. The
  // mark is set either way and later picks the hit sound.
  if ((flags & kFire) != 0) {
    event = event == battle_event::kHitLast ? battle_event::kReact14
            : event == battle_event::kDeath ? battle_event::kDeath36
                                            : event;
    marks.fire = true;
  }
  return event;
}

// The hit as the routine's steps see it.
struct PartyHit {
  guest::Rdram rdram;
  BattleActor target;
  ActorPartRecord part;
  Point goal;
  // This is a copy, so a later change to the attack flags in the battle record does not reach the
  // steps that read it.
  uint32_t flags;  // after a protective part has taken the piercing away
  bool nullified;  // the part nullifies one of the attack's flags: no HP is taken
};

// A target the attack cannot touch misses, unless the attack strips; one immune to it
// takes the burst of no damage.
std::optional<int32_t> refused(guest::Rdram rdram, BattleActor target, ActorPartRecord part, Point goal) {
  // An empty answer lets the attack go on; a value ends it before any damage is worked out and
  // before an event is sent. A part with kTouchedBySpecial can be hit only if the attack carries
  // kSpecialTouch or strips.
  const BattleRecord battle = battle_record(rdram);
  if ((static_cast<uint32_t>(battle.attack_flags()) & kStrips) == 0 &&
      ((part.flags3() & kUntouchable) != 0 || target.transparency_key() == kKeyTransparent ||
       ((part.flags3() & kTouchedBySpecial) != 0 && (battle.attack_flags() & kSpecialTouch) == 0)))
    return attack_outcome::kMiss;
  // Stripping gets round the misses above but not this immunity.
  if (target.status_key_12() == kKeyImmune) {
    play_sound_at(rdram, kNoDamageSound, goal);
    show_no_damage_burst(rdram, goal, 1);
    call::show_damage_count(rdram, goal.x, goal.y, goal.z, 0, 0);
    return marked(rdram) ? attack_outcome::kHitMarked : attack_outcome::kHit;
  }
  return std::nullopt;
}

// Attack less defence: an attack of nothing meets no defence.
int32_t base_damage(const PartyHit& h) {
  int32_t defence = call::defense_for_attack_elements(h.rdram, h.target.address(), h.part.defence_table(), h.flags);
  // Here piercing drops only the target's defence bonus; the part's own defence has already been
  // worked out with the same flags.
  if ((h.flags & kPiercing) == 0)
    defence += h.target.defence_bonus();
  int32_t attack = battle_record(h.rdram).attack_power();
  // Attack is capped before defence comes off: 120 against 3 gives 96. An attack of 0 against 3
  // gives 0, not -3, while 2 against 5 does give -3, which take_damage treats as no damage.
  if (attack >= 100)
    attack = 99;
  else if (attack <= 0)
    defence = 0;
  return attack - defence;
}

// The routine's result and the event the hit calls for.
struct Taken {
  int32_t result, event;
};

// Counts the damage on the target and takes it from its HP, unless the part keeps it.
Taken take_damage(const PartyHit& h, int32_t damage) {
  const BattleRecord battle = battle_record(h.rdram);
  const BattleActor target = h.target;
  // Starts from zero, so the pending change below becomes exactly minus the damage; it is cleared
  // again before the routine returns.
  target.damage_sums(kPendingHpChange) = 0;
  if (damage <= 0) {
    if ((h.flags & kQuiet) == 0)
      play_sound_at(h.rdram, kNoDamageSound, h.goal);
    battle.hit_damage() = 0;
    return {attack_outcome::kNoDamage, battle_event::kZeroDamage};
  }
  Taken taken{attack_outcome::kHit, battle_event::kHit};
  // The counter grows even when the part keeps its HP.
  target.damage_sums(kDamageCounter) = static_cast<int16_t>(target.damage_sums(kDamageCounter) + damage);
  target.damage_sums(kPendingHpChange) = static_cast<int16_t>(target.damage_sums(kPendingHpChange) - damage);
  battle.hit_damage() = 0;
  // Any one of the three conditions spares the HP, and then this hit cannot report a death. The
  // damage is still recorded below as dealt.
  if ((h.part.flags() & kPartNoDamage) == 0 && !h.nullified && (h.part.flags2() & kPartNoHp) == 0) {
    // The subtraction may go below zero, so it is clamped next: HP 5 with damage 8 becomes -3,
    // then 0 with the death event.
    target.hp() = static_cast<int8_t>(target.hp() - damage);
    if (target.hp() <= 0) {
      target.hp() = 0;
      taken.event = battle_event::kDeath;
    }
  }
  battle.hit_damage() = static_cast<int16_t>(battle.hit_damage() + damage);
  target.last_damage() = battle.hit_damage();
  target.damage_sums(kPendingHpChange) = 0;
  return taken;
}

// A last hit's reactions and statuses; an inflicted status turns a hit of no damage into
// a hit.
void last_hit_reactions(const PartyHit& h, Taken& taken, Marks& marks) {
  int32_t event = react(h.rdram, h.target, h.part, h.flags, taken.event, taken.result, marks);
  // Statuses are tried only if the event is none of these three. Zero damage still qualifies, so
  // an attack that takes no HP can inflict one.
  if (battle_record(h.rdram).hit_damage() >= 0 && event != battle_event::kDeath && event != battle_event::kDeath33 &&
      event != battle_event::kReact34 && try_statuses(h.rdram, h.target, kStatusTries))
    marks.status = true;
  // The mark may come from react as well as from the tries. This step raises only the event and
  // leaves the result as it is.
  if (marks.status)
    event = event == battle_event::kZeroDamage       ? battle_event::kHit
            : event == battle_event::kZeroDamageLast ? battle_event::kHitLast
                                                     : event;
  taken.event = event;
}

// A last hit of a chance attack: by the target's chance factor, unless its status or its
// flags keep it off, the chance event with its sound and marks; else no damage.
void chance_hit(const PartyHit& h, Taken& taken, Marks& marks) {
  const BattleRecord battle = battle_record(h.rdram);
  const BattleActor target = h.target;
  // Integer percentage, rounded down: a factor of 75 with an attack chance of 50 gives 3750 / 100
  // = 37.
  const int32_t chance = target.blueprint().partner_chance_factor() * battle.attack_status_chance() / 100;
  // The failed outcome is set first and discards the result and event of the earlier steps, a
  // death included.
  taken = {attack_outcome::kNoDamage, battle_event::kZeroDamageLast};
  const int8_t key = target.status_key();
  // The random number is drawn before the status and immunity tests, so it is used up even on a
  // target that cannot be affected. Moving the tests forward would change the sequence of later
  // draws.
  if (call::random_number(h.rdram, 99) < chance && !(key >= 3 && key <= 8) && (target.flags() & kChanceImmune) == 0) {
    taken = {attack_outcome::kHit, battle_event::kReact57};
    marks.chance = true;
    battle.flags1() |= kChanceFlags;
    play_sound_at(h.rdram, kChanceSound, h.goal);
    marks.status = true;
    // This flag makes show_rating use rating 0 instead of 3.
    battle.flags1() |= hit_flag::kMarked40;
  }
}

// A marked hit shows its action rating.
void show_rating(const PartyHit& h, const Marks& marks) {
  const BattleRecord battle = battle_record(h.rdram);
  const int32_t rating = (battle.flags1() & hit_flag::kMarked40) != 0 ? 0 : 3;
  // Flag kMarked80 holds the rating back unless the chance event succeeded.
  if (!marked(h.rdram) || (!marks.chance && (battle.flags1() & hit_flag::kMarked80) != 0))
    return;
  const Point goal = h.goal;
  // With no damage dealt, only a successful chance attack that is also quiet shows a rating. No
  // sound is played for it here, since chance_hit plays its own.
  if (battle.hit_damage() > 0) {
    play_sound_at(h.rdram, kChanceSound, goal);
    call::show_action_rating(h.rdram, rating, h.target, goal.x, goal.y, goal.z);
  } else if ((h.flags & kQuiet) != 0 && marks.chance) {
    call::show_action_rating(h.rdram, rating, h.target, goal.x, goal.y, goal.z);
  }
}

// The damage number and hit effect, or the burst of no damage.
void show_popups(const PartyHit& h, int32_t dealt, const Marks& marks) {
  if ((h.target.flags() & kNoPopups) != 0)
    return;
  const Point goal = h.goal;
  // A nullified hit with damage shows neither the number nor the burst, because the burst needs
  // dealt to be 0.
  if (dealt != 0 && !h.nullified) {
    if ((h.flags & kSpread) != 0)
      call::show_damage_count(h.rdram, goal.x, goal.y, goal.z, dealt, 0);
    else
      call::show_damage_count_single(h.rdram, goal.x, goal.y, goal.z, dealt, 0);
    // A part that keeps its HP through kPartNoHp still gets the number, but not the hit effect.
    if ((h.part.flags2() & kPartNoHp) == 0)
      call::show_hit_effect(h.rdram, h.target, goal.x, goal.y, goal.z, dealt);
  }
  if (dealt == 0 && !marks.chance && !marks.status)
    show_no_damage_burst(h.rdram, goal, 3);
}

// The flash and sounds of the hit, the status visuals, and the target's timed state.
void sound_the_hit(const PartyHit& h, int32_t dealt, const Marks& marks) {
  const Point goal = h.goal;
  if (dealt > 0 && !h.nullified) {
    call::apply_flash_mode_to_actor(h.rdram, h.target, 1);
    // One sound is played even if several marks are set: fire comes before shock, shock before
    // element8, and 0xE9 is the fallback.
    play_sound_at(h.rdram, marks.fire ? 0xEA : marks.shock ? 0x37B : marks.element8 ? 0xEB : 0xE9, goal);
  }
  // A status inflicted without damage keeps the no-damage sound off unless the part itself takes
  // no damage.
  if ((h.part.flags() & kPartNoDamage) != 0 || (dealt <= 0 && !marks.status))
    play_sound_at(h.rdram, kNoDamageSound, goal);
  if (marks.status)
    start_status_visuals(h.rdram, h.target, goal, kSound4000);
  if ((h.flags & kOnType93) != 0 && h.target.type() == kType93)
    play_sound_at(h.rdram, kType93Sound, goal);
  call::set_actor_timed_state(h.rdram, h.target);
}

}  // namespace party_attacks

// Answers how the attack would meet the target without taking HP or sending events, though it does
// play the immune and repel sounds. The order decides the answer: a miss comes before immunity,
// and immunity before being repelled. A null target counts as a hit.
int32_t test_party_attack(guest::Rdram rdram) {
  using namespace party_attacks;
  const BattleRecord battle = battle_record(rdram);
  const Point goal = point_of(player(rdram).motion().goal());
  const Target t = current_target(rdram);
  if (t.actor.is_null())
    return attack_outcome::kHit;
  if ((t.part.flags3() & kUntouchable) != 0 || t.actor.transparency_key() == kKeyTransparent)
    return attack_outcome::kMiss;
  if (t.actor.status_key_12() == kKeyImmune) {
    play_sound_at(rdram, kNoDamageSound, goal);
    return attack_outcome::kImmune;
  }
  // Repelling needs both sides: the attack must be repellable and the part must repel.
  if ((static_cast<uint32_t>(battle.attack_flags()) & kRepellable) != 0 && (t.part.flags3() & kRepels) != 0) {
    play_sound_at(rdram, kRepelSound, goal);
    return attack_outcome::kRepelled;
  }
  return attack_outcome::kHit;
}
GUEST_FUNCTION(kBattleSection, 0x802515D0, test_party_attack)

int32_t resolve_party_attack(guest::Rdram rdram) {
  using namespace party_attacks;
  // Refusal, damage, last-hit reactions, the chance event, then the event to the target and the
  // visuals run in this order. They share the battle record, the marks and one Taken value, which
  // later steps may overwrite.
  const BattleRecord battle = battle_record(rdram);
  // Cleared before the null-target return, so an attack without a target leaves no damage or
  // status from the previous one.
  battle.status_inflicted() = 0;
  battle.hit_damage() = 0;
  const Target t = current_target(rdram);
  battle.hit_source() = player(rdram).id();
  if (t.actor.is_null())
    return attack_outcome::kHit;
  const BattleActor target = t.actor;
  const ActorPartRecord part = t.part;
  target.last_damage() = 0;
  const BattleActor anchor =
      (battle.flags1() & kPartnerGoal) != 0 ? BattleActor(rdram, battle.partner_actor()) : player(rdram);
  const Point goal = point_of(anchor.motion().goal());
  Marks marks;
  // Runs before the refusal test, so an attack that goes on to miss has passed through it too. The
  // marks it receives are the ones used for the rest of the hit.
  spawn_element_effects(rdram, target, static_cast<uint32_t>(battle.attack_flags()), goal, marks);
  if (const std::optional<int32_t> outcome = refused(rdram, target, part, goal))
    return *outcome;
  // Must come before the piercing flag is cleared below, so that a part nullifying piercing still
  // sees it.
  const bool nullified = (static_cast<uint32_t>(battle.attack_flags()) & part.flags4()) != 0;
  // The change is written to the battle record, so the piercing stays off after this routine
  // returns.
  if ((part.flags3() & kProtective) != 0)
    battle.attack_flags() = static_cast<int32_t>(static_cast<uint32_t>(battle.attack_flags()) & ~kPiercing);
  const PartyHit h{rdram, target, part, goal, static_cast<uint32_t>(battle.attack_flags()), nullified};
  Taken taken = take_damage(h, base_damage(h));
  // take_damage has already recorded the damage without touching HP. Returning here skips the
  // reactions, statuses, rating and damage number, and the outcome is plain kNoDamage even for a
  // marked hit.
  if ((part.flags() & kPartNoDamage) != 0) {
    call::send_event_to_actor(rdram, target, taken.event);
    show_no_damage_burst(rdram, goal, 3);
    play_sound_at(rdram, kNoDamageSound, goal);
    return attack_outcome::kNoDamage;
  }
  // A killing attack replaces the damage result with a death event. Zeroing the recorded damage
  // keeps the number and the hit flash from showing; HP is not written here.
  if ((h.flags & kKills) != 0) {
    battle.hit_damage() = 0;
    taken = {attack_outcome::kHit, battle_event::kDeath};
  }
  // take_damage gives only kHit, kZeroDamage or kDeath, while react looks for the last-hit events,
  // so this has to run before the reactions.
  taken.event = remap_for_last_hit(rdram, target, taken.event);
  const bool last = (battle.flags1() & hit_flag::kLast) != 0;
  if (last)
    last_hit_reactions(h, taken, marks);
  // Comes after the reactions because a chance attack overrides their event and result.
  if (last && (h.flags & kChanceEvent) != 0)
    chance_hit(h, taken, marks);
  // Stored only now because both the reactions and the chance event can set the mark.
  battle.status_inflicted() = marks.status ? 1 : 0;
  show_rating(h, marks);
  if (last)
    call::reset_rating_streak(rdram, target);
  call::send_event_to_actor(rdram, target, taken.event);
  // Read back from the battle record because a killing attack has zeroed it since take_damage.
  const int32_t dealt = battle.hit_damage();
  // A partner who is hit gets status 13 with the damage as its amount, on the last hit only, so 3
  // damage passes 3.
  if (target.actor_class() == actor_id::kPartner && dealt > 0 && last)
    call::inflict_status(rdram, target, 13, dealt);
  show_popups(h, dealt, marks);
  sound_the_hit(h, dealt, marks);
  // The flags are read again here since chance_hit may have changed them during this routine.
  if (!marked(rdram))
    return taken.result;
  return taken.result == attack_outcome::kHit        ? attack_outcome::kHitMarked
         : taken.result == attack_outcome::kNoDamage ? attack_outcome::kNoDamageMarked
                                                     : taken.result;
}
GUEST_FUNCTION(kBattleSection, 0x802516E8, resolve_party_attack)

}  // namespace game

/*
 * Works out what one attack by the player does to the chosen target. A Hit object serves each
 * call: it reads and changes the shared battle record and keeps its own notes on event, damage,
 * effects and statuses. probe() judges whether the target can be struck, while resolve() runs the
 * whole hit, from refusals and element effects through damage, event, statuses, popups and sounds.
 * The order of these steps matters, since early ones change the attack flags and the event that
 * later ones read. The script natives at the end fill the record from their arguments before they
 * call either one.
 */
#include "battle_damage/player_attack.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "battle_core/model_bursts.h"
#include "battle_damage/attack_context.h"
#include "battle_damage/battle_events.h"
#include "battle_damage/player_damage.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/battle_damage.h"
#include "calls/boot_core.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "game_data/battle_record.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_stats.h"

namespace game {

namespace player_attack {

namespace el = attack_element;
namespace pt = part_target;
namespace ev = battle_event;

// Counter suppression bits of the player's attacks.
constexpr uint32_t kNoProbeSpikes = 0x4, kNoShock = 0x8, kNoToucherHurt = 0x10, kNoHitSpikes = 0x80;
// Battle flags 1 and 2 this code reads or writes besides the hit mode's.
constexpr uint32_t kNoDamageAtAll = 0x800, kDamageNotSubtracted = 0x2000000, kBonusE = 0x20000000, kBonusF = 0x10000000;
// kNoCommandMissPenalty switches off the whole kCommandBonus step in attack(), the extra point as
// well as the penalty.
constexpr uint32_t kNoCommandMissPenalty = 0x1000000, kCharged = 0x4000000, kDangerBonuses = 0x8000000;
// Masks of attack elements: one shared bit is enough for a match.
constexpr uint32_t kBonusFElements = 0x240040, kDefencePiercingRemap = 0xC80, kRemap12Elements = 0x480,
                   kRemap14Elements = 0x202;
// Abilities (badge ability numbers).
constexpr int32_t kSpikeShield = 2, kToucherGuard = 7, kCharge = 9, kCommandBonus = 10, kElementAdd = 13,
                  kBurstBadges = 15, kShockGuard = 19, kPowerPlus2 = 21, kPowerPlus1 = 34, kPowerMinus1 = 37,
                  kCharge2 = 36;
// A hardened part's 127 lies above the attack cap of 99. With a table defence of 0 and no bonus, a
// full attack gives 99 - 127 = -28, which take_damage() turns into 0.
constexpr int32_t kHardenedDefence = 127, kMaxAttack = 99, kMaxCharge = 5, kChanceKindAt = 147;
// after_damage() compares the target's status key with this range, both ends included, so it
// relies on the numeric order of the keys: every value in between refuses the chance roll too.
constexpr int8_t kFirstRefusingStatus = status::kSleep, kLastRefusingStatus = status::kStatus8;
// Sounds.
constexpr int32_t kSoundNoDamage = 0x10C, kSoundSpikes = 0x108, kSoundToucher = 0xE2, kSoundShock = 0x37A,
                  kSoundRated = 0x231, kSoundChanceKind = 0x165, kSoundOwnStatus = 0xE3;
constexpr int32_t kBurstSounds[] = {0x372, 0xF1, 0xDC, 0x2072, 0x2073, 0x205B};  // by badge count 1..6
constexpr float kEffectDepth = 5.0f;

// Meant for one call of probe() or resolve(). The effect, status, shock and sound marks start out
// false and are only ever set, so an object used for a second hit would carry the first one's
// marks over.
class Hit {
 public:
  explicit Hit(guest::Rdram rdram)
      : rdram_(rdram),
        battle_(battle_record(rdram)),
        player_(rdram, battle_.player_actor()),
        goal_(player_.motion().goal()) {}

  int32_t probe();
  int32_t resolve();

 private:
  // This reader and the two below fetch the record anew each time, so a bit changed by one step,
  // such as kLast raised in strike(), is seen by the next.
  uint32_t elements() const { return static_cast<uint32_t>(battle_.attack_flags()); }
  uint32_t suppression() const { return battle_.attack_flags2(); }
  uint32_t flags() const { return battle_.flags1(); }
  bool last_hit() const { return (flags() & hit_flag::kLast) != 0; }
  // Used both as a yes or no and as a count: in attack() a kPowerPlus2 answer of 3 is worth 6
  // points.
  int32_t ability(int32_t which) const { return call::actor_side_has_ability(rdram_, player_, which); }
  void sound(int32_t id) const { call::sound_play_positional(rdram_, id, 0, goal_.x(), goal_.y(), goal_.z()); }
  void send(int32_t event) const { call::send_event_to_actor(rdram_, target_, event); }

  // Finds the target and its part; false when there is no part to hit.
  bool find_target();
  bool unreachable() const;
  // The touch counters: the player is hurt for 1 and the target reacts.
  int32_t counter(int32_t sound_id, int32_t player_event, int32_t target_event) const;
  bool shock_due() const;
  int32_t contact_shock() const;
  void element_effects();
  void burst_badges() const;
  int32_t defence() const;
  int32_t attack(int32_t& defence);
  void choose_event();
  void try_statuses();
  void show_popups() const;
  void command_feedback() const;
  void hit_sounds() const;
  std::optional<int32_t> refused();
  int32_t take_damage();
  std::optional<int32_t> after_damage();
  std::optional<int32_t> strike(int32_t& result);

  guest::Rdram rdram_;
  BattleRecord battle_;
  BattleActor player_;
  Vec3f goal_;
  BattleActor target_{rdram_, 0};
  ActorPartRecord part_{rdram_, 0};
  // Copy of the part's flags3() made by find_target(); it stays 0 when no part was found.
  uint32_t part_flags_ = 0;
  // The event is set with the damage, remapped by choose_event() and try_statuses(), and only then
  // sent to the target.
  int32_t event_ = 0, damage_ = 0;
  // effect_ means that something besides damage happened, which holds back the burst and the sound
  // of a blow that did nothing.
  bool harmless_ = false, shock_ = false, command_miss_ = false, fire_sound_ = false, on_parts_sound_ = false,
       kind8_sound_ = false, effect_ = false, status_ = false;
};

// Copies the chosen target into the hit target before the lookup, so the record names it even when
// the lookup fails. When no actor answers to the id it returns true with target_ null, and both
// callers must test for that; they return kHit.
bool Hit::find_target() {
  battle_.hit_target() = static_cast<int16_t>(battle_.chosen_target());
  battle_.hit_target_part() = static_cast<int8_t>(battle_.chosen_target_part());
  target_ = call::actor_from_id(rdram_, static_cast<int16_t>(battle_.chosen_target()));
  if (!target_)
    return true;
  const int32_t index = static_cast<int8_t>(battle_.chosen_target_part());
  part_ = call::actor_part_by_index(rdram_, target_, index);
  if (!part_) {
    report_missing_part(target_, index);
    return false;
  }
  part_flags_ = part_.flags3();
  return true;
}

bool Hit::unreachable() const {
  // Of the three conditions only the height can be overcome, by an attack that carries
  // kReachesHigh.
  return (part_flags_ & pt::kUntargetable) != 0 || target_.transparency_key() == status::kTransparent ||
         ((part_flags_ & pt::kHighUp) != 0 && (elements() & el::kReachesHigh) == 0);
}

int32_t Hit::counter(int32_t sound_id, int32_t player_event, int32_t target_event) const {
  sound(sound_id);
  // The delivery overwrites attack_power() and hit_damage() in the battle record with the player's
  // own hurt, so the hit has to end here and not read them as the target's.
  call::deliver_player_damage_event_keep_goal(rdram_, 1, player_event);
  send(target_event);
  return attack_outcome::kAbort;
}

bool Hit::shock_due() const {
  // The player's own lasting status 11 protects as well as the badge does. An attack that does not
  // touch, or that carries the suppression bit, draws no shock either.
  return call::is_ability_active(rdram_, kShockGuard) == 0 && player_.status_key_11() != status::kLasting &&
         (target_.status_key_11() == status::kLasting || (part_flags_ & pt::kShocks) != 0) &&
         (elements() & (el::kOnParts | el::kNoTouch)) == 0 && (suppression() & kNoShock) == 0;
}

int32_t Hit::contact_shock() const {
  sound(kSoundShock);
  call::spawn_effect_on_actor_parts(rdram_, player_);
  // If this single point takes the player's last HP, the delivery turns kContactRecoil into
  // kDeath38.
  call::deliver_player_damage_event_keep_goal(rdram_, 1, ev::kContactRecoil);
  return attack_outcome::kAbort;
}

// Judges the attack without taking HP from the target. One case already acts: a part with
// kSpikesProbe hurts the player through counter(). A jump onto spikes is merely reported as
// kRepelled, whereas refused() charges the player a point for it.
int32_t Hit::probe() {
  if (!find_target())
    return attack_outcome::kMiss;
  if (!target_)
    return attack_outcome::kHit;
  if (unreachable())
    return attack_outcome::kMiss;
  if (target_.status_key_12() == status::kStatus12) {
    sound(kSoundNoDamage);
    return attack_outcome::kImmune;
  }
  const bool spike_shield = ability(kSpikeShield) != 0;
  if ((elements() & el::kJump) != 0 && (part_flags_ & pt::kSpikesJump) != 0 && !spike_shield) {
    sound(kSoundSpikes);
    return attack_outcome::kRepelled;
  }
  // Jumps are left out because their spikes have a flag of their own, tested above.
  if ((elements() & (el::kJump | el::kNoTouch)) == 0 && (part_flags_ & pt::kSpikesProbe) != 0 &&
      (suppression() & kNoProbeSpikes) == 0 && !spike_shield)
    return counter(kSoundSpikes, ev::kReact42, ev::kReact27);
  // A player who has lasting status 11 is not harmed by the same status on the target, so the
  // contact warning is skipped.
  if (player_.status_key_11() == status::kLasting)
    return attack_outcome::kHit;
  return target_.status_key_11() == status::kLasting ? attack_outcome::kContactHarm : attack_outcome::kHit;
}

// The tests are separate because an attack may carry several elements at once. Each spawns its own
// effect; the sounds are only marked here, and hit_sounds() picks one of them later.
void Hit::element_effects() {
  const float x = goal_.x(), y = goal_.y(), z = goal_.z();
  if ((elements() & el::kFire) != 0) {
    effects::spawn_effect_24(rdram_, 0, x, y, z + kEffectDepth, 1.0f, 24);
    fire_sound_ = true;
  }
  if ((elements() & el::kOnParts) != 0) {
    call::spawn_effect_on_actor_parts(rdram_, target_);
    on_parts_sound_ = true;
  }
  // Shows an effect without marking a sound, so this element alone ends up with the default hit
  // sound.
  if ((elements() & el::kKind4) != 0)
    effects::spawn_effect_5f(rdram_, 0, x, y, z + kEffectDepth, 1.0f, 24);
  if ((elements() & el::kKind8) != 0) {
    effects::spawn_effect_30(rdram_, 0, x, y, z + kEffectDepth);
    kind8_sound_ = true;
  }
}

void Hit::burst_badges() const {
  const int32_t badges = ability(kBurstBadges);
  if (badges <= 0)
    return;
  effects::spawn_effect_7e(rdram_, 0, goal_.x(), goal_.y(), goal_.z() + kEffectDepth, 1.0f, 30);
  // A count of 3 reads index 2, sound 0xDC. Counts above 6 still get the effect but no sound, and
  // the test keeps the index inside the table.
  if (badges <= static_cast<int32_t>(std::size(kBurstSounds)))
    sound(kBurstSounds[badges - 1]);
}

// A piercing attack skips the target's defence bonus, but not the addition for a hardened part.
// strike() must already have dropped kPiercing for parts that cannot be pierced.
int32_t Hit::defence() const {
  int32_t defence = call::defense_for_attack_elements(rdram_, target_.address(), part_.defence_table(), elements());
  if ((elements() & el::kPiercing) == 0)
    defence += target_.defence_bonus();
  if ((part_flags_ & pt::kHardened) != 0)
    defence += kHardenedDefence;
  return defence;
}

// Adds the flat bonuses first, then applies charge, danger and command rules, and last the
// halving, the weak point and the cap. The defence comes by reference because several cases set it
// to 0 together with the attack. The result can be negative; take_damage() clamps after
// subtracting.
int32_t Hit::attack(int32_t& defence) {
  // The first hit of a series counts as a jump for the jump bonus and the danger points, while
  // effect E below asks for the kJump element itself.
  const bool jump = (flags() & hit_flag::kFirst) != 0 || (elements() & el::kJump) != 0;
  int32_t attack = call::btl_count_bonus_badges(rdram_, static_cast<int32_t>(elements())) + battle_.attack_power();
  // The byte is taken as signed, so 0xFF reads as -1 and adds nothing.
  const int8_t jump_bonus = static_cast<int8_t>(battle_.bonus_shown_a());
  if (jump_bonus > 0 && jump)
    attack += jump_bonus;
  // The turns value doubles as the number of points: a value of 3 adds 3.
  if (battle_.player_effect_e_turns() != 0 && (elements() & el::kJump) != 0) {
    attack += battle_.player_effect_e_turns();
    battle_.flags1() &= ~kBonusE;
  }
  if (battle_.player_effect_f_turns() != 0 && (elements() & kBonusFElements) != 0) {
    attack += battle_.player_effect_f_turns();
    battle_.flags1() &= ~kBonusF;
  }
  if (battle_.player_attack_up_turns() != 0)
    attack += 2;
  attack += 2 * ability(kPowerPlus2) + ability(kPowerPlus1) - ability(kPowerMinus1);
  if (battle_.player_effect_11_turns() != 0)
    attack += 1;
  attack += player_.attack_bonus();

  // Charging badges move points of the attack into the charge counter, never more than
  // the attack had.
  constexpr std::pair<int32_t, int32_t> kCharges[] = {{kCharge, 1}, {kCharge2, 2}};
  for (const auto& [badge, points] : kCharges) {
    if (ability(badge) == 0)
      continue;
    // With an attack of 5, a counter of 0 and both badges, the attack goes 5, 4, 2 and the counter
    // 0, 1, 3. With an attack of 1 and only the second badge, the attack falls to -1 and the
    // counter gains just the 1 point there was.
    const int32_t before = attack, counter = battle_.bonus_amount();
    attack -= points;
    battle_.bonus_amount() = static_cast<int8_t>(attack < 0 ? counter + before : counter + points);
    battle_.flags2() |= kCharged;
    // Points above the cap are lost, as the attack has already paid for them: a counter of 4 plus
    // 2 is stored as 5.
    if (battle_.bonus_amount() > kMaxCharge)
      battle_.bonus_amount() = kMaxCharge;
  }

  // Both marks together add 6. The shimmer depends on the flag and the jump alone, so it also
  // shows when neither mark is set.
  if ((battle_.flags2() & kDangerBonuses) != 0 && jump) {
    if ((battle_.danger_marks() & 0x2) != 0)
      attack += 2;
    if ((battle_.danger_marks() & 0x1) != 0)
      attack += 4;
    effects::spawn_radial_shimmer(rdram_, 9, goal_.x(), goal_.y(), goal_.z(), 0.5f, 20);
  }

  // The badge gives a point when kMarked is set. Otherwise it zeroes the attack and the defence,
  // so no damage comes out, and raises kLast, so the later steps treat this as the final hit.
  if (ability(kCommandBonus) != 0 && (battle_.flags2() & kNoCommandMissPenalty) == 0) {
    attack += 1;
    if ((flags() & hit_flag::kMarked) == 0) {
      attack = 0;
      defence = 0;
      battle_.flags1() = (flags() & ~(hit_flag::kFirst | hit_flag::kMarked)) | hit_flag::kLast;
      command_miss_ = true;
    }
  }

  // Halving rounds down but leaves at least 1: 7 becomes 3, and 1 stays 1.
  if (player_.status_key() == status::kShrink && attack > 0)
    attack = std::max(attack / 2, 1);
  // With no defence and an attack equal to the HP, the damage is exactly what the target has left,
  // up to the cap of 99 below.
  if (last_hit() && (elements() & el::kWeakPoint) != 0 && (part_flags_ & pt::kWeakPoint) != 0) {
    defence = 0;
    attack = target_.hp();
  }
  if ((elements() & el::kNoDamage) != 0) {
    attack = 0;
    defence = 0;
  } else {
    attack = std::min(attack, kMaxAttack);
  }
  // Subtracting a negative defence could turn a negative attack into damage: -1 - (-3) = 2. With
  // the defence at 0 the difference stays below zero.
  if (attack < 0)
    defence = 0;
  return attack;
}

// Turns the plain event of the damage step into the one the target is to play. Remaps by element
// and part flag follow, and effect_ is raised along the way even where the event itself is left
// alone.
void Hit::choose_event() {
  if (last_hit()) {
    if (event_ == ev::kHit)
      event_ = ev::kHitLast;
    else if (event_ == ev::kZeroDamage)
      event_ = ev::kZeroDamageLast;
    // A blow that deals nothing still ends a target whose HP had run out before it.
    if (event_ == ev::kZeroDamageLast && target_.hp() <= 0)
      event_ = ev::kDeath;
  } else {
    // Only the last hit may kill. Until then a death is played as an ordinary hit, so that the
    // series can go on.
    if (event_ == ev::kDeath)
      event_ = ev::kHit;
    call::reset_part_palette_mode(rdram_, part_);
  }

  const auto is = [this](int32_t a, int32_t b) { return event_ == a || event_ == b; };
  if (last_hit()) {
    const ActorBlueprint blueprint = target_.blueprint();
    const uint8_t level_needed = blueprint.remap_hammer_level();
    // A needed level of 0xFF rules this remap out. Otherwise a stored hammer level of 1 is enough
    // for a needed level of 2, provided the blow did damage and kMarked40 is set.
    if ((elements() & el::kKind4000000) != 0 && level_needed != 0xFF &&
        player_stats(rdram_).hammer_level() + 1 >= level_needed && damage_ > 0 && (flags() & hit_flag::kMarked40) != 0)
      event_ = remap_hit_codes(event_, ev::kReact11, ev::kDeath33);
    if ((elements() & el::kNoTouch) == 0 && (part_flags_ & pt::kRemap21) != 0)
      event_ = remap_hit_codes(event_, ev::kReact21, ev::kDeath40);

    // From here on the tests look for the plain codes only, so an event that was already remapped
    // is kept.
    if ((elements() & kRemap12Elements) != 0 && (part_flags_ & pt::kReacts4000) != 0) {
      if (is(ev::kHitLast, ev::kZeroDamageLast))
        event_ = ev::kReact12;
      effect_ = true;
    }
  }
  if ((elements() & kDefencePiercingRemap) != 0 && (part_flags_ & pt::kReacts1000) != 0) {
    // This remap also works in the middle of a series, so the codes to look for depend on whether
    // the hit is the last.
    if (last_hit() ? is(ev::kHitLast, ev::kZeroDamageLast) : is(ev::kHit, ev::kZeroDamage))
      event_ = ev::kReact13;
    if ((target_.flags() & kActorRefusesRolls) == 0)
      effect_ = true;
  }
  if (last_hit()) {
    if ((elements() & el::kKind20000) != 0 && (part_flags_ & pt::kReacts1000) != 0) {
      if (is(ev::kHitLast, ev::kZeroDamageLast))
        event_ = ev::kReact18;
      effect_ = true;
    }
    if ((elements() & kRemap14Elements) != 0) {
      if (event_ == ev::kHitLast)
        event_ = ev::kReact14;
      else if (event_ == ev::kDeath)
        event_ = ev::kDeath36;
      fire_sound_ = true;
    }
  }
}

// Statuses are tried on the last hit only, and not on a target that is dying or a part marked as
// untouched. It must run after choose_event(), whose final event it checks and may correct.
void Hit::try_statuses() {
  if (!last_hit() || battle_.hit_damage() < 0 || event_ == ev::kDeath || event_ == ev::kDeath33 ||
      event_ == ev::kReact34 || (part_.flags2() & kPartUntouched) != 0)
    return;
  const uint32_t status = battle_.attack_status_flags();
  // Each row whose bit is set gets its own roll, so one attack can leave several statuses.
  for (const AttackStatus& row : kAttackStatuses)
    if ((status & row.bit) != 0 && call::roll_status_from_attack(rdram_, target_, row.kind, row.key) != 0)
      effect_ = status_ = true;
  // A status that took hold counts as a hit even at 0 damage, so the target reacts as if struck.
  if (status_) {
    if (event_ == ev::kZeroDamage)
      event_ = ev::kHit;
    else if (event_ == ev::kZeroDamageLast)
      event_ = ev::kHitLast;
  }
}

void Hit::show_popups() const {
  if ((target_.flags() & kActorNoPopups) != 0)
    return;
  const float x = goal_.x(), y = goal_.y(), z = goal_.z();
  const int32_t dealt = battle_.hit_damage();
  // Positive damage on a harmless_ part matches neither branch and shows nothing. The burst below
  // is kept for a blow with no damage, no effect and no status.
  if (dealt > 0 && !harmless_) {
    if ((elements() & (el::kKind40 | el::kManyCounts)) != 0)
      call::show_damage_count(rdram_, x, y, z, dealt, 0);
    else
      call::show_damage_count_single(rdram_, x, y, z, dealt, 0);
    if ((part_.flags2() & kPartUntouched) == 0)
      call::show_hit_effect(rdram_, target_, x, y, z, dealt);
  } else if (dealt <= 0 && !effect_ && !status_) {
    call::btl_spawn_model_burst(rdram_, x, y, z, 0, 1, 3);
  }
}

void Hit::command_feedback() const {
  const float x = goal_.x(), y = goal_.y(), z = goal_.z();
  // Only a hit with kMarked40 set and kMarked80 clear earns the sound and the rating.
  if ((flags() & hit_flag::kMarked40) != 0 && (flags() & hit_flag::kMarked80) == 0) {
    const uint32_t hit_sound = player_.sounds().sounds(5);
    if (hit_sound != 0)
      sound(static_cast<int32_t>(hit_sound));
    const int32_t rating = (elements() & 0x1000000) != 0 ? 5 : 0;
    if (battle_.hit_damage() > 0) {
      call::sound_start(rdram_, kSoundRated);
      call::show_action_rating(rdram_, rating, target_, x, y, z);
    } else if ((elements() & el::kNoDamage) != 0 && effect_) {
      // An attack that deals no damage by its nature is rated for its effect instead.
      call::show_action_rating(rdram_, rating, target_, x, y, z);
    }
  }
  if (command_miss_)
    call::show_action_rating(rdram_, 1, target_, x, y, z);
  if (last_hit())
    call::reset_rating_streak(rdram_, target_);
}

// Several marks may be set at once, but one sound is played: fire comes first, then on-parts, then
// kind 8, then the default. The fire mark can also come from choose_event().
void Hit::hit_sounds() const {
  const bool dealt = battle_.hit_damage() > 0;
  if ((dealt || effect_) && !harmless_) {
    call::apply_flash_mode_to_actor(rdram_, target_, 1);
    sound(fire_sound_ ? 0xEA : on_parts_sound_ ? 0x37B : kind8_sound_ ? 0xEB : 0xE9);
  }
  if ((part_.flags() & kPartNeverHarmed) != 0 && (dealt || effect_ || shock_))
    sound(kSoundNoDamage);
  // shock_ keeps the no-damage sound away from a blow that is about to be answered by the shock.
  if (!dealt && !effect_ && !shock_)
    sound(kSoundNoDamage);
}

// A target out of reach or immune, and the parts that answer the touch or the fire
// with a counter, end the hit before any damage.
std::optional<int32_t> Hit::refused() {
  // The element is added to the record itself, so it counts in every later step of this hit: the
  // part's own element test, the effects and the defence.
  if (ability(kElementAdd) != 0 && (elements() & el::kNoTouch) == 0)
    battle_.attack_flags() |= static_cast<int32_t>(el::kKind8);
  if (unreachable())
    return attack_outcome::kMiss;
  if (target_.status_key_12() == status::kStatus12) {
    sound(kSoundNoDamage);
    call::btl_spawn_model_burst(rdram_, goal_.x(), goal_.y(), goal_.z(), 0, 1, 1);
    call::show_damage_count(rdram_, goal_.x(), goal_.y(), goal_.z(), 0, 0);
    return hit_outcome(rdram_);
  }
  // When the part's flags4() shares an element with the attack, the target keeps its HP, and the
  // damage count, the flash and the hit sound are left out.
  harmless_ = (elements() & part_.flags4()) != 0;
  const bool spike_shield = ability(kSpikeShield) != 0;
  if ((elements() & el::kJump) != 0 && (part_flags_ & pt::kSpikesJump) != 0 && !spike_shield)
    return counter(kSoundSpikes, ev::kReact42, ev::kReact27);
  // Attacks of kind 40 are not treated as touching here, so they escape the contact counters and
  // the hit spikes below.
  const bool touches = (elements() & (el::kKind40 | el::kNoTouch)) == 0;
  if (touches) {
    if ((part_flags_ & pt::kHurtsOnContact) != 0)
      return counter(kSoundToucher, ev::kReact44, ev::kReact34);
    // Either badge, or the suppression bit, wards off this counter; the one above has no such way
    // out.
    if ((part_flags_ & pt::kHurtsToucher) != 0 && (suppression() & kNoToucherHurt) == 0 &&
        ability(kToucherGuard) == 0 && ability(kElementAdd) == 0)
      return counter(kSoundToucher, ev::kReact44, ev::kReact28);
  }
  // Fire is answered on the last hit only; earlier hits of a series go on to the damage step.
  if (last_hit() && (elements() & el::kFire) != 0 && (part_flags_ & pt::kAnswersFire) != 0) {
    sound(kSoundToucher);
    send(ev::kReact34);
    return hit_outcome(rdram_);
  }
  if (touches && (part_flags_ & pt::kSpikesHit) != 0 && (suppression() & kNoHitSpikes) == 0 && !spike_shield)
    return counter(kSoundSpikes, ev::kReact42, ev::kReact27);
  return std::nullopt;
}

// Attack less defence, with the damage bonus, taken from the target's HP unless its part
// or the attack keeps it; answers the routine's result.
int32_t Hit::take_damage() {
  int32_t defence = this->defence();
  // The defence has to be ready first, because attack() may set it to 0.
  const int32_t attack = this->attack(defence);
  damage_ = std::max(attack - defence, 0);
  target_.damage_sums(kPendingHpChange) = 0;
  // The bonus may be negative, but damage that got through stays at 1 or more: 2 with a bonus of
  // -5 gives 1. Damage of 0 is not raised.
  if ((elements() & el::kDamageBonus) != 0 && damage_ > 0)
    damage_ = std::max(damage_ + battle_.damage_bonus(), 1);
  if (damage_ <= 0) {
    battle_.hit_damage() = 0;
    // An attack that is not meant to hurt has not failed, so it stays silent here, and it finishes
    // off a target with no HP left.
    if ((elements() & el::kNoDamage) != 0) {
      event_ = target_.hp() <= 0 ? ev::kDeath : ev::kZeroDamage;
    } else {
      event_ = ev::kZeroDamage;
      sound(kSoundNoDamage);
    }
    return attack_outcome::kNoDamage;
  }
  // In these four cases the event is still worked out from damage_, while land_damage() is told
  // that the HP is kept.
  const bool keeps_hp = (part_.flags() & kPartNeverHarmed) != 0 || (flags() & kDamageNotSubtracted) != 0 ||
                        harmless_ || (part_.flags2() & kPartUntouched) != 0;
  event_ = land_damage(battle_, target_, damage_, keeps_hp);
  return attack_outcome::kHit;
}

// A part that is never harmed answers with its burst (or the contact shock), and a last
// hit of a chance attack may win its roll: either ends the hit here.
std::optional<int32_t> Hit::after_damage() {
  // This branch sends its own event and ends the hit, so the event choice, the statuses and the
  // popups in resolve() are all skipped.
  if ((part_.flags() & kPartNeverHarmed) != 0) {
    if (shock_due())
      return contact_shock();
    event_ = last_hit() ? ev::kZeroDamageLast : ev::kZeroDamage;
    sound(kSoundNoDamage);
    send(event_);
    call::btl_spawn_model_burst(rdram_, goal_.x(), goal_.y(), goal_.z(), 0, 1, 3);
    return hit_outcome(rdram_);
  }
  if (!last_hit() || (elements() & el::kChanceRoll) == 0)
    return std::nullopt;
  // Multiplying before dividing keeps the precision: 60 and 50 give 3000 / 100 = 30, so a roll
  // below 30 wins.
  const int32_t chance = target_.blueprint().escape_chance() * battle_.attack_status_chance() / 100;
  // The roll comes before the refusing tests, so a number is drawn even for a target that cannot
  // be affected.
  if (call::random_number(rdram_, 99) < chance &&
      !(target_.status_key() >= kFirstRefusingStatus && target_.status_key() <= kLastRefusingStatus) &&
      (target_.flags() & kActorRefusesRolls) == 0) {
    send(ev::kReact57);
    return hit_outcome(rdram_);
  }
  return std::nullopt;
}

// The hit proper: its refusals, its element effects and shock, its damage and what
// follows it; an outcome when the hit ends early, with `result` the damage's.
std::optional<int32_t> Hit::strike(int32_t& result) {
  if (const std::optional<int32_t> outcome = refused())
    return outcome;
  element_effects();
  burst_badges();
  // Raising kLast before the damage step makes a shocked player's blow the final one of its
  // series.
  if (shock_due()) {
    shock_ = true;
    battle_.flags1() |= hit_flag::kLast;
  }
  // The bit must go before take_damage(), whose defence() reads it, and it stays cleared in the
  // record afterwards.
  if ((part_flags_ & pt::kNotPierced) != 0)
    battle_.attack_flags() &= ~static_cast<int32_t>(el::kPiercing);
  result = take_damage();
  return after_damage();
}

int32_t Hit::resolve() {
  // Both results are cleared before the lookup, so that a miss does not leave the values of the
  // previous hit.
  battle_.status_inflicted() = 0;
  battle_.hit_damage() = 0;
  const bool found = find_target();
  battle_.hit_source() = player_.id();
  if (!found)
    return attack_outcome::kMiss;
  if (!target_)
    return attack_outcome::kHit;
  target_.last_damage() = 0;
  int32_t result = attack_outcome::kNoDamage;
  // strike() is skipped altogether here: no refusal, element effect or damage is worked out, and
  // the result stays kNoDamage.
  if ((flags() & kNoDamageAtAll) != 0) {
    event_ = ev::kZeroDamage;
  } else if (const std::optional<int32_t> outcome = strike(result)) {
    return *outcome;
  }
  choose_event();
  try_statuses();
  battle_.status_inflicted() = status_ ? 1 : 0;
  send(event_);
  show_popups();
  command_feedback();
  hit_sounds();
  if (status_)
    start_status_scripts(rdram_, target_, goal_.x(), goal_.y(), goal_.z(), kSoundOwnStatus);
  if ((elements() & el::kKind40) != 0 && target_.type() == kChanceKindAt)
    sound(kSoundChanceKind);
  call::set_actor_timed_state(rdram_, target_);
  result = marked_outcome(rdram_, result);
  // The shock comes last because hurting the player overwrites hit_damage(), which the popups, the
  // rating and the sounds above still read.
  return shock_due() ? contact_shock() : result;
}

// Shared by both hit natives, which differ only in how the arguments are read. A negative result
// ends the script without writing the output variable.
int32_t hit_target(guest::Rdram rdram, ScriptInstance script, bool with_bonus) {
  const PartyAttack attack = read_party_attack(script, with_bonus ? AttackArgs::kWithBonus : AttackArgs::kPlain);
  set_party_attack_context(rdram, script, attack);
  const int32_t result = call::calc_player_damage_enemy(rdram);
  if (result < 0)
    return kScriptEnded;
  attack.out.set_int(result);
  // The hit may have sent events that ended the calling script, so it is checked again before
  // going on.
  return call::is_script_live(rdram, script) != 0 ? kScriptDoneGoOn : kScriptEnded;
}

}  // namespace player_attack

int32_t test_player_attack(guest::Rdram rdram) { return player_attack::Hit(rdram).probe(); }
GUEST_FUNCTION(kBattleSection, 0x80271754, test_player_attack)

int32_t calc_player_damage_enemy(guest::Rdram rdram) { return player_attack::Hit(rdram).resolve(); }
GUEST_FUNCTION(kBattleSection, 0x80271944, calc_player_damage_enemy)

int32_t PlayerProbeTarget(guest::Rdram rdram, ScriptInstance script, bool) {
  const PartyAttack attack = read_party_attack(script, AttackArgs::kPlain);
  set_party_attack_context(rdram, script, attack);
  const int32_t result = call::test_player_attack(rdram);
  // As in hit_target(), a negative result leaves the output variable unwritten.
  if (result < 0)
    return kScriptEnded;
  attack.out.set_int(result);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802746F0, PlayerProbeTarget)

int32_t PlayerHitTarget(guest::Rdram rdram, ScriptInstance script, bool) {
  return player_attack::hit_target(rdram, script, false);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80274260, PlayerHitTarget)

int32_t PlayerHitTargetWithBonus(guest::Rdram rdram, ScriptInstance script, bool) {
  return player_attack::hit_target(rdram, script, true);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802744A0, PlayerHitTargetWithBonus)

}  // namespace game

/*
 * Works out what happens when the partner attacks a battle target, and hurts the partner in turn.
 * Script natives put the attack into the shared battle record and call the probe or the full
 * resolution, each of which builds a fresh Hit that reads the record and the partner's movement
 * goal. The full path runs contact checks, damage, event remaps, status rolls, then the event,
 * popups and sounds. Counters leave that path through the partner damage routine, which overwrites
 * fields of the same battle record, so they must come last. Results go back to the script through
 * an output variable.
 */
#include "battle_damage/partner_attack.h"

#include <algorithm>
#include <optional>

#include "battle_core/model_bursts.h"
#include "battle_damage/attack_context.h"
#include "battle_damage/battle_events.h"
#include "battle_script_api/battle_script_args.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/battle_damage.h"
#include "calls/battle_script_api.h"
#include "calls/boot_core.h"
#include "calls/script_interpreter.h"
#include "game_data/battle_record.h"
#include "game_data/effect_spawn.h"

namespace game {

namespace partner_attack {

namespace el = attack_element;
namespace pt = part_target;
namespace ev = battle_event;

// Counter suppression bits of the partner's attacks.
constexpr uint32_t kNoJumpSpikes = 0x1, kNoContactHurt = 0x2, kNoProbeSpikes = 0x4, kNoShock = 0x8,
                   kNoToucherHurt = 0x10, kNoHitSpikes = 0x80;
// Bits of the battle record's first flag word, unlike the suppression bits above, which are tested
// in the second attack flag word.
constexpr uint32_t kNoDamageAtAll = 0x800, kDamageNotSubtracted = 0x2000000, kRollSuccessFlags = 0x79;
// Target actor flags 0x800 keep spikes from countering; second flags 0x800 keep a jump
// from being repelled.
constexpr uint32_t kTargetSpikesOff = 0x800, kTargetNeverRepels = 0x800;
constexpr uint32_t kRollStatus = 0x400000;
constexpr int32_t kSpikeShield = 2, kMaxAttack = 99, kChanceKindAt = 0x93, kPartnerStatusKey = 13;
// Both ends belong to the range: a target whose current status key lies in it refuses the chance
// roll.
constexpr int8_t kFirstRefusingStatus = status::kSleep, kLastRefusingStatus = status::kStatus8;
constexpr int32_t kSoundNoDamage = 0x10C, kSoundSpikes = 0x108, kSoundFire = 0xEA, kSoundOnParts = 0x37B,
                  kSoundKind8 = 0xEB, kSoundPlain = 0xE9, kSoundRated = 0x231, kSoundChanceKind = 0x165;
constexpr float kEffectDepth = 5.0f;

// The counters: the partner is hurt for 1 and the target reacts (0: it does not).
struct Counter {
  int32_t sound;
  bool sparks;  // effect on the partner's parts
  int32_t partner_event;
  int32_t target_event;
};
constexpr Counter kSpikes{kSoundSpikes, false, ev::kReact42, ev::kReact27};
constexpr Counter kToucher{kSoundFire, false, ev::kReact44, ev::kReact28};
// An event of 0 makes counter() skip the target's reaction.
constexpr Counter kShock{kSoundOnParts, true, ev::kContactRecoil, 0};

class Hit {
 public:
  // The goal is the partner's own movement goal, and serves as the place for the sounds, effects
  // and popups of the whole hit.
  explicit Hit(guest::Rdram rdram)
      : rdram_(rdram),
        battle_(battle_record(rdram)),
        partner_(rdram, battle_.partner_actor()),
        goal_(partner_.motion().goal()) {}

  int32_t probe();
  int32_t resolve();

 private:
  // Read from the battle record on each call rather than cached, so when strike() clears the
  // piercing bit, damage() sees the change.
  uint32_t elements() const { return static_cast<uint32_t>(battle_.attack_flags()); }
  bool element(uint32_t bits) const { return (elements() & bits) != 0; }
  bool suppressed(uint32_t bits) const { return (battle_.attack_flags2() & bits) != 0; }
  bool flag(uint32_t bits) const { return (battle_.flags1() & bits) != 0; }
  bool part_has(uint32_t bits) const { return (part_flags_ & bits) != 0; }
  void sound(int32_t id) const { call::sound_play_positional(rdram_, id, 0, goal_.x(), goal_.y(), goal_.z()); }
  void send(int32_t event) const { call::send_event_to_actor(rdram_, target_, event); }

  bool find_target();
  int32_t counter(const Counter& which) const;
  bool shock_due() const;
  bool spikes_hit() const;
  int32_t contact();  // the result, or kContinue
  void element_effects();
  int32_t damage();
  bool remap_events();
  void chance_roll(int32_t chance, int32_t& result);
  void show_popups() const;
  void rating_and_sounds() const;
  int32_t take_damage();
  std::optional<int32_t> strike(int32_t& result);
  void last_hit_event();
  void inflict_statuses(int32_t& result);

  // Must differ from every outcome contact() can return, because strike() ends the hit on any
  // other value.
  static constexpr int32_t kContinue = 100;

  guest::Rdram rdram_;
  // The constructor fills these members in declaration order, and each is built from the one
  // before: the record gives the partner, the partner gives the goal. Reordering them would read
  // an unset member.
  BattleRecord battle_;
  BattleActor partner_;
  Vec3f goal_;
  BattleActor target_{rdram_, 0};
  ActorPartRecord part_{rdram_, 0};
  uint32_t part_flags_ = 0;
  int32_t event_ = 0;
  // Notes for the later steps: `effect_` and `inflicted_` silence the no-damage burst and sound,
  // and the sound flags choose the hit sound.
  bool immune_ = false, fire_sound_ = false, on_parts_sound_ = false, kind8_sound_ = false, inflicted_ = false,
       effect_ = false;
};

// Has three answers for the caller: false when the actor lacks the chosen part, true with a null
// `target_` when there is no such actor, and true with both set. Callers must test the bool first
// and then `target_`; the first case is a miss and the second a hit.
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
  // A copy taken once, which part_has() tests from here on; it stays 0 when no part was found.
  part_flags_ = part_.flags3();
  return true;
}

int32_t Hit::counter(const Counter& which) const {
  sound(which.sound);
  if (which.sparks)
    call::spawn_effect_on_actor_parts(rdram_, partner_);
  // This call overwrites the battle record's attack power and hit damage with the partner's own,
  // so a caller has to return the outcome at once and not go on with the hit.
  call::deliver_partner_damage_event_keep_goal(rdram_, 1, which.partner_event);
  if (which.target_event != 0)
    send(which.target_event);
  return attack_outcome::kAbort;
}

// The partner is shocked by a target with the lasting status, or by a shocking part, when the
// attack touches. The same lasting status on the partner prevents it.
bool Hit::shock_due() const {
  return partner_.status_key_11() != status::kLasting &&
         (target_.status_key_11() == status::kLasting || part_has(pt::kShocks)) && !element(el::kNoTouch) &&
         !suppressed(kNoShock);
}

// Spikes of the hit (flag 0x200000) or, else, of a jump's target (flag 0x10), unless the
// target keeps them off.
bool Hit::spikes_hit() const {
  if (element(el::kNoTouch) || (target_.flags() & kTargetSpikesOff) != 0)
    return false;
  return (part_has(pt::kSpikesHit) && !suppressed(kNoHitSpikes)) ||
         (part_has(pt::kSpikesJump) && !suppressed(kNoJumpSpikes));
}

// Tests whether the attack can reach the target without dealing it damage, though the partner can
// already be hurt here by a counter. The order of the tests decides which answer wins, for example
// immunity over a part that cannot be targeted.
int32_t Hit::probe() {
  if (!find_target())
    return attack_outcome::kMiss;
  if (!target_)
    return attack_outcome::kHit;
  if (target_.status_key_12() == status::kStatus12)
    return attack_outcome::kImmune;
  if (part_has(pt::kUntargetable) || target_.transparency_key() == status::kTransparent)
    return attack_outcome::kMiss;
  // A repelled jump plays the spike sound but costs the partner nothing, unlike the counters
  // below.
  if (element(el::kJump) && part_has(pt::kSpikesJump) && (target_.flags2() & kTargetNeverRepels) == 0) {
    sound(kSoundSpikes);
    return attack_outcome::kRepelled;
  }
  // The ability that shields from spikes is asked for only here; contact() makes the same part
  // test without it.
  if (!element(el::kNoTouch | el::kJump) && part_has(pt::kSpikesProbe) && !suppressed(kNoProbeSpikes) &&
      call::actor_side_has_ability(rdram_, partner_, kSpikeShield) == 0)
    return counter(kSpikes);
  if (!element(el::kNoTouch | el::kKind40) && part_has(pt::kHurtsToucher) && !suppressed(kNoToucherHurt))
    return counter(kToucher);
  // Other attacks are done once the way is clear. A touch-only attack must also face the spikes
  // and the shock, and its target then reacts.
  if (!element(el::kTouchOnly))
    return attack_outcome::kHit;
  if (!element(el::kNoTouch) && (target_.flags() & kTargetSpikesOff) == 0 &&
      ((part_has(pt::kSpikesJump) && !suppressed(kNoJumpSpikes)) ||
       (part_has(pt::kSpikesHit) && !suppressed(kNoHitSpikes))))
    return counter(kSpikes);
  if (shock_due())
    return counter(kShock);
  send(ev::kReact58);
  return attack_outcome::kHit;
}

// Finds what touching the part does to the partner before any damage is worked out. The first test
// that matches wins, so a jump onto jump spikes is countered before the suppression bits are
// looked at.
int32_t Hit::contact() {
  if (element(el::kJump) && part_has(pt::kSpikesJump))
    return counter(kSpikes);
  if (!element(el::kNoTouch) && part_has(pt::kHurtsOnContact)) {
    // The target reacts even when the partner's hurt is suppressed; the suppression bit decides
    // only between going on with the hit outcome and aborting with 1 damage.
    send(ev::kReact34);
    sound(kSoundFire);
    if (suppressed(kNoContactHurt))
      return hit_outcome(rdram_);
    call::deliver_partner_damage_event_keep_goal(rdram_, 1, ev::kReact44);
    return attack_outcome::kAbort;
  }
  if (!element(el::kNoTouch | el::kKind40) && part_has(pt::kHurtsToucher) && !suppressed(kNoToucherHurt))
    return counter(kToucher);
  if (!element(el::kNoTouch | el::kJump) && part_has(pt::kSpikesProbe) && !suppressed(kNoProbeSpikes))
    return counter(kSpikes);
  // Only the last hit of a fire attack is answered this way; earlier ones carry on to normal
  // damage.
  if (flag(hit_flag::kLast) && element(el::kFire) && part_has(pt::kAnswersFire)) {
    sound(kSoundFire);
    send(ev::kReact34);
    return hit_outcome(rdram_);
  }
  if (spikes_hit())
    return counter(kSpikes);
  return kContinue;
}

// The elements are tested one by one, so an attack with several shows several effects, while
// rating_and_sounds() later picks a single sound from the flags left here.
void Hit::element_effects() {
  const float x = goal_.x(), y = goal_.y(), z = goal_.z();
  if (element(el::kFire)) {
    effects::spawn_effect_24(rdram_, 0, x, y, z + kEffectDepth, 1.0f, 24);
    fire_sound_ = true;
  }
  if (element(el::kOnParts)) {
    call::spawn_effect_on_actor_parts(rdram_, target_);
    on_parts_sound_ = true;
  }
  if (element(el::kKind4))
    effects::spawn_effect_5f(rdram_, 0, x, y, z + kEffectDepth, 1.0f, 24);
  if (element(el::kKind8)) {
    effects::spawn_effect_30(rdram_, 0, x, y, z + kEffectDepth);
    kind8_sound_ = true;
  }
}

int32_t Hit::damage() {
  int32_t defence = call::defense_for_attack_elements(rdram_, target_.address(), part_.defence_table(), elements());
  // Piercing skips the target's defence bonus but not the defence from the part's table.
  if (!element(el::kPiercing))
    defence += target_.defence_bonus();
  int32_t attack = battle_.attack_power() + partner_.attack_bonus();
  // The weak point sets the attack to exactly the target's HP, but the steps below still apply to
  // it: with 7 HP a shrunken partner deals 7 / 2 = 3.
  if (flag(hit_flag::kLast) && element(el::kWeakPoint) && part_has(pt::kWeakPoint)) {
    defence = 0;
    attack = target_.hp();
  }
  if (element(el::kNoDamage)) {
    defence = 0;
    attack = 0;
  }
  if (partner_.status_key() == status::kShrink && attack != 0) {
    attack /= 2;
    // An attack of 1 halves to 0 and is lifted back to 1, so shrinking alone cannot make an attack
    // harmless.
    if (attack == 0)
      attack = 1;
  }
  attack = std::min(attack, kMaxAttack);
  // Without this a negative defence would turn a negative attack into damage: -2 against -5 would
  // give 3.
  if (attack < 0)
    defence = 0;
  int32_t damage = std::max(attack - defence, 0);
  target_.damage_sums(kPendingHpChange) = 0;
  // The bonus is added after defence and only to a hit that already does damage, and a negative
  // one cannot cancel it: attack 5, defence 3 and bonus -4 give 2 - 4 = -2, raised to 1.
  if (element(el::kDamageBonus) && damage > 0) {
    damage += battle_.damage_bonus();
    if (damage <= 0)
      damage = 1;
  }
  return damage;
}

// The last-hit remaps; false when the hit was not a last hit (then only the 0x1000 part
// remap of a jump applies and the statuses are not tried).
bool Hit::remap_events() {
  // Reads `event_` afresh at each use, so a remap made by an earlier block hides the event from
  // later ones and the order of the blocks is their priority. last_hit_event() must have run
  // before, since most of the codes matched below are the ones it produces.
  const auto is = [this](int32_t a, int32_t b) { return event_ == a || event_ == b; };
  const bool reacts_1000 = element(el::kJump) && part_has(pt::kReacts1000);
  if (!flag(hit_flag::kLast)) {
    if (reacts_1000) {
      if (is(ev::kHit, ev::kZeroDamage))
        event_ = ev::kReact13;
      if ((target_.flags() & kActorRefusesRolls) == 0)
        effect_ = true;
    }
    return false;
  }
  if (element(el::kKind4000000)) {
    if (event_ == ev::kHitLast)
      event_ = ev::kReact11;
    else if (event_ == ev::kDeath)
      event_ = ev::kDeath33;
    effect_ = true;
  }
  if (!element(el::kNoTouch) && part_has(pt::kRemap21))
    event_ = remap_hit_codes(event_, ev::kReact21, ev::kDeath40);
  if (element(el::kJump) && part_has(pt::kReacts4000)) {
    if (is(ev::kHitLast, ev::kZeroDamageLast))
      event_ = ev::kReact12;
    effect_ = true;
  }
  if (reacts_1000) {
    if (is(ev::kHitLast, ev::kZeroDamageLast))
      event_ = ev::kReact13;
    if ((target_.flags() & kActorRefusesRolls) == 0)
      effect_ = true;
  }
  if (element(el::kWeakPoint) && part_has(pt::kWeakPoint)) {
    if (is(ev::kHitLast, ev::kZeroDamageLast) || event_ == ev::kDeath)
      event_ = ev::kReact34;
    effect_ = true;
    fire_sound_ = true;
  }
  // A weak-point part has had its event replaced just above, so this catches fire attacks and
  // weak-point attacks that met an ordinary part.
  if (element(el::kFire | el::kWeakPoint)) {
    if (event_ == ev::kHitLast)
      event_ = ev::kReact14;
    else if (event_ == ev::kDeath)
      event_ = ev::kDeath36;
    fire_sound_ = true;
  }
  return true;
}

void Hit::chance_roll(int32_t chance, int32_t& result) {
  // Set before the roll, so a failed roll also replaces whatever event the damage had chosen, and
  // `result` becomes no damage.
  event_ = ev::kZeroDamageLast;
  const int8_t key = target_.status_key();
  // The random number is drawn first in the condition, so a target that refuses rolls still uses
  // one up and the sequence stays the same.
  if (call::random_number(rdram_, 99) < chance && !(key >= kFirstRefusingStatus && key <= kLastRefusingStatus) &&
      (target_.flags() & kActorRefusesRolls) == 0) {
    event_ = ev::kReact57;
    result = attack_outcome::kHit;
    inflicted_ = effect_ = true;
    // Raised at once so that the later steps which test these flags, such as rating_and_sounds(),
    // see the success.
    battle_.flags1() |= kRollSuccessFlags;
    sound(kSoundRated);
  } else {
    result = attack_outcome::kNoDamage;
  }
}

void Hit::show_popups() const {
  if ((target_.flags() & kActorNoPopups) != 0)
    return;
  const float x = goal_.x(), y = goal_.y(), z = goal_.z();
  const int32_t dealt = battle_.hit_damage();
  // Damage against an immune part shows neither a number nor the burst, as the burst needs a
  // damage of exactly 0.
  if (dealt != 0 && !immune_) {
    if (element(el::kManyCounts | el::kKind40))
      call::show_damage_count(rdram_, x, y, z, dealt, 0);
    else
      call::show_damage_count_single(rdram_, x, y, z, dealt, 0);
    if ((part_.flags2() & kPartUntouched) == 0)
      call::show_hit_effect(rdram_, target_, x, y, z, dealt);
  } else if (dealt == 0 && !effect_ && !inflicted_) {
    call::btl_spawn_model_burst(rdram_, x, y, z, 0, 1, 3);
  }
}

void Hit::rating_and_sounds() const {
  const float x = goal_.x(), y = goal_.y(), z = goal_.z();
  const int32_t dealt = battle_.hit_damage();
  if (flag(hit_flag::kMarked) && (effect_ || !flag(hit_flag::kMarked80))) {
    const int32_t rating = flag(hit_flag::kMarked40) ? 0 : 3;
    if (dealt > 0) {
      sound(kSoundRated);
      call::show_action_rating(rdram_, rating, target_, x, y, z);
    } else if (element(el::kNoDamage) && effect_) {
      call::show_action_rating(rdram_, rating, target_, x, y, z);
    }
  }
  if (flag(hit_flag::kLast))
    call::reset_rating_streak(rdram_, target_);
  if (dealt > 0 && !immune_) {
    // The partner's own hit sound is extra, with 0 for none; the element's sound follows it in any
    // case.
    const uint32_t hit_sound = partner_.sounds().sounds(5);
    if (hit_sound != 0)
      sound(static_cast<int32_t>(hit_sound));
    call::apply_flash_mode_to_actor(rdram_, target_, 1);
    // One sound is chosen when several elements applied: fire first, then the on-parts sound, then
    // kind 8, and the plain one last.
    sound(fire_sound_ ? kSoundFire : on_parts_sound_ ? kSoundOnParts : kind8_sound_ ? kSoundKind8 : kSoundPlain);
  } else if (dealt <= 0 && !effect_ && !inflicted_) {
    sound(kSoundNoDamage);
  }
}

// Takes the damage from the target's HP unless its part or the attack keeps it; answers
// the routine's result.
int32_t Hit::take_damage() {
  const int32_t dealt = damage();
  target_.damage_sums(kPendingHpChange) = 0;
  if (dealt <= 0) {
    battle_.hit_damage() = 0;
    if (element(el::kNoDamage)) {
      // A no-damage attack makes no sound here, and still reports a death when the target's HP is
      // already used up.
      event_ = target_.hp() <= 0 ? ev::kDeath : ev::kZeroDamage;
    } else {
      event_ = ev::kZeroDamage;
      sound(kSoundNoDamage);
    }
    return attack_outcome::kNoDamage;
  }
  // Any one of the four reasons keeps the HP, yet the hit still lands: the amount goes to
  // land_damage() and the outcome is a hit.
  const bool keeps_hp = (part_.flags() & kPartNeverHarmed) != 0 || flag(kDamageNotSubtracted) || immune_ ||
                        (part_.flags2() & kPartUntouched) != 0;
  event_ = land_damage(battle_, target_, dealt, keeps_hp);
  return attack_outcome::kHit;
}

// The hit proper: a target out of reach or immune, the contact and a touch-only attack
// end it early; then its element effects and damage, and a part that is never harmed
// answers with its burst (or the shock). An outcome when it ends early, with `result`
// the damage's.
std::optional<int32_t> Hit::strike(int32_t& result) {
  if (part_has(pt::kUntargetable) || target_.transparency_key() == status::kTransparent ||
      (part_has(pt::kHighUp) && !element(el::kReachesHigh)))
    return attack_outcome::kMiss;
  if (target_.status_key_12() == status::kStatus12) {
    sound(kSoundNoDamage);
    call::btl_spawn_model_burst(rdram_, goal_.x(), goal_.y(), goal_.z(), 0, 1, 1);
    call::show_damage_count(rdram_, goal_.x(), goal_.y(), goal_.z(), 0, 0);
    return hit_outcome(rdram_);
  }
  // One element bit shared with the part's fourth flag word is enough to make the whole hit
  // immune.
  immune_ = (elements() & part_.flags4()) != 0;
  if (const int32_t touched = contact(); touched != kContinue)
    return touched;
  if (element(el::kTouchOnly))
    return shock_due() ? counter(kShock) : attack_outcome::kHit;
  element_effects();
  // A shock will end the attack with an abort in resolve(), so this hit is made the last one,
  // before the damage and the event are chosen by that flag.
  if (shock_due() && !element(el::kOnParts))
    battle_.flags1() |= hit_flag::kLast;
  // Must precede take_damage(), where damage() looks at the bit. It is cleared in the battle
  // record itself, so it stays off until something sets it again.
  if (part_has(pt::kNotPierced))
    battle_.attack_flags() &= ~static_cast<int32_t>(el::kPiercing);
  result = take_damage();
  if ((part_.flags() & kPartNeverHarmed) == 0)
    return std::nullopt;
  if (shock_due())
    return counter(kShock);
  // This path ends the hit before last_hit_event() runs, so it has to pick the last-hit form
  // itself.
  event_ = flag(hit_flag::kLast) ? ev::kZeroDamageLast : ev::kZeroDamage;
  sound(kSoundNoDamage);
  send(event_);
  call::btl_spawn_model_burst(rdram_, goal_.x(), goal_.y(), goal_.z(), 0, 1, 3);
  return hit_outcome(rdram_);
}

// The event by the last-hit flag: a hit that is not the last kills nothing.
void Hit::last_hit_event() {
  if (!flag(hit_flag::kLast)) {
    if (event_ == ev::kDeath)
      event_ = ev::kHit;
    call::reset_part_palette_mode(rdram_, part_);
    return;
  }
  if (event_ == ev::kHit)
    event_ = ev::kHitLast;
  else if (event_ == ev::kZeroDamage)
    event_ = ev::kZeroDamageLast;
  // An earlier hit that used up the HP had its death changed to a plain hit. When the last hit
  // then does no damage, this is where the death is finally reported.
  if (event_ == ev::kZeroDamageLast && target_.hp() <= 0)
    event_ = ev::kDeath;
}

// The attack's statuses and chance rolls, where the events leave room for them; an
// inflicted status turns a hit of no damage into a hit.
void Hit::inflict_statuses(int32_t& result) {
  if (battle_.hit_damage() >= 0 && event_ != ev::kDeath && event_ != ev::kDeath33 && event_ != ev::kReact34 &&
      (part_.flags2() & kPartUntouched) == 0) {
    const uint32_t status = battle_.attack_status_flags();
    // Every matching row is rolled, so one attack can inflict several statuses.
    for (const AttackStatus& row : kAttackStatuses)
      if ((status & row.bit) != 0 && call::roll_status_from_attack(rdram_, target_, row.kind, row.key) != 0)
        inflicted_ = effect_ = true;
    // The target's factor acts as a switch here: a chance of 30 stays 30 for any factor but 0,
    // which makes it 0.
    if ((status & kRollStatus) != 0)
      chance_roll(battle_.attack_status_chance() * (target_.blueprint().partner_chance_factor() != 0 ? 100 : 0) / 100,
                  result);
    if (inflicted_) {
      if (event_ == ev::kZeroDamage)
        event_ = ev::kHit;
      else if (event_ == ev::kZeroDamageLast)
        event_ = ev::kHitLast;
    }
  }
  // This roll stands outside the test above, so it runs whatever the event or damage, and here the
  // factor scales the chance: 50 and 30 give 15.
  if (element(el::kChanceRoll))
    chance_roll(target_.blueprint().partner_chance_factor() * battle_.attack_status_chance() / 100, result);
}

int32_t Hit::resolve() {
  // Cleared before the target is looked up, so an early miss does not leave the previous hit's
  // values in the record.
  battle_.status_inflicted() = 0;
  battle_.hit_damage() = 0;
  const bool found = find_target();
  battle_.hit_source() = partner_.id();
  if (!found)
    return attack_outcome::kMiss;
  if (!target_)
    return attack_outcome::kHit;
  target_.last_damage() = 0;
  int32_t result = attack_outcome::kNoDamage;
  // Skips strike() altogether, so no contact counter, element effect or damage happens, but the
  // event, popups and closing shock below still do.
  if (flag(kNoDamageAtAll)) {
    event_ = ev::kZeroDamage;
    sound(kSoundNoDamage);
  } else if (const std::optional<int32_t> outcome = strike(result)) {
    return *outcome;
  }
  last_hit_event();
  if (remap_events())
    inflict_statuses(result);
  battle_.status_inflicted() = inflicted_ ? 1 : 0;
  send(event_);
  show_popups();
  rating_and_sounds();
  if (inflicted_)
    start_status_scripts(rdram_, target_, goal_.x(), goal_.y(), goal_.z(), kSoundKind8);
  if (element(el::kKind40) && target_.type() == kChanceKindAt)
    sound(kSoundChanceKind);
  call::set_actor_timed_state(rdram_, target_);
  result = marked_outcome(rdram_, result);
  // The shock has to wait until here: its counter overwrites the hit damage that the popups and
  // sounds above read.
  return shock_due() ? counter(kShock) : result;
}

// Takes one attack from script arguments to script result. A negative result ends the script
// without writing the output variable.
int32_t hit_target(guest::Rdram rdram, ScriptInstance script, AttackArgs shape) {
  const PartyAttack attack = read_party_attack(script, shape);
  set_party_attack_context(rdram, script, attack);
  const int32_t result = call::resolve_partner_attack(rdram);
  if (result < 0)
    return kScriptEnded;
  attack.out.set_int(result);
  // Resolving sends events, so the script may no longer be live afterwards; the result is stored
  // first and then the script is checked.
  return call::is_script_live(rdram, script) != 0 ? kScriptDoneGoOn : kScriptEnded;
}

constexpr int8_t kFullHp = 127;
constexpr int32_t kPartnerId = actor_id::kPartner, kFirstPart = 0;

}  // namespace partner_attack

// Each call builds a new Hit, so no flag or event carries over from one hit to the next.
int32_t test_partner_attack(guest::Rdram rdram) { return partner_attack::Hit(rdram).probe(); }
GUEST_FUNCTION(kBattleSection, 0x8027DF7C, test_partner_attack)

int32_t resolve_partner_attack(guest::Rdram rdram) { return partner_attack::Hit(rdram).resolve(); }
GUEST_FUNCTION(kBattleSection, 0x8027E328, resolve_partner_attack)

int32_t deliver_partner_damage_event(guest::Rdram rdram, int32_t amount, int32_t event, int32_t keep_goal) {
  const BattleRecord battle = battle_record(rdram);
  const BattleActor partner(rdram, battle.partner_actor());
  battle.attack_power() = static_cast<int16_t>(amount);
  // Refilled on every delivery, so the partner's damage does not add up from one call to the next
  // and a small amount cannot bring it down.
  partner.hp() = partner_attack::kFullHp;
  // Damage still pending is taken together with the new amount and then cleared, so it is not
  // counted twice.
  const int16_t used = static_cast<int16_t>(amount + partner.damage_sums(kPendingHpChange));
  partner.damage_sums(kPendingHpChange) = 0;
  partner.damage_sums(kDamageCounter) = static_cast<int16_t>(partner.damage_sums(kDamageCounter) + used);

  battle.hit_damage() = 0;
  partner.hp() = static_cast<int8_t>(partner.hp() - used);
  if (partner.hp() <= 0) {
    // Keeps the overkill out of the reported damage: 130 used leaves 127 - 130 = -3 HP, and adding
    // 130 below gives 127. A survivable 5 leaves 122 HP and reports 5.
    battle.hit_damage() = partner.hp();
    event = battle_event::kDeath;
    partner.hp() = 0;
  }
  battle.hit_damage() = static_cast<int16_t>(battle.hit_damage() + used);
  partner.last_damage() = battle.hit_damage();

  battle.script_byte() = 0;
  if ((battle.flags1() & hit_flag::kLast) != 0) {
    if (event == battle_event::kHit)
      event = battle_event::kHitLast;
    else if (event == battle_event::kZeroDamage)
      event = battle_event::kZeroDamageLast;
  }
  const int32_t dealt = battle.hit_damage();
  if (dealt > 0) {
    // Raised only after the event was adjusted above, so a plain hit keeps its code unless the
    // flag was already set.
    battle.flags1() |= hit_flag::kLast;
    call::inflict_status(rdram, partner, partner_attack::kPartnerStatusKey, dealt);
  }
  // Counters keep the goal, because it is the place of the hit in progress; otherwise the goal
  // moves to the partner so that the popups appear there.
  if (keep_goal == 0)
    call::aim_movement_at_part(rdram, partner.motion().address(), partner_attack::kPartnerId,
                               partner_attack::kFirstPart);
  const Vec3f goal = partner.motion().goal();
  call::show_damage_count(rdram, goal.x(), goal.y(), goal.z(), dealt, 1);
  call::show_hit_effect(rdram, partner, goal.x(), goal.y(), goal.z(), dealt);
  if (dealt > 0)
    call::apply_flash_mode_to_actor(rdram, partner, 1);

  partner.flags() |= BattleActor::kTimedFlag;
  const int32_t result = (battle.flags1() & hit_flag::kMarked) != 0 ? 1 : 0;
  // Sent last, when the record, HP and flags already describe the finished hit.
  call::send_event_to_partner(rdram, event);
  return result;
}
GUEST_FUNCTION(kBattleSection, 0x8027F9CC, deliver_partner_damage_event)

int32_t deliver_partner_damage_event_default(guest::Rdram rdram, int32_t amount, int32_t event) {
  return call::deliver_partner_damage_event(rdram, amount, event, 0);
}
GUEST_FUNCTION(kBattleSection, 0x8027FB80, deliver_partner_damage_event_default)

int32_t deliver_partner_damage_event_keep_goal(guest::Rdram rdram, int32_t amount, int32_t event) {
  return call::deliver_partner_damage_event(rdram, amount, event, 1);
}
GUEST_FUNCTION(kBattleSection, 0x8027FB9C, deliver_partner_damage_event_keep_goal)

int32_t PartnerHitCurrentTarget(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ScriptVar out = args.next_var();
  const BattleRecord battle = battle_record(rdram);
  // The attack itself is taken as the battle record already holds it, with no arguments for its
  // power or elements; this hit is just marked as the last.
  battle.flags1() |= hit_flag::kLast;
  const int32_t result = call::resolve_partner_attack(rdram);
  const Vec3f goal = actor.motion().goal();
  call::show_damage_count(rdram, goal.x(), goal.y(), goal.z(), battle.hit_damage(), 0);
  out.set_int(result);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027FC90, PartnerHitCurrentTarget)

int32_t PartnerHitTarget(guest::Rdram rdram, ScriptInstance script, bool) {
  return partner_attack::hit_target(rdram, script, AttackArgs::kPlain);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027FDB4, PartnerHitTarget)

int32_t PartnerHitTargetWithStatus(guest::Rdram rdram, ScriptInstance script, bool) {
  return partner_attack::hit_target(rdram, script, AttackArgs::kWithStatus);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80280004, PartnerHitTargetWithStatus)

int32_t PartnerHitTargetWithBonus(guest::Rdram rdram, ScriptInstance script, bool) {
  return partner_attack::hit_target(rdram, script, AttackArgs::kWithBonus);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80280270, PartnerHitTargetWithBonus)

int32_t PartnerProbeTarget(guest::Rdram rdram, ScriptInstance script, bool) {
  // Reads the same plain arguments as PartnerHitTarget, so a script can probe and then strike with
  // one set of values.
  const PartyAttack attack = read_party_attack(script, AttackArgs::kPlain);
  set_party_attack_context(rdram, script, attack);
  const int32_t result = call::test_partner_attack(rdram);
  if (result < 0)
    return kScriptEnded;
  attack.out.set_int(result);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802804D0, PartnerProbeTarget)

int32_t HurtPartner(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t amount = args.next_int();
  const int32_t event = args.next_int();
  const BattleRecord battle = battle_record(rdram);
  const BattleActor owner = call::actor_from_id(rdram, script.ownerActorId());
  // The owner's target becomes the chosen one before the damage is delivered, so the battle record
  // names it while the events are handled.
  battle.chosen_target() = static_cast<uint16_t>(owner.target_actor());
  battle.chosen_target_part() = static_cast<uint8_t>(owner.target_part());
  const int32_t result = call::deliver_partner_damage_event_default(rdram, amount, event);
  if (result < 0)
    return kScriptBlocked;
  // A script that is no longer live answers blocked here, where hit_target() answers ended.
  return call::is_script_live(rdram, script) != 0 ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8028070C, HurtPartner)

}  // namespace game

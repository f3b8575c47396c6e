/*
 * Runs the short scenes in which an actor gains attack or defence, vanishes, is electrified or is
 * healed. The scenes share one state machine, run, and differ in a Member record that supplies the
 * first effect, the result and the message. The first call reads the arguments and keeps the
 * actor, amount, phase and countdown in the script's scratch words, and each later call resumes
 * from there. The phases go in order: a short wait, the first effect, the result, the message, and
 * a final wait for the popup and the actor's script. A global running word lets other scripts wait
 * for the end.
 */
#include "battle_script_api/boost_sequences.h"

#include "battle_script_api/battle_script_args.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/battle_damage.h"
#include "calls/script_api.h"
#include "calls/script_interpreter.h"
#include "game_data/effect_spawn.h"

namespace game {

namespace boost_sequences {

// The scratch words of the calling script.
enum Scratch { kPhase = 0, kActor = 1, kAmount = 2, kCountdown = 3 };

constexpr int32_t kActorEvent = 63;
constexpr int32_t kBonusLimit = 20;
constexpr int32_t kPopupFrames = 60;
constexpr int32_t kVanishedKey = 14, kChargedKey = 11;

// The two points a scene places its effects at, from the actor's anchor and size.
struct Point {
  float x, y, z;
};
struct ScenePoints {
  Point a, b;
};

// Point a is at half the actor's height; b is at full height and half a width to the side. For a
// size of 20 by 30, a rises 15 and b rises 30 and moves 10 in x. Upside down the rises are -15 and
// -30; with half-height anchors they are 30 and 60. The upside-down flag wins when both are set.
ScenePoints points_of(BattleActor actor) {
  const Vec3f at = actor.position();
  const float x = at.x() + static_cast<float>(actor.draw_offset(0));
  const float y = at.y() + static_cast<float>(actor.draw_offset(1));
  const float z = at.z() + static_cast<float>(actor.draw_offset(2)) + 10.0f;
  const int32_t size_x = actor.size_x(), size_y = actor.size_y();
  int32_t rise_a = size_y >> 1, rise_b = size_y;
  if ((actor.flags() & BattleActor::kUpsideDown) != 0) {
    // Negated after the shift, so an odd height rounds the same way as upright: 25 gives -12,
    // while shifting -25 would give -13.
    rise_a = -(size_y >> 1);
    rise_b = -size_y;
  } else if ((actor.flags() & BattleActor::kHalfHeightAnchors) != 0) {
    rise_a = size_y;
    rise_b = 2 * size_y;
  }
  return {{x, y + static_cast<float>(rise_a), z},
          {x + static_cast<float>(size_x >> 1), y + static_cast<float>(rise_b), z}};
}

// What one member of the family does differently.
struct Member {
  bool heal;  // reads the variant, sets the camera without distance, heals instead of the event
  void (*first_effect)(guest::Rdram, BattleActor, int32_t amount, const ScenePoints&);
  void (*result)(guest::Rdram, BattleActor, int32_t amount, const ScenePoints&);
  int32_t (*message)(guest::Rdram);
};

void shimmer(guest::Rdram rdram, int32_t type, const Point& p) {
  effects::spawn_radial_shimmer(rdram, type, p.x, p.y, p.z, 1.0f, 30);
  call::btl_cam_use_preset_instant(rdram, 19);
}
void boost_shimmer(guest::Rdram rdram, BattleActor, int32_t, const ScenePoints& p) { shimmer(rdram, 2, p.a); }
void vanish_shimmer(guest::Rdram rdram, BattleActor, int32_t, const ScenePoints& p) { shimmer(rdram, 3, p.a); }
void charge_sparks(guest::Rdram rdram, BattleActor, int32_t, const ScenePoints& p) {
  effects::spawn_effect_57(rdram, 8, p.a.x, p.a.y, p.a.z, 1.0f, 30);
  call::btl_cam_use_preset_instant(rdram, 19);
}
void heal_sparkles(guest::Rdram rdram, BattleActor actor, int32_t amount, const ScenePoints& p) {
  // Healing sends the event here, with its first effect; for the other scenes run sends it one
  // phase later, just before the result.
  call::send_event_to_actor(rdram, actor, kActorEvent);
  effects::spawn_effect_40(rdram, 0, p.b.x, p.b.y, p.b.z, amount);
  call::spawn_stars_shimmer_burst(rdram, p.a.x, p.a.y, p.a.z, amount);
}

// The bonus byte raised by the amount in 8 bits, then held at 20 when it reads above.
void raise_bonus(guest::Field<int8_t> bonus, int32_t amount) {
  // With the bonus at 18, an amount of 5 makes 23, which is then held at 20.
  bonus = static_cast<int8_t>(bonus + amount);
  if (bonus > kBonusLimit)
    bonus = kBonusLimit;
}
void boost_attack(guest::Rdram rdram, BattleActor actor, int32_t amount, const ScenePoints& p) {
  actor.boost_mark() = 1;
  raise_bonus(actor.attack_bonus(), amount);
  // The attack and defence scenes use different ranges of the same effect: amount 1 gives variant
  // 0 here and variant 6 in boost_defense.
  effects::spawn_effect_56(rdram, amount - 1, p.b.x, p.b.y, p.b.z, 1.0f, 60);
}
void boost_defense(guest::Rdram rdram, BattleActor actor, int32_t amount, const ScenePoints& p) {
  actor.boost_mark() = 1;
  raise_bonus(actor.defence_bonus(), amount);
  effects::spawn_effect_56(rdram, amount + 5, p.b.x, p.b.y, p.b.z, 1.0f, 60);
}
// For the two status scenes the amount argument is the number of turns the status lasts.
void vanish(guest::Rdram rdram, BattleActor actor, int32_t turns, const ScenePoints&) {
  call::inflict_status(rdram, actor, kVanishedKey, turns);
}
void electrify(guest::Rdram rdram, BattleActor actor, int32_t turns, const ScenePoints&) {
  call::inflict_status(rdram, actor, kChargedKey, turns);
}
// HP in 8 bits, held at the maximum when the new byte reads above it.
void heal(guest::Rdram rdram, BattleActor actor, int32_t amount, const ScenePoints& p) {
  // With 8 HP of 10, an amount of 5 makes 13, which is then brought down to 10.
  actor.hp() = static_cast<int8_t>(actor.hp() + amount);
  if (actor.max_hp() < actor.hp())
    actor.hp() = actor.max_hp().get();
  call::spawn_stars_shimmer_burst_alt(rdram, p.a.x, p.a.y, p.a.z, amount);
}

int32_t attack_message(guest::Rdram) { return 29; }
int32_t defense_message(guest::Rdram) { return 30; }
int32_t vanish_message(guest::Rdram) { return 33; }
int32_t electrify_message(guest::Rdram) { return 34; }
// The variant is a global that set_up stores, and it is read when the message opens in phase 3, so
// it has to keep its value until then.
int32_t heal_message(guest::Rdram rdram) { return data::btl_heal_variant(rdram) == 0 ? 31 : 32; }

constexpr Member kAttack{false, boost_shimmer, boost_attack, attack_message};
constexpr Member kDefense{false, boost_shimmer, boost_defense, defense_message};
constexpr Member kVanish{false, vanish_shimmer, vanish, vanish_message};
constexpr Member kElectrify{false, charge_sparks, electrify, electrify_message};
constexpr Member kHeal{true, heal_sparkles, heal, heal_message};

// Holds the phase while the countdown runs: true (and one less) while it is not 0.
bool counting(ScriptInstance script) {
  // A countdown of 5 gives five calls that return true; the sixth returns false and lets the phase
  // act.
  const guest::Field<uint32_t> countdown = script.scratch(kCountdown);
  if (countdown == 0)
    return false;
  countdown = countdown - 1;
  return true;
}

// Phase and countdown are set together, so a new phase cannot inherit what is left of the previous
// wait.
void enter(ScriptInstance script, int32_t phase, int32_t countdown) {
  script.scratch(kPhase) = static_cast<uint32_t>(phase);
  script.scratch(kCountdown) = static_cast<uint32_t>(countdown);
}

// Returns false when the actor named is not there: the scene then does not start.
bool set_up(guest::Rdram rdram, ScriptInstance script, const Member& member) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const int32_t amount = args.next_int();
  // The variant is a third argument that just the healing scene has. It is read before the actor
  // is tested, so it is stored even when the scene does not start.
  if (member.heal)
    data::btl_heal_variant(rdram) = args.next_int();
  if (!actor)
    return false;
  // Later calls do not read the arguments again; they rebuild the actor from this address.
  script.scratch(kActor) = actor.address();
  script.scratch(kAmount) = static_cast<uint32_t>(amount);
  call::btl_cam_use_preset_unless_locked(rdram, 8);
  call::btl_cam_set_boom_pitch(rdram, 12);
  call::btl_cam_set_target_actor(rdram, actor.id());
  if (!member.heal)
    call::btl_cam_set_boom_length(rdram, 250);
  call::btl_cam_start_move(rdram, 10);
  call::btl_cam_clear_keep_in_view(rdram);
  // Replaces the pitch of 12 set above for an upside-down actor; the healing scene keeps 12.
  if (!member.heal && (actor.flags() & BattleActor::kUpsideDown) != 0)
    call::btl_cam_set_boom_pitch(rdram, 0);
  // Set after the actor test, so a scene that does not start cannot leave AwaitActorSequences
  // waiting.
  data::btl_sequence_running(rdram) = 1;
  // run goes straight on to phase 1 in the same call, so the first of these 5 counts is used at
  // once.
  enter(script, 1, 5);
  return true;
}

int32_t run(guest::Rdram rdram, ScriptInstance script, bool first_call, const Member& member) {
  if (first_call) {
    script.scratch(kPhase) = 0;
    if (!set_up(rdram, script, member))
      return kScriptDoneGoOn;
  }
  const BattleActor actor(rdram, script.scratch(kActor));
  const auto amount = static_cast<int32_t>(script.scratch(kAmount).get());
  // Worked out anew on each call, so the effects appear where the actor is at that moment and not
  // where it was when the scene began.
  const ScenePoints points = points_of(actor);
  switch (script.scratch(kPhase)) {
    case 1:
      if (counting(script))
        return kScriptBlocked;
      member.first_effect(rdram, actor, amount, points);
      enter(script, 2, 30);
      return kScriptBlocked;
    case 2:
      if (counting(script))
        return kScriptBlocked;
      if (!member.heal)
        call::send_event_to_actor(rdram, actor, kActorEvent);
      call::btl_cam_use_preset_unless_locked(rdram, 2);
      call::btl_cam_start_move(rdram, 15);
      member.result(rdram, actor, amount, points);
      enter(script, 3, 15);
      return kScriptBlocked;
    case 3:
      if (counting(script))
        return kScriptBlocked;
      // The amount goes along as the value for the message, so the status scenes pass their turns
      // here.
      call::btl_open_message_popup_with_value(rdram, member.message(rdram), kPopupFrames, amount);
      // No countdown is needed: phase 4 waits for the popup to close instead.
      enter(script, 4, 0);
      return kScriptBlocked;
    case 4:
      if (call::btl_message_popup_is_shown(rdram) != 0)
        return kScriptBlocked;
      if (!member.heal)
        call::btl_cam_use_preset_unless_locked(rdram, 2);
      enter(script, 5, 10);
      return kScriptBlocked;
    case 5:
      if (counting(script))
        return kScriptBlocked;
      // The script slot is tested first, as its id is of use only when a script is there. The
      // scene stays open while that script still runs, so that it ends before the running word is
      // cleared.
      if (actor.script(2) != 0 && call::is_script_id_live(rdram, actor.script_id(2)) == 1)
        return kScriptBlocked;
      data::btl_sequence_running(rdram) = 0;
      return kScriptDoneGoOn;
    default:
      return kScriptBlocked;
  }
}

}  // namespace boost_sequences

int32_t BoostAttack(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return boost_sequences::run(rdram, script, isInitialCall, boost_sequences::kAttack);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026FCD4, BoostAttack)

int32_t BoostDefense(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return boost_sequences::run(rdram, script, isInitialCall, boost_sequences::kDefense);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80270174, BoostDefense)

int32_t VanishActor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return boost_sequences::run(rdram, script, isInitialCall, boost_sequences::kVanish);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80270614, VanishActor)

int32_t ElectrifyActor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return boost_sequences::run(rdram, script, isInitialCall, boost_sequences::kElectrify);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027095C, ElectrifyActor)

int32_t HealActor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  // Takes the variant after the actor and the amount; it selects message 31 for 0 and 32
  // otherwise.
  return boost_sequences::run(rdram, script, isInitialCall, boost_sequences::kHeal);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80270CA4, HealActor)

int32_t AwaitActorSequences(guest::Rdram rdram, ScriptInstance, bool) {
  // Looks at the running word afresh on each call and needs no arguments; with no scene running it
  // lets the script go on at once.
  return data::btl_sequence_running(rdram) == 0 ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027114C, AwaitActorSequences)

}  // namespace game

/*
 * Supplies the shared stages of an attack routine: fixing the target, showing element effects,
 * rolling statuses, starting their visuals and choosing the final event. The stages pass little
 * between them directly; the status word, hit flags and target are read from the battle record,
 * and what was shown is collected in the caller's Marks. The attack context must therefore be in
 * the record first.
 */
#include "attack_steps.h"

#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/script_interpreter.h"
#include "game_data/effect_spawn.h"
#include "guest/arith.h"
#include "system_library/sdk.h"

namespace game::attack_steps {

constexpr float kEffectRise = 5.0f, kEffectScale = 1.0f;
constexpr int32_t kEffectTime = 24;

struct StatusVisual {
  uint32_t bit;
  guest::addr_t script;
  bool target_local;
  int32_t sound;  // 0: the routine's own sound of bit 0x4000
};
constexpr StatusVisual kStatusVisuals[] = {
    {0x1000, 0x802945E0, false, 0x2031},  {0x40000, 0x802945FC, false, 0x2032},  {0x10000, 0x80294618, false, 0x2032},
    {0x20000, 0x80294634, false, 0x2032}, {0x200000, 0x80294650, false, 0x2032}, {0x4000, 0x8029466C, true, 0},
    {0x80000, 0x802946B8, true, 0x2032},
};
constexpr int32_t kVisualPriority = 10;

void play_sound_at(guest::Rdram rdram, int32_t sound, Point at) {
  call::sound_play_positional(rdram, sound, 0, at.x, at.y, at.z);
}

void show_no_damage_burst(guest::Rdram rdram, Point at, int32_t pattern) {
  call::btl_spawn_model_burst(rdram, at.x, at.y, at.z, 0, 1, pattern);
}

void spawn_element_effects(guest::Rdram rdram, BattleActor target, uint32_t flags, Point at, Marks& marks) {
  const float z = at.z + kEffectRise;
  if ((flags & kFire) != 0) {
    effects::spawn_effect_24(rdram, 0, at.x, at.y, z, kEffectScale, kEffectTime);
    marks.fire = true;
  }
  if ((flags & kShock) != 0) {
    call::spawn_effect_on_actor_parts(rdram, target);
    marks.shock = true;
  }
  // This element shows its effect but leaves no mark, unlike the other three.
  if ((flags & kElement4) != 0)
    effects::spawn_effect_5f(rdram, 0, at.x, at.y, z, kEffectScale, kEffectTime);
  if ((flags & kElement8) != 0) {
    effects::spawn_effect_30(rdram, 0, at.x, at.y, z);
    marks.element8 = true;
  }
}

bool try_statuses(guest::Rdram rdram, BattleActor target, std::span<const StatusTry> tries) {
  const uint32_t word = battle_record(rdram).attack_status_flags();
  bool took = false;
  // A success does not end the loop, so several statuses can take from one attack, and the order
  // of the list is the order of the rolls.
  for (const StatusTry& t : tries) {
    if ((word & t.bit) == 0 || (t.unless_kind != 0 && target.status_key() == t.unless_kind))
      continue;
    if (call::roll_status_from_attack(rdram, target, t.kind, t.key) != 0)
      took = true;
  }
  return took;
}

void start_status_visuals(guest::Rdram rdram, BattleActor target, Point at, int32_t sound_of_4000) {
  const uint32_t word = battle_record(rdram).attack_status_flags();
  // This tests the bits of the status word, not which rolls succeeded, so a caller has to decide
  // beforehand whether a status took.
  for (const StatusVisual& v : kStatusVisuals) {
    if ((word & v.bit) == 0)
      continue;
    const ScriptInstance script = call::launch_script(rdram, v.script, kVisualPriority, 0);
    script.localWords(0) = guest::trunc_w(at.x);
    script.localWords(1) = guest::trunc_w(at.y);
    script.localWords(2) = guest::trunc_w(at.z);
    if (v.target_local)
      script.localWords(3) = static_cast<int32_t>(target.address());
    play_sound_at(rdram, v.sound != 0 ? v.sound : sound_of_4000, at);
  }
}

int32_t remap_for_last_hit(guest::Rdram rdram, BattleActor target, int32_t event) {
  if ((battle_record(rdram).flags1() & hit_flag::kLast) == 0)
    return event == battle_event::kDeath ? battle_event::kHit : event;
  if (event == battle_event::kHit)
    return battle_event::kHitLast;
  // The event is rewritten rather than returned so that the HP test below sees it: a zero-damage
  // hit on a target with 0 HP first becomes its last form and then a death. A plain hit has
  // already returned and is not tested for HP.
  if (event == battle_event::kZeroDamage)
    event = battle_event::kZeroDamageLast;
  if (event == battle_event::kZeroDamageLast && target.hp() <= 0)
    return battle_event::kDeath;
  return event;
}

Target current_target(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  // The record's fields are read back as signed, so a part byte of 0xFF is looked up as -1.
  const auto id = static_cast<int16_t>(battle.chosen_target());
  const auto part_index = static_cast<int8_t>(battle.chosen_target_part());
  battle.hit_target() = id;
  battle.hit_target_part() = part_index;
  const BattleActor actor = call::actor_from_id(rdram, id);
  // Without an actor there is nothing to search for parts, so both halves of the result are null.
  if (actor.is_null())
    return {actor, ActorPartRecord(rdram, 0)};
  const ActorPartRecord part = call::actor_part_by_index(rdram, actor, part_index);
  if (part.is_null())
    sdk::pause_self(rdram);
  return {actor, part};
}

}  // namespace game::attack_steps

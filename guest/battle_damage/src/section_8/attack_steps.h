#pragma once

// What the damage routines of the attacker classes share: the point every sound and effect
// of a hit plays at, the element effects, the status tries in a routine's own order, the
// visual scripts of the statuses that took, and the last-hit remap of the event.

#include <span>

#include "battle_damage/battle_events.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"

namespace game::attack_steps {

struct Point {
  float x, y, z;
};
inline Point point_of(const Vec3f& v) { return {v.x(), v.y(), v.z()}; }

// Attack flags (`BattleRecord::attack_flags`) that the routines test by name.
inline constexpr uint32_t kFire = 0x2, kElement4 = 0x4, kElement8 = 0x8, kShock = 0x20, kPiercing = 0x8000000;

// The marks a routine collects on its way: they choose its sounds and popups.
struct Marks {
  bool fire = false, shock = false, element8 = false, contact = false, status = false, chance = false;
};

// The element effects at the point raised by 5 in z, marking fire, shock and element 0x8.
void spawn_element_effects(guest::Rdram rdram, BattleActor target, uint32_t flags, Point at, Marks& marks);

void play_sound_at(guest::Rdram rdram, int32_t sound, Point at);
void show_no_damage_burst(guest::Rdram rdram, Point at, int32_t pattern);

// One try of the attack's status: when the status word has `bit`, the roll for `kind` with
// the status table's `key`; `unless_kind` (when not 0) skips it for a target already of it.
struct StatusTry {
  uint32_t bit;
  int32_t kind;
  int32_t key;
  int8_t unless_kind = 0;
};
// True when any try took.
bool try_statuses(guest::Rdram rdram, BattleActor target, std::span<const StatusTry> tries);

// The visual script of each status-word bit, started for a status that took, with the
// point in locals 0 to 2 (and the target in local 3 where marked), and its sound.
void start_status_visuals(guest::Rdram rdram, BattleActor target, Point at, int32_t sound_of_4000);

// Without the last-hit flag a death is reported as a plain hit; with it a hit and a
// zero-damage hit become their last forms, and a zero-damage last hit on a target left
// without HP a death.
int32_t remap_for_last_hit(guest::Rdram rdram, BattleActor target, int32_t event);

// The attack context of the current target, copied for the routines; a null target when
// the id names no actor. A missing part parks the calling thread.
struct Target {
  BattleActor actor;
  ActorPartRecord part;
};
Target current_target(guest::Rdram rdram);

}  // namespace game::attack_steps

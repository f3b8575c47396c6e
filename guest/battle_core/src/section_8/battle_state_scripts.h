#pragma once

// What the closing battle states share: starting an actor's script into one of its slots
// with its owner id, asking whether a script still runs, and the fade of the battle music.

#include "battle_actors/actor_drawing.h"
#include "battle_core/battle_actor.h"
#include "battle_core/battle_record.h"
#include "battle_core/battle_states.h"
#include "boot_core/trigonometry.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/script_interpreter.h"
#include "effects_maps/effects.h"
#include "script_interpreter/script_instance.h"

namespace game::state_scripts {

// An actor's script slots: the running script at `BattleActor::script(slot)`, its id
// beside it and, for the last three, its source at `script_source(slot)`.
enum ActorScriptSlot : int32_t { kIdleSlot = 0, kTurnSlot = 1, kEventSlot = 2, kPhaseSlot = 3 };

inline BattleActor player_actor(guest::Rdram rdram) { return BattleActor(rdram, battle_record(rdram).player_actor()); }
inline BattleActor partner_actor(guest::Rdram rdram) {
  return BattleActor(rdram, battle_record(rdram).partner_actor());
}

// Starts `source` for `actor` (priority 10, no flags), records it and its id in the slot and
// names the owner.
inline void launch_actor_script(guest::Rdram rdram, BattleActor actor, int32_t slot, guest::addr_t source,
                                int32_t owner) {
  const ScriptInstance script = call::launch_script(rdram, source, kBattleStateScriptPriority, 0);
  actor.script(slot) = script.address();
  actor.script_id(slot) = script.scriptId();
  script.ownerActorId() = owner;
}

inline bool script_live(guest::Rdram rdram, int32_t id) { return call::is_script_id_live(rdram, id) != 0; }

// A script recorded in the slot that still runs; once it has ended the slot is cleared.
inline bool slot_script_runs(guest::Rdram rdram, BattleActor actor, int32_t slot) {
  if (actor.script(slot) != 0 && script_live(rdram, actor.script_id(slot)))
    return true;
  actor.script(slot) = 0;
  return false;
}

// The turn count the actor's status display shows goes to 0. An actor without a display
// (or a display without its data) has nothing to clear.
inline void clear_status_display(guest::Rdram rdram, BattleActor actor) {
  if (actor.status_display() == 0)
    return;
  const EffectObject display(rdram, actor.status_display());
  if (display.data() != 0)
    StatusDisplayData(rdram, display.data()).turn_count() = 0;
}

// The walk in which two allies trade places, one step a frame, driven by the words of
// `driver`: it walks from where it stands to its second goal while `other` walks to its
// first, on arcs to either side (16 units at the widest), both facing along the arc. Four
// steps that close a part of the distance each, then a fifth that puts both on their goals
// and makes those their homes; true once that one is done.
inline bool step_swap_walk(guest::Rdram rdram, BattleActor driver, BattleActor other) {
  const ActorMotion walk = driver.motion();
  const int16_t steps = walk.move_time();
  const Vec3f driver_pos = driver.position(), other_pos = other.position();
  if (steps != 0) {
    const float n = static_cast<float>(steps);
    driver_pos.x() = driver_pos.x() + (walk.goal().x() - driver_pos.x()) / n;
    driver_pos.z() = driver_pos.z() + (walk.goal().z() - driver_pos.z()) / n;
    other_pos.x() = other_pos.x() + (walk.position().x() - other_pos.x()) / n;
    other_pos.z() = other_pos.z() + (walk.position().z() - other_pos.z()) / n;
  }
  const float angle = walk.heading();
  const float swing = call::sine_radians(rdram, degrees_to_radians(angle)) * 16.0f;
  driver_pos.z() = driver_pos.z() + swing;
  other_pos.z() = other_pos.z() - swing;
  const float yaw = call::wrap_angle_360(rdram, -angle);
  driver.yaw() = yaw;
  other.yaw() = yaw;
  walk.heading() = angle + 90.0f;
  if (steps != 0) {
    walk.move_time() = static_cast<int16_t>(steps - 1);
    return false;
  }
  driver_pos.x() = walk.goal().x().get();
  driver_pos.z() = walk.goal().z().get();
  other_pos.x() = walk.position().x().get();
  other_pos.z() = walk.position().z().get();
  for (const BattleActor actor : {driver, other}) {
    actor.home().x() = actor.position().x().get();
    actor.home().z() = actor.position().z().get();
  }
  return true;
}

// The battle's song fades out, unless the battle keeps its music playing.
inline void fade_out_music(guest::Rdram rdram) {
  if ((battle_record(rdram).flags2() & BattleRecord::kKeepMusic) == 0)
    call::music_set_song(rdram, 0, -1, 0, 1500, 8);
}

}  // namespace game::state_scripts

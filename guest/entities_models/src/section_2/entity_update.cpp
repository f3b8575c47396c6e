// The entities' frame step and the triggers the entity kinds and the partners pull.

#include "entities_models/entity_update.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "game_data/camera.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "game_data/shadows.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// The kind types that accept each partner's field interaction.
struct PartnerTriggers {
  // Compared with the number player_current_partner returns; a partner with no row here triggers
  // nothing.
  int32_t partner;
  // Both rows must fill all 14 places, since std::array pads missing initialisers with 0 and type
  // 0 would then match.
  std::array<int32_t, 14> types;
};
// The rows differ in three types each: 27, 28 and 32 answer only to partner 2, and 21, 24 and 38
// only to partner 3.
constexpr PartnerTriggers kPartnerTriggers[] = {
    {2, {7, 8, 11, 13, 14, 15, 16, 17, 18, 20, 27, 28, 32, 34}},
    {3, {7, 8, 11, 13, 14, 15, 16, 17, 18, 20, 21, 24, 34, 38}},
};

// The flag tells which kind of model model_id names, so it must not change while the entity holds
// that model; entity_free_with_kind_data makes the same choice when it releases it.
void step_entity_model(guest::Rdram rdram, Entity entity) {
  if ((entity.flags() & kEntityAnimatorModel) != 0)
    call::update_model_animator(rdram, entity.model_id());
  else
    call::entity_model_tick(rdram, entity.model_id());
}

void face_camera(guest::Rdram rdram, Entity entity) {
  // The yaw is overwritten rather than added to, so a rotation given to such an entity by other
  // means lasts only until its next step.
  if ((entity.flags() & kEntityFacesCamera) != 0)
    entity.rotation().y() = -cameras(rdram, data::current_camera_id(rdram)).yaw();
}

// The cool-down counts down and no contact is taken while it runs; otherwise this
// frame's contacts go to the kind's handler, whose acceptance starts a cool-down.
void take_contacts(guest::Rdram rdram, Entity entity) {
  // The step that brings the timer from 1 to 0 still returns below, so contacts are collected
  // again one step later at the earliest.
  if (entity.contact_timer() != 0) {
    entity.contact_timer() -= 1;
    const bool ended = entity.contact_timer() == 0;
    // With the hold flag, kEntityNoBounds stays set for the length of the cool-down and makes
    // step_entity skip the bounds. Both flags fall when the timer ends, and as the bounds come
    // later in the same step, they are computed again at once.
    if ((entity.flags() & kEntityCooldownHold) != 0) {
      if (ended)
        entity.flags() &= ~(kEntityCooldownHold | kEntityNoBounds);
      else
        entity.flags() |= kEntityNoBounds;
    } else if (ended) {
      // This also drops a partner's mark that was made while the timer ran, so it does not count
      // as a contact afterwards.
      entity.flags() &= ~(kEntityCollisionAccepted | kEntityHitRequest);
      entity.contact_set() = 0;
    }
    return;
  }
  // Stored in the record before the handler runs, so the handler can read there which contacts
  // were made.
  entity.contact_set() = static_cast<uint8_t>(call::entity_collect_contacts(rdram, entity));
  const guest::addr_t handler = entity.blueprint().contact_handler();
  // A kind without a handler keeps its contacts in the record but starts no cool-down.
  if (entity.contact_set() == 0 || handler == 0)
    return;
  if (guest::call_pointer<int32_t(Entity)>(rdram, handler, entity) != 0) {
    // Written after the handler returns, so accepting a contact overrides whatever the handler did
    // to the timer.
    entity.contact_timer() = kEntityCollisionCooldown;
    entity.flags() |= kEntityCollisionAccepted;
  }
}

// The per-frame callback, then the command list once its wait runs out.
void run_behaviour(guest::Rdram rdram, Entity entity) {
  // The callback comes first, so a command position or wait it sets already counts in this frame.
  if (entity.update_function() != 0)
    guest::call_pointer<void(Entity)>(rdram, entity.update_function(), entity);
  // A wait of 0 means the list is at rest, not due: it needs a nonzero wait to run. A wait of 1
  // runs it in this frame, a wait of 3 in the third.
  if (entity.command_position() == 0 || entity.wait_counter() == 0)
    return;
  entity.wait_counter() -= 1;
  if (entity.wait_counter() == 0) {
    // A nonzero result asks for the next command in the same frame; the first 0 ends the run.
    while (call::step_entity_commandlist(rdram, entity) != 0) {
    }
  }
}

void step_entity(guest::Rdram rdram, int32_t slot, Entity entity) {
  // This comes before everything else, so even a pending destroy request waits until the flag is
  // gone.
  if ((entity.flags() & kEntitySkipped) != 0)
    return;
  if ((entity.flags() & kEntityStartScript) != 0) {
    // The request is cleared before the launch, so one mark starts the script once.
    entity.flags() &= ~kEntityStartScript;
    if ((entity.flags() & kEntityScriptBeside) == 0)
      entity.flags() |= kEntityWaitsForScript;
    entity.bound_script() =
        call::launch_script(rdram, entity.bound_script_source(), kBoundScriptPriority, kBoundScriptState).address();
  }
  // A flag set just above is tested in the same step, so an entity begins waiting in the frame its
  // script starts.
  if ((entity.flags() & kEntityWaitsForScript) != 0) {
    const ScriptInstance script(rdram, entity.bound_script());
    if (call::is_script_id_live(rdram, script.scriptId()) != 0) {
      // A waiting entity is still animated and placed, but takes no contacts, runs no behaviour
      // and is not destroyed until its script has ended.
      step_entity_model(rdram, entity);
      face_camera(rdram, entity);
      if ((entity.flags() & kEntityNoTransform) == 0)
        call::entity_build_transform(rdram, entity);
      return;
    }
    // The script is over, and the entity goes on with a full step in this same frame.
    entity.flags() &= ~kEntityWaitsForScript;
  }
  take_contacts(rdram, entity);
  face_camera(rdram, entity);
  // A freeze stops only the callback and the command list; contacts, transform and model go on.
  if (game_status(rdram).freeze_state() == 0)
    run_behaviour(rdram, entity);
  // Built after the camera facing and the behaviour, so that what they change in the entity shows
  // in this frame.
  if ((entity.flags() & kEntityNoTransform) == 0)
    call::entity_build_transform(rdram, entity);
  if ((entity.flags() & kEntityNoBounds) == 0)
    call::entity_calc_unrotate_radius(rdram, entity);
  step_entity_model(rdram, entity);
  // A negative index means the entity has no shadow.
  if (entity.shadow_index() >= 0)
    call::entity_shadow_follow(rdram, entity);
  // Destruction comes last because the steps above still use the record. With both flags set,
  // kEntityDestroy wins.
  if ((entity.flags() & kEntityDestroy) != 0)
    call::entity_destroy(rdram, slot);
  else if ((entity.flags() & kEntityDeleteReleasing) != 0)
    call::entity_free_with_kind_data(rdram, slot);
}

}  // namespace

// Every flag is read again from the record, since the callbacks change them.
void entities_step_all(guest::Rdram rdram) {
  data::entity_step_counter(rdram) += 1;
  data::entities_word_12bc(rdram) = 0;
  // This count starts anew each pass, while entity_step_counter above keeps growing from pass to
  // pass.
  data::entity_step_count(rdram) = 0;
  for (int32_t slot = 0; slot < kEntitySlots; ++slot) {
    const Entity entity = call::entity_lookup(rdram, slot);
    if (!entity)
      continue;
    data::entity_step_count(rdram) += 1;
    step_entity(rdram, slot, entity);
  }
  // Runs after the loop, so a shadow marked as fading by an entity freed in this pass is already
  // seen as such.
  call::shadows_step_all(rdram);
  // Cleared only after the loop, so the entities' handlers and callbacks can still read it during
  // the pass.
  player_contact(rdram).ground_impact() = 0;
}
GUEST_FUNCTION(guest::kSection2, 0x8010F6D0, entities_step_all)

// The mark becomes contact bit 0x80 at the entity's next step without a cool-down.
int32_t entity_try_partner_interaction_trigger(guest::Rdram rdram, int32_t slot) {
  const int32_t type = call::entity_type_of(rdram, slot);
  const int32_t partner = call::player_current_partner(rdram);
  for (const PartnerTriggers& row : kPartnerTriggers) {
    if (row.partner == partner && std::find(row.types.begin(), row.types.end(), type) != row.types.end()) {
      call::entity_lookup(rdram, slot).flags() |= kEntityHitRequest;
      return 1;
    }
  }
  return 0;
}
GUEST_FUNCTION(guest::kSection2, 0x801109DC, entity_try_partner_interaction_trigger)

int32_t entity_mark_if_bound(guest::Rdram, Entity entity) {
  // This only leaves a request; step_entity launches the script at the entity's next step. The
  // result tells the caller whether there was a script to ask for.
  if (entity.bound_script_source() == 0)
    return 0;
  entity.flags() |= kEntityStartScript;
  return 1;
}
GUEST_FUNCTION(guest::kSection2, 0x80110678, entity_mark_if_bound)

void entity_clear_collision_cooldown(guest::Rdram, Entity entity) {
  // Unlike a cool-down that runs out, this leaves kEntityHitRequest and the contact set alone, so
  // a pending partner mark survives.
  entity.contact_timer() = 0;
  entity.flags() &= ~kEntityCollisionAccepted;
}
GUEST_FUNCTION(guest::kSection2, 0x80110BF8, entity_clear_collision_cooldown)

// The slot is emptied before the kind data is released, so that the release asks
// about the entities that remain: a kind's words go back only when none of them uses
// its data.
void entity_free_with_kind_data(guest::Rdram rdram, int32_t slot) {
  const Entity entity = call::entity_lookup(rdram, slot);
  if (entity.data_buffer() != 0)
    call::game_free(rdram, entity.data_buffer());
  if ((entity.flags() & kEntityAnimatorModel) != 0)
    call::delete_model_animator(rdram, call::animator_lookup(rdram, entity.model_id()));
  else
    call::entity_model_destroy(rdram, entity.model_id());
  // The shadow is not removed here, only marked, and is left to the shadows' own step.
  if (entity.shadow_index() >= 0)
    call::shadow_lookup(rdram, entity.shadow_index()).flags() |= kShadowFading;
  guest::store<uint32_t>(rdram, data::current_entity_table(rdram) + 4u * static_cast<uint32_t>(slot), 0);
  call::entity_data_release(rdram, entity.blueprint());
  // The record goes last, since the blueprint, the shadow index and the model id were all read
  // from it.
  call::game_free(rdram, entity.address());
}
GUEST_FUNCTION(guest::kSection2, 0x80110790, entity_free_with_kind_data)

int32_t AssignEntityScript(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  // Binding does not start the script; that takes a later entity_mark_if_bound. Repeated calls of
  // the same command change nothing.
  if (isInitialCall) {
    ScriptArgs args(script);
    call::entity_lookup(rdram, data::current_script_entity(rdram)).bound_script_source() =
        static_cast<uint32_t>(args.next_int());
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection2, 0x80111FB0, AssignEntityScript)

}  // namespace game

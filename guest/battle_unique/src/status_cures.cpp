// The cure of an actor's primary status and second status slot.

#include "status_cures.h"

#include "battle_actors/actor_drawing.h"
#include "calls/battle_damage.h"
#include "calls/game_states.h"
#include "game_data/effects.h"

namespace game {

namespace {

constexpr int32_t kPartnerStatusCuredEvent = 49;

}  // namespace

void cure_primary_and_slot_13(guest::Rdram rdram, BattleActor actor) {
  if (actor.status_key() != 0) {
    const int16_t icons = actor.status_icons();
    actor.status_turns() = 0;
    actor.status_key() = 0;
    call::status_icon_end_group_a(rdram, icons);
  }
  if (actor.status_key_13() != 0) {
    actor.status_turns_13() = 0;
    actor.status_key_13() = 0;
    if (actor.actor_class() == actor_id::kPartner)
      call::send_event_to_partner(rdram, kPartnerStatusCuredEvent);
    // An actor without a status display has no count to empty.
    const EffectObject display(rdram, actor.status_display());
    if (display && display.data() != 0)
      StatusDisplayData(rdram, display.data()).turn_count() = 0;
  }
}

}  // namespace game

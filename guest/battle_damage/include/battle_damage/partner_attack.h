#pragma once

// The partner's attacks on an enemy and the damage the partner takes: a probe, the hit
// resolved in one call from the battle record's attack context (the counters through
// which some targets hurt the partner instead, element effects, defence, HP, the event,
// statuses, chance rolls, popups, sounds and the action rating), and the delivery of an
// amount to the partner, which always starts from a full HP byte.

#include "game_data/battle_section.h"
#include "recomp/guest_function.h"
#include "script_interpreter/native.h"

namespace game {

int32_t test_partner_attack(guest::Rdram rdram);
int32_t resolve_partner_attack(guest::Rdram rdram);
// 1 when the battle flags carry 0x40 or 0x200, else 0. `keep_goal` 0 first aims the
// partner's goal at its own first part.
int32_t deliver_partner_damage_event(guest::Rdram rdram, int32_t amount, int32_t event, int32_t keep_goal);
int32_t deliver_partner_damage_event_default(guest::Rdram rdram, int32_t amount, int32_t event);
int32_t deliver_partner_damage_event_keep_goal(guest::Rdram rdram, int32_t amount, int32_t event);

int32_t PartnerHitCurrentTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PartnerHitTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PartnerHitTargetWithStatus(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PartnerHitTargetWithBonus(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PartnerProbeTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t HurtPartner(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

#pragma once

// The sixth partner overlay's flight and effects: the partner ricochets off the edges of
// the battle field for a while inside an effect that follows it, shrinking back toward
// its own size and leaving puffs, then flies out; a trail toward the player; and the
// effect that belongs to the battle's boost.

#include "battle_partners/partner_overlay.h"
#include "data/battle_partners.h"
#include "game_data/matrix.h"
#include "guest/data.h"
#include "guest/global.h"

namespace game {

// Tuning of the overlay's own data, and the word that keeps the last effect it made (the
// flight's body while it flies). The word lies past the image: every user writes it first.
GUEST_DATA(kBattlePartner6Section, 0x8023C060, partner6_trail_size_step, guest::Global<double>)
GUEST_DATA(kBattlePartner6Section, 0x8023C068, partner6_flight_shrink, guest::Global<double>)
GUEST_DATA(guest::kNoSection, 0x8023C070, partner6_effect, guest::Global<guest::addr_t>)

// The data of the flight's body (effect 0x5C) as the flight moves it.
struct RicochetBodyData : guest::Record<RicochetBodyData, 0x44> {
  using Record::Record;
  GUEST_SUBRECORD(Vec3f, position, 0x04);
  GUEST_FIELD(float, heading, 0x38);
  GUEST_FIELD(float, scale_x, 0x3C);
  GUEST_FIELD(float, scale_y, 0x40);
};

// The field's edges the flight bounces off, in the x-y plane.
inline constexpr float kRicochetLeft = -160.0f, kRicochetRight = 160.0f;
inline constexpr float kRicochetFloor = 0.0f, kRicochetCeiling = 130.0f;

// A trail from the partner toward the player, its size at random.
int32_t battle_partner6_SpawnTrailEffect(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (x, y, z): the boost's effect there, in place of the one the battle record held.
int32_t battle_partner6_ReplaceBattleEffect(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// 0 while flying, 2 when the flight is over.
int32_t battle_partner6_BounceStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

// The menu states' tests of whether the player or the partner may act: the side's fade in
// the battle flags, a missing or held-back partner, and the statuses that keep an actor
// from acting. A status key of 9 or 10 lets the actor act whatever the turn-skipping key
// says; a key of 12 and, for the player, the dimmed stage always block.

#include <algorithm>
#include <array>
#include <cstdint>

#include "battle_menus/menu_availability.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"

namespace game {

namespace menu_availability {

constexpr int8_t kTurnSkipKey = 13, kBlockingKey = 12;
constexpr std::array<int8_t, 2> kFreeingKeys = {9, 10};
constexpr std::array<int8_t, 6> kPlayerBlockingKeys = {3, 4, 5, 6, 7, 8};
constexpr std::array<int8_t, 5> kPartnerBlockingKeys = {3, 5, 6, 7, 8};

template <size_t N>
bool has_key(const std::array<int8_t, N>& keys, int8_t key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

template <size_t N>
bool blocked_by_status(BattleActor actor, const std::array<int8_t, N>& blocking) {
  bool blocked = actor.status_key_13() == kTurnSkipKey;
  if (has_key(kFreeingKeys, actor.status_key()))
    blocked = false;
  else if (has_key(blocking, actor.status_key()))
    blocked = true;
  return blocked || actor.status_key_12() == kBlockingKey;
}

}  // namespace menu_availability

int32_t btl_menu_player_may_act(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  if (battle.flags2() & BattleRecord::kPlayerFaded)
    return 0;
  const BattleActor player(rdram, battle.player_actor());
  const bool blocked = menu_availability::blocked_by_status(player, menu_availability::kPlayerBlockingKeys) ||
                       battle.player_dimmed() != 0;
  return blocked ? 0 : 1;
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A5818, btl_menu_player_may_act)

int32_t btl_menu_partner_may_act(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  if (battle.flags2() & BattleRecord::kPartnerFaded)
    return 0;
  const BattleActor partner(rdram, battle.partner_actor());
  if (partner.is_null() || (partner.flags() & BattleActor::kBlocksPlayerFade))
    return 0;
  return menu_availability::blocked_by_status(partner, menu_availability::kPartnerBlockingKeys) ? 0 : 1;
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A58D0, btl_menu_partner_may_act)

int32_t btl_quenby_menu_can_switch(guest::Rdram rdram) {
  return (battle_record(rdram).flags2() & BattleRecord::kPartnerFaded) ? 0 : 1;
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A9B30, btl_quenby_menu_can_switch)

int32_t btl_sparkit_menu_can_switch(guest::Rdram rdram) {
  return (battle_record(rdram).flags2() & BattleRecord::kPlayerFaded) ? 0 : 1;
}
GUEST_FUNCTION(kBattleMenuSection, 0x802AA0A4, btl_sparkit_menu_can_switch)

}  // namespace game

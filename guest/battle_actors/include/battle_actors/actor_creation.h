#pragma once

// Creating the battle's actors: the enemies of the formation, the player and the partner
// (whose battle overlay is copied in first), each with its parts, render and movement
// records, sprite instances, shadow, status icons, status display and init script.

#include "battle_core/battle_actor.h"
#include "battle_core/battle_core.h"
#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"

namespace game {

// The player's built-in blueprint and tables (battle code data).
inline constexpr guest::addr_t kPlayerBlueprint = 0x802834D8;
inline constexpr guest::addr_t kPlayerPartBlueprint = 0x80283500;
inline constexpr guest::addr_t kPlayerDefenceTable = 0x80283420;
inline constexpr guest::addr_t kPlayerAnimTable = 0x80283238;
inline constexpr guest::addr_t kPlayerSpecialAnimTable = 0x8028340C;  // in a special-mode battle
inline constexpr guest::addr_t kPlayerSupportAnimTable = 0x80283370;  // while a partner supports the player
inline constexpr guest::addr_t kPlayerStatusTable = 0x8028342C;

// One row per partner id: the partner's battle overlay and its blueprint.
struct BattlePartnerOverlayRow : guest::Record<BattlePartnerOverlayRow, 0x14> {
  using Record::Record;
  GUEST_FIELD(uint32_t, rom_start, 0x00);
  GUEST_FIELD(uint32_t, rom_end, 0x04);
  GUEST_FIELD(uint32_t, load_address, 0x08);
  GUEST_FIELD(uint32_t, blueprint, 0x0C);  // 0: no partner blueprint
  GUEST_FIELD(float, home_y, 0x10);  // the partner's height on the field
};
inline constexpr guest::GlobalRecordArray<BattlePartnerOverlayRow, 12> partner_load_table{0x80283F10};

void spawn_player_actor(guest::Rdram rdram);
void spawn_partner_actor(guest::Rdram rdram);
// The new enemy in the first free slot; a null view (nothing created) when every slot is
// taken.
BattleActor spawn_enemy_actor(guest::Rdram rdram, FormationEntry entry);

}  // namespace game

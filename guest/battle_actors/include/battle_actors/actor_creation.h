#pragma once

// Creating the battle's actors: the enemies of the formation, the player and the partner
// (whose battle overlay is copied in first), each with its parts, render and movement
// records, sprite instances, shadow, status icons, status display and init script.

#include "data/battle_actors.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

// The player's built-in blueprint and tables (battle code data).
GUEST_DATA(kBattleSection, 0x802834D8, kPlayerBlueprint, guest::addr_t)
GUEST_DATA(kBattleSection, 0x80283500, kPlayerPartBlueprint, guest::addr_t)
GUEST_DATA(kBattleSection, 0x80283420, kPlayerDefenceTable, guest::addr_t)
GUEST_DATA(kBattleSection, 0x80283238, kPlayerAnimTable, guest::addr_t)
GUEST_DATA(kBattleSection, 0x8028340C, kPlayerSpecialAnimTable, guest::addr_t)  // in a special-mode battle
GUEST_DATA(kBattleSection, 0x80283370, kPlayerSupportAnimTable, guest::addr_t)  // while a partner supports the player
GUEST_DATA(kBattleSection, 0x8028342C, kPlayerStatusTable, guest::addr_t)

// One row per partner id: the partner's battle overlay and its blueprint.
struct BattlePartnerOverlayRow : guest::Record<BattlePartnerOverlayRow, 0x14> {
  using Record::Record;
  GUEST_FIELD(uint32_t, rom_start, 0x00);
  GUEST_FIELD(uint32_t, rom_end, 0x04);
  GUEST_FIELD(uint32_t, load_address, 0x08);
  GUEST_FIELD(uint32_t, blueprint, 0x0C);  // 0: no partner blueprint
  GUEST_FIELD(int32_t, home_y, 0x10);      // the partner's height on the field, whole units
};
inline constexpr guest::GlobalRecordArray<BattlePartnerOverlayRow, 12> partner_load_table{0x80283F10};

void spawn_player_actor(guest::Rdram rdram);
void spawn_partner_actor(guest::Rdram rdram);
// The new enemy in the first free slot; a null view (nothing created) when every slot is
// taken.
BattleActor spawn_enemy_actor(guest::Rdram rdram, FormationEntry entry);

}  // namespace game

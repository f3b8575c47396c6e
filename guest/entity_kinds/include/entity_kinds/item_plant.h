#pragma once

// The item plant: it breathes an effect from its mouth and throws up to three coins in
// its life, by chance; another callback drops one coin above it.

#include "data/entity_kinds.h"
#include "entity_kinds/kind_overlays.h"
#include "game_data/entities.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_record.h"

namespace game {

struct ItemPlantData : guest::Record<ItemPlantData, 0x04> {
  using Record::Record;
  GUEST_FIELD(int32_t, coins_thrown, 0x00);
};

// Subtracted from the plant's yaw for the effect's direction (overlay data).
GUEST_DATA(kEntityKindOverlay710, 0x802BCE10, item_plant_effect_turn, guest::Global<double>)

inline constexpr int32_t kItemPlantCoin = 0x157, kItemPlantMostCoins = 3;

void entity_ItemPlant_play_effect(guest::Rdram rdram, Entity plant);
void entity_ItemPlant_throw_coin(guest::Rdram rdram, Entity plant);
void entity_ItemPlant_drop_coin(guest::Rdram rdram, Entity plant);

}  // namespace game

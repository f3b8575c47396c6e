#pragma once

// The strategies of the road's battles: the entries the player's and the partner's
// strategies lists show (the change of members, the end of the turn and running away),
// their names and descriptions as the road's texts show them, the lists' title, and the
// battle menus' data words that name the entries' names. Their icons are the battle HUD's
// (road_battle_hud.h).

#include <cstdint>
#include <vector>

#include "guest/testing/cartridge_writer.h"
#include "guest/testing/message_table_writer.h"
#include "road/road_messages.h"

namespace guest::testing::road {

// The lists' title, as the road's texts show it.
inline constexpr const char* kStrategiesTitle = "Strategy";

// An entry's name and description by its kind (the battle menus' command kind) as the
// road's texts show them.
ListEntryText battle_strategy_text(int8_t kind);

// The entries' names and descriptions, and the title, at the ids the lists draw them from.
std::vector<MessageText> battle_strategy_texts();
// The battle menus' words that name each entry's name.
void put_battle_strategies(CartridgeWriter& writer);

}  // namespace guest::testing::road

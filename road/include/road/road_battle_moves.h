#pragma once

// The road player's jump in battle: the plain jump its boots give, and a second jump that
// a badge the player wears adds, so that the jump command opens its list of moves rather
// than going straight to the target. Their records in the move table (names,
// descriptions, costs, the jump command's category), the badge, the item the plain
// jump's entry takes its icon from, and the texts of the moves list: the moves' names and
// descriptions and the list's header.

#include <cstdint>
#include <vector>

#include "battle_actors/move_lists.h"
#include "guest/testing/cartridge_writer.h"
#include "guest/testing/item_table_writer.h"
#include "guest/testing/message_table_writer.h"

namespace guest::testing::road {

// The badge the road's player wears in battle, which adds the second jump.
inline constexpr int32_t kRoadJumpBadge = 4;
// The jump list's moves: the plain jump at the player's boots level 0, and the badge's,
// which costs FP.
inline constexpr int32_t kPlainJumpMove = game::kFirstGearMoveBase;
inline constexpr int32_t kBadgeJumpMove = 0x21;
inline constexpr int8_t kBadgeJumpFpCost = 1, kBadgeJumpBpCost = 1;
// The moves' names, descriptions and the list's header, as the road's texts show them.
inline constexpr const char* kPlainJumpName = "Jump";
inline constexpr const char* kBadgeJumpName = "Stomp Jump";
inline constexpr const char* kPlainJumpDescription = "Jumps on an enemy.";
inline constexpr const char* kBadgeJumpDescription = "Stomps an enemy for 1 FP.";
inline constexpr const char* kMovesHeader = "Moves";

// The moves' and the badge's texts, and the header's at the id the moves list draws it
// from.
std::vector<MessageText> battle_move_texts();
// The badge, with its icon and the plain jump's entry's item with its own, in the item
// table.
void add_battle_move_items(ItemTable& items);
// The two moves' records in the move table.
void put_battle_moves(CartridgeWriter& writer);

}  // namespace guest::testing::road

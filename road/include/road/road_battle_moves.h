#pragma once

// The moves of the road's battles and the lists they show in: the player's jump, with the
// plain jump its boots give and a second jump that a badge the player wears adds, so that
// the jump command opens its list of moves rather than going straight to the target; the
// item command's list, whose first entry is the plain item use; and the road partner's
// moves, which its moves command lists. Their records in the move table (names,
// descriptions, costs, the jump command's category), the item command's first move in the
// battle menus' data, and the texts of the lists: the moves' names, descriptions and helps
// and the list's header. The badge and the item the lists' first entries take their icon
// from are rows of the road's items (road_messages.h).

#include <cstdint>
#include <vector>

#include "battle_actors/move_lists.h"
#include "guest/testing/cartridge_writer.h"
#include "guest/testing/message_table_writer.h"
#include "road/road_messages.h"
#include "road/road_partner.h"

namespace guest::testing::road {

// The badge the road's player wears in battle, which adds the second jump.
inline constexpr int32_t kRoadJumpBadge = 4;
// The jump list's moves: the plain jump at the player's boots level 0, and the badge's,
// which costs FP.
inline constexpr int32_t kPlainJumpMove = game::kFirstGearMoveBase;
inline constexpr int32_t kBadgeJumpMove = 0x21;
inline constexpr int8_t kBadgeJumpFpCost = 1, kBadgeJumpBpCost = 1;
// The item command list's first entry: the plain item use, the move the item popup
// commits when it opens without the list.
inline constexpr int32_t kItemUseMove = 52;
// The moves the road's partner lists at its level of 0: its first move at that level, and
// its second move.
inline constexpr int32_t kPartnerFirstMove = game::kPartnerFirstMoveBase + game::kPartnerMovesPerPartner * kRoadPartner;
inline constexpr int32_t kPartnerSecondMove = game::kPartnerMoveBase + game::kPartnerMovesPerPartner * kRoadPartner + 1;
inline constexpr int8_t kPartnerSecondMoveFpCost = 1;
// The partner's moves its lists show at that level, in their order.
inline constexpr int32_t kPartnerListedMoves[] = {kPartnerFirstMove, kPartnerSecondMove};
// The list's header, as the road's texts show it.
inline constexpr const char* kMovesHeader = "Moves";

// A move's name and description as the road's texts show them, and the message id of its
// help, which the pause menu's partner page shows.
ListEntryText battle_move_text(int32_t move);
int32_t battle_move_help_message(int32_t move);

// The moves' texts, and the header's at the id the moves list draws it from.
std::vector<MessageText> battle_move_texts();
// The moves' records in the move table, and the item command's first move.
void put_battle_moves(CartridgeWriter& writer);

}  // namespace guest::testing::road

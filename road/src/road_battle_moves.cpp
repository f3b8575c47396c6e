#include "road/road_battle_moves.h"
#include "road/road_memory_map.h"

#include <algorithm>
#include <iterator>

#include "battle_core/battle_menu_states.h"
#include "data/battle_menus.h"
#include "game_data/move_table.h"
#include "road/road_battle_hud.h"
#include "road/road_messages.h"
#include "road_scratch.h"

namespace guest::testing::road {

namespace {

// A move of the road's battles: its name, its description in the battle's lists and its
// help in the pause menu's, its costs, the battle command that lists it (its category)
// and whether its target choice opens an action hint.
struct RoadMove {
  int32_t id;
  const char* name;
  const char* description;
  const char* help;
  int8_t fp = 0, bp = 0;
  int8_t category = 0;
  bool hint = true;
};
// The partner's first move at its three levels, then its other three moves; none asks
// for an action hint.
constexpr int32_t kPartnerMoves = game::kPartnerMovesPerPartner;
constexpr int32_t kPartnerMovesFrom = game::kPartnerFirstMoveBase + game::kPartnerMovesPerPartner * kRoadPartner;
static_assert(kPartnerFirstMove == kPartnerMovesFrom && kPartnerSecondMove == kPartnerMovesFrom + 3);
constexpr RoadMove kMoves[] = {
    {kPlainJumpMove, "Jump", "Jumps on an enemy.", "Jump on an enemy.", 0, 0, game::kFirstGearCategory},
    {kBadgeJumpMove, "Stomp Jump", "Stomps an enemy for 1 FP.", "Stomp on an enemy.", kBadgeJumpFpCost,
     kBadgeJumpBpCost, game::kFirstGearCategory},
    {kItemUseMove, "Use Item", "Uses an item from the bag.", "Use an item."},
    {kPartnerMovesFrom, "Shell Dash", "Dashes into an enemy.", "Dash into an enemy.", 0, 0, 0, false},
    {kPartnerMovesFrom + 1, "Shell Dash", "Dashes into an enemy, harder.", "Dash into an enemy.", 0, 0, 0, false},
    {kPartnerMovesFrom + 2, "Shell Dash", "Dashes into an enemy, hardest.", "Dash into an enemy.", 0, 0, 0, false},
    {kPartnerMovesFrom + 3, "Dive", "Dives on an enemy from above.", "Dive on an enemy.", kPartnerSecondMoveFpCost, 0,
     0, false},
    {kPartnerMovesFrom + 4, "Spin Ward", "Spins to ward off the next hit.", "Ward off the next hit.", 0, 0, 0, false},
    {kPartnerMovesFrom + 5, "Rally", "Cheers the player on.", "Cheer the player on.", 0, 0, 0, false},
};
static_assert(std::size(kMoves) == 3 + kPartnerMoves);

// The road's battle texts: each move's name, description and help in the table's order.
constexpr uint16_t kBattleTexts = 3;
constexpr int32_t move_message(size_t row, size_t text) {
  return message_id(kBattleTexts, static_cast<uint16_t>(3 * row + text));
}
constexpr int32_t move_name_message(size_t row) { return move_message(row, 0); }
constexpr int32_t move_desc_message(size_t row) { return move_message(row, 1); }
constexpr int32_t move_help_message(size_t row) { return move_message(row, 2); }
// The battle menus' texts: the standard moves list's header, the one the list draws.
constexpr uint16_t kMovesHeaderIndex = 0x45;

}  // namespace

ListEntryText battle_move_text(int32_t move) {
  const auto m = std::ranges::find(kMoves, move, &RoadMove::id);
  return m != std::end(kMoves) ? ListEntryText{m->name, m->description} : ListEntryText{};
}

int32_t battle_move_help_message(int32_t move) {
  const auto m = std::ranges::find(kMoves, move, &RoadMove::id);
  return m != std::end(kMoves) ? move_help_message(static_cast<size_t>(m - std::begin(kMoves))) : 0;
}

std::vector<MessageText> battle_move_texts() {
  std::vector<MessageText> texts;
  for (size_t row = 0; row < std::size(kMoves); ++row) {
    texts.push_back({move_name_message(row), plain_text(kMoves[row].name)});
    texts.push_back({move_desc_message(row), plain_text(kMoves[row].description)});
    texts.push_back({move_help_message(row), plain_text(kMoves[row].help)});
  }
  texts.push_back({message_id(kBattleMenuTexts, kMovesHeaderIndex), plain_text(kMovesHeader)});
  return texts;
}

void put_battle_moves(CartridgeWriter& writer) {
  Scratch scratch;
  for (size_t row = 0; row < std::size(kMoves); ++row) {
    const RoadMove& m = kMoves[row];
    const game::MoveRecord record = game::move_table(scratch.rdram(), m.id);
    record.name_msg() = static_cast<uint32_t>(move_name_message(row));
    record.battle_desc_msg() = static_cast<uint32_t>(move_desc_message(row));
    record.help_msg() = static_cast<uint32_t>(move_help_message(row));
    record.category() = m.category;
    record.fp_cost() = m.fp;
    record.bp_cost() = m.bp;
    record.hint_popup() = m.hint ? 0 : -1;
    writer.put_section_data(0, record.address(), scratch.bytes(record.address(), record.address() + record.kSize));
  }
  writer.put_section_word(game::kBattleMenuSection.value, data::kItemCommandFirstMove,
                          static_cast<uint32_t>(kItemUseMove));
}

}  // namespace guest::testing::road

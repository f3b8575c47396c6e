#include "road/road_battle_moves.h"

#include <stdexcept>

#include "game_data/move_table.h"
#include "road/road_battle_hud.h"
#include "road_scratch.h"

namespace guest::testing::road {

namespace {

// The road's battle texts: each move's name and description, then the badge's.
constexpr int32_t kBattleTexts = 3;
constexpr int32_t kPlainJumpNameMessage = message_id(kBattleTexts, 0),
                  kPlainJumpDescMessage = message_id(kBattleTexts, 1),
                  kBadgeJumpNameMessage = message_id(kBattleTexts, 2),
                  kBadgeJumpDescMessage = message_id(kBattleTexts, 3), kBadgeNameMessage = message_id(kBattleTexts, 4),
                  kBadgeDescMessage = message_id(kBattleTexts, 5);
constexpr const char* kBadgeName = "Stomp Badge";
constexpr const char* kBadgeDescription = "Adds the Stomp Jump.";
// The battle menus' texts: the standard moves list's header, the one the list draws.
constexpr uint16_t kBattleMenuTexts = 0x1D, kMovesHeaderIndex = 0x45;

Bytes text(const char* glyphs) {
  Bytes codes = message_glyphs(glyphs);
  codes.push_back(kMessageEnd);
  return codes;
}

}  // namespace

std::vector<MessageText> battle_move_texts() {
  std::vector<MessageText> texts = {
      {kPlainJumpNameMessage, text(kPlainJumpName)}, {kPlainJumpDescMessage, text(kPlainJumpDescription)},
      {kBadgeJumpNameMessage, text(kBadgeJumpName)}, {kBadgeJumpDescMessage, text(kBadgeJumpDescription)},
      {kBadgeNameMessage, text(kBadgeName)},         {kBadgeDescMessage, text(kBadgeDescription)},
  };
  // A section's texts run from index 0 without a gap: the battle menus' texts before the
  // header are empty.
  for (uint16_t i = 0; i < kMovesHeaderIndex; ++i)
    texts.push_back({message_id(kBattleMenuTexts, i), Bytes{kMessageEnd}});
  texts.push_back({message_id(kBattleMenuTexts, kMovesHeaderIndex), text(kMovesHeader)});
  return texts;
}

void add_battle_move_items(ItemTable& items) {
  const int16_t plain_icon = static_cast<int16_t>(items.icons.size());
  items.icons.push_back({kPlainJumpIconScript, kPlainJumpIconScript});
  const int16_t badge_icon = static_cast<int16_t>(items.icons.size());
  items.icons.push_back({kBadgeJumpIconScript, kBadgeJumpIconScript});
  // The jump list's first entry names the item of every gear list's first entry as its
  // source: its icon is the plain jump's.
  const size_t base = game::kGearBaseBadge;
  if (items.items.size() <= base)
    items.items.resize(base + 1);
  items.items[base].icon = plain_icon;
  ItemDescription& badge = items.items.at(static_cast<size_t>(kRoadJumpBadge));
  badge.name_message = kBadgeNameMessage;
  badge.menu_description = kBadgeDescMessage;
  badge.description = kBadgeDescMessage;
  badge.icon = badge_icon;
  badge.type_flags = kItemKindBadge;
  badge.move_id = static_cast<uint8_t>(kBadgeJumpMove);
}

void put_battle_moves(CartridgeWriter& writer) {
  const struct {
    int32_t move, name, description;
    int8_t fp, bp;
  } moves[] = {{kPlainJumpMove, kPlainJumpNameMessage, kPlainJumpDescMessage, 0, 0},
               {kBadgeJumpMove, kBadgeJumpNameMessage, kBadgeJumpDescMessage, kBadgeJumpFpCost, kBadgeJumpBpCost}};
  Scratch scratch;
  for (const auto& m : moves) {
    const game::MoveRecord record = game::move_table(scratch.rdram(), m.move);
    record.name_msg() = static_cast<uint32_t>(m.name);
    record.battle_desc_msg() = static_cast<uint32_t>(m.description);
    record.category() = game::kFirstGearCategory;
    record.fp_cost() = m.fp;
    record.bp_cost() = m.bp;
    writer.put_section_data(0, record.address(), scratch.bytes(record.address(), record.address() + record.kSize));
  }
}

}  // namespace guest::testing::road

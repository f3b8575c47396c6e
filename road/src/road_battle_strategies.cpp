#include "road/road_battle_strategies.h"

#include <algorithm>
#include <iterator>

#include "battle_menus/player_menu.h"
#include "battle_menus/strategies_submenu.h"
#include "data/battle_menus.h"

namespace guest::testing::road {

namespace {

// A strategy of the road's lists: its kind, the battle menus' word that names its name,
// the message its name is at, and its description's, which the menus give it.
struct RoadStrategy {
  int8_t kind;
  addr_t name_word;
  uint16_t name_index;
  uint32_t description_message;
  const char* name;
  const char* description;
};
// The battle menus' texts, where the lists' title and the entries' descriptions are: the
// names follow the descriptions.
constexpr RoadStrategy kStrategies[] = {
    {game::menu_command::kChangeMember, data::kChangeName, 0xA4, game::kStrategyChangeDesc, "Change Member",
     "Sends another partner in."},
    {game::menu_command::kEndTurn, data::kEndTurnName, 0xA5, game::kStrategyEndTurnDesc, "End Turn",
     "Does nothing this turn."},
    {game::menu_command::kRunAway, data::kRunAwayName, 0xA6, game::kStrategyRunAwayDesc, "Run Away",
     "Tries to flee the battle."},
};

}  // namespace

ListEntryText battle_strategy_text(int8_t kind) {
  const auto s = std::ranges::find(kStrategies, kind, &RoadStrategy::kind);
  return s != std::end(kStrategies) ? ListEntryText{s->name, s->description} : ListEntryText{};
}

std::vector<MessageText> battle_strategy_texts() {
  std::vector<MessageText> texts = {{static_cast<int32_t>(game::kStratsTitleMessage), plain_text(kStrategiesTitle)}};
  for (const RoadStrategy& s : kStrategies) {
    texts.push_back({message_id(kBattleMenuTexts, s.name_index), plain_text(s.name)});
    texts.push_back({static_cast<int32_t>(s.description_message), plain_text(s.description)});
  }
  return texts;
}

void put_battle_strategies(CartridgeWriter& writer) {
  for (const RoadStrategy& s : kStrategies)
    writer.put_section_word(game::kBattleMenuSection.value, s.name_word,
                            static_cast<uint32_t>(message_id(kBattleMenuTexts, s.name_index)));
}

}  // namespace guest::testing::road

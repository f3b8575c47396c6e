#pragma once

// The texts, the message fonts and the items of the road's cartridge: what the road's NPC
// says, the road's items (one table: their names and descriptions, kinds and icons, the
// battle's badge and the item the lists' first entries take their icon from among them),
// the first strikes' banners, the battle's texts (road_battle_moves.h and
// road_battle_strategies.h), the partner's (road_partner.h) and the pause pages'
// (road_pause_pages.h), fonts 0 and 1 with a glyph for every printable character, the
// digits the battle menus draw their numbers with, and the item table with those items.

#include <cstdint>
#include <string_view>

#include "game_states/encounters.h"
#include "guest/testing/cartridge_writer.h"
#include "guest/testing/message_table_writer.h"

namespace guest::testing::road {

// The NPC's speech: a speech bubble that waits for a press, then closes.
inline constexpr int32_t kNpcSpeech = message_id(1, 0);
inline constexpr const char* kNpcSpeechText = "Welcome to the road!";
// The road's items by id: an item of the item list, a key item and a badge.
inline constexpr int32_t kRoadItem = 1, kRoadKeyItem = 2, kRoadBadge = 3;
// Font 0's glyphs: texel index 1 on the transparent index 0, in this colour in every
// palette; each glyph advances by its width.
inline constexpr uint16_t kGlyphColour = 0x2109;  // near black, opaque
inline constexpr uint8_t kGlyphAdvance = 9;
inline constexpr uint8_t kFontLineHeight = 16;

// The first strikes' banners, which the field shows while a battle begins: the player's,
// the partner's and the enemy's.
struct RoadText {
  int32_t id;
  const char* text;
};
inline constexpr RoadText kFirstStrikeBanners[] = {{game::kPlayerFirstStrikeMessage, "First Strike!"},
                                                   {game::kPartnerFirstStrikeMessage, "Partner First Strike!"},
                                                   {game::kEnemyFirstStrikeMessage, "Enemy First Strike!"}};

// The battle menus' texts, the section the menus' own texts are drawn from.
inline constexpr uint16_t kBattleMenuTexts = 0x1D;

// A text of one line of plain text.
Bytes plain_text(std::string_view line);

// A battle list's entry as the road's texts show it: its name and its description, both
// empty for an entry the road's lists do not show.
struct ListEntryText {
  std::string_view name, description;
};

// The message tables, the fonts, the numbers' digits and the item table.
void put_messages_and_items(CartridgeWriter& writer);

}  // namespace guest::testing::road

#pragma once

// The texts, the message font and the items of the road's cartridge: what the road's NPC
// says, the battle's move lists' header, the names and descriptions of the road's items,
// font 0 with a glyph for every printable character, and the item table with those items.

#include <cstdint>

#include "guest/testing/cartridge_writer.h"
#include "guest/testing/message_table_writer.h"

namespace guest::testing::road {

// The NPC's speech: a speech bubble that waits for a press, then closes.
inline constexpr int32_t kNpcSpeech = message_id(1, 0);
inline constexpr const char* kNpcSpeechText = "Welcome to the road!";
// The header of the battle's move lists (the player's moves and the partner's), which the
// battle menus draw over the list.
inline constexpr int32_t kMoveListHeader = message_id(0x1D, 0x45);
inline constexpr const char* kMoveListHeaderText = "Moves";
// The road's items by id: an item of the item list, a key item and a badge.
inline constexpr int32_t kRoadItem = 1, kRoadKeyItem = 2, kRoadBadge = 3;
// Font 0's glyphs: texel index 1 on the transparent index 0, in this colour in every
// palette; each glyph advances by its width.
inline constexpr uint16_t kGlyphColour = 0x2109;  // near black, opaque
inline constexpr uint8_t kGlyphAdvance = 9;
inline constexpr uint8_t kFontLineHeight = 16;

// The message tables, font 0 and the item table.
void put_messages_and_items(CartridgeWriter& writer);

}  // namespace guest::testing::road

#include "road/road_messages.h"
#include "road/road_memory_map.h"

#include <map>
#include <set>
#include <vector>

#include "data/boot_core.h"
#include "guest/testing/item_table_writer.h"
#include "guest/testing/message_font_writer.h"
#include "messages_items/number_text.h"
#include "road/road_battle_moves.h"
#include "road/road_battle_popups.h"
#include "road/road_battle_strategies.h"
#include "road/road_partner.h"
#include "road/road_pause_pages.h"
#include "road_scratch.h"

namespace guest::testing::road {

namespace {

constexpr uint16_t kGlyphs = 0x60;  // the glyphs of the printable characters, 0x20 to 0x7F
constexpr uint8_t kCell = 16;
constexpr uint8_t kFont1Cell = 8;
constexpr size_t kFont1PaletteColours = 64;

// A section's texts run from index 0 without a gap: the texts of a section that no road
// text names, below the ones that are, are empty.
void fill_gaps(std::vector<MessageText>& texts) {
  std::map<uint16_t, std::set<uint16_t>> named;
  for (const MessageText& t : texts)
    named[static_cast<uint16_t>(static_cast<uint32_t>(t.id) >> 16)].insert(static_cast<uint16_t>(t.id & 0xFFFF));
  for (const auto& [section, indices] : named) {
    for (uint16_t i = 0; i < *indices.rbegin(); ++i) {
      if (!indices.contains(i))
        texts.push_back({message_id(section, i), Bytes{kMessageEnd}});
    }
  }
}

Bytes ended(Bytes codes) {
  codes.push_back(kMessageEnd);
  return codes;
}

Bytes speech(const char* text) {
  Bytes codes = {0xFC, 0x01};  // a speech bubble
  const Bytes glyphs = message_glyphs(text);
  codes.insert(codes.end(), glyphs.begin(), glyphs.end());
  codes.push_back(0xF1);  // wait for a press
  return ended(codes);
}

// The road's items, one row each: its name and description with their texts' ids (none
// for an item the road shows no text of), its kinds, the move a badge adds, the HP it
// restores and the script of its icon (none: icon 0, which names no HUD script).
struct RoadItem {
  int32_t id;
  const char* name = nullptr;
  const char* description = nullptr;
  int32_t name_message = 0, description_message = 0;
  uint16_t kinds = 0;
  uint8_t move = 0;
  int8_t hp = 0;
  Region icon = Region::kNone;
};
constexpr int32_t item_text(uint16_t index) { return message_id(2, index); }
constexpr RoadItem kItems[] = {
    // An item of the item list, a key item and a badge, which the room's main script
    // gives the player so that the pause menu's pages have entries.
    {kRoadItem, "Nut", "Restores 5 HP.", item_text(0), item_text(3), kItemKindBattleUsable | kItemKindInventory, 0, 5},
    {kRoadKeyItem, "Gate Key", "Opens the gate.", item_text(1), item_text(4), kItemKindKey},
    {kRoadBadge, "Quake Badge", "Shakes the ground.", item_text(2), item_text(5), kItemKindBadge, 0x40},
    // The item the jump list's and the item command list's first entries name as their
    // source: their icon is the plain jump's.
    {.id = game::kGearBaseBadge, .icon = Region::kPlainJumpIconScript},
    // The badge the road's player wears in battle, which adds the badge's jump.
    {kRoadJumpBadge, "Stomp Badge", "Adds the Stomp Jump.", item_text(6), item_text(7), kItemKindBadge,
     static_cast<uint8_t>(kBadgeJumpMove), 0, Region::kBadgeJumpIconScript},
};

// The item table of the rows, each icon's script its own entry of the icon table, both
// whether the item may be chosen or not.
ItemTable item_table() {
  ItemTable items;
  items.icons = {ItemIcon{}};
  for (const RoadItem& item : kItems) {
    if (items.items.size() <= static_cast<size_t>(item.id))
      items.items.resize(static_cast<size_t>(item.id) + 1);
    ItemDescription& d = items.items[static_cast<size_t>(item.id)];
    d.name_message = item.name_message;
    d.menu_description = item.description_message;
    d.description = item.description_message;
    d.type_flags = item.kinds;
    d.move_id = item.move;
    d.hp = item.hp;
    if (item.icon != Region::kNone) {
      d.icon = static_cast<int16_t>(items.icons.size());
      items.icons.push_back({at(item.icon), at(item.icon)});
    }
  }
  return items;
}

// A glyph of `cell` x `cell` texels: a block of index 1 inside a one-texel transparent
// border, two texels a byte.
Bytes block_glyph(uint8_t cell) {
  Bytes glyph(cell * cell / 2, 0);
  for (uint32_t y = 1; y + 1 < cell; ++y) {
    for (uint32_t x = 1; x + 1 < cell; ++x)
      glyph[(y * cell + x) / 2] |= static_cast<uint8_t>(x % 2 == 0 ? 0x10 : 0x01);
  }
  return glyph;
}

// Each glyph the block.
MessageFontDescription block_font(uint8_t cell) {
  MessageFontDescription font;
  font.cell_width = cell;
  font.cell_height = cell;
  font.line_height = kFontLineHeight;
  font.glyph_count = kGlyphs;
  const Bytes rasters = repeated_texel(block_glyph(cell), kGlyphs);
  for (MessageFontMode& mode : font.modes) {
    mode.rasters = rasters;
    mode.widths = Bytes(kGlyphs, kGlyphAdvance);
    mode.fixed_advance = kGlyphAdvance;
  }
  // Palette p is the 16 colours from 8 p on: with colours that repeat every 8, every
  // palette is the same.
  for (uint32_t c = 0; c < 640; ++c)
    font.palette_colours.push_back(c % 8 == 0 ? 0 : kGlyphColour);
  return font;
}

// The numbers the battle menus draw (number style 1, their costs') in font 1's look:
// ten digit glyphs of its cell, advancing by it; and the base code's digit characters,
// through which a number becomes the digits drawn.
void put_number_style(CartridgeWriter& writer) {
  constexpr int32_t kMenuNumbers = 1;
  const char digits[] = "0123456789ABCDEF";
  writer.put_section_data(0, data::kDigitCharacters, Bytes(digits, digits + 16));
  const Bytes glyph = block_glyph(kFont1Cell);
  const Bytes glyphs = repeated_texel(glyph, 10);
  check_fits(Region::kNumberGlyphs, glyphs.size(), "the menus' number glyphs");
  writer.put_section_data(1, at(Region::kNumberGlyphs), glyphs);
  Scratch scratch;
  const game::NumberStyle style = game::number_style(scratch.rdram(), kMenuNumbers);
  style.glyph_base() = at(Region::kNumberGlyphs);
  style.glyph_bytes() = static_cast<uint8_t>(glyph.size());
  style.glyph_width() = kFont1Cell;
  style.glyph_height() = kFont1Cell;
  for (int32_t d = 0; d < 10; ++d)
    style.digit_advance(d) = kFont1Cell;
  style.fixed_advance() = kFont1Cell;
  writer.put_section_data(2, style.address(), scratch.bytes(style.address(), style.address() + style.kSize));
}

}  // namespace

Bytes plain_text(std::string_view line) { return ended(message_glyphs(line)); }

void put_messages_and_items(CartridgeWriter& writer) {
  std::vector<MessageText> texts = {
      {kNpcSpeech, speech(kNpcSpeechText)},
  };
  for (const RoadItem& item : kItems) {
    if (item.name != nullptr)
      texts.push_back({item.name_message, plain_text(item.name)});
    if (item.description != nullptr)
      texts.push_back({item.description_message, plain_text(item.description)});
  }
  for (const RoadText& banner : kFirstStrikeBanners)
    texts.push_back({banner.id, plain_text(banner.text)});
  for (const std::vector<MessageText>& more :
       {battle_move_texts(), battle_strategy_texts(), battle_popup_texts(), road_partner_texts(), pause_page_texts()})
    texts.insert(texts.end(), more.begin(), more.end());
  fill_gaps(texts);
  put_message_tables(writer, texts);
  // Font 1, which the file menu's texts and the battle menus' names and numbers are drawn
  // in, of the same blocks in smaller cells (and the 64 palette colours its font set
  // holds). Its rasters lie in font set 0's ranges, after font 0's: the message system
  // loads set 0 at its start-up and set 1 only on request, so that font 1's glyphs are in
  // memory wherever a text is drawn in it.
  MessageFontDescription font1 = block_font(kFont1Cell);
  font1.palette_colours.resize(kFont1PaletteColours);
  font1.raster_set = 0;
  const MessageFontDescription fonts[] = {block_font(kCell), font1};
  put_message_fonts(writer, fonts, at(Region::kFontRecords));
  put_number_style(writer);
  put_item_table(writer, item_table());
}

}  // namespace guest::testing::road

#include "road/road_messages.h"

#include <vector>

#include "guest/testing/item_table_writer.h"
#include "guest/testing/message_font_writer.h"

namespace guest::testing::road {

namespace {

// Where font 0's record, its modes and its width table lie in the resident data block:
// before the font table.
constexpr addr_t kFontRecords = 0x802EB3D0;
constexpr uint16_t kGlyphs = 0x60;  // the glyphs of the printable characters, 0x20 to 0x7F
constexpr uint8_t kCell = 16;
constexpr uint8_t kFont1Cell = 8;
constexpr size_t kFont1PaletteColours = 64;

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

constexpr int32_t item_name(int32_t item) { return message_id(2, static_cast<uint16_t>(item - 1)); }
constexpr int32_t item_description(int32_t item) { return message_id(2, static_cast<uint16_t>(item + 2)); }

// Each glyph a block of index 1 inside a one-texel transparent border, two texels a byte.
MessageFontDescription block_font(uint8_t cell) {
  MessageFontDescription font;
  font.cell_width = cell;
  font.cell_height = cell;
  font.line_height = kFontLineHeight;
  font.glyph_count = kGlyphs;
  Bytes glyph(cell * cell / 2, 0);
  for (uint32_t y = 1; y + 1 < cell; ++y) {
    for (uint32_t x = 1; x + 1 < cell; ++x)
      glyph[(y * cell + x) / 2] |= static_cast<uint8_t>(x % 2 == 0 ? 0x10 : 0x01);
  }
  const Bytes rasters = repeated_texel(glyph, kGlyphs);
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

}  // namespace

void put_messages_and_items(CartridgeWriter& writer) {
  std::vector<MessageText> texts = {
      {kNpcSpeech, speech(kNpcSpeechText)},
      {item_name(kRoadItem), ended(message_glyphs("Nut"))},
      {item_name(kRoadKeyItem), ended(message_glyphs("Gate Key"))},
      {item_name(kRoadBadge), ended(message_glyphs("Quake Badge"))},
      {item_description(kRoadItem), ended(message_glyphs("Restores 5 HP."))},
      {item_description(kRoadKeyItem), ended(message_glyphs("Opens the gate."))},
      {item_description(kRoadBadge), ended(message_glyphs("Shakes the ground."))},
  };
  // The battle menus' section: the move lists' header, the texts before it empty.
  for (int32_t id = kMoveListHeader & ~0xFFFF; id < kMoveListHeader; ++id)
    texts.push_back({id, ended({})});
  texts.push_back({kMoveListHeader, ended(message_glyphs(kMoveListHeaderText))});
  put_message_tables(writer, texts);
  // Font 1, which the file menu's texts are drawn in, of the same blocks in the smaller
  // cells its font set has room for (and the 64 palette colours it holds).
  MessageFontDescription font1 = block_font(kFont1Cell);
  font1.palette_colours.resize(kFont1PaletteColours);
  const MessageFontDescription fonts[] = {block_font(kCell), font1};
  put_message_fonts(writer, fonts, kFontRecords);
  // The icons name no HUD script yet: the cartridge holds none.
  ItemTable items;
  items.icons = {ItemIcon{}};
  items.items.resize(kRoadBadge + 1);
  const struct {
    int32_t item;
    uint16_t flags;
    uint8_t move;
  } kinds[] = {{kRoadItem, kItemKindBattleUsable | kItemKindInventory, 0},
               {kRoadKeyItem, kItemKindKey, 0},
               {kRoadBadge, kItemKindBadge, 0x40}};
  for (const auto& kind : kinds) {
    ItemDescription& d = items.items[static_cast<size_t>(kind.item)];
    d.name_message = item_name(kind.item);
    d.menu_description = item_description(kind.item);
    d.description = item_description(kind.item);
    d.type_flags = kind.flags;
    d.move_id = kind.move;
  }
  items.items[kRoadItem].hp = 5;
  put_item_table(writer, items);
}

}  // namespace guest::testing::road

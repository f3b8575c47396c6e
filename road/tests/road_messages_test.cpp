// The road's texts, font and speech, from the road's cartridge as the game brings them
// in: the NPC's speech measured and described by the game's message system in the
// road's font, and the game's own drawing of that speech, typed out to its wait, which
// calls only lists that end, loads the bubble's palette with its frame and fill colours,
// draws each of the bubble's quads with vertices whose texture coordinates span the tile
// the drawing loads for it, and draws every glyph of the text in the glyph colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "boot_core/heap.h"
#include "boot_core/rom_loader.h"
#include "data/messages_items.h"
#include "game_states/encounters.h"
#include "guest/resident_sections.h"
#include "guest/section_table.h"
#include "guest/testing/guest_test.h"
#include "guest/testing/message_drawing_writer.h"
#include "guest/testing/message_font_writer.h"
#include "message_box_fixture.h"
#include "messages_items/message_draw.h"
#include "messages_items/message_printer.h"
#include "messages_items/message_text.h"
#include "road/road_cartridge.h"
#include "road/road_messages.h"
#include "road/road_speech.h"
#include "system_library_testing/test_cartridge.h"

namespace game::testing {
namespace {

using guest::addr_t;
using guest::testing::Bytes;
using guest::testing::CartridgeWriter;
namespace road = guest::testing::road;

// Where the glyph descriptions are written.
constexpr addr_t kResults = 0x80610000;

Bytes guest_bytes(guest::Rdram rdram, addr_t at, size_t size) {
  Bytes out(size);
  for (size_t i = 0; i < size; ++i)
    out[i] = guest::load<uint8_t>(rdram, at + static_cast<addr_t>(i));
  return out;
}

// The message system's resident code over the test cartridge, with the game's heap.
class RoadFontTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);
    install_test_cartridge(rdram);
    general_heap_init(rdram);
  }

  // The image's nonzero bytes on the test cartridge (it reads 0 elsewhere).
  static void serve(const CartridgeWriter& writer) { put_cartridge_image(writer.image()); }
};

// The road's cartridge: the NPC's speech in font 0, measured and described by the game
// once its start-up has loaded the font.
TEST_F(RoadFontTest, TheRoadsNpcSpeaksInTheRoadsFont) {
  CartridgeWriter writer(road::kImageSize);
  writer.put(0, road::cartridge());
  serve(writer);
  load_rom_range(rdram, 0x10CC10, 0x10F1B0, 0x802EB3D0);
  msg_invalidate_font_set(rdram);
  msg_system_init(rdram);
  const MessagePrinter printer(rdram, msg_open_printer(rdram, road::kNpcSpeech, 0));
  ASSERT_NE(printer.address(), 0u);
  const Bytes glyphs = guest::testing::message_glyphs("Welcome to the road!");
  EXPECT_EQ(printer.measured_width(), glyphs.size() * road::kGlyphAdvance);
  EXPECT_EQ(printer.measured_lines(), 1);
  EXPECT_EQ(printer.measured_height(), road::kFontLineHeight);
  // Each glyph: texel index 1 inside a transparent border, and index 1 in the glyph
  // colour in every palette.
  const MessageGlyphInfo info(rdram, kResults);
  for (const uint8_t code : glyphs) {
    if (!is_glyph_code(code))
      continue;
    msg_describe_glyph(rdram, 0, 0, code, code % 40, info);
    const Bytes raster = guest_bytes(rdram, info.raster(), 128);
    EXPECT_EQ(raster[0], 0x00) << int{code};
    EXPECT_EQ(raster[8 * 8 + 4], 0x11) << int{code} << ": the middle of row 8";
    EXPECT_EQ(guest::load<uint16_t>(rdram, info.palette() + 2), road::kGlyphColour) << int{code};
    EXPECT_EQ(guest::load<uint16_t>(rdram, info.palette()), 0) << int{code};
  }
}

// What the drawing's list and every list it calls show.
struct Drawn {
  std::vector<std::string> faults;
  std::vector<addr_t> palettes;  // each colour table loaded
  struct Quad {
    addr_t vertices;
    uint32_t tile_size;  // the second word of tile 0's last size before the vertex load
  };
  std::vector<Quad> quads;
  int32_t rectangles = 0;
};

addr_t virtual_address(uint32_t address) { return address | 0x80000000u; }

// Walks `count` commands from `list` (count 0: up to its end, within `room` commands).
void walk(guest::Rdram rdram, addr_t list, size_t count, size_t room, Drawn& drawn) {
  uint32_t tile_size = 0;
  for (size_t n = 0; count == 0 || n < count; ++n) {
    if (count == 0 && n == room) {
      drawn.faults.push_back("the list at " + std::to_string(list) + " has no end within " + std::to_string(room) +
                             " commands");
      return;
    }
    const addr_t at = list + 8 * static_cast<addr_t>(n);
    const uint32_t w0 = guest::load<uint32_t>(rdram, at), w1 = guest::load<uint32_t>(rdram, at + 4);
    switch (w0 >> 24) {
      case 0xDF:
        return;
      case 0xDE:
        walk(rdram, virtual_address(w1), 0, 16, drawn);
        break;
      case 0xF0:
        break;
      case 0xFD:
        if ((w0 & 0x00FF0000) == 0x00100000)  // a 16-bit RGBA image: a colour table's
          drawn.palettes.push_back(virtual_address(w1));
        break;
      case 0xF2:
        if ((w1 >> 24 & 7) == 0)  // tile 0's
          tile_size = w1;
        break;
      case 0x01:
        drawn.quads.push_back({virtual_address(w1), tile_size});
        break;
      case 0xE4:
        drawn.rectangles += 1;
        break;
      default:
        break;
    }
  }
}

class MessageDrawingDataTest : public MessageBoxTest {
 protected:
  // The road's cartridge as the boot brings it in: the resident data block and the second
  // resident section's image; then the message system's start-up, which loads font 0.
  void load_road_cartridge() {
    put_cartridge_image(road::cartridge());
    load_rom_range(rdram, guest::testing::kResidentDataRom, guest::testing::kResidentDataEnd,
                   guest::testing::kResidentDataAddress);
    const guest::CodeSectionRow& section = guest::code_section_rows()[2];
    load_rom_range(rdram, section.rom, section.rom + section.size, section.address);
    msg_invalidate_font_set(rdram);
    msg_system_init(rdram);
  }
  uint16_t colour(addr_t palette, uint32_t index) const { return guest::load<uint16_t>(rdram, palette + 2 * index); }
};

TEST_F(MessageDrawingDataTest, TheRoadsSpeechIsDrawnFromTheCartridgesData) {
  load_road_cartridge();
  const MessagePrinter printer(rdram, msg_open_printer(rdram, road::kNpcSpeech, 0));
  ASSERT_TRUE(printer);
  // Frame by frame, as the frame step and the frame draw run them, until the text waits.
  for (int frame = 0; frame < 200 && printer.state() != kMessageWaiting; ++frame) {
    update_messages(rdram);
    clear_list();
    data::matrix_slot_count(rdram) = 0;
    msg_draw_all_printers(rdram);
  }
  ASSERT_EQ(printer.state(), kMessageWaiting);
  Drawn drawn;
  walk(rdram, kList, (data::display_list_head(rdram) - kList) / 8, 0, drawn);
  EXPECT_EQ(drawn.faults, std::vector<std::string>{});

  // The bubble's palette: clear, the frame, the fill.
  const addr_t box_palette = guest::testing::kMessageBoxPaletteTable + 32 * draw_state().frame_palette();
  ASSERT_NE(std::find(drawn.palettes.begin(), drawn.palettes.end(), box_palette), drawn.palettes.end());
  EXPECT_EQ(colour(box_palette, 0), 0);
  EXPECT_EQ(colour(box_palette, 1), road::kBubbleFrameColour);
  EXPECT_EQ(colour(box_palette, 2), road::kBubbleFillColour);

  // Each quad's texture coordinates run from 0 to the loaded tile's size (10.5 fixed
  // point), so that its art is drawn whole and once: the three of the bubble, and the
  // rewind arrow's, which the waiting text shows.
  std::set<addr_t> quads;
  for (const Drawn::Quad& quad : drawn.quads) {
    quads.insert(quad.vertices);
    const int32_t width = static_cast<int32_t>((quad.tile_size >> 14 & 0x3FF) + 1);
    const int32_t height = static_cast<int32_t>((quad.tile_size >> 2 & 0x3FF) + 1);
    int32_t s_low = 0x7FFF, s_high = -0x8000, t_low = 0x7FFF, t_high = -0x8000;
    for (addr_t v = quad.vertices; v < quad.vertices + 4 * guest::testing::kVertexBytes;
         v += guest::testing::kVertexBytes) {
      const int32_t s = guest::load<int16_t>(rdram, v + 8), t = guest::load<int16_t>(rdram, v + 10);
      s_low = std::min(s_low, s), s_high = std::max(s_high, s);
      t_low = std::min(t_low, t), t_high = std::max(t_high, t);
      EXPECT_EQ(guest::load<uint8_t>(rdram, v + 15), 0xFF) << "vertex at " << std::hex << v << " is clear";
    }
    EXPECT_EQ(s_low, 0) << std::hex << quad.vertices;
    EXPECT_EQ(t_low, 0) << std::hex << quad.vertices;
    EXPECT_EQ(s_high, 32 * width) << std::hex << quad.vertices;
    EXPECT_EQ(t_high, 32 * height) << std::hex << quad.vertices;
  }
  EXPECT_EQ(quads, (std::set<addr_t>{data::kBubbleLeftCap, data::kBubbleLeftCap + 64, data::kBubbleLeftCap + 128,
                                     data::kRewindArrowQuad}));

  // Every glyph of the text is a rectangle, in glyph palettes whose texel 1 is the
  // glyph colour.
  int32_t glyphs = 0;
  for (const uint8_t code : guest::testing::message_glyphs(road::kNpcSpeechText))
    glyphs += code < 0xF0 ? 1 : 0;
  EXPECT_EQ(drawn.rectangles, glyphs);
  int32_t glyph_palettes = 0;
  for (const addr_t palette : drawn.palettes) {
    if (palette >= data::kGlyphPalettes && palette < data::kGlyphPalettes + 0x500) {
      EXPECT_EQ(colour(palette, 1), road::kGlyphColour);
      glyph_palettes += 1;
    }
  }
  EXPECT_GT(glyph_palettes, 0);
}

// The first strikes' banners are texts of the road's cartridge: as a battle begins with
// a first strike, the field's banner shows each whole, a glyph rectangle for each of its
// glyphs, measured as its glyphs, however the heap block it is read into was left.
TEST_F(MessageDrawingDataTest, TheFirstStrikesBannersAreTheRoadsTexts) {
  load_road_cartridge();
  general_heap_init(rdram);
  const struct {
    uint8_t side, contact;
    int32_t banner;
  } strikes[] = {{1, kContactStomp, kPlayerFirstStrikeMessage},
                 {1, kContactHammer, kPlayerFirstStrikeMessage},
                 {1, kContactPartner, kPartnerFirstStrikeMessage},
                 {2, kContactStomp, kEnemyFirstStrikeMessage}};
  for (const auto& strike : strikes) {
    const auto text = std::ranges::find(road::kFirstStrikeBanners, strike.banner, &road::RoadText::id);
    ASSERT_NE(text, std::end(road::kFirstStrikeBanners));
    const Bytes glyphs = guest::testing::message_glyphs(text->text);
    // What the heap's blocks held before: glyphs, with no end among them.
    const addr_t stale = general_heap_alloc(rdram, 0x4000);
    ASSERT_NE(stale, 0u);
    for (addr_t a = stale; a < stale + 0x4000; ++a)
      guest::store<uint8_t>(rdram, a, 0x21);
    general_heap_free(rdram, stale);
    EXPECT_EQ(msg_measure_width(rdram, strike.banner, 0), static_cast<int32_t>(glyphs.size() * road::kGlyphAdvance))
        << text->text;

    const EncounterStatusRecord status = encounter_status(rdram);
    status.fade_visible() = 1;
    status.first_strike() = strike.side;
    status.contact_kind() = strike.contact;
    data::first_strike_banner_x(rdram) = 0;
    clear_list();
    data::matrix_slot_count(rdram) = 0;
    ::testing::internal::CaptureStderr();
    draw_first_strike_banner(rdram);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << text->text;
    Drawn drawn;
    walk(rdram, kList, (data::display_list_head(rdram) - kList) / 8, 0, drawn);
    EXPECT_EQ(drawn.faults, std::vector<std::string>{}) << text->text;
    EXPECT_EQ(drawn.rectangles, std::ranges::count_if(glyphs, [](uint8_t c) { return c < 0xF0; })) << text->text;
  }
}

}  // namespace
}  // namespace game::testing

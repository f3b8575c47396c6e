// The data message drawing reads, from the road's cartridge as the game's ROM loader
// brings it in: the game's own drawing of the road's speech, typed out to its wait, calls
// only lists that end, loads the bubble's palette with its frame and fill colours, draws
// each of the bubble's quads with vertices whose texture coordinates span the tile the
// drawing loads for it, and draws every glyph of the text in the glyph colour.
// Descriptions that do not fit are refused with their reason.

#include "guest/testing/message_drawing_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>

#include "boot_core/rom_loader.h"
#include "guest/section_table.h"
#include "guest/testing/message_font_writer.h"
#include "guest/testing/road_cartridge.h"
#include "guest/testing/road_messages.h"
#include "guest/testing/road_speech.h"
#include "message_box_fixture.h"
#include "messages_items/message_text.h"

namespace game::testing {
namespace {

using guest::addr_t;
using guest::testing::CartridgeWriter;
using guest::testing::MessageBoxArt;
namespace road = guest::testing::road;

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
    matrix_slot_count(rdram) = 0;
    msg_draw_all_printers(rdram);
  }
  ASSERT_EQ(printer.state(), kMessageWaiting);
  Drawn drawn;
  walk(rdram, kList, (display_list_head(rdram) - kList) / 8, 0, drawn);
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
  EXPECT_EQ(quads, (std::set<addr_t>{guest::testing::kBubbleQuads, guest::testing::kBubbleQuads + 64,
                                     guest::testing::kBubbleQuads + 128, guest::testing::kRewindArrowQuad}));

  // Every glyph of the text is a rectangle, in glyph palettes whose texel 1 is the
  // glyph colour.
  int32_t glyphs = 0;
  for (const uint8_t code : guest::testing::message_glyphs(road::kNpcSpeechText))
    glyphs += code < 0xF0 ? 1 : 0;
  EXPECT_EQ(drawn.rectangles, glyphs);
  int32_t glyph_palettes = 0;
  for (const addr_t palette : drawn.palettes) {
    if (palette >= kGlyphPalettes && palette < kGlyphPalettes + 0x500) {
      EXPECT_EQ(colour(palette, 1), road::kGlyphColour);
      glyph_palettes += 1;
    }
  }
  EXPECT_GT(glyph_palettes, 0);
}

TEST(MessageDrawingWriter, ArtThatDoesNotFitIsRefusedWithItsReason) {
  const struct {
    const char* name;
    std::function<void(MessageBoxArt&)> change;
    const char* reason;
  } cases[] = {
      {"a short left cap", [](MessageBoxArt& a) { a.bubble_left_cap.pop_back(); }, "left cap holds"},
      {"a long tail", [](MessageBoxArt& a) { a.bubble_tail.push_back(0); }, "tail holds"},
      {"seventeen palettes", [](MessageBoxArt& a) { a.box_palettes.resize(17 * 16); }, "box palettes"},
      {"a render state without its end", [](MessageBoxArt& a) { a.render_state.pop_back(); }, "end of a list"},
      {"a set-up list past its room",
       [](MessageBoxArt& a) { a.number_setup.insert(a.number_setup.begin(), 11, gbi::pipe_sync()); }, "room for"},
      {"a scale table past its room", [](MessageBoxArt& a) { a.popup_open_scales.resize(9); }, "opening scales"},
      {"spacing past the bubble's art", [](MessageBoxArt& a) { a.style_spacing.resize(23); }, "style spacing"},
  };
  for (const auto& c : cases) {
    MessageBoxArt art;
    art.render_state = art.number_setup = art.rewind_arrow_setup = guest::testing::message_text_render_state();
    c.change(art);
    CartridgeWriter writer(road::kImageSize);
    const guest::testing::Bytes before = writer.image();
    try {
      guest::testing::put_message_drawing_data(writer, art);
      ADD_FAILURE() << c.name << " was not refused";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << c.name << ": " << error.what();
    }
    EXPECT_EQ(writer.image(), before) << c.name << ": nothing is written";
  }
}

}  // namespace
}  // namespace game::testing

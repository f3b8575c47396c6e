// The tests' message tables and fonts, read back through the game's own message code:
// every text loaded by its id and measured, every glyph of every font described by the
// game's glyph description and measured by its advances once the message system has
// loaded the font's set. Malformed descriptions are refused with their reason.

#include "guest/testing/message_table_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <stdexcept>
#include <string>

#include "boot_core/heap.h"
#include "boot_core/rom_loader.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "guest/testing/message_font_writer.h"
#include "messages_items/message_draw.h"
#include "messages_items/message_printer.h"
#include "messages_items/message_text.h"
#include "system_library_testing/test_cartridge.h"

namespace game::testing {
namespace message_table_writer_test {
namespace {

using guest::addr_t;
using guest::testing::Bytes;
using guest::testing::CartridgeWriter;
using guest::testing::MessageFontDescription;
using guest::testing::MessageText;

constexpr size_t kImageSize = 0x2000000;
constexpr addr_t kOut = 0x80600000, kResults = 0x80610000;
// Where the tests' font records lie in the resident data block.
constexpr addr_t kFontRecords = 0x802EB3D0;

Bytes guest_bytes(guest::Rdram rdram, addr_t at, size_t size) {
  Bytes out(size);
  for (size_t i = 0; i < size; ++i)
    out[i] = guest::load<uint8_t>(rdram, at + static_cast<addr_t>(i));
  return out;
}

Bytes random_bytes(std::mt19937& random, size_t size) {
  Bytes out(size);
  for (uint8_t& b : out)
    b = static_cast<uint8_t>(random());
  return out;
}

// A text of glyphs and at most ten line breaks, ended.
Bytes sample_text(std::mt19937& random, size_t size) {
  Bytes codes;
  int32_t breaks = 0;
  while (codes.size() + 1 < size) {
    const bool line_break = breaks < 10 && random() % 8 == 0;
    codes.push_back(line_break ? 0xF0 : static_cast<uint8_t>(random() % 0xF0));
    breaks += line_break ? 1 : 0;
  }
  codes.push_back(0xFD);
  return codes;
}

// The lines of a text of glyphs and line breaks that hold a glyph.
int32_t lines_with_glyphs(const Bytes& codes) {
  int32_t lines = 0;
  bool glyph = false;
  for (const uint8_t c : codes) {
    if (c == 0xF0 || c == 0xFD) {
      lines += glyph ? 1 : 0;
      glyph = false;
    } else {
      glyph = true;
    }
  }
  return lines;
}

class MessageTablesTest : public guest::testing::GuestTest {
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

TEST_F(MessageTablesTest, TheGameLoadsAndMeasuresEveryTextByItsId) {
  std::mt19937 random(6421);
  // Sections 0, 3 and 29 with texts, 1 and 2 between them without; lengths from one code
  // to the game's 1024-byte limit.
  std::vector<MessageText> texts;
  const auto add = [&](uint16_t section, uint16_t index, size_t size) {
    texts.push_back({guest::testing::message_id(section, index), sample_text(random, size)});
  };
  add(0, 0, 1);
  add(0, 1, 40);
  for (uint16_t i = 0; i < 5; ++i)
    add(3, i, 1 + random() % 300);
  add(3, 5, guest::testing::kMessageTextLimit);
  for (uint16_t i = 0; i < 0x61; ++i)
    add(29, i, 1 + random() % 120);
  std::shuffle(texts.begin(), texts.end(), random);  // the description's order is not the table's
  CartridgeWriter writer(kImageSize);
  guest::testing::put_message_tables(writer, texts);
  serve(writer);
  for (const MessageText& text : texts) {
    guest::store<uint8_t>(rdram, kOut + static_cast<addr_t>(text.codes.size()), 0x5A);
    msg_load_text(rdram, text.id, kOut);
    EXPECT_EQ(guest_bytes(rdram, kOut, text.codes.size()), text.codes) << std::hex << text.id;
    EXPECT_EQ(guest::load<uint8_t>(rdram, kOut + static_cast<addr_t>(text.codes.size())), 0x5A)
        << std::hex << text.id << ": the load stops at the text's end";
  }
  // The measurement reads each text again by its id: its lines are the model's.
  for (const MessageText& text : texts) {
    if (text.id != 0) {  // id 0 is no message
      EXPECT_EQ(msg_count_lines(rdram, text.id), lines_with_glyphs(text.codes)) << std::hex << text.id;
    }
  }
  // A printer opened by id prints the text at that id.
  const MessageText& opened = texts.front().id != 0 ? texts.front() : texts.back();
  const MessagePrinter printer(rdram, msg_open_printer(rdram, opened.id, 0));
  ASSERT_NE(printer.address(), 0u);
  EXPECT_EQ(guest_bytes(rdram, printer.source(), opened.codes.size()), opened.codes);
}

TEST(MessageTablesWriter, PlainTextBecomesTheFontsGlyphCodes) {
  EXPECT_EQ(guest::testing::message_glyphs("Hi 1!\nz"), (Bytes{0x28, 0x49, 0xF8, 0x11, 0x01, 0xF0, 0x5A}));
  EXPECT_THROW(guest::testing::message_glyphs("tab\there"), std::invalid_argument);
  EXPECT_THROW(guest::testing::message_glyphs("\x7F"), std::invalid_argument);
}

TEST(MessageTablesWriter, MalformedDescriptionsAreRefusedWithTheirReason) {
  const Bytes ok = {0x10, 0xFD};
  const struct {
    const char* name;
    std::vector<MessageText> texts;
    const char* reason;
  } cases[] = {
      {"a negative id", {{-5, ok}}, "negative"},
      {"one id twice", {{0x10000, ok}, {0x10000, ok}}, "twice"},
      {"a gap among the indices", {{0x10000, ok}, {0x10002, ok}}, "gap"},
      {"an index past the section's reach", {{0x14000, ok}}, "0x4000"},
      {"no end code", {{0x10000, {0x10, 0x11}}}, "end code"},
      {"an empty text", {{0x10000, {}}}, "end code"},
      {"a text longer than the buffers", {{0x10000, Bytes(1025, 0xFD)}}, "1024"},
  };
  for (const auto& c : cases) {
    CartridgeWriter writer(0x1C00000);
    const Bytes before = writer.image();
    try {
      guest::testing::put_message_tables(writer, c.texts);
      ADD_FAILURE() << c.name << " was not refused";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << c.name << ": " << error.what();
    }
    EXPECT_EQ(writer.image(), before) << c.name << ": nothing is written";
  }
}

// Fonts 0 and 1, each mode with rasters of its own or shared, width tables of their own,
// shared or none, and palettes.
std::vector<MessageFontDescription> sample_fonts(std::mt19937& random) {
  std::vector<MessageFontDescription> fonts(2);
  MessageFontDescription& f0 = fonts[0];
  f0.cell_width = 16;
  f0.cell_height = 16;
  f0.line_height = 14;
  f0.glyph_count = 40;
  MessageFontDescription& f1 = fonts[1];
  f1.cell_width = 12;
  f1.cell_height = 14;
  f1.line_height = 17;
  f1.glyph_count = 20;
  for (MessageFontDescription* f : {&f0, &f1}) {
    const size_t raster_bytes = size_t{guest::testing::glyph_raster_bytes(*f)} * f->glyph_count;
    for (size_t m = 0; m < 4; ++m) {
      auto& mode = f->modes[m];
      mode.rasters = random_bytes(random, raster_bytes);
      mode.widths = random_bytes(random, f->glyph_count);
      mode.fixed_advance = static_cast<uint8_t>(5 + m + (f == &f1 ? 4 : 0));
      mode.baseline_offset = static_cast<int8_t>(static_cast<int>(m) - 2);
    }
  }
  f0.modes[2].rasters = f0.modes[0].rasters;
  f0.modes[2].widths = f0.modes[0].widths;
  f0.modes[1].widths.clear();
  f1.modes[3].rasters = f1.modes[1].rasters;
  f1.modes[0].widths.clear();
  for (int c = 0; c < 640; ++c)
    f0.palette_colours.push_back(static_cast<uint16_t>(random()));
  for (int c = 0; c < 64; ++c)
    f1.palette_colours.push_back(static_cast<uint16_t>(random()));
  return fonts;
}

class MessageFontsTest : public MessageTablesTest {
 protected:
  // A cartridge with the fonts, the boot's copy of the resident data block, then the
  // message system's start-up, which loads font set 0.
  void start_with_fonts(const std::vector<MessageFontDescription>& fonts) {
    CartridgeWriter writer(kImageSize);
    guest::testing::put_message_fonts(writer, fonts, kFontRecords);
    serve(writer);
    load_rom_range(rdram, guest::testing::kResidentDataRom, guest::testing::kResidentDataEnd,
                   guest::testing::kResidentDataAddress);
    msg_invalidate_font_set(rdram);
    msg_system_init(rdram);
  }
  // Every glyph of font f as the game describes and measures it.
  void expect_font(int32_t f, const MessageFontDescription& font) {
    const uint32_t glyph_bytes = guest::testing::glyph_raster_bytes(font);
    const MessageGlyphInfo info(rdram, kResults);
    for (int32_t m = 0; m < 4; ++m) {
      const guest::testing::MessageFontMode& mode = font.modes[static_cast<size_t>(m)];
      EXPECT_EQ(message_font(rdram, f).mode_entry(m).baseline_offset(), mode.baseline_offset) << f << "/" << m;
      for (int32_t c = 0; c < font.glyph_count; ++c) {
        msg_describe_glyph(rdram, f, m, c, 3, info);
        const Bytes raster(mode.rasters.begin() + c * glyph_bytes, mode.rasters.begin() + (c + 1) * glyph_bytes);
        ASSERT_EQ(guest_bytes(rdram, info.raster(), glyph_bytes), raster) << "font " << f << " mode " << m << " " << c;
        EXPECT_EQ(info.cell_width(), font.cell_width);
        EXPECT_EQ(info.cell_height(), font.cell_height);
        EXPECT_EQ(info.advance(), mode.fixed_advance) << f << "/" << m << "/" << c;
        const int32_t width = mode.widths.empty() ? mode.fixed_advance : mode.widths[static_cast<size_t>(c)];
        EXPECT_EQ(msg_raw_char_advance(rdram, c, f, m, 1.0f, 0, 1), width) << f << "/" << m << "/" << c;
      }
    }
    // Palette p: the 16 colours from 8 p on.
    for (const int32_t p : {0, 1, 3}) {
      msg_describe_glyph(rdram, f, 0, 0, p, info);
      Bytes colours;
      for (size_t c = 8 * static_cast<size_t>(p); c < 8 * static_cast<size_t>(p) + 16; ++c) {
        colours.push_back(static_cast<uint8_t>(font.palette_colours[c] >> 8));
        colours.push_back(static_cast<uint8_t>(font.palette_colours[c]));
      }
      EXPECT_EQ(guest_bytes(rdram, info.palette(), 32), colours) << "font " << f << " palette " << p;
    }
    // A text of two lines in the font: twice its line height.
    const Bytes text = {0xFF, 0x00, static_cast<uint8_t>(f), 0x01, 0xF0, 0x02, 0xFD};
    for (size_t i = 0; i < text.size(); ++i)
      guest::store<uint8_t>(rdram, kOut + static_cast<addr_t>(i), text[i]);
    get_msg_properties(rdram, static_cast<int32_t>(kOut), kResults + 0x20, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(guest::load<int32_t>(rdram, kResults + 0x20), 2 * font.line_height) << "font " << f;
  }
};

TEST_F(MessageFontsTest, TheMessageSystemLoadsEachFontsSetAndDescribesEveryGlyph) {
  std::mt19937 random(6422);
  const std::vector<MessageFontDescription> fonts = sample_fonts(random);
  start_with_fonts(fonts);
  expect_font(0, fonts[0]);
  msg_load_font_set(rdram, 1);
  expect_font(1, fonts[1]);
}

// Font 1 with its rasters in set 0's ranges, after font 0's: the start-up's load of set 0
// alone brings both fonts' glyphs in, each font's drawn in the palettes set 0 holds.
TEST_F(MessageFontsTest, AFontWhoseRastersLieInSetZerosRangesNeedsNoLoadOfItsOwnSet) {
  std::mt19937 random(6424);
  std::vector<MessageFontDescription> fonts = sample_fonts(random);
  fonts[1].raster_set = 0;
  start_with_fonts(fonts);
  expect_font(0, fonts[0]);
  MessageFontDescription font1 = fonts[1];
  font1.palette_colours = fonts[0].palette_colours;
  expect_font(1, font1);
}

TEST(MessageFontsWriter, MalformedDescriptionsAreRefusedWithTheirReason) {
  std::mt19937 random(6423);
  const std::vector<MessageFontDescription> good = sample_fonts(random);
  const struct {
    const char* name;
    std::function<void(std::vector<MessageFontDescription>&, addr_t&)> change;
    const char* reason;
  } cases[] = {
      {"a third font", [&](auto& f, addr_t&) { f.push_back(good[0]); }, "fonts 0 and 1"},
      {"a cell of half a byte", [](auto& f, addr_t&) { f[1].cell_width = 3, f[1].cell_height = 5; }, "whole number"},
      {"no glyphs", [](auto& f, addr_t&) { f[0].glyph_count = 0; }, "1 to 255"},
      {"rasters of another size", [](auto& f, addr_t&) { f[0].modes[3].rasters.pop_back(); }, "font 0 mode 3"},
      {"a short width table", [](auto& f, addr_t&) { f[1].modes[2].widths.pop_back(); }, "width table"},
      {"rasters past the set's ranges",
       [](auto& f, addr_t&) {
         for (auto& mode : f[1].modes)
           mode.rasters = Bytes(mode.rasters.size(), static_cast<uint8_t>(&mode - f[1].modes.data()));
       },
       "no room"},
      {"palettes past the set's", [](auto& f, addr_t&) { f[1].palette_colours.push_back(1); }, "palette colours"},
      {"a raster set that is no font set", [](auto& f, addr_t&) { f[1].raster_set = 2; }, "raster set 2"},
      // Font 0's four raster sets leave set 0 too little room for font 1's, which its own
      // set would hold.
      {"rasters past the room font 0 leaves in set 0",
       [](auto& f, addr_t&) {
         for (auto& mode : f[0].modes)
           mode.rasters = Bytes(mode.rasters.size(), static_cast<uint8_t>(&mode - f[0].modes.data()));
         f[1].raster_set = 0;
       },
       "font 1 mode 0"},
      {"records past the data block", [](auto&, addr_t& at) { at = 0x802ED900; }, "outside"},
      {"records before the data block", [](auto&, addr_t& at) { at = 0x802EB3CC; }, "outside"},
      {"records over the font table", [](auto&, addr_t& at) { at = 0x802EB580; }, "font table"},
      {"records at an odd address", [](auto&, addr_t& at) { at = kFontRecords + 2; }, "aligned"},
  };
  for (const auto& c : cases) {
    std::vector<MessageFontDescription> fonts = good;
    addr_t records = kFontRecords;
    c.change(fonts, records);
    CartridgeWriter writer(kImageSize);
    const Bytes before = writer.image();
    try {
      guest::testing::put_message_fonts(writer, fonts, records);
      ADD_FAILURE() << c.name << " was not refused";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << c.name << ": " << error.what();
    }
    EXPECT_EQ(writer.image(), before) << c.name << ": nothing is written";
  }
}

}  // namespace
}  // namespace message_table_writer_test
}  // namespace game::testing

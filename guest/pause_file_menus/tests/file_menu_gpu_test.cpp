// The file menu's drawing rendered by the renderer on the GPU: the screen shade behind a
// question and two lines of menu text drawn by the glyph code (one font loaded a block
// at a time, one a tile at a time, two palettes, a drop shadow), the pixels read back
// from guest memory and compared with the colours the palettes and the shade's blend
// give. The picture is written as file_menu_screen.png beside the test.

#include "data/pause_file_menus.h"
#include "file_menu_fixture.h"
#include "menu_gpu_screen.h"

namespace game::testing {
namespace file_menu_gpu_test {
namespace {

constexpr uint16_t kBackground = MenuScreen::kBackground;
constexpr guest::addr_t kFonts = 0x802EB5A8, kPalettes = 0x802F4560;
constexpr guest::addr_t kFontData = 0x80600000;
constexpr uint8_t kGlyphA = 10, kGlyphB = 11;
// Palette 0's glyph colour and palette 10's, RGBA 5-5-5-1.
constexpr uint16_t kYellow = 31 << 11 | 28 << 6 | 2 << 1 | 1, kCyan = 3 << 11 | 28 << 6 | 30 << 1 | 1;

class FileMenuGpuTest : public FileMenuTest {
 protected:
  void SetUp() override {
    FileMenuTest::SetUp();
    screen.SetUp(rdram);
    plant_fonts();
  }
  void TearDown() override {
    screen.TearDown();
    FileMenuTest::TearDown();
  }

  // Font 0: 16 x 12 glyphs, font 1: 10 x 12 glyphs; a glyph is a block of index 1 with a
  // transparent border of 2 texels, glyph B hollow in its middle columns.
  void plant_fonts() {
    const struct {
      uint8_t width;
      guest::addr_t record;
    } fonts[2] = {{16, kFontData}, {10, kFontData + 0x100}};
    for (int32_t f = 0; f < 2; ++f) {
      const uint8_t w = fonts[f].width;
      const guest::addr_t record = fonts[f].record, variants = record + 0x10, widths = record + 0x40;
      const guest::addr_t raster = kFontData + 0x1000 + 0x1000u * static_cast<uint32_t>(f);
      guest::store<uint32_t>(rdram, kFonts + 4u * static_cast<uint32_t>(f), record);
      guest::store<uint8_t>(rdram, record, w);
      guest::store<uint8_t>(rdram, record + 1, 12);
      guest::store<int16_t>(rdram, record + 4, static_cast<int16_t>(w * 12 / 2));
      guest::store<uint32_t>(rdram, record + 8, variants);
      for (int32_t v = 0; v < 4; ++v) {
        guest::store<uint32_t>(rdram, variants + 12u * static_cast<uint32_t>(v), raster);
        guest::store<uint32_t>(rdram, variants + 12u * static_cast<uint32_t>(v) + 4, widths);
        guest::store<uint8_t>(rdram, variants + 12u * static_cast<uint32_t>(v) + 8, 12);
      }
      for (uint32_t code = 0; code < 162; ++code)
        guest::store<uint8_t>(rdram, widths + code, static_cast<uint8_t>(w + 4));
      for (const uint8_t code : {kGlyphA, kGlyphB})
        for (int32_t y = 0; y < 12; ++y)
          for (int32_t x = 0; x < w; x += 2) {
            const auto texel = [&](int32_t tx) {
              const bool inside = tx >= 2 && tx < w - 2 && y >= 2 && y < 10;
              const bool hollow = code == kGlyphB && tx >= w / 2 - 1 && tx < w / 2 + 1;
              return inside && !hollow ? 1 : 0;
            };
            guest::store<uint8_t>(rdram,
                                  raster + code * static_cast<uint32_t>(w * 6) + static_cast<uint32_t>(y * w + x) / 2,
                                  static_cast<uint8_t>(texel(x) << 4 | texel(x + 1)));
          }
    }
    for (int32_t e = 0; e < 16; ++e) {
      guest::store<uint16_t>(rdram, kPalettes + 2u * static_cast<uint32_t>(e), e == 1 ? kYellow : 0);
      guest::store<uint16_t>(rdram, kPalettes + 160 + 2u * static_cast<uint32_t>(e), e == 1 ? kCyan : 0);
    }
    // The glyphs' set-up: one cycle, 16-bit palettes, point sampling, the texel's colour
    // and alpha, texels below the blend colour's alpha left out.
    const uint32_t setup[] = {0xE7000000, 0,          0xE3000A11, 0x00088CF0, 0xE200001C, 0x0F0A4000, 0xE2001E01,
                              0x00000001, 0xF9000000, 0x00000080, 0xFCFFFFFF, 0xFFFCF279, 0xDF000000, 0};
    for (uint32_t i = 0; i < std::size(setup); ++i)
      guest::store<uint32_t>(rdram, data::kGlyphSetupList + 4 * i, setup[i]);
    // Two strings in the message table: "AB" and "BA" with a palette code between.
    const guest::addr_t strings = kFontData + 0x3000;
    const uint8_t text0[] = {kGlyphA, kGlyphB, 0xFD};
    const uint8_t text1[] = {kGlyphB, 244, kGlyphA, 0xFD};
    for (uint32_t i = 0; i < 3; ++i)
      guest::store<uint8_t>(rdram, strings + i, text0[i]);
    for (uint32_t i = 0; i < 4; ++i)
      guest::store<uint8_t>(rdram, strings + 0x10 + i, text1[i]);
    data::filemenu_messages(rdram, 14) = strings;
    data::filemenu_messages(rdram, 15) = strings + 0x10;
  }

  void render() { screen.render(rdram, kList); }
  uint16_t pixel(uint32_t x, uint32_t y) const { return screen.pixel(x, y); }
  void write_png(const char* name) const { screen.write_png(name); }

  MenuScreen screen;
};

TEST_F(FileMenuGpuTest, TheShadeDarkensTheScreenAndTheGlyphsShowTheirPalettes) {
  // The shade over the right half only: the question window's shade at full cover,
  // clipped by the scissor the test sets first.
  data::display_list_head(rdram) = kList;
  gfx_append(rdram, gbi::set_scissor({0, 160 * 4, 0, 320 * 4, 240 * 4}));
  window_setup(rdram, 44, 0, 0, 320, 240, 0, 0, 0, -1);
  window_setup(rdram, 50, 100, 100, 69, 44, 0, 0, 0, 44);
  ui_windows(rdram, 50).update_frames() = 12;
  const guest::addr_t state = 0x80410000;
  for (uint32_t i = 0; i < 11; ++i)
    guest::store<uint32_t>(rdram, state + 4 * i, 0);
  filemenu_update_show_with_shade(rdram, 50, state, state + 4, state + 8, state + 12, state + 16, state + 20,
                                  state + 24, state + 28, state + 32, state + 36, state + 40);
  gfx_append(rdram, gbi::set_scissor({0, 0, 0, 320 * 4, 240 * 4}));
  // "AB" in font 0 (block loads) and palette 0 at (20, 40); "BA" in font 1 (tile loads)
  // and palette 10 at (20, 80), the A after a colour-variant code; "A" with a shadow.
  filemenu_draw_message(rdram, filemenu_get_menu_message(rdram, 14), 20, 40, 255, 0, 0);
  filemenu_draw_message(rdram, filemenu_get_menu_message(rdram, 15), 20, 82, 255, 10, 1);
  filemenu_draw_message(rdram, kGlyphA, 200, 40, 255, 0, 8);
  render();
  write_png("file_menu_screen.png");

  const Rgb background = channels(kBackground), yellow = channels(kYellow), cyan = channels(kCyan);
  // Glyph interiors: A at 22..33 x 42..49 (a 16-wide glyph, border 2), B at x + 20.
  for (uint32_t y = 43; y < 49; ++y) {
    for (uint32_t x = 23; x < 33; ++x)
      ASSERT_EQ(channels(pixel(x, y)), yellow) << x << "," << y;
    EXPECT_EQ(channels(pixel(20 + 20 + 7, y)), background) << "B's hollow";
    EXPECT_EQ(channels(pixel(20 + 20 + 4, y)), yellow);
    EXPECT_EQ(channels(pixel(21, y)), background) << "the transparent border";
  }
  // Font 1 (10 wide, advance 14) two pixels higher: B at 20, A at 34, from y 80.
  for (uint32_t y = 83; y < 88; ++y) {
    EXPECT_EQ(channels(pixel(23, y)), cyan) << y;
    EXPECT_EQ(channels(pixel(24, y)), background) << "B's hollow, " << y;
    for (uint32_t x = 37; x < 42; ++x)
      ASSERT_EQ(channels(pixel(x, y)), cyan) << x << "," << y;
  }
  // The shade: black at alpha 140 over the background on the right half only.
  for (const uint32_t x : {170u, 250u, 319u}) {
    const Rgb got = channels(pixel(x, 150));
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(got[static_cast<size_t>(c)], background[static_cast<size_t>(c)] * (255 - 140) / 255.0, 1.0) << x;
  }
  EXPECT_EQ(channels(pixel(100, 150)), background) << "left of the scissor";
  // The shadowed glyph: its own colour where it lies over the shade.
  EXPECT_EQ(channels(pixel(205, 45)), yellow);
}

}  // namespace
}  // namespace file_menu_gpu_test
}  // namespace game::testing

// The map, roster and partner pages' windows rendered by the renderer on the GPU: the map
// image seen through the viewport at a scroll, the roster's backdrop mirrored past its 128
// texels and the partner portraits sliding through their clip box, the pixels read back
// from guest memory and compared with the palette colours of the texels the scroll, the
// mirror and the slide select. The pictures are written as pause_map_screen.png,
// pause_roster_screen.png and pause_partner_screen.png beside the test.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

#include "data/pause_file_menus.h"
#include "menu_gpu_screen.h"
#include "pause_file_menus/pause_map.h"
#include "pause_file_menus/pause_partners.h"
#include "pause_file_menus/pause_roster.h"
#include "pause_pages_fixture.h"
#include "recomp/rdram.h"
#include "system_library/frame_buffers.h"
#include "textured_render_fixture.h"

namespace game::testing::pause_pages_gpu_test {

constexpr uint16_t kBackground = MenuScreen::kBackground;
constexpr guest::addr_t kPalette = 0x80640000, kTestViewport = 0x80641000;
constexpr int32_t kX = 20, kY = 40;

// Sixteen opaque colours apart from the background and from each other.
uint16_t colour(int32_t index) {
  const auto i = static_cast<uint16_t>(index);
  return static_cast<uint16_t>((2 * i + 1) << 11 | (31 - 2 * i) << 6 | (i * 7 % 31) << 1 | 1);
}

class PausePagesGpuTest : public pause_pages_fixture::PausePageTest {
 protected:
  void SetUp() override {
    PausePageTest::SetUp();
    screen.SetUp(rdram);
    // The menu's clipped rectangle as one texture rectangle (every corner here is on screen).
    replace_function(call::pause_draw_texrect.address, [](uint8_t* r, recomp_context* ctx) {
      using pause_pages_fixture::arg;
      gfx_append(r,
                 gbi::texture_rectangle({static_cast<uint8_t>(arg(r, ctx, 4)), static_cast<uint16_t>(arg(r, ctx, 0)),
                                         static_cast<uint16_t>(arg(r, ctx, 1)), static_cast<uint16_t>(arg(r, ctx, 2)),
                                         static_cast<uint16_t>(arg(r, ctx, 3))},
                                        {static_cast<int16_t>(arg(r, ctx, 5)), static_cast<int16_t>(arg(r, ctx, 6)),
                                         static_cast<int16_t>(arg(r, ctx, 7)), static_cast<int16_t>(arg(r, ctx, 8))}));
    });
    for (int32_t i = 0; i < 16; ++i)
      guest::store<uint16_t>(rdram, kPalette + 2u * static_cast<uint32_t>(i), colour(i));
    const uint16_t viewport[8] = {640, 480, 511, 0, 640, 480, 511, 0};
    for (uint32_t i = 0; i < 8; ++i)
      guest::store<uint16_t>(rdram, kTestViewport + 2 * i, viewport[i]);
  }
  void TearDown() override {
    screen.TearDown();
    PausePageTest::TearDown();
  }

  // A render-state list: one cycle, 16-bit palettes, point sampling, the texel's colour,
  // and the test's sixteen colours loaded as the palette.
  void render_state(guest::addr_t at) {
    const uint32_t words[] = {0xE7000000, 0,          0xE3000A11, 0x00088CF0, 0xE200001C, 0x0F0A4000,
                              0xE2001E01, 0x00000001, 0xF9000000, 0x00000080, 0xFCFFFFFF, 0xFFFCF279};
    guest::addr_t a = at;
    for (const uint32_t w : words) {
      guest::store<uint32_t>(rdram, a, w);
      a += 4;
    }
    const gbi::Command palette[] = {gbi::set_texture_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, 1, kPalette),
                                    gbi::set_tile({.tmem = 256, .tile = 7}),
                                    gbi::load_sync(),
                                    gbi::load_tlut({7, 0, 0, 15 << 2, 0}),
                                    gbi::pipe_sync(),
                                    gbi::end_list()};
    for (const gbi::Command& c : palette) {
      gfx_store(rdram, a, c);
      a += 8;
    }
  }
  void empty_list(guest::addr_t at) { gfx_store(rdram, at, gbi::end_list()); }

  void render() { screen.render(rdram, kList); }
  uint16_t pixel(int32_t x, int32_t y) const {
    return screen.pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
  }
  void write_png(const char* name) const { screen.write_png(name); }

  MenuScreen screen;
};

// The map's texel colour index: 8 x 8 squares in a pattern that repeats every 16 squares.
uint8_t map_index(int32_t x, int32_t y) { return static_cast<uint8_t>((x / 8 + 3 * (y / 8)) % 16); }
// The backdrop's: 16 x 11 blocks.
uint8_t backdrop_index(int32_t x, int32_t y) { return static_cast<uint8_t>((x / 16 + 5 * (y / 11)) % 16); }

TEST_F(PausePagesGpuTest, MapShowsTheImageAtItsScroll) {
  for (int32_t y = 0; y < 320; ++y)
    for (int32_t x = 0; x < 320; ++x)
      guest::store<uint8_t>(rdram, data::kPauseMapImage + static_cast<guest::addr_t>(y * 320 + x), map_index(x, y));
  render_state(data::kPauseMapImageRenderState);
  empty_list(data::kPauseMapMarkerRenderState);
  empty_list(data::kPauseMapArrowRenderState);
  data::pause_page_index(rdram) = kPauseMapPage;
  data::pause_map_scroll_x(rdram) = -30.0f;
  data::pause_map_scroll_y(rdram) = -100.0f;
  call::pause_map_draw_contents(rdram, 0, kX, kY, 288, 150, 255, 0);
  render();
  write_png("pause_map_screen.png");

  // Screen (x + 26 + c, y + 22 + r) shows map texel (c + 30, r + 100) for the 234 x 111 view.
  for (int32_t r = 0; r < 111; r += 3)
    for (int32_t c = 0; c < 234; c += 3)
      ASSERT_EQ(channels(pixel(kX + 26 + c, kY + 22 + r)), channels(colour(map_index(c + 30, r + 100))))
          << c << "," << r;
  EXPECT_EQ(channels(pixel(kX + 25, kY + 50)), channels(kBackground)) << "left of the view";
  EXPECT_EQ(channels(pixel(kX + 260, kY + 50)), channels(kBackground)) << "right of the view";
  EXPECT_EQ(channels(pixel(kX + 100, kY + 133)), channels(kBackground)) << "below the view";
}

TEST_F(PausePagesGpuTest, RosterBackdropMirrorsPastItsWidth) {
  for (int32_t y = 0; y < 110; ++y)
    for (int32_t x = 0; x < 128; x += 2)
      guest::store<uint8_t>(rdram, data::kPauseRosterBackdrop + static_cast<guest::addr_t>(y * 64 + x / 2),
                            static_cast<uint8_t>(backdrop_index(x, y) << 4 | backdrop_index(x + 1, y)));
  render_state(data::kPauseRosterRenderState);
  for (uint32_t i = 0; i < 8; ++i)
    guest::store<uint16_t>(rdram, data::kPauseRosterViewport + 2 * i,
                           guest::load<uint16_t>(rdram, kTestViewport + 2 * i));
  call::pause_collection_draw_contents(rdram, page(), kX, kY, 290, 150, 255, 0);
  render();
  write_png("pause_roster_screen.png");

  // Column c of the 256-pixel area shows texel c, and past 128 texel 255 - c.
  for (int32_t r = 0; r < 110; r += 3)
    for (int32_t c = 0; c < 256; c += 3) {
      const int32_t texel = c < 128 ? c : 255 - c;
      ASSERT_EQ(channels(pixel(kX + 15 + c, kY + 22 + r)), channels(colour(backdrop_index(texel, r)))) << c << "," << r;
    }
  EXPECT_EQ(channels(pixel(kX + 14, kY + 60)), channels(kBackground));
  EXPECT_EQ(channels(pixel(kX + 100, kY + 132)), channels(kBackground));
}

TEST_F(PausePagesGpuTest, PartnerPortraitsSlideThroughTheirClipBox) {
  // Two portraits of 150 x 106 texels, each with its own 256-colour palette (the second
  // one's colours in reverse order).
  constexpr guest::addr_t kImages[2] = {0x80650000, 0x80658000}, kPalettes[2] = {0x80660000, 0x80660200};
  for (int32_t p = 0; p < 2; ++p) {
    data::pause_partner_portrait_images(rdram, p) = kImages[p];
    data::pause_partner_portrait_buffers(rdram, p) = kPalettes[p];
    for (int32_t i = 0; i < 256; ++i)
      guest::store<uint16_t>(rdram, kPalettes[p] + 2u * static_cast<uint32_t>(i),
                             colour(p == 0 ? i % 16 : 15 - i % 16));
    for (int32_t y = 0; y < 106; ++y)
      for (int32_t x = 0; x < 150; ++x)
        guest::store<uint8_t>(rdram, kImages[p] + static_cast<guest::addr_t>(y * 150 + x), map_index(x, y));
  }
  render_state(data::kPausePartnerPortraitRenderState);
  for (uint32_t i = 0; i < 8; ++i)
    guest::store<uint16_t>(rdram, data::kPausePartnerViewport + 2 * i,
                           guest::load<uint16_t>(rdram, kTestViewport + 2 * i));
  replace_function(call::pause_partners_load_portraits.address, [](uint8_t*, recomp_context*) {});
  data::pause_partner_count(rdram) = 2;
  data::pause_partner_slots(rdram, 0) = 0;
  data::pause_partner_slots(rdram, 1) = 3;
  data::pause_partner_portrait_scale(rdram) = 0.01;
  // 45 degrees of a two-partner carousel: a quarter step, the strip 37 pixels to the left.
  data::pause_partner_angle(rdram) = 45.0f;
  call::pause_partners_draw_contents(rdram, 0, kX, kY, 280, 140, 255, 0);
  render();
  write_png("pause_partner_screen.png");

  const int32_t left = kX + 130 - 37;
  for (int32_t r = 0; r < 104; r += 3)
    for (int32_t sx = kX + 130; sx < kX + 279; sx += 3) {
      const int32_t p = (sx - left) / 150, c = (sx - left) % 150;
      const uint8_t index = map_index(c, r);
      ASSERT_EQ(channels(pixel(sx, kY + 24 + r)), channels(colour(p == 0 ? index : 15 - index))) << sx << "," << r;
    }
  EXPECT_EQ(channels(pixel(kX + 129, kY + 60)), channels(kBackground)) << "left of the clip box";
  EXPECT_EQ(channels(pixel(kX + 281, kY + 60)), channels(kBackground)) << "right of the clip box";
}

}  // namespace game::testing::pause_pages_gpu_test

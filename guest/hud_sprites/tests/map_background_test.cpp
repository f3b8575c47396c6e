// The map background: its strips against command words written from the command
// layouts, the scroll offset from the camera with its hysteresis, the recoloured palette
// for blend, tint and fog, and the wave switch.

#include <gtest/gtest.h>

#include <vector>

#include "calls/entities_models.h"
#include "game_data/models.h"
#include "hud_sprites/map_background.h"
#include "script_interpreter/background.h"
#include "sprite_fixture.h"

namespace game {
namespace map_background_test {
namespace {

using gbi::Command;
using testing::SpriteTest;

// The regions must not overlap: the image takes 296 * 100 = 29600 bytes of the 65536 before the
// palette, and the palette's 256 two-byte colours end 0x200 bytes in, below the tint mode byte.
constexpr guest::addr_t kPixels = 0x80630000, kPalette = 0x80640000, kTintMode = 0x80640400;

// What the model colour routines report.
struct Colors {
  int32_t fog_on = 0;
  uint32_t fog[4] = {};
  // Red, green, blue and then the amount of the blend, where 0 leaves the palette's colours alone.
  uint8_t blend[4] = {};
  // Three factors followed by three amounts to add; 255 and 0 are the values that change nothing.
  uint8_t tint[6] = {255, 255, 255, 0, 0, 0};
};
// The replacements below are plain functions that receive only memory and registers, so they
// cannot reach the fixture and share this static object instead. It outlives a test, which is why
// SetUp() resets it.
Colors& colors() {
  static Colors c;
  return c;
}
void fake_fog_active(uint8_t*, recomp_context* ctx) { ctx->r2 = static_cast<uint32_t>(colors().fog_on); }
void fake_fog_color(uint8_t* rdram, recomp_context* ctx) {
  const uint32_t out[4] = {static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5),
                           static_cast<uint32_t>(ctx->r6), static_cast<uint32_t>(ctx->r7)};
  for (int i = 0; i < 4; ++i)
    guest::store<uint32_t>(rdram, out[i], colors().fog[i]);
}
// Takes four output pointers in r4 to r7 like the fog routine, but stores bytes where that one
// stores words.
void fake_blend(uint8_t* rdram, recomp_context* ctx) {
  const uint32_t out[4] = {static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5),
                           static_cast<uint32_t>(ctx->r6), static_cast<uint32_t>(ctx->r7)};
  for (int i = 0; i < 4; ++i)
    guest::store<uint8_t>(rdram, out[i], colors().blend[i]);
}
void fake_tint(uint8_t* rdram, recomp_context* ctx) {
  // Only four arguments travel in registers. The fifth and sixth pointers lie at sp + 16 and sp +
  // 20, after the 16 bytes the calling convention reserves for the first four.
  const uint32_t sp = static_cast<uint32_t>(ctx->r29);
  const uint32_t out[6] = {static_cast<uint32_t>(ctx->r4),        static_cast<uint32_t>(ctx->r5),
                           static_cast<uint32_t>(ctx->r6),        static_cast<uint32_t>(ctx->r7),
                           guest::load<uint32_t>(rdram, sp + 16), guest::load<uint32_t>(rdram, sp + 20)};
  for (int i = 0; i < 6; ++i)
    guest::store<uint8_t>(rdram, out[i], colors().tint[i]);
}

class MapBackgroundTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    colors() = Colors{};
    recomp::overlays::replace_function(call::fog_active.address, fake_fog_active);
    recomp::overlays::replace_function(call::fog_color_read.address, fake_fog_color);
    recomp::overlays::replace_function(call::get_model_blend_color.address, fake_blend);
    recomp::overlays::replace_function(call::get_model_tint_color_b.address, fake_tint);
    data::current_model_byte(rdram) = kTintMode;
    guest::store<uint8_t>(rdram, kTintMode, 0);
    status.background_flags() = 1;
    status.background_x() = 12;
    status.background_y() = 20;
    status.background_width() = 296;
    status.background_height() = 100;
    status.background_pixels() = kPixels;
    status.background_palette() = kPalette;
    data::background_row_offset(rdram) = 0;
    data::background_last_scroll(rdram) = 0.0f;
    data::background_wave_enabled(rdram) = 0;
    data::background_wave_phase(rdram) = 0.0f;
    // With no screen offset the scroll depends on the heading alone: -45 degrees gives half the
    // width of 296, so the image wraps in the middle.
    const CameraRecord camera = cameras(rdram, 0);
    camera.mode_yaw() = -45.0f;
    camera.look_at().set(0.0f, 0.0f, 0.0f);
    camera.screen_offset() = 0.0f;
  }
};

TEST_F(MapBackgroundTest, StripsOfTwoRectanglesWrapTheImage) {
  appendGfx_background_texture(rdram);
  EXPECT_EQ(status.background_scroll(), 148);
  const std::vector<Command> list = appended();
  // A strip has at most 6 lines because the palette is loaded into the upper half of the 4096-byte
  // texture memory: 6 * 296 = 1776 bytes fit in the lower 2048, while 7 * 296 = 2072 would not.
  ASSERT_EQ(list.size(), 14u + 17u * 13u);  // 16 strips of 6 lines and one of 4
  const std::vector<Command> setup = {{0xE7000000, 0},          {0xE3000A01, 0x00200000}, {0xE3000C00, 0},
                                      {0xE3001001, 0x00008000}, {0xFCFFFFFF, 0xFFFCF87C}, {0xE200001C, 0},
                                      {0xE3001201, 0},          {0xE7000000, 0},          {0xFD100000, kPalette},
                                      {0xE8000000, 0},          {0xF5000100, 0x07000000}, {0xE6000000, 0},
                                      {0xF0000000, 0x073FC000}, {0xE7000000, 0}};
  for (size_t i = 0; i < setup.size(); ++i)
    EXPECT_EQ(list[i], setup[i]) << i;
  // Strip 1: rows 6 to 11 at y 26 to 31; the first rectangle x 12 to 159 from s = 148,
  // the second x 160 to 307 from s = 0.
  const std::vector<Command> strip1 = {
      {0xFD480127, kPixels + 6 * 296}, {0xF5484A00, 0x07000000}, {0xE6000000, 0},
      {0xF4000000, 0x0749C014},        {0xE7000000, 0},          {0xF5484A00, 0},
      {0xF2000000, 0x0049C014},        {0xE427C07C, 0x00030068}, {0xE1000000, 0x12800000},
      {0xF1000000, 0x10000400},        {0xE44CC07C, 0x00280068}, {0xE1000000, 0},
      {0xF1000000, 0x10000400}};
  // Rectangle corners are in quarter pixels with the far edge included: 0x27C is 636, or x 159,
  // and 0x07C is y 31. s is in 1/32 texel, so 0x1280 is 148. The step 0x1000 is 4 texels, since
  // copy mode writes four pixels per cycle.
  for (size_t i = 0; i < strip1.size(); ++i)
    EXPECT_EQ(list[14 + 13 + i], strip1[i]) << i;
  // The last strip loads 4 lines: rows 96 to 99 at y 116 to 119.
  const size_t last = 14 + 16 * 13;
  EXPECT_EQ(list[last].w1, kPixels + 96 * 296);
  // The far row is stored as 3 * 4 = 0x0C, against 0x14 for the 6 lines of a full strip.
  EXPECT_EQ(list[last + 3], (Command{0xF4000000, 0x0749C00C}));
  EXPECT_EQ(list[last + 6], (Command{0xF2000000, 0x0049C00C}));
  EXPECT_EQ(list[last + 7], (Command{0xE427C1DC, 0x000301D0}));
}

TEST_F(MapBackgroundTest, ScrollFollowsTheHeadingWithHysteresis) {
  const struct {
    float heading, last;
    int32_t offset;
    float stored;
  } cases[] = {
      {-45.0f, 0.0f, 148, 148.0f},
      {-90.0f, 0.0f, 0, 296.0f},
      {-45.0f, 147.8f, 147, 147.8f},  // within 0.3 of the stored value: it stays
      {-45.0f, 147.6f, 148, 148.0f},
  };
  // A heading of -90 gives a scroll of 296, a full width: it is stored as it is, but the offset
  // wraps to 0. In the third case 148 is only 0.2 from 147.8, so the old value stays and is cut to
  // 147; in the fourth the gap is 0.4 and 148 is taken.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last);
    data::display_list_head(rdram) = kList;
    cameras(rdram, 0).mode_yaw() = c.heading;
    data::background_last_scroll(rdram) = c.last;
    appendGfx_background_texture(rdram);
    EXPECT_EQ(status.background_scroll(), c.offset);
    EXPECT_EQ(data::background_last_scroll(rdram), c.stored);
  }
}

TEST_F(MapBackgroundTest, PaletteIsRecolouredForBlendTintAndFog) {
  guest::store<uint16_t>(rdram, kPalette, 0x7FFF);
  guest::store<uint16_t>(rdram, kPalette + 2, 0xFFFF);
  // Rewinds the list so that appended()[8], the palette address, belongs to this run. The colours
  // returned come from the recoloured buffer even when the list uses the record's own palette.
  const auto run = [&] {
    data::display_list_head(rdram) = kList;
    appendGfx_background_texture(rdram);
    return std::vector<uint16_t>{data::background_tinted_palette(rdram, 0), data::background_tinted_palette(rdram, 1)};
  };
  colors().blend[0] = 255;
  colors().blend[3] = 128;
  // Entry 0 holds 15, 31, 31 in five bits per channel. About half way to pure red, red rises to 23
  // and green and blue fall to 16, which packs to 0xBC21 with the alpha bit.
  EXPECT_EQ(run()[0], 0xBC21);
  EXPECT_EQ(appended()[8], (Command{0xFD100000, data::background_tinted_palette.address}));
  colors().blend[3] = 255;
  // At the full amount both entries are black with only the alpha bit set, although the blend
  // colour is still red.
  EXPECT_EQ(run(), (std::vector<uint16_t>{1, 1}));
  guest::store<uint8_t>(rdram, kTintMode, 2);
  colors().tint[0] = colors().tint[1] = colors().tint[2] = 128;
  colors().tint[3] = 16;
  // Mode 2 uses the tint and not the blend, whose amount is still 255. White is halved from 31 to
  // 15 per channel, and the 16 added to red is 2 in five-bit steps: 17, 15, 15.
  EXPECT_EQ(run()[1], 0x8BDF);
  // Fog and tint together keep the flag as it was; neutral colours clear it.
  colors().fog_on = 1;
  status.background_flags() = 1;
  run();
  EXPECT_EQ(status.background_flags(), 1);
  colors().fog_on = 0;
  colors().tint[0] = colors().tint[1] = colors().tint[2] = 255;
  colors().tint[3] = 0;
  // Starts with bit 2 set, so that clearing it is visible; the list then goes back to the record's
  // palette.
  status.background_flags() = 3;
  run();
  EXPECT_EQ(status.background_flags(), 1);
  EXPECT_EQ(appended()[8], (Command{0xFD100000, kPalette}));
  // Fog alone with fog amount 0: the record's palette with every alpha bit set.
  guest::store<uint8_t>(rdram, kTintMode, 0);
  colors().blend[3] = 0;
  colors().fog_on = 1;
  status.background_status() = 0;
  guest::store<uint16_t>(rdram, kPalette, 0x1234);
  EXPECT_EQ(run()[0], 0x1235);
  // Fog alone sets bit 2 again, on top of the 1 left by the run before.
  EXPECT_EQ(status.background_flags(), 3);
}

TEST_F(MapBackgroundTest, WaveSwitchAndWavyStrips) {
  background_wave_on(rdram);
  EXPECT_EQ(data::background_wave_enabled(rdram), 1);
  // Five lines fit in one strip, which keeps the list down to the setup and 13 commands.
  status.background_height() = 5;
  appendGfx_background_texture(rdram);
  const std::vector<Command> list = appended();
  ASSERT_EQ(list.size(), 14u + 13u);  // one strip of 5 lines
  EXPECT_EQ(list[14 + 3], (Command{0xF4000000, 0x0749C010}));
  EXPECT_FLOAT_EQ(data::background_wave_phase(rdram), 0.10471967f);
  // h = trunc(2 (3 sin(0.1047) + 148)) = 296: the first rectangle ends at x 12 + 148 - 1
  // and the second starts at 12 + 148, as without the wave.
  EXPECT_EQ(list[14 + 7].w0, 0xE4000000u | (12 * 4 + 2 * 296 - 4) << 12 | 24 * 4);
  // The first s is the width less h / 2, in 1/32 texel: 9472 - 4736 = 4736, or texel 148.
  EXPECT_EQ(list[14 + 8].w1, static_cast<uint32_t>(296 * 32 - 296 * 16) << 16);
  background_wave_disable(rdram);
  EXPECT_EQ(data::background_wave_enabled(rdram), 0);
  // A width of 0 draws nothing.
  data::display_list_head(rdram) = kList;
  // Not even the setup commands are written in this case.
  status.background_width() = 0;
  appendGfx_background_texture(rdram);
  EXPECT_TRUE(appended().empty());
}

}  // namespace
}  // namespace map_background_test
}  // namespace game

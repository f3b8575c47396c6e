// A sprite quad drawn by the sprite code and rendered by the renderer on the GPU, its
// pixels read back from guest memory and compared with colours worked out from the
// shading rule: the shaded draw renders the lit palette into the shading palette buffer
// and loads it back as the quad's second palette; the plain draw is the control.

#include <gtest/gtest.h>

#include <algorithm>

#include "sprite_gpu_fixture.h"

namespace game {
namespace sprite_gpu_test {
namespace {

using testing::channels;
using testing::Rgb;

// Palette entries: index 1 the left half of the raster, index 2 the right half; the
// others only steer the lit palette (their alpha bit picks the colour).
uint16_t palette_entry(int e) {
  const Rgb colours[] = {{0, 0, 0}, {31, 16, 4}, {4, 31, 20}};
  const Rgb c = e < 3 ? colours[e] : Rgb{e, 2 * e % 32, 31 - e};
  const int alpha = e == 1 || e == 2 || e % 3 == 1 ? 1 : 0;
  return static_cast<uint16_t>(c[0] << 11 | c[1] << 6 | c[2] << 1 | alpha);
}
int widen(int c5) { return c5 << 3 | c5 >> 2; }
uint16_t encode(const Rgb& eight_bit, int alpha) {
  return static_cast<uint16_t>((eight_bit[0] >> 3) << 11 | (eight_bit[1] >> 3) << 6 | (eight_bit[2] >> 3) << 1 | alpha);
}

class SpriteGpuTest : public testing::SpriteGpuFixture {
 protected:
  void SetUp() override {
    SpriteGpuFixture::SetUp();
    palette = place(32);
    for (int e = 0; e < 16; ++e)
      guest::store<uint16_t>(rdram, palette + 2u * static_cast<uint32_t>(e), palette_entry(e));
  }

  void draw(bool shaded) {
    shading_profile_current(rdram).flags() = shaded ? ShadingProfile::kShaded : 0;
    render_frame([&] { draw_quad(palette); });
  }

  guest::addr_t palette = 0;
};

TEST_F(SpriteGpuTest, ThePlainQuadShowsThePaletteColours) {
  draw(false);
  each_inside_pixel([&](uint32_t x, uint32_t y, int index) {
    ASSERT_EQ(channels(frame_pixel(x, y)), channels(palette_entry(index))) << x << "," << y;
  });
  EXPECT_EQ(frame_pixel(60, 30), kBackground | 1) << "outside the quad the frame keeps its fill";
  EXPECT_EQ(frame_pixel(160, 140), kBackground | 1);
}

// One light along +x, without falloff, in the default profile (ambient 50, strength 10):
// it falls on the second side, so the light colour handed to the shading is the ambient
// (50, 50, 50) and the ambient-side colour the ambient plus the light's (100, 50, 20).
class SpriteGpuShadingTest : public SpriteGpuTest {
 protected:
  void SetUp() override {
    SpriteGpuTest::SetUp();
    sprite_shading_set_light(rdram, 0, 0x01, -10.0f, 0.0f, 0.0f, 100, 50, 20, 0.0f, 0);
  }
  // The palette buffer's pixel i is the light colour where palette entry i is opaque
  // and the ambient-side colour where it is not.
  void expect_lit_palette() {
    const Rgb light = {50, 50, 50}, ambient_side = {150, 100, 70};
    for (uint32_t i = 0; i < 16; ++i) {
      const bool opaque = (palette_entry(static_cast<int>(i)) & 1) != 0;
      EXPECT_EQ(lit(i), encode(opaque ? light : ambient_side, 1)) << "palette buffer entry " << i;
    }
  }
  // The quad's texel is its palette colour times its lit palette colour, brightened by
  // the vertex shade against the grey of 100.
  void expect_shaded_quad() {
    each_inside_pixel([&](uint32_t x, uint32_t y, int index) {
      const Rgb got = channels(frame_pixel(x, y));
      const Rgb base = channels(palette_entry(index)), shade = channels(lit(static_cast<uint32_t>(index)));
      for (int c = 0; c < 3; ++c) {
        const double product = widen(base[c]) * widen(shade[c]) / 255.0;
        const double brightened = std::min(255.0, product + (kShade - 100) / 255.0 * product);
        // Within one step of the 5-bit channel: the frame is drawn with the magic-square dither.
        ASSERT_NEAR(got[c], brightened / 8.0, 1.0) << x << "," << y << " channel " << c;
      }
    });
    EXPECT_EQ(frame_pixel(60, 30), kBackground | 1);
  }
  uint16_t lit(uint32_t i) { return recomp::guest_half(gpu->hle.memory.base(), kPaletteBuffer + 2 * i); }
};

// The RDP renders the lit palette into the palette buffer, which reaches guest memory;
// the next list's draw, whose palette load finds it there, multiplies the two palettes.
TEST_F(SpriteGpuShadingTest, TheRenderedPaletteReachesGuestMemoryAndLightsTheNextDraw) {
  draw(true);
  expect_lit_palette();
  draw(true);
  expect_lit_palette();
  expect_shaded_quad();
}

// Within one list: the palette load that follows the palette's rendering reads what the
// RDP has just drawn there, not the buffer as it was before the list, and the quad after
// it is depth-tested against the depth image the list filled first.
TEST_F(SpriteGpuShadingTest, TheFirstDrawLoadsThePaletteItsListRendered) {
  draw(true);
  expect_lit_palette();
  expect_shaded_quad();
}

}  // namespace
}  // namespace sprite_gpu_test
}  // namespace game

// A sprite quad drawn by the sprite code and rendered by the renderer on the GPU, its
// pixels read back from guest memory and compared with colours worked out from the
// shading rule: the shaded draw renders the lit palette into the shading palette buffer
// and loads it back as the quad's second palette; the plain draw is the control.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "recomp/rdram.h"
#include "sprite_fixture.h"
#include "system_library/frame_buffers.h"
#include "textured_render_fixture.h"

namespace game {
namespace {

using testing::SpriteTest;

constexpr uint32_t kWidth = 32, kHeight = 16;  // the raster, CI4
constexpr guest::addr_t kMatrix = 0x80623000;
constexpr uint32_t kFrame = 0x200000, kDepth = 0x240000, kPaletteBuffer = 0x159880;  // physical
constexpr uint32_t kViewport = 0x300000, kProjection = 0x300040, kModelView = 0x300080;
constexpr uint32_t kBackground = 0x0843;  // a dark blue-grey, RGBA 5-5-5-1

using Rgb = std::array<int, 3>;  // 5-bit channels

// Palette entries: index 1 the left half of the raster, index 2 the right half; the
// others only steer the lit palette (their alpha bit picks the colour).
uint16_t palette_entry(int e) {
  const Rgb colours[] = {{0, 0, 0}, {31, 16, 4}, {4, 31, 20}};
  const Rgb c = e < 3 ? colours[e] : Rgb{e, 2 * e % 32, 31 - e};
  const int alpha = e == 1 || e == 2 || e % 3 == 1 ? 1 : 0;
  return static_cast<uint16_t>(c[0] << 11 | c[1] << 6 | c[2] << 1 | alpha);
}
Rgb channels(uint16_t word) { return {word >> 11 & 31, word >> 6 & 31, word >> 1 & 31}; }
int widen(int c5) { return c5 << 3 | c5 >> 2; }
uint16_t encode(const Rgb& eight_bit, int alpha) {
  return static_cast<uint16_t>((eight_bit[0] >> 3) << 11 | (eight_bit[1] >> 3) << 6 | (eight_bit[2] >> 3) << 1 | alpha);
}

// One colour combiner word pair: colour (a - b) x c + d, alpha (a - b) x c + d, the same
// in both cycles.
constexpr std::array<uint32_t, 2> combine(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t aa, uint32_t ab,
                                          uint32_t ac, uint32_t ad) {
  return {0xFC000000u | a << 20 | c << 15 | aa << 12 | ac << 9 | a << 5 | c,
          b << 28 | b << 24 | aa << 21 | ac << 18 | d << 15 | ab << 12 | ad << 9 | d << 6 | ab << 3 | ad};
}

class SpriteGpuTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    gpu = std::make_unique<Vyre::testing::GuestListRenderer>();
    gpu->SetUp();
    drawn_frame_buffer(rdram) = 0x80000000 + kFrame;
    // Camera 0 sees the whole frame: the shading restores the scissor to its viewport.
    const CameraRecord camera = cameras(rdram, 0);
    camera.screen_x() = 0;
    camera.screen_y() = 0;
    camera.screen_width() = 320;
    camera.screen_height() = 240;
    // The raster: the left 16 columns index 1, the right 16 index 2.
    raster = SpriteRaster(rdram, place_raster(kWidth, kHeight, 0));
    for (uint32_t y = 0; y < kHeight; ++y)
      for (uint32_t x = 0; x < kWidth; x += 2) {
        const uint8_t index = x < kWidth / 2 ? 0x11 : 0x22;
        guest::store<uint8_t>(rdram, raster.image() + y * kWidth / 2 + x / 2, index);
      }
    palette = place(32);
    for (int e = 0; e < 16; ++e)
      guest::store<uint16_t>(rdram, palette + 2u * static_cast<uint32_t>(e), palette_entry(e));
    mtx_f_identity(rdram, FloatMatrix(rdram, kMatrix));
    sprite_shading_init(rdram);
  }
  void TearDown() override {
    gpu->TearDown();
    gpu.reset();
    SpriteTest::TearDown();
  }

  // The sprite code draws the quad into the guest's list; the renderer runs it after a
  // list of its own that clears the frame, sets the transforms under which guest (x, y)
  // is screen (160 + 4x, 120 - 4y) and stands in for the game's set-up list.
  void draw(bool shaded) {
    shading_profile_current(rdram).flags() = shaded ? ShadingProfile::kShaded : 0;
    const guest::addr_t hint = place(4);
    guest::store<int32_t>(rdram, hint, -1);
    const SpriteVertex quad(rdram, sprite_quad_for_size(rdram, hint, kWidth, kHeight));
    ASSERT_NE(quad.address(), 0u);
    for (int v = 0; v < 4; ++v)
      for (int c = 0; c < 4; ++c)
        quad.at(v).color(c) = c < 3 ? kShade : 255;
    display_list_head(rdram) = kList;
    sprite_draw_raster_flat(rdram, quad.address(), raster.image(), palette, kWidth, kHeight, 0.0f, kMatrix, 255);
    gfx_append(rdram, gbi::end_list());

    Vyre::Testing::GuestMemory& memory = gpu->hle.memory;
    // Guest memory, past the renderer's microcode segments at its start.
    std::memcpy(memory.base() + 0x4000, rdram + 0x4000, recomp::kRamSize - 0x4000);
    const uint16_t viewport[8] = {640, 480, 511, 0, 640, 480, 511, 0};
    for (uint32_t i = 0; i < 8; ++i)
      memory.half(kViewport + 2 * i, viewport[i]);
    const float projection[16] = {1.0f / 160, 0, 0, 0, 0, 1.0f / 120, 0, 0, 0, 0, 1.0f / 1024, 0, 0, 0, 0, 1};
    const float model_view[16] = {4, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    memory.matrix(kProjection, projection);
    memory.matrix(kModelView, model_view);
    auto& w = gpu->writer;
    w(0xED000000, (320u * 4) << 12 | 240u * 4);
    w(0xE3000A01, 3u << 20);  // fill
    w(0xFF10013F, kDepth);    // the depth image cleared to the farthest depth
    w(0xF7000000, 0xFFFCFFFC);
    w(0xF64FC3BC, 0);
    w(0xE7000000, 0);
    w(0xFE000000, kDepth);
    w(0xFF10013F, kFrame);
    w(0xF7000000, uint32_t{kBackground} << 16 | kBackground);
    w(0xF64FC3BC, 0);
    w(0xE7000000, 0);
    w(0xDC080008, kViewport);
    w(0xDA380007, kProjection);
    w(0xDA380003, kModelView);
    w(0xD9000000, 0x00200005);  // depth, shade, smooth; no lighting, no culling
    w(0xD7000002, 0xFFFFFFFF);  // texturing on, tile 0
    // One cycle, point sampled, RGBA16 palettes, dither off; opaque; the texel's colour.
    w(0xE3000A11, 0x00088CF0);
    w(0xE200001C, 0x0F0A4000);
    const auto texel = combine(15, 15, 31, 1, 7, 7, 7, 6);
    w(texel[0], texel[1]);
    w(0xDE000000, kList);
    w(0xE9000000, 0);
    w(0xDF000000, 0);
    gpu->hle.run(Vyre::testing::kList);
    gpu->writer.address = Vyre::testing::kList;
    gpu->hle.ring.waitForProcessed(gpu->hle.state->lastWorkloadId());
    gpu->hle.startTask();
    // What the renderer wrote back is guest memory for the next draw.
    std::memcpy(rdram + 0x4000, memory.base() + 0x4000, recomp::kRamSize - 0x4000);
  }
  uint16_t frame_pixel(uint32_t x, uint32_t y) {
    return recomp::guest_half(gpu->hle.memory.base(), kFrame + 2 * (y * 320 + x));
  }
  // Screen rectangles inside each half of the quad, clear of its edges, of the seam and
  // of the light's shift of tile 0 (a few texels of 4 pixels each).
  template <class Check>
  void each_inside_pixel(Check check) {
    for (uint32_t y = 64; y < 112; ++y)
      for (uint32_t x = 112; x < 208; ++x)
        if (x < 140 || x >= 180)
          check(x, y, x < 160 ? 1 : 2);
  }

  static constexpr uint8_t kShade = 200;  // the vertices' grey
  std::unique_ptr<Vyre::testing::GuestListRenderer> gpu;
  SpriteRaster raster{nullptr, 0};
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
}  // namespace game

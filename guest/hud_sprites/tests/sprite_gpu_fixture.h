#pragma once

// Sprite quads drawn by the sprite code and rendered by the renderer on the GPU: a
// 32 x 16 CI4 raster whose left half is palette index 1 and right half index 2, and a
// frame the renderer draws after a list of its own that clears it, sets the transforms
// under which guest (x, y) is screen (160 + 4x, 120 - 4y) and stands in for the game's
// set-up list; the frame's pixels are read back from guest memory.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

#include "recomp/rdram.h"
#include "sprite_fixture.h"
#include "system_library/frame_buffers.h"
#include "system_library/matrix.h"
#include "textured_render_fixture.h"

namespace game::testing {

using Rgb = std::array<int, 3>;  // 5-bit channels

inline Rgb channels(uint16_t word) { return {word >> 11 & 31, word >> 6 & 31, word >> 1 & 31}; }

// One colour combiner word pair: colour (a - b) x c + d, alpha (a - b) x c + d, the same
// in both cycles.
constexpr std::array<uint32_t, 2> combine(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t aa, uint32_t ab,
                                          uint32_t ac, uint32_t ad) {
  return {0xFC000000u | a << 20 | c << 15 | aa << 12 | ac << 9 | a << 5 | c,
          b << 28 | b << 24 | aa << 21 | ac << 18 | d << 15 | ab << 12 | ad << 9 | d << 6 | ab << 3 | ad};
}

class SpriteGpuFixture : public SpriteTest {
 protected:
  static constexpr uint32_t kWidth = 32, kHeight = 16;  // the raster, CI4
  static constexpr guest::addr_t kMatrix = 0x80623000;
  static constexpr uint32_t kFrame = 0x200000, kDepth = 0x240000, kPaletteBuffer = 0x159880;  // physical
  static constexpr uint32_t kViewport = 0x300000, kProjection = 0x300040, kModelView = 0x300080;
  static constexpr uint32_t kBackground = 0x0843;  // a dark blue-grey, RGBA 5-5-5-1
  static constexpr uint8_t kShade = 200;           // the vertices' grey

  void SetUp() override {
    SpriteTest::SetUp();
    gpu = std::make_unique<Vyre::testing::GuestListRenderer>();
    gpu->SetUp();
    data::drawn_frame_buffer(rdram) = 0x80000000 + kFrame;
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
    mtx_f_identity(rdram, FloatMatrix(rdram, kMatrix));
    sprite_shading_init(rdram);
  }
  void TearDown() override {
    gpu->TearDown();
    gpu.reset();
    SpriteTest::TearDown();
  }

  // Draws the raster as a flat quad with `palette`, as the sprite code draws a raster.
  void draw_quad(guest::addr_t palette) {
    const guest::addr_t hint = place(4);
    guest::store<int32_t>(rdram, hint, -1);
    const SpriteVertex quad(rdram, sprite_quad_for_size(rdram, hint, kWidth, kHeight));
    ASSERT_NE(quad.address(), 0u);
    for (int v = 0; v < 4; ++v)
      for (int c = 0; c < 4; ++c)
        quad.at(v).color(c) = c < 3 ? kShade : 255;
    sprite_draw_raster_flat(rdram, quad.address(), raster.image(), palette, kWidth, kHeight, 0.0f, kMatrix, 255);
  }

  // `emit` appends the guest's commands to the display list; the renderer runs them and
  // what it wrote back is guest memory for the next frame.
  template <class Emit>
  void render_frame(Emit emit) {
    data::display_list_head(rdram) = kList;
    emit();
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

  std::unique_ptr<Vyre::testing::GuestListRenderer> gpu;
  SpriteRaster raster{nullptr, 0};
};

}  // namespace game::testing

// Effect 0x0c drawn through the renderer on the GPU: spawned from its overlay on the test
// cartridge, whose graphics hold the shape's display list (a square of 20 units), updated
// once, its frame drawn through the render queue's executor and rendered; the picture,
// read back, shows the square in the effect's brown where its matrix puts it.
// The ray burst (effect 0x31) drawn the same way shows its seven rays round their centre.
// The chapter change card (effect 0x79) draws its rectangles on the screen.
// The frame-buffer copy (effect 0x3c) copies a square of the frame already drawn back over
// itself, tinted red.
// The screen ripple (effect 0x5d) draws a picture already in the frame back through its
// mesh, with one row of corners pushed down.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <span>
#include <tuple>
#include <utility>

#include "boot_core/graphics.h"
#include "calls/effect_overlays.h"
#include "data/boot_core.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/chapter_change.h"
#include "effect_overlays/frame_buffer_copy.h"
#include "effect_overlays/ray_burst.h"
#include "effect_overlays/screen_ripple.h"
#include "effect_overlays/turned_shape.h"
#include "game_data/effect_spawn.h"
#include "recomp/rdram.h"
#include "system_library/frame_buffers.h"
#include "textured_render_fixture.h"

namespace game {
namespace effect_gpu_test {
namespace {

constexpr uint32_t kFrame = 0x200000;  // physical
constexpr uint32_t kViewport = 0x300000, kProjection = 0x300040, kModelView = 0x300080;
constexpr uint16_t kBackground = 0x0843;
constexpr uint32_t kShapeList = 0x240, kSquare = 0x100;  // in the graphics

// The square's corners at (-10, -10) to (10, 10), and its list: no texture, the primitive
// colour alone, opaque, one cycle, no depth.
void put_graphics() {
  const int16_t corners[4][2] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
  for (uint32_t v = 0; v < 4; ++v) {
    const uint32_t at = testing::kGraphicsRom + kSquare + 16 * v;
    testing::put_cartridge_word(
        at, static_cast<uint32_t>(static_cast<uint16_t>(corners[v][0])) << 16 | static_cast<uint16_t>(corners[v][1]));
    testing::put_cartridge_word(at + 4, 0);
    testing::put_cartridge_word(at + 8, 0);
    testing::put_cartridge_word(at + 12, 0xFFFFFFFF);
  }
  const gbi::Command list[] = {
      gbi::texture({}),
      gbi::geometry_mode(0, 0),
      {0xE3000A01, 0},           // one cycle
      {0xE200001C, 0x0F0A4000},  // opaque
      {0xFCFFFFFF, 0xFFFDF6FB},  // colour and alpha: the primitive's
      gbi::vertex(0x09000000 + kSquare, 4, 0),
      gbi::two_triangles({0, 1, 2}, {0, 2, 3}),
      gbi::end_list(),
  };
  for (uint32_t k = 0; k < std::size(list); ++k) {
    testing::put_cartridge_word(testing::kGraphicsRom + kShapeList + 8 * k, list[k].w0);
    testing::put_cartridge_word(testing::kGraphicsRom + kShapeList + 8 * k + 4, list[k].w1);
  }
}

class EffectGpuTest : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kTurnedShapeEffectId, kTurnedShapeSection.value, 0xE0018000, call::effect_0c_main.address);
    put_graphics();
    gpu = std::make_unique<Vyre::testing::GuestListRenderer>();
    gpu->SetUp();
  }
  void TearDown() override {
    gpu->TearDown();
    gpu.reset();
    EffectTest::TearDown();
  }

  // The frame cleared (unless `clear` is false: the picture in memory is kept), the view
  // under which world (x, y) is screen (160 + 4x, 120 - 4y), then the effects' world pass
  // as the render queue's executor wrote it.
  void render(bool clear = true) {
    draw_frame();
    gfx_append(rdram, gbi::end_list());
    Vyre::Testing::GuestMemory& memory = gpu->hle.memory;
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
    w(0xFF10013F, kFrame);
    if (clear) {
      w(0xF7000000, uint32_t{kBackground} << 16 | kBackground);
      w(0xF64FC3BC, 0);
    }
    w(0xE7000000, 0);
    w(0xDC080008, kViewport);
    w(0xDA380007, kProjection);
    w(0xDA380003, kModelView);
    w(0xDE000000, testing::kEffectList - 0x80000000);
    w(0xE9000000, 0);
    w(0xDF000000, 0);
    gpu->hle.run(Vyre::testing::kList);
    gpu->writer.address = Vyre::testing::kList;
    gpu->hle.ring.waitForProcessed(gpu->hle.state->lastWorkloadId());
    gpu->hle.startTask();
  }
  uint16_t pixel(uint32_t x, uint32_t y) {
    return recomp::guest_half(gpu->hle.memory.base(), kFrame + 2 * (y * 320 + x));
  }

  std::unique_ptr<Vyre::testing::GuestListRenderer> gpu;
};

// Angle 15 and t = 0: yaw 0, the shape 5 units along 60 degrees from its centre; the
// centre is set so that the shape stands at the origin of the view.
TEST_F(EffectGpuTest, TheShapeIsDrawnInItsBrownWhereItsMatrixPutsIt) {
  effects::spawn_effect_0c(rdram, -5.0f * sin_deg(60.0f), 0.0f, 0.0f, 15.0f, 0.0f);
  const Effect0CData shape = effect_part<Effect0CData>(rdram, spawned(), 0);
  ASSERT_EQ(shape.yaw(), 0.0f);
  ASSERT_NEAR(shape.x(), 0.0f, 1e-5f);
  step();
  render();
  // Brown (0x70, 0x60, 0x18) in 5-bit channels: 14, 12, 3.
  const auto near_brown = [](uint16_t p) {
    return std::abs((p >> 11 & 31) - 14) <= 1 && std::abs((p >> 6 & 31) - 12) <= 1 && std::abs((p >> 1 & 31) - 3) <= 1;
  };
  for (uint32_t y = 84; y < 156; y += 3)
    for (uint32_t x = 124; x < 196; x += 3)
      ASSERT_TRUE(near_brown(pixel(x, y))) << x << "," << y << ": " << std::hex << pixel(x, y);
  for (const auto& [x, y] : {std::pair{116u, 120u}, std::pair{204u, 120u}, std::pair{160u, 76u}, std::pair{160u, 164u}})
    EXPECT_EQ(pixel(x, y), kBackground) << x << "," << y << ": outside the square";
}

// The ray burst (effect 0x31) at the end of its first stage, after nine updates: seven
// blue rays round the origin of the view, each a quad from its offset outwards along its
// own direction (its local y, 2 units long before its length scale, 2 wide before its
// width). The picture shows each ray in blue half way along it, and the background at
// the centre, between the rays and beyond their ends.
class RayBurstGpuTest : public EffectGpuTest {
 protected:
  static constexpr uint32_t kRayQuad = 0x400, kRayList = 0x480, kRaySetup = 0x500;  // in the graphics
  static constexpr double kEase = 0.5, kEarlyEase = 0.25, kEarlyRadiusScale = 0.5;

  void SetUp() override {
    EffectGpuTest::SetUp();
    place_overlay_at_row(kRayBurstEffectId, kRayBurstSection.value, call::effect_31_main.address);
    overlay_word(data::ray_burst_ray_list.address, 0x09000000 + kRayList);
    overlay_word(data::ray_burst_setup_list.address, 0x09000000 + kRaySetup);
    overlay_double(data::ray_burst_fade.address, 0.75);
    overlay_double(data::ray_burst_ease.address, kEase);
    overlay_double(data::ray_burst_early_ease.address, kEarlyEase);
    overlay_double(data::ray_burst_late_radius.address, 0.5);
    overlay_double(data::ray_burst_late_radius_scale.address, 0.2);
    overlay_double(data::ray_burst_early_radius_scale.address, kEarlyRadiusScale);
    const int16_t corners[4][2] = {{-1, 0}, {1, 0}, {1, 2}, {-1, 2}};
    for (uint32_t v = 0; v < 4; ++v) {
      const uint32_t at = testing::kGraphicsRom + kRayQuad + 16 * v;
      testing::put_cartridge_word(
          at, static_cast<uint32_t>(static_cast<uint16_t>(corners[v][0])) << 16 | static_cast<uint16_t>(corners[v][1]));
      testing::put_cartridge_word(at + 4, 0);
      testing::put_cartridge_word(at + 8, 0);
      testing::put_cartridge_word(at + 12, 0xFFFFFFFF);
    }
    const gbi::Command setup[] = {
        gbi::texture({}),         gbi::geometry_mode(0, 0), {0xE3000A01, 0},
        {0xE200001C, 0x0F0A4000}, {0xFCFFFFFF, 0xFFFDF6FB}, gbi::end_list(),
    };
    const gbi::Command ray[] = {gbi::vertex(0x09000000 + kRayQuad, 4, 0), gbi::two_triangles({0, 1, 2}, {0, 2, 3}),
                                gbi::end_list()};
    const auto put_list = [](uint32_t offset, std::span<const gbi::Command> list) {
      for (uint32_t k = 0; k < list.size(); ++k) {
        testing::put_cartridge_word(testing::kGraphicsRom + offset + 8 * k, list[k].w0);
        testing::put_cartridge_word(testing::kGraphicsRom + offset + 8 * k + 4, list[k].w1);
      }
    };
    put_list(kRaySetup, setup);
    put_list(kRayList, ray);
  }
};

TEST_F(RayBurstGpuTest, TheSevenRaysAreDrawnInBlueRoundTheCentre) {
  const EffectObject burst(rdram, effects::spawn_effect_31(rdram, 0, 0.0f, 0.0f, 0.0f));
  step(9);
  // The first stage nine times over: length 7 - 6.9 x 0.75^9, width 1 - 0.9 x 0.5^9,
  // radius 10 - 9 x 0.875^9.
  float length = 0.1f, width = 0.1f, radius = 1.0f;
  for (int n = 0; n < 9; ++n) {
    length = static_cast<float>(length + static_cast<double>(7.0f - length) * kEarlyEase);
    width = static_cast<float>(width + static_cast<double>(1.0f - width) * kEase);
    radius = static_cast<float>(radius + static_cast<double>(10.0f - radius) * kEarlyEase * kEarlyRadiusScale);
  }
  const Effect31Data ray = effect_part<Effect31Data>(rdram, burst, 1);
  ASSERT_EQ(ray.length(), length);
  ASSERT_EQ(ray.radius(), radius);
  render();

  // Blue (20, 21, 242) in 5-bit channels: 2, 2, 30.
  const auto near_blue = [](uint16_t p) {
    return std::abs((p >> 11 & 31) - 2) <= 1 && std::abs((p >> 6 & 31) - 2) <= 1 && std::abs((p >> 1 & 31) - 30) <= 1;
  };
  // World (x, y) is screen (160 + 4x, 120 - 4y); a ray at angle a points along a + 90.
  const auto at = [](float degrees, float r) {
    const double t = (static_cast<double>(degrees) + 90.0) * std::numbers::pi / 180.0;
    return std::pair{static_cast<uint32_t>(160.0 + 4.0 * r * std::cos(t)),
                     static_cast<uint32_t>(120.0 - 4.0 * r * std::sin(t))};
  };
  const float angles[7] = {0, 51, 102, 154, 205, 257, 308};
  const float middle = radius + length;  // half way along the ray's 2 x length
  for (const float a : angles) {
    SCOPED_TRACE(a);
    const auto [x, y] = at(a, middle);
    EXPECT_TRUE(near_blue(pixel(x, y))) << x << "," << y << ": " << std::hex << pixel(x, y);
    const auto [bx, by] = at(a + 25.5f, middle);
    EXPECT_EQ(pixel(bx, by), kBackground) << bx << "," << by << ": between two rays";
    const auto [ox, oy] = at(a, radius + 2.0f * length + 2.0f);
    EXPECT_EQ(pixel(ox, oy), kBackground) << ox << "," << oy << ": beyond the ray's end";
  }
  EXPECT_EQ(pixel(160, 120), kBackground) << "the centre is left open";
}

// The frame-buffer copy (effect 0x3c) of kind 1 over the turned shape's brown square
// (drawn first: its render mode lies further back): its point on the screen at (120, 120),
// half size 20 in strips of 10, the tint (255, 0, 0) at the full 127. Its set-up list
// combines, in two cycles, the copied frame (tile 1) with the primitive colour alone. The
// picture shows the square from (100, 100) to (140, 140) in the red of what lay there: the
// brown's red on the shape's half, the background's on the other; around it the frame as
// it was.
class FrameBufferCopyGpuTest : public EffectGpuTest {
 protected:
  static constexpr uint32_t kCopySetup = 0x600;  // in the graphics

  void SetUp() override {
    EffectGpuTest::SetUp();
    place_overlay_at_row(kFrameBufferCopyEffectId, kFrameBufferCopySection.value, call::effect_3c_main.address);
    overlay_word(data::frame_buffer_copy_setup_lists.address + 4, 0x09000000 + kCopySetup);
    const guest::addr_t g = frame_buffer_copy_geometry.address + FrameBufferCopyGeometry::kSize;
    overlay_word(g + 0x00, 16);
    overlay_word(g + 0x04, 2);
    overlay_float(g + 0x08, 0.5f);
    overlay_float(g + 0x0C, 0.25f);
    overlay_word(g + 0x10, 20);
    overlay_word(g + 0x14, 10);
    overlay_bytes(data::frame_buffer_copy_tints.address + 9, {255, 0, 0});
    const gbi::Command setup[] = {
        {0xE3000A01, 0x00100000},  // two cycles, so that the second tile is sampled
        {0xE200001C, 0x0F0A4000},  // opaque
        {0xFC21FFFF, 0x8FFFFC38},  // the second tile's texel times the primitive, alpha 1; then as it is
        gbi::set_tile({gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
        gbi::end_list(),
    };
    for (uint32_t k = 0; k < std::size(setup); ++k) {
      testing::put_cartridge_word(testing::kGraphicsRom + kCopySetup + 8 * k, setup[k].w0);
      testing::put_cartridge_word(testing::kGraphicsRom + kCopySetup + 8 * k + 4, setup[k].w1);
    }
    data::drawn_frame_buffer(rdram) = 0x80000000 + kFrame;
    data::render_mode_depth_base(rdram, kEffectRenderMode) = 1000;  // the shape's pass before the copy's
    testing::screen_point().x = 120.0f;
    testing::screen_point().y = 120.0f;
  }
};

TEST_F(FrameBufferCopyGpuTest, TheSquareRoundThePointIsTheFrameBeneathItTintedRed) {
  effects::spawn_effect_0c(rdram, -5.0f * sin_deg(60.0f), 0.0f, 0.0f, 15.0f, 0.0f);
  const guest::addr_t word = 0x80480000;
  effects::spawn_effect_3c(rdram, 1, 0.0f, 0.0f, 0.0f, 1.0f, word);
  const EffectObject copy(rdram, guest::load<uint32_t>(rdram, word));
  ASSERT_EQ(effect_part<Effect3CData>(rdram, copy, 0).tint(), 3);
  step();
  render();

  // In 5-bit channels: brown (14, 12, 3), the background (1, 1, 1).
  const auto channels = [](uint16_t p) { return std::array<int, 3>{p >> 11 & 31, p >> 6 & 31, p >> 1 & 31}; };
  const auto near = [&](uint16_t p, std::array<int, 3> want) {
    const std::array<int, 3> c = channels(p);
    for (size_t k = 0; k < 3; ++k)
      if (std::abs(c[k] - want[k]) > 1)
        return false;
    return true;
  };
  const auto brown = std::array<int, 3>{14, 12, 3}, brown_red = std::array<int, 3>{14, 0, 0};
  for (uint32_t y = 102; y < 140; y += 4) {
    for (uint32_t x = 122; x < 140; x += 4)
      ASSERT_TRUE(near(pixel(x, y), brown_red)) << x << "," << y << ": " << std::hex << pixel(x, y);
    for (uint32_t x = 100; x < 118; x += 4)
      ASSERT_EQ(channels(pixel(x, y))[1], 0) << x << "," << y << ": the background's green is gone";
  }
  for (const auto& [x, y] : {std::pair{150u, 120u}, std::pair{130u, 95u}, std::pair{130u, 145u}})
    EXPECT_TRUE(near(pixel(x, y), brown)) << x << "," << y << ": the shape beside the square";
  for (const auto& [x, y] : {std::pair{95u, 120u}, std::pair{110u, 95u}, std::pair{110u, 145u}})
    EXPECT_EQ(pixel(x, y), kBackground) << x << "," << y << ": the background beside the square";
}

// The screen ripple (effect 0x5d) over a picture of two halves, red above y 120 and blue
// below: the frame is copied into the second buffer and drawn back through the mesh.
// With the lattice's row 6 (the corners on the line y 120) pushed down by 64 quarter
// pixels, the cells above it stretch down to y 136 and those below it shrink to nothing,
// so red reaches y 136; at full alpha the copy is tinted by half the effect's colour.
class ScreenRippleGpuTest : public EffectGpuTest {
 protected:
  static constexpr uint32_t kCopy = 0x280000;                                             // physical
  static constexpr uint32_t kVertices = 0x428, kCopySetup = 0x528, kCopyRestore = 0x570;  // in the graphics
  static constexpr uint16_t kRed = 0xF801, kBlue = 0x003F;

  void SetUp() override {
    EffectGpuTest::SetUp();
    place_overlay_at_row(kScreenRippleEffectId, kScreenRippleSection.value, call::effect_5d_main.address);
    overlay_double(data::screen_ripple_stiffness.address, 0.25);
    overlay_double(data::screen_ripple_damping.address, 0.5);
    overlay_double(data::screen_ripple_speed.address, 0.5);
    data::drawn_frame_buffer(rdram) = 0x80000000 + kFrame;
    data::depth_buffer(rdram) = 0x80000000 + kCopy;
    // The mesh's four corner groups: a cell's texels from its own corner, 16 or (at the
    // outer columns and rows) 20 wide and high; placed inside the frustum, their screen
    // positions written by the draw.
    const uint32_t sizes[4][2] = {{16, 16}, {20, 16}, {16, 20}, {20, 20}};
    for (uint32_t g = 0; g < 4; ++g)
      for (uint32_t v = 0; v < 4; ++v) {
        const uint32_t at = testing::kGraphicsRom + kVertices + 16 * (4 * g + v);
        const uint32_t s = (v & 1) != 0 ? sizes[g][0] : 0, t = (v & 2) != 0 ? sizes[g][1] : 0;
        testing::put_cartridge_word(at, 0);
        testing::put_cartridge_word(at + 4, static_cast<uint32_t>(static_cast<uint16_t>(-320)) << 16);
        testing::put_cartridge_word(at + 8, (s * 32) << 16 | (t * 32));
        testing::put_cartridge_word(at + 12, 0xFFFFFFFF);
      }
    const gbi::Command setup[] = {{0xE3000A01, 2u << 20}, gbi::end_list()};  // copy mode
    const gbi::Command restore[] = {{0xE3000A01, 0}, gbi::end_list()};
    for (uint32_t k = 0; k < 2; ++k) {
      testing::put_cartridge_word(testing::kGraphicsRom + kCopySetup + 8 * k, setup[k].w0);
      testing::put_cartridge_word(testing::kGraphicsRom + kCopySetup + 8 * k + 4, setup[k].w1);
      testing::put_cartridge_word(testing::kGraphicsRom + kCopyRestore + 8 * k, restore[k].w0);
      testing::put_cartridge_word(testing::kGraphicsRom + kCopyRestore + 8 * k + 4, restore[k].w1);
    }
    for (uint32_t y = 0; y < 240; ++y)
      for (uint32_t x = 0; x < 320; ++x)
        guest::store<uint16_t>(rdram, 0x80000000 + kFrame + 2 * (y * 320 + x), y < 120 ? kRed : kBlue);
  }
};

TEST_F(ScreenRippleGpuTest, TheRowOfPushedCornersStretchesTheUpperHalfDown) {
  const EffectObject ripple(rdram, effects::spawn_effect_5d(rdram, 0, 0.0f, 0.0f, 0.0f, 1.0f, 120));
  step();
  const Effect5DData p = effect_part<Effect5DData>(rdram, ripple, 0);
  for (int32_t k = 0; k < kRipplePoints; ++k)
    p.height(k) = 0;
  for (int32_t i = 1; i <= 17; ++i)
    p.height(ripple_point(i, 6)) = 64;
  p.alpha() = 255;  // the tint: (10, 110, 255) x 127 / 255 added
  render(false);

  const auto channels = [](uint16_t px) { return std::array<int, 3>{px >> 11 & 31, px >> 6 & 31, px >> 1 & 31}; };
  // Red (31, 0, 0) + (0.6, 6.8, 15.8) in 5-bit channels; blue (0, 0, 31) + the same.
  const auto near = [&](uint16_t px, std::array<int, 3> want) {
    const auto c = channels(px);
    for (size_t k = 0; k < 3; ++k)
      if (std::abs(c[k] - want[k]) > 2)
        return false;
    return true;
  };
  const std::array<int, 3> red = {31, 7, 16}, blue = {1, 7, 31};
  for (const uint32_t x : {40u, 100u, 160u, 220u, 280u}) {
    for (const uint32_t y : {60u, 110u, 124u, 132u}) {
      EXPECT_TRUE(near(pixel(x, y), red)) << x << "," << y << ": " << std::hex << pixel(x, y) << " stretched red";
    }
    for (const uint32_t y : {142u, 180u, 212u}) {
      EXPECT_TRUE(near(pixel(x, y), blue)) << x << "," << y << ": " << std::hex << pixel(x, y) << " blue";
    }
  }
  // Beyond the mesh (it spans x 12 to 308 and y 20 to 220) the picture stays as it was.
  for (const auto& [x, y, want] : {std::tuple{160u, 10u, kRed}, std::tuple{4u, 60u, kRed},
                                   std::tuple{314u, 180u, kBlue}, std::tuple{160u, 230u, kBlue}})
    EXPECT_EQ(pixel(x, y), want) << x << "," << y;
}

// The chapter change card (effect 0x79) of kind 9, after one update: its image's two
// rectangles, whose list draws the primitive colour alone, opaque, in one cycle. The card
// is at (100, 50) in red: its first rectangle 40 x 20 pixels from there, its second 30 x 10
// from (-10, 100), cut at the screen's left edge. The picture shows both in red and the
// background round them.
class ChapterChangeGpuTest : public EffectGpuTest {
 protected:
  static constexpr uint32_t kTileList = 0x700;  // in the graphics

  void SetUp() override {
    EffectGpuTest::SetUp();
    // The turned shape's overlay holds the first place on the cartridge: the card takes the
    // one beside it, with graphics of its own.
    place_started_overlay(kChapterChangeEffectId, kChapterChangeSection.value, 0xE010E000,
                          call::chapter_change_main.address);
    for (uint32_t k = 0; k < 19; ++k)
      started_overlay_word(data::chapter_change_text_ids.address + 4 * k, 0xFFFFFFFF);
    const guest::addr_t tiles = data::kChapterChangeKind9Tiles;
    const int16_t rects[2][4] = {{0, 0, 40, 20}, {-110, 50, 30, 10}};
    for (uint32_t i = 0; i < 2; ++i) {
      const guest::addr_t at = tiles + 12 * i;
      started_overlay_word(at, 0x09000000 + kTileList);
      started_overlay_word(
          at + 4, static_cast<uint32_t>(static_cast<uint16_t>(rects[i][0])) << 16 | static_cast<uint16_t>(rects[i][1]));
      started_overlay_word(
          at + 8, static_cast<uint32_t>(static_cast<uint16_t>(rects[i][2])) << 16 | static_cast<uint16_t>(rects[i][3]));
    }
    started_overlay_word(tiles + 24, 0);
    const gbi::Command list[] = {
        {0xE3000A01, 0},           // one cycle
        {0xE200001C, 0x0F0A4000},  // opaque
        {0xFCFFFFFF, 0xFFFDF6FB},  // colour and alpha: the primitive's
        gbi::end_list(),
    };
    for (uint32_t k = 0; k < std::size(list); ++k) {
      testing::put_cartridge_word(testing::kStartedGraphicsRom + kTileList + 8 * k, list[k].w0);
      testing::put_cartridge_word(testing::kStartedGraphicsRom + kTileList + 8 * k + 4, list[k].w1);
    }
  }
};

TEST_F(ChapterChangeGpuTest, TheCardsRectanglesAreDrawnInItsColourWhereItPutsThem) {
  const EffectObject card(rdram, effects::spawn_chapter_change(rdram, 9, 100.0f, 50.0f, 0.0f, 1.0f, 0));
  const ChapterChangePart p = effect_part<ChapterChangePart>(rdram, card, 0);
  p.prim_rgba(1) = 0;
  p.prim_rgba(2) = 0;
  step();
  render();
  const auto red = [](uint16_t px) { return (px >> 11 & 31) >= 30 && (px >> 6 & 31) <= 1 && (px >> 1 & 31) <= 1; };
  for (uint32_t y = 51; y < 69; y += 2)
    for (uint32_t x = 101; x < 139; x += 3)
      ASSERT_TRUE(red(pixel(x, y))) << x << "," << y << ": " << std::hex << pixel(x, y);
  for (uint32_t y = 101; y < 109; y += 2)
    for (uint32_t x = 0; x < 19; x += 3)
      ASSERT_TRUE(red(pixel(x, y))) << x << "," << y << ": " << std::hex << pixel(x, y);
  for (const auto& [x, y] : {std::pair{98u, 60u}, std::pair{142u, 60u}, std::pair{120u, 47u}, std::pair{120u, 72u},
                             std::pair{22u, 105u}, std::pair{10u, 98u}, std::pair{10u, 112u}})
    EXPECT_EQ(pixel(x, y), kBackground) << x << "," << y << ": outside the rectangles";
}

}  // namespace
}  // namespace effect_gpu_test
}  // namespace game

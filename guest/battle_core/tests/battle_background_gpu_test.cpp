// The stage background that camera 2's pre-draw lays out, rendered on the GPU: every pixel
// of the image's rows shows its texel's palette colour (or the fog-tinted one), the rows
// below the image keep the frame's colour, and without an image the viewport takes the
// camera's background colour. Pixels are read back from the renderer's guest memory.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "boot_core/graphics.h"
#include "boot_core_testing/game_data.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/entities_models.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_section.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "gbi/commands.h"
#include "guest/testing/guest_test.h"
#include "recomp/overlays.h"
#include "recomp/rdram.h"
#include "system_library/frame_buffers.h"
#include "textured_render_fixture.h"

namespace game {
namespace battle_background_gpu_test {
namespace {

using guest::addr_t;

// Both are physical addresses. At 320 by 240 pixels of two bytes the frame takes 0x25800 bytes and
// ends at 0x225800, below the depth buffer at 0x240000.
constexpr uint32_t kFrame = 0x200000, kDepth = 0x240000;  // physical
constexpr addr_t kList = 0x80700000, kTexels = 0x80600000, kPalette = 0x80610000;
// Red, green and blue are all 1 here. A palette entry with red 1 has green 7, so no image pixel
// can be mistaken for an untouched one.
constexpr uint16_t kFrameFill = 0x0843;
constexpr int32_t kX = 12, kY = 20, kW = 296, kH = 13;  // the image: two full bands of 6 rows and one of 1
constexpr int32_t kViewW = 296, kViewH = 60;

int32_t fog_on = 0;
void stand_in_fog_active(uint8_t*, recomp_context* ctx) { ctx->r2 = fog_on; }
// The four argument registers hold guest pointers. Writing 0 through each makes the fog colour
// black, which the tint test relies on.
void stand_in_fog_read(uint8_t* rdram, recomp_context* ctx) {
  for (const uint64_t r : {ctx->r4, ctx->r5, ctx->r6, ctx->r7})
    guest::store<int32_t>(rdram, static_cast<addr_t>(r), 0);
}
void nothing(uint8_t*, recomp_context*) {}

// Row 1, column 2 gives 37 + 6 = 43. Rows start 37 apart modulo 256, so a band drawn from the
// wrong row shows other indices.
uint8_t texel_at(int32_t row, int32_t column) { return static_cast<uint8_t>((row * 37 + column * 3) & 0xFF); }
// Packs 5-5-5-1 colour with the alpha bit set. Entry 43 has red 11, green 301 & 31 = 13 and blue
// 212 & 31 = 20, which makes 0x5B69.
uint16_t palette_entry(int32_t i) {
  return static_cast<uint16_t>((i & 31) << 11 | ((i * 7) & 31) << 6 | ((255 - i) & 31) << 1 | 1);
}

class BackgroundGpuTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(kBattleSection);
    status = test_data::install_game_status(rdram);
    for (const auto& [address, replacement] : {std::pair{call::fog_active.address, &stand_in_fog_active},
                                               std::pair{call::fog_color_read.address, &stand_in_fog_read},
                                               std::pair{call::btl_stage_hide_listed_models.address, &nothing}}) {
      if (recomp_func_t* const original = recomp::overlays::find_function(address); original != nullptr)
        originals.emplace_back(address, original);
      recomp::overlays::replace_function(address, replacement);
    }
    fog_on = 0;
    gpu = std::make_unique<Vyre::testing::GuestListRenderer>();
    gpu->SetUp();
    data::drawn_frame_buffer(rdram) = 0x80000000 + kFrame;
    data::depth_buffer(rdram) = 0x80000000 + kDepth;
    data::display_list_pool(rdram) = 0x80164000;
    data::active_camera_index(rdram) = 2;
    const CameraRecord cam = cameras(rdram, 2);
    cam.screen_x() = kX;
    cam.screen_y() = kY;
    cam.screen_width() = kViewW;
    cam.screen_height() = kViewH;
    cam.background_color(0) = 40;
    cam.background_color(1) = 200;
    cam.background_color(2) = 96;
    // The extra rows wrap round to the top of the image: row 13 repeats row 0.
    for (int32_t r = 0; r < kH + 8; ++r)  // rows past the image are what a band loads beyond it
      for (int32_t c = 0; c < kW; ++c)
        guest::store<uint8_t>(rdram, kTexels + static_cast<addr_t>(r * kW + c), texel_at(r % kH, c));
    for (int32_t i = 0; i < 256; ++i)
      guest::store<uint16_t>(rdram, kPalette + 2 * static_cast<addr_t>(i), palette_entry(i));
    status.background_pixels() = kTexels;
    status.background_palette() = kPalette;
    status.background_width() = kW;
    status.background_height() = kH;
    data::btl_bg_row_offset(rdram) = 0;
  }
  void TearDown() override {
    gpu->TearDown();
    gpu.reset();
    for (const auto& [address, original] : originals)
      recomp::overlays::replace_function(address, original);
    GuestTest::TearDown();
  }

  // The frame cleared to its fill colour, then the pre-draw's list.
  void draw() {
    // The pre-draw appends at this head, so it is set first and the list is closed with an end
    // command before memory is copied.
    data::display_list_head(rdram) = kList;
    call::btl_cam2_pre_draw(rdram, cameras(rdram, 2).address());
    gfx_append(rdram, gbi::end_list());
    Vyre::Testing::GuestMemory& memory = gpu->hle.memory;
    // The renderer reads its own memory, so the finished list, texels and palette must be copied
    // across before it runs. Its first 0x4000 bytes keep what they held.
    std::memcpy(memory.base() + 0x4000, rdram + 0x4000, recomp::kRamSize - 0x4000);
    auto& w = gpu->writer;
    // Clears the frame in fill mode: a scissor of 320 by 240 in quarter pixels, a 16-bit colour
    // image 320 wide, then a rectangle up to the inclusive corner 319, 239.
    w(0xED000000, (320u * 4) << 12 | 240u * 4);
    w(0xE3000A01, 3u << 20);
    w(0xFF10013F, kFrame);
    w(0xF7000000, uint32_t{kFrameFill} << 16 | kFrameFill);
    w(0xF64FC3BC, 0);
    w(0xE7000000, 0);
    // Calls the pre-draw's list by its physical address, 0x700000, after the clear has finished.
    w(0xDE000000, kList - 0x80000000);
    w(0xE9000000, 0);
    w(0xDF000000, 0);
    gpu->hle.run(Vyre::testing::kList);
    gpu->writer.address = Vyre::testing::kList;
    // Pixels may be read only once the GPU has finished this workload.
    gpu->hle.ring.waitForProcessed(gpu->hle.state->lastWorkloadId());
    gpu->hle.startTask();
  }
  uint16_t pixel(int32_t x, int32_t y) {
    return recomp::guest_half(gpu->hle.memory.base(), kFrame + 2 * static_cast<uint32_t>(y * 320 + x));
  }

  GameStatusRecord status{nullptr, 0};
  std::unique_ptr<Vyre::testing::GuestListRenderer> gpu;
  std::vector<std::pair<addr_t, recomp_func_t*>> originals;
};

TEST_F(BackgroundGpuTest, TheImageShowsEveryTexelInItsPaletteColourInItsBands) {
  status.background_flags() = kBackgroundImagePresent;
  draw();
  // The image's scissor ends one column short of the viewport's right edge.
  for (int32_t r = 0; r < kH; ++r)
    for (int32_t c = 0; c < kW - 1; ++c)
      ASSERT_EQ(pixel(kX + c, kY + r), palette_entry(texel_at(r, c))) << c << "," << r;
  // The three probes lie just outside the drawn area: below the last row, left of the first column
  // and in the column that the scissor cuts off.
  for (const auto& [x, y] : {std::pair{kX + 5, kY + kH + 1}, std::pair{kX - 1, kY + 3}, std::pair{kX + kW - 1, kY + 3}})
    EXPECT_EQ(pixel(x, y), kFrameFill) << x << "," << y;
}

TEST_F(BackgroundGpuTest, AFullTintTurnsTheImageBlack) {
  status.background_flags() = kBackgroundImagePresent;
  // With the tint at full strength and fog colour 0, each sampled texel must end as black with
  // only the alpha bit left, 0x0001.
  status.background_status() = 255;
  fog_on = 1;
  draw();
  for (int32_t r = 0; r < kH; ++r)
    for (int32_t c = 0; c < kW - 1; c += 7)
      ASSERT_EQ(pixel(kX + c, kY + r), 0x0001) << c << "," << r;
}

TEST_F(BackgroundGpuTest, WithoutAnImageTheViewportTakesTheCamerasColour) {
  status.background_flags() = 0;
  draw();
  // Each 8-bit channel keeps its top five bits: 40, 200 and 96 become 5, 25 and 12, which pack to
  // 0x2E59.
  const uint16_t colour = ((40 << 8) & 0xF800) | ((200 << 3) & 0x07C0) | ((96 >> 2) & 0x003E) | 1;
  for (int32_t y = kY; y < kY + kViewH; y += 3)
    for (int32_t x = kX; x < kX + kViewW; x += 5)
      ASSERT_EQ(pixel(x, y), colour) << x << "," << y;
  // One pixel left of the viewport and one below it must still hold the clear colour, so the fill
  // stays inside the camera's rectangle.
  EXPECT_EQ(pixel(kX - 1, kY), kFrameFill);
  EXPECT_EQ(pixel(kX, kY + kViewH), kFrameFill);
}

}  // namespace
}  // namespace battle_background_gpu_test
}  // namespace game

// The previous-frame blend drawn by the guest code and rendered on the GPU: the pixels
// read back from the frame are the previous frame's inside the rectangle (mixed with the
// frame's own by the alpha) and the frame's own fill outside it.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "messages_items/screen_overlays.h"
#include "recomp/rdram.h"
#include "system_library/frame_buffers.h"
#include "textured_render_fixture.h"

namespace game {
namespace frame_blend_gpu_test {
namespace {

using guest::addr_t;

constexpr addr_t kList = 0x80700000;
constexpr addr_t kBufferList = 0x80701000;
constexpr uint32_t kFrame = 0x200000, kPrevious = 0x260000;  // physical
constexpr uint16_t kBackground = 0x0843;                     // RGBA 5-5-5-1

using Rgb = std::array<int, 3>;
Rgb channels(uint16_t word) { return {word >> 11 & 31, word >> 6 & 31, word >> 1 & 31}; }
// The previous frame: red follows x, green y, blue their sum.
uint16_t previous_pixel(uint32_t x, uint32_t y) {
  return static_cast<uint16_t>((x % 32) << 11 | (y % 32) << 6 | ((x + y) % 32) << 1 | 1);
}

class FrameBlendGpuTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);
    gpu = std::make_unique<Vyre::testing::GuestListRenderer>();
    gpu->SetUp();
    guest::store<uint32_t>(rdram, kBufferList, 0x80000000 + kFrame);
    guest::store<uint32_t>(rdram, kBufferList + 4, 0x80000000 + kPrevious);
    data::frame_buffer_list(rdram) = kBufferList;
    data::frame_buffer_count(rdram) = 2;
    data::drawn_frame_buffer(rdram) = 0x80000000 + kFrame;
    for (uint32_t y = 0; y < 240; ++y)
      for (uint32_t x = 0; x < 320; ++x)
        guest::store<uint16_t>(rdram, 0x80000000 + kPrevious + 2 * (y * 320 + x), previous_pixel(x, y));
  }
  void TearDown() override {
    gpu->TearDown();
    gpu.reset();
    GuestTest::TearDown();
  }

  // The guest list blends the rectangle; the renderer runs it after a list of its own
  // that fills the frame with the background.
  void draw(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float alpha) {
    data::display_list_head(rdram) = kList;
    draw_previous_frame_rect(rdram, x0, y0, x1, y1, alpha);
    gfx_append(rdram, gbi::end_list());
    Vyre::Testing::GuestMemory& memory = gpu->hle.memory;
    std::memcpy(memory.base() + 0x4000, rdram + 0x4000, recomp::kRamSize - 0x4000);
    auto& w = gpu->writer;
    w(0xED000000, (320u * 4) << 12 | 240u * 4);
    w(0xE3000A01, 3u << 20);  // fill
    w(0xFF10013F, kFrame);
    w(0xF7000000, uint32_t{kBackground} << 16 | kBackground);
    w(0xF64FC3BC, 0);
    w(0xE7000000, 0);
    w(0xDE000000, kList);
    w(0xE9000000, 0);
    w(0xDF000000, 0);
    gpu->hle.run(Vyre::testing::kList);
    gpu->writer.address = Vyre::testing::kList;
    gpu->hle.ring.waitForProcessed(gpu->hle.state->lastWorkloadId());
    gpu->hle.startTask();
  }
  uint16_t frame_pixel(uint32_t x, uint32_t y) {
    return recomp::guest_half(gpu->hle.memory.base(), kFrame + 2 * (y * 320 + x));
  }

  std::unique_ptr<Vyre::testing::GuestListRenderer> gpu;
};

TEST_F(FrameBlendGpuTest, AnOpaqueBlendCopiesThePreviousFrameIntoTheWidenedRectangle) {
  draw(41, 30, 198, 150, 255.0f);  // columns 40 to 199, rows 30 to 149
  for (uint32_t y = 0; y < 240; ++y)
    for (uint32_t x = 0; x < 320; ++x) {
      const bool inside = x >= 40 && x < 200 && y >= 30 && y < 150;
      const Rgb want = channels(inside ? previous_pixel(x, y) : kBackground);
      const Rgb got = channels(frame_pixel(x, y));
      for (int c = 0; c < 3; ++c)
        ASSERT_NEAR(got[c], want[c], 1) << x << "," << y << " channel " << c << (inside ? " inside" : " outside");
    }
}

TEST_F(FrameBlendGpuTest, AHalfBlendMixesThePreviousFrameWithTheFrame) {
  draw(0, 0, 319, 239, 128.0f);
  const Rgb background = channels(kBackground);
  for (uint32_t y = 0; y < 234; y += 7)  // the six-row strips; the short last one below
    for (uint32_t x = 0; x < 320; x += 5) {
      const Rgb previous = channels(previous_pixel(x, y));
      const Rgb got = channels(frame_pixel(x, y));
      for (int c = 0; c < 3; ++c)
        ASSERT_NEAR(got[c], (previous[c] * 128 + background[c] * 127) / 255.0, 1.5) << x << "," << y;
    }
}

// A short last strip (rows 236 to 238 here) ends one row above the scissor's lower edge.
// The renderer's "Fix LR with Scissor" enhancement (on by default) moves such an edge onto
// the scissor's and stretches the strip over row 239; with it off, the strip is drawn as
// the console draws it.
TEST_F(FrameBlendGpuTest, TheShortLastStripCopiesItsRows) {
  gpu->enhancement.fixRectLR = false;
  draw(0, 200, 319, 239, 255.0f);
  for (uint32_t y = 200; y < 239; ++y)
    for (uint32_t x = 0; x < 320; ++x) {
      const Rgb want = channels(previous_pixel(x, y));
      const Rgb got = channels(frame_pixel(x, y));
      for (int c = 0; c < 3; ++c)
        ASSERT_NEAR(got[c], want[c], 1) << x << "," << y << " channel " << c;
    }
  EXPECT_EQ(channels(frame_pixel(100, 239)), channels(kBackground)) << "row 239 itself is not copied";
}

}  // namespace
}  // namespace frame_blend_gpu_test
}  // namespace game

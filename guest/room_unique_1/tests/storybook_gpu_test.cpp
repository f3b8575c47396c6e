// Room hos_05's story book drawn through the renderer on the GPU: set up from a cartridge
// of its own (page 1 in bands of colours, the background in bands of greys, the sprite in
// blocks of colours), its hook drawn in the front-UI pass with the sprite after it, the
// room's list setting one cycle, opaque pixels, the texel alone and a colour table. The
// picture, read back, shows the blank page slid partly off the left edge over page 1;
// then, with both pages slid away, the background and the sprite cut at the left edge.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/room_unique_1.h"
#include "data/entities_models.h"
#include "data/room_unique_1.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "guest/testing/copy_sections.h"
#include "recomp/rdram.h"
#include "room_unique_1/storybook.h"
#include "script_interpreter_testing/script_test.h"
#include "system_library/frame_buffers.h"
#include "textured_render_fixture.h"

namespace game {
namespace storybook_gpu_test {
namespace {

using guest::addr_t;

constexpr uint32_t kFrame = 0x200000;  // physical
constexpr addr_t kBook = 0x80320000, kList = 0x80330000, kModelBuffer = 0x80400000, kScript = 0x80322000;
constexpr uint16_t kBackground = 0x0843;
constexpr int32_t kViewX = 20, kViewY = 30;

// Page 1's texel at (row, column): 16 bands, 8 across and 2 down; its colours opaque and
// apart from the blank page's 0xD6B5 and the background.
uint8_t page_texel(uint32_t row, uint32_t column) { return static_cast<uint8_t>(column / 33 + 8 * (row / 81)); }
uint16_t page_colour(uint32_t k) {
  return static_cast<uint16_t>((k * 2 & 31) << 11 | ((31 - k) & 31) << 6 | (k * 5 & 31) << 1 | 1);
}
// The background's grey: intensity (column / 16) x 2 + row / 64, alpha 15.
uint8_t background_texel(uint32_t row, uint32_t column) {
  return static_cast<uint8_t>(((column / 16) * 2 + row / 64) << 4 | 0xF);
}
// The sprite: colours 200 to 207 in blocks of 32 x 64.
uint8_t sprite_texel(uint32_t row, uint32_t column) { return static_cast<uint8_t>(200 + column / 32 + 4 * (row / 64)); }
uint16_t sprite_colour(uint32_t k) { return static_cast<uint16_t>((k & 31) << 11 | (k * 3 & 31) << 6 | 0x3E | 1); }

uint8_t cartridge_byte(uint32_t offset) {
  if (offset >= kStorybookPagesRom && offset < kStorybookPagesRom + kStorybookPageRomStride) {
    const uint32_t i = offset - kStorybookPagesRom;
    if (i < kStorybookPageTexels)
      return page_texel(i / kStorybookPageWidth, i % kStorybookPageWidth);
    const uint16_t colour = page_colour((i - kStorybookPageTexels) / 2);
    return static_cast<uint8_t>((i & 1) == 0 ? colour >> 8 : colour);
  }
  if (offset >= kStorybookPicturesRom && offset < kStorybookPicturesRomEnd) {
    const uint32_t i = offset - kStorybookPicturesRom;
    if (i < kStorybookPictureBytes)
      return background_texel(i / 128, i % 128);
    if (i < 2 * kStorybookPictureBytes)
      return sprite_texel((i - kStorybookPictureBytes) / 128, (i - kStorybookPictureBytes) % 128);
    const uint16_t colour = sprite_colour((i - 2 * kStorybookPictureBytes) / 2);
    return static_cast<uint8_t>((i & 1) == 0 ? colour >> 8 : colour);
  }
  return 0;
}
uint32_t read_rom(guest::Rdram rdram, uint32_t start, uint32_t end, addr_t destination) {
  for (uint32_t at = start; at < end; ++at)
    guest::store<uint8_t>(rdram, destination + (at - start), cartridge_byte(at));
  return end - start;
}

class StorybookGpuTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kHos05Section.value));
    recomp::overlays::replace_function(call::load_rom_range.address, &guest::entry<&read_rom>);
    data::hos_05_storybook_address(rdram) = kBook;
    data::model_buffer_base(rdram) = kModelBuffer;
    data::texture_cursor(rdram) = kModelBuffer;
    data::drawn_frame_buffer(rdram) = 0x80000000 + kFrame;
    data::current_camera_id(rdram) = 0;
    cameras(rdram, 0).screen_x() = kViewX;
    cameras(rdram, 0).screen_y() = kViewY;
    // The room's list: one cycle, point sampling, the colour table's RGBA16 colours, the
    // texel alone, opaque.
    const gbi::Command room_list[] = {{0xE3000A01, 0},          {0xE3001201, 0},
                                      {0xE3001001, 0x00008000}, {0xFCFFFFFF, 0xFFFCF279},
                                      {0xE200001C, 0x0F0A4000}, gbi::end_list()};
    for (uint32_t k = 0; k < std::size(room_list); ++k)
      gfx_store(rdram, data::kHos05StorybookList + 8 * k, room_list[k]);
    const ScriptInstance script(rdram, kScript);
    ASSERT_EQ(call::hos_05_SetupStorybook(rdram, script, true), 2);
    gpu = std::make_unique<Vyre::testing::GuestListRenderer>();
    gpu->SetUp();
  }
  void TearDown() override {
    gpu->TearDown();
    gpu.reset();
    ScriptTest::TearDown();
  }

  // One frame: the frame cleared, then the hooks' front-UI pass and the sprite.
  void render() {
    data::display_list_head(rdram) = kList;
    call::render_hooks_update_all(rdram);
    call::render_hooks_draw_front_ui(rdram);
    call::hos_05_draw_storybook_sprite(rdram);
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
    w(0xDE000000, gfx_physical(kList));
    w(0xE9000000, 0);
    w(0xDF000000, 0);
    gpu->hle.run(Vyre::testing::kList);
    gpu->writer.address = Vyre::testing::kList;
    gpu->hle.ring.waitForProcessed(gpu->hle.state->lastWorkloadId());
    gpu->hle.startTask();
  }
  uint16_t pixel(int32_t x, int32_t y) {
    return recomp::guest_half(gpu->hle.memory.base(), kFrame + 2 * static_cast<uint32_t>(y * 320 + x));
  }

  const StorybookRecord book{rdram, kBook};
  std::unique_ptr<Vyre::testing::GuestListRenderer> gpu;
};

// The blank page (slot A, in front) at 100 pixels left of the viewport's origin covers
// the screen from x 0 to 184; page 1 (slot B, at the origin) shows from there to 284, each
// pixel its texel's colour; the rows of the viewport from y 30 to 192 and nothing else.
TEST_F(StorybookGpuTest, TheBlankPageSlidPartlyOffTheLeftEdgeUncoversPageOne) {
  book.slot_a_x() = -100;
  book.sprite_y() = 240;  // below the screen
  render();
  for (int32_t y = kViewY; y < kViewY + kStorybookPageHeight; y += 3) {
    for (int32_t x = 0; x < 184; x += 5)
      ASSERT_EQ(pixel(x, y), kStorybookBlankColour) << x << "," << y << ": " << std::hex << pixel(x, y);
    for (int32_t x = 184; x < 284; ++x)
      ASSERT_EQ(pixel(x, y), page_colour(page_texel(static_cast<uint32_t>(y - kViewY), static_cast<uint32_t>(x - kViewX))))
          << x << "," << y << ": " << std::hex << pixel(x, y);
    for (int32_t x = 284; x < 320; x += 5)
      ASSERT_EQ(pixel(x, y), kBackground) << x << "," << y;
  }
  for (const int32_t y : {kViewY - 1, kViewY + kStorybookPageHeight})
    for (int32_t x = 0; x < 320; x += 7)
      ASSERT_EQ(pixel(x, y), kBackground) << x << "," << y;
}

// Both pages slid past the left edge, the background opaque at (111, 54) and the sprite at
// (-20, 100): the background's greys (intensity i of 15 is 17 i of 255, 17 i / 8 of 31)
// and the sprite's colours from its 21st column on.
TEST_F(StorybookGpuTest, WithThePagesAwayTheBackgroundAndTheSpriteShow) {
  book.slot_a_x() = -300;
  book.slot_b_x() = -300;
  book.background_opacity() = 255;
  book.sprite_x() = -20;
  book.sprite_y() = 100;
  render();
  const auto near_grey = [](uint16_t p, int32_t level) {
    return std::abs((p >> 11 & 31) - level) <= 1 && std::abs((p >> 6 & 31) - level) <= 1 &&
           std::abs((p >> 1 & 31) - level) <= 1;
  };
  for (uint32_t r = 0; r < 128; r += 3)
    for (uint32_t c = 0; c < 128; c += 3) {
      const int32_t i = background_texel(r, c) >> 4;
      ASSERT_TRUE(near_grey(pixel(111 + static_cast<int32_t>(c), 54 + static_cast<int32_t>(r)), 17 * i / 8))
          << c << "," << r << ": " << std::hex << pixel(111 + static_cast<int32_t>(c), 54 + static_cast<int32_t>(r));
    }
  for (uint32_t r = 0; r < 128; r += 3)
    for (uint32_t c = 20; c < 128; c += 3)
      ASSERT_EQ(pixel(static_cast<int32_t>(c) - 20, 100 + static_cast<int32_t>(r)), sprite_colour(sprite_texel(r, c)))
          << c << "," << r;
  for (const auto& [x, y] : {std::pair{5, 40}, std::pair{110, 60}, std::pair{240, 100}, std::pair{170, 53},
                             std::pair{170, 183}, std::pair{50, 99}, std::pair{50, 229}, std::pair{109, 150}})
    EXPECT_EQ(pixel(x, y), kBackground) << x << "," << y;
}

}  // namespace
}  // namespace storybook_gpu_test
}  // namespace game

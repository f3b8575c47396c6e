#pragma once

// A menu's screen rendered by the renderer on the GPU: the guest's display list at the
// menu fixture's list address run after a list of the test's own that clears the frame
// to a background colour, the frame read back from guest memory and written as a PNG.

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "recomp/rdram.h"
#include "system_library/frame_buffers.h"
#include "textured_render_fixture.h"

namespace game::testing {

using Rgb = std::array<int, 3>;
inline Rgb channels(uint16_t word) { return {word >> 11 & 31, word >> 6 & 31, word >> 1 & 31}; }

class MenuScreen {
 public:
  static constexpr uint32_t kFrame = 0x200000, kDepth = 0x240000, kViewport = 0x300000;  // physical
  static constexpr uint16_t kBackground = 0x4A53;  // RGBA 5-5-5-1: (9, 9, 9), opaque

  void SetUp(guest::Rdram rdram) {
    gpu = std::make_unique<Vyre::testing::GuestListRenderer>();
    gpu->SetUp();
    data::drawn_frame_buffer(rdram) = 0x80000000 + kFrame;
  }
  void TearDown() {
    gpu->TearDown();
    gpu.reset();
  }

  // Renders the guest list at `list` (a guest address of physical `list & 0x7FFFFFFF`).
  void render(guest::Rdram rdram, guest::addr_t list) {
    gfx_append(rdram, gbi::end_list());
    Vyre::Testing::GuestMemory& memory = gpu->hle.memory;
    std::memcpy(memory.base() + 0x4000, rdram + 0x4000, recomp::kRamSize - 0x4000);
    const uint16_t viewport[8] = {640, 480, 511, 0, 640, 480, 511, 0};
    for (uint32_t i = 0; i < 8; ++i)
      memory.half(kViewport + 2 * i, viewport[i]);
    auto& w = gpu->writer;
    w(0xED000000, (320u * 4) << 12 | 240u * 4);
    w(0xE3000A01, 3u << 20);  // fill
    w(0xFF10013F, kDepth);
    w(0xF7000000, 0xFFFCFFFC);
    w(0xF64FC3BC, 0);
    w(0xE7000000, 0);
    w(0xFF10013F, kFrame);
    w(0xF7000000, uint32_t{kBackground} << 16 | kBackground);
    w(0xF64FC3BC, 0);
    w(0xE7000000, 0);
    w(0xDC080008, kViewport);
    w(0xE3000A01, 0);  // one cycle
    w(0xDE000000, list & 0x7FFFFFFF);
    w(0xE9000000, 0);
    w(0xDF000000, 0);
    gpu->hle.run(Vyre::testing::kList);
    gpu->writer.address = Vyre::testing::kList;
    gpu->hle.ring.waitForProcessed(gpu->hle.state->lastWorkloadId());
    gpu->hle.startTask();
  }
  uint16_t pixel(uint32_t x, uint32_t y) const {
    return recomp::guest_half(gpu->hle.memory.base(), kFrame + 2 * (y * 320 + x));
  }
  void write_png(const char* name) const {
    std::vector<uint8_t> rgba(320 * 240 * 4);
    for (uint32_t y = 0; y < 240; ++y)
      for (uint32_t x = 0; x < 320; ++x) {
        const Rgb c = channels(pixel(x, y));
        for (int i = 0; i < 3; ++i)
          rgba[(y * 320 + x) * 4 + static_cast<uint32_t>(i)] =
              static_cast<uint8_t>(c[static_cast<size_t>(i)] << 3 | c[static_cast<size_t>(i)] >> 2);
        rgba[(y * 320 + x) * 4 + 3] = 255;
      }
    EXPECT_NE(stbi_write_png(name, 320, 240, 4, rgba.data(), 320 * 4), 0);
  }

  std::unique_ptr<Vyre::testing::GuestListRenderer> gpu;
};

}  // namespace game::testing

#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Vyre {

// The fourteen video-interface registers of one screen update, in register order:
// status, origin, width, interrupt line, current line, burst, vertical sync, horizontal
// sync, leap, horizontal start, vertical start, vertical burst, x scale, y scale.
struct ViRegisters {
  std::array<uint32_t, 14> registers = {};

  uint32_t type() const { return registers[0] & 3; }
  bool serrated() const { return (registers[0] & 0x40) != 0; }
  // 2 for 16-bit pixels, 3 for 32-bit pixels, 0 when the VI shows no framebuffer.
  uint8_t pixelSize() const { return type() == 2 ? 2 : (type() == 3 ? 3 : 0); }
  uint32_t lineWidth() const { return registers[2] & 0xFFF; }
  uint32_t bytesPerPixel() const { return pixelSize() == 3 ? 4 : (pixelSize() == 2 ? 2 : 0); }
  // The origin register points one line (two when serrated) past the framebuffer start.
  uint32_t framebufferAddress() const;
  // Displayed width and height from the scale and start registers.
  uint32_t width() const;
  uint32_t height() const;
  bool showsPicture() const;
  bool operator==(const ViRegisters& other) const = default;
};

// The three last VI states that showed a picture and the screen-update counts between
// their changes, from which the game's frame rate is estimated.
struct ViHistory {
  struct Entry {
    ViRegisters registers;
    uint32_t height = 0;
  };
  std::array<Entry, 3> entries = {};
  uint32_t cursor = 0;
  std::array<uint32_t, 3> counts = {};
  uint32_t countCursor = 0;
  uint32_t updatesSinceChange = 0;
  ViRegisters lastRegisters;
  uint64_t lastHash = 0;

  void push(const ViRegisters& registers, uint32_t height);
  void pushCount(uint32_t count);
  // 60 / count when the three counts agree, else 0.
  uint16_t rateEstimate() const;
};

// What a screen update hands the presentation side when it presents.
struct PresentEntry {
  ViRegisters registers;
  uint64_t presentId = 0;
  uint64_t workloadId = 0;
  uint8_t paused = 0;
  std::vector<uint8_t> framebufferBytes;  // the displayed framebuffer's guest bytes
};

}  // namespace Vyre

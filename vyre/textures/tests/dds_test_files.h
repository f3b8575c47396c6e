/*
 * Builds DDS bytes field by field at fixed offsets. The constructor writes magic, header size and
 * dimensions; fourCc, masks or dx10 then sets the pixel format, and data appends the levels. Call
 * data last: dx10 writes bytes 128 to 147 in place and would overwrite levels already there.
 */
#pragma once

// DDS files written by the tests from the standard layout: the 128-byte header, an
// optional DX10 header and the level data.

#include <cstdint>
#include <cstring>
#include <vector>

namespace Vyre::Testing {

struct DdsFile {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(128, 0);

  // Grows the buffer with zeros when needed: a write at 128 to a 128-byte file makes it 132 bytes
  // long.
  void u32(size_t offset, uint32_t value) {
    if (bytes.size() < offset + 4)
      bytes.resize(offset + 4, 0);
    std::memcpy(&bytes[offset], &value, 4);
  }
  // The first letter takes the low byte, so "DXT1" gives 0x31545844.
  static constexpr uint32_t code(const char (&text)[5]) {
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
           uint32_t(uint8_t(text[3])) << 24;
  }
  DdsFile(uint32_t width, uint32_t height, uint32_t mips) {
    u32(0, code("DDS "));
    u32(4, 124);
    u32(12, height);
    u32(16, width);
    u32(28, mips);
  }
  DdsFile& fourCc(uint32_t value) {
    u32(80, 0x4);
    u32(84, value);
    return *this;
  }
  DdsFile& masks(uint32_t flag, uint32_t bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    u32(80, flag);
    u32(88, bits);
    u32(92, r);
    u32(96, g);
    u32(100, b);
    u32(104, a);
    return *this;
  }
  DdsFile& dx10(uint32_t dxgi, uint32_t dimension, uint32_t misc, uint32_t arraySize) {
    fourCc(code("DX10"));
    u32(128, dxgi);
    u32(132, dimension);
    u32(136, misc);
    u32(140, arraySize);
    u32(144, 0);
    return *this;
  }
  DdsFile& data(const std::vector<uint8_t>& levels) {
    bytes.insert(bytes.end(), levels.begin(), levels.end());
    return *this;
  }
};

}  // namespace Vyre::Testing

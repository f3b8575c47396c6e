#pragma once

// The CPU conversion of a TMEM texture to RGBA8, texel by texel, as the texture dumper
// writes it. It follows the GPU decode except that the row stride is at least the row,
// 4-bit RGBA and I and 8-bit RGBA, CI and I texels are opaque, and 4-bit CI texels
// without a palette read as intensity.

#include <array>
#include <cstdint>
#include <vector>

#include "vyre/hle/rdp_types.h"

namespace Vyre {

using Rgba8 = std::array<uint8_t, 4>;

// The RGBA of a 16-bit RGBA 5551 value.
Rgba8 rgba5551(uint32_t value);

Rgba8 decodeTmemTexel(const uint8_t* tmemImage, const TileDescriptor& tile, uint32_t width, uint32_t x, uint32_t y,
                      uint32_t tlut);

// False for a width or height of 0 or above 4096 and for the YUV format (and format 5).
bool convertTmemToRgba8(const uint8_t* tmemImage, const TileDescriptor& tile, uint16_t width, uint16_t height,
                        uint32_t tlut, std::vector<uint8_t>& pixels);

}  // namespace Vyre

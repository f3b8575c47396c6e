#pragma once

// The texel types of the rasteriser's images and tiles: the format, the size of one
// texel and the palette type of the other mode. Display lists carry them as small bit
// fields (format 3 bits, size 2 bits, palette type 2 bits); the guest code writes them,
// the display-list interpreter and the texture code read them.

#include <cstdint>

namespace gbi {

enum class TexelFormat : uint8_t { Rgba = 0, Yuv = 1, Ci = 2, Ia = 3, I = 4 };

enum class TexelSize : uint8_t { Bits4 = 0, Bits8 = 1, Bits16 = 2, Bits32 = 3 };

// The palette a colour-indexed texture reads (other-mode high bits 14-15); 1 gives
// opaque black entries.
enum class TlutType : uint32_t { None = 0, Rgba16 = 2, Ia16 = 3 };

constexpr uint8_t field(TexelFormat format) { return static_cast<uint8_t>(format); }
constexpr uint8_t field(TexelSize size) { return static_cast<uint8_t>(size); }
constexpr uint32_t field(TlutType type) { return static_cast<uint32_t>(type); }

// The fields as a display list holds them (a format field can hold 5 to 7, which name no
// format and compare unequal to every enumerator).
constexpr TexelFormat texel_format(uint32_t field) { return static_cast<TexelFormat>(field & 7); }
constexpr TexelSize texel_size(uint32_t field) { return static_cast<TexelSize>(field & 3); }
constexpr TlutType tlut_type(uint32_t field) { return static_cast<TlutType>(field & 3); }

// The 32-bit RGBA texel is the one stored split across both TMEM halves.
constexpr bool is_rgba32(TexelFormat format, TexelSize size) {
  return format == TexelFormat::Rgba && size == TexelSize::Bits32;
}

}  // namespace gbi

#pragma once

// The fourteen video-interface registers of one retrace: the VI Thread computes
// them from the guest's video state, the Gfx Thread copies them into the renderer's
// VI register block, and the renderer reads the picture's place, size and pixel
// type from them. The OS services and the renderer share this one definition.

#include <cstddef>
#include <cstdint>

namespace zuvududezi {

// In register order.
struct ViRegisterValues {
  uint32_t status = 0;  // pixel type in bits 0-1, gamma bit 3, serrate bit 6
  uint32_t origin = 0;  // physical address of the first shown line (bits 0-23)
  uint32_t width = 0;   // framebuffer line width in pixels (bits 0-11)
  uint32_t v_intr = 0;
  uint32_t current = 0;  // current half-line; bit 0 is the field
  uint32_t burst = 0;
  uint32_t v_sync = 0;
  uint32_t h_sync = 0;
  uint32_t leap = 0;
  uint32_t h_start = 0;  // a span: start and end pixel
  uint32_t v_start = 0;  // a span: start and end half-line
  uint32_t v_burst = 0;
  uint32_t x_scale = 0;  // a scale: 2.10 factor and offset
  uint32_t y_scale = 0;  // a scale
  bool operator==(const ViRegisterValues&) const = default;
};
inline constexpr size_t kViRegisterCount = 14;
static_assert(sizeof(ViRegisterValues) == kViRegisterCount * sizeof(uint32_t));

// The registers narrower than 32 bits; the bits above read as 0.
inline constexpr uint32_t kViOriginMask = 0x00FFFFFF;    // a physical address
inline constexpr uint32_t kViWidthMask = 0x00000FFF;     // pixels a framebuffer line
inline constexpr uint32_t kViHalfLineMask = 0x000003FF;  // v_intr, current and v_sync: half-lines

constexpr uint32_t vi_origin_address(uint32_t origin) { return origin & kViOriginMask; }
constexpr uint32_t vi_line_width(uint32_t width) { return width & kViWidthMask; }

// The registers as the hardware holds them, each cut to its width.
constexpr ViRegisterValues vi_register_bits(ViRegisterValues v) {
  v.origin = vi_origin_address(v.origin);
  v.width = vi_line_width(v.width);
  v.v_intr &= kViHalfLineMask;
  v.current &= kViHalfLineMask;
  v.v_sync &= kViHalfLineMask;
  return v;
}

// The status register's pixel type.
enum class ViPixelType : uint32_t { Blank = 0, Reserved = 1, Rgba16 = 2, Rgba32 = 3 };
inline constexpr uint32_t kViStatusTypeMask = 0x3;
inline constexpr uint32_t kViStatusGamma = 0x8;
inline constexpr uint32_t kViStatusSerrate = 0x40;

constexpr ViPixelType vi_pixel_type(uint32_t status) { return static_cast<ViPixelType>(status & kViStatusTypeMask); }

// A span register (h_start, v_start): start in bits 16-25, end in bits 0-9.
constexpr uint32_t vi_span_start(uint32_t span) { return (span >> 16) & 0x3FF; }
constexpr uint32_t vi_span_end(uint32_t span) { return span & 0x3FF; }

// A scale register (x_scale, y_scale): 2.10 fixed-point factor in bits 0-11 (1024 is
// 1.0), offset in bits 16-27.
constexpr uint32_t vi_scale_factor(uint32_t scale) { return scale & 0xFFF; }
constexpr uint32_t vi_scale_offset(uint32_t scale) { return (scale >> 16) & 0xFFF; }

}  // namespace zuvududezi

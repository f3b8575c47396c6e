/*
 * Decodes raw video-interface register values into what is needed to show a picture: framebuffer
 * address, pixel size, dimensions, gamma and scaling. The vi functions are pure readings of the
 * registers passed in, and they share the small decoders for line width, pixel type and the
 * serrate bit. ViHistory holds the only state, two independent rings: one of register sets with a
 * width, one of intervals from which a steady rate is derived.
 */
#include "vyre/hle/vi_registers.h"

#include <cmath>

namespace Vyre {

namespace {

using zuvududezi::vi_scale_factor;
using zuvududezi::vi_scale_offset;
using zuvududezi::vi_span_end;
using zuvududezi::vi_span_start;
using zuvududezi::ViPixelType;

uint32_t lineWidth(const ViRegisters& vi) { return zuvududezi::vi_line_width(vi.width); }
ViPixelType typeOf(const ViRegisters& vi) { return zuvududezi::vi_pixel_type(vi.status); }
bool serrate(const ViRegisters& vi) { return (vi.status & zuvududezi::kViStatusSerrate) != 0; }

}  // namespace

bool viIsActive(const ViRegisters& vi) { return typeOf(vi) != ViPixelType::Blank && vi.h_start != 0; }

uint32_t viBytesPerPixel(const ViRegisters& vi) {
  switch (typeOf(vi)) {
    case ViPixelType::Rgba16:
      return 2;
    case ViPixelType::Rgba32:
      return 4;
    default:
      return 0;
  }
}

// Steps back one line from the origin, or two when serrate is on and the current line is odd. At
// 320 pixels of 2 bytes that is 640 or 1280 bytes. An origin smaller than the step is returned
// unchanged, because the unsigned subtraction would wrap.
uint32_t viFramebufferAddress(const ViRegisters& vi) {
  const uint32_t origin = zuvududezi::vi_origin_address(vi.origin);
  const uint32_t bytesPerPixel = viBytesPerPixel(vi);
  if (bytesPerPixel == 0) {
    return origin;
  }
  const uint32_t lines = serrate(vi) && (vi.current & 1) != 0 ? 2 : 1;
  const uint32_t step = lines * lineWidth(vi) * bytesPerPixel;
  return origin < step ? origin : origin - step;
}

// A size code rather than a byte count: 4 << code gives the bits per pixel, so 2 means 16 and 3
// means 32.
uint8_t viPixelSize(const ViRegisters& vi) {
  switch (typeOf(vi)) {
    case ViPixelType::Rgba16:
      return 2;
    case ViPixelType::Rgba32:
      return 3;
    default:
      return 0;
  }
}

ViFramebufferSize viFramebufferSize(const ViRegisters& vi) {
  const uint32_t width = lineWidth(vi);
  const uint32_t hStart = vi_span_start(vi.h_start), hEnd = vi_span_end(vi.h_start);
  const uint32_t vStart = vi_span_start(vi.v_start), vEnd = vi_span_end(vi.v_start);
  const uint32_t yScale = vi_scale_factor(vi.y_scale);
  // Degenerate registers show no rows: an end below its start would wrap, and a width
  // or vertical scale of 0 would divide by zero.
  if (hEnd < hStart || vEnd < vStart || width == 0 || yScale == 0) {
    return {width, 0};
  }
  uint32_t w = width;
  if (serrate(vi)) {
    const float hVisible = static_cast<float>(hEnd - hStart);
    // With a span of 640 and an x scale of 512, 320 pixels are visible. A width of 640 gives
    // 341.3, which is more, so it is halved to 320; a width of 320 gives 170.7 and stays.
    if (static_cast<float>(width) / 1.875f > hVisible * static_cast<float>(vi_scale_factor(vi.x_scale)) / 1024.0f) {
      w = width >> 1;
    }
  }
  const float vVisible = static_cast<float>(vEnd - vStart);
  // A span of 474 at scale 1024 and full width has a step of 2, giving 237 lines, which round to
  // 240 rows. A halved width halves the step and so doubles the lines.
  const float lineStep =
      (static_cast<float>(w) / static_cast<float>(width)) * 2.0f * 1024.0f / static_cast<float>(yScale);
  const float lines = std::round(vVisible / lineStep);
  const float rows = 4.0f * std::round((lines + 2.0f) * 0.25f);
  return {w, static_cast<uint32_t>(rows)};
}

float viGamma(const ViRegisters& vi) { return (vi.status & zuvududezi::kViStatusGamma) != 0 ? 0.45454544f : 1.0f; }

// Compares decoded fields, and leaves out origin, status and current, so a change of framebuffer
// address alone still counts as the same geometry.
bool viSameOutputGeometry(const ViRegisters& a, const ViRegisters& b) {
  return a.width == b.width && vi_span_start(a.h_start) == vi_span_start(b.h_start) &&
         vi_span_end(a.h_start) == vi_span_end(b.h_start) && vi_span_start(a.v_start) == vi_span_start(b.v_start) &&
         vi_span_end(a.v_start) == vi_span_end(b.v_start) && vi_scale_factor(a.x_scale) == vi_scale_factor(b.x_scale) &&
         vi_scale_offset(a.x_scale) == vi_scale_offset(b.x_scale) &&
         vi_scale_factor(a.y_scale) == vi_scale_factor(b.y_scale) &&
         vi_scale_offset(a.y_scale) == vi_scale_offset(b.y_scale);
}

bool viRegistersDiffer(const ViRegisters& a, const ViRegisters& b) { return !(a == b); }

float viXScaleFactor(const ViRegisters& vi) { return 1024.0f / static_cast<float>(vi_scale_factor(vi.x_scale)); }
float viXScaleOffset(const ViRegisters& vi) { return static_cast<float>(vi_scale_offset(vi.x_scale)) / 1024.0f; }
float viYScaleFactor(const ViRegisters& vi) { return 1024.0f / static_cast<float>(vi_scale_factor(vi.y_scale)); }
float viYScaleOffset(const ViRegisters& vi) { return static_cast<float>(vi_scale_offset(vi.y_scale)) / 1024.0f; }

void ViHistory::push(const ViRegisters& vi, uint32_t width) {
  // Advancing before the write leaves entryIndex on the newest entry.
  entryIndex = (entryIndex + 1) % entries.size();
  entries[entryIndex] = {vi, width};
}

void ViHistory::pushInterval(uint32_t interval) {
  intervalIndex = (intervalIndex + 1) % intervals.size();
  intervals[intervalIndex] = interval;
}

uint32_t ViHistory::stableRate() const {
  // The zero test also guards the division below. Three intervals of 2 give 30, three of 3 give
  // 20.
  if (intervals[0] == 0 || intervals[0] != intervals[1] || intervals[1] != intervals[2]) {
    return 0;
  }
  return 60 / intervals[0];
}

}  // namespace Vyre

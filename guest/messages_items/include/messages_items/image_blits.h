#pragma once

// Images drawn as texture rectangles cut to a clip rectangle, and the integer logarithm
// their texture wrap masks are sized with.

#include "guest/function.h"

namespace game {

// Draws an image cut to the clip rectangle [clip_x, clip_x + clip_width) x [clip_y,
// clip_y + clip_height) in blocks of 64 x 32 texels; the caller has set the colour state.
void blit_image_clipped(guest::Rdram rdram, guest::addr_t raster, int32_t width, int32_t height, int32_t format,
                        int32_t size, int32_t x, int32_t y, int32_t clip_x, int32_t clip_y, int32_t clip_width,
                        int32_t clip_height);
// The same with the 2D render state for its opacity and, for a colour-indexed image, its
// palette loaded.
void blit_palettized_image(guest::Rdram rdram, guest::addr_t raster, int32_t width, int32_t height, int32_t format,
                           int32_t size, guest::addr_t palette, int32_t x, int32_t y, int32_t clip_x, int32_t clip_y,
                           int32_t clip_width, int32_t clip_height, int32_t opacity);

// The number of divisions by `base` that bring `value` to 1 or below (at least 1).
int32_t int_log_ceil(guest::Rdram rdram, int32_t value, uint32_t base);

}  // namespace game

#pragma once

// Images drawn as texture rectangles cut to a clip rectangle, and the integer logarithm
// their texture wrap masks are sized with.

#include "data/messages_items.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"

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

// The smallest scales the scaled blits accept and the term added to the block widths
// (ROM data).
GUEST_DATA(guest::kSection2, 0x80150A40, scaled_blocks_min_scale, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150A48, scaled_blocks_width_term, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150A50, scaled_bands_min_scale, guest::Global<double>)

// The image scaled by (scale_x, scale_y) pixels a texel and cut to the clip rectangle,
// in blocks of 64 x 32 texels (4- and 16-bit texels are loaded). 1 when drawn, 0 when
// rejected with nothing appended.
int32_t blit_image_scaled_blocks(guest::Rdram rdram, guest::addr_t raster, int32_t width, int32_t height,
                                 int32_t format, int32_t size, int32_t x, int32_t y, int32_t clip_x, int32_t clip_y,
                                 int32_t clip_width, int32_t clip_height, float scale_x, float scale_y);
// The same in full-width bands of as many rows as texture memory holds, for every
// texel size; bands overlap by a row per whole pixel of enlargement.
int32_t blit_image_scaled_bands(guest::Rdram rdram, guest::addr_t raster, int32_t width, int32_t height, int32_t format,
                                int32_t size, int32_t x, int32_t y, int32_t clip_x, int32_t clip_y, int32_t clip_width,
                                int32_t clip_height, float scale_x, float scale_y);

// The number of divisions by `base` that bring `value` to 1 or below (at least 1).
int32_t int_log_ceil(guest::Rdram rdram, int32_t value, uint32_t base);

}  // namespace game

#pragma once

// The image-effect routines the sprite system calls, with their pending rows until the
// image effects declare them.

#include "guest/call.h"
#include "guest/function.h"
#include "guest/record.h"
#include "guest/resident_sections.h"

namespace game {

// The raster an image effect draws.
struct ImgFxRasterDesc : guest::Record<ImgFxRasterDesc, 0x14> {
  using Record::Record;
  GUEST_FIELD(uint32_t, raster, 0x00);
  GUEST_FIELD(uint32_t, palette, 0x04);
  GUEST_FIELD(uint16_t, width, 0x08);
  GUEST_FIELD(uint16_t, height, 0x0A);
  GUEST_FIELD(int16_t, x, 0x0C);  // the raster's placement: -(width / 2) and height for a sprite
  GUEST_FIELD(int16_t, y, 0x0E);
  GUEST_FIELD(uint8_t, alpha, 0x10);
};

void imgfx_init(guest::Rdram rdram);
GUEST_PENDING(guest::kSection2, 0x8013A37C, imgfx_init)
// The first of `count` chained instances, or -1 when fewer are free.
int32_t imgfx_alloc(guest::Rdram rdram, int32_t count);
GUEST_PENDING(guest::kSection2, 0x8013A704, imgfx_alloc)
void imgfx_free(guest::Rdram rdram, uint32_t index);
GUEST_PENDING(guest::kSection2, 0x8013A854, imgfx_free)
void imgfx_update(guest::Rdram rdram, uint32_t index, int32_t kind, int32_t p1, int32_t p2, int32_t p3, int32_t p4,
                  uint32_t flags);
GUEST_PENDING(guest::kSection2, 0x8013AA9C, imgfx_update)
// Draws the image described at `image` through instance `index`: 1 when a one-shot
// effect ended with this draw, 2 while the instance is held, else 0.
int32_t imgfx_render_image(guest::Rdram rdram, uint32_t index, ImgFxRasterDesc image, uint32_t flags,
                           guest::addr_t matrix);
GUEST_PENDING(guest::kSection2, 0x8013AF70, imgfx_render_image)

}  // namespace game

#pragma once

// What the field-icon overlays share: the shade of a spinning icon, the spin steps and
// the drawing routine every icon's draw runs (scale, turn about the vertical axis, place,
// the frame's next matrix slot, the icon's list, its image, the pop).

#include <cstdint>

#include "calls/hud_sprites.h"
#include "calls/system_library.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/matrix.h"
#include "gbi/commands.h"
#include "guest/frame.h"
#include "hud_sprites/imgfx.h"

namespace game::icons {

// 255 while the icon faces the camera or turns its back, 75 edge-on.
inline int32_t shade_for_angle(float angle) {
  float folded = angle;
  if (angle >= 270.0f)
    folded = 360.0f - angle;
  else if (angle >= 180.0f)
    folded = angle - 180.0f;
  else if (angle >= 90.0f)
    folded = 180.0f - angle;
  return 255 - 2 * static_cast<int32_t>(folded);
}

inline float spin(float yaw, float step) {
  yaw += step;
  if (yaw >= 360.0f)
    yaw -= 360.0f;
  return yaw;
}

inline bool edge_on(float yaw) { return (yaw >= 70.0f && yaw <= 110.0f) || (yaw >= 250.0f && yaw <= 290.0f); }

// Where an icon stands this frame: its position, its turn about the vertical axis
// (degrees) and its scale.
struct Place {
  float x, y, z, turn, scale;
};

// An icon's own overlay data and how its image is handed to the image effects.
struct Look {
  uint32_t list, raster;
  uint16_t size;  // width and height
  int16_t offset_x, offset_y;
  uint32_t render_flags;
};

// The drawing routine; `before_image` runs after the matrix and the list are appended and
// returns the palette of this frame's image.
template <class BeforeImage>
void append_icon(guest::Rdram rdram, const Place& place, const Look& look, BeforeImage&& before_image) {
  guest::Frame frame(rdram);
  const FloatMatrix a = frame.alloc<FloatMatrix>(), b = frame.alloc<FloatMatrix>();
  call::mtx_f_scale(rdram, a, place.scale, place.scale, place.scale);
  call::mtx_f_rotate_axis(rdram, b, place.turn, 0.0f, 1.0f, 0.0f);
  call::mtx_f_multiply(rdram, a, b, a);
  call::mtx_f_translate(rdram, b, place.x, place.y, place.z);
  call::mtx_f_multiply(rdram, a, b, b);
  const guest::addr_t slot = take_matrix_slot(rdram);
  call::mtx_f_to_fixed(rdram, b, FixedMatrix(rdram, slot));
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, slot));
  gfx_append(rdram, gbi::call_list(look.list));
  const uint32_t palette = before_image();
  const ImgFxImage image = frame.alloc<ImgFxImage>();
  image.raster() = look.raster;
  image.palette() = palette;
  image.width() = look.size;
  image.height() = look.size;
  image.x() = look.offset_x;
  image.y() = look.offset_y;
  image.alpha() = 255;
  call::imgfx_render_image(rdram, 0, image, look.render_flags, b.address());
  gfx_append(rdram, gbi::pop_matrix(1));
}

// The spinning icons' effects: a reset, then the shade as the colour of kind 6.
inline void shade_effect(guest::Rdram rdram, uint8_t shade, uint32_t flags) {
  call::imgfx_update(rdram, 0, kImgFxReset, 0, 0, 0, 0, 0x440);
  call::imgfx_update(rdram, 0, kImgFxTint, shade, shade, shade, 255, flags);
}

}  // namespace game::icons

#pragma once

// The framed-box renderer that windows, message boxes, menus and the status bar draw
// their panels through: a background pattern, four corner images, the colours of a box
// style, a darkening toward black, and in 3D a transformed quad in a fixed perspective.

#include "data/hud_sprites.h"
#include "game_data/matrix.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

// Box flags.
inline constexpr int32_t BOX_FLAG_3D = 0x01;
inline constexpr int32_t BOX_FLAG_SCROLL_BACKGROUND = 0x02;
inline constexpr int32_t BOX_FLAG_KEEP_SCISSOR = 0x04;
inline constexpr int32_t BOX_FLAG_CULL_BACK = 0x08;

// The content callback: (argument, x, y, width, height, opacity, darkening).
using BoxDrawFn = void(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);

// A background pattern: an image of a format (high nibble) and pixel size (low nibble).
struct BoxBackgroundImage : guest::Record<BoxBackgroundImage, 0x0C> {
  using Record::Record;
  GUEST_FIELD(uint32_t, raster, 0x00);  // 0: no background
  GUEST_FIELD(uint8_t, format, 0x04);
  GUEST_FIELD(uint8_t, width, 0x05);
  GUEST_FIELD(uint8_t, height, 0x06);
};
// Four corner images one after the other: top-left, top-right, bottom-left, bottom-right.
struct BoxFrameImage : guest::Record<BoxFrameImage, 0x10> {
  using Record::Record;
  GUEST_FIELD(uint32_t, raster, 0x00);  // 0: no frame
  GUEST_FIELD(uint8_t, format, 0x04);
  GUEST_STRIDED_ARRAY(uint8_t, corner_width, 0x05, 4, 2);
  GUEST_STRIDED_ARRAY(uint8_t, corner_height, 0x06, 4, 2);
};
// A box style passed by address.
struct BoxStyle : guest::Record<BoxStyle, 0x38> {
  using Record::Record;
  GUEST_SUBRECORD(BoxBackgroundImage, background, 0x00);
  GUEST_SUBRECORD(BoxFrameImage, frame, 0x0C);
  GUEST_ARRAY(uint32_t, opaque_combine, 0x20, 2);
  GUEST_ARRAY(uint32_t, translucent_combine, 0x28, 2);
  GUEST_ARRAY(uint8_t, prim_color, 0x30, 3);
  GUEST_FIELD(uint8_t, prim_alpha, 0x33);
  GUEST_ARRAY(uint8_t, env_color, 0x34, 4);
};
// A built-in style: indices into the background, frame and combiner tables, and colours.
struct BoxStyleEntry : guest::Record<BoxStyleEntry, 0x0B> {
  using Record::Record;
  GUEST_FIELD(uint8_t, background, 0x00);
  GUEST_FIELD(uint8_t, frame, 0x01);
  GUEST_FIELD(uint8_t, combine, 0x02);
  GUEST_ARRAY(uint8_t, prim_color, 0x03, 3);
  GUEST_FIELD(uint8_t, prim_alpha, 0x06);
  GUEST_ARRAY(uint8_t, env_color, 0x07, 4);
};
inline constexpr int32_t kBoxStyleEntries = 23;
inline constexpr guest::GlobalRecordArray<BoxStyleEntry, kBoxStyleEntries> box_styles{0x801098E0};
inline constexpr guest::GlobalRecordArray<BoxBackgroundImage, 2> box_backgrounds{0x8010BAE8};
inline constexpr guest::GlobalRecordArray<BoxFrameImage, 9> box_frames{0x8010BB00};
// Combiner k: the opaque command at 8 k, the translucent one 16 bytes further.
GUEST_DATA(guest::kSection1, 0x8010BB90, kBoxCombineModes, guest::addr_t)
// 21 slots of 16 vertices for the boxes drawn in 3D, the slot used last, and the
// viewport of the 3D path. A 3D box's content is drawn into an off-screen image and
// mapped onto the box six rows at a time: each strip is the four vertices of
// box_strip_quad, moved down by box_strip_step after it is drawn.
inline constexpr int32_t kBoxVertexSlots = 21;
GUEST_DATA(guest::kNoSection, 0x8010D6B0, kBoxVertexRing, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x8010BBB0, box_vertex_ring_index, guest::Global<int32_t>)
GUEST_DATA(guest::kSection1, 0x8010BBB8, kBoxViewport, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x8010BBC8, kBoxStripQuad, guest::addr_t)
inline constexpr guest::GlobalRecord<FixedMatrix> box_strip_step{0x8010BC08};

// 0 when drawn, 1 when rejected (nothing written).
int32_t ui_box_render(guest::Rdram rdram, int32_t flags, int32_t style, int32_t x, int32_t y, int32_t z, int32_t width,
                      int32_t height, int32_t opacity, int32_t darkening, float scale_x, float scale_y,
                      float rotation_x, float rotation_y, float rotation_z, guest::addr_t draw, uint32_t draw_argument,
                      guest::addr_t parent_matrix, int32_t clip_width, int32_t clip_height, guest::addr_t out_matrix);

}  // namespace game

#pragma once

// Numbers drawn as rows of digit glyphs from the number styles, for menus and the
// status bar.

#include "data/messages_items.h"
#include "guest/data.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

// One number style (ROM data): the glyph images of the digits 0..9 one after another,
// their size, and the advance after each digit.
struct NumberStyle : guest::Record<NumberStyle, 0x14> {
  using Record::Record;
  GUEST_FIELD(uint32_t, glyph_base, 0x00);
  GUEST_FIELD(uint8_t, glyph_bytes, 0x04);
  GUEST_FIELD(uint8_t, glyph_width, 0x05);
  GUEST_FIELD(uint8_t, glyph_height, 0x06);
  GUEST_ARRAY(uint8_t, digit_advance, 0x07, 10);
  GUEST_FIELD(uint8_t, fixed_advance, 0x11);
};
GUEST_DATA(guest::kSection2, 0x8014C340, kNumberStyles, guest::addr_t)
inline NumberStyle number_style(guest::Rdram rdram, int32_t style) {
  return NumberStyle(rdram, data::kNumberStyles).at(style);
}
// The display list that sets up the number glyphs' drawing state.
GUEST_DATA(guest::kSection2, 0x8014C368, kNumberSetupList, guest::addr_t)

// `flags` of msg_draw_number_text.
inline constexpr uint16_t kNumberRightAligned = 0x1;
inline constexpr uint16_t kNumberFixedAdvance = 0x2;
inline constexpr uint16_t kNumberShadow = 0x4;

// `value` in decimal at (x, y), the glyphs' top at y - 2, with the glyph palette
// `palette` and `opacity` (255 opaque).
void msg_draw_number_text(guest::Rdram rdram, int32_t value, int32_t x, int32_t y, int32_t style, int32_t palette,
                          int32_t opacity, int32_t flags);
// One 4-bit glyph image of the style as a texture rectangle at (x, y).
void msg_draw_number_glyph(guest::Rdram rdram, guest::addr_t image, int32_t style, int32_t x, int32_t y);

}  // namespace game

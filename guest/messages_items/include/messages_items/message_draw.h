#pragma once

// Drawing a printer's print buffer: the draw state the walk keeps for one call, the
// message image table, and the walk, glyph and render-state entries.

#include "data/messages_items.h"
#include "game_data/message_printer.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

struct MessageDrawState : guest::Record<MessageDrawState, 0x54> {
  using Record::Record;
  // `draw_flags`
  static constexpr uint16_t kLoadPalette = 0x0001;
  static constexpr uint16_t kResendState = 0x0002;
  static constexpr uint16_t kReloadPalette = 0x0010;
  static constexpr uint16_t kOptionHighlight = 0x0020;
  static constexpr uint16_t kCentred = 0x0040;
  static constexpr uint16_t kRecentre = 0x0080;
  static constexpr uint16_t kPerGlyphWidths = 0x0100;

  GUEST_FIELD(int32_t, clip_left, 0x00);
  GUEST_FIELD(int32_t, clip_right, 0x04);
  GUEST_FIELD(int32_t, clip_top, 0x08);
  GUEST_FIELD(int32_t, clip_bottom, 0x0C);
  GUEST_FIELD(float, scale_x, 0x10);
  GUEST_FIELD(float, scale_y, 0x14);
  GUEST_FIELD(float, char_scale_x, 0x18);
  GUEST_FIELD(float, char_scale_y, 0x1C);
  GUEST_FIELD(int32_t, read_index, 0x20);
  GUEST_FIELD(int16_t, saved_pen_x, 0x24);
  GUEST_FIELD(int16_t, saved_pen_y, 0x26);
  GUEST_FIELD(uint8_t, saved_palette, 0x28);
  GUEST_FIELD(uint8_t, fill_mode, 0x29);
  GUEST_FIELD(uint8_t, frame_palette, 0x2B);
  GUEST_FIELD(uint8_t, cleared_2c, 0x2C);
  GUEST_FIELD(uint8_t, option_number, 0x2D);
  GUEST_FIELD(uint8_t, centre_x, 0x2E);
  GUEST_FIELD(int32_t, char_count, 0x30);
  GUEST_FIELD(uint16_t, draw_flags, 0x34);
  GUEST_FIELD(uint32_t, effects, 0x38);
  GUEST_FIELD(int16_t, font, 0x3C);
  GUEST_FIELD(int16_t, mode, 0x3E);
  GUEST_FIELD(uint8_t, fixed_width, 0x40);
  GUEST_FIELD(int16_t, pen_x, 0x42);
  GUEST_FIELD(int16_t, pen_y, 0x44);
  GUEST_FIELD(int16_t, text_origin_x, 0x46);
  GUEST_FIELD(int16_t, text_origin_y, 0x48);
  GUEST_FIELD(int16_t, palette, 0x4A);
  GUEST_FIELD(uint32_t, print_buffer, 0x4C);
  GUEST_FIELD(uint8_t, page_count, 0x50);
};
GUEST_DATA(guest::kNoSection, 0x80155D20, kMessageDrawStateRecord, guest::addr_t)
inline constexpr guest::GlobalPointer<MessageDrawState> message_draw_state{0x80155D74};

// Text effects (`effects`), switched by FF 1C e and FF 1D e.
inline constexpr uint32_t kEffectShake = 0x00001;
inline constexpr uint32_t kEffectWave = 0x00002;
inline constexpr uint32_t kEffectNoise = 0x00004;
inline constexpr uint32_t kEffectBlur = 0x00020;
inline constexpr uint32_t kEffectRainbow = 0x00040;
inline constexpr uint32_t kEffectDither = 0x00080;
inline constexpr uint32_t kEffectGlobalWave = 0x00200;
inline constexpr uint32_t kEffectGlobalRainbow = 0x00400;
inline constexpr uint32_t kEffectGrowAtEnd = 0x00800;
inline constexpr uint32_t kEffectShrinkAtEnd = 0x01000;
inline constexpr uint32_t kEffectSizeJitter = 0x02000;
inline constexpr uint32_t kEffectSizePulse = 0x04000;
inline constexpr uint32_t kEffectShadow = 0x08000;
inline constexpr uint32_t kEffectStatic = 0x10000;

// An image of the message image table.
struct MessageImageEntry : guest::Record<MessageImageEntry, 0x14> {
  using Record::Record;
  GUEST_FIELD(uint32_t, raster, 0x00);
  GUEST_FIELD(uint32_t, palette, 0x04);
  GUEST_FIELD(uint16_t, width, 0x08);
  GUEST_FIELD(uint16_t, height, 0x0A);
  GUEST_FIELD(uint32_t, format, 0x0C);
  GUEST_FIELD(uint32_t, texel_size, 0x10);
};

// The message render state, called again whenever other drawing came between.
GUEST_DATA(guest::kSection2, 0x8014C500, kMessageRenderState, guest::addr_t)
// The glyph palettes: palette p is 16 colours at + 16 p.
GUEST_DATA(guest::kNoSection, 0x802F4560, kGlyphPalettes, guest::addr_t)
// Loads the 16-colour palette at `palette` to texture memory for 4-bit glyphs.
void load_glyph_palette(guest::Rdram rdram, guest::addr_t palette);

// `options` of appendGfx_message.
inline constexpr uint32_t kDrawGivenOpacity = 0x1;
inline constexpr uint32_t kDrawFont1 = 0x2;
inline constexpr uint32_t kDrawFullScissor = 0x4;

void appendGfx_message(guest::Rdram rdram, MessagePrinter printer, int32_t pos_x, int32_t pos_y, int32_t offset_x,
                       int32_t scroll_y, uint32_t options, int32_t initial_opacity);
void msg_restore_render_state(guest::Rdram rdram);
// Every printer in use and its indicator, once per frame.
void msg_draw_all_printers(guest::Rdram rdram);
void msg_draw_printer(guest::Rdram rdram, MessagePrinter printer);
// The content callback of the popup box (a BoxDrawFn with the printer as its argument).
void msg_draw_popup_contents(guest::Rdram rdram, MessagePrinter printer, int32_t x, int32_t y, int32_t width,
                             int32_t height, int32_t opacity, int32_t darkening);
void msg_update_rewind_arrow(guest::Rdram rdram, int32_t index);
void msg_draw_blinking_arrow(guest::Rdram rdram, int32_t index);
void msg_draw_option_pointer(guest::Rdram rdram, MessagePrinter printer);
void msg_emit_glyph(guest::Rdram rdram, MessagePrinter printer, MessageDrawState state, int32_t code, int32_t palette,
                    int32_t x, int32_t y);

// The speech bubble of box styles 1-4: two end caps of `cap_width` and a middle of
// `middle_width`, `height` high, under a matrix that places its top-left corner at (x, y)
// and scales it about that corner; and its tail toward the speaker.
void msg_bubble_box_draw(guest::Rdram rdram, MessagePrinter printer, int16_t x, int16_t y, int16_t middle_width,
                         int32_t cap_width, int32_t height, float scale_x, float scale_y, uint8_t alpha);
void msg_bubble_tail_draw(guest::Rdram rdram, MessagePrinter printer);

// Kinds of the textured message box: a flat background, or the scrolling pattern.
inline constexpr int32_t kTexturedBoxFlat = 5;
inline constexpr int32_t kTexturedBoxPattern = 6;
// The frame palettes of the message boxes: palette n is 16 colours at + 32 n.
GUEST_DATA(guest::kNoSection, 0x802EC3F0, kMessageBoxPalettes, guest::addr_t)
// The rectangular message box: its background (unless animating with a background alpha
// of 0) and its sixteen 8 x 8 frame pieces.
void msg_draw_textured_box(guest::Rdram rdram, int32_t x, int32_t y, int32_t width, int32_t height, int32_t kind,
                           int32_t frame_palette, int32_t animating, int32_t background_alpha, int32_t frame_alpha);

// One glyph of a message font described as an image.
struct MessageGlyphInfo : guest::Record<MessageGlyphInfo, 0x0C> {
  using Record::Record;
  GUEST_FIELD(uint32_t, raster, 0x00);
  GUEST_FIELD(uint32_t, palette, 0x04);
  GUEST_FIELD(uint8_t, cell_width, 0x08);
  GUEST_FIELD(uint8_t, cell_height, 0x09);
  GUEST_FIELD(uint8_t, advance, 0x0A);
  GUEST_FIELD(uint8_t, cell_height_2, 0x0B);
};
void msg_describe_glyph(guest::Rdram rdram, int32_t font, int32_t mode, int32_t code, int32_t palette,
                        MessageGlyphInfo out);

// A rectangle filled with a primitive colour, by corner and size or by two corners; the
// message combine mode of `fill_mode` is set again afterwards.
void msg_prim_rect_at(guest::Rdram rdram, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int16_t x, int16_t y,
                      int16_t width, int16_t height);
void msg_prim_rect_fill(guest::Rdram rdram, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int16_t x0, int16_t y0,
                        int16_t x1, int16_t y1);

}  // namespace game

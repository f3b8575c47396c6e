#include "road/road_speech.h"

#include "guest/testing/message_drawing_writer.h"
#include "road/road_messages.h"

namespace guest::testing::road {

namespace {

constexpr uint8_t kClear = 0, kFrame = 1, kFill = 2;

// A 4-bit picture of `width` x `height` texels: the frame band along the top and bottom
// edges and along the left (`left`) or right (`right`) edge, the fill inside.
Bytes bubble_piece(uint32_t width, uint32_t height, bool left, bool right) {
  Bytes out(width * height / 2, 0);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const bool band = y < kBubbleFrameTexels || y >= height - kBubbleFrameTexels ||
                        (left && x < kBubbleFrameTexels) || (right && x >= width - kBubbleFrameTexels);
      const uint8_t index = band ? kFrame : kFill;
      out[(y * width + x) / 2] |= static_cast<uint8_t>(x % 2 == 0 ? index << 4 : index);
    }
  }
  return out;
}

MessageBoxArt speech_art() {
  MessageBoxArt art;
  art.bubble_left_cap = bubble_piece(32, 64, true, false);
  art.bubble_middle = bubble_piece(8, 64, false, false);
  art.bubble_right_cap = bubble_piece(32, 64, false, true);
  art.bubble_tail = Bytes(16 * 16 / 2, kFill << 4 | kFill);
  // Every frame palette alike: clear, the frame, the fill.
  for (uint32_t p = 0; p < kMessageBoxPaletteCount; ++p) {
    for (uint32_t c = 0; c < 16; ++c)
      art.box_palettes.push_back(c == kClear ? 0 : c == kFrame ? kBubbleFrameColour : kBubbleFillColour);
  }
  // The indicators in the glyphs' colour.
  art.blinking_arrow = Bytes(24 * 24 / 2, 0x11);
  art.blinking_arrow_palette.fill(kGlyphColour);
  art.blinking_arrow_palette[0] = 0;
  art.rewind_arrow_colour.clear();
  for (int t = 0; t < 16 * 18; ++t) {
    art.rewind_arrow_colour.push_back(kGlyphColour >> 8);
    art.rewind_arrow_colour.push_back(kGlyphColour & 0xFF);
  }
  art.render_state = message_text_render_state();
  art.number_setup = message_text_render_state();
  art.rewind_arrow_setup = {
      gbi::pipe_sync(),
      gbi::set_cycle_type(gbi::CycleType::OneCycle),
      gbi::set_texture_filter(gbi::TextureFilter::Bilinear),
      gbi::set_texture_lut(gbi::TlutType::None),
      gbi::set_render_mode(0x0F0A4000),    // the texel blended over the picture by its alpha
      gbi::set_combine(0xFFFFFFFFFCF279),  // colour and alpha of texel 0
      gbi::end_list(),
  };
  return art;
}

}  // namespace

void put_speech(CartridgeWriter& writer) { put_message_drawing_data(writer, speech_art()); }

}  // namespace guest::testing::road

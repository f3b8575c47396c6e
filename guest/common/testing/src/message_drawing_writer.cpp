/*
 * Places what message boxes are drawn with in a cartridge image: display lists, popup scales, art,
 * palettes, quads, a viewport and groups of constants. The caller's art is gathered into a list of
 * blobs and checked for size and list endings before anything is placed. One lambda then routes
 * each datum by its address into a copy of the writer, which replaces the caller's after the last
 * one. The quad vertices can also be built on their own for another top edge, and a ready
 * render-state list is offered for the art.
 */
#include "guest/testing/message_drawing_writer.h"

#include <stdexcept>
#include <string>

#include "data/messages_items.h"
#include "guest/testing/message_font_writer.h"

namespace guest::testing {

namespace {

[[noreturn]] void refuse(const std::string& what) { throw std::invalid_argument("message drawing data: " + what); }

// The high byte goes first. Signed values come in cast to uint16_t, so -8 is appended as FF F8.
void append_half(Bytes& out, uint16_t half) {
  out.push_back(static_cast<uint8_t>(half >> 8));
  out.push_back(static_cast<uint8_t>(half));
}

// A quad's art and where its corners lie when the drawing leaves them to the data
// (the rewind arrow's, which its matrix centres on the arrow's place).
struct QuadRow {
  addr_t address;
  int16_t width, height;
  bool placed_by_data;
};
// Four vertices make a quad, hence the steps of 4 * kVertexBytes between neighbours. Addresses
// must differ, as the look-up takes the first row that matches.
constexpr QuadRow kQuads[] = {
    {data::kBubbleLeftCap, 32, 64, false},
    {data::kBubbleLeftCap + 4 * kVertexBytes, 8, 64, false},
    {data::kBubbleLeftCap + 8 * kVertexBytes, 32, 64, false},
    {kBubbleTailQuads, 16, 16, false},
    {kBubbleTailQuads + 4 * kVertexBytes, 16, 16, false},
    {data::kRewindArrowQuad, 16, 18, true},
};

// The second resident section's range and the resident data block's, as the cartridge
// holds them.
constexpr size_t kResidentDataSection = 2;
constexpr addr_t kResidentBlockEnd = kResidentDataAddress + (kResidentDataEnd - kResidentDataRom);

Bytes colour_bytes(std::span<const uint16_t> colours) {
  Bytes out;
  for (const uint16_t c : colours)
    append_half(out, c);
  return out;
}

}  // namespace

// Builds the corners in the order top left, top right, bottom left, bottom right: bit 0 of v picks
// the right side, bit 1 the bottom. top_y counts only for quads the drawing places, whose x stays
// 0 on both sides. The 16 x 18 arrow ignores it and gets x of -8 and 8, y of 9 and -9. An address
// outside kQuads is refused.
Bytes message_quad_vertices(addr_t quad, int16_t top_y) {
  for (const QuadRow& row : kQuads) {
    if (row.address != quad)
      continue;
    Bytes out;
    for (int v = 0; v < 4; ++v) {
      const bool right = (v & 1) != 0, bottom = (v & 2) != 0;
      const int16_t x = row.placed_by_data ? static_cast<int16_t>(right ? row.width / 2 : -row.width / 2) : 0;
      const int16_t y = row.placed_by_data ? static_cast<int16_t>(bottom ? -row.height / 2 : row.height / 2)
                                           : (bottom ? int16_t{0} : top_y);
      // Position, a zero pad, then texture coordinates in 1/32 texel: a width of 16 gives 512 at
      // the right edge.
      for (const int16_t half : {x, y, int16_t{0}, int16_t{0}, static_cast<int16_t>(right ? row.width * 32 : 0),
                                 static_cast<int16_t>(bottom ? row.height * 32 : 0)})
        append_half(out, static_cast<uint16_t>(half));
      // The vertex colour and alpha, all at full, close the 16-byte vertex.
      out.insert(out.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    }
    return out;
  }
  refuse("no quad of the message drawing lies at " + std::to_string(quad));
}

// The sync leads because the mode changes after it must not reach primitives still being drawn.
// The closing command is what put_message_drawing_data demands of a list.
std::vector<gbi::Command> message_text_render_state() {
  return {
      gbi::pipe_sync(),
      gbi::set_cycle_type(gbi::CycleType::OneCycle),
      gbi::set_texture_filter(gbi::TextureFilter::Point),
      gbi::set_texture_lut(gbi::TlutType::Rgba16),
      gbi::set_texture_perspective(false),
      gbi::set_render_mode(0x0F0A7008),    // the texel blended over the picture by its alpha
      gbi::set_combine(0xFFFFFFFFFCF279),  // colour and alpha of texel 0
      gbi::end_list(),
  };
}

void put_message_drawing_data(CartridgeWriter& writer, const MessageBoxArt& art) {
  // Each blob at its place, none past the next one's.
  struct Blob {
    const char* name;
    addr_t address;
    Bytes bytes;
    uint32_t room;  // bytes up to the next datum
    bool is_list;
  };
  // The art's room follows from its texel size: 32 x 64 at two texels a byte is 1024 bytes, while
  // the 16 x 18 colours at two bytes a texel take 576. A palette of 16 colours takes 32.
  std::vector<Blob> blobs = {
      {"the render-state list", data::kMessageRenderState, list_bytes(art.render_state), 0x80, true},
      {"the number set-up list", data::kNumberSetupList, list_bytes(art.number_setup), 0x58, true},
      {"the rewind arrow's set-up list", data::kRewindArrowSetup, list_bytes(art.rewind_arrow_setup), 0x68, true},
      {"the popup's opening scales", data::kPopupOpenScales, art.popup_open_scales, 8, false},
      {"the popup's closing scales", data::kPopupCloseScales, art.popup_close_scales, 8, false},
      {"the bubble's left cap", kBubbleLeftCapArt, art.bubble_left_cap, 32 * 64 / 2, false},
      {"the bubble's middle", kBubbleMiddleArt, art.bubble_middle, 8 * 64 / 2, false},
      {"the bubble's right cap", kBubbleRightCapArt, art.bubble_right_cap, 32 * 64 / 2, false},
      {"the bubble's tail", kBubbleTailArt, art.bubble_tail, 16 * 16 / 2, false},
      {"the box palettes", kMessageBoxPaletteTable, colour_bytes(art.box_palettes), kMessageBoxPaletteCount * 32,
       false},
      {"the blinking arrow", kBlinkingArrowArt, art.blinking_arrow, 24 * 24 / 2, false},
      {"the blinking arrow's palette", kBlinkingArrowPalette, colour_bytes(art.blinking_arrow_palette), 32, false},
      {"the rewind arrow's colours", kRewindArrowColourArt, art.rewind_arrow_colour, 16 * 18 * 2, false},
      {"the rewind arrow's shade", kRewindArrowShadeArt, art.rewind_arrow_shade, 16 * 20 / 2, false},
  };
  Bytes spacing;
  for (const int16_t s : art.style_spacing)
    append_half(spacing, static_cast<uint16_t>(s));
  blobs.push_back(
      {"the style spacing", kMessageStyleSpacing, spacing, kBubbleLeftCapArt - kMessageStyleSpacing, false});
  for (const Blob& blob : blobs) {
    // From the left cap's art upwards a blob must fill its room exactly, so short art is refused
    // too. The palette table is the exception: like the blobs at lower addresses, it may hold less
    // than its room.
    const bool fixed_size = blob.address >= kBubbleLeftCapArt && blob.address != kMessageBoxPaletteTable;
    if (fixed_size && blob.bytes.size() != blob.room)
      refuse(std::string(blob.name) + " holds " + std::to_string(blob.bytes.size()) + " bytes, not " +
             std::to_string(blob.room));
    if (blob.bytes.size() > blob.room)
      refuse(std::string(blob.name) + "'s " + std::to_string(blob.bytes.size()) + " bytes pass the " +
             std::to_string(blob.room) + " it has room for");
    // A command is 8 bytes with its opcode in the first, so the last opcode lies 8 bytes before
    // the end. The size test comes first to keep that subtraction from wrapping on an empty list.
    if (blob.is_list &&
        (blob.bytes.size() < 8 || blob.bytes[blob.bytes.size() - 8] != static_cast<uint8_t>(gbi::end_list().w0 >> 24)))
      refuse(std::string(blob.name) + " does not end with the end of a list");
  }
  CartridgeWriter staged = writer;
  // A range wholly inside the resident block becomes a cartridge offset: kResidentDataAddress +
  // 0x10 goes to kResidentDataRom + 0x10. Anything else, even a range that only starts in the
  // block, goes through the section.
  const auto put = [&](addr_t address, std::span<const uint8_t> bytes) {
    if (address >= kResidentDataAddress && address + bytes.size() <= kResidentBlockEnd)
      staged.put(kResidentDataRom + (address - kResidentDataAddress), bytes);
    else
      staged.put_section_data(kResidentDataSection, address, bytes);
  };
  for (const Blob& blob : blobs)
    put(blob.address, blob.bytes);
  // The viewport of the 320 x 240 screen: scale and translation in quarter pixels, the
  // depth range's middle.
  Bytes viewport;
  // Half the width in quarter pixels is 160 * 4 = 640, half the height 120 * 4 = 480. The same
  // four halves serve as scale and as translation.
  for (const uint16_t half : {640, 480, 511, 0, 640, 480, 511, 0})
    append_half(viewport, half);
  put(data::kMessageViewport, viewport);
  for (const QuadRow& row : kQuads)
    put(row.address, message_quad_vertices(row.address));
  // The explicit spans give arrays of possibly different lengths one type, which the braced list
  // needs. Passing put along sends the constants by the same routes as the blobs.
  for (const std::span<const MessageConstant> group :
       {std::span<const MessageConstant>(kMessageMeasureConstants),
        std::span<const MessageConstant>(kMessageSoundConstants), std::span<const MessageConstant>(kBoxStyleConstants),
        std::span<const MessageConstant>(kBubbleTailConstants), std::span<const MessageConstant>(kTextEffectConstants),
        std::span<const MessageConstant>(kIndicatorConstants)})
    put_message_constants(group, put);
  writer = std::move(staged);
}

}  // namespace guest::testing

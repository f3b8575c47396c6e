// Drawing a printer's print buffer: the walk over its codes with the pen, font, palette,
// scale and effects of the draw state, the glyph pipeline with the text effects, the
// animations, pages and portrait, and the immediate drawing of a whole message.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "boot_core/easing.h"
#include "boot_core/heap.h"
#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "data/game_data.h"
#include "data/messages_items.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "guest/data.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "hud_sprites/box_render.h"
#include "message_gfx.h"
#include "messages_items/image_blits.h"
#include "messages_items/message_draw.h"
#include "messages_items/messages.h"

namespace game {

namespace {

using guest::trunc_w;

// Rodata constants of the effects and the portrait.
GUEST_DATA(guest::kSection2, 0x801508F8, blur_alpha_factor, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150900, wave_step, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150908, wave_amplitude, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150910, wave_angle_a, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150918, wave_angle_b, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150920, global_wave_amplitude, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150928, global_wave_angle_a, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150930, global_wave_angle_b, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150938, dither_divisor, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150940, grow_factors, guest::GlobalArray<double, 3>)
GUEST_DATA(guest::kSection2, 0x80150958, shrink_last_factor, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x801507B0, bubble_text_factor, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x801507B8, box_grow_step, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x801507C0, box_grow_base, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x801507C8, box_grow_alpha, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x801507D0, box_grow_text, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x801507D8, box_fade_text, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x801509F8, portrait_shown_divisor, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150A00, portrait_box_divisor, guest::Global<double>)
// The opacity factors of translucent inline images, sprite rasters and the inline icon.
GUEST_DATA(guest::kSection2, 0x80150860, image_alpha_factor, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150868, sprite_alpha_factor, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150870, icon_alpha_factor, guest::Global<double>)
constexpr int32_t kInlineIconSize = 32;
constexpr int32_t kFormatColourIndexed = 2, kSize4Bit = 0, kSize8Bit = 1;

constexpr uint32_t kOpaqueRenderMode = 0x0F0A7008;
constexpr gbi::Command kOpaqueCombine = gbi::set_combine(0xFFFFFF'FFFCF279);
constexpr gbi::Command kTranslucentCombine = gbi::set_combine(0xFF97FF'FF2CFE7F);
constexpr gbi::Command kShadowCombine = gbi::set_combine(0xFF97FF'FF2DFEFF);
constexpr gbi::Command kNoiseCombine = gbi::set_combine(0x70FEE1'FFFFF3F9);
constexpr gbi::Command kStaticCombine = gbi::set_combine(0x72FEE5'11FCF279);

void restore_render_state(guest::Rdram rdram) {
  // The sync lets earlier primitives finish before the state changes. This appends commands only
  // and touches no field of the walk, so glyph() sets sent_alpha_ back to 255 itself.
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::call_list(data::kMessageRenderState));
}

// Effect numbers of FF 1C and FF 1D: the bit and the bytes FF 1C takes.
struct EffectCode {
  // The bit in the draw state's effects. Zero marks a number without an effect, as for number 4.
  uint32_t bit;
  // The whole length of the FF 1C code, with the 0xFF, the 0x1C and the effect number. It is 4
  // where an argument byte follows.
  uint8_t bytes;
};
// Indexed by the effect number in the text. msg_draw_immediate writes numbers 8, 9 and 14 itself,
// so those rows must keep their places and their length of 3.
constexpr EffectCode kEffectCodes[15] = {
    {kEffectShake, 3},
    {kEffectWave, 3},
    {kEffectNoise, 3},
    {kEffectStatic, 4},
    {0, 0},
    {kEffectBlur, 4},
    {kEffectRainbow, 3},
    {kEffectDither, 4},
    {kEffectGlobalWave, 3},
    {kEffectGlobalRainbow, 3},
    {kEffectGrowAtEnd, 3},
    {kEffectShrinkAtEnd, 3},
    {kEffectSizeJitter, 3},
    {kEffectSizePulse, 3},
    {kEffectShadow, 3},
};

// Palettes of text shown while a bubble's pages scroll.
int32_t scrolling_palette(int32_t g) {
  // Palettes 0, 7 and 16 to 20 stay as they are. The rest move to the set from 64 to 68: 34
  // becomes 66, and 10, having no case, becomes 64.
  if (g == 0 || g == 7 || (g >= 16 && g <= 20))
    return g;
  switch (g) {
    case 32:
      return 65;
    case 34:
      return 66;
    case 35:
      return 67;
    case 37:
      return 68;
    default:
      return 64;
  }
}

// One walk draws one print buffer once. Pen, font, scale and effects live in a guest record that
// msg_emit_glyph also reads, while the fields here remember what was last sent to the display
// list, so unchanged settings are not sent again. The constructor resets the one shared record, so
// two walks must not overlap.
class Walk {
 public:
  Walk(guest::Rdram rdram, MessagePrinter p, int32_t pos_x, int32_t pos_y, int32_t offset_x, int32_t scroll_y,
       uint32_t options, int32_t initial_opacity)
      : rdram_(rdram),
        p_(p),
        s_(rdram, data::kMessageDrawStateRecord),
        pos_x_(static_cast<int16_t>(pos_x)),
        pos_y_(static_cast<int16_t>(pos_y)),
        offset_x_(static_cast<uint16_t>(offset_x)),
        scroll_y_(static_cast<uint16_t>(scroll_y)),
        opacity_((options & kDrawGivenOpacity) != 0 ? static_cast<uint8_t>(initial_opacity) : 255) {
    message_draw_state.pointer(rdram) = data::kMessageDrawStateRecord;
    // The clip starts as the whole 320 by 240 screen, for text that has no box style to narrow it.
    s_.clip_left() = 0;
    s_.clip_right() = 319;
    s_.clip_top() = 0;
    s_.clip_bottom() = 239;
    s_.scale_x() = 1.0f;
    s_.scale_y() = 1.0f;
    s_.read_index() = 0;
    s_.fill_mode() = 0;
    s_.frame_palette() = 0;
    s_.cleared_2c() = 0;
    s_.centre_x() = 0;
    s_.char_count() = 0;
    // The load flag makes the first glyph that is really drawn load its palette.
    s_.draw_flags() = MessageDrawState::kLoadPalette | MessageDrawState::kPerGlyphWidths;
    s_.effects() = 0;
    s_.font() = (options & kDrawFont1) != 0 ? 1 : 0;
    s_.mode() = 0;
    s_.fixed_width() = 0;
    s_.pen_x() = 0;
    s_.pen_y() = 0;
    s_.text_origin_x() = 0;
    s_.text_origin_y() = 0;
    s_.palette() = 0;
    // The codes start 16 bytes into the printer record; read_index counts from there.
    s_.print_buffer() = p.address() + 0x10;
    s_.page_count() = 0;
  }

  void run() {
    // The buffer ends with 0xFB; a walk that finds none stops at the buffer's end.
    while (!done_) {
      if (static_cast<uint32_t>(s_.read_index()) >= MessagePrinter::kPrintCapacity) {
        std::fprintf(stderr, "[WARN] The print buffer of the printer at %08X has no end code\n", p_.address());
        break;
      }
      step();
    }
    // The portrait comes after the walk because its alpha may follow box_alpha_, which the box
    // style sets on the way. It is also drawn when the walk stops early.
    portrait();
  }

 private:
  uint8_t byte(int32_t i) const { return guest::load<uint8_t>(rdram_, s_.print_buffer() + static_cast<uint32_t>(i)); }
  void skip(int32_t n) { s_.read_index() += n; }
  bool flag(uint16_t bit) const { return (s_.draw_flags() & bit) != 0; }
  void set_flag(uint16_t bit) { s_.draw_flags() |= bit; }
  void clear_flag(uint16_t bit) { s_.draw_flags() &= static_cast<uint16_t>(~bit); }
  MessageFont font() const { return message_font(rdram_, s_.font()); }
  int16_t style_spacing() const { return data::message_style_spacing(rdram_, p_.style()); }
  double d(guest::Global<double> g) const { return g(rdram_); }
  float sin_deg(int32_t degrees) const { return call::sine_of_int_degrees(rdram_, degrees); }
  // Gives 0 to n - 1, so random_below(3) - 1 is -1, 0 or 1.
  int32_t random_below(int32_t n) const { return call::random_number(rdram_, 10000) % n; }

  int32_t char_advance(uint8_t c) const {
    // Uses the font, mode, scale and fixed width in force now, so a code that changes one of them
    // affects only the characters after it.
    return call::msg_char_advance(rdram_, c, s_.font(), s_.mode(), s_.scale_x(), s_.fixed_width(), s_.draw_flags());
  }

  void step() {
    const int32_t i = s_.read_index();
    const uint8_t c = byte(i);
    // Bytes below 0xF0 and 0xFC to 0xFE are characters; the rest are codes.
    if (c < 0xF0 || (c >= 0xFC && c <= 0xFE)) {
      // The glyph is drawn at the pen before the pen moves. glyph() may leave without drawing, yet
      // the character is still counted and advanced over, so clipped text keeps the layout and the
      // effect phases of the rest.
      glyph(c);
      clear_flag(MessageDrawState::kResendState);
      s_.char_count() += 1;
      s_.pen_x() += static_cast<int16_t>(char_advance(c));
      skip(1);
      return;
    }
    switch (c) {
      case kPrintedLineBreak:
        s_.pen_x() = 0;
        // The scale stretches the line height but not the style's extra spacing.
        s_.pen_y() +=
            static_cast<int16_t>(trunc_w(s_.scale_y() * static_cast<float>(message_line_height(rdram_, s_.font())) +
                                         static_cast<float>(style_spacing())));
        // Only asks for centring; the next glyph moves the pen, and spaces before it have already
        // added their width.
        if (flag(MessageDrawState::kCentred))
          set_flag(MessageDrawState::kRecentre);
        skip(1);
        break;
      case kPrintedNarrowSpace:
      case kPrintedSpace:
      case kPrintedHalfSpace:
        s_.pen_x() += static_cast<int16_t>(char_advance(c));
        skip(1);
        break;
      case kPrintedStyle:
        box_style(byte(i + 1));
        break;
      case kPrintedNothing:
        skip(1);
        break;
      case kPrintedPageBreak:
        page_break();
        break;
      case kPrintedEnd:
        done_ = true;
        break;
      case kPrintedFunction:
        function(i, byte(i + 1));
        break;
      default:  // the modes
        // The mode codes follow each other, so the distance from the first is the mode number.
        s_.mode() = static_cast<int16_t>(c - kPrintedMode0);
        skip(1);
        break;
    }
  }

  void function(int32_t i, uint8_t f) {
    // Numbers from 0x1F up, and the empty entries 0x02, 0x03 and 0x0D, have no handler. The byte
    // after the 0xFF is then read as a code of its own.
    if (f < kDrawnFunctions)
      if (const FunctionStep run = function_steps()[f]; run != nullptr) {
        (this->*run)(i, byte(i + 2), byte(i + 3));
        return;
      }
    skip(1);  // no handler: only the 0xFF is taken
  }

  // Each drawing function code with its arguments a and b (the bytes after the code, at
  // i + 2 and i + 3); each steps past what it takes.
  using FunctionStep = void (Walk::*)(int32_t i, uint8_t a, uint8_t b);
  // One more than the last number with a handler, 0x1E.
  static constexpr uint8_t kDrawnFunctions = 0x1F;
  static const std::array<FunctionStep, kDrawnFunctions>& function_steps() {
    static constexpr std::array<FunctionStep, kDrawnFunctions> kSteps = [] {
      std::array<FunctionStep, kDrawnFunctions> t{};
      t[0x00] = &Walk::set_font, t[0x01] = &Walk::set_mode, t[0x04] = &Walk::set_palette;
      t[0x05] = &Walk::set_fixed_width, t[0x06] = &Walk::set_scale, t[0x07] = &Walk::reset_scale;
      t[0x08] = &Walk::pen_to_x, t[0x09] = &Walk::pen_to_y, t[0x0A] = &Walk::pen_right, t[0x0B] = &Walk::pen_down;
      t[0x0C] = &Walk::pen_up, t[0x0E] = &Walk::draw_image, t[0x0F] = &Walk::draw_sprite_image;
      t[0x10] = &Walk::draw_inline_icon, t[0x11] = &Walk::start_animation, t[0x12] = &Walk::pass_four;
      t[0x13] = &Walk::pass_three, t[0x14] = &Walk::place_option, t[0x15] = &Walk::highlight_option;
      t[0x16] = &Walk::set_frame_palette, t[0x17] = &Walk::restore_state, t[0x18] = &Walk::save_pen;
      t[0x19] = &Walk::restore_pen, t[0x1A] = &Walk::save_palette, t[0x1B] = &Walk::restore_palette;
      t[0x1C] = &Walk::start_effect, t[0x1D] = &Walk::end_effect, t[0x1E] = &Walk::centre;
      return t;
    }();
    return kSteps;
  }

  // The high four bits are whole units and the low four are sixteenths: 0x18 is 1.5 and 0x0C is
  // 0.75.
  static float to_scale(uint8_t v) { return static_cast<float>(v >> 4) + static_cast<float>(v & 15) / 16.0f; }
  void set_font(int32_t, uint8_t a, uint8_t) {
    s_.font() = a;
    set_flag(MessageDrawState::kReloadPalette);
    skip(3);
  }
  void set_mode(int32_t, uint8_t a, uint8_t) {
    s_.mode() = a;
    skip(3);
  }
  void set_palette(int32_t, uint8_t a, uint8_t) {
    s_.palette() = a;
    set_flag(MessageDrawState::kReloadPalette);
    skip(3);
  }
  void set_fixed_width(int32_t, uint8_t a, uint8_t) {
    s_.fixed_width() = a;
    skip(3);
  }
  void set_scale(int32_t, uint8_t a, uint8_t b) {
    s_.scale_x() = to_scale(a);
    s_.scale_y() = to_scale(b);
    // Enlarging on either axis selects point sampling, even if the other axis shrinks. A scale of
    // exactly 1 on both sends no filter and leaves the last one; reset_scale sends the average
    // filter.
    if (s_.scale_x() > 1.0f || s_.scale_y() > 1.0f)
      gfx_append(rdram_, gbi::set_texture_filter(gbi::TextureFilter::Point));
    else if (s_.scale_x() < 1.0f || s_.scale_y() < 1.0f)
      gfx_append(rdram_, gbi::set_texture_filter(gbi::TextureFilter::Average));
    skip(4);
  }
  void reset_scale(int32_t, uint8_t, uint8_t) {
    s_.scale_x() = 1.0f;
    s_.scale_y() = 1.0f;
    gfx_append(rdram_, gbi::set_texture_filter(gbi::TextureFilter::Average));
    skip(2);
  }
  void pen_to_x(int32_t, uint8_t a, uint8_t b) {
    // Two bytes, high first, because x can pass 255: 1 and 44 give 300. The vertical position has
    // a single byte.
    s_.pen_x() = static_cast<int16_t>(a * 256 + b);
    skip(4);
  }
  void pen_to_y(int32_t, uint8_t a, uint8_t) {
    s_.pen_y() = a;
    skip(3);
  }
  void pen_right(int32_t, uint8_t a, uint8_t) {
    s_.pen_x() += a;
    skip(3);
  }
  void pen_down(int32_t, uint8_t a, uint8_t) {
    s_.pen_y() += a;
    skip(3);
  }
  void pen_up(int32_t, uint8_t a, uint8_t) {
    s_.pen_y() -= a;
    skip(3);
  }
  void draw_image(int32_t, uint8_t a, uint8_t) {
    const MessageImageEntry image = image_entry(a);
    blit_at_pen(image.raster(), image.width(), image.height(), static_cast<int32_t>(image.format().get()),
                static_cast<int32_t>(image.texel_size().get()), image.palette(), data::image_alpha_factor);
    // The image brings its own palette and drawing state, so the next glyph must load its palette
    // and restore the text state.
    set_flag(MessageDrawState::kReloadPalette | MessageDrawState::kResendState);
    skip(3);
  }
  void draw_sprite_image(int32_t i, uint8_t a, uint8_t b) {
    guest::Frame frame(rdram_);
    const guest::addr_t info = frame.bytes(16);
    // The info block receives raster, palette, width and height as four words. If the lookup
    // returns 0 nothing is drawn, but the five bytes of the code are still passed.
    if (call::npc_sprite_get_raster_info(rdram_, info, a * 256 + b, byte(i + 4)) != 0) {
      const auto word = [&](uint32_t k) { return guest::load<uint32_t>(rdram_, info + 4 * k); };
      blit_at_pen(word(0), static_cast<int32_t>(word(2)), static_cast<int32_t>(word(3)), kFormatColourIndexed,
                  kSize4Bit, word(1), data::sprite_alpha_factor);
    }
    set_flag(MessageDrawState::kReloadPalette);
    skip(5);
  }
  void draw_inline_icon(int32_t, uint8_t, uint8_t) {
    // The icon appears only while its word is nonzero. The code is passed and the palette reload
    // requested either way.
    if (data::message_inline_icon(rdram_) != 0)
      blit_at_pen(data::kMessageInlineIconImage, kInlineIconSize, kInlineIconSize, kFormatColourIndexed, kSize4Bit,
                  data::kMessageInlineIconPalette, data::icon_alpha_factor);
    set_flag(MessageDrawState::kReloadPalette);
    skip(2);
  }
  void start_animation(int32_t i, uint8_t a, uint8_t) { animation(i, a, byte(i + 4)); }
  // Met when the content of an animation's last frame runs into its loop code; animation() has
  // already acted on it, so the four bytes are only stepped over.
  void pass_four(int32_t, uint8_t, uint8_t) { skip(4); }
  void pass_three(int32_t, uint8_t, uint8_t) { skip(3); }
  void place_option(int32_t, uint8_t a, uint8_t) {
    // The printer keeps six option places, 0 to 5; a larger number records nothing. The place is
    // relative to the box and follows the scroll.
    if (a < 6) {
      p_.option_x(a) = static_cast<int16_t>(s_.pen_x() + s_.text_origin_x() - offset_x_ - 6);
      p_.option_y(a) = static_cast<int16_t>(s_.pen_y() + s_.text_origin_y() - scroll_y_ - 1);
    }
    skip(3);
  }
  void highlight_option(int32_t, uint8_t a, uint8_t) {
    // 255 ends the option. Any other number marks the following glyphs as that option, for glyph()
    // to compare with the selected one, and leaves 14 pixels before the text.
    if (a == 255) {
      clear_flag(MessageDrawState::kOptionHighlight);
    } else {
      s_.option_number() = a;
      set_flag(MessageDrawState::kOptionHighlight);
      s_.pen_x() += 14;
    }
    skip(3);
  }
  void set_frame_palette(int32_t, uint8_t a, uint8_t) {
    s_.frame_palette() = a;
    skip(3);
  }
  void restore_state(int32_t, uint8_t, uint8_t) {
    restore_render_state(rdram_);
    skip(2);
  }
  void save_pen(int32_t, uint8_t, uint8_t) {
    // There is one saved position, so a second save replaces the first.
    s_.saved_pen_x() = s_.pen_x();
    s_.saved_pen_y() = s_.pen_y();
    skip(2);
  }
  void restore_pen(int32_t, uint8_t, uint8_t) {
    s_.pen_x() = s_.saved_pen_x();
    s_.pen_y() = s_.saved_pen_y();
    skip(2);
  }
  void save_palette(int32_t, uint8_t, uint8_t) {
    s_.saved_palette() = static_cast<uint8_t>(s_.palette());
    skip(2);
  }
  void restore_palette(int32_t, uint8_t, uint8_t) {
    // No reload flag is needed: glyph() compares the palette with the last one sent and asks for
    // the reload itself.
    s_.palette() = s_.saved_palette();
    skip(2);
  }
  void start_effect(int32_t, uint8_t a, uint8_t b) { effect_on(a, b); }
  void end_effect(int32_t, uint8_t a, uint8_t) {
    if (a < 15 && kEffectCodes[a].bit != 0) {
      s_.effects() &= ~kEffectCodes[a].bit;
      // Numbers 6 and 9 are the rainbows, which replace the text's palette, so the plain one has
      // to be loaded again.
      if (a == 6 || a == 9)
        set_flag(MessageDrawState::kReloadPalette);
    }
    skip(3);
  }
  void centre(int32_t, uint8_t a, uint8_t) {
    // Zero ends centring and returns the pen to the left edge.
    if (a == 0) {
      s_.pen_x() = 0;
      clear_flag(MessageDrawState::kCentred | MessageDrawState::kRecentre);
    } else {
      // 255 stands for the middle of the box, so a width of 296 gives 148; any other value is the
      // centre itself. While centred, glyph() leaves the text origin's x out, because the centre
      // counts from the box's edge.
      s_.centre_x() = a == 255 ? static_cast<uint8_t>(p_.box_width() / 2) : a;
      set_flag(MessageDrawState::kCentred | MessageDrawState::kRecentre);
    }
    skip(3);
  }

  MessageImageEntry image_entry(int32_t n) const {
    return MessageImageEntry(rdram_,
                             data::message_image_table(rdram_) + static_cast<uint32_t>(n) * MessageImageEntry::kSize);
  }
  // An image at the pen, cut to the clip rectangle; translucent text scales its alpha.
  void blit_at_pen(guest::addr_t raster, int32_t width, int32_t height, int32_t format, int32_t size,
                   guest::addr_t palette, guest::Global<double> factor) {
    // The horizontal offset and the scroll are taken from the text's place only, so contents move
    // while the box stays.
    const int32_t x = pos_x_ + p_.box_x() + s_.text_origin_x() + s_.pen_x() - offset_x_;
    const int32_t y = pos_y_ + p_.box_y() + s_.text_origin_y() + s_.pen_y() - scroll_y_;
    const int32_t alpha = opacity_ < 255 ? trunc_w(opacity_ * d(factor)) : opacity_;
    // The blit takes the clip as a corner and a size, hence the subtractions.
    call::blit_palettized_image(rdram_, raster, width, height, format, size, palette, x, y, s_.clip_left(),
                                s_.clip_top(), s_.clip_right() - s_.clip_left(), s_.clip_bottom() - s_.clip_top(),
                                alpha);
  }

  void effect_on(uint8_t e, uint8_t argument) {
    if (e >= 15 || kEffectCodes[e].bit == 0) {
      skip(1);
      return;
    }
    // The bit stays set until FF 1D clears it or the next walk resets the record.
    s_.effects() |= kEffectCodes[e].bit;
    // Noise and static are combiner settings, sent once here and not per glyph. Blur and dither
    // only keep their argument for the glyphs that follow.
    if (e == 2) {
      gfx_append(rdram_, kNoiseCombine);
    } else if (e == 3) {
      // Spreads the argument over red, green and blue and leaves alpha zero: 0x80 becomes
      // 0x80808000.
      gfx_append(rdram_, gbi::set_env_color(argument * 0x01010100u));
      gfx_append(rdram_, kStaticCombine);
    } else if (e == 5) {
      blur_axes_ = argument;
    } else if (e == 7) {
      dither_amount_ = argument;
    }
    skip(kEffectCodes[e].bytes);
  }

  // FF 11 n f d at i: only the current frame's content is drawn.
  void animation(int32_t i, uint8_t n, uint8_t delay) {
    // Four animations can run in one printer. The low two bits of n pick the timer and frame,
    // while the codes themselves are matched on the whole byte.
    const int32_t slot = n & 3;
    // A timer of -1 means not started: it takes the first header's delay. Zero means the shown
    // frame has run out, so the next one is looked for. The walk never counts the timer down
    // itself.
    if (p_.anim_timer(slot) == -1)
      p_.anim_timer(slot) = delay;
    else if (p_.anim_timer(slot) == 0)
      p_.anim_frame(slot) += 1;
    // Each pass searches from this header for the current frame. A loop code changes the frame and
    // starts the search again, and the bound of four keeps a loop to an absent frame from running
    // forever.
    for (int restarts = 0; restarts < 4; ++restarts) {
      for (int32_t j = i; j < MessagePrinter::kPrintCapacity; ++j) {
        if (byte(j) == kPrintedEnd) {
          s_.read_index() = j;  // a sequence without its marker ends with the text
          return;
        }
        if (byte(j) != kPrintedFunction || byte(j + 2) != n)
          continue;
        const uint8_t f = byte(j + 1);
        if (f == 0x11) {
          // Another frame's header is skipped: 4 here and 1 from the loop make its five bytes.
          if (byte(j + 3) != p_.anim_frame(slot)) {
            j += 4;
            continue;
          }
          // Reached with an expired timer, the new frame brings its own delay. A delay of 0 is
          // stored as -2, which is neither unstarted nor expired, so that frame stays.
          if (p_.anim_timer(slot) == 0) {
            const uint8_t frame_delay = byte(j + 4);
            p_.anim_timer(slot) = frame_delay == 0 ? -2 : frame_delay;
          }
          // The walk goes on with the content just after the header.
          s_.read_index() = j + 5;
          return;
        }
        if (f == 0x13) {
          s_.read_index() = j + 3;
          return;
        }
        if (f == 0x12) {
          // While the frame is still timed, the loop code only marks the end of the animation, and
          // the walk goes on behind it.
          if (p_.anim_timer(slot) != 0) {
            s_.read_index() = j + 4;
            return;
          }
          // No later frame matched, so the animation returns to the frame named here. With frames
          // 0 to 2 and a loop to 0, the frame becomes 3, matches no header, and is set to 0 for
          // the next pass.
          p_.anim_frame(slot) = byte(j + 3);
          break;
        }
      }
    }
    s_.read_index() = i + 5;  // a loop to a frame that does not exist: the header is passed over
  }

  void page_break() {
    const uint8_t shown = p_.shown_page();
    // The number of breaks passed so far, which is also the index of the page that ends here.
    const int32_t page = s_.page_count();
    if (p_.state() == kMessageRewound && page >= shown)
      done_ = true;
    if (p_.state() == kMessageRewinding) {
      // While the scroll has not reached the shown page's start, drawing goes on up to the break
      // that closes that page. Page starts are kept for 32 pages, so the index is masked.
      if (p_.scroll() < p_.page_starts(shown & 31)) {
        done_ = page >= shown;
      } else if (shown < page) {
        done_ = true;
      } else if (shown == page && p_.measured_page_lines() > 1) {
        const int32_t limit = p_.measured_page_lines() == 2 ? 32 : 48;
        if (p_.rewind_distance() < limit) {
          // Lowers the opacity of the text after this break as the rewind goes on: by 56 per frame
          // for distances under 17, otherwise by 36. Frame 3 at 56 gives 87, and frame 5 would be
          // negative and is held at 0.
          const int32_t k = p_.rewind_distance() < 17 ? 56 : 36;
          const int32_t value = 255 - k * p_.rewind_frames();
          opacity_ = static_cast<int16_t>(value < 0 ? 0 : value);
        }
      }
    }
    s_.page_count() = static_cast<uint8_t>(page + 1);
    skip(1);
  }

  // Box styles: each lays out its box, text origin, clip and arrow, steps its opening
  // and closing once per drawn frame and draws its box: the speech bubble, the textured
  // box, the framed panel, the panel with two pictures or the system box.
  void box_style(uint8_t n) {
    switch (n) {
      case 1:
      case 2:
      case 3:
      case 4:
        bubble_style(n);
        break;
      case 5:
        textured_style();
        break;
      case 6:
      case 12:
      case 13:
      case 15:
        origin(16, 3);
        set_clip(p_.box_x() + 5, p_.box_y() + 4, p_.box_x() + p_.box_width() - 8, p_.box_y() + p_.box_height() - 5);
        p_.arrow_x() = static_cast<uint16_t>(s_.clip_right() - 17);
        p_.arrow_y() = static_cast<uint16_t>(s_.clip_bottom() - 17);
        s_.palette() = 0;
        // The fade runs while the arguments are evaluated, so box_alpha_ is already set when
        // textured_box() reads it.
        textured_box(p_.box_x(), p_.box_y(), p_.box_width(), p_.box_height(), fade_steps(48, 80, -40, -48, 4));
        break;
      case 7:
      case 8:
        panel_style(n);
        break;
      case 9:
        picture_style();
        break;
      case 10:
      case 11:
        popup_style();
        break;
      case 14:
        // Style 14 fixes the place of its text but draws no box.
        p_.box_x() = 60;
        p_.box_y() = 110;
        p_.box_width() = 200;
        p_.box_height() = 50;
        origin(0, -2);
        set_clip(60, 110, 260, 160);
        p_.arrow_x() = 250;
        p_.arrow_y() = 150;
        break;
      default:
        break;
    }
    // The box drawing leaves its own render state, so the text's is restored before the first
    // glyph.
    restore_render_state(rdram_);
    skip(2);
    if (n == 5) {
      s_.palette() = 10;
      set_flag(MessageDrawState::kReloadPalette);
    }
  }
  // Styles 7 and 8, the framed panels (8 keeps its height).
  void panel_style(uint8_t n) {
    origin(18, 11);
    p_.box_x() = 20;
    p_.box_y() = 28;
    p_.box_width() = 280;
    // Set before the clip and the arrow, which are worked out from it. Style 8 uses the height
    // already in the printer.
    if (n == 7)
      p_.box_height() = 72;
    s_.frame_palette() = 15;
    s_.palette() = n == 7 ? 24 : 28;
    set_clip(34, 40, 283, p_.box_height() + 17);
    p_.arrow_x() = 267;
    p_.arrow_y() = static_cast<uint16_t>(p_.box_height() + 8);
    // Must come before the panel is drawn, since it sets the alpha passed below.
    fade_steps(64, 80, -48, -48, 3);
    draw_message_panel(rdram_, n, p_.box_height(), static_cast<uint8_t>(box_alpha_));
  }
  // Style 9, the panel with two pictures.
  void picture_style() {
    origin(12, 5);
    p_.box_x() = 40;
    p_.box_y() = 28;
    set_clip(45, 32, 272, 81);
    p_.arrow_x() = 251;
    p_.arrow_y() = 61;
    s_.frame_palette() = 0;
    s_.palette() = 0;
    // The pictures drawn next use the box_alpha_ that this fade leaves, so they fade with the
    // panel.
    textured_box(40, 28, 240, 58, fade_steps(64, 80, -48, -48, 3));
    pictures();
  }
  // Styles 10 and 11, the popup boxes, drawn here once they stand still.
  void popup_style() {
    origin(16, 4);
    set_clip(0, 0, 319, 239);
    s_.palette() = 0;
    set_flag(MessageDrawState::kReloadPalette);
    // While the popup opens or closes, its position is zeroed and no box is drawn here.
    if (p_.state() == kMessagePopupOpening || p_.state() == kMessagePopupClosing) {
      p_.box_x() = 0;
      p_.box_y() = 0;
    } else {
      // Centres the box on the 320-pixel screen: a width of 100 starts at 110.
      p_.box_x() = static_cast<int16_t>(160 - p_.box_width() / 2);
      p_.box_y() = 56;
      call::ui_box_render(rdram_, 0, 0, p_.box_x(), 56, 0, p_.box_width(), p_.box_height(), 255, 0, 0.0f, 0.0f, 0.0f,
                          0.0f, 0.0f, 0, 0, 0, 320, 240, 0);
    }
  }
  void origin(int16_t x, int16_t y) {
    s_.text_origin_x() = x;
    s_.text_origin_y() = y;
  }

  // Openings and closings of `frames` steps whose box alpha is a byte of k times a step
  // plus a base (k the counter before its step), the text 48 below it; true while one
  // runs.
  bool fade_steps(int32_t open_step, int32_t open_base, int32_t close_step, int32_t close_base, int32_t frames) {
    int32_t a = 255;
    const bool animating = p_.state() == kMessageOpening || p_.state() == kMessageClosing;
    if (p_.state() == kMessageOpening) {
      const int32_t k = p_.open_step();
      // The cast to a byte is part of the sum. Opening with 48 and 80 gives 80, 128, 176, 224;
      // closing with -40 and -48 gives -48, which wraps to 208, then 168, 128, 88.
      a = static_cast<uint8_t>(open_step * k + open_base);
      opacity_ = static_cast<int16_t>(a - 48);
      p_.open_step() = static_cast<uint8_t>(k + 1);
      // The state changes in the draw that shows the last step, so the next draw is at full alpha.
      if (k + 1 >= frames)
        p_.state() = kMessagePrinting;
    } else if (p_.state() == kMessageClosing) {
      const int32_t k = p_.close_step();
      a = static_cast<uint8_t>(close_step * k + close_base);
      opacity_ = static_cast<int16_t>(a - 48);
      p_.close_step() = static_cast<uint8_t>(k + 1);
      // Marks the printer as free after its last closing step; the box is still drawn this once.
      if (k + 1 >= frames)
        p_.flags() |= MessagePrinter::kFree;
    }
    box_alpha_ = static_cast<int16_t>(a);
    return animating;
  }
  // The pattern box at the walk's box alpha.
  void textured_box(int32_t x, int32_t y, int32_t w, int32_t h, bool animating) {
    call::msg_draw_textured_box(rdram_, x, y, w, h, kTexturedBoxPattern, s_.frame_palette(), animating ? 1 : 0,
                                box_alpha_, box_alpha_);
  }
  // Style 9's two pictures below its panel: a 4-bit and an 8-bit colour-indexed image with
  // their palettes, from the blocks the parser loaded.
  void pictures() {
    call::blit_palettized_image(rdram_, p_.style_buffers(0), 150, 105, kFormatColourIndexed, kSize4Bit,
                                p_.style_buffers(1), 85, 97, 10, 10, 300, 220, box_alpha_);
    call::blit_palettized_image(rdram_, p_.style_buffers(2), 70, 95, kFormatColourIndexed, kSize8Bit,
                                p_.style_buffers(3), 160, 102, 10, 10, 300, 220, box_alpha_);
  }

  // A speaker's bubble fits its text: its caps and middle by the lines and the width,
  // placed over the speaker within the screen's margins.
  void fit_bubble(int32_t& h, int32_t& cap, int32_t& middle) {
    // The caller presets cap to 32, which the default case keeps. Two lines of width 100 with a
    // speaker at (160, 150) give cap 28, middle 88, box width 144 and height 44, placed at (88,
    // 68).
    const int32_t lines = p_.measured_page_lines();
    switch (lines) {
      case 1:
        cap = 24;
        origin(18, 10);
        break;
      case 2:
        cap = 28;
        origin(22, 6);
        break;
      case 3:
        cap = 32;
        origin(26, 8);
        break;
      default:
        origin(26, 6);
        break;
    }
    // The text width is held between 70 and 256 first, so the middle part lies between 58 and 244.
    middle = std::clamp<int32_t>(p_.measured_width(), 70, 256) - 12;
    p_.box_width() = static_cast<uint16_t>(middle + 2 * cap);
    // One line would give 30 and is raised to 36; four would give 72 and are cut to 68.
    h = std::clamp(14 * lines + 16, 36, 68);
    p_.box_height() = static_cast<uint16_t>(h);
    int32_t x = p_.speaker_x() - p_.box_width() / 2;
    x = std::max(x, 18);
    // The right margin is applied after the left one and so wins if both cannot be kept; the lower
    // one wins over the upper in the same way.
    if (x + p_.box_width() > 302)
      x = 302 - p_.box_width();
    int32_t y = p_.speaker_y() - h - 38;
    y = std::max(y, 20);
    if (y + h > 170)
      y = 170 - h;
    p_.box_x() = static_cast<int16_t>(x);
    p_.box_y() = static_cast<int16_t>(y);
    p_.arrow_x() = static_cast<uint16_t>(x + p_.box_width() - 30);
    p_.arrow_y() = static_cast<uint16_t>(y + h - 18);
  }

  void bubble_style(uint8_t n) {
    // The speaker's place is taken once, in the first opening draw, so the later steps grow from a
    // fixed point.
    if (p_.state() == kMessageOpening && p_.open_step() == 0) {
      p_.speaker_x() = p_.origin_x();
      p_.speaker_y() = p_.origin_y();
    }
    // The centre is taken from the box fields before the lines below set them again.
    const int32_t cx = trunc_w(p_.box_x() + p_.box_width() * 0.5), cy = trunc_w(p_.box_y() + p_.box_height() * 0.5);
    s_.palette() = 10;
    set_flag(MessageDrawState::kReloadPalette);
    int32_t h = 68, cap = 32, middle = 218;
    // Styles 1 to 3 have one fixed box. Style 4 is measured from its text.
    if (n <= 3) {
      p_.box_x() = 22;
      p_.box_y() = 13;
      p_.box_width() = 296;
      p_.box_height() = 68;
      origin(26, 6);
      p_.arrow_x() = 276;
      p_.arrow_y() = 57;
    } else {
      fit_bubble(h, cap, middle);
    }
    if (p_.state() == kMessageRewinding || p_.state() == kMessageRewound)
      s_.frame_palette() = 1;
    const auto bubble = [&](double x, double y, float sx, float sy, uint8_t alpha) {
      call::msg_bubble_box_draw(rdram_, p_, static_cast<int16_t>(trunc_w(x)), static_cast<int16_t>(trunc_w(y)),
                                static_cast<int16_t>(middle), cap, h, sx, sy, alpha);
    };
    if (p_.state() == kMessageOpening) {
      // The bubble grows out of the speaker toward its place.
      const int32_t k = p_.open_step();
      // The step k runs from 0 to 6 over a length of 7. The two scales start at 0.07 and 0.3, so
      // the bubble begins as a thin upright shape.
      const float sx = call::update_lerp(rdram_, 0, 0.07f, 1.0f, k, 7);
      const float sy = call::update_lerp(rdram_, 0, 0.3f, 1.0f, k, 7);
      const float alpha = call::update_lerp(rdram_, 0, 96.0f, 200.0f, k, 7);
      const float py = call::update_lerp(rdram_, 11, static_cast<float>(p_.speaker_y()), static_cast<float>(cy), k, 7);
      const float px = call::update_lerp(rdram_, 11, static_cast<float>(p_.speaker_x()), static_cast<float>(cx), k, 7);
      // The interpolated point is the bubble's centre; taking off half of the scaled size gives
      // the corner to draw from.
      bubble(px - p_.box_width() * sx * 0.5 + 0.5, py - h * sy * 0.5 + 0.5, sx, sy,
             static_cast<uint8_t>(trunc_w(alpha)));
      p_.open_step() += 1;
      if (p_.open_step() >= 7)
        p_.state() = kMessagePrinting;
    } else if (p_.state() != kMessageClosing) {
      bubble(pos_x_ + p_.box_x(), pos_y_ + p_.box_y(), 1.0f, 1.0f, 255);
      // The tail is drawn only if the speaker is within the screen's margins.
      if (p_.speaker_x() >= 20 && p_.speaker_x() <= 300 && p_.speaker_y() < 221)
        call::msg_bubble_tail_draw(rdram_, p_);
    } else {
      // Stepped before use, so k runs from 1 to 5 and the fifth closing draw marks the printer
      // free.
      p_.close_step() += 1;
      const int32_t k = p_.close_step();
      const float sx = call::update_lerp(rdram_, 0, 1.0f, 0.6f, k, 5),
                  sy = call::update_lerp(rdram_, 0, 1.0f, 0.8f, k, 5);
      const float alpha = call::update_lerp(rdram_, 0, 255.0f, 64.0f, k, 5);
      const double x0 = cx - p_.box_width() * sx / 2 + 0.5, x1 = cx + p_.box_width() * sx / 2 - 0.5;
      const double y0 = cy - h * sy / 2 + 0.5, y1 = cy + h * sy / 2 - 0.5;
      opacity_ = static_cast<int16_t>(trunc_w(alpha * d(data::bubble_text_factor)));
      box_alpha_ = static_cast<int16_t>(trunc_w(alpha));
      // The clip shrinks with the bubble, so the text cannot stick out of the smaller box.
      set_clip(trunc_w(x0 + s_.text_origin_x()), trunc_w(y0 + s_.text_origin_y()), trunc_w(x1 - s_.text_origin_x()),
               trunc_w(y1 - s_.text_origin_y()));
      bubble(x0, y0, sx, sy, static_cast<uint8_t>(trunc_w(alpha)));
      if (k > 4)
        p_.flags() |= MessagePrinter::kFree;
      // Leaves early because the lines below would replace that clip with the one for a standing
      // bubble.
      return;
    }
    // The text window starts at the first line and is 16 pixels shorter than the box, so scrolled
    // pages are cut at its edges.
    const int32_t t = p_.screen_y() + s_.text_origin_y() + p_.box_y();
    set_clip(20, t, 300, t + p_.box_height() - 16);
  }

  void textured_style() {
    origin(12, 6);
    s_.frame_palette() = 0;
    int32_t x = p_.box_x(), y = p_.box_y(), w = p_.box_width(), h = p_.box_height(), a = 255;
    bool animating = false;
    if (p_.state() == kMessageOpening) {
      // Counted before use, so opening runs through k from 1 to 6 and closing through 1 to 5.
      p_.open_step() += 1;
      const int32_t k = p_.open_step();
      if (k >= 6)
        p_.state() = kMessagePrinting;
      const float q = static_cast<float>(d(data::box_grow_base) + k * d(data::box_grow_step));
      // The size follows the growth factor but does not go below 24, while x and y are worked out
      // from the unheld size around the box's middle.
      w = std::max(trunc_w(p_.box_width() * q + 0.5), 24);
      h = std::max(trunc_w(p_.box_height() * q + 0.5), 24);
      x = trunc_w(p_.box_x() + p_.box_width() / 2 - p_.box_width() * q * 0.5 + 0.5);
      y = trunc_w(p_.box_y() + p_.box_height() / 2 - p_.box_height() * q * 0.5 + 0.5);
      const uint8_t b = static_cast<uint8_t>(trunc_w(q * d(data::box_grow_alpha)));
      opacity_ = static_cast<int16_t>(trunc_w(b * d(data::box_grow_text)));
    } else if (p_.state() == kMessageClosing) {
      p_.close_step() += 1;
      const int32_t k = p_.close_step();
      if (k >= 5)
        p_.flags() |= MessagePrinter::kFree;
      // Falls through 209, 163, 117 and 71 to 25, so the byte never wraps.
      a = static_cast<uint8_t>(255 - 46 * k);
      animating = true;
      const int32_t v = trunc_w(a * d(data::box_fade_text));
      // The text is kept 32 fainter than its scaled alpha, unless that would make it negative.
      opacity_ = static_cast<int16_t>(v < 32 ? v : v - 32);
    }
    // Uses the animated box, so growing text stays inside it.
    set_clip(x + 2, y + 2, x + w - 2, y + h - 2);
    call::msg_draw_textured_box(rdram_, x, y, w, h, kTexturedBoxFlat, s_.frame_palette(), animating ? 1 : 0, a, a);
    box_alpha_ = static_cast<int16_t>(a);
  }
  void set_clip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    s_.clip_left() = left;
    s_.clip_top() = top;
    s_.clip_right() = right;
    s_.clip_bottom() = bottom;
  }

  // The size effects at the end of an open message: which of the last three glyphs this
  // is (0 the last), or -1.
  int32_t place_from_end() const {
    // With A, B, C and then the end code, A gives 2, B gives 1 and C gives 0. A line break among
    // the next four bytes or a printer that is not printing gives -1, so the effect follows the
    // newest glyphs as they appear.
    const int32_t i = s_.read_index();
    for (int32_t k = 1; k <= 4; ++k)
      if (byte(i + k) == kPrintedLineBreak)
        return -1;
    if (p_.state() != kMessagePrinting)
      return -1;
    for (int32_t k = 0; k < 3; ++k)
      if (byte(i + 1 + k) == kPrintedEnd)
        return k;
    return -1;
  }

  void glyph(uint8_t c) {
    if (flag(MessageDrawState::kResendState)) {
      // Goes with the restored state: with 255 as the old value, switch_alpha() sends the whole
      // translucent setup again if the text needs it.
      sent_alpha_ = 255;
      restore_render_state(rdram_);
    }
    // Set afresh for each glyph because the size effects change it.
    s_.char_scale_x() = s_.scale_x();
    s_.char_scale_y() = s_.scale_y();
    if (flag(MessageDrawState::kRecentre)) {
      // Moves the line's start to the centre less half the measured width: 148 with a width of 100
      // starts at 98. The flag is cleared so that only the first glyph of a line does this.
      s_.pen_x() += static_cast<int16_t>(s_.centre_x() - p_.measured_width() / 2);
      clear_flag(MessageDrawState::kRecentre);
    }
    if (!message_font_present(rdram_, s_.font()))
      return;
    const MessageFont f = font();
    const MessageFontMode mode = f.mode_entry(s_.mode());
    const int32_t origin_x = flag(MessageDrawState::kCentred) ? 0 : s_.text_origin_x();
    int32_t x = static_cast<int16_t>(pos_x_ + p_.box_x() + origin_x + s_.pen_x());
    int32_t y = static_cast<int16_t>(pos_y_ + p_.box_y() + s_.text_origin_y() + s_.pen_y() + mode.baseline_offset() -
                                     scroll_y_);
    const int32_t reach_x = trunc_w(static_cast<float>(mode.fixed_advance()) * s_.scale_x());
    const int32_t reach_y =
        trunc_w(static_cast<float>(f.line_height()) * s_.scale_y() + static_cast<float>(style_spacing()));
    // Leaves before any command is appended. The remembered alpha and palette and the pending
    // reload flag then still match the display list when a later glyph is visible.
    if (opacity_ == 0 || x >= s_.clip_right() || y >= s_.clip_bottom() || s_.clip_left() >= x + reach_x ||
        s_.clip_top() >= y + reach_y)
      return;

    const uint32_t effects_before = s_.effects();
    int32_t alpha = opacity_;
    int32_t g = s_.palette();
    if ((effects_before & kEffectBlur) != 0)
      alpha = trunc_w(opacity_ * d(data::blur_alpha_factor));
    // During a choice the selected option gets shadow, rainbow and wave, and the other options
    // lose them. The rainbow may have changed the palette, so an option without it reloads its
    // own.
    if (p_.state() == kMessageChoosing && flag(MessageDrawState::kOptionHighlight)) {
      constexpr uint32_t kHighlight = kEffectShadow | kEffectGlobalRainbow | kEffectGlobalWave;
      if (s_.option_number() == p_.selected_option()) {
        s_.effects() |= kHighlight;
      } else {
        s_.effects() &= ~kHighlight;
        set_flag(MessageDrawState::kReloadPalette);
      }
    }
    const uint32_t effects = s_.effects();
    if ((effects & kEffectShake) != 0) {
      x += random_below(2);
      y += random_below(2);
    }
    wave_effects(effects, x, y);
    // Runs through palettes 0 to 9, shifting every third frame: glyph 4 at frame 30 gets |4 - 10|
    // = 6. The global form uses the game's step counter, so separate printers change together.
    if ((effects & kEffectRainbow) != 0)
      g = std::abs(s_.char_count() - static_cast<int32_t>(p_.frame_counter() / 3u)) % 10;
    if ((effects & kEffectGlobalRainbow) != 0)
      g = std::abs(s_.char_count() - static_cast<int32_t>(game_status(rdram_).step_counter() / 3u)) % 10;
    // The alpha is scaled by the argument of FF 1C, and the dither modes are sent again with each
    // affected glyph.
    if ((effects & kEffectDither) != 0) {
      gfx_append(rdram_, gbi::set_other_mode_h(gbi::kAlphaDither, 0x20));
      gfx_append(rdram_, gbi::set_other_mode_l(gbi::kAlphaCompare, 3));
      alpha = trunc_w(alpha / d(data::dither_divisor) * dither_amount_);
    }
    switch_alpha(alpha);
    // An invisible glyph stops here, after its alpha has been recorded by switch_alpha().
    if (static_cast<int16_t>(alpha) <= 0)
      return;
    size_effects(effects, x, y);
    // Bubble text takes the scrolling palettes last, so they replace a rainbow's choice too.
    if (p_.state() == kMessageRewinding || p_.state() == kMessageRewound)
      if (p_.style() >= 1 && p_.style() <= 4)
        g = scrolling_palette(g);
    // Starts at -1, so the first visible glyph differs. This comparison also catches palettes
    // changed without a reload flag.
    if (g != sent_palette_) {
      sent_palette_ = static_cast<int16_t>(g);
      set_flag(MessageDrawState::kReloadPalette);
    }
    emit_glyph_copies(c, g, x, y, effects, alpha);
  }

  // The two waves move the glyph along sines of its place in the text and of the time.
  void wave_effects(uint32_t effects, int32_t& x, int32_t& y) {
    // Text larger than normal waves more slowly and wider: at scale 2 the speed is 15 instead of
    // 20 degrees per frame.
    const float s = s_.scale_x() - 1.0f;
    if ((effects & kEffectWave) != 0) {
      const int32_t speed = trunc_w(20.0f - 5.0f * s), step = trunc_w(d(data::wave_step) - 15.0 * s);
      // Each glyph lags the one before it by the step, which makes the wave travel along the text.
      // Vertical motion uses the same angle with a fixed shift.
      const int16_t a = static_cast<int16_t>(speed * p_.frame_counter() - step * s_.char_count());
      x = trunc_w(x + sin_deg(a) * (d(data::wave_amplitude) + s));
      const int16_t b = static_cast<int16_t>(trunc_w(a + d(data::wave_angle_a) + d(data::wave_angle_b)));
      y = trunc_w(y + sin_deg(b) * (d(data::wave_amplitude) + s_.scale_y() - 1.0f));
    }
    if ((effects & kEffectGlobalWave) != 0) {
      // Uses a shared counter instead of the printer's own and a fixed lag of 45 degrees, so the
      // shape repeats every eight glyphs.
      const int16_t a =
          static_cast<int16_t>(trunc_w(20.0f - 5.0f * s) * data::message_wave_counter(rdram_) - 45 * s_.char_count());
      x = trunc_w(x + sin_deg(a) * (d(data::global_wave_amplitude) + s));
      const int16_t b = static_cast<int16_t>(trunc_w(a + d(data::global_wave_angle_a) + d(data::global_wave_angle_b)));
      y = trunc_w(y + sin_deg(b) * (d(data::global_wave_amplitude) + s_.scale_y() - 1.0f));
    }
  }

  // The glyph, after its shadow in opaque text, and five times scattered when blurred.
  void emit_glyph_copies(uint8_t c, int32_t g, int32_t x, int32_t y, uint32_t effects, int32_t alpha) {
    // Only for opaque text, because the lines after the shadow return to the opaque mode and would
    // undo the setup of translucent text.
    if ((effects & kEffectShadow) != 0 && alpha == 255) {
      gfx_append(rdram_, gbi::pipe_sync());
      gfx_append(rdram_, gbi::set_render_mode(0x00504240));
      gfx_append(rdram_, kShadowCombine);
      gfx_append(rdram_, gbi::set_prim_color(0x28282848));
      // Two pixels right and down, and drawn first so that the glyph covers it. A pending palette
      // load happens here and is not repeated for the glyph.
      call::msg_emit_glyph(rdram_, p_, s_, c, g, x + 2, y + 2);
      gfx_append(rdram_, gbi::pipe_sync());
      gfx_append(rdram_, gbi::set_render_mode(kOpaqueRenderMode));
      gfx_append(rdram_, kOpaqueCombine);
    }
    if ((effects & kEffectBlur) != 0) {
      for (int k = 0; k < 5; ++k) {
        // Each copy is moved by -1 to 1 pixel. Axis value 1 scatters only across, 2 only up and
        // down, and other values both ways.
        const int32_t xi = blur_axes_ == 2 ? x : x - 1 + random_below(3);
        const int32_t yi = blur_axes_ == 1 ? y : y - 1 + random_below(3);
        call::msg_emit_glyph(rdram_, p_, s_, c, g, xi, yi);
      }
    } else {
      call::msg_emit_glyph(rdram_, p_, s_, c, g, x, y);
    }
  }

  void switch_alpha(int32_t alpha) {
    if (!flag(MessageDrawState::kResendState) && alpha == sent_alpha_)
      return;
    const int32_t old = sent_alpha_;
    // Between two translucent values only the primitive colour changes. Crossing 255 in either
    // direction also changes the render mode and combiner, which needs a sync first.
    if (old < 255 && alpha < 255) {
      gfx_append(rdram_, gbi::set_prim_color(static_cast<uint32_t>(alpha) & 0xFF));
    } else if (old == 255 && alpha < 255) {
      gfx_append(rdram_, gbi::pipe_sync());
      gfx_append(rdram_,
                 gbi::set_render_mode((p_.flags() & MessagePrinter::kSecondRenderMode) != 0 ? 0x00504840 : 0x00504B40));
      gfx_append(rdram_, kTranslucentCombine);
      gfx_append(rdram_, gbi::set_prim_color(static_cast<uint32_t>(alpha) & 0xFF));
    } else if (old < 255 && alpha == 255) {
      gfx_append(rdram_, gbi::pipe_sync());
      gfx_append(rdram_, gbi::set_render_mode(kOpaqueRenderMode));
      gfx_append(rdram_, kOpaqueCombine);
    }
    // Must match what was last sent, because the next glyph with the same alpha then sends
    // nothing.
    sent_alpha_ = static_cast<int16_t>(alpha);
  }

  void scale_about(float factor, int32_t& x, int32_t& y) {
    s_.char_scale_x() = s_.scale_x() * factor;
    s_.char_scale_y() = s_.scale_y() * factor;
    if (factor > 1.0f) {
      // Moves the corner so that a 16-pixel glyph grows about its middle: factor 1.25 shifts it by
      // 1.5, and shrinking to 0.75 by 2 the other way.
      const float dd = 8.0f * factor - 8.5f;
      x = trunc_w(x - dd);
      y = trunc_w(y - dd);
    } else if (factor < 1.0f) {
      const float dd = 8.0f - 8.0f * factor;
      x = trunc_w(x + dd);
      y = trunc_w(y + dd);
    }
  }

  void size_effects(uint32_t effects, int32_t& x, int32_t& y) {
    // The size effects exclude each other: with several bits set, the first in this order is used.
    if ((effects & kEffectGrowAtEnd) != 0) {
      const int32_t k = place_from_end();
      if (k >= 0) {
        constexpr int32_t kMultipliers[3] = {6, 3, 2};
        const double factor = data::grow_factors(rdram_, k);
        s_.char_scale_x() = static_cast<float>(s_.scale_x() * factor);
        s_.char_scale_y() = static_cast<float>(s_.scale_y() * factor);
        // Dividing by the factor gives back the plain vertical scale, so at scale 1 the last three
        // glyphs shift by 6, 3 and 2 pixels.
        const float dd = static_cast<float>(s_.char_scale_y() / factor * kMultipliers[k]);
        x = trunc_w(x - dd);
        y = trunc_w(y - dd);
      }
    } else if ((effects & kEffectShrinkAtEnd) != 0) {
      const int32_t k = place_from_end();
      if (k >= 0) {
        // The last glyph is the smallest and the two before it are at half and three quarters, so
        // new text seems to grow as more is printed.
        const double factors[3] = {d(data::shrink_last_factor), 0.5, 0.75};
        constexpr int32_t kShifts[3] = {5, 3, 2};
        s_.char_scale_x() = static_cast<float>(s_.scale_x() * factors[k]);
        s_.char_scale_y() = static_cast<float>(s_.scale_y() * factors[k]);
        x += kShifts[k];
        y += kShifts[k];
      }
    } else if ((effects & kEffectSizeJitter) != 0) {
      // A new random factor between 0.75 and 1.25 for each glyph in each draw.
      scale_about(static_cast<float>(0.75 + random_below(101) / 100.0 * 0.5), x, y);
    } else if ((effects & kEffectSizePulse) != 0) {
      // The phase moves 15 degrees per frame, a cycle of 24 frames, and each glyph is 15 degrees
      // behind the one before. The size swings between 0.75 and 1.25.
      const uint32_t u = static_cast<uint32_t>(15 * (p_.frame_counter() - s_.char_count())) % 360;
      scale_about(1.0f + 0.25f * sin_deg(static_cast<int32_t>(u)), x, y);
    }
  }

  // The portrait: its fade by kind and state, its frame, and the image.
  void portrait() {
    // A zero x means that no portrait is shown; the fade out below writes it to end one.
    if (p_.portrait_x() == 0 || data::message_image_table(rdram_) == 0)
      return;
    const MessageImageEntry image = image_entry(p_.portrait_image());
    const int32_t full = p_.portrait_alpha();
    int32_t alpha = full;
    const int32_t kind = p_.portrait_kind();
    if (kind == 2) {
      // Kind 2 has no fade of its own and follows the box's alpha.
      alpha = trunc_w(box_alpha_ / d(data::portrait_box_divisor) * full);
    } else if (kind == 0 || kind == 1) {
      switch (p_.portrait_fade_state()) {
        case 0:
          p_.portrait_fade_frames() += 1;
          // With step 32 and a full alpha of 255, the eighth draw reaches 256, is held at 255 and
          // moves on to the shown state. The frame count returns to zero for the fade out to use.
          alpha = p_.portrait_fade_frames() * p_.portrait_fade_step();
          if (alpha >= full) {
            alpha = full;
            p_.portrait_fade_frames() = 0;
            p_.portrait_fade_state() = 1;
          }
          break;
        case 1:
          alpha = trunc_w(box_alpha_ / d(data::portrait_shown_divisor) * full);
          break;
        case 2:
          p_.portrait_fade_frames() += 1;
          alpha = full - p_.portrait_fade_frames() * p_.portrait_fade_step();
          // The finished fade out clears x, so later draws leave at the first test.
          if (alpha <= 0) {
            p_.portrait_x() = 0;
            return;
          }
          break;
        default:
          break;
      }
    }
    if (alpha <= 0)
      return;
    // Kind 1 has a frame that starts 7 pixels outside the image on the left and top and shares its
    // alpha.
    if (kind == 1)
      call::ui_box_render(rdram_, 0, 15, p_.portrait_x() - 7, p_.portrait_y() - 7, 0, image.width() + 15,
                          image.height() + 14, alpha, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0, 320, 240, 0);
    call::blit_palettized_image(rdram_, image.raster(), image.width(), image.height(),
                                static_cast<int32_t>(image.format().get()),
                                static_cast<int32_t>(image.texel_size().get()), image.palette(), p_.portrait_x(),
                                p_.portrait_y(), 0, 0, 319, 239, alpha);
  }

  guest::Rdram rdram_;
  MessagePrinter p_;
  MessageDrawState s_;
  int16_t pos_x_, pos_y_;
  uint16_t offset_x_, scroll_y_;
  // The starting values match a freshly restored state: opaque, with no palette sent yet.
  int16_t opacity_, sent_alpha_ = 255, sent_palette_ = -1, box_alpha_ = 255, dither_amount_ = 0;
  uint8_t blur_axes_ = 0;
  bool done_ = false;
};

}  // namespace

void appendGfx_message(guest::Rdram rdram, MessagePrinter printer, int32_t pos_x, int32_t pos_y, int32_t offset_x,
                       int32_t scroll_y, uint32_t options, int32_t initial_opacity) {
  // If the display list has moved since the last message ended, other drawing came between and may
  // have changed the state. Messages drawn back to back skip the restore.
  if (data::message_last_draw_end(rdram) != data::display_list_head(rdram))
    call::msg_restore_render_state(rdram);
  Walk walk(rdram, printer, pos_x, pos_y, offset_x, scroll_y, options, initial_opacity);
  // Opens the scissor to the whole screen, in quarter pixels, before any glyph is appended.
  if ((options & kDrawFullScissor) != 0)
    gfx_append(rdram, gbi::set_scissor({0, 0, 0, 319 * 4, 239 * 4}));
  walk.run();
  gfx_append(rdram, gbi::pipe_sync());
  // Recorded after the final sync, so that it equals the head if nothing else is appended before
  // the next message.
  data::message_last_draw_end(rdram) = data::display_list_head(rdram);
}
GUEST_FUNCTION(guest::kSection2, 0x80127D90, appendGfx_message)

void msg_restore_render_state(guest::Rdram rdram) { restore_render_state(rdram); }

void load_glyph_palette(guest::Rdram rdram, guest::addr_t palette) {
  // Loads 16 colours through tile 7 into the palette half of texture memory. The last index is
  // given in quarter units, 15 * 4, and the syncs keep the load apart from drawing still under
  // way.
  gfx_append(rdram, gbi::set_texture_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, 1, palette));
  gfx_append(rdram, gbi::tile_sync());
  gfx_append(rdram, gbi::set_tile({gbi::TexelFormat::Rgba, gbi::TexelSize::Bits4, 0, 0x100, 7}));
  gfx_append(rdram, gbi::load_sync());
  gfx_append(rdram, gbi::load_tlut({7, 0, 0, 15 * 4, 0}));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(guest::kSection2, 0x8012C2E0, msg_restore_render_state)

void msg_emit_glyph(guest::Rdram rdram, MessagePrinter printer, MessageDrawState state, int32_t code, int32_t palette,
                    int32_t x, int32_t y) {
  // A font that is not present draws nothing, and a pending palette load waits for a later glyph.
  if (!message_font_present(rdram, state.font()))
    return;
  const MessageFont font = message_font(rdram, state.font());
  const int32_t w = font.cell_width(), h = font.cell_height();
  const float sx = state.char_scale_x(), sy = state.char_scale_y();
  int32_t right = x + trunc_w(static_cast<float>(w) * sx), bottom = y + trunc_w(static_cast<float>(h) * sy);
  // A glyph wholly outside the clip is left out before its palette or raster is loaded.
  if (x >= state.clip_right() || y >= state.clip_bottom() || right <= state.clip_left() || bottom <= state.clip_top())
    return;
  int32_t s = 0, t = 0, left = x, top = y;
  // The hidden part is skipped in the texture, in 1/32 texel: 4 hidden pixels at scale 2 are 2
  // texels, and with the added half give 80.
  if (x < state.clip_left()) {
    s = trunc_w((static_cast<float>(std::abs(x - state.clip_left())) / sx + 0.5f) * 32.0f);
    left = state.clip_left();
  }
  // With the flag set the top is not cut, except above the screen, since the rectangle's
  // coordinates are unsigned and cannot hold a negative y.
  if (y < state.clip_top() && !((printer.flags() & MessagePrinter::kNoClipTop) != 0 && y >= 0)) {
    t = trunc_w(static_cast<float>(std::abs(y - state.clip_top())) / sy * 32.0f);
    top = state.clip_top();
  }
  right = std::min(right, state.clip_right().get());
  bottom = std::min(bottom, state.clip_bottom().get());
  // Texels per pixel in 1/1024 units: scale 2 gives 512, half a texel for each pixel.
  const int32_t dsdx = trunc_w(1.0f / sx * 1024.0f), dtdy = trunc_w(1.0f / sy * 1024.0f);

  // Loaded only when a glyph is really drawn, then the flags are cleared so that the following
  // glyphs with the same palette reuse it.
  if ((state.draw_flags() & (MessageDrawState::kLoadPalette | MessageDrawState::kReloadPalette)) != 0) {
    state.draw_flags() &= static_cast<uint16_t>(~(MessageDrawState::kLoadPalette | MessageDrawState::kReloadPalette));
    load_glyph_palette(rdram, data::kGlyphPalettes + 16u * static_cast<uint32_t>(palette));
  }
  const guest::addr_t raster =
      font.mode_entry(state.mode()).rasters() + font.glyph_bytes() * static_cast<uint32_t>(code & 0xFF);
  // The length of a 4-bit row in 8-byte words, rounded up: 16 pixels are 8 bytes, so 1.
  const uint16_t line = static_cast<uint16_t>((w / 2 + 7) / 8);
  // Rows of a multiple of 16 pixels fill whole 8-byte words, so the glyph can be loaded as one
  // block. A 16 by 16 glyph is 64 units of 16 bits, giving a last index of 63 and a row step of
  // 2048.
  if (w >= 16 && w % 16 == 0) {
    const uint32_t n = static_cast<uint32_t>(w / 16);
    const uint32_t texels = std::min(static_cast<uint32_t>((w * h + 3) / 4 - 1), 0x7FFu);
    gfx_append(rdram, gbi::set_texture_image(gbi::TexelFormat::Ci, gbi::TexelSize::Bits16, 1, raster));
    gfx_append(rdram, gbi::set_tile({gbi::TexelFormat::Ci, gbi::TexelSize::Bits16, 0, 0, 7}));
    gfx_append(rdram, gbi::load_sync());
    gfx_append(rdram,
               gbi::load_block({7, 0, 0, static_cast<uint16_t>(texels), static_cast<uint16_t>((n + 0x7FF) / n)}));
  } else {
    gfx_append(rdram, gbi::set_texture_image(gbi::TexelFormat::Ci, gbi::TexelSize::Bits8, static_cast<uint32_t>(w / 2),
                                             raster));
    // Other widths are loaded row by row as 8-bit texels of two pixels each, which pads each row
    // to a whole word.
    gfx_append(rdram, gbi::set_tile({gbi::TexelFormat::Ci, gbi::TexelSize::Bits8, line, 0, 7}));
    gfx_append(rdram, gbi::load_sync());
    gfx_append(rdram,
               gbi::load_tile({7, 0, 0, static_cast<uint16_t>((w - 1) * 2), static_cast<uint16_t>((h - 1) * 4)}));
  }
  gfx_append(rdram, gbi::pipe_sync());
  // The loaded data is described again as 4-bit colour-indexed for drawing; the earlier format
  // served only the load.
  gfx_append(rdram, gbi::set_tile({gbi::TexelFormat::Ci, gbi::TexelSize::Bits4, line, 0, 0}));
  gfx_append(rdram,
             gbi::set_tile_size({0, 0, 0, static_cast<uint16_t>((w - 1) * 4), static_cast<uint16_t>((h - 1) * 4)}));
  // Screen coordinates go out in quarter pixels, and the clipped edges go with the texture start
  // worked out above.
  gfx_append(rdram, gbi::texture_rectangle({0, static_cast<uint16_t>(left * 4), static_cast<uint16_t>(top * 4),
                                            static_cast<uint16_t>(right * 4), static_cast<uint16_t>(bottom * 4)},
                                           {static_cast<int16_t>(s), static_cast<int16_t>(t),
                                            static_cast<int16_t>(dsdx), static_cast<int16_t>(dtdy)}));
}
GUEST_FUNCTION(guest::kSection2, 0x8012C324, msg_emit_glyph)

void msg_draw_immediate(guest::Rdram rdram, int32_t message, int32_t x, int32_t y, int32_t opacity, int32_t palette,
                        int32_t flags) {
  if (message == 0)
    return;
  const uint8_t opacity_byte = static_cast<uint8_t>(opacity);
  // A full opacity is not passed as given, and the walk then starts at 255 by itself.
  const uint32_t options = (opacity_byte < 255 ? kDrawGivenOpacity : 0) | ((flags & 1) != 0 ? kDrawFont1 : 0);
  guest::Frame frame(rdram);
  // The printer lives in this call's guest frame, so nothing outside may keep its address.
  const MessagePrinter printer = frame.alloc<MessagePrinter>();
  call::msg_printer_reset(rdram, printer);
  guest::addr_t block = 0;
  // A value that is not a message id is taken as the address of text in memory. That text is not
  // measured here, so the printer's width stays as the reset left it.
  if (!is_message_id(message)) {
    printer.source() = static_cast<guest::addr_t>(message);
  } else {
    // The text is read into a block that the printer's source points at, so the block must live
    // until the drawing is done and is freed at the end.
    block = call::general_heap_alloc(rdram, kMessageTextBufferSize);
    if (block == 0) {
      std::fprintf(stderr, "[WARN] No memory to read message %08X; it is not drawn\n", static_cast<uint32_t>(message));
      return;
    }
    call::msg_load_text(rdram, message, block);
    printer.source() = block;
    const guest::addr_t width = frame.bytes(4);
    guest::store<int32_t>(rdram, width, 0);
    // Only the width is asked for. It is needed for centring, which starts a line half of it left
    // of the centre.
    call::get_msg_properties(rdram, static_cast<int32_t>(block), 0, width, 0, 0, 0, 0, (flags & 1) != 0 ? 1 : 0);
    printer.measured_width() = static_cast<uint16_t>(guest::load<int32_t>(rdram, width));
  }
  // Puts a three-byte code at the front of the buffer and advances the position, so that the
  // copied text lands behind it. Palette 5 becomes FF 04 05. It has to run before the text is
  // copied.
  const auto prefill = [&](uint8_t a, uint8_t b) {
    const uint16_t at = printer.print_pos();
    printer.print_buffer(at) = kPrintedFunction;
    printer.print_buffer(at + 1) = a;
    printer.print_buffer(at + 2) = b;
    printer.print_pos() = static_cast<uint16_t>(at + 3);
  };
  // A negative palette adds no code, and the text starts with palette 0.
  if (palette >= 0)
    prefill(0x04, static_cast<uint8_t>(palette));
  // Bits 1, 2 and 3 of the flags switch on the global wave, the global rainbow and the shadow for
  // the whole message; bit 0 was used above for the font.
  if ((flags & 2) != 0)
    prefill(0x1C, 0x08);
  if ((flags & 4) != 0)
    prefill(0x1C, 0x09);
  if ((flags & 8) != 0)
    prefill(0x1C, 0x0E);
  call::msg_copy_to_print_buffer(rdram, printer, 10000, 1);
  call::appendGfx_message(rdram, printer, static_cast<int16_t>(x), static_cast<int16_t>(y), 0, 0, options,
                          opacity_byte);
  // Zero when the text was passed by address; that memory belongs to the caller and is not freed.
  if (block != 0)
    call::general_heap_free(rdram, block);
}
GUEST_FUNCTION(guest::kSection2, 0x801264EC, msg_draw_immediate)

}  // namespace game

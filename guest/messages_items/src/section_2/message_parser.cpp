// The print-buffer parser: copies a printer's text, a budget of characters per call, into
// the print buffer the drawing walks, carrying out the codes that concern the printer
// (waits, pauses, pages, choices, box styles, sounds, speed, text variables) and
// translating those that concern the drawing.

#include <array>
#include <cstdio>

#include "audio_engine/audio_engine.h"
#include "boot_core/heap.h"
#include "boot_core/random.h"
#include "boot_core/rom_loader.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "data/game_data.h"
#include "data/messages_items.h"
#include "guest/arith.h"
#include "guest/data.h"
#include "guest/resident_sections.h"
#include "messages_items/message_printer.h"
#include "messages_items/message_text.h"
#include "recomp/main_section.h"

namespace game {

namespace {

// Interface sounds of the parser.
constexpr int32_t kSoundChoice = 9;
constexpr int32_t kSoundWait = 0xCB;
constexpr int32_t kSoundBoxOpens = 0x21C;

// Texel rasters of style 9 and of the inline icon.
constexpr uint32_t kStyle9FrameRom = 0x11A440, kStyle9FrameSize = 7875;
constexpr uint32_t kStyle9FramePaletteRom = 0x11C308, kPaletteSize = 32;
// The two tables start 0x30 bytes apart, so 12 four-byte image offsets fit before the palette
// offsets begin: pictures are numbered 0 to 11. Both kinds of offset count from kMessageFontRom.
GUEST_DATA(guest::kNoSection, 0x802EB5C0, style9_image_offsets, guest::GlobalArray<uint32_t, 256>)
GUEST_DATA(guest::kNoSection, 0x802EB5F0, style9_palette_offsets, guest::GlobalArray<uint32_t, 256>)
constexpr uint32_t kStyle9ImageSize = 6650, kStyle9ImagePaletteSize = 512;
constexpr uint32_t kIconRom = 0x1CC310, kIconSize = 512;
// Offsets count from kIconRom. The tables start 0x574 bytes apart, which leaves room for 349
// raster offsets before the palette offsets.
GUEST_DATA(guest::kMainSection, 0x8008E3D8, icon_raster_offsets, guest::GlobalArray<uint32_t, 65536>)
GUEST_DATA(guest::kMainSection, 0x8008E94C, icon_palette_offsets, guest::GlobalArray<uint32_t, 65536>)

// How the parser rewrites FF f: the print buffer's function code (-1: nothing is
// written), the source arguments the code takes and how many of them are copied.
struct FunctionRewrite {
  // A default entry takes no arguments and writes nothing, which is also what codes from
  // kKnownFunctions up get.
  int16_t print = -1;
  uint8_t arguments = 0;
  uint8_t copied = 0;
};
constexpr int32_t kKnownFunctions = 0x30;
constexpr std::array<FunctionRewrite, kKnownFunctions> kFunctionRewrites = [] {
  std::array<FunctionRewrite, kKnownFunctions> t{};
  const auto pass = [&](int f, int print, int arguments) {
    t[static_cast<size_t>(f)] = {static_cast<int16_t>(print), static_cast<uint8_t>(arguments),
                                 static_cast<uint8_t>(arguments)};
  };
  // Sets only the argument count, so the bytes are skipped in the source and not copied; a print
  // code given earlier by pass stays.
  const auto consume = [&](int f, int arguments) {
    t[static_cast<size_t>(f)].arguments = static_cast<uint8_t>(arguments);
  };
  pass(0x00, 0x00, 1), pass(0x01, 0x01, 1), pass(0x03, 0x17, 0), pass(0x05, 0x04, 1), pass(0x0B, 0x05, 1);
  pass(0x0D, 0x06, 2), pass(0x0E, 0x07, 0), pass(0x10, 0x08, 2), pass(0x11, 0x09, 1), pass(0x12, 0x0A, 1);
  pass(0x13, 0x0B, 1), pass(0x14, 0x0C, 1), pass(0x15, 0x0E, 1), pass(0x16, 0x0F, 3), pass(0x1A, 0x11, 3);
  pass(0x1B, 0x12, 2), pass(0x1C, 0x13, 1), pass(0x1E, 0x14, 1), pass(0x21, 0x15, 1), pass(0x22, 0x18, 0);
  pass(0x23, 0x19, 0), pass(0x24, 0x1A, 0), pass(0x25, 0x1B, 0), pass(0x27, 0x1D, 1), pass(0x29, 0x1E, 1);
  // The icon code writes 0x10 without arguments, yet its two source bytes must be skipped. pass
  // would reset the whole entry, so consume has to follow it.
  pass(0x17, 0x10, 0), consume(0x17, 2);
  consume(0x0C, 1), consume(0x0F, 2), consume(0x18, 7), consume(0x19, 1), consume(0x1D, 4), consume(0x1F, 1);
  consume(0x20, 1), consume(0x2A, 1), consume(0x2C, 8), consume(0x2E, 1), consume(0x2F, 1);
  return t;
}();

// Effects of FF 26 that carry one more byte, and the last effect the code knows.
constexpr bool effect_has_argument(uint8_t d) { return d == 3 || d == 5 || d == 7; }
constexpr uint8_t kLastEffect = 14, kEffectWithoutCode = 4;

// Bytes one call reads at most: a text without its end code stops there.
constexpr uint32_t kParseLimit = 0xFFFF;

// Works on one printer for one call. run reads a byte at a time and step carries it out, writing
// through put and changing the printer's fields. A handler that wants the call to end sets kStop
// in copy_control, which run tests after the step; the printer's state, delay and positions then
// tell the next call where to resume.
class Parser {
 public:
  Parser(guest::Rdram rdram, MessagePrinter p, int32_t budget, bool whole)
      : rdram_(rdram), p_(p), budget_(budget), whole_(whole), w_(p.print_pos()), r_(p.read_pos()) {}

  // Without whole_, the first stop ends the call. With it, stops are passed over until the byte
  // just read is the end code, so waits, pauses and pages don't interrupt the copy.
  void run() {
    const uint32_t start = r_;
    for (;;) {
      if (r_ - start >= kParseLimit) {
        std::fprintf(stderr, "[WARN] The message at %08X has no end code in %u bytes\n", p_.source().get(),
                     kParseLimit);
        break;
      }
      step(next());
      if ((p_.copy_control() & MessagePrinter::kStop) == 0)
        continue;
      if (!whole_ || guest::load<uint8_t>(rdram_, p_.source() + r_ - 1) == kTextEnd)
        break;
      // The budget is refilled so that it doesn't run out in a whole copy. kStop is left set here,
      // so later steps come this way too, unless a handler withdraws it.
      budget_ = 10000;
    }
    // The cursors live in the parser during the call and reach the printer only here, which is why
    // each way out of the loop leads to this point.
    p_.print_pos() = static_cast<uint16_t>(w_);
    p_.read_pos() = static_cast<uint16_t>(r_);
    // Zero drops kInstant and kInstantSpan along with kStop, so instant text doesn't carry over
    // from this call.
    p_.copy_control() = 0;
    // Written at w_ without advancing it: the drawing finds an end after a partial copy, and the
    // next call overwrites it with further text.
    p_.print_buffer(static_cast<int32_t>(w_)) = kPrintedEnd;
  }

 private:
  // next consumes a byte, at only looks. Function effects use at, because function has already
  // moved r_ past their arguments.
  uint8_t next() { return guest::load<uint8_t>(rdram_, p_.source() + r_++); }
  uint8_t at(uint32_t i) const { return guest::load<uint8_t>(rdram_, p_.source() + i); }
  // A big-endian word of the text, at whatever alignment the text gives it.
  uint32_t word_at(uint32_t i) const {
    return uint32_t{at(i)} << 24 | uint32_t{at(i + 1)} << 16 | uint32_t{at(i + 2)} << 8 | at(i + 3);
  }

  // The buffer keeps its last byte for the end code: what would pass it is dropped.
  void put(uint8_t byte) {
    // Dropping a byte doesn't stop the parser, so waits, styles and the end code further on still
    // take effect. The warning appears once per call.
    if (w_ + 1 >= MessagePrinter::kPrintCapacity) {
      if (!overflow_reported_)
        std::fprintf(stderr, "[WARN] The message at %08X does not fit its print buffer; the rest is not shown\n",
                     p_.source().get());
      overflow_reported_ = true;
      return;
    }
    p_.print_buffer(static_cast<int32_t>(w_++)) = byte;
  }
  // Only marks the stop; the handler still runs to its end before run looks at the bit.
  void stop() { p_.copy_control() |= MessagePrinter::kStop; }
  bool instant() const { return (p_.copy_control() & (MessagePrinter::kInstant | MessagePrinter::kInstantSpan)) != 0; }

  void budget_test() {
    // The test is for zero or less because a handler can take several units before it asks. Only
    // this stop loads the typing delay; a pause sets its own.
    if (!instant() && budget_ <= 0) {
      stop();
      p_.delay() = p_.char_delay();
    }
  }
  // After a box style and the images and portraits: instant text withdraws their stop.
  void stop_point() {
    if (instant())
      p_.copy_control() &= static_cast<uint16_t>(~MessagePrinter::kStop);
    else
      budget_test();
  }
  void typed(uint8_t code) {
    call::msg_play_char_sound(rdram_, p_, code);
    if ((p_.flags() & MessagePrinter::kTypingSounds) != 0)
      p_.flags() |= MessagePrinter::kTyping;
  }

  void step(uint8_t c) {
    if (is_glyph_code(c)) {
      put(c);
      --budget_;
      // In mode 0 the code 0xC3 makes no sound and clears kTyping; in the other modes it is typed
      // like the rest.
      if (p_.mode() != 0 || c != 0xC3)
        typed(c);
      else
        p_.flags() &= ~MessagePrinter::kTyping;
      budget_test();
      return;
    }
    switch (c) {
      case kTextLineBreak:
        put(kPrintedLineBreak);
        // The scale's fraction is cut off: a break at scale 1.5 counts as 1 line, one at 0.5 as
        // none. next_page turns this count into the scroll distance.
        p_.page_lines() += static_cast<uint8_t>(static_cast<uint32_t>(guest::trunc_w(p_.line_scale().get())));
        break;
      case kTextWait:
        p_.state() = kMessageWaiting;
        // Clears the two low bits before setting kStop; the higher bits stay as they are until run
        // zeroes the word.
        p_.copy_control() = static_cast<uint16_t>((p_.copy_control() & ~3u) | MessagePrinter::kStop);
        p_.arrow_phase() = 0;
        p_.arrow_timer() = 0;
        p_.flags() &= ~(MessagePrinter::kTyping | MessagePrinter::kFast);
        if (p_.style() != 15)
          call::sound_start_ex(rdram_, kSoundWait, 0, 0, 0);
        break;
      case kTextPause:
        stop();
        // The length is the byte after the code, and reading it with next leaves r_ on the text
        // that follows the pause.
        p_.delay() = next();
        p_.flags() &= ~MessagePrinter::kTyping;
        break;
      case kTextInvisible:
        // Takes a unit of the budget like a glyph, so it costs typing time although it prints
        // nothing and makes no sound.
        put(kPrintedNothing);
        --budget_;
        budget_test();
        break;
      case kTextNextPage:
        // Without a line break since the last page there is nothing to scroll past, so no page is
        // recorded.
        if (p_.page_lines() != 0)
          next_page(p_.page_lines());
        break;
      case kTextStyle:
        box_style(next());
        // box_style may have set kStop for the opening box. Instant text goes on in the same call;
        // other text keeps that stop, or gets one if its budget is used up.
        stop_point();
        break;
      case kTextEnd:
        put(kPrintedEnd);
        // With an open box the printer first goes through a closing state; without one there is
        // nothing to close and it is marked kFree at once.
        if ((p_.flags() & MessagePrinter::kBoxOpen) != 0) {
          p_.state() = p_.style() == 10 || p_.style() == 11 ? kMessagePopupClosing : kMessageClosing;
          p_.close_step() = 0;
        } else {
          p_.flags() |= MessagePrinter::kFree;
        }
        p_.copy_control() = static_cast<uint16_t>((p_.copy_control() & ~3u) | MessagePrinter::kStop);
        break;
      case kTextFunction:
        function(next());
        break;
      default:  // the glyph modes and the spaces
        // The printed codes of these lie two below the source codes; text_variable_copy relies on
        // the same distance for the modes.
        put(static_cast<uint8_t>(c - 2));
        if (c <= kTextMode0 + 3)
          p_.mode() = static_cast<uint8_t>(c - kTextMode0);
        break;
    }
  }

  void next_page(uint8_t lines) {
    // The start of the page being left is recorded before the target moves on. The count stops at
    // 31, so index 31 is overwritten from then on.
    const uint8_t page = p_.page_count();
    // Pages beyond the 32 recorded ones share the last entry.
    p_.page_starts(page < 31 ? page : 31) = p_.scroll_low();
    if (page < 31)
      p_.page_count() = static_cast<uint8_t>(page + 1);
    put(kPrintedPageBreak);
    p_.state() = kMessageScrolling;
    stop();
    const int32_t line = message_line_height(rdram_, p_.font()) + data::message_style_spacing(rdram_, p_.style());
    // The target is counted from the present scroll position: 3 lines of 16 from position 48 give
    // 96. page_lines then starts again at 0 for the new page.
    p_.scroll_target() = static_cast<uint16_t>(lines * line + p_.scroll_low());
    p_.page_lines() = 0;
  }

  // Returns 0 when the heap is full, and that 0 is stored in the style buffer like an address. The
  // block is not freed by the parser; style_buffers is where its address is kept.
  guest::addr_t load_image(uint32_t rom, uint32_t size) {
    const guest::addr_t block = call::game_alloc(rdram_, size);
    if (block == 0)
      std::fprintf(stderr, "[WARN] No memory for an image of message box style 9; the box is drawn without it\n");
    else
      call::load_rom_range(rdram_, rom, rom + size, block);
    return block;
  }

  void open_box(uint8_t state) {
    p_.state() = state;
    // kBoxOpen is what makes the end code close the box instead of freeing the printer directly.
    p_.flags() |= MessagePrinter::kBoxOpen;
  }
  // A box placed by the style's four arguments.
  void place_box() {
    // The order of these reads is the order of the bytes in the text, since each next advances r_.
    p_.box_x() = next();
    p_.box_y() = next();
    p_.box_width() = next();
    p_.box_height() = next();
  }
  // Styles 1 to 4, the speech boxes: they type with their sounds.
  void speech_style(uint8_t s) {
    // Styles 1 to 3 get a fixed page of 3 lines; style 4 keeps the value already in the printer.
    if (s <= 3)
      p_.measured_page_lines() = 3;
    p_.flags() |= MessagePrinter::kBoxOpen | MessagePrinter::kTyping | MessagePrinter::kTypingSounds;
    // Defaults for odd and even character codes; FF 2C and FF 2F later in the text replace them.
    p_.char_sound_odd() = 17;
    p_.char_sound_even() = 18;
    p_.state() = kMessageOpening;
    stop();
  }
  // Style 9 loads its frame, its palette and its picture n with the picture's palette.
  void picture_style() {
    const uint8_t n = next();
    open_box(kMessageOpening);
    stop();
    p_.style_buffers(0) = load_image(kStyle9FrameRom, kStyle9FrameSize);
    p_.style_buffers(1) = load_image(kStyle9FramePaletteRom, kPaletteSize);
    p_.style_buffers(2) = load_image(kMessageFontRom + data::style9_image_offsets(rdram_, n), kStyle9ImageSize);
    p_.style_buffers(3) =
        load_image(kMessageFontRom + data::style9_palette_offsets(rdram_, n), kStyle9ImagePaletteSize);
  }

  void box_style(uint8_t s) {
    // Only the style number goes to the print buffer. Position and size bytes are consumed into
    // the printer's fields.
    put(kPrintedStyle);
    put(s);
    p_.style() = s;
    p_.open_step() = 0;
    switch (s) {
      case 1:
      case 2:
      case 3:
      case 4:
        speech_style(s);
        break;
      case 5:
        // Unlike the other styles that open a box, this one sets no stop, so text after it can be
        // copied in the same call.
        place_box();
        open_box(kMessageOpening);
        break;
      case 6:
      case 13:
      case 15:
        // A whole copy keeps the style but neither places nor opens the box, and plays no sound.
        if (whole_)
          break;
        p_.box_x() = 20;
        p_.box_y() = 28;
        p_.box_width() = 280;
        p_.box_height() = 58;
        open_box(kMessageOpening);
        stop();
        if (s == 6)
          call::sound_start_ex(rdram_, kSoundBoxOpens, 0, 0, 0);
        break;
      case 8:
        // The height byte has to be read before the whole_ test below; left unread, it would be
        // parsed as the next code of the text.
        p_.box_height() = next();
        [[fallthrough]];
      case 7:
        if (whole_)
          break;
        open_box(kMessageOpening);
        stop();
        break;
      case 9:
        picture_style();
        break;
      case 10:
      case 11:
        p_.box_height() = 40;
        // The box is 32 wider than the text, so measured_width must be set beforehand: a text 100
        // wide gets a box of 132.
        p_.box_width() = static_cast<uint16_t>(p_.measured_width() + 32);
        p_.flags() |= MessagePrinter::kPopupText;
        if (whole_)
          break;
        open_box(kMessagePopupOpening);
        stop();
        break;
      case 12:
        place_box();
        call::sound_start_ex(rdram_, kSoundBoxOpens, 0, 0, 0);
        open_box(kMessageOpening);
        stop();
        break;
      case 14:
        // Goes straight to printing and leaves kBoxOpen alone, so without a box opened earlier the
        // end code sets kFree.
        p_.state() = kMessagePrinting;
        break;
      default:
        break;
    }
  }

  // FF 28 n: the code is read again by each call until the variable is copied whole.
  void text_variable_copy(uint32_t code_start, uint8_t n) {
    const guest::addr_t variable = text_variable(n);
    const auto code_at = [&](uint32_t i) {
      // A variable without its end code ends after its 31st code.
      return i >= kTextVariableSize - 1 ? static_cast<uint8_t>(kTextEnd) : guest::load<uint8_t>(rdram_, variable + i);
    };
    // Position 0 means the copy is just starting. Later calls come back with var_pos above 0 and
    // must not save the mode again, since the variable may have changed it.
    if (p_.var_pos() == 0) {
      p_.saved_mode() = p_.mode();
      put(kPrintedMode0);
    }
    uint8_t v = 0;
    // Back to the FF of the code: if the budget runs out, the next call reads FF 28 n again and
    // continues at var_pos.
    r_ = code_start;
    for (;;) {
      const auto emit = [&](uint8_t byte) {
        put(byte);
        --budget_;
      };
      v = code_at(p_.var_pos());
      p_.var_pos() += 1;
      if (v < 0xF0) {
        emit(v);
      } else if (v == kTextLineBreak) {
        // A line break right before the variable's end is dropped, so the surrounding text decides
        // whether a new line follows.
        if (code_at(p_.var_pos()) != kTextEnd)
          emit(kPrintedLineBreak);
      } else if (v >= kTextMode0 && v <= kTextMode0 + 3) {
        emit(static_cast<uint8_t>(v - 2));
        p_.mode() = static_cast<uint8_t>(v - kTextMode0);
      } else if (v == kTextNarrowSpace) {
        emit(kPrintedNarrowSpace);
      } else if (v == kTextFunction) {
        // The function's second byte is taken from the variable, not from the message, and moves
        // var_pos as well. The codes written match those of kFunctionRewrites: 05 becomes 04 with
        // its argument.
        const uint8_t d = code_at(p_.var_pos());
        p_.var_pos() += 1;
        emit(kPrintedFunction);
        if (d == 0x24 || d == 0x25) {
          emit(d == 0x24 ? 0x1A : 0x1B);
        } else if (d == 0x05) {
          emit(0x04);
          emit(code_at(p_.var_pos()));
          p_.var_pos() += 1;
        }
      }
      // Other codes (waits, pauses, pages, styles, ends) have no place in a variable and
      // produce nothing.
      if (v == kTextEnd || code_at(p_.var_pos()) == kTextEnd) {
        // Past FF, 28 and n. Mode and var_pos are restored so that the message continues as before
        // and the next variable starts at 0.
        r_ = code_start + 3;
        p_.mode() = p_.saved_mode();
        p_.var_pos() = 0;
        put(static_cast<uint8_t>(kPrintedMode0 + p_.saved_mode()));
        break;
      }
      if (!instant() && budget_ <= 0)
        break;
    }
    budget_test();
    // One sound for the whole run copied in this call, chosen by the last code read.
    typed(v);
  }

  void function(uint8_t f) {
    // Both the FF and f have been read by now, so the code began two bytes back.
    const uint32_t code_start = r_ - 2;
    const FunctionRewrite rewrite = f < kKnownFunctions ? kFunctionRewrites[f] : FunctionRewrite{};
    const uint32_t a = r_;
    if (f == 0x26) {
      const uint8_t d = next();
      put(kPrintedFunction);
      put(0x1C);
      // Effects 3, 5 and 7 read one more byte and pass it on: FF 26 03 0A writes the function
      // code, then 1C 03 0A.
      if (effect_has_argument(d)) {
        put(d);
        put(next());
      } else if (d <= kLastEffect && d != kEffectWithoutCode) {
        put(d);
      }
      return;
    }
    if (f == 0x28) {
      // Here n is only looked at; text_variable_copy sets r_ itself, either back to the code or
      // past it.
      text_variable_copy(code_start, at(a));
      return;
    }
    // Skipping by the table's count keeps the reader in step even for arguments that aren't
    // copied. FF 16 x y z moves r_ by 3 and writes the function code, 0F, x, y, z.
    r_ += rewrite.arguments;
    if (rewrite.print >= 0) {
      put(kPrintedFunction);
      put(static_cast<uint8_t>(rewrite.print));
      for (uint32_t i = 0; i < rewrite.copied; ++i)
        put(at(a + i));
    }
    if (f < kKnownFunctions)
      if (const FunctionEffect effect = function_effects()[f]; effect != nullptr)
        (this->*effect)(a);
  }

  // What a function code does to the printer, from its arguments at a; codes without an
  // entry only write their print-buffer code.
  using FunctionEffect = void (Parser::*)(uint32_t a);
  static const std::array<FunctionEffect, kKnownFunctions>& function_effects() {
    // Built inside a function body, where the members declared further down can already be named.
    // Entries not set here are null, which function tests before the call.
    static constexpr std::array<FunctionEffect, kKnownFunctions> kEffects = [] {
      std::array<FunctionEffect, kKnownFunctions> t{};
      t[0x00] = &Parser::set_font, t[0x01] = &Parser::set_mode, t[0x04] = &Parser::hold;
      t[0x06] = &Parser::only_a, t[0x07] = &Parser::no_skip, t[0x08] = &Parser::skip_again;
      t[0x09] = &Parser::instant_on, t[0x0A] = &Parser::instant_off, t[0x0C] = &Parser::scroll_lines;
      t[0x0D] = &Parser::set_line_scale, t[0x0E] = &Parser::reset_line_scale, t[0x0F] = &Parser::set_speed;
      t[0x15] = &Parser::typing_step, t[0x16] = &Parser::typing_step, t[0x17] = &Parser::inline_icon;
      t[0x18] = &Parser::portrait, t[0x19] = &Parser::portrait_fade, t[0x1A] = &Parser::span_start;
      t[0x1C] = &Parser::span_end, t[0x1D] = &Parser::place_option, t[0x1F] = &Parser::choice;
      t[0x20] = &Parser::set_cancel_option, t[0x2A] = &Parser::set_no_rewind, t[0x2B] = &Parser::wait_on_c_down;
      t[0x2C] = &Parser::set_char_sounds, t[0x2E] = &Parser::set_char_volume, t[0x2F] = &Parser::set_sound_set;
      return t;
    }();
    return kEffects;
  }

  void set_font(uint32_t a) { p_.font() = at(a); }
  void set_mode(uint32_t a) { p_.mode() = at(a); }
  void hold(uint32_t) {
    // Clears kFast and kTyping in the same assignment, so a held text neither hurries on nor
    // counts as typing.
    p_.flags() = (p_.flags() | MessagePrinter::kHeld | MessagePrinter::kHeldToo) &
                 ~(MessagePrinter::kTyping | MessagePrinter::kFast);
    stop();
  }
  void only_a(uint32_t) { p_.flags() |= MessagePrinter::kOnlyA; }
  void no_skip(uint32_t) { p_.flags() = (p_.flags() & ~MessagePrinter::kFast) | MessagePrinter::kNoSkip; }
  void skip_again(uint32_t) { p_.flags() &= ~MessagePrinter::kNoSkip; }
  void instant_on(uint32_t) { p_.copy_control() |= MessagePrinter::kInstant; }
  void instant_off(uint32_t) {
    // Forces a stop even if budget is left, and doesn't reload the delay.
    p_.copy_control() = static_cast<uint16_t>((p_.copy_control() & ~MessagePrinter::kInstant) | MessagePrinter::kStop);
  }
  // Scrolls by the count in the argument, not by the breaks counted in page_lines, and does so
  // even when that count is 0.
  void scroll_lines(uint32_t a) { next_page(at(a)); }
  void set_line_scale(uint32_t a) {
    const uint8_t b = at(a + 1);
    // The high four bits are whole lines, the low four sixteenths: 0x18 gives 1 + 8 / 16 = 1.5.
    // The argument before it is only passed on to the print buffer.
    p_.line_scale() = static_cast<float>(b >> 4) + static_cast<float>(b & 15) / 16.0f;
  }
  void reset_line_scale(uint32_t) { p_.line_scale() = 1.0f; }
  void set_speed(uint32_t a) {
    p_.char_delay() = at(a);
    p_.chars_per_step() = at(a + 1);
  }
  // The codes that take a typing step of their own.
  void typing_step(uint32_t) {
    --budget_;
    // Reloaded even when budget remains, unlike in budget_test.
    p_.delay() = p_.char_delay();
    stop_point();
  }
  void inline_icon(uint32_t a) {
    // The icon number is two bytes, high first: 01 02 is icon 258.
    load_inline_icon(static_cast<uint32_t>(at(a)) * 256 + at(a + 1));
    typing_step(a);
  }
  void portrait(uint32_t a) {
    p_.portrait_image() = at(a);
    // High byte first and signed, so FF F6 places the portrait at x -10; y is a single unsigned
    // byte.
    p_.portrait_x() = static_cast<int16_t>(at(a + 1) * 256 + at(a + 2));
    p_.portrait_y() = at(a + 3);
    p_.portrait_kind() = static_cast<int8_t>(at(a + 4));
    p_.portrait_alpha() = at(a + 5);
    p_.portrait_fade_step() = at(a + 6);
    p_.portrait_fade_state() = 0;
    p_.portrait_fade_frames() = 0;
    --budget_;
    stop_point();
  }
  void portrait_fade(uint32_t a) {
    if (at(a) != 0) {
      p_.portrait_fade_state() = 2;
      p_.portrait_fade_step() = at(a);
      p_.portrait_fade_frames() = 0;
    } else {
      // An argument of 0 starts no fade and zeroes portrait_x instead.
      p_.portrait_x() = 0;
    }
  }
  void span_start(uint32_t) { p_.copy_control() |= MessagePrinter::kInstantSpan; }
  // The span's end takes a unit and stops when the budget is used up, even in instant
  // text; like every stop for the budget it reloads the delay.
  void span_end(uint32_t) {
    --budget_;
    p_.copy_control() &= static_cast<uint16_t>(~MessagePrinter::kInstantSpan);
    if (budget_ <= 0) {
      stop();
      p_.delay() = p_.char_delay();
    }
  }
  void place_option(uint32_t a) {
    // There are six option places, 0 to 5; a higher number is ignored, though its argument bytes
    // have been skipped already.
    if (at(a) < 6) {
      p_.option_x(at(a)) = static_cast<int16_t>(at(a + 1) * 256 + at(a + 2));
      p_.option_y(at(a)) = at(a + 3);
    }
  }
  void choice(uint32_t a) {
    call::sound_start_ex(rdram_, kSoundChoice, 0, 0, 0);
    p_.option_count() = at(a);
    // The choice starts from option 0 whatever an earlier one left, and the stop gives control
    // back with the printer in kMessageChoosing.
    p_.option_chosen() = 0;
    p_.selected_option() = 0;
    p_.cursor_option() = 0;
    p_.state() = kMessageChoosing;
    stop();
  }
  void set_cancel_option(uint32_t a) { p_.cancel_option() = at(a); }
  void set_no_rewind(uint32_t a) {
    if (at(a) != 0)
      p_.flags() |= MessagePrinter::kNoRewind;
    else
      p_.flags() &= ~MessagePrinter::kNoRewind;
  }
  void wait_on_c_down(uint32_t) { p_.flags() |= MessagePrinter::kWaitOnCDown; }
  void set_char_sounds(uint32_t a) {
    // Two unaligned words of four bytes, which are the 8 arguments the rewrite table consumes for
    // 2C.
    p_.char_sound_odd() = word_at(a);
    p_.char_sound_even() = word_at(a + 4);
  }
  void set_char_volume(uint32_t a) { p_.char_volume() = at(a); }
  void set_sound_set(uint32_t a) {
    const MessageSoundSet set = message_sound_sets(rdram_, at(a));
    p_.sound_set() = at(a);
    // Replaces both character sounds and the pitch but not char_volume. Between FF 2C and FF 2F
    // the later one in the text decides the sounds.
    p_.char_sound_odd() = set.odd();
    p_.char_sound_even() = set.even();
    p_.char_pitch() = set.pitch();
  }

  void load_inline_icon(uint32_t icon) {
    const uint32_t raster = kIconRom + data::icon_raster_offsets(rdram_, static_cast<int32_t>(icon));
    const uint32_t palette = kIconRom + data::icon_palette_offsets(rdram_, static_cast<int32_t>(icon));
    // All inline icons share this one image and palette buffer, so loading another replaces the
    // pixels of the one before.
    call::load_rom_range(rdram_, raster, raster + kIconSize, data::kMessageInlineIconImage);
    call::load_rom_range(rdram_, palette, palette + kPaletteSize, data::kMessageInlineIconPalette);
    data::message_inline_icon(rdram_) = data::kMessageInlineIconImage;
  }

  guest::Rdram rdram_;
  MessagePrinter p_;
  // May fall below zero; the tests compare with <= 0.
  int32_t budget_;
  bool whole_;
  uint32_t w_, r_;
  bool overflow_reported_ = false;
};

}  // namespace

// Only the lowest bit of whole counts. The parser lasts for this one call, so whatever must
// survive it is kept in the printer.
void msg_copy_to_print_buffer(guest::Rdram rdram, MessagePrinter printer, int32_t budget, int32_t whole) {
  Parser(rdram, printer, budget, (whole & 1) != 0).run();
}
GUEST_FUNCTION(guest::kSection2, 0x80124570, msg_copy_to_print_buffer)

void msg_play_char_sound(guest::Rdram rdram, MessagePrinter p, int32_t code) {
  if ((p.flags() & MessagePrinter::kTypingSounds) == 0 ||
      (p.copy_control() & (MessagePrinter::kInstant | MessagePrinter::kInstantSpan)) != 0 || p.char_volume() == 0)
    return;
  const uint8_t c = static_cast<uint8_t>(code);
  const float factor = static_cast<float>(p.char_volume()) / 100.0f;
  // The code varies the pitch in 20 steps of 10, from -100 to +90 around char_pitch: code 37 has
  // remainder 17 and adds 70.
  const int32_t pitch = p.char_pitch() + 10 * (c % 20) - 100;
  // char_volume is a percentage: a base of 80 at 50 gives 40. Values above 100 amplify, hence the
  // cap at 255.
  int32_t volume = guest::trunc_w(static_cast<float>(call::random_number(rdram, 15) + 78) * factor);
  if (static_cast<int16_t>(volume) >= 256)
    volume = 255;
  call::sound_start_ex(rdram, static_cast<int32_t>((c & 1) != 0 ? p.char_sound_odd() : p.char_sound_even()), volume,
                       p.char_pan(), pitch);
}
GUEST_FUNCTION(guest::kSection2, 0x80124434, msg_play_char_sound)

}  // namespace game

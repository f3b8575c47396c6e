// The text variables, the advance of one code and the measures of a whole message.

#include <algorithm>
#include <array>
#include <cstdio>

#include "boot_core/heap.h"
#include "boot_core/utilities.h"
#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "data/messages_items.h"
#include "guest/arith.h"
#include "guest/data.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "messages_items/message_printer.h"
#include "messages_items/message_text.h"

namespace game {

namespace {

// The width factors of the narrow space in texts and in the print buffer.
GUEST_DATA(guest::kSection2, 0x80150578, text_narrow_space_factor, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150580, print_narrow_space_factor, guest::Global<double>)

// The three spaces of a code set, narrowest first.
struct SpaceCodes {
  uint8_t narrow, normal, half;
  // Only the narrow space takes its factor from guest data, and the two code sets have separate
  // ones; the half space's 0.5 is fixed in advance().
  guest::Global<double> narrow_factor;
  bool contains(uint8_t code) const { return code == narrow || code == normal || code == half; }
};
// Stored texts and the print buffer use different codes for the same three spaces.
// msg_raw_char_advance measures with the first set and msg_char_advance with the second, so a code
// must go to the function of its own set.
constexpr SpaceCodes kTextSpaces{kTextNarrowSpace, kTextSpace, kTextHalfSpace, data::text_narrow_space_factor};
constexpr SpaceCodes kPrintSpaces{kPrintedNarrowSpace, kPrintedSpace, kPrintedHalfSpace,
                                  data::print_narrow_space_factor};

// A nonzero fixed width overrides the font and works even when no font is loaded. Otherwise the
// width comes from the font mode's table or its single advance, and is then scaled and cut to
// whole pixels. As each character is cut separately, three of 6.5 pixels add up to 18, not 19.
int32_t advance(guest::Rdram rdram, const SpaceCodes& spaces, uint8_t code, int32_t font, int32_t mode, float scale,
                int32_t fixed, bool use_table) {
  const bool space = spaces.contains(code);
  // Codes from 0xF0 up are controls and take no room, but a space of the set may lie in that range
  // and has to be let through.
  if (code >= 0xF0 && !space)
    return 0;
  int32_t width = fixed;
  if (width == 0 && !message_font_present(rdram, font))
    return 0;
  if (width == 0) {
    const MessageFontMode entry = message_font(rdram, font).mode_entry(mode);
    // Spaces skip the table and take the mode's fixed advance, as does each glyph when the mode
    // has no table (address 0).
    if (use_table && entry.widths() != 0 && !space)
      width = guest::load<uint8_t>(rdram, entry.widths() + code);
    else
      width = entry.fixed_advance();
  }
  const float f = static_cast<float>(width) * scale;
  if (code == spaces.narrow)
    return guest::trunc_w(static_cast<double>(f) * spaces.narrow_factor(rdram));
  if (code == spaces.half)
    return guest::trunc_w(f * 0.5f);
  return guest::trunc_w(f);
}

// A text of a message argument: by address, or loaded into a 1024-byte general-heap block
// that the caller releases.
struct LoadedText {
  guest::addr_t text = 0;
  guest::addr_t block = 0;
};
// The argument is either a message id or already the address of a text. Only an id allocates, so
// block stays 0 for an address and release() leaves the caller's text alone. After a failed
// allocation text is 0 as well, which callers have to check before reading.
LoadedText load_message(guest::Rdram rdram, int32_t message) {
  if (!is_message_id(message))
    return {static_cast<guest::addr_t>(message), 0};
  const guest::addr_t block = call::general_heap_alloc(rdram, kMessageTextBufferSize);
  if (block == 0) {
    std::fprintf(stderr, "[WARN] No memory to read message %08X; it is taken as empty\n",
                 static_cast<uint32_t>(message));
    return {};
  }
  call::msg_load_text(rdram, message, block);
  return {block, block};
}
void release(guest::Rdram rdram, const LoadedText& loaded) {
  if (loaded.block != 0)
    call::general_heap_free(rdram, loaded.block);
}

// Bytes one measurement walks at most: a text without its end code stops there.
constexpr uint32_t kMeasureLimit = 0x10000;
// These limits are also the sizes of the arrays in MeasureWalk, so the checks in measure_control
// that stop at them keep the indexes in range.
constexpr int32_t kMeasuredLines = 32;
constexpr int32_t kMeasuredPages = 32;

// Width and line_chars are maxima taken separately and may come from different lines.
struct Measures {
  int32_t height = 0, width = 0, line_chars = 0, lines = 0, page_lines = 0, spaces = 0;
};

// Bytes skipped after FF f by the measurement; a negative entry stops it.
constexpr int8_t kStop = -1;
// One argument byte is the default and the lists below hold the exceptions. An entry of 0 leaves
// the following byte to be read as the next code. The table is built at compile time, and numbers
// from 0x30 up stop the walk.
constexpr std::array<int8_t, 0x30> kFunctionSkips = [] {
  std::array<int8_t, 0x30> skips{};
  skips.fill(1);
  for (const int f : {0x01, 0x02, 0x1D, 0x2D, 0x2E})
    skips[f] = kStop;
  for (const int f : {0x03, 0x04, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0E, 0x22, 0x23, 0x24, 0x25, 0x2B})
    skips[f] = 0;
  for (const int f : {0x0D, 0x0F, 0x10, 0x1B})
    skips[f] = 2;
  skips[0x16] = skips[0x1A] = 3;
  skips[0x18] = 7;
  skips[0x2C] = 8;
  return skips;
}();

// Text variables inserted into text variables are measured this many levels deep.
constexpr int32_t kVariableDepth = 4;

// Where one measurement walk stands: the font, mode and scale in force, the lines and
// pages seen so far and the read position.
struct MeasureWalk {
  guest::Rdram rdram;
  guest::addr_t text;
  int32_t depth;
  int32_t font, mode = 0;
  float scale = 1.0f;
  std::array<int32_t, kMeasuredLines> line_widths{}, line_chars{};
  std::array<int32_t, kMeasuredPages> pages{};
  int32_t w = 0, k = 0, line = 0, lines = 0, page = 0, page_count = 0, spaces = 0;
  bool line_start = true, stop = false;
  uint32_t r = 0;

  // The read position is not checked here; the loop in measure() tests it once before each code.
  uint8_t next() { return guest::load<uint8_t>(rdram, text + r++); }
  // The caller must make sure that line is below kMeasuredLines. Width and count are not reset
  // here, only by a line break.
  void end_line() {
    line_widths[static_cast<size_t>(line)] = w;
    line_chars[static_cast<size_t>(line)] = k;
    ++line;
  }
};

Measures measure(guest::Rdram rdram, guest::addr_t text, int32_t flags, int32_t depth = 0);

// A glyph or a space: counted on its line, which it opens when it is the first.
void measure_glyph(MeasureWalk& walk, uint8_t c) {
  if (kTextSpaces.contains(c))
    ++walk.spaces;
  // The line is counted at its first character rather than at the break, so an empty line adds
  // nothing to lines, page or height.
  if (walk.line_start) {
    ++walk.lines;
    ++walk.page;
    walk.line_start = false;
  }
  ++walk.k;
  // This asks for table widths and no fixed width, using the font, mode and scale that the codes
  // before this one have set.
  walk.w += call::msg_raw_char_advance(walk.rdram, c, walk.font, walk.mode, walk.scale, 0, 1);
}

// The function code FF f and its arguments.
void measure_function(MeasureWalk& walk) {
  const uint8_t f = walk.next();
  const int32_t skip = f < kFunctionSkips.size() ? kFunctionSkips[f] : kStop;
  if (skip == kStop) {
    // Stopping here does not close the open line: its width stays out of the maxima, though it is
    // already counted in lines.
    walk.stop = true;
    return;
  }
  // The argument is read without moving on; the skip at the end does that, so a case may look at a
  // byte that is then read again as a code.
  const uint8_t argument = guest::load<uint8_t>(walk.rdram, walk.text + walk.r);
  switch (f) {
    case 0x00:
      walk.font = argument;
      break;
    case 0x04:
      walk.stop = argument == kTextEnd;
      break;
    // The second argument byte is the scale with four whole and four fraction bits: 0x18 gives 1 +
    // 8/16 = 1.5.
    case 0x0D: {
      const uint8_t b = guest::load<uint8_t>(walk.rdram, walk.text + walk.r + 1);
      walk.scale = static_cast<float>(b >> 4) + static_cast<float>(b & 15) / 16.0f;
      break;
    }
    case 0x0E:
      walk.scale = 1.0f;
      break;
    // Arguments 3, 5 and 7 are followed by one more byte, on top of the one skipped for all.
    case 0x26:
      walk.r += argument == 3 || argument == 5 || argument == 7 ? 1 : 0;
      break;
    // Only the variable's width joins the line, not its characters or spaces. It is measured from
    // font 0, mode 0 and scale 1, whatever is in force here, and adds nothing once the depth limit
    // is reached.
    case 0x28:
      // As msg_measure_width of the variable, which a variable naming itself
      // would call without end.
      if (walk.depth < kVariableDepth)
        walk.w += measure(walk.rdram, text_variable(argument), 0, walk.depth + 1).width;
      break;
    case 0x29:
      walk.stop = argument == 0;
      break;
    default:
      break;
  }
  walk.r += static_cast<uint32_t>(skip);
}

// Every code other than a glyph or a space.
void measure_control(MeasureWalk& walk, uint8_t c) {
  switch (c) {
    case kTextLineBreak:
      walk.end_line();
      // After the 32nd line has been stored, line is 32 and no longer a valid index, so the walk
      // has to stop before another line can end.
      if (walk.line > kMeasuredLines - 1) {
        walk.stop = true;
        break;
      }
      walk.w = walk.k = 0;
      walk.line_start = true;
      break;
    case kTextEnd:
      walk.end_line();
      walk.stop = true;
      break;
    case kTextWait:
    case kTextNextPage:
      // A page without lines is not recorded, so a wait directly followed by a page change counts
      // once.
      if (walk.page != 0) {
        walk.pages[static_cast<size_t>(walk.page_count++)] = walk.page;
        walk.stop = walk.page_count > kMeasuredPages - 1;
        walk.page = 0;
      }
      break;
    case kTextPause:
      ++walk.r;
      break;
    case kTextInvisible:
      break;
    // Styles 5 and 9 carry 4 and 1 further bytes. Left unskipped, these would be measured as
    // glyphs or obeyed as codes.
    case kTextStyle: {
      const uint8_t style = walk.next();
      walk.r += style == 5 ? 4 : style == 9 ? 1 : 0;
      break;
    }
    case kTextFunction:
      measure_function(walk);
      break;
    default:  // the mode codes
      walk.mode = c - kTextMode0;
      break;
  }
}

// The widest line, the longest page and the totals of a finished walk.
Measures measure_result(const MeasureWalk& walk) {
  Measures m;
  for (int32_t i = 0; i < walk.line; ++i) {
    m.width = std::max(m.width, walk.line_widths[static_cast<size_t>(i)]);
    m.line_chars = std::max(m.line_chars, walk.line_chars[static_cast<size_t>(i)]);
  }
  m.page_lines = walk.page;
  // Once a page code has closed a page, only closed pages are compared; the running count serves
  // for texts without one.
  if (walk.page_count > 0)
    m.page_lines = *std::max_element(walk.pages.begin(), walk.pages.begin() + walk.page_count);
  // One line height is used for all lines, that of the font in force when the walk ended.
  m.height = message_line_height(walk.rdram, walk.font) * walk.lines;
  m.lines = walk.lines;
  m.spaces = walk.spaces;
  return m;
}

Measures measure(guest::Rdram rdram, guest::addr_t text, int32_t flags, int32_t depth) {
  MeasureWalk walk{.rdram = rdram, .text = text, .depth = depth, .font = (flags & 1) != 0 ? 1 : 0};
  while (!walk.stop) {
    if (walk.r >= kMeasureLimit) {
      std::fprintf(stderr, "[WARN] The message at %08X has no end code in %u bytes\n", text, kMeasureLimit);
      break;
    }
    const uint8_t c = walk.next();
    if (is_glyph_code(c) || kTextSpaces.contains(c))
      measure_glyph(walk, c);
    else
      measure_control(walk, c);
  }
  return measure_result(walk);
}

}  // namespace

// The copy stops at the end code, and the last byte of the slot is always an end code, so longer
// texts are cut to kTextVariableSize - 1 codes. With no text to read, the first byte becomes the
// end code and the variable is empty.
void msg_var_store_text(guest::Rdram rdram, int32_t message, int32_t n) {
  const LoadedText loaded = load_message(rdram, message);
  const guest::addr_t slot = text_variable(n);
  for (uint32_t i = 0; i < kTextVariableSize; ++i) {
    const uint8_t code = loaded.text == 0 ? kTextEnd : guest::load<uint8_t>(rdram, loaded.text + i);
    guest::store<uint8_t>(rdram, slot + i, i == kTextVariableSize - 1 ? kTextEnd : code);
    if (code == kTextEnd)
      break;
  }
  release(rdram, loaded);
}
GUEST_FUNCTION(guest::kSection2, 0x80125B3C, msg_var_store_text)

void msg_var_store_number(guest::Rdram rdram, int32_t value, int32_t n) {
  guest::Frame frame(rdram);
  // The digits go to guest memory because int_to_string writes through a guest address; the frame
  // provides the room for this call.
  const guest::addr_t digits = frame.bytes(40);
  call::int_to_string(rdram, value, digits, 10);
  const guest::addr_t slot = text_variable(n);
  uint32_t i = 0;
  for (; i < kTextVariableSize - 1; ++i) {
    const uint8_t c = guest::load<uint8_t>(rdram, digits + i);
    if (c == 0)
      break;
    // Text codes lie 0x20 below ASCII: '7' is 0x37 and becomes 0x17. The loop leaves one byte of
    // the slot for the end code.
    guest::store<uint8_t>(rdram, slot + i, static_cast<uint8_t>(c - 0x20));
  }
  guest::store<uint8_t>(rdram, slot + i, kTextEnd);
}
GUEST_FUNCTION(guest::kSection2, 0x80125BE8, msg_var_store_number)

int32_t msg_raw_char_advance(guest::Rdram rdram, int32_t code, int32_t font, int32_t mode, float scale, int32_t fixed,
                             int32_t use_table) {
  // Only the low byte of use_table counts, so 0x100 means no table.
  return advance(rdram, kTextSpaces, static_cast<uint8_t>(code), font, mode, scale, fixed,
                 static_cast<uint8_t>(use_table) != 0);
}
GUEST_FUNCTION(guest::kSection2, 0x80125C84, msg_raw_char_advance)

int32_t msg_char_advance(guest::Rdram rdram, int32_t code, int32_t font, int32_t mode, float scale, int32_t fixed,
                         int32_t draw_flags) {
  return advance(rdram, kPrintSpaces, static_cast<uint8_t>(code), font, mode, scale, fixed,
                 (draw_flags & kDrawPerGlyphWidths) != 0);
}
GUEST_FUNCTION(guest::kSection2, 0x80125DF4, msg_char_advance)

void get_msg_properties(guest::Rdram rdram, int32_t message, guest::addr_t height, guest::addr_t width,
                        guest::addr_t line_chars, guest::addr_t lines, guest::addr_t page_lines, guest::addr_t spaces,
                        int32_t flags) {
  // Here and after a failed load the results are not written, so callers have to set them
  // beforehand, as the two functions below do.
  if (message == 0)
    return;
  const LoadedText loaded = load_message(rdram, message);
  if (loaded.text == 0)
    return;
  // Measuring goes on without the fonts: advance() then gives 0 for each character, while lines
  // and spaces are still counted.
  if (!message_font_present(rdram, flags & 1))
    std::fprintf(stderr, "[WARN] The message fonts are not loaded; message %08X measures 0\n",
                 static_cast<uint32_t>(message));
  const Measures m = measure(rdram, loaded.text, flags & 0xFFFF);
  release(rdram, loaded);
  const std::pair<guest::addr_t, int32_t> results[] = {{height, m.height},         {width, m.width},
                                                       {line_chars, m.line_chars}, {lines, m.lines},
                                                       {page_lines, m.page_lines}, {spaces, m.spaces}};
  // An address of 0 marks a result the caller does not want.
  for (const auto& [address, value] : results)
    if (address != 0)
      guest::store<int32_t>(rdram, address, value);
}
GUEST_FUNCTION(guest::kSection2, 0x80125F68, get_msg_properties)

int32_t msg_measure_width(guest::Rdram rdram, int32_t message, int32_t flags) {
  guest::Frame frame(rdram);
  const guest::addr_t width = frame.bytes(4);
  guest::store<int32_t>(rdram, width, 0);
  call::get_msg_properties(rdram, message, 0, width, 0, 0, 0, 0, flags);
  return guest::load<int32_t>(rdram, width);
}
GUEST_FUNCTION(guest::kSection2, 0x80126474, msg_measure_width)

int32_t msg_count_lines(guest::Rdram rdram, int32_t message) {
  guest::Frame frame(rdram);
  const guest::addr_t lines = frame.bytes(4);
  guest::store<int32_t>(rdram, lines, 0);
  // Flags 0 start with font 0, which does not affect the count. Empty lines are not in it.
  call::get_msg_properties(rdram, message, 0, 0, 0, lines, 0, 0, 0);
  return guest::load<int32_t>(rdram, lines);
}
GUEST_FUNCTION(guest::kSection2, 0x801264B0, msg_count_lines)

}  // namespace game

// The message system's reset, its per-frame step, the loading of texts and fonts from
// the cartridge, and the operations on one printer.

#include "messages_items/messages.h"
#include "data/game_data.h"

#include <cstdio>

#include "boot_core/heap.h"
#include "boot_core/rom_loader.h"
#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "data/messages_items.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "messages_items/message_printer.h"

namespace game {

namespace {

// The ranges of the two font sets within the font block, in load order.
struct FontRange {
  int32_t set;
  uint32_t offset, size;
  guest::addr_t destination;
};
// The image ranges lie end to end: 0x802ED970 + 0xF60 is 0x802EE8D0, and that + 0x5100 is
// 0x802F39D0. The palettes are shared, though: set 1 replaces the first 0x80 bytes of the 0x500
// that set 0 loads there.
constexpr FontRange kFontRanges[] = {
    {0, 0x0000, 0x5100, 0x802EE8D0}, {0, 0x5300, 0x500, data::kGlyphPalettes}, {1, 0x5800, 0xF60, 0x802ED970},
    {1, 0x6760, 0xB88, 0x802F39D0},  {1, 0x72E8, 0x80, data::kGlyphPalettes},
};

constexpr int32_t kScrollCounterPeriod = 2048;
constexpr int32_t kScrollCounterStep = 12;

// Where a message's text lies in the message block, as its tables give it: its start and
// its length up to the next text's start (0 for a table whose end lies before its start).
struct TextExtent {
  uint32_t start, length;
};
// The upper half of the id picks a section and the lower half a text in it. For 0x001D0005, id >>
// 14 is 0x74, the byte offset of entry 0x1D in a table of 4-byte offsets, and the text's own entry
// lies 4 * 5 = 20 bytes into the section. This holds for lower halves below 0x4000, since higher
// ones would reach into the shifted value.
TextExtent text_extent(guest::Rdram rdram, int32_t message) {
  const uint32_t id = static_cast<uint32_t>(message);
  // The loader writes to guest memory, so the table entries need a guest buffer. The same eight
  // bytes serve both reads: the section offset is used up before the second load overwrites it.
  guest::Frame frame(rdram);
  const guest::addr_t offsets = frame.bytes(8);
  call::load_rom_range(rdram, kMessageBlockRom + (id >> 14), kMessageBlockRom + (id >> 14) + 4, offsets);
  const uint32_t section = kMessageBlockRom + guest::load<uint32_t>(rdram, offsets) + 4 * (id & 0xFFFF);
  // Two neighbouring entries are read, this text's start and the next one's, because the tables
  // hold no lengths.
  call::load_rom_range(rdram, section, section + 8, offsets);
  const uint32_t start = guest::load<uint32_t>(rdram, offsets), end = guest::load<uint32_t>(rdram, offsets + 4);
  return {start, end > start ? end - start : 0u};
}

// Every text of the game ends with its end code. Where the tables give a message bytes
// without one (an empty range among them, as an id past its section's table reads), the
// buffer's earlier contents would be read on as its text: the text is ended within the
// range instead (the range's last byte, or the buffer's first for an empty one).
void end_unended_text(guest::Rdram rdram, int32_t message, guest::addr_t text, uint32_t length) {
  for (uint32_t i = 0; i < length; ++i)
    if (guest::load<uint8_t>(rdram, text + i) == kTextEnd)
      return;
  std::fprintf(stderr, "[WARN] Message %08X has no end code in the %u bytes its table gives it; it is ended there\n",
               static_cast<uint32_t>(message), length);
  // With 20 bytes the one at index 19 is replaced; with none the first byte of the buffer is
  // written, so the buffer must hold at least one.
  guest::store<uint8_t>(rdram, text + (length == 0 ? 0 : length - 1), kTextEnd);
}

}  // namespace

// -1 matches neither set, so the next msg_load_font_set loads whichever set it is asked for.
void msg_invalidate_font_set(guest::Rdram rdram) { data::message_font_set(rdram) = -1; }
GUEST_FUNCTION(guest::kSection2, 0x80123660, msg_invalidate_font_set)

void msg_system_init(guest::Rdram rdram) {
  for (int32_t i = 0; i < kMessagePrinters; ++i)
    call::msg_printer_reset(rdram, message_printers(rdram, i));
  data::message_scroll_forward(rdram) = 0;
  data::message_scroll_backward(rdram) = 0;
  // Emptying a variable takes one byte, a 0 at its start; what lies behind it is left in place.
  for (int32_t n = kTextVariables - 1; n >= 0; --n)
    guest::store<uint8_t>(rdram, text_variable(n), 0);
  data::message_last_draw_end(rdram) = 0;
  data::message_wave_counter(rdram) = 0;
  // Loads nothing if the marker already reads 0, so a caller that needs the font read again must
  // call msg_invalidate_font_set first.
  call::msg_load_font_set(rdram, 0);
}
GUEST_FUNCTION(guest::kSection2, 0x80123674, msg_system_init)

void msg_load_font_range(guest::Rdram rdram, uint32_t offset, uint32_t size, guest::addr_t destination) {
  // The loader takes a start and an end address, the end being the first byte not copied, hence
  // the sum.
  call::load_rom_range(rdram, kMessageFontRom + offset, kMessageFontRom + offset + size, destination);
}
GUEST_FUNCTION(guest::kSection2, 0x80123708, msg_load_font_range)

// The marker is only compared here: the loads themselves do not set it.
void msg_load_font_set(guest::Rdram rdram, int32_t set) {
  if (set == data::message_font_set(rdram))
    return;
  // A set number without entries in the table loads nothing.
  for (const FontRange& range : kFontRanges)
    if (range.set == set)
      call::msg_load_font_range(rdram, range.offset, range.size, range.destination);
}
GUEST_FUNCTION(guest::kSection2, 0x80123734, msg_load_font_set)

void update_messages(guest::Rdram rdram) {
  // The wave counter runs from 0 to 359.
  const uint16_t wave = static_cast<uint16_t>(data::message_wave_counter(rdram) + 1);
  data::message_wave_counter(rdram) = wave >= 360 ? 0 : wave;
  for (int32_t i = 0; i < kMessagePrinters; ++i) {
    const MessagePrinter printer = message_printers(rdram, i);
    // A printer that is released during this call loses kInUse and is skipped from the next frame
    // on.
    if ((printer.flags() & MessagePrinter::kInUse) != 0)
      call::_update_message(rdram, printer);
  }
  // 2040 + 12 passes the period and becomes 4. The backward counter mirrors this: 0 - 12 becomes
  // 2036.
  int32_t forward = data::message_scroll_forward(rdram) + kScrollCounterStep;
  if (forward >= kScrollCounterPeriod)
    forward -= kScrollCounterPeriod;
  data::message_scroll_forward(rdram) = forward;
  int32_t backward = data::message_scroll_backward(rdram) - kScrollCounterStep;
  if (backward < 0)
    backward += kScrollCounterPeriod;
  data::message_scroll_backward(rdram) = backward;
}
GUEST_FUNCTION(guest::kSection2, 0x801237D8, update_messages)

void msg_printer_reset(guest::Rdram, MessagePrinter p) {
  // Overwrites the record without freeing anything. A printer that still owns style buffers has to
  // go through the release in _update_message first, or their addresses are lost.
  p.source() = 0;
  p.print_pos() = 0;
  p.message() = 0;
  p.read_pos() = 0;
  p.delay() = 0;
  p.print_buffer(0) = 0xFB;
  p.print_capacity() = MessagePrinter::kPrintCapacity;
  p.frame_counter() = 0;
  p.font() = 0;
  p.mode() = 0;
  p.screen_x() = 0;
  p.screen_y() = 0;
  p.box_x() = 0;
  p.box_y() = 0;
  p.char_delay() = 1;
  p.chars_per_step() = 1;
  p.scroll() = 0;
  p.scroll_speed() = 6;
  p.page_lines() = 0;
  p.offset() = 0;
  for (int32_t i = 0; i < 4; ++i) {
    p.anim_frame(i) = 0;
    // A timer at -1 does not run; the countdown in _update_message touches values above 0.
    p.anim_timer(i) = -1;
  }
  p.arrow_phase() = 0;
  p.arrow_timer() = 0;
  p.arrow_x() = 0;
  p.arrow_y() = 0;
  p.page_count() = 0;
  p.shown_page() = 0;
  p.option_count() = 0;
  p.selected_option() = 0;
  p.option_chosen() = 0;
  // No cancel option: B does nothing in a choice until another value is stored here.
  p.cancel_option() = 255;
  p.cursor_option() = 0;
  p.state() = kMessageIdle;
  p.flags() = 0;
  p.copy_control() = 0;
  // Dropped without writing to the word, so an opener waiting on it gets no signal from a reset.
  p.done_word() = 0;
  p.style() = 0;
  p.open_step() = 0;
  p.origin_x() = 160;
  p.origin_y() = 40;
  p.speaker_x() = 0;
  p.speaker_y() = 0;
  p.close_step() = 0;
  p.box_width() = 0;
  p.box_height() = 0;
  p.sound_set() = 255;
  p.char_volume() = 75;
  p.char_pan() = 64;
  p.char_pitch() = 0;
  p.char_sound_odd() = 0;
  p.char_sound_even() = 0;
  p.var_pos() = 0;
  p.portrait_image() = 0;
  p.portrait_x() = 0;
  p.portrait_y() = 0;
  p.portrait_kind() = 0;
  p.portrait_alpha() = 255;
  p.portrait_fade_state() = 0;
  p.portrait_fade_frames() = 0;
  p.line_scale() = 1.0f;
  for (int32_t i = 0; i < 4; ++i)
    p.style_buffers(i) = 0;
}
GUEST_FUNCTION(guest::kSection2, 0x801256A4, msg_printer_reset)

uint32_t message_text_length(guest::Rdram rdram, int32_t message) { return text_extent(rdram, message).length; }

// The capacity must be at least 1, since the cut text needs room for its end code.
void load_message_text(guest::Rdram rdram, int32_t message, guest::addr_t destination, uint32_t capacity) {
  const TextExtent text = text_extent(rdram, message);
  // A text exactly as long as the buffer still fits, because its length already includes the end
  // code.
  if (text.length <= capacity) {
    call::load_rom_range(rdram, kMessageBlockRom + text.start, kMessageBlockRom + text.start + text.length,
                         destination);
    end_unended_text(rdram, message, destination, text.length);
    return;
  }
  std::fprintf(stderr, "[WARN] Message %08X is %u bytes long, more than its %u-byte buffer; its first %u are shown\n",
               static_cast<uint32_t>(message), text.length, capacity, capacity - 1);
  // For 1100 bytes and a capacity of 1024, bytes 0 to 1022 are kept and the end code replaces byte
  // 1023.
  call::load_rom_range(rdram, kMessageBlockRom + text.start, kMessageBlockRom + text.start + capacity, destination);
  guest::store<uint8_t>(rdram, destination + capacity - 1, kTextEnd);
}

// The shared buffers and the measuring blocks hold 1024 bytes: a longer text (none of the
// game's) is cut there and ended.
void msg_load_text(guest::Rdram rdram, int32_t message, guest::addr_t destination) {
  // The destination must have room for kMessageTextBufferSize bytes, whatever the length of the
  // text.
  load_message_text(rdram, message, destination, kMessageTextBufferSize);
}
GUEST_FUNCTION(guest::kSection2, 0x80125804, msg_load_text)

guest::addr_t msg_load_text_shared(guest::Rdram rdram, int32_t message) {
  // Two buffers take turns, so a returned text survives one further shared load and is overwritten
  // by the second. Whoever keeps the address must be done with it by then.
  const uint16_t index = data::message_text_buffer_index(rdram);
  const guest::addr_t buffer = data::kMessageTextBuffers + index * kMessageTextBufferSize;
  call::msg_load_text(rdram, message, buffer);
  data::message_text_buffer_index(rdram) = index == 0 ? 1 : 0;
  return buffer;
}
GUEST_FUNCTION(guest::kSection2, 0x8012588C, msg_load_text_shared)

guest::addr_t msg_open_printer(guest::Rdram rdram, int32_t message, guest::addr_t done_word) {
  return call::msg_open_printer_core(rdram, message, done_word, 0);
}
GUEST_FUNCTION(guest::kSection2, 0x80125900, msg_open_printer)

guest::addr_t msg_open_printer_core(guest::Rdram rdram, int32_t message, guest::addr_t done_word, int32_t) {
  // Returns 0 both for message 0 and when no printer is free, so callers must test the address
  // before using it.
  if (message == 0)
    return 0;
  // A value that is not a message id is taken as the guest address of a text and is read in place,
  // so that memory must stay valid while the printer runs. The load comes before the search for a
  // slot, so a failed opening still uses up a shared buffer.
  const guest::addr_t text =
      is_message_id(message) ? call::msg_load_text_shared(rdram, message) : static_cast<guest::addr_t>(message);
  int32_t i = 0;
  while (i < kMessagePrinters && (message_printers(rdram, i).flags() & MessagePrinter::kInUse) != 0)
    ++i;
  if (i == kMessagePrinters)
    return 0;
  const MessagePrinter printer = message_printers(rdram, i);
  // The reset must come before the fields below are set, as it would clear them again.
  call::msg_printer_reset(rdram, printer);
  printer.state() = kMessageStarting;
  printer.source() = text;
  printer.message() = static_cast<uint32_t>(message);
  printer.flags() |= MessagePrinter::kInUse;
  {
    // Guest space for the five 4-byte results of the measurement, which are then narrowed to the
    // sizes of the printer's fields.
    guest::Frame frame(rdram);
    const guest::addr_t results = frame.bytes(5 * 4);
    call::get_msg_properties(rdram, message, results, results + 4, results + 8, results + 12, results + 16, 0, 0);
    printer.measured_height() = static_cast<uint16_t>(guest::load<int32_t>(rdram, results));
    printer.measured_width() = static_cast<uint16_t>(guest::load<int32_t>(rdram, results + 4));
    printer.measured_line_chars() = static_cast<uint8_t>(guest::load<int32_t>(rdram, results + 8));
    printer.measured_lines() = static_cast<uint8_t>(guest::load<int32_t>(rdram, results + 12));
    printer.measured_page_lines() = static_cast<uint8_t>(guest::load<int32_t>(rdram, results + 16));
  }
  printer.done_word() = done_word;
  // Stored as 0 now so that the caller can poll it; the release in _update_message sets it to 1.
  if (done_word != 0)
    guest::store<uint32_t>(rdram, done_word, 0);
  return printer.address();
}
GUEST_FUNCTION(guest::kSection2, 0x8012591C, msg_open_printer_core)

// The new text continues behind what is printed already.
int32_t msg_printer_set_message(guest::Rdram rdram, int32_t message, MessagePrinter printer) {
  printer.source() =
      is_message_id(message) ? call::msg_load_text_shared(rdram, message) : static_cast<guest::addr_t>(message);
  // Reading starts at the front of the new text, while print_pos stays as it is so that earlier
  // output is kept.
  printer.read_pos() = 0;
  // Lets _update_message work on the printer again if it was being held.
  printer.flags() &= ~MessagePrinter::kHeld;
  return 1;
}
GUEST_FUNCTION(guest::kSection2, 0x80125A68, msg_printer_set_message)

void msg_printer_set_origin(guest::Rdram, MessagePrinter printer, int32_t x, int32_t y) {
  // The value is cut to 16 bits before the limits apply: 400 becomes 320, but 40000 turns into
  // -25536 and ends up as 0.
  printer.origin_x() = static_cast<int16_t>(x);
  if (printer.origin_x() < 0)
    printer.origin_x() = 0;
  printer.origin_y() = static_cast<int16_t>(y);
  if (printer.origin_x() > 320)
    printer.origin_x() = 320;
  if (printer.origin_y() < 0)
    printer.origin_y() = 0;
  else if (printer.origin_y() > 220)
    printer.origin_y() = 220;
}
GUEST_FUNCTION(guest::kSection2, 0x80125AB8, msg_printer_set_origin)

int32_t msg_printer_close(guest::Rdram, MessagePrinter printer) {
  // Only marks the printer. It remains in use until its next _update_message frees the buffers and
  // the slot, and closing it again before then changes nothing; a printer not in use gives 0.
  if ((printer.flags() & MessagePrinter::kInUse) == 0)
    return 0;
  printer.flags() |= MessagePrinter::kFree;
  return 1;
}
GUEST_FUNCTION(guest::kSection2, 0x80125B08, msg_printer_close)

void msg_use_image_table(guest::Rdram rdram, guest::addr_t table) { data::message_image_table(rdram) = table; }
GUEST_FUNCTION(guest::kSection2, 0x80125B2C, msg_use_image_table)

void msg_printer_clear_flag_40(guest::Rdram, MessagePrinter printer) { printer.flags() &= ~MessagePrinter::kHeld; }
GUEST_FUNCTION(guest::kSection2, 0x80125C70, msg_printer_clear_flag_40)

}  // namespace game

#pragma once

// The message printers: three fixed records that each show one message, the message
// system's globals, the cartridge's message tables and fonts, and the operations that
// open, retarget, move, hold and close a printer.
//
// A message argument is either a message id, (section << 16) + index, non-negative, or
// the guest address of a text, negative as a signed 32-bit value.
//
// This header holds the records, constants and globals; the functions are declared in
// `messages_items/message_printer.h`.

#include "data/game_data.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

struct MessagePrinter : guest::Record<MessagePrinter, 0x558> {
  using Record::Record;
  static constexpr uint16_t kPrintCapacity = 0x440;

  // `flags`
  static constexpr uint32_t kFree = 0x1;  // free the printer at the end of its next update
  static constexpr uint32_t kInUse = 0x2;
  static constexpr uint32_t kInputReleased = 0x4;  // cleared once A is up
  static constexpr uint32_t kOnlyA = 0x10;
  static constexpr uint32_t kNoSkip = 0x20;
  static constexpr uint32_t kHeld = 0x40;
  static constexpr uint32_t kTyping = 0x80;
  static constexpr uint32_t kFast = 0x100;
  static constexpr uint32_t kNoClipTop = 0x400;
  static constexpr uint32_t kBoxOpen = 0x800;
  static constexpr uint32_t kSecondRenderMode = 0x4000;
  static constexpr uint32_t kPopupText = 0x8000;
  static constexpr uint32_t kShowPointer = 0x10000;
  static constexpr uint32_t kOptionPicked = 0x20000;
  static constexpr uint32_t kNoRewind = 0x40000;
  static constexpr uint32_t kWaitOnCDown = 0x80000;
  static constexpr uint32_t kHeldToo = 0x100000;
  static constexpr uint32_t kTypingSounds = 0x800000;

  // `copy_control`
  static constexpr uint16_t kStop = 0x1;
  static constexpr uint16_t kInstant = 0x2;
  static constexpr uint16_t kInstantSpan = 0x4;

  GUEST_FIELD(uint32_t, source, 0x000);
  GUEST_FIELD(uint16_t, print_pos, 0x004);
  GUEST_FIELD(uint32_t, message, 0x008);
  GUEST_FIELD(uint16_t, read_pos, 0x00C);
  GUEST_FIELD(uint16_t, delay, 0x00E);
  GUEST_ARRAY(uint8_t, print_buffer, 0x010, kPrintCapacity);
  GUEST_FIELD(uint16_t, print_capacity, 0x450);
  GUEST_FIELD(uint16_t, frame_counter, 0x452);
  GUEST_FIELD(uint8_t, font, 0x454);
  GUEST_FIELD(uint8_t, mode, 0x455);
  GUEST_FIELD(int16_t, screen_x, 0x456);
  GUEST_FIELD(int16_t, screen_y, 0x458);
  GUEST_FIELD(int16_t, box_x, 0x45A);
  GUEST_FIELD(int16_t, box_y, 0x45C);
  GUEST_FIELD(uint8_t, char_delay, 0x45E);
  GUEST_FIELD(uint8_t, chars_per_step, 0x45F);
  GUEST_FIELD(int32_t, scroll, 0x460);
  GUEST_FIELD(uint16_t, scroll_low, 0x462);  // the low halfword of `scroll`
  GUEST_FIELD(uint8_t, scroll_speed, 0x464);
  GUEST_FIELD(uint16_t, scroll_target, 0x466);
  GUEST_FIELD(uint8_t, page_lines, 0x468);
  GUEST_FIELD(int32_t, offset, 0x46C);
  GUEST_ARRAY(uint8_t, anim_frame, 0x470, 4);
  GUEST_ARRAY(int16_t, anim_timer, 0x474, 4);
  GUEST_FIELD(uint8_t, arrow_phase, 0x47C);
  GUEST_FIELD(int16_t, arrow_timer, 0x47E);
  GUEST_FIELD(int16_t, arrow_angle, 0x480);
  GUEST_FIELD(uint16_t, arrow_x, 0x482);
  GUEST_FIELD(uint16_t, arrow_y, 0x484);
  GUEST_FIELD(uint8_t, page_count, 0x486);
  GUEST_FIELD(uint8_t, shown_page, 0x487);
  GUEST_ARRAY(uint16_t, page_starts, 0x488, 32);
  GUEST_FIELD(uint16_t, rewind_distance, 0x4C8);
  GUEST_FIELD(uint16_t, rewind_step, 0x4CA);
  GUEST_FIELD(uint16_t, rewind_frames, 0x4CC);
  GUEST_FIELD(uint8_t, option_count, 0x4CE);
  GUEST_ARRAY(int16_t, option_x, 0x4D0, 6);
  GUEST_ARRAY(int16_t, option_y, 0x4DC, 6);
  GUEST_FIELD(uint8_t, selected_option, 0x4E8);
  GUEST_FIELD(uint8_t, option_chosen, 0x4E9);
  GUEST_FIELD(uint8_t, cancel_option, 0x4EA);
  GUEST_FIELD(uint8_t, target_option, 0x4EC);
  GUEST_FIELD(uint8_t, option_move_step, 0x4ED);
  GUEST_FIELD(uint8_t, cursor_option, 0x4EE);
  GUEST_FIELD(uint8_t, state, 0x4F8);
  GUEST_FIELD(uint32_t, flags, 0x4FC);
  GUEST_FIELD(uint16_t, copy_control, 0x500);
  GUEST_FIELD(uint32_t, done_word, 0x504);
  GUEST_FIELD(uint8_t, style, 0x508);
  GUEST_FIELD(uint8_t, open_step, 0x509);
  GUEST_FIELD(int16_t, origin_x, 0x50A);
  GUEST_FIELD(int16_t, origin_y, 0x50C);
  GUEST_FIELD(int16_t, speaker_x, 0x50E);
  GUEST_FIELD(int16_t, speaker_y, 0x510);
  GUEST_FIELD(uint8_t, close_step, 0x512);
  GUEST_FIELD(uint16_t, box_width, 0x514);
  GUEST_FIELD(uint16_t, box_height, 0x516);
  GUEST_FIELD(uint8_t, sound_set, 0x518);
  GUEST_FIELD(uint8_t, char_volume, 0x519);
  GUEST_FIELD(uint8_t, char_pan, 0x51A);
  GUEST_FIELD(int16_t, char_pitch, 0x51C);
  GUEST_FIELD(uint32_t, char_sound_odd, 0x520);
  GUEST_FIELD(uint32_t, char_sound_even, 0x524);
  GUEST_FIELD(uint16_t, var_pos, 0x528);
  GUEST_FIELD(uint8_t, saved_mode, 0x52A);
  GUEST_FIELD(uint8_t, portrait_image, 0x52B);
  GUEST_FIELD(int16_t, portrait_x, 0x52C);
  GUEST_FIELD(int16_t, portrait_y, 0x52E);
  GUEST_FIELD(int8_t, portrait_kind, 0x530);
  GUEST_FIELD(uint8_t, portrait_alpha, 0x531);
  GUEST_FIELD(uint8_t, portrait_fade_step, 0x532);
  GUEST_FIELD(uint8_t, portrait_fade_state, 0x533);
  GUEST_FIELD(int16_t, portrait_fade_frames, 0x534);
  GUEST_FIELD(uint16_t, measured_height, 0x536);
  GUEST_FIELD(uint16_t, measured_width, 0x538);
  GUEST_FIELD(uint8_t, measured_line_chars, 0x53A);
  GUEST_FIELD(uint8_t, measured_lines, 0x53B);
  GUEST_FIELD(uint8_t, measured_page_lines, 0x53C);
  GUEST_FIELD(float, line_scale, 0x540);
  GUEST_ARRAY(uint32_t, style_buffers, 0x544, 4);
};

// Printer states.
enum MessageState : uint8_t {
  kMessageIdle = 0,
  kMessageStarting = 1,
  kMessageOpening = 2,
  kMessageClosing = 3,
  kMessagePrinting = 4,
  kMessageWaiting = 5,
  kMessageScrolling = 6,
  kMessageChoosing = 7,
  kMessageMoving = 8,
  kMessageRewinding = 11,
  kMessageRewound = 12,
  kMessagePopupOpening = 13,
  kMessagePopupClosing = 14,
};

inline constexpr int32_t kMessagePrinters = 3;
inline constexpr guest::GlobalRecordArray<MessagePrinter, kMessagePrinters> message_printers{0x80154C30};

// The two shared text buffers, used in turn by msg_load_text_shared, and the index of the
// one the next load uses. The shops and the games that count hand the index's word to the
// printer as the unit text of a count of one (beside kUnitTextMany, the word before it).
inline constexpr uint32_t kMessageTextBufferSize = 1024;
GUEST_DATA(guest::kNoSection, 0x80154430, kMessageTextBuffers, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014C294, message_text_buffer_index, guest::Global<uint16_t>)

// The three text variables inserted by FF 28 n: codes ending with 0xFD.
inline constexpr int32_t kTextVariables = 3;
inline constexpr uint32_t kTextVariableSize = 32;
GUEST_DATA(guest::kNoSection, 0x80155C38, kTextVariableSlots, guest::addr_t)
inline constexpr guest::addr_t text_variable(int32_t n) {
  return data::kTextVariableSlots + static_cast<uint32_t>(n) * kTextVariableSize;
}

// The font set loaded last; -1 after msg_invalidate_font_set.
GUEST_DATA(guest::kNoSection, 0x80155C98, message_font_set, guest::Global<int16_t>)
// Counters stepped once per frame by update_messages.
GUEST_DATA(guest::kNoSection, 0x801512D8, message_scroll_forward, guest::Global<int32_t>)   // +12, modulo 2048
GUEST_DATA(guest::kNoSection, 0x8015130C, message_scroll_backward, guest::Global<int32_t>)  // -12, modulo 2048
GUEST_DATA(guest::kNoSection, 0x801512E4, message_wave_counter, guest::Global<uint16_t>)    // 0..359
// The display-list head after the last message drawing.
GUEST_DATA(guest::kNoSection, 0x80151338, message_last_draw_end, guest::Global<uint32_t>)
// The message image table and the inline 32 x 32 icon of the text code FF 17.
GUEST_DATA(guest::kNoSection, 0x801512F4, message_image_table, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8015131C, message_inline_icon, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x80159B50, kMessageInlineIconImage, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x8015C7E0, kMessageInlineIconPalette, guest::addr_t)

// The cartridge's message block: a table of section offsets, each section a table of
// text offsets, all counted from the block's start.
inline constexpr uint32_t kMessageBlockRom = 0x1B83000;
// The message font block and the ranges of the two font sets.
inline constexpr uint32_t kMessageFontRom = 0x10F1B0;

// A font: four raster sets (modes) of 4-bit glyphs.
struct MessageFontMode : guest::Record<MessageFontMode, 0x0C> {
  using Record::Record;
  GUEST_FIELD(uint32_t, rasters, 0x00);  // glyph n at rasters + n * bytes per glyph
  GUEST_FIELD(uint32_t, widths, 0x04);   // one byte per glyph; 0: none
  GUEST_FIELD(uint8_t, fixed_advance, 0x08);
  GUEST_FIELD(int8_t, baseline_offset, 0x09);
};
struct MessageFont : guest::Record<MessageFont, 0x0C> {
  using Record::Record;
  GUEST_FIELD(uint8_t, cell_width, 0x00);
  GUEST_FIELD(uint8_t, cell_height, 0x01);
  GUEST_FIELD(uint8_t, line_height, 0x03);
  GUEST_FIELD(uint16_t, glyph_bytes, 0x04);
  GUEST_POINTER(MessageFontMode, modes, 0x08);
  // Modes beyond the four a font has (bad text) read the entry of their low two bits.
  MessageFontMode mode_entry(int32_t mode) const { return modes().at(mode & 3); }
};
GUEST_DATA(guest::kNoSection, 0x802EB5A8, message_fonts, guest::GlobalArray<uint32_t, 2>)
inline MessageFont message_font(guest::Rdram rdram, int32_t font) {
  return MessageFont(rdram,
                     guest::load<uint32_t>(rdram, data::message_fonts.address + 4u * static_cast<uint32_t>(font)));
}
// A font whose record and mode table lie in RAM, as the cartridge's fonts do; text that
// names another font (or fonts not loaded) measures 0 wide and draws nothing.
inline bool message_font_present(guest::Rdram rdram, int32_t font) {
  const auto in_ram = [](uint32_t a) { return a >= 0x80000000u && a < 0x80800000u; };
  if (font < 0 || font > 255)
    return false;
  const MessageFont record = message_font(rdram, font);
  return in_ram(record.address()) && in_ram(record.modes_ptr());
}
inline int32_t message_line_height(guest::Rdram rdram, int32_t font) {
  return message_font_present(rdram, font) ? message_font(rdram, font).line_height() : 0;
}
// The extra line spacing of each box style.
GUEST_DATA(guest::kNoSection, 0x802EB644, message_style_spacing, guest::GlobalArray<int16_t, 256>)
// The typing-sound sets of FF 2F.
struct MessageSoundSet : guest::Record<MessageSoundSet, 0x0C> {
  using Record::Record;
  GUEST_FIELD(uint32_t, odd, 0x00);
  GUEST_FIELD(uint32_t, even, 0x04);
  GUEST_FIELD(int16_t, pitch, 0x0A);
};
inline constexpr guest::GlobalRecordArray<MessageSoundSet, 256> message_sound_sets{0x802EB620};

inline bool is_message_id(int32_t message) { return message >= 0; }

}  // namespace game

#pragma once

// The message text format (as the cartridge holds texts), the print-buffer format the
// drawing walks, the text variables and the measures of a message: the advance of one
// code and the lines, widths and pages of a whole text.

#include "recomp/guest_function.h"

namespace game {

// Codes of message texts. 0x00-0xEF and 0xFE are glyphs.
inline constexpr uint8_t kTextLineBreak = 0xF0;
inline constexpr uint8_t kTextWait = 0xF1;
inline constexpr uint8_t kTextPause = 0xF2;  // n: frames
inline constexpr uint8_t kTextMode0 = 0xF3;  // ...0xF6: glyph modes 0 to 3
inline constexpr uint8_t kTextNarrowSpace = 0xF7;
inline constexpr uint8_t kTextSpace = 0xF8;
inline constexpr uint8_t kTextHalfSpace = 0xF9;
inline constexpr uint8_t kTextInvisible = 0xFA;  // takes a typing step, draws nothing
inline constexpr uint8_t kTextNextPage = 0xFB;
inline constexpr uint8_t kTextStyle = 0xFC;  // s [arguments]: box style
inline constexpr uint8_t kTextEnd = 0xFD;
inline constexpr uint8_t kTextGlyphFE = 0xFE;
inline constexpr uint8_t kTextFunction = 0xFF;  // f [arguments]

// Codes of the print buffer. 0x00-0xEF and 0xFE are glyphs.
inline constexpr uint8_t kPrintedLineBreak = 0xF0;
inline constexpr uint8_t kPrintedMode0 = 0xF1;  // ...0xF4: glyph modes 0 to 3
inline constexpr uint8_t kPrintedNarrowSpace = 0xF5;
inline constexpr uint8_t kPrintedSpace = 0xF6;
inline constexpr uint8_t kPrintedHalfSpace = 0xF7;
inline constexpr uint8_t kPrintedStyle = 0xF8;  // s
inline constexpr uint8_t kPrintedNothing = 0xF9;
inline constexpr uint8_t kPrintedPageBreak = 0xFA;
inline constexpr uint8_t kPrintedEnd = 0xFB;
inline constexpr uint8_t kPrintedFunction = 0xFF;  // f [arguments]

inline constexpr bool is_glyph_code(uint8_t code) { return code < 0xF0 || code == 0xFE; }

// Stores a message's codes, or a number's decimal digits, in text variable n.
void msg_var_store_text(guest::Rdram rdram, int32_t message, int32_t n);
void msg_var_store_number(guest::Rdram rdram, int32_t value, int32_t n);

// The advance in pixels of one code of a text (or of the print buffer): `fixed`, when not
// 0, stands for the font's widths; the per-glyph width table is used when `use_table`
// (bit 0x100 of `draw_flags`) is set.
int32_t msg_raw_char_advance(guest::Rdram rdram, int32_t code, int32_t font, int32_t mode, float scale, int32_t fixed,
                             int32_t use_table);
int32_t msg_char_advance(guest::Rdram rdram, int32_t code, int32_t font, int32_t mode, float scale, int32_t fixed,
                         int32_t draw_flags);
inline constexpr uint16_t kDrawPerGlyphWidths = 0x100;

// Measures a message without printing it: height, widest line, most characters on a
// line, lines, most lines on a page and spaces, each written where its address is not 0.
// Bit 0 of `flags` starts in font 1.
void get_msg_properties(guest::Rdram rdram, int32_t message, guest::addr_t height, guest::addr_t width,
                        guest::addr_t line_chars, guest::addr_t lines, guest::addr_t page_lines, guest::addr_t spaces,
                        int32_t flags);
int32_t msg_measure_width(guest::Rdram rdram, int32_t message, int32_t flags);
int32_t msg_count_lines(guest::Rdram rdram, int32_t message);

}  // namespace game

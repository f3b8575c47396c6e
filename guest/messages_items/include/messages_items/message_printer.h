#pragma once

// The functions over the records of game_data/message_printer.h.

#include "game_data/message_printer.h"

namespace game {

void msg_invalidate_font_set(guest::Rdram rdram);
void msg_system_init(guest::Rdram rdram);
void msg_load_font_range(guest::Rdram rdram, uint32_t offset, uint32_t size, guest::addr_t destination);
void msg_load_font_set(guest::Rdram rdram, int32_t set);
void update_messages(guest::Rdram rdram);
void msg_printer_reset(guest::Rdram rdram, MessagePrinter printer);
void msg_load_text(guest::Rdram rdram, int32_t message, guest::addr_t destination);
guest::addr_t msg_load_text_shared(guest::Rdram rdram, int32_t message);
// The length in bytes of a message's text, its end code included, as the message tables
// give it (what msg_load_text copies when it fits).
uint32_t message_text_length(guest::Rdram rdram, int32_t message);
// msg_load_text into a buffer of `capacity` bytes (at least 1): a longer text is cut
// there and ended with the end code, and a range of bytes without the end code (an empty
// one among them) is ended within it, each with a warning naming the message.
void load_message_text(guest::Rdram rdram, int32_t message, guest::addr_t destination, uint32_t capacity);
guest::addr_t msg_open_printer(guest::Rdram rdram, int32_t message, guest::addr_t done_word);
guest::addr_t msg_open_printer_core(guest::Rdram rdram, int32_t message, guest::addr_t done_word, int32_t unused);
int32_t msg_printer_set_message(guest::Rdram rdram, int32_t message, MessagePrinter printer);
void msg_printer_set_origin(guest::Rdram rdram, MessagePrinter printer, int32_t x, int32_t y);
int32_t msg_printer_close(guest::Rdram rdram, MessagePrinter printer);
void msg_use_image_table(guest::Rdram rdram, guest::addr_t table);
void msg_printer_clear_flag_40(guest::Rdram rdram, MessagePrinter printer);

// The parser: copies up to `budget` characters of the printer's text into its print
// buffer; bit 0 of `whole` copies the whole text.
void msg_copy_to_print_buffer(guest::Rdram rdram, MessagePrinter printer, int32_t budget, int32_t whole);
void msg_play_char_sound(guest::Rdram rdram, MessagePrinter printer, int32_t code);
// One frame of a printer in use; the printer's state afterwards.
int32_t _update_message(guest::Rdram rdram, MessagePrinter printer);

}  // namespace game

/*
 * Writes text and hexadecimal numbers to standard error through write alone, with its digits built
 * on the stack, so it needs no heap or stdio.
 */
#include "platform/signal_safe_writer.h"

#include <unistd.h>

namespace platform::signal_safe {

void write_text(const char* text) {
  size_t length = 0;
  while (text[length] != '\0')
    ++length;
  while (length > 0) {
    // A write may take only part of the text; the loop sends the rest.
    const ssize_t written = write(STDERR_FILENO, text, length);
    if (written <= 0)
      return;
    text += written;
    length -= static_cast<size_t>(written);
  }
}

void write_hex(uint64_t value, int min_digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  char reversed[16];
  int count = 0;
  do {
    reversed[count++] = kDigits[value & 0xF];
    value >>= 4;
  } while (value != 0 && count < 16);
  // With `min_digits` 4, 0x2A comes out as "002A"; sixteen digits is the most.
  while (count < min_digits && count < 16)
    reversed[count++] = '0';
  char text[17];
  for (int i = 0; i < count; ++i)
    text[i] = reversed[count - 1 - i];
  text[count] = '\0';
  write_text(text);
}

}  // namespace platform::signal_safe

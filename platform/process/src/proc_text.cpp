/*
 * Builds short paths and parses kernel text using only open, read, close and the caller's buffers.
 * Whole-file reads end the text with a zero, which the field, number and line helpers rely on to
 * stop. The helpers return pointers into that same text rather than copies, so a result lasts only
 * as long as the buffer keeps its content. find_line instead works through a file of any length
 * with a fixed buffer, carrying an unfinished line from one read to the next.
 */
#include "proc_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::proc_text {

Text& Text::add(const char* text) {
  // The + 1 keeps a place for the closing zero; text that does not fit is cut off.
  while (*text != '\0' && length_ + 1 < sizeof text_)
    text_[length_++] = *text++;
  text_[length_] = '\0';
  return *this;
}

Text& Text::add(uint64_t number) {
  // Twenty digits hold the largest value, 18446744073709551615.
  char reversed[20];
  int count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  while (count > 0 && length_ + 1 < sizeof text_)
    text_[length_++] = reversed[--count];
  text_[length_] = '\0';
  return *this;
}

namespace {

// Reads up to `size` bytes, however many steps the kernel takes; -1 on a failure.
ssize_t read_some(int file, char* buffer, size_t size) {
  for (;;) {
    const ssize_t got = read(file, buffer, size);
    if (got >= 0 || errno != EINTR)
      return got;
  }
}

}  // namespace

size_t read_file(const char* path, char* buffer, size_t size) {
  buffer[0] = '\0';
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0)
    return 0;
  size_t length = 0;
  // One read may return less than the file holds, so reading goes on until the end, a failure or a
  // full buffer; what came before a failure is kept.
  while (length + 1 < size) {
    const ssize_t got = read_some(file, buffer + length, size - 1 - length);
    if (got <= 0)
      break;
    length += static_cast<size_t>(got);
  }
  close(file);
  buffer[length] = '\0';
  return length;
}

const char* stat_field(const char* stat, int index) {
  // The command may hold spaces and parentheses of its own: the fields start after the
  // last closing parenthesis.
  const char* field = std::strrchr(stat, ')');
  // In "7 (a b) S 1", index 1 steps from the parenthesis to the space before S and returns "S 1":
  // the result runs on to the end of the text.
  for (int skipped = 0; field != nullptr && skipped < index; ++skipped)
    field = std::strchr(field + 1, ' ');
  return field == nullptr ? nullptr : field + 1;
}

int64_t read_decimal(const char* text, const char** end) {
  const bool negative = *text == '-';
  if (negative)
    ++text;
  int64_t value = 0;
  while (*text >= '0' && *text <= '9')
    value = value * 10 + (*text++ - '0');
  if (end != nullptr)
    *end = text;
  return negative ? -value : value;
}

// Takes bare digits: "0x1f" stops at the x and gives 0.
uint64_t read_hex(const char* text, const char** end) {
  uint64_t value = 0;
  for (;; ++text) {
    const char c = *text;
    if (c >= '0' && c <= '9')
      value = value * 16 + static_cast<uint64_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      value = value * 16 + static_cast<uint64_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      value = value * 16 + static_cast<uint64_t>(c - 'A' + 10);
    else
      break;
  }
  if (end != nullptr)
    *end = text;
  return value;
}

const char* line_value(const char* text, const char* name) {
  const size_t length = std::strlen(name);
  for (const char* line = text; line != nullptr && *line != '\0';) {
    // This compares a prefix only, so `name` should include its colon; the value returned runs on
    // past the line's end.
    if (std::strncmp(line, name, length) == 0)
      return line + length;
    line = std::strchr(line, '\n');
    if (line != nullptr)
      ++line;
  }
  return nullptr;
}

bool find_line(const char* path, char* buffer, size_t size, bool (*visit)(const char* line, void* context),
               void* context) {
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0)
    return false;
  bool found = false;
  size_t held = 0;            // bytes of an unfinished line at the buffer's start
  bool passing_over = false;  // inside a line longer than the buffer
  while (!found) {
    // `held` is below size - 1 here, so there is always room to read and a result of 0 means the
    // end of the file.
    const ssize_t got = read_some(file, buffer + held, size - 1 - held);
    if (got <= 0)
      break;
    const size_t filled = held + static_cast<size_t>(got);
    size_t start = 0;
    for (size_t at = 0; at < filled && !found; ++at) {
      if (buffer[at] != '\n')
        continue;
      buffer[at] = '\0';
      // The first line end after an overlong line closes that line's tail, which is not visited;
      // the next line is.
      if (!passing_over)
        found = visit(buffer + start, context);
      passing_over = false;
      start = at + 1;
    }
    held = filled - start;
    if (held == size - 1) {  // no line end in a full buffer
      passing_over = true;
      held = 0;
    }
    // This runs after a match too and may overwrite the matched line, so a visitor must copy what
    // it needs.
    std::memmove(buffer, buffer + start, held);
  }
  close(file);
  return found;
}

}  // namespace platform::proc_text

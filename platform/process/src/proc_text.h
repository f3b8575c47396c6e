#pragma once

// Reading the kernel's small text files about the process (/proc/self/...) on the way
// out: no allocation, no locks and no stdio, so that the fatal exit can use them from a
// signal handler. Paths are built and numbers read by hand for the same reason.

#include <cstddef>
#include <cstdint>

namespace platform::proc_text {

// A short text (a path, a number) of at most 63 characters, built from its parts.
class Text {
 public:
  Text& add(const char* text);
  Text& add(uint64_t number);  // in decimal
  char* data() { return text_; }
  const char* text() const { return text_; }

 private:
  char text_[64] = {};
  size_t length_ = 0;
};

// Reads the file at `path` (its first `size` - 1 bytes at most) into `buffer`, ended
// with a zero. The count of bytes read; 0 when the file cannot be read.
size_t read_file(const char* path, char* buffer, size_t size);

// The field `index` (1 for the state, 17 for the nice value) of a thread's stat text,
// counted after the command's closing parenthesis; null when the text is shorter.
const char* stat_field(const char* stat, int index);

// The number at the start of `text` (a leading '-' taken), and where it ends.
int64_t read_decimal(const char* text, const char** end = nullptr);
uint64_t read_hex(const char* text, const char** end = nullptr);

// The text after `name` at the start of a line of `text`, or null.
const char* line_value(const char* text, const char* name);

// Calls `visit(line, context)` on each line of the file at `path` (without its line
// end) until it returns true, reading the file a piece at a time into `buffer`. A line
// longer than the buffer is passed over. Whether a visit returned true.
bool find_line(const char* path, char* buffer, size_t size, bool (*visit)(const char* line, void* context),
               void* context);

}  // namespace platform::proc_text

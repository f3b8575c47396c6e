#pragma once

// The message tables of a test cartridge, built from typed descriptions: the message
// block with its table of section offsets and each section's table of text offsets, all
// counted from the block's start. A message id is (section << 16) + index; the game reads
// the section's entry at the block's start + (id >> 14), so a section holds at most
// 0x4000 texts. The layout is written here as the game lays it out, apart from the
// message code that reads it, so that a test can read each text back through the game's
// own loader, printer and measurement.
//
// A description that does not fit (a negative id, one id twice, a gap among a section's
// indices, a text that does not end with the end code or is longer than the game's
// 1024-byte text buffers) throws std::invalid_argument naming it; nothing is written then.

#include <cstdint>
#include <span>
#include <string_view>

#include "guest/testing/cartridge_writer.h"

namespace guest::testing {

inline constexpr uint32_t kMessageTablesRom = 0x1B83000;
inline constexpr uint32_t kMessageTextLimit = 1024;
inline constexpr uint8_t kMessageEnd = 0xFD;

constexpr int32_t message_id(uint16_t section, uint16_t index) {
  return static_cast<int32_t>(uint32_t{section} << 16 | index);
}

// One text at its id: its codes, the end code 0xFD last.
struct MessageText {
  int32_t id = 0;
  Bytes codes;
};

// The block's bytes, from its start: every section up to the largest one named, the
// ones without texts with an empty table.
Bytes message_block(std::span<const MessageText> texts);
// The block at its place in the cartridge.
void put_message_tables(CartridgeWriter& writer, std::span<const MessageText> texts);

// The glyph codes of a line of plain text in the game's fonts: a printable character c
// is glyph c - 0x20, a space the normal space 0xF8 and a newline the line break 0xF0.
// Any other character throws std::invalid_argument. No end code is added.
Bytes message_glyphs(std::string_view text);

}  // namespace guest::testing

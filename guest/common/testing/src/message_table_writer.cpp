/*
 * Packs message texts into one block of sections, each with a table of offsets followed by its
 * texts, and puts that block in the cartridge. Offsets count from the start of the block. Texts
 * may come in any order, since they are sorted by section and index first, but a section's indices
 * must run from 0 without gaps. A separate helper turns plain characters into glyph codes.
 */
#include "guest/testing/message_table_writer.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

namespace guest::testing {

namespace {

constexpr uint32_t kSectionIndexLimit = 0x4000;

[[noreturn]] void refuse(const std::string& what) { throw std::invalid_argument("message tables: " + what); }

std::string id_text(int32_t id) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<uint32_t>(id));
  return text;
}

// Grows the block with zeros when the word lies past its end, which lets tables be written before
// the space behind them exists.
void set_word(Bytes& out, size_t at, uint32_t word) {
  if (out.size() < at + 4)
    out.resize(at + 4, 0);
  for (int b = 0; b < 4; ++b)
    out[at + static_cast<size_t>(b)] = static_cast<uint8_t>(word >> (24 - 8 * b));
}

}  // namespace

Bytes message_block(std::span<const MessageText> texts) {
  // Each section's texts by index.
  std::map<uint32_t, std::map<uint32_t, const Bytes*>> sections;
  for (const MessageText& text : texts) {
    if (text.id < 0)
      refuse("message id " + id_text(text.id) + " is negative: negative messages are text addresses");
    // The upper half of the id is the section, the lower the index: 0x00020005 is text 5 of
    // section 2.
    const uint32_t section = static_cast<uint32_t>(text.id) >> 16, index = static_cast<uint32_t>(text.id) & 0xFFFF;
    if (index >= kSectionIndexLimit)
      refuse("message " + id_text(text.id) + ": a section holds at most 0x4000 texts");
    if (text.codes.empty() || text.codes.back() != kMessageEnd)
      refuse("message " + id_text(text.id) + " does not end with the end code 0xFD");
    if (text.codes.size() > kMessageTextLimit)
      refuse("message " + id_text(text.id) + " holds " + std::to_string(text.codes.size()) +
             " bytes, more than the game's text buffers' 1024");
    // emplace keeps the first text and reports a second one under the same id. A section enters
    // the map only together with a text, so none there is empty.
    if (!sections[section].emplace(index, &text.codes).second)
      refuse("message " + id_text(text.id) + " is described twice");
  }
  for (const auto& [section, indexed] : sections) {
    // Indices are unique, so the highest plus one equals the count only when none is left out: 0,
    // 1 and 3 give 4 against 3.
    if (indexed.rbegin()->first + 1 != indexed.size())
      refuse("section " + std::to_string(section) + "'s texts leave a gap below index " +
             std::to_string(indexed.rbegin()->first));
  }
  const uint32_t section_count = sections.empty() ? 0 : sections.rbegin()->first + 1;
  // The section table, then each section's table of text offsets (one more than it has
  // texts: the last one's end) and its texts.
  Bytes block;
  uint32_t at = 4 * section_count;
  block.resize(at, 0);
  // Sections start at multiples of 16. With one section of texts of 3 and 2 bytes, its table
  // starts at 16 and takes three words, the texts lie at 28 and 31, and the end entry is 33. A
  // section number without texts still gets a table, holding just the end entry.
  for (uint32_t section = 0; section < section_count; ++section) {
    at = (at + 15) & ~15u;
    set_word(block, 4 * size_t{section}, at);
    const auto found = sections.find(section);
    const size_t count = found == sections.end() ? 0 : found->second.size();
    const uint32_t table = at;
    at += 4 * static_cast<uint32_t>(count + 1);
    for (size_t i = 0; i < count; ++i) {
      const Bytes& codes = *found->second.at(static_cast<uint32_t>(i));
      set_word(block, table + 4 * i, at);
      // Before the first text this fills up the rest of the offset table, so that the codes land
      // at the offset just stored.
      block.resize(at, 0);
      block.insert(block.end(), codes.begin(), codes.end());
      at += static_cast<uint32_t>(codes.size());
    }
    set_word(block, table + 4 * count, at);
  }
  block.resize(at, 0);
  return block;
}

// The block is built before put is called, so a refused text leaves the writer untouched.
void put_message_tables(CartridgeWriter& writer, std::span<const MessageText> texts) {
  writer.put(kMessageTablesRom, message_block(texts));
}

// Printable characters map to their ASCII code less 0x20, so 'A' (0x41) becomes 0x21. No end code
// is added: the caller must append 0xFD before message_block accepts the result.
Bytes message_glyphs(std::string_view text) {
  Bytes codes;
  for (const char c : text) {
    if (c == ' ')
      codes.push_back(0xF8);
    else if (c == '\n')
      codes.push_back(0xF0);
    else if (c > ' ' && c < 0x7F)
      codes.push_back(static_cast<uint8_t>(c - 0x20));
    else
      throw std::invalid_argument("message text: character " + std::to_string(static_cast<unsigned char>(c)) +
                                  " has no glyph");
  }
  return codes;
}

}  // namespace guest::testing

#pragma once

// Guest memory for the message tests: two fonts with width tables, the style spacing
// table and the rodata constants the message code reads (the shared test data's), a
// cartridge with a message block, and stand-ins that record the sounds started and fix
// the random numbers.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "guest/testing/message_drawing_writer.h"
#include "messages_items/messages.h"
#include "recomp/overlays.h"
#include "system_library_testing/test_cartridge.h"

namespace game::testing {

using Bytes = std::vector<uint8_t>;

struct SoundCall {
  int32_t sound, volume, pan, pitch;
  bool operator==(const SoundCall&) const = default;
};
inline std::vector<SoundCall>& sounds_started() {
  static std::vector<SoundCall> calls;
  return calls;
}
inline std::vector<int32_t> sounds_started_ids() {
  std::vector<int32_t> ids;
  for (const SoundCall& call : sounds_started())
    ids.push_back(call.sound);
  return ids;
}
inline void record_sound(uint8_t*, recomp_context* ctx) {
  sounds_started().push_back({static_cast<int32_t>(ctx->r4), static_cast<int32_t>(ctx->r5),
                              static_cast<int32_t>(ctx->r6), static_cast<int32_t>(ctx->r7)});
}
inline constexpr int32_t kRandomAnswer = 7;
inline void fixed_random(uint8_t*, recomp_context* ctx) { ctx->r2 = kRandomAnswer; }

// The fonts: font f's glyphs of mode m advance by kGlyphWidth(f, m, code) with the width
// table, by the mode's fixed advance without it.
inline constexpr guest::addr_t kFontRecords = 0x80510000;
inline constexpr uint8_t kFontLineHeight[2] = {14, 16};
inline constexpr uint8_t kFixedAdvance[2][4] = {{8, 9, 10, 11}, {12, 6, 7, 5}};
inline uint8_t glyph_width(int32_t font, int32_t mode, int32_t code) {
  return static_cast<uint8_t>(3 + (code * 7 + font * 5 + mode * 3) % 11);
}
inline constexpr int16_t kStyleSpacing = 2;  // every style's line spacing
// The narrow spaces' width factors and the typing sounds' pan, as the shared test data
// holds them.
inline constexpr double kTextNarrowFactor = guest::testing::kMessageMeasureConstants[0].value,
                        kPrintNarrowFactor = guest::testing::kMessageMeasureConstants[1].value;
inline constexpr double kPanDivisor = guest::testing::kMessageSoundConstants[0].value,
                        kPanUpper = guest::testing::kMessageSoundConstants[1].value;

// Bytes of the game's data into guest memory.
inline void put_guest_bytes(guest::Rdram rdram, guest::addr_t address, std::span<const uint8_t> bytes) {
  for (size_t i = 0; i < bytes.size(); ++i)
    guest::store<uint8_t>(rdram, address + static_cast<guest::addr_t>(i), bytes[i]);
}

// The message block's sections: section s's texts at kTextBase + 0x400 * (16 s + i).
inline constexpr uint32_t kMessageSections = 2;

class MessageTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);
    install_test_cartridge(rdram);
    status = test_data::install_game_status(rdram);
    general_heap_init(rdram);
    sounds_started().clear();
    recomp::overlays::replace_function(call::sound_start_ex.address, record_sound);
    recomp::overlays::replace_function(call::random_number.address, fixed_random);
    install_fonts();
    put_constants(guest::testing::kMessageMeasureConstants);
    put_constants(guest::testing::kMessageSoundConstants);
    data::message_text_buffer_index(rdram) = 0;
    data::message_font_set(rdram) = -1;
    msg_system_init(rdram);
  }

  void install_fonts() {
    for (int32_t f = 0; f < 2; ++f) {
      const guest::addr_t font = kFontRecords + 0x1000 * static_cast<uint32_t>(f);
      data::message_fonts(rdram, f) = font;
      const MessageFont record(rdram, font);
      record.cell_width() = 16;
      record.cell_height() = 16;
      record.line_height() = kFontLineHeight[f];
      record.glyph_bytes() = 128;
      record.modes_ptr() = font + 0x10;
      for (int32_t m = 0; m < 4; ++m) {
        const MessageFontMode mode = record.mode_entry(m);
        const guest::addr_t widths = font + 0x100 + 0x100 * static_cast<uint32_t>(m);
        mode.rasters() = 0x80520000;
        mode.widths() = widths;
        mode.fixed_advance() = kFixedAdvance[f][m];
        mode.baseline_offset() = 0;
        for (int32_t c = 0; c < 0x100; ++c)
          guest::store<uint8_t>(rdram, widths + static_cast<uint32_t>(c), glyph_width(f, m, c));
      }
    }
    for (int32_t s = 0; s < 256; ++s)
      data::message_style_spacing(rdram, s) = kStyleSpacing;
  }

  // A group of the message code's doubles in guest memory.
  void put_constants(std::span<const guest::testing::MessageConstant> constants) {
    guest::testing::put_message_constants(constants, [&](guest::addr_t address, std::span<const uint8_t> bytes) {
      put_guest_bytes(rdram, address, bytes);
    });
  }

  // A text in guest memory, as a message argument.
  int32_t text(const Bytes& codes, guest::addr_t at = kText) {
    for (size_t i = 0; i < codes.size(); ++i)
      guest::store<uint8_t>(rdram, at + static_cast<uint32_t>(i), codes[i]);
    return static_cast<int32_t>(at);
  }

  // Lays out the cartridge's message block with the given texts: id (s << 16) + i.
  void message_block(const std::vector<std::vector<Bytes>>& sections) {
    uint32_t next = 0x100;
    std::vector<uint32_t> section_offsets;
    for (const auto& texts : sections) {
      const uint32_t table = next;
      section_offsets.push_back(table);
      uint32_t data = table + 4 * static_cast<uint32_t>(texts.size() + 1);
      for (size_t i = 0; i <= texts.size(); ++i) {
        put_cartridge_word(kMessageBlockRom + table + 4 * static_cast<uint32_t>(i), data);
        if (i < texts.size()) {
          put_cartridge_bytes(kMessageBlockRom + data, texts[i]);
          data += static_cast<uint32_t>(texts[i].size());
        }
      }
      next = (data + 15) & ~15u;
    }
    for (size_t s = 0; s < section_offsets.size(); ++s)
      put_cartridge_word(kMessageBlockRom + 4 * static_cast<uint32_t>(s), section_offsets[s]);
  }

  // The print buffer up to and with its terminator.
  Bytes print_buffer(MessagePrinter p) const {
    Bytes bytes;
    for (int32_t i = 0; i <= p.print_pos(); ++i)
      bytes.push_back(p.print_buffer(i));
    return bytes;
  }

  // A printer of the table, reset, reading `codes`.
  MessagePrinter printer_on(const Bytes& codes) {
    const MessagePrinter p = message_printers(rdram, 0);
    msg_printer_reset(rdram, p);
    p.source() = static_cast<guest::addr_t>(text(codes));
    return p;
  }

  static constexpr guest::addr_t kText = 0x80500000;
  GameStatusRecord status{nullptr, 0};
};

}  // namespace game::testing

#include "road_speech_typed.h"

#include <algorithm>
#include <iterator>

#include "guest/testing/message_table_writer.h"
#include "road/road_messages.h"
#include "script_api/speech_natives.h"

namespace game::road_test {

namespace {

using guest::testing::Bytes;

// The glyphs of a text (the codes below the control codes; spaces and the other control
// codes are written differently in a text and in a print buffer).
Bytes glyph_codes(const Bytes& codes) {
  Bytes glyphs;
  std::copy_if(codes.begin(), codes.end(), std::back_inserter(glyphs), [](uint8_t c) { return c < 0xF0; });
  return glyphs;
}

Bytes speech_glyphs() { return glyph_codes(guest::testing::message_glyphs(guest::testing::road::kNpcSpeechText)); }

}  // namespace

MessagePrinter speech_printer(uint8_t* rdram) {
  const MessagePrinter printer(rdram, data::scriptMessagePrinter(rdram));
  return printer && (printer.flags() & MessagePrinter::kInUse) != 0 ? printer : MessagePrinter(rdram, 0);
}

size_t speech_typed(MessagePrinter printer) {
  const Bytes text = speech_glyphs();
  Bytes buffer;
  for (int32_t i = 0; i < printer.print_pos(); ++i)
    buffer.push_back(printer.print_buffer(i));
  buffer = glyph_codes(buffer);
  size_t typed = 0;
  while (typed < text.size() && std::search(buffer.begin(), buffer.end(), text.begin(),
                                            text.begin() + static_cast<ptrdiff_t>(typed + 1)) != buffer.end())
    ++typed;
  return typed;
}

size_t speech_length() { return speech_glyphs().size(); }

}  // namespace game::road_test

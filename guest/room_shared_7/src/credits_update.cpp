// The update of one credits line: its text measured and centred on the line's x, every
// character handed to the mover of the line's state and style at its own point of the
// staggered animation, and the line moved on when its last character is done.

#include <algorithm>
#include <cstdio>

#include "calls/messages_items.h"
#include "credits_glyphs.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "recomp/guest_memory.h"

namespace game {

namespace {

// The codes of a credits text.
constexpr uint8_t kEndOfLine = 0xF0, kEndOfText = 0xFD, kFunction = 0xFF, kFontFunction = 0x00;
constexpr uint8_t kVariant0 = 0xF3, kVariant2 = 0xF5;
constexpr uint8_t kFirstControl = 0xF0;
// Font 4 sets code 8 one pixel further from its neighbours.
constexpr uint8_t kWideCode = 8;
constexpr uint32_t kKernedFont4 = 4, kKernedFont3 = 3;

uint8_t code_at(guest::Rdram rdram, guest::addr_t at) { return guest::load<uint8_t>(rdram, at); }

// The frames by which character `index` starts after the first, wrapping as the guest's
// 32-bit products do.
int32_t stagger(int32_t delay, int32_t index) {
  return static_cast<int32_t>(static_cast<uint32_t>(delay) * static_cast<uint32_t>(index));
}

// The adjustments of the table's entries for the pair (c, n).
int32_t kerning(guest::Rdram rdram, guest::addr_t table, uint8_t c, uint8_t n) {
  int32_t sum = 0;
  for (guest::addr_t entry = table;; entry += 4) {
    const int16_t adjustment = guest::load<int16_t>(rdram, entry + 2);
    if (entry != table && adjustment == 0)
      break;
    if (code_at(rdram, entry) == c && code_at(rdram, entry + 1) == n)
      sum += adjustment;
  }
  return sum;
}

// How far the pen moves for code c followed by n: the glyph's advance less the pixel by
// which cells overlap, and the font's kerning.
int32_t pen_step(guest::Rdram rdram, const CreditsUpdateCopy& copy, uint8_t c, uint8_t n, uint32_t font,
                 uint32_t variant) {
  int32_t step =
      call::msg_raw_char_advance(rdram, c, static_cast<int32_t>(font), static_cast<int32_t>(variant), 1.0f, 0, 1) - 1;
  if (font == kKernedFont4) {
    if (c == kWideCode || n == kWideCode)
      step += 1;
    step += kerning(rdram, copy.font4_kerning, c, n);
  } else if (font == kKernedFont3) {
    step += kerning(rdram, copy.font3_kerning, c, n);
  }
  return step;
}

// A credits text holds at most as many bytes as a message buffer, its end code included:
// one without an end code in that reach is read as if it ended there, so that its walks
// neither run on into the next buffer nor past guest memory.
constexpr uint32_t kTextReach = kCreditsMessageBufferSize;

// Code i of the text, the end code from the text's reach on.
uint8_t text_code(guest::Rdram rdram, guest::addr_t text, uint32_t i) {
  return i < kTextReach ? code_at(rdram, text + i) : kEndOfText;
}

// Walks the line's first line of text: `code` for every code that moves the pen (c, the
// code after it, the font and variant in force), the font and variant codes taken on the
// way. True when the walk reached the text's reach without its end.
template <class Code>
bool walk_text(guest::Rdram rdram, guest::addr_t text, Code&& code) {
  uint32_t font = 0, variant = 0;
  for (uint32_t i = 0;; ++i) {
    const uint8_t c = text_code(rdram, text, i);
    if (c == kEndOfLine || c == kEndOfText)
      return i >= kTextReach;
    if (c == kFunction) {
      // Function 0 names the font in the byte after it; any other is skipped alone.
      if (text_code(rdram, text, i + 1) == kFontFunction) {
        font = text_code(rdram, text, i + 2);
        i += 2;
      } else {
        i += 1;
      }
      continue;
    }
    if (c >= kVariant0 && c <= kVariant2) {
      variant = c - kVariant0;
      continue;
    }
    code(c, text_code(rdram, text, i + 1), font, variant);
  }
}

using MoverSlot = guest::addr_t CreditsUpdateCopy::*;
// The movers by style; 0 where a style draws nothing.
MoverSlot entry_mover(int32_t style) {
  constexpr MoverSlot kEntry[] = {&CreditsUpdateCopy::fade_in, &CreditsUpdateCopy::flash_in,
                                  &CreditsUpdateCopy::grow_in, &CreditsUpdateCopy::swing_in,
                                  &CreditsUpdateCopy::fly_in,  &CreditsUpdateCopy::fade_in};
  return style >= 0 && style < 6 ? kEntry[style] : nullptr;
}
MoverSlot exit_mover(int32_t style) {
  constexpr MoverSlot kExit[] = {&CreditsUpdateCopy::fade_out, &CreditsUpdateCopy::shrink_out,
                                 &CreditsUpdateCopy::turn_out, &CreditsUpdateCopy::fade_out};
  return style >= 0 && style < 4 ? kExit[style] : nullptr;
}

}  // namespace

void credits_update_line(guest::Rdram rdram, const CreditsUpdateCopy& copy, CreditsLine line) {
  const bool restarted = (line.flags() & kCreditsLineRestart) != 0;
  if (restarted) {
    line.flags() = static_cast<uint16_t>(line.flags() & ~kCreditsLineRestart);
    line.timer() = 0;
    line.state() = kCreditsEntry;
  }
  int32_t width = 1;
  const bool cut = walk_text(rdram, line.text(), [&](uint8_t c, uint8_t n, uint32_t font, uint32_t variant) {
    width += pen_step(rdram, copy, c, n, font, variant);
  });
  if (cut && restarted)
    std::fprintf(stderr, "[WARN] The credits text at %08X has no end code in its %u bytes; it is shown up to there\n",
                 line.text().get(), kTextReach);
  line.width() = width;

  guest::Frame frame(rdram);
  const CreditsChar ch = frame.alloc<CreditsChar>();
  int32_t pen = guest::trunc_w(static_cast<double>(line.x()) - (static_cast<double>(line.width()) * 0.5 + 0.5));
  int32_t index = 0;
  bool finished = false;
  const int32_t timer = line.timer(), state = line.state();
  walk_text(rdram, line.text(), [&](uint8_t c, uint8_t n, uint32_t font, uint32_t variant) {
    if (c < kFirstControl) {
      ch.code() = c;
      ch.font() = font;
      ch.variant() = variant;
      ch.palette() = line.palette();
      ch.x() = pen;
      ch.y() = line.y();
      const bool last = n == kEndOfText;
      MoverSlot mover = nullptr;
      if (state == kCreditsEntry) {
        const int32_t e = guest::sub32(timer, stagger(line.entry_delay(), index));
        if (e >= 0) {  // a character whose turn has not come is left out
          ch.elapsed() = std::min(e, line.entry_duration().get());
          finished = finished || (last && ch.elapsed() == line.entry_duration());
          mover = entry_mover(line.entry_style());
        }
      } else if (state == kCreditsHold) {
        finished = finished || (last && timer == line.hold_duration());
        mover = &CreditsUpdateCopy::still;
      } else if (state == kCreditsExit) {
        // One whose exit has not started is drawn still whole.
        ch.elapsed() =
            std::min(std::max(0, guest::sub32(timer, stagger(line.exit_delay(), index))), line.exit_duration().get());
        finished = finished || (last && ch.elapsed() == line.exit_duration());
        mover = exit_mover(line.exit_style());
      }
      if (mover != nullptr)
        guest::call_pointer<void(CreditsLine, CreditsChar)>(rdram, copy.*mover, line, ch);
      ++index;
    }
    pen += pen_step(rdram, copy, c, n, font, variant);
  });

  if (finished) {
    if (state == kCreditsEntry) {
      line.timer() = 0;
      line.state() = line.hold_duration() > 0 ? kCreditsHold : kCreditsExit;
    } else if (state == kCreditsHold) {
      line.timer() = 0;
      line.state() = kCreditsExit;
    } else {
      line.flags() = static_cast<uint16_t>(line.flags() & ~kCreditsLineInUse);
    }
  }
  line.timer() = line.timer() + 1;
}

}  // namespace game

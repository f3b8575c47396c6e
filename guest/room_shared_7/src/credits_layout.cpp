// The layout of new credits lines from a room's line descriptions, and the script
// function that plays a list of them at the pace the descriptions set.

#include <cstdio>

#include "calls/messages_items.h"
#include "credits_glyphs.h"
#include "guest/frame.h"
#include "messages_items/message_printer.h"
#include "recomp/guest_memory.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Both bits are added to whatever flags a description carries, so a laid-out line counts as taken
// in the next search for a free one.
constexpr uint16_t kLaidOutFlags = kCreditsLineInUse | kCreditsLineRestart;
// The player's progress in the calling script's local words.
constexpr int kPhaseWord = 0, kWaitWord = 1, kNextWord = 2;
constexpr int32_t kLayingOut = 0, kWaiting = 1;

}  // namespace

// Takes the first line not in use. When none is free the description is dropped without a sign to
// the caller, and the list player still moves past it and keeps its delay.
void credits_layout_line(guest::Rdram rdram, const CreditsLayoutCopy& copy, CreditsLineDesc desc) {
  const CreditsState credits(rdram, guest::load<uint32_t>(rdram, copy.credits_pointer));
  int32_t free = 0;
  while (free < kCreditsLines && (credits.line(free).flags() & kCreditsLineInUse))
    ++free;
  if (free == kCreditsLines || desc.text() == 0)
    return;
  const CreditsLine line = credits.line(free);
  // The sign tells the two kinds of text apart: an address such as 0x80200000 is negative as a
  // signed word and is used where it lies, while a positive value is a message id whose text is
  // loaded into a buffer.
  if (desc.text() < 0) {
    line.text() = static_cast<uint32_t>(desc.text());
  } else {
    const guest::Field<int32_t> ring(rdram, copy.ring_index);
    const guest::addr_t buffer = copy.message_buffers + kCreditsMessageBufferSize * static_cast<uint32_t>(ring.get());
    // A message longer than its buffer would run over into the next one: it is cut to
    // what fits and ended there.
    if (message_text_length(rdram, desc.text()) <= kCreditsMessageBufferSize)
      call::msg_load_text(rdram, desc.text(), buffer);
    else
      load_message_text(rdram, desc.text(), buffer, kCreditsMessageBufferSize);
    line.text() = buffer;
    // The index lives in guest memory and carries over to the next call. A buffer comes round
    // again after kCreditsMessageBuffers loaded messages, so a line must be done with its text by
    // then.
    ring = ring + 1 == kCreditsMessageBuffers ? 0 : ring + 1;
  }
  guest::Frame frame(rdram);
  const guest::addr_t most_on_a_line = frame.bytes(4), spaces = frame.bytes(4);
  call::get_msg_properties(rdram, static_cast<int32_t>(line.text().get()), 0, 0, most_on_a_line, 0, 0, spaces, 0);
  line.x() = desc.x();
  line.y() = desc.y();
  line.palette() = desc.palette();
  line.entry_style() = desc.entry_style();
  line.entry_duration() = desc.entry_duration();
  line.spare() = desc.spare();
  line.hold_duration() = desc.hold_duration();
  line.exit_style() = desc.exit_style();
  line.exit_duration() = desc.exit_duration();
  line.entry_delay() = desc.entry_delay();
  line.exit_delay() = desc.exit_delay();
  if (desc.entry_delay() != 0) {
    // The entry's staggering comes out of the hold, so the line stays no longer.
    const int32_t entering = guest::load<int32_t>(rdram, most_on_a_line) - guest::load<int32_t>(rdram, spaces) - 1;
    // With 12 and 2 returned, a delay of 3 and a hold of 60, entering is 9 and the hold becomes 60
    // - 27 = 33; a delay of 10 gives -30, held at 0. Unsigned arithmetic makes an overflow wrap.
    const int32_t hold =
        static_cast<int32_t>(static_cast<uint32_t>(desc.hold_duration()) -
                             static_cast<uint32_t>(entering) * static_cast<uint32_t>(desc.entry_delay()));
    line.hold_duration() = hold < 0 ? 0 : hold;
  }
  line.flags() = static_cast<uint16_t>(desc.flags() | kLaidOutFlags);
}

int32_t PlayCreditsLineList(guest::Rdram rdram, const CreditsLineListCopy& copy, ScriptInstance script,
                            bool isInitialCall) {
  ScriptArgs args(script);
  const guest::addr_t list = args.next_address();
  if (isInitialCall) {
    script.localWords(kPhaseWord) = kLayingOut;
    script.localWords(kWaitWord) = -1;
    script.localWords(kNextWord) = 0;
  }
  if (script.localWords(kPhaseWord) == kLayingOut) {
    for (int32_t laid_out = 1;; ++laid_out) {
      const CreditsLineDesc desc(
          rdram, list + CreditsLineDesc::kSize * static_cast<uint32_t>(script.localWords(kNextWord).get()));
      // An entry without text lays nothing out, but its delay still counts, so it can serve as a
      // pause.
      if (desc.text() != 0)
        guest::call_pointer<void(CreditsLineDesc)>(rdram, copy.layout_line, desc);
      script.localWords(kWaitWord) = desc.next_delay();
      script.localWords(kNextWord) = script.localWords(kNextWord) + 1;
      if (desc.next_delay() > 0) {
        script.localWords(kPhaseWord) = kWaiting;
        break;
      }
      // Tested after the layout, so the entry that ends the list may itself carry text.
      if (desc.next_delay() == kCreditsListEnd)
        return kScriptDoneGoOn;
      if (laid_out == kCreditsMostLinesAtOnce) {
        std::fprintf(stderr,
                     "[WARN] PlayCreditsLineList: %d lines of the list at 0x%08X without a wait or an end; "
                     "the list is ended there\n",
                     laid_out, list);
        return kScriptDoneGoOn;
      }
    }
  }
  // The wait starts in the call that set it: a delay of 3 falls to 2, 1 and 0 over three calls,
  // and the fourth lays out the next entry.
  if (script.localWords(kPhaseWord) == kWaiting) {
    script.localWords(kWaitWord) = script.localWords(kWaitWord) - 1;
    if (script.localWords(kWaitWord) <= 0)
      script.localWords(kPhaseWord) = kLayingOut;
  }
  return kScriptBlocked;
}

}  // namespace game

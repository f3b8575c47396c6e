// One frame of a message printer: its counters and typing-sound pan, the player's buttons
// by state (waits, speeding up and skipping, choices, rewinding to earlier pages), the
// typing and page scrolling, and the release of a finished printer.

#include <cstdlib>

#include "audio_engine/audio_engine.h"
#include "boot_core/heap.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "data/boot_core.h"
#include "data/messages_items.h"
#include "game_data/game_status.h"
#include "guest/arith.h"
#include "guest/data.h"
#include "guest/resident_sections.h"
#include "messages_items/message_printer.h"
#include "messages_items/message_text.h"

namespace game {

namespace {

constexpr uint32_t kButtonA = 0x8000, kButtonB = 0x4000, kButtonZ = 0x2000, kButtonCDown = 0x0004;
constexpr uint32_t kPreviousOption = kStickUp, kNextOption = kStickDown;

constexpr int32_t kSoundPointerMoves = 0xC7;
constexpr int32_t kSoundConfirm = 0xC9;
constexpr int32_t kSoundCancel = 0xCA;
constexpr int32_t kSoundSkip = 0xCC;
constexpr int32_t kSoundPageBack = 0xCD;
constexpr int32_t kSoundPageForward = 0xCE;

GUEST_DATA(guest::kSection2, 0x80150370, pan_divisor, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150378, pan_upper_limit, guest::Global<double>)

constexpr uint16_t kFrameCounterPeriod = 3600;
// A move starts at step 1 in choose and ends when move_pointer raises the step above 4, so it
// takes four calls (2, 3, 4, 5), the first of them in the frame of the press.
constexpr int32_t kMoveSteps = 4;

void sound(guest::Rdram rdram, int32_t id) { call::sound_start_ex(rdram, id, 0, 0, 0); }

// The pixels one rewind frame moves: short rewinds slow down over their last pixels,
// long ones in wider steps.
uint16_t rewind_step(uint16_t distance, uint16_t remaining) {
  // The pace follows the pixels left: a rewind of 16 moves 4, 3, 3, 2, 2 and 2 pixels and is done
  // in six frames.
  if (distance < 17)
    return remaining >= 15 ? 4 : remaining >= 9 ? 3 : 2;
  struct Band {
    uint16_t above, step;
  };
  // The first band exceeded wins, so the limits must stay in descending order: 100 pixels left
  // give 10, 96 give 9, and 4 or fewer fall through to the 2 below.
  constexpr Band kBands[] = {{96, 10}, {48, 9}, {23, 7}, {15, 5}, {7, 4}, {4, 3}};
  for (const Band& band : kBands)
    if (remaining > band.above)
      return band.step;
  return 2;
}

// Lives for a single call of run. What must last until the next frame is written to the printer's
// guest record; a_used_ is the one value that passes from input to work within the frame.
class Update {
 public:
  Update(guest::Rdram rdram, MessagePrinter p) : rdram_(rdram), p_(p), status_(game_status(rdram)) {}

  int32_t run() {
    // The counter runs from 0 to 3599; 3599 + 1 reaches the period and is stored as 0.
    const uint16_t frame = static_cast<uint16_t>(p_.frame_counter() + 1);
    p_.frame_counter() = frame >= kFrameCounterPeriod ? 0 : frame;
    pan();
    // A held printer still counts frames and pans its sound, but takes no input and prints
    // nothing. The check for kFree stays outside, so it can be closed while held.
    if (!has(MessagePrinter::kHeld)) {
      // Input comes before work, so a press that ends a wait already lets text appear in this
      // frame.
      input();
      // While this flag is set, an A button that is merely held does not hurry the text. It falls
      // on a frame with A up, so the long press that ended a wait does not also speed up what
      // follows.
      if (has(MessagePrinter::kInputReleased) && !held(kButtonA))
        p_.flags() &= ~MessagePrinter::kInputReleased;
      // Timers stop at 0, and the -1 that msg_printer_reset stores is left alone.
      for (int32_t i = 0; i < 4; ++i)
        if (p_.anim_timer(i) > 0)
          p_.anim_timer(i) -= 1;
      work();
    }
    if (has(MessagePrinter::kFree))
      release();
    // Read after the release, so a printer freed in this frame reports kMessageIdle.
    return p_.state();
  }

 private:
  // True when at least one of the bits is set, not when all are; the combined masks below rely on
  // this.
  bool has(uint32_t bits) const { return (p_.flags() & bits) != 0; }
  bool held(uint32_t buttons) const { return (status_.buttons_held(0) & buttons) != 0; }
  bool pressed(uint32_t buttons) const { return (status_.buttons_pressed(0) & buttons) != 0; }
  bool repeated(uint32_t buttons) const { return (status_.buttons_repeat(0) & buttons) != 0; }
  // Peeks at the next byte of the text without moving the read position.
  uint8_t next_code() const { return guest::load<uint8_t>(rdram_, p_.source() + p_.read_pos()); }

  void pan() {
    // An origin of 160 gives 64, the same value msg_printer_reset stores; the result is then kept
    // from 5 up to 122.
    float f = static_cast<float>((static_cast<double>(p_.origin_x()) - 160.0) / data::pan_divisor(rdram_) + 64.0);
    if (5.0f > f)
      f = 5.0f;
    else if (static_cast<double>(f) > data::pan_upper_limit(rdram_))
      f = 122.0f;
    p_.char_pan() = static_cast<uint8_t>(guest::trunc_w(f));
  }

  void input() {
    // Under either flag the one thing a button can still do is end a wait with A, and that needs
    // kOnlyA without kNoSkip. Choices, skipping and rewinding are all left out by the return.
    if (has(MessagePrinter::kOnlyA | MessagePrinter::kNoSkip)) {
      if (has(MessagePrinter::kOnlyA) && !has(MessagePrinter::kNoSkip) && p_.state() == kMessageWaiting &&
          pressed(kButtonA))
        resume();
      return;
    }
    switch (p_.state()) {
      case kMessageChoosing:
        choose();
        // A move begun by choose takes its first step in the same frame.
        if (p_.state() == kMessageMoving)
          move_pointer();
        break;
      case kMessageMoving:
        move_pointer();
        break;
      case kMessageWaiting:
        wait();
        break;
      case kMessageRewound:
        if (pressed(kButtonB))
          rewind_to(p_.page_count(), kSoundSkip);
        else if (pressed(kButtonZ)) {
          if (p_.shown_page() != 0)
            rewind_to(p_.shown_page() - 1, kSoundPageBack);
        } else if (pressed(kButtonA))
          rewind_to(p_.shown_page() + 1, kSoundPageForward);
        break;
      default:
        break;
    }
  }

  // Clearing the delay lets type print at once, and kInputReleased keeps the A that is still down
  // from counting as a speed-up.
  void resume() {
    p_.state() = kMessagePrinting;
    p_.delay() = 0;
    p_.flags() |= MessagePrinter::kInputReleased;
  }

  void pick(uint8_t result) {
    p_.option_chosen() = 1;
    p_.state() = kMessagePrinting;
    p_.option_move_step() = 0;
    p_.selected_option() = result;
    p_.flags() |= MessagePrinter::kOptionPicked;
  }

  void choose() {
    if (pressed(kButtonA)) {
      sound(rdram_, kSoundConfirm);
      pick(p_.selected_option());
      return;
    }
    // 255 means the choice cannot be cancelled, and B is then ignored.
    const uint8_t cancel = p_.cancel_option();
    if (cancel != 255 && pressed(kButtonB)) {
      // The cancel value need not be an existing option. With two options, a value of 1 puts the
      // cursor on the second; a value of 2 leaves the cursor where it is and is only handed on as
      // the result.
      p_.cursor_option() = cancel < p_.option_count() ? cancel : p_.selected_option().get();
      sound(rdram_, kSoundCancel);
      pick(cancel);
      return;
    }
    const int32_t selected = p_.selected_option();
    // The ends do not wrap: on the last option, moving on leaves the target at -1 and nothing
    // happens.
    int32_t target = -1;
    if (repeated(kNextOption)) {
      if (selected != p_.option_count() - 1)
        target = selected + 1;
    } else if (repeated(kPreviousOption) && selected != 0) {
      target = selected - 1;
    }
    if (target < 0)
      return;
    // The selection itself changes when the move ends. Until then input calls move_pointer instead
    // of choose, so A and B have no effect.
    p_.target_option() = static_cast<uint8_t>(target);
    p_.state() = kMessageMoving;
    p_.option_move_step() = 1;
    sound(rdram_, kSoundPointerMoves);
  }

  void move_pointer() {
    p_.option_move_step() += 1;
    if (p_.option_move_step() > kMoveSteps) {
      p_.state() = kMessageChoosing;
      p_.selected_option() = p_.target_option();
      p_.cursor_option() = p_.target_option();
    }
  }

  void wait() {
    const uint32_t mask = has(MessagePrinter::kWaitOnCDown) ? kButtonA | kButtonCDown : kButtonA;
    // B counts while held, so keeping it down runs through one wait after another, whereas A needs
    // a new press for each.
    if (pressed(mask) || held(kButtonB)) {
      resume();
      if (pressed(kButtonA | kButtonCDown)) {
        // Keeps work, later in this frame, from taking the same press as a request for kFast.
        a_used_ = true;
        sound(rdram_, kSoundConfirm);
        return;
      }
      const uint8_t c = next_code();
      if (c == kTextEnd) {
        if (p_.style() >= 1 && p_.style() <= 4)
          sound(rdram_, kSoundConfirm);
        return;
      }
      p_.flags() |= MessagePrinter::kFast | MessagePrinter::kInputReleased;
      if (p_.mode() != 0 || c != 0xC3)
        p_.flags() |= MessagePrinter::kTyping;
      sound(rdram_, kSoundSkip);
      return;
    }
    // page_count is the index of the current page, so with 0 there is nothing earlier to show.
    if (pressed(kButtonZ) && !has(MessagePrinter::kNoRewind) && p_.page_count() != 0)
      rewind_to(p_.page_count() - 1, kSoundPageBack);
  }

  void rewind_to(int32_t page, int32_t sound_id) {
    sound(rdram_, sound_id);
    p_.state() = kMessageRewinding;
    p_.rewind_frames() = 0;
    p_.shown_page() = static_cast<uint8_t>(page);
    // The distance is fixed here and selects the slow or the wide steps for the whole rewind. Page
    // starts sit in a ring of 32, so page 33 shares its slot with page 1.
    p_.rewind_distance() = static_cast<uint16_t>(std::abs(p_.scroll() - p_.page_starts(page & 31)));
  }

  void work() {
    switch (p_.state()) {
      case kMessagePrinting:
        if ((held(kButtonB) || pressed(kButtonA)) && !has(MessagePrinter::kOnlyA | MessagePrinter::kNoSkip) && !a_used_)
          p_.flags() |= MessagePrinter::kFast;
        type();
        break;
      case kMessageStarting:
        type();
        break;
      case kMessageScrolling:
        scroll_page();
        break;
      case kMessageRewinding:
        rewind();
        break;
      default:
        break;
    }
  }

  // Starting, kFast and a held A each drop the delay; kFast allows 12 characters, a held A 6, and
  // otherwise chars_per_step applies.
  void type() {
    int32_t budget = p_.chars_per_step();
    if (p_.state() == kMessageStarting) {
      p_.state() = kMessagePrinting;
      p_.delay() = 0;
    } else if (has(MessagePrinter::kFast)) {
      budget = 12;
      p_.delay() = 0;
    } else if (!has(MessagePrinter::kInputReleased | MessagePrinter::kOnlyA | MessagePrinter::kNoSkip) &&
               held(kButtonA)) {
      budget = 6;
      p_.delay() = 0;
    }
    // Printing happens in the frame that brings the delay to 0: a delay of 3 skips two frames and
    // prints in the third, and a delay of 1 skips none.
    if (p_.delay() != 0) {
      p_.delay() -= 1;
      if (p_.delay() != 0)
        return;
    }
    call::msg_copy_to_print_buffer(rdram_, p_, budget, 0);
  }

  void scroll_page() {
    if (pressed(kButtonA | kButtonB) && !has(MessagePrinter::kOnlyA | MessagePrinter::kNoSkip))
      p_.flags() |= MessagePrinter::kFast;
    p_.scroll() += p_.scroll_speed();
    if (has(MessagePrinter::kFast) || (!has(MessagePrinter::kInputReleased | MessagePrinter::kOnlyA) && held(kButtonA)))
      p_.scroll() += 6;
    if (p_.scroll() < p_.scroll_target())
      return;
    p_.state() = kMessagePrinting;
    // The last step may pass the target, so the position is set to it exactly.
    p_.scroll() = p_.scroll_target();
    p_.flags() |= MessagePrinter::kInputReleased;
    const bool wait_follows = next_code() == kTextWait;
    p_.delay() = p_.style() == 7 || p_.style() == 8 || wait_follows ? 0 : 5;
    // Stored under the current page_count, which is where rewind_to and rewind look the page up
    // later.
    p_.page_starts(p_.page_count() & 31) = p_.scroll_low();
  }

  void rewind() {
    p_.rewind_frames() += 1;
    const int32_t target = p_.page_starts(p_.shown_page() & 31);
    const uint16_t remaining = static_cast<uint16_t>(std::abs(p_.scroll() - target));
    const uint16_t step = rewind_step(p_.rewind_distance(), remaining);
    p_.rewind_step() = step;
    if (target < p_.scroll()) {
      p_.scroll() -= step;
      if (p_.scroll() > target)
        return;
      p_.scroll() = target;
      p_.state() = kMessageRewound;
      return;
    }
    p_.scroll() += step;
    if (p_.scroll() < target)
      return;
    p_.scroll() = target;
    // Scrolling forward onto the newest page goes back to the ordinary wait and restarts its
    // arrow; an earlier page stays in the rewound state, where input offers B, Z and A.
    if (p_.shown_page() == p_.page_count()) {
      p_.state() = kMessageWaiting;
      p_.arrow_phase() = 0;
      p_.arrow_timer() = 0;
    } else {
      p_.state() = kMessageRewound;
    }
  }

  // The images of box style 9 go back to the heap whose range holds them.
  void release() {
    p_.state() = kMessageIdle;
    // This also clears kInUse, so the slot is free for msg_open_printer_core and update_messages
    // passes it over.
    p_.flags() = 0;
    for (int32_t i = 0; i < 4; ++i) {
      const guest::addr_t block = p_.style_buffers(i);
      if (block == 0)
        continue;
      if (block >= data::kBattleHeap && block < data::kBattleHeap + kBattleHeapSize)
        call::heap_free(rdram_, HeapBlockHeader(rdram_, data::kBattleHeap), block);
      else
        call::general_heap_free(rdram_, block);
      // Forgetting the address keeps a later release from freeing the block twice.
      p_.style_buffers(i) = 0;
    }
    // Tells whoever opened the printer that it is finished: msg_open_printer_core stored 0 in this
    // word, and it turns to 1 here.
    if (p_.done_word() != 0) {
      guest::store<uint32_t>(rdram_, p_.done_word(), 1);
      p_.done_word() = 0;
    }
  }

  guest::Rdram rdram_;
  MessagePrinter p_;
  GameStatusRecord status_;
  bool a_used_ = false;
};

}  // namespace

int32_t _update_message(guest::Rdram rdram, MessagePrinter printer) { return Update(rdram, printer).run(); }
GUEST_FUNCTION(guest::kSection2, 0x80123898, _update_message)

}  // namespace game

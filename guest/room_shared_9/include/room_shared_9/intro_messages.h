#pragma once

// Story-book intro messages: the two story-book intro rooms show their caption messages
// one after another, each fading in, held and fading out, with pauses between them. The
// room's draw code calls the one function once a frame (placed in both rooms, under the
// names hos_05_UpdateIntroMessages and hos_04_UpdateIntroMessages) with its table of
// message lists, one list per intro.

#include "guest/copy.h"

namespace game {

// A message list entry: the message (id or guest pointer) and the frames to hold it; a
// message of -1 is a pause of that many frames, 0 ends the list.
struct IntroMessageEntry : guest::Record<IntroMessageEntry, 8> {
  using Record::Record;
  GUEST_FIELD(int32_t, message, 0x0);
  GUEST_FIELD(int32_t, frames, 0x4);
};

// What a copy has of its own: its room's statics, all 0 when the room is loaded.
struct IntroMessagesCopy {
  guest::addr_t state;  // 0 fade in, 1 hold, 2 fade out, 3 finished, 4 pause
  guest::addr_t alpha;  // 0 to 255
  guest::addr_t entry;  // the current IntroMessageEntry, 0 before the list is chosen
  guest::addr_t timer;  // frames of hold or pause left
};
// One frame of the captions: the state machine's step, then the current caption drawn
// dimmed by both screen overlays.
void hos_05_UpdateIntroMessages(guest::Rdram rdram, const IntroMessagesCopy& copy, guest::addr_t lists);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address, state, alpha, entry, timer) {section, address, {state, alpha, entry, timer}},
inline constexpr guest::CopyRow<IntroMessagesCopy> kUpdateIntroMessagesCopies[] = {
#include "copies/hos_05_UpdateIntroMessages.inc"
};
#undef COPY_ROW

}  // namespace game

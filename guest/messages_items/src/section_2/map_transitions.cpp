/*
 * Covers and uncovers the screen around a map change with the front screen overlay. A stored kind
 * number picks a table row that gives the overlay type, colour and speed of both halves. The exit
 * update raises a caller-owned counter to 255 and the entry update lowers it to 0. Each is called
 * once per step, draws at the current counter before moving it, and returns 1 when the end value
 * has been drawn. The kind has to be chosen before the exit starts and kept until the entry ends,
 * since both read it afresh on each call.
 */
#include "messages_items/map_transitions.h"

#include <iterator>

#include "calls/messages_items.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"
#include "messages_items/screen_overlays.h"

namespace game {

namespace {

enum class Colour { Black, Grey, FadingGrey, Unchanged };
enum class Extra { None, Opacity, Points, DemoRule };

struct TransitionKind {
  // The overlay type handed to screen_overlay_set_front while leaving; enter_type is its
  // counterpart on arrival.
  int32_t exit_type;
  Colour exit_colour;
  // Added to the counter on each exit call. At 20 it runs 0, 20, up to 240, then is held at 255,
  // so the 14th call reports the end.
  int16_t exit_step;
  Extra exit_extra;
  float opacity;  // with Extra::Opacity
  int32_t enter_type;
  int16_t enter_step;
};

// Indexed by the transition kind, so the order of the rows matters.
constexpr TransitionKind kKinds[] = {
    {1, Colour::Black, 20, Extra::None, 0.0f, 1, 20},        // 0
    {0, Colour::Black, 20, Extra::None, 0.0f, 1, 20},        // 1
    {1, Colour::Black, 50, Extra::None, 0.0f, 1, 50},        // 2
    {1, Colour::Grey, 10, Extra::DemoRule, 0.0f, 0, 50},     // 3: the entry is grey too
    {1, Colour::Black, 7, Extra::None, 0.0f, 1, 7},          // 4
    {1, Colour::FadingGrey, 7, Extra::None, 0.0f, 1, 7},     // 5: a full fill darkening to black
    {1, Colour::Grey, 20, Extra::None, 0.0f, 1, 20},         // 6
    {1, Colour::Grey, 7, Extra::DemoRule, 0.0f, 1, 7},       // 7
    {4, Colour::Black, 20, Extra::Opacity, 0.0f, 4, 20},     // 8
    {4, Colour::Grey, 7, Extra::Opacity, 0.0f, 1, 7},        // 9
    {4, Colour::Black, 7, Extra::Opacity, 0.0f, 1, 7},       // 10
    {1, Colour::Grey, 7, Extra::None, 0.0f, 5, 7},           // 11
    {5, Colour::Grey, 7, Extra::Opacity, 160.0f, 4, 7},      // 12
    {5, Colour::Black, 7, Extra::Opacity, 0.0f, 1, 20},      // 13
    {1, Colour::Grey, 50, Extra::None, 0.0f, 1, 20},         // 14
    {1, Colour::Grey, 7, Extra::None, 0.0f, 4, 20},          // 15
    {12, Colour::Unchanged, 0, Extra::Points, 0.0f, 12, 2},  // 16: closes at once
};
// Used for each kind from 17 up.
constexpr TransitionKind kDefaultKind = {0, Colour::Black, 20, Extra::None, 0.0f, 0, 20};
constexpr uint32_t kPointsKind = 16;
constexpr uint32_t kFadingGreyKind = 5;
constexpr uint32_t kGreyEntryKind = 3;
constexpr uint8_t kGrey = 208;

const TransitionKind& chosen(guest::Rdram rdram) {
  // The kind is unsigned, so a negative choice turns into a large number and gets the default row.
  const uint32_t kind = data::map_transition_kind(rdram);
  return kind < std::size(kKinds) ? kKinds[kind] : kDefaultKind;
}

// The rectangle type 12 blends.
void set_points(guest::Rdram rdram) {
  call::screen_overlay_set_point(rdram, kScreenOverlayFront, 0, 15, 28);
  call::screen_overlay_set_point(rdram, kScreenOverlayFront, 1, 305, 156);
}

void set_grey(guest::Rdram rdram, int32_t level) {
  call::screen_overlay_set_rgb(rdram, kScreenOverlayFront, level, level, level);
}

}  // namespace

void choose_map_transition(guest::Rdram rdram, int32_t kind) {
  data::map_transition_kind(rdram) = static_cast<uint32_t>(kind);
}
GUEST_FUNCTION(guest::kSection2, 0x801382A0, choose_map_transition)

int32_t update_exit_map_screen_overlay(guest::Rdram rdram, guest::addr_t progress) {
  const TransitionKind& kind = chosen(rdram);
  // The counter lives in the caller's guest memory, which carries the progress from one call to
  // the next.
  const guest::Field<int16_t> counter(rdram, progress);
  switch (kind.exit_extra) {
    case Extra::Opacity:
      call::screen_overlay_set_opacity(rdram, kScreenOverlayFront, kind.opacity);
      break;
    case Extra::Points:
      set_points(rdram);
      break;
    case Extra::DemoRule:
      // A demo the player interrupted jumps to its last scene.
      if (game_status(rdram).demo_state() == 2)
        game_status(rdram).demo_scene() = 18;
      break;
    case Extra::None:
      break;
  }
  // Kind 16 does not step: it sets the counter to 255 and ends in its first call, leaving the
  // colour alone.
  if (data::map_transition_kind(rdram) == kPointsKind) {
    call::screen_overlay_set_front(rdram, kind.exit_type, 255.0f);
    counter = 255;
    return 1;
  }
  if (data::map_transition_kind(rdram) == kFadingGreyKind) {
    // The fill stays at 255 while its colour darkens: counter 0 gives 208, 100 gives 126 and 255
    // gives 0.
    set_grey(rdram, (255 - counter) * kGrey / 255);
    call::screen_overlay_set_front(rdram, kind.exit_type, 255.0f);
  } else {
    if (kind.exit_colour == Colour::Grey)
      set_grey(rdram, kGrey);
    else
      set_grey(rdram, 0);
    call::screen_overlay_set_front(rdram, kind.exit_type, static_cast<float>(counter));
  }
  // Tested after drawing, so the full cover has been set once before the caller is told.
  if (counter == 255)
    return 1;
  const int16_t next = static_cast<int16_t>(counter + kind.exit_step);
  counter = next >= 256 ? int16_t{255} : next;
  return 0;
}
GUEST_FUNCTION(guest::kSection2, 0x801382AC, update_exit_map_screen_overlay)

int32_t update_enter_map_screen_overlay(guest::Rdram rdram, guest::addr_t progress) {
  const TransitionKind& kind = chosen(rdram);
  const guest::Field<int16_t> counter(rdram, progress);
  // Only kind 3 sets a colour on entry; the others keep the one the overlay already has.
  if (data::map_transition_kind(rdram) == kGreyEntryKind)
    set_grey(rdram, kGrey);
  if (data::map_transition_kind(rdram) == kPointsKind)
    set_points(rdram);
  call::screen_overlay_set_front(rdram, kind.enter_type, static_cast<float>(counter));
  // Taken before the step, so the open state is drawn once. With step 50 the counter runs 255,
  // 205, 155, 105, 55, 5, 0 and the seventh call returns 1.
  const bool was_open = counter == 0;
  const int16_t next = static_cast<int16_t>(counter - kind.enter_step);
  counter = next < 0 ? int16_t{0} : next;
  return was_open ? 1 : 0;
}
GUEST_FUNCTION(guest::kSection2, 0x801385D4, update_enter_map_screen_overlay)

}  // namespace game

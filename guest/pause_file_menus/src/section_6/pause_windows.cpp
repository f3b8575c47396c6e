// The window updates the pause menu lends to the window system: dimmed and restored tab
// windows, the gradual dimming of a tab that lost the selection, the page flips about
// the x axis in both directions (in over seven frames, out over five, ending hidden), and
// the fades and the half-transparent dimming its window descriptors name.

#include "calls/hud_sprites.h"
#include "game_data/ui_windows.h"
#include "pause_file_menus/pause_tabs.h"

namespace game {

namespace {

// The darkening of an unselected tab. The fade in pause_window_tab_deselect reaches exactly this
// value on its last step, so holding it afterwards makes no jump.
inline constexpr int32_t kDimmed = 160;
inline constexpr int32_t kFlipInFrames = 7;
inline constexpr int32_t kFlipOutFrames = 5;
// An index into the flip-in flags table, not a flag value.
inline constexpr int32_t kFlipInFinalFlags = 5;
inline constexpr int32_t kDimFadeFrames = 10;
inline constexpr int32_t kDimFadeReinsertFrame = 5;
inline constexpr int32_t kFadeFrames = 16;
inline constexpr int32_t kHalfOpacity = 80;

template <size_t N>
using AngleTable = guest::GlobalArray<int16_t, N>;

// A flip-in's angles: its table's six frames, and the halfword after the table, the
// seventh frame's angle and the one the flip ends on.
struct FlipInAngles {
  // Held by reference, so the table must outlive this object; here both tables are globals.
  const AngleTable<kPauseFlipInTableFrames>& table;
  guest::addr_t seventh;

  int16_t at(guest::Rdram rdram, int32_t frame) const {
    // Frames 0 to 5 come from the table, and any later frame reads the halfword given by seventh.
    return frame < kPauseFlipInTableFrames ? table(rdram, frame) : guest::load<int16_t>(rdram, seventh);
  }
};
// The backward flip ends on the first entry of the forward table, and the forward flip on the
// first halfword of the flip-out flags. Changing either of those entries therefore also changes
// where a flip-in comes to rest.
const FlipInAngles kFlipInPrev{data::pause_flip_in_prev_angles, data::pause_flip_in_next_angles.address};
const FlipInAngles kFlipInNext{data::pause_flip_in_next_angles, data::pause_flip_out_flags.address};

// The complement is computed as an int, so the result is cut back to the byte the flags field
// holds.
void clear_flags(UiWindow w, uint8_t bits) { w.flags() = static_cast<uint8_t>(w.flags() & ~bits); }

void add_angle(guest::Rdram rdram, guest::addr_t rotation, int16_t angle) {
  // The angle is added to the rotation already in the slot, not stored over it, so the final
  // position depends on what the caller put there.
  guest::store<float>(rdram, rotation, guest::load<float>(rdram, rotation) + static_cast<float>(angle));
}

// The frame count picks the step: frames 0 to 6 play the flip, and from frame 7 on the end
// position is written again on each call. The outputs go through guest addresses that the window
// system passes in.
void flip_in(guest::Rdram rdram, const FlipInAngles& angles, int32_t window, guest::addr_t box_flags,
             guest::addr_t rotation_x) {
  const UiWindow w = ui_windows(rdram, window);
  const int32_t frame = w.update_frames();
  // The window must become visible at the start, or the whole flip would run unseen.
  if (frame == 0)
    clear_flags(w, WINDOW_FLAG_HIDDEN);
  if (frame < kFlipInFrames) {
    guest::store<int32_t>(rdram, box_flags, data::pause_flip_in_flags(rdram, frame));
    add_angle(rdram, rotation_x, angles.at(rdram, frame));
    return;
  }
  // The resting flags come from entry 5 of the table, not from the entry of the last animated
  // frame, while the angle stays at that of frame 6.
  guest::store<int32_t>(rdram, box_flags, data::pause_flip_in_flags(rdram, kFlipInFinalFlags));
  add_angle(rdram, rotation_x, angles.at(rdram, kFlipInFrames - 1));
  // Ending the transition is what allows pause_tabs_update to start another flip.
  clear_flags(w, WINDOW_FLAG_TRANSITION);
}

void flip_out(guest::Rdram rdram, const AngleTable<kFlipOutFrames>& angles, int32_t window, guest::addr_t box_flags,
              guest::addr_t rotation_x) {
  const UiWindow w = ui_windows(rdram, window);
  const int32_t frame = w.update_frames();
  // Frames 0 to 4 play the flip. Unlike flip_in, nothing is done to the hidden flag on frame 0, as
  // the window has to stay visible until the end.
  if (frame < kFlipOutFrames) {
    guest::store<int32_t>(rdram, box_flags, data::pause_flip_out_flags(rdram, frame));
    add_angle(rdram, rotation_x, angles(rdram, frame));
    return;
  }
  guest::store<int32_t>(rdram, box_flags, data::pause_flip_out_flags(rdram, kFlipOutFrames - 1));
  add_angle(rdram, rotation_x, angles(rdram, kFlipOutFrames - 1));
  // Hiding the window and ending its transition happen in one write, so the selected tab's content
  // can come in only after this one is out of sight.
  w.flags() = static_cast<uint8_t>((w.flags() & ~(WINDOW_FLAG_HIDDEN | WINDOW_FLAG_TRANSITION)) | WINDOW_FLAG_HIDDEN);
}

}  // namespace

void pause_update_window_dimmed(guest::Rdram rdram, int32_t window, guest::addr_t, guest::addr_t, guest::addr_t,
                                guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t,
                                guest::addr_t, guest::addr_t darkening, guest::addr_t) {
  // Reaches the same end state as pause_window_tab_deselect, but at once and without looking at
  // the frame count.
  guest::store<int32_t>(rdram, darkening, kDimmed);
  clear_flags(ui_windows(rdram, window), WINDOW_FLAG_HIDDEN | WINDOW_FLAG_TRANSITION);
}
GUEST_FUNCTION(kPauseMenuSection, 0x80242F90, pause_update_window_dimmed)

void pause_window_tab_deselect(guest::Rdram rdram, int32_t window, guest::addr_t, guest::addr_t, guest::addr_t,
                               guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t,
                               guest::addr_t darkening, guest::addr_t) {
  const UiWindow w = ui_windows(rdram, window);
  const int32_t frame = w.update_frames();
  if (frame == 0)
    clear_flags(w, WINDOW_FLAG_HIDDEN);
  // Passes the window's own priority back, so the number itself stays the same. The equality test
  // limits this to one frame, halfway through the fade.
  if (frame == kDimFadeReinsertFrame)
    call::window_set_priority(rdram, window, w.priority());
  if (frame < kDimFadeFrames) {
    // Frame 0 already darkens by 16, and frame 9 gives 16 * 9 + 16 = 160, the value held from
    // frame 10 on.
    guest::store<int32_t>(rdram, darkening, 16 * frame + 16);
    return;
  }
  guest::store<int32_t>(rdram, darkening, kDimmed);
  clear_flags(w, WINDOW_FLAG_TRANSITION);
}
GUEST_FUNCTION(kPauseMenuSection, 0x80242FF4, pause_window_tab_deselect)

void pause_update_window_restore(guest::Rdram rdram, int32_t window, guest::addr_t, guest::addr_t, guest::addr_t,
                                 guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t,
                                 guest::addr_t, guest::addr_t darkening, guest::addr_t) {
  const UiWindow w = ui_windows(rdram, window);
  // All the work is done on the first frame. Later calls leave the darkening slot as the caller
  // set it, so the tab brightens at once instead of fading.
  if (w.update_frames() != 0)
    return;
  call::window_set_priority(rdram, window, w.priority());
  guest::store<int32_t>(rdram, darkening, 0);
  // Only the transition flag is cleared; a hidden window would stay hidden, unlike with the
  // dimming updates above.
  clear_flags(w, WINDOW_FLAG_TRANSITION);
}
GUEST_FUNCTION(kPauseMenuSection, 0x80243090, pause_update_window_restore)

void pause_window_flip_open_a(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t, guest::addr_t,
                              guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t rotation_x, guest::addr_t,
                              guest::addr_t, guest::addr_t, guest::addr_t) {
  // Used for a backward change of tab, together with pause_window_flip_close_a for the content
  // that leaves.
  flip_in(rdram, kFlipInPrev, window, box_flags, rotation_x);
}
GUEST_FUNCTION(kPauseMenuSection, 0x80243188, pause_window_flip_open_a)

void pause_update_tab_flip_in_next(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t,
                                   guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t rotation_x,
                                   guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t) {
  // The forward counterpart, paired with pause_update_tab_flip_out_next. Both pairs are also
  // compared by address in pause_tabs.cpp, so a window given a different flip would not be
  // recognised there.
  flip_in(rdram, kFlipInNext, window, box_flags, rotation_x);
}
GUEST_FUNCTION(kPauseMenuSection, 0x80243238, pause_update_tab_flip_in_next)

void pause_update_tab_flip_out_next(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t,
                                    guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t,
                                    guest::addr_t rotation_x, guest::addr_t, guest::addr_t, guest::addr_t,
                                    guest::addr_t) {
  // The two flip-outs differ only in their angles; the flags table and the number of frames are
  // the same.
  flip_out(rdram, data::pause_flip_out_next_angles, window, box_flags, rotation_x);
}
GUEST_FUNCTION(kPauseMenuSection, 0x802432E8, pause_update_tab_flip_out_next)

void pause_window_flip_close_a(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t,
                               guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t rotation_x,
                               guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t) {
  flip_out(rdram, data::pause_flip_out_prev_angles, window, box_flags, rotation_x);
}
GUEST_FUNCTION(kPauseMenuSection, 0x80243388, pause_window_flip_close_a)

// Named by window descriptors only, so bound where the overlay's data names them.
void pause_window_fade_in(guest::Rdram rdram, int32_t window, guest::addr_t, guest::addr_t, guest::addr_t,
                          guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t,
                          guest::addr_t, guest::addr_t opacity) {
  const UiWindow w = ui_windows(rdram, window);
  // The window is unhidden on frame 0, when the opacity is still 0, so it cannot flash up before
  // the fade.
  const int32_t frame = w.update_frames();
  if (frame == 0)
    clear_flags(w, WINDOW_FLAG_HIDDEN);
  if (frame < kFadeFrames) {
    // Runs from 0 to 240 on frame 15. The value for frame 16 would be 256, so full opacity is
    // written separately as 255.
    guest::store<int32_t>(rdram, opacity, 16 * frame);
    return;
  }
  guest::store<int32_t>(rdram, opacity, 255);
  clear_flags(w, WINDOW_FLAG_TRANSITION);
}

void pause_window_fade_out(guest::Rdram rdram, int32_t window, guest::addr_t, guest::addr_t, guest::addr_t,
                           guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t,
                           guest::addr_t, guest::addr_t opacity) {
  const UiWindow w = ui_windows(rdram, window);
  const int32_t frame = w.update_frames();
  if (frame < kFadeFrames) {
    // Runs from 255 down to 15 on frame 15; after that the opacity is set to 0 and the window
    // hidden.
    guest::store<int32_t>(rdram, opacity, 255 - 16 * frame);
    return;
  }
  guest::store<int32_t>(rdram, opacity, 0);
  w.flags() = static_cast<uint8_t>((w.flags() & ~WINDOW_FLAG_TRANSITION) | WINDOW_FLAG_HIDDEN);
}

void pause_window_dim_half(guest::Rdram rdram, int32_t window, guest::addr_t, guest::addr_t, guest::addr_t,
                           guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t,
                           guest::addr_t darkening, guest::addr_t opacity) {
  // Darkening and opacity are both set on each call without a fade, and the window is made visible
  // with no transition left pending.
  guest::store<int32_t>(rdram, darkening, kDimmed);
  guest::store<int32_t>(rdram, opacity, kHalfOpacity);
  clear_flags(ui_windows(rdram, window), WINDOW_FLAG_HIDDEN | WINDOW_FLAG_TRANSITION);
}

// Two functions of the overlay that return at once.
void pause_nothing_a(guest::Rdram) {}
GUEST_FUNCTION(kPauseMenuSection, 0x80243568, pause_nothing_a)
void pause_nothing_b(guest::Rdram) {}
GUEST_FUNCTION(kPauseMenuSection, 0x80244B90, pause_nothing_b)

}  // namespace game

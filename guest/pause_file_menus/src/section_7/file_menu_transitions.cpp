// The file menu's window updates: slides in and out along one axis by per-frame offset
// tables of the overlay's data, turning in and away about the y axis, the moves to and
// from a point, the screen shade behind the questions and the delay of the name grid's
// character-set wipe; and the clipped texture rectangle the shade and the glyphs use.

#include <cmath>

#include "../menu_texrect.h"
#include "calls/pause_file_menus.h"
#include "data/pause_file_menus.h"
#include "file_menu_layout.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "guest/data.h"
#include "pause_file_menus/file_menu.h"

namespace game {

namespace {

// These window updates are called with a window's number and the guest addresses of the values it
// is about to be drawn with, and they adjust those values in place. The window's own frame
// counter, read through update_frames, is the one clock: nothing is remembered here between calls.
// Fourteen of them are generated from a SlideKind and share run_slide; the others work out their
// own paths, and two of these also append the shade to the display list. A transition ends by
// changing the window's flag byte, so an update has to see its final frame for the window to
// settle or vanish.
enum class Axis : uint8_t { X, Y, RotationY };
// In uncovers the window at frame 0 and finishes by clearing the transition flag. Out leaves it
// visible while it moves and hides it once its frames are over.
enum class Slide : uint8_t { In, Out };

// One slide: the table (int16 per frame), its length, which value it moves and in which
// direction.
struct SlideKind {
  // Guest address of the first int16. The table must hold at least as many entries as frames says,
  // since nothing checks the index.
  guest::addr_t table;
  // Must be at least 1, because a slide that is over reads entry frames - 1.
  int32_t frames;
  // Selects which of the caller's addresses is written. RotationY also takes over the box flags; X
  // and Y leave them alone.
  Axis axis;
  // Multiplies the table entry before it is added, 1 or -1, so the direction lies here and not in
  // the table alone.
  int32_t sign;
  Slide slide;
};
// These have to agree with the lengths of the tables below, or a slide would read into its
// neighbour.
inline constexpr int32_t kSlideInFrames = 16, kSlideOutFrames = 10;

// The spacing of the addresses shows the lengths: 0x20 bytes hold 16 int16 entries for a slide in,
// 0x14 bytes hold ten for a slide out.
GUEST_DATA(kFileMenuSection, 0x80249BBC, kFileMenuShowXMinusAOffsets, guest::addr_t)
GUEST_DATA(kFileMenuSection, 0x80249BDC, kFileMenuEnterAddXOffsets, guest::addr_t)
GUEST_DATA(kFileMenuSection, 0x80249BFC, kFileMenuShowXMinusBOffsets, guest::addr_t)
GUEST_DATA(kFileMenuSection, 0x80249C1C, kFileMenuShowXPlusOffsets, guest::addr_t)
GUEST_DATA(kFileMenuSection, 0x80249C3C, kFileMenuEnterAddYOffsets, guest::addr_t)
GUEST_DATA(kFileMenuSection, 0x80249C5C, kFileMenuEnterSubYOffsets, guest::addr_t)
GUEST_DATA(kFileMenuSection, 0x80249C7C, kFileMenuHideXPlusAOffsets, guest::addr_t)
GUEST_DATA(kFileMenuSection, 0x80249C90, kFileMenuHideXMinusOffsets, guest::addr_t)
GUEST_DATA(kFileMenuSection, 0x80249CA4, kFileMenuHideXPlusBOffsets, guest::addr_t)
GUEST_DATA(kFileMenuSection, 0x80249CB8, kFileMenuLeaveSubXOffsets, guest::addr_t)
GUEST_DATA(kFileMenuSection, 0x80249CCC, kFileMenuHideYPlusOffsets, guest::addr_t)
GUEST_DATA(kFileMenuSection, 0x80249CE0, kFileMenuLeaveSubYOffsets, guest::addr_t)
GUEST_DATA(kFileMenuSection, 0x80249CF4, kFileMenuEnterFlipOffsets, guest::addr_t)
GUEST_DATA(kFileMenuSection, 0x80249D14, kFileMenuHideTurnOffsets, guest::addr_t)
inline constexpr SlideKind kShowXMinusA{data::kFileMenuShowXMinusAOffsets, kSlideInFrames, Axis::X, -1, Slide::In};
inline constexpr SlideKind kEnterAddX{data::kFileMenuEnterAddXOffsets, kSlideInFrames, Axis::X, 1, Slide::In};
inline constexpr SlideKind kShowXMinusB{data::kFileMenuShowXMinusBOffsets, kSlideInFrames, Axis::X, -1, Slide::In};
inline constexpr SlideKind kShowXPlus{data::kFileMenuShowXPlusOffsets, kSlideInFrames, Axis::X, 1, Slide::In};
inline constexpr SlideKind kEnterAddY{data::kFileMenuEnterAddYOffsets, kSlideInFrames, Axis::Y, 1, Slide::In};
inline constexpr SlideKind kEnterSubY{data::kFileMenuEnterSubYOffsets, kSlideInFrames, Axis::Y, -1, Slide::In};
inline constexpr SlideKind kHideXPlusA{data::kFileMenuHideXPlusAOffsets, kSlideOutFrames, Axis::X, 1, Slide::Out};
inline constexpr SlideKind kHideXMinus{data::kFileMenuHideXMinusOffsets, kSlideOutFrames, Axis::X, -1, Slide::Out};
inline constexpr SlideKind kHideXPlusB{data::kFileMenuHideXPlusBOffsets, kSlideOutFrames, Axis::X, 1, Slide::Out};
inline constexpr SlideKind kLeaveSubX{data::kFileMenuLeaveSubXOffsets, kSlideOutFrames, Axis::X, -1, Slide::Out};
inline constexpr SlideKind kHideYPlus{data::kFileMenuHideYPlusOffsets, kSlideOutFrames, Axis::Y, 1, Slide::Out};
inline constexpr SlideKind kLeaveSubY{data::kFileMenuLeaveSubYOffsets, kSlideOutFrames, Axis::Y, -1, Slide::Out};
inline constexpr SlideKind kEnterFlip{data::kFileMenuEnterFlipOffsets, kSlideInFrames, Axis::RotationY, 1, Slide::In};
// Ten entries are read, although the next table starts 0x20 bytes further on.
inline constexpr SlideKind kHideTurn{data::kFileMenuHideTurnOffsets, kSlideOutFrames, Axis::RotationY, -1, Slide::Out};
GUEST_DATA(kFileMenuSection, 0x80249D34, kShowShadeTable, guest::addr_t)
GUEST_DATA(kFileMenuSection, 0x80249D48, kHideShadeTable, guest::addr_t)

inline constexpr int32_t kTurnBoxFlags = 9;  // drawn through the window's 3D transform
// Equal to 10 x 14, which lets the hiding update fade it in ten even steps of 14.
inline constexpr int32_t kShadeAlpha = 140;

// Entries are two bytes apart and signed, so the load through int16_t keeps negative offsets
// negative. The frame must lie inside the table.
int32_t offset(guest::Rdram rdram, guest::addr_t table, int32_t frame) {
  return guest::load<int16_t>(rdram, table + static_cast<guest::addr_t>(frame) * 2);
}

// The mask 0xF3 clears bits 0x04 and 0x08 before the hidden flag is set; the remaining bits of the
// byte are kept.
void hide_and_end(UiWindow w) { w.flags() = static_cast<uint8_t>((w.flags() & 0xF3) | WINDOW_FLAG_HIDDEN); }
// Clears the one flag and leaves the hidden bit as it was, so a slide in has to uncover the window
// itself.
void end_transition(UiWindow w) { w.flags() = static_cast<uint8_t>(w.flags() & ~WINDOW_FLAG_TRANSITION); }

// Adds the offset for the current frame to what the caller stored at the address; nothing is
// accumulated here. A slide of 16 frames uses entries 0 to 15 on frames 0 to 15, and the call at
// frame 16 settles the flags.
void run_slide(guest::Rdram rdram, const SlideKind& kind, int32_t window, guest::addr_t box_flags, guest::addr_t x,
               guest::addr_t y, guest::addr_t rotation_y) {
  const UiWindow w = ui_windows(rdram, window);
  const int32_t frame = w.update_frames();
  const bool rotates = kind.axis == Axis::RotationY;
  // Uncovering waits for the first update, when the starting offset is applied as well, so the
  // window does not show at its resting place first.
  if (kind.slide == Slide::In && frame == 0)
    w.flags() = static_cast<uint8_t>(w.flags() & ~WINDOW_FLAG_HIDDEN);
  // False from frame kind.frames on, which is the call that ends the transition.
  const bool running = frame < kind.frames;
  if (rotates) {
    // The turn adds nothing once it is over.
    if (running) {
      guest::store<float>(
          rdram, rotation_y,
          guest::load<float>(rdram, rotation_y) + static_cast<float>(kind.sign * offset(rdram, kind.table, frame)));
    }
    // On the closing call the flags go back to 0, so a window that has finished turning is drawn
    // flat again.
    guest::store<int32_t>(rdram, box_flags, running ? kTurnBoxFlags : 0);
  } else {
    const guest::addr_t value = kind.axis == Axis::X ? x : y;
    // The closing call holds the last entry: frame 16 of a slide in reads entry 15 again. Without
    // the clamp it would read past the table.
    const int32_t step = offset(rdram, kind.table, running ? frame : kind.frames - 1);
    guest::store<int32_t>(rdram, value, guest::load<int32_t>(rdram, value) + kind.sign * step);
  }
  if (running)
    return;
  // Reached once the table is used up. The position for this draw is already stored, so only the
  // flags are left to change.
  if (kind.slide == Slide::In)
    end_transition(w);
  else
    hide_and_end(w);
}

// The shade's render state at the given alpha, then its rectangles.
void draw_shade_state(guest::Rdram rdram, int32_t alpha) {
  // The pipe sync comes before the mode changes, as the RDP needs when earlier primitives may
  // still be drawing.
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kColorDither, 0));
  gfx_append(rdram, gbi::set_combine(0xFFFFFFFFFDF6FBull));
  gfx_append(rdram, gbi::set_render_mode(0x00504240));
  // Red, green and blue stay 0 and the alpha takes the low byte, so 140 gives 0x0000008C, a
  // translucent black.
  gfx_append(rdram, gbi::set_prim_color(static_cast<uint32_t>(alpha) & 0xFF));
}
// Corners are in quarter pixels. The tile, texture coordinates and steps are all 0, and the colour
// comes from the state set by draw_shade_state, which must therefore be appended first.
void shade_rect(guest::Rdram rdram, int32_t ulx, int32_t uly, int32_t lrx, int32_t lry) {
  call::filemenu_draw_rect(rdram, ulx, uly, lrx, lry, 0, 0, 0, 0, 0);
}
inline constexpr int32_t kScreenW = 1280, kScreenH = 960;  // 320 x 240 in 10.2 fixed point

}  // namespace

// Gives every slide the full parameter list of a window update and passes on the few values
// run_slide needs. Each expansion is a function of its own, because each is registered at its own
// guest address.
#define SLIDE_UPDATE(name, kind)                                                                                 \
  void name(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x, guest::addr_t y,       \
            guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t rotation_y, guest::addr_t, \
            guest::addr_t, guest::addr_t) {                                                                      \
    run_slide(rdram, kind, window, box_flags, x, y, rotation_y);                                                 \
  }

// The registration after each function ties it to the address by which other code queues it, as
// the yes/no page does with the hide to the left.
SLIDE_UPDATE(filemenu_update_show_x_minus_a, kShowXMinusA)
GUEST_FUNCTION(kFileMenuSection, 0x8024330C, filemenu_update_show_x_minus_a)
SLIDE_UPDATE(filemenu_update_enter_add_x, kEnterAddX)
GUEST_FUNCTION(kFileMenuSection, 0x80243380, filemenu_update_enter_add_x)
SLIDE_UPDATE(filemenu_update_show_x_minus_b, kShowXMinusB)
GUEST_FUNCTION(kFileMenuSection, 0x802433F4, filemenu_update_show_x_minus_b)
SLIDE_UPDATE(filemenu_update_show_x_plus, kShowXPlus)
GUEST_FUNCTION(kFileMenuSection, 0x80243468, filemenu_update_show_x_plus)
SLIDE_UPDATE(filemenu_update_enter_add_y, kEnterAddY)
GUEST_FUNCTION(kFileMenuSection, 0x802434DC, filemenu_update_enter_add_y)
SLIDE_UPDATE(filemenu_update_enter_sub_y, kEnterSubY)
GUEST_FUNCTION(kFileMenuSection, 0x80243550, filemenu_update_enter_sub_y)
SLIDE_UPDATE(filemenu_update_hide_x_plus_a, kHideXPlusA)
GUEST_FUNCTION(kFileMenuSection, 0x802435C4, filemenu_update_hide_x_plus_a)
SLIDE_UPDATE(filemenu_update_hide_x_minus, kHideXMinus)
GUEST_FUNCTION(kFileMenuSection, 0x80243628, filemenu_update_hide_x_minus)
SLIDE_UPDATE(filemenu_update_hide_x_plus_b, kHideXPlusB)
GUEST_FUNCTION(kFileMenuSection, 0x8024368C, filemenu_update_hide_x_plus_b)
SLIDE_UPDATE(filemenu_update_leave_sub_x, kLeaveSubX)
GUEST_FUNCTION(kFileMenuSection, 0x802436F0, filemenu_update_leave_sub_x)
SLIDE_UPDATE(filemenu_update_hide_y_plus, kHideYPlus)
GUEST_FUNCTION(kFileMenuSection, 0x80243754, filemenu_update_hide_y_plus)
SLIDE_UPDATE(filemenu_update_leave_sub_y, kLeaveSubY)
GUEST_FUNCTION(kFileMenuSection, 0x802437B8, filemenu_update_leave_sub_y)
SLIDE_UPDATE(filemenu_update_enter_flip, kEnterFlip)
GUEST_FUNCTION(kFileMenuSection, 0x8024381C, filemenu_update_enter_flip)
SLIDE_UPDATE(filemenu_update_hide_turn, kHideTurn)
GUEST_FUNCTION(kFileMenuSection, 0x80243898, filemenu_update_hide_turn)
#undef SLIDE_UPDATE

// To the parent's centre, 34 pixels up; the stored position stays.
void filemenu_update_move_to_centre(guest::Rdram rdram, int32_t window, guest::addr_t, guest::addr_t x, guest::addr_t y,
                                    guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t,
                                    guest::addr_t, guest::addr_t, guest::addr_t) {
  const UiWindow w = ui_windows(rdram, window);
  const int32_t frame = w.update_frames();
  // Centring takes half the window from half the parent: a half width of 160 and a window 100 wide
  // give 160 - 50 = 110.
  const int32_t target_x = file_menu::parent_half_width(rdram, w) - w.width() / 2;
  const int32_t target_y = file_menu::parent_half_height(rdram, w) - w.height() / 2 - 34;
  // Measured from the stored position on each call, so the whole path is a fraction of one fixed
  // distance and rounding does not build up.
  int32_t dx = target_x - w.x(), dy = target_y - w.y();
  if (frame < 16) {
    // One sixteenth of the way per frame: with dx = 80, frame 4 moves the window 20 pixels and
    // frame 15 moves it 75. The casts cut towards zero.
    const float p = static_cast<float>(frame) * 0.0625f;
    dx = static_cast<int32_t>(static_cast<float>(dx) * p);
    dy = static_cast<int32_t>(static_cast<float>(dy) * p);
  } else {
    // From frame 16 on the full distance is applied, so the window is drawn on the target in the
    // same call that ends the move.
    end_transition(w);
  }
  // Only the values for drawing change. Writing the window's own x and y would shorten the
  // distance measured on the next frame.
  guest::store<int32_t>(rdram, x, guest::load<int32_t>(rdram, x) + dx);
  guest::store<int32_t>(rdram, y, guest::load<int32_t>(rdram, y) + dy);
}
GUEST_FUNCTION(kFileMenuSection, 0x80243908, filemenu_update_move_to_centre)

// From the screen point (80, 36) back to the window's own place over 16 frames.
void filemenu_update_enter_from_point(guest::Rdram rdram, int32_t window, guest::addr_t, guest::addr_t x,
                                      guest::addr_t y, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t,
                                      guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t) {
  const UiWindow w = ui_windows(rdram, window);
  const int32_t frame = w.update_frames();
  // The share of the way still to go: 1 at frame 0, 0.5 at frame 8, 0 from frame 16.
  const float f = frame < 16 ? 1.0f - static_cast<float>(frame) / 16.0f : 0.0f;
  const int32_t px = guest::load<int32_t>(rdram, x), py = guest::load<int32_t>(rdram, y);
  // With px and w.x() both 20, frame 0 draws at 80, frame 8 at 20 + 60 x 0.5 = 50 and frame 16 at
  // 20. If px differs from w.x(), that difference is kept along the whole path.
  guest::store<int32_t>(rdram, x, static_cast<int32_t>(static_cast<float>(px) + static_cast<float>(80 - w.x()) * f));
  guest::store<int32_t>(rdram, y, static_cast<int32_t>(static_cast<float>(py) + static_cast<float>(36 - w.y()) * f));
  // The factor is already 0 here, so ending the transition causes no jump.
  if (frame >= 16)
    end_transition(w);
}
GUEST_FUNCTION(kFileMenuSection, 0x80243B10, filemenu_update_enter_from_point)

// The shade closes in from the edges over ten frames, then the window slides in.
void filemenu_update_show_with_shade(guest::Rdram rdram, int32_t window, guest::addr_t, guest::addr_t, guest::addr_t y,
                                     guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t,
                                     guest::addr_t, guest::addr_t, guest::addr_t) {
  const UiWindow w = ui_windows(rdram, window);
  const int32_t frame = w.update_frames();
  // Appended on each call, the last one included, since the rectangles below depend on it and
  // other drawing may have changed the state since.
  draw_shade_state(rdram, kShadeAlpha);
  if (frame < 10) {
    // Ten steps reach the middle: 48 x 10 = 480 is half of 960 and 64 x 10 = 640 is half of 1280.
    // At frame 9 a gap of 32 by 24 pixels is left.
    const int32_t v = 48 * frame, h = 64 * frame;
    shade_rect(rdram, 0, 0, kScreenW, v);
    shade_rect(rdram, 0, kScreenH - v, kScreenW, kScreenH);
    // The side strips run only between the top and bottom ones. Overlapping translucent rectangles
    // would darken the corners twice.
    shade_rect(rdram, 0, v, h, kScreenH - v);
    shade_rect(rdram, kScreenW - h, v, kScreenW, kScreenH - v);
    return;
  }
  // From frame 10 one rectangle covers the screen, in place of four that would meet in the middle.
  shade_rect(rdram, 0, 0, kScreenW, kScreenH);
  if (frame < 20) {
    // The window stays hidden during the first ten frames; clearing the bit again on frames 11 to
    // 19 changes nothing.
    w.flags() = static_cast<uint8_t>(w.flags() & ~WINDOW_FLAG_HIDDEN);
    // Subtracting 10 maps frames 10 to 19 to entries 0 to 9 of the table.
    guest::store<int32_t>(rdram, y, guest::load<int32_t>(rdram, y) - offset(rdram, data::kShowShadeTable, frame - 10));
    return;
  }
  // At frame 20 y is left as the caller gave it, and the shade has been drawn for this frame too.
  end_transition(w);
}
GUEST_FUNCTION(kFileMenuSection, 0x80243CCC, filemenu_update_show_with_shade)

void filemenu_update_hide_with_shade(guest::Rdram rdram, int32_t window, guest::addr_t, guest::addr_t, guest::addr_t y,
                                     guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t,
                                     guest::addr_t, guest::addr_t, guest::addr_t) {
  const UiWindow w = ui_windows(rdram, window);
  const int32_t frame = w.update_frames();
  // Tested before anything is drawn, so the closing call adds no shade and does not read past the
  // ten table entries.
  if (frame >= 10) {
    hide_and_end(w);
    return;
  }
  // The alpha falls from 140 at frame 0 to 14 at frame 9; the next step would be 0, and that frame
  // draws no shade.
  draw_shade_state(rdram, kShadeAlpha - 14 * frame);
  shade_rect(rdram, 0, 0, kScreenW, kScreenH);
  guest::store<int32_t>(rdram, y, guest::load<int32_t>(rdram, y) - offset(rdram, data::kHideShadeTable, frame));
}
GUEST_FUNCTION(kFileMenuSection, 0x80243EEC, filemenu_update_hide_with_shade)

// Eight frames for the grid's character-set wipe, then shown.
void filemenu_update_wait_then_show(guest::Rdram rdram, int32_t window, guest::addr_t, guest::addr_t, guest::addr_t,
                                    guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t,
                                    guest::addr_t, guest::addr_t, guest::addr_t) {
  const UiWindow w = ui_windows(rdram, window);
  // An exact comparison, so the show update is queued on one frame count and not again on later
  // ones.
  if (w.update_frames() != 8)
    return;
  end_transition(w);
  call::window_queue_update_fn(rdram, window, kWindowUpdateShow);
}
GUEST_FUNCTION(kFileMenuSection, 0x80248170, filemenu_update_wait_then_show)

void filemenu_draw_rect(guest::Rdram rdram, int32_t ulx, int32_t uly, int32_t lrx, int32_t lry, int32_t tile, int32_t s,
                        int32_t t, int32_t dsdx, int32_t dtdy) {
  // The corners arrive in quarter pixels. shade_rect comes through this function as well, so the
  // shade and the glyphs are clipped by the same rules.
  menus::draw_clipped_texrect(rdram, ulx, uly, lrx, lry, tile, s, t, dsdx, dtdy);
}
GUEST_FUNCTION(kFileMenuSection, 0x80242BA0, filemenu_draw_rect)

}  // namespace game

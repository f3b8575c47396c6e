// The UI windows: set-up, the draw order, queued updates, group selection, the drawing of
// the window tree through the box renderer and the built-in show, hide and darken updates.

#include "hud_sprites/ui_windows.h"

#include <array>

#include "calls/hud_sprites.h"
#include "calls/vivezuzor.h"
#include "game_data/display_list.h"
#include "game_data/matrix.h"
#include "gbi/commands.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "guest/tree_walk.h"
#include "hud_sprites/box_render.h"
#include "system_library/frame_buffers.h"

namespace game {

namespace {

// The values an update produces, one 32-bit word each; the update gets their addresses.
struct WindowUpdateState : guest::Record<WindowUpdateState, 0x2C> {
  using Record::Record;
  // Combined with the parent's box flags by OR, so children inherit them.
  GUEST_FIELD(int32_t, box_flags, 0x00);
  GUEST_FIELD(int32_t, x, 0x04);
  GUEST_FIELD(int32_t, y, 0x08);
  GUEST_FIELD(int32_t, z, 0x0C);
  // A scale of 0 on either axis keeps the window and its children from being drawn.
  GUEST_FIELD(float, scale_x, 0x10);
  GUEST_FIELD(float, scale_y, 0x14);
  GUEST_FIELD(float, rotation_x, 0x18);
  GUEST_FIELD(float, rotation_y, 0x1C);
  GUEST_FIELD(float, rotation_z, 0x20);
  // Added to the parent's darkening, and the sum is capped at 255.
  GUEST_FIELD(int32_t, darkening, 0x24);
  // 255 is opaque; the value is multiplied with the parent's opacity.
  GUEST_FIELD(int32_t, opacity, 0x28);
};

using WindowUpdateFn = void(int32_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t,
                            guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t);

// The update word has two meanings: a small number from 1 to kWindowPresetKinds picks a preset
// from the table, anything else is the guest address of a function. The caller has already skipped
// 0.
void run_update(guest::Rdram rdram, int32_t index, UiWindow window, WindowUpdateState s, uint8_t frames_before) {
  const uint32_t update = window.update();
  if (update >= 1 && update <= kWindowPresetKinds) {
    const WindowUpdatePreset preset = window_update_presets(rdram, static_cast<int32_t>(update));
    // A bit named in both masks ends up clear, because clearing comes last.
    window.flags() = static_cast<uint8_t>((window.flags() | preset.set_flags()) & ~preset.clear_flags());
    // Done on the update's first run only, or the window would be moved again on each draw. The
    // order list of the current draw is already built, so the new position shows in the next one.
    if (frames_before == 0 && (preset.control() & WindowUpdatePreset::kReinsert) != 0)
      call::window_set_priority(rdram, index, window.priority());
    if ((preset.control() & WindowUpdatePreset::kSetsDarkening) != 0)
      s.darkening() = preset.darkening();
    if ((preset.control() & WindowUpdatePreset::kSetsOpacity) != 0)
      s.opacity() = preset.opacity();
    return;
  }
  // The function writes straight into the record through these addresses; what it leaves alone
  // keeps the default set by the caller.
  guest::call_pointer<WindowUpdateFn>(rdram, update, index, s.box_flags().address(), s.x().address(), s.y().address(),
                                      s.z().address(), s.scale_x().address(), s.scale_y().address(),
                                      s.rotation_x().address(), s.rotation_y().address(), s.rotation_z().address(),
                                      s.darkening().address(), s.opacity().address());
}

}  // namespace

// Flags of 0 mark a free window. The other fields keep their old contents, which the loops here
// skip by testing the flags.
void windows_reset(guest::Rdram rdram) {
  for (int32_t i = 0; i < kUiWindows; ++i)
    ui_windows(rdram, i).flags() = 0;
}
GUEST_FUNCTION(guest::kSection2, 0x801473F0, windows_reset)

void windows_start_queued_updates(guest::Rdram rdram) {
  for (int32_t i = 0; i < kUiWindows; ++i) {
    const UiWindow w = ui_windows(rdram, i);
    const uint8_t flags = w.flags();
    // A disabled window keeps its pending bit, so its queued update starts once its group is
    // selected again.
    if (flags == 0 || (flags & WINDOW_FLAG_DISABLED) != 0 || (flags & WINDOW_FLAG_UPDATE_PENDING) == 0)
      continue;
    w.flags() = static_cast<uint8_t>(flags & ~WINDOW_FLAG_UPDATE_PENDING);
    w.update() = w.queued_update();
    // Restarting the count at 0 lets the update recognise its first run. The transition bit stays
    // set until an update clears it.
    w.update_frames() = 0;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80147414, windows_start_queued_updates)

void window_update_show(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t, guest::addr_t,
                        guest::addr_t, guest::addr_t scale_x, guest::addr_t scale_y, guest::addr_t, guest::addr_t,
                        guest::addr_t rotation_z, guest::addr_t, guest::addr_t) {
  const UiWindow w = ui_windows(rdram, window);
  const int32_t c = w.update_frames();
  // The renderer tests the hidden bit after the update has run, so the window already appears in
  // this same draw.
  if (c == 0)
    w.flags() = static_cast<uint8_t>(w.flags() & ~WINDOW_FLAG_HIDDEN);
  float scale = 1.0f, rotation = 0.0f;
  // The update keeps being called after its last step, so this branch also holds the finished
  // state: last box flags, scale 1, no rotation.
  if (c >= kWindowShowFrames) {
    guest::store<int32_t>(rdram, box_flags, data::window_show_box_flags(rdram, kWindowShowFrames - 1));
    w.flags() = static_cast<uint8_t>(w.flags() & ~WINDOW_FLAG_TRANSITION);
  } else {
    guest::store<int32_t>(rdram, box_flags, data::window_show_box_flags(rdram, c));
    scale = static_cast<float>(data::window_show_scales(rdram, c) * data::window_show_scale_factor(rdram));
    // The tilt shrinks by 3 per frame: 12, 9, 6 and so on, reaching 0 at frame 4.
    rotation = static_cast<float>((4 - c) * 3);
  }
  guest::store<float>(rdram, scale_x, scale);
  guest::store<float>(rdram, scale_y, scale);
  guest::store<float>(rdram, rotation_z, rotation);
}
GUEST_FUNCTION(guest::kSection2, 0x80147474, window_update_show)

void window_update_hide(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t, guest::addr_t,
                        guest::addr_t, guest::addr_t scale_x, guest::addr_t scale_y, guest::addr_t, guest::addr_t,
                        guest::addr_t rotation_z, guest::addr_t, guest::addr_t) {
  const UiWindow w = ui_windows(rdram, window);
  const int32_t c = w.update_frames();
  // These values hold once the animation has ended; the scale of 0 alone would already stop the
  // drawing.
  float scale = 0.0f, rotation = 0.0f;
  if (c >= kWindowHideFrames) {
    guest::store<int32_t>(rdram, box_flags, data::window_hide_box_flags(rdram, kWindowHideFrames - 1));
    // The hidden bit is set and the transition bit cleared, while the other flags survive.
    w.flags() = static_cast<uint8_t>((w.flags() & ~(WINDOW_FLAG_HIDDEN | WINDOW_FLAG_TRANSITION)) | WINDOW_FLAG_HIDDEN);
  } else {
    guest::store<int32_t>(rdram, box_flags, data::window_hide_box_flags(rdram, c));
    scale = static_cast<float>(data::window_hide_scales(rdram, c) * data::window_hide_scale_factor(rdram));
    // The window turns by one more unit per frame: 0, -1, -2.
    rotation = static_cast<float>(-c);
  }
  guest::store<float>(rdram, scale_x, scale);
  guest::store<float>(rdram, scale_y, scale);
  guest::store<float>(rdram, rotation_z, rotation);
}
GUEST_FUNCTION(guest::kSection2, 0x80147574, window_update_hide)

void window_update_darken(guest::Rdram rdram, int32_t window, guest::addr_t, guest::addr_t, guest::addr_t,
                          guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t,
                          guest::addr_t darkening, guest::addr_t) {
  const UiWindow w = ui_windows(rdram, window);
  const int32_t c = w.update_frames();
  // Ten steps of 16, from 16 at count 0 to 160 at count 9, the value that is then held.
  if (c < 10) {
    guest::store<int32_t>(rdram, darkening, (c + 1) * 16);
    return;
  }
  guest::store<int32_t>(rdram, darkening, 160);
  // Bits are cleared only after the ramp, so a window that was hidden stays hidden through those
  // ten runs.
  w.flags() = static_cast<uint8_t>(w.flags() & ~(WINDOW_FLAG_HIDDEN | WINDOW_FLAG_TRANSITION));
}
GUEST_FUNCTION(guest::kSection2, 0x80147650, window_update_darken)

namespace {
// The root's call and one for each window drawn with its children (see guest/tree_walk.h).
thread_local guest::TreeWalk render_walk{"window tree", kUiWindows + 1};
}  // namespace

// Scans the whole order list for windows with the given parent, draws each and calls itself for
// that window's children before going on. A subtree is therefore finished before the next sibling,
// and siblings follow the draw order.
void windows_render_children(guest::Rdram rdram, guest::addr_t order, int32_t parent, int32_t parent_box_flags,
                             int32_t parent_x, int32_t parent_y, int32_t parent_opacity, int32_t parent_darkening,
                             guest::addr_t matrix) {
  // Parent links that form a loop would recurse without end; a refused visit returns without
  // drawing.
  const guest::TreeWalkNode visit(render_walk);
  if (visit.refused())
    return;
  for (int32_t p = 0; p < kUiWindows; ++p) {
    const int32_t i = guest::load<int32_t>(rdram, order + 4u * static_cast<uint32_t>(p));
    // Unused positions in the list hold -1.
    if (i < 0 || i >= kUiWindows)
      continue;
    const UiWindow w = ui_windows(rdram, i);
    // A window without a running update is skipped, so one that has just been set up stays
    // invisible until an update is queued and started.
    if (w.flags() == 0 || (w.flags() & WINDOW_FLAG_DISABLED) != 0 || w.update() == 0 || w.parent() != parent)
      continue;
    // The record and matrix last for one pass of the loop. The children are drawn inside that
    // pass, while the matrix they are given is still valid.
    guest::Frame frame(rdram);
    const WindowUpdateState s = frame.alloc<WindowUpdateState>();
    const FloatMatrix local = frame.alloc<FloatMatrix>();
    // Defaults are written anew on each draw, because an update stores only the values it changes.
    s.box_flags() = 0;
    s.x() = w.x();
    s.y() = w.y();
    s.z() = 0;
    s.scale_x() = 1.0f;
    s.scale_y() = 1.0f;
    s.rotation_x() = 0.0f;
    s.rotation_y() = 0.0f;
    s.rotation_z() = 0.0f;
    s.darkening() = 0;
    s.opacity() = 255;
    run_update(rdram, i, w, s, w.update_frames());
    // The count stops at 255; wrapping to 0 would look like a first run and replay the animation.
    // The update word is read again because the update may have cleared it.
    if (w.update() != 0 && w.update_frames() != 255)
      w.update_frames() = static_cast<uint8_t>(w.update_frames() + 1);
    // Tested after the update, so that a hidden window still runs the update that may reveal it.
    // Skipping here skips the children as well.
    if (s.scale_x() == 0.0f || s.scale_y() == 0.0f || (w.flags() & WINDOW_FLAG_HIDDEN) != 0)
      continue;

    // Half opacity inside half opacity gives 128 * 128 / 255 = 64.
    const int32_t opacity = parent_opacity * s.opacity() / 255;
    const int32_t sum = s.darkening() + parent_darkening;
    const int32_t darkening = sum > 255 ? 255 : sum;
    const int32_t box_flags = s.box_flags() | parent_box_flags;
    int32_t x = s.x(), y = s.y();
    // A box with the 3D flag, its own or inherited, keeps its position as given; others are placed
    // relative to the parent.
    if ((box_flags & BOX_FLAG_3D) == 0) {
      x += parent_x;
      y += parent_y;
    }
    // Windows without a parent are clipped to the 320 by 240 screen, the others to the parent's
    // size.
    int32_t clip_width = 320, clip_height = 240;
    if (parent != -1) {
      const UiWindow up = ui_windows(rdram, parent);
      clip_width = up.width();
      clip_height = up.height();
    }
    // Kept out of box_flags, so the scrolling background is not passed on to children.
    const int32_t drawn_flags =
        box_flags | ((w.flags() & WINDOW_FLAG_SCROLL_BACKGROUND) != 0 ? BOX_FLAG_SCROLL_BACKGROUND : 0);
    const int32_t rejected = call::ui_box_render(
        rdram, drawn_flags, static_cast<int32_t>(data::window_styles(rdram, i)), x, y, s.z(), w.width(), w.height(),
        opacity, darkening, s.scale_x(), s.scale_y(), s.rotation_x(), s.rotation_y(), s.rotation_z(), w.draw_fn(),
        w.draw_arg(), matrix, clip_width, clip_height, local.address());
    // A rejected box takes its children with it. They get matrix 0 while neither box flags nor a
    // parent matrix exist, and otherwise this window's own matrix, so one transformed window
    // affects its whole subtree.
    if (rejected == 0 && (w.flags() & WINDOW_FLAG_HAS_CHILDREN) != 0)
      call::windows_render_children(rdram, order, i, box_flags, x, y, opacity, darkening,
                                    box_flags == 0 && matrix == 0 ? 0 : local.address());
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80147698, windows_render_children)

void windows_draw_all(guest::Rdram rdram) {
  guest::Frame frame(rdram);
  // Indexed by draw position, with the window's index as the value.
  const guest::addr_t order = frame.bytes(4 * kUiWindows);
  for (int32_t p = 0; p < kUiWindows; ++p)
    guest::store<int32_t>(rdram, order + 4u * static_cast<uint32_t>(p), -1);
  for (int32_t i = 0; i < kUiWindows; ++i) {
    const UiWindow w = ui_windows(rdram, i);
    // The bound keeps a bad position from writing past the list. Positions must differ, since of
    // two equal ones the window with the higher index replaces the other; window_set_priority
    // keeps them distinct.
    if (w.flags() != 0 && w.draw_position() < kUiWindows)
      guest::store<int32_t>(rdram, order + 4u * w.draw_position(), i);
  }
  constexpr gbi::OtherModeField kFilterAndLookup{4, 16};
  gfx_append(rdram, gbi::geometry_mode(0, 0));
  gfx_append(rdram, gbi::set_geometry_mode(gbi::kGeometryZBuffer | gbi::kGeometryShade | gbi::kGeometryCullFront |
                                           gbi::kGeometryCullBack | gbi::kGeometryShadingSmooth));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kPipelineMode, 0));
  gfx_append(rdram, gbi::set_combine(0x00FFFFFFFFFE793Cull));
  gfx_append(rdram, gbi::set_other_mode_l(gbi::kAlphaCompare, 0));
  gfx_append(rdram, gbi::set_other_mode_h(kFilterAndLookup, 0x2CF0));
  gfx_append(rdram, gbi::clip_ratio(2));
  gfx_append(rdram, frame_color_image(call::osVirtualToPhysical_recomp(rdram, data::drawn_frame_buffer(rdram))));
  gfx_append(rdram, gbi::pipe_sync());
  // Starts from neutral values: parent -1 for the top level, no offset, full opacity, no darkening
  // and no matrix.
  call::windows_render_children(rdram, order, -1, 0, 0, 0, 255, 0, 0);
}
GUEST_FUNCTION(guest::kSection2, 0x80147AC4, windows_draw_all)

void window_setup(guest::Rdram rdram, int32_t window, int16_t x, int16_t y, int16_t width, int16_t height,
                  uint8_t priority, guest::addr_t draw, guest::addr_t draw_argument, int8_t parent) {
  const UiWindow w = ui_windows(rdram, window);
  // This replaces all flags, including the one that says the window has children. A parent must
  // therefore be set up before its children, or they are no longer reached.
  w.flags() = WINDOW_FLAG_IN_USE | WINDOW_FLAG_HIDDEN;
  w.x() = x;
  w.y() = y;
  w.width() = width;
  w.height() = height;
  // With no update the window is not drawn until one has been queued and started.
  w.update() = 0;
  w.parent() = parent;
  w.draw_fn() = draw;
  w.draw_arg() = draw_argument;
  if (parent >= 0) {
    const UiWindow up = ui_windows(rdram, parent);
    up.flags() = static_cast<uint8_t>(up.flags() | WINDOW_FLAG_HAS_CHILDREN);
  }
  // Places the window in the draw order now; the stored priority is used again when a preset
  // reinserts the window.
  call::window_set_priority(rdram, window, priority);
  w.priority() = priority;
}
GUEST_FUNCTION(guest::kSection2, 0x80147CC8, window_setup)

void window_set_priority(guest::Rdram rdram, int32_t window, int32_t priority) {
  // One slot more than there are windows, so a window can be inserted behind a full list.
  constexpr int32_t kSlots = kUiWindows + 1;
  // Only the low byte counts, and larger values mean the end of the list.
  int32_t slot_of = priority & 0xFF;
  if (slot_of > kUiWindows)
    slot_of = kUiWindows;
  std::array<int32_t, kSlots> slots;
  slots.fill(-1);
  slots[static_cast<size_t>(slot_of)] = window;
  for (int32_t i = 0; i < kUiWindows; ++i) {
    if (i == window || ui_windows(rdram, i).flags() == 0)
      continue;
    const int32_t rank = ui_windows(rdram, i).draw_position();
    // Windows at or behind the wanted slot move back by one. Moving A from rank 0 to slot 2 among
    // A, B, C leaves B in slot 1, puts A in 2 and C in 3.
    const int32_t slot = rank < slot_of ? rank : rank + 1;
    if (slot < kSlots)
      slots[static_cast<size_t>(slot)] = i;
  }
  // Closing the gaps gives consecutive positions from 0, so the example ends as B 0, A 1, C 2.
  uint8_t next = 0;
  for (const int32_t i : slots) {
    if (i >= 0 && i < kUiWindows)
      ui_windows(rdram, i).draw_position() = next++;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80147D70, window_set_priority)

void window_queue_update_fn_with_priority(guest::Rdram rdram, int32_t window, int32_t priority, uint32_t function) {
  const UiWindow w = ui_windows(rdram, window);
  if ((w.flags() & WINDOW_FLAG_IN_USE) == 0)
    return;
  // The current update keeps running until windows_start_queued_updates swaps in the new one.
  // Unlike window_queue_update_fn, this also restarts an update that is already running.
  w.flags() = static_cast<uint8_t>(w.flags() | WINDOW_FLAG_UPDATE_PENDING | WINDOW_FLAG_TRANSITION);
  w.queued_update() = function;
  // Only stored here; the draw position changes when a preset with the reinsert bit runs for the
  // first time.
  w.priority() = static_cast<uint8_t>(priority);
}
GUEST_FUNCTION(guest::kSection2, 0x80147E48, window_queue_update_fn_with_priority)

void window_queue_update_fn(guest::Rdram rdram, int32_t window, int32_t function) {
  const UiWindow w = ui_windows(rdram, window);
  if ((w.flags() & WINDOW_FLAG_IN_USE) == 0)
    return;
  // Asking for the update already running drops any queued one and leaves the frame count alone,
  // so repeated calls do not restart an animation.
  if (w.update() == static_cast<uint32_t>(function)) {
    w.flags() = static_cast<uint8_t>(w.flags() & ~WINDOW_FLAG_UPDATE_PENDING);
    return;
  }
  w.flags() = static_cast<uint8_t>(w.flags() | WINDOW_FLAG_UPDATE_PENDING | WINDOW_FLAG_TRANSITION);
  w.queued_update() = static_cast<uint32_t>(function);
}
GUEST_FUNCTION(guest::kSection2, 0x80147E7C, window_queue_update_fn)

void windows_select_group(guest::Rdram rdram, int32_t group) {
  // The table holds pairs of first and last window, both inclusive: group 2 reads entries 4 and 5.
  const int32_t first = data::window_groups(rdram, 2 * group), last = data::window_groups(rdram, 2 * group + 1);
  for (int32_t i = 0; i < kUiWindows; ++i) {
    const UiWindow window = ui_windows(rdram, i);
    // Setting the disabled bit on a free window would make its flags nonzero and give it a place
    // in the draw order.
    if ((window.flags() & WINDOW_FLAG_IN_USE) == 0)
      continue;
    if (i >= first && i <= last)
      window.flags() = static_cast<uint8_t>(window.flags() & ~WINDOW_FLAG_DISABLED);
    else
      window.flags() = static_cast<uint8_t>(window.flags() | WINDOW_FLAG_DISABLED);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80147EC4, windows_select_group)

void windows_setup_from_table(guest::Rdram rdram, guest::addr_t desc, int32_t count) {
  for (int32_t n = 0; n < count; ++n) {
    // Entries are handled in table order, so a parent has to come before its children.
    const WindowSetupDesc d(rdram, desc + WindowSetupDesc::kSize * static_cast<uint32_t>(n));
    const int32_t index = d.index();
    call::window_setup(rdram, index, d.x(), d.y(), d.width(), d.height(), d.priority(), d.draw_fn(), d.draw_arg(),
                       d.parent());
    if (d.style() != WindowSetupDesc::kKeepStyle)
      data::window_styles(rdram, index) = d.style();
    // Must follow window_setup, which sets the in-use bit this call requires and clears the old
    // update. An update of 0 then matches the current one, and nothing is queued.
    call::window_queue_update_fn(rdram, index, static_cast<int32_t>(d.update()));
    const UiWindow w = ui_windows(rdram, index);
    // Added last, because window_setup overwrites the flags.
    w.flags() = static_cast<uint8_t>(w.flags() | d.extra_flags());
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80147F30, windows_setup_from_table)

}  // namespace game

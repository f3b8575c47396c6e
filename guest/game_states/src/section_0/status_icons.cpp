// The status icons over battle actors: four stacked groups that each show one kind of
// status and fade when it ends, and six single icons; updated and drawn as the
// callbacks of one UI task slot.

#include <array>

#include "boot_core/camera.h"
#include "boot_core/heap.h"
#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "data/game_states.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_states/ui_tasks.h"
#include "guest/data.h"
#include "guest/frame.h"
#include "npc_fatal.h"
#include "recomp/main_section.h"

namespace game {

namespace {

// Fallback script, for the main and the ending phase alike, when a group's table has no row for
// the kind asked for.
GUEST_DATA(guest::kMainSection, 0x800804F0, kDefaultIconScript, guest::addr_t)
constexpr uint32_t kHudHidden = 0x2;
// Set on each element made here, since place_element draws them through the batched call.
constexpr uint32_t kHudBatched = 0x80;
// Tested in the first word of an element's record to learn that a single icon's end script has run
// out.
constexpr uint32_t kHudScriptEnded = 0x4;

// A pair of HUD scripts for one status kind: main runs while the status lasts, and end is put on
// the same element once it is over.
struct KindScripts {
  uint8_t kind;
  guest::addr_t main, end;
};
// Kind 3 has one address for both phases, so only the fade count, not another script, ends its
// display.
constexpr KindScripts kGroupAScripts[] = {
    {3, 0x801062A0, 0x801062A0}, {4, 0x80105900, 0x80105AA0}, {5, 0x8010551C, 0x8010574C}, {6, 0x80104CC4, 0x80104E64},
    {7, 0x80105FA8, 0x80106148}, {8, 0x80106610, 0x801067B0}, {9, 0x80105C54, 0x80105DF4}, {10, 0x80106964, 0x80106B04},
};
constexpr KindScripts kGroupBScripts[] = {{11, 0x801050A8, 0x801052D8}};
constexpr KindScripts kGroupCScripts[] = {{14, 0x80106CD8, 0x80106E98}};
// Updates counted after the switch to the end script. For group 0, the timer is set to 10, the
// next ten updates bring it to 0 and the one after those destroys the element.
constexpr uint8_t kGroupFadeFrames[kStatusIconGroups] = {10, 20, 20, 20};

// A group's script for a kind (group d has one pair whatever its byte holds).
guest::addr_t group_script(int32_t group, uint8_t kind, bool end) {
  // Group 3 must be caught before the table choice below, which would otherwise hand it group 2's
  // table.
  if (group == 3)
    return end ? 0x8010645C : 0x801062DC;
  const std::span<const KindScripts> table = group == 0   ? std::span<const KindScripts>(kGroupAScripts)
                                             : group == 1 ? std::span<const KindScripts>(kGroupBScripts)
                                                          : std::span<const KindScripts>(kGroupCScripts);
  for (const KindScripts& row : table) {
    if (row.kind == kind)
      return end ? row.end : row.main;
  }
  return data::kDefaultIconScript;
}

struct SingleScripts {
  guest::addr_t main, end;  // end 0: freed at once
};
// Only the first two rows have an end script, and the loops over ending singles stop at two to
// match. An end script given to a later row would start an ending that no update finishes.
constexpr SingleScripts kSingleScripts[kStatusIconSingles] = {
    {0x8010701C, 0x8010717C}, {0x80107314, 0x80107474}, {0x801075E0, 0},
    {0x8010760C, 0},          {0x801089C4, 0},          {0x80108A14, 0},
};
// Added to the screen y after projection, so the distance to the camera does not scale it.
constexpr int32_t kSingleDrawOffsetY[kStatusIconSingles] = {-12, -12, -12, -15, -16, -16};

// Goes through the table pointer that status_icons_init stores, so nothing here may run before
// that.
StatusIconRecord icon(guest::Rdram rdram, int32_t index) { return status_icon_table(rdram).at(index); }

// A new element starts hidden because it has no position yet; the render pass takes the flag off
// when it places the element.
int32_t new_element(guest::Rdram rdram, guest::addr_t script) {
  const int32_t element = call::hud_element_alloc(rdram, script);
  call::hud_element_add_flags(rdram, element, kHudHidden);
  call::hud_element_add_flags(rdram, element, kHudBatched);
  return element;
}

void show_group(guest::Rdram rdram, int32_t index, int32_t group, uint8_t kind);
// Moves a group's shown icon over to its ending fields, leaving the main fields free for another
// kind. It makes no HUD call itself: ending_state 1 asks the next update to switch the script.
void end_group(guest::Rdram rdram, int32_t index, int32_t group) {
  const StatusIconGroup g = icon(rdram, index).group(group);
  // A group has fields for just one ending icon, so a call during a fade changes nothing, as does
  // a call with no icon shown.
  if (g.kind() == 0 || g.ending_kind() != 0)
    return;
  // The kind has to be copied before it is cleared below, because the update picks the end script
  // by ending_kind.
  g.ending_kind() = g.kind();
  g.ending_state() = 1;
  g.kind() = 0;
  g.main_state() = 0;
  // Only a starting value: the update replaces it with the group's entry in kGroupFadeFrames when
  // it moves ending_state from 1 to 2.
  g.fade_timer() = 10;
  // The handle passes to the ending side. The old value also stays in element(), but main_state 0
  // keeps the render pass from using it until the update stores a new one.
  g.ending_element() = g.element();
}
// Shows a kind in a group. With kind 4 shown and 7 asked for, 4 becomes the ending icon and 7 gets
// main_state 1, so the next update creates its element and the two are drawn together until 4 has
// faded.
void show_group(guest::Rdram rdram, int32_t index, int32_t group, uint8_t kind) {
  const StatusIconRecord r = icon(rdram, index);
  r.flags() &= ~status_icon_group_hide_bit(group);
  const StatusIconGroup g = r.group(group);
  // Asking again for the kind already shown only clears the hide bit, so its script is not
  // restarted.
  if (g.kind() != kind) {
    end_group(rdram, index, group);
    g.kind() = kind;
    g.main_state() = 1;
  }
}
// Only sets a bit: the group keeps its kind and its element, and a later show of the same kind
// brings the icon back.
void hide_group(guest::Rdram rdram, int32_t index, int32_t group) {
  icon(rdram, index).flags() |= status_icon_group_hide_bit(group);
}

// Unlike a group, a single icon gets its element at once instead of in the next update.
void show_single(guest::Rdram rdram, int32_t index, int32_t single) {
  const StatusIconRecord r = icon(rdram, index);
  r.flags() &= ~status_icon_single_hide_bit(single);
  const StatusIconSingle s = r.single(single);
  // The hide bit is already cleared above, so a repeated show reveals a hidden icon without
  // allocating a second element.
  if (s.active() != 0)
    return;
  s.active() = 1;
  s.element() = new_element(rdram, kSingleScripts[single].main);
}
// Ends a single icon in one of two ways: with an end script the element lives on in the ending
// field until the update sees the script finish, without one it is destroyed here.
void end_single(guest::Rdram rdram, int32_t index, int32_t single) {
  const StatusIconRecord r = icon(rdram, index);
  const StatusIconSingle s = r.single(single);
  if (s.active() == 0)
    return;
  // Cleared in both cases, so the render pass stops using the main handle, and a new show can
  // allocate another element while the old one plays its end script.
  s.active() = 0;
  if (kSingleScripts[single].end != 0) {
    s.ending() = 1;
    r.single_ending_element(single) = s.element();
    call::hud_element_change_script(rdram, s.element().get(), kSingleScripts[single].end);
  } else {
    call::hud_element_destroy(rdram, s.element().get());
  }
}
void hide_single(guest::Rdram rdram, int32_t index, int32_t single) {
  icon(rdram, index).flags() |= status_icon_single_hide_bit(single);
}

// Projects a world point through the current camera and places the element there.
void place_element(guest::Rdram rdram, int32_t element, float x, float y, float z, int32_t dx, int32_t dy) {
  // The projection writes its results through guest addresses, so they need space in guest memory
  // instead of C++ locals.
  guest::Frame frame(rdram);
  const guest::addr_t sx = frame.bytes(4), sy = frame.bytes(4), sz = frame.bytes(4);
  call::project_to_screen(rdram, data::current_camera_id(rdram), x, y, z, sx, sy, sz);
  // The offsets are added after projection and are therefore in screen units.
  call::hud_element_set_screen_pos(rdram, element, guest::load<int32_t>(rdram, sx) + dx,
                                   guest::load<int32_t>(rdram, sy) + dy);
  call::hud_element_draw_batched(rdram, element);
}

// Draws a group's element beside the actor, in the row given by slot. The sideways shift is made
// in world space at right angles to the camera's yaw, so the icon keeps to the same side on screen
// as the camera turns.
void place_group(guest::Rdram rdram, StatusIconRecord r, int32_t group, int32_t slot, int32_t element) {
  const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
  guest::Frame frame(rdram);
  const guest::addr_t x = frame.bytes(4), z = frame.bytes(4);
  guest::store<float>(rdram, x, r.x());
  guest::store<float>(rdram, z, r.z());
  // Closes the gaps left by groups that are not drawn. Heights are stored as oy + 17 * group, so
  // group 2 in slot 0 gets oy + 34 - 34 = oy, and group 3 in slot 1 gets oy + 51 - 34 = oy + 17.
  // The 17 must match the step in status_icon_set_position.
  const float y = r.y() + static_cast<float>(r.group_height(group)) - static_cast<float>(17 * (group - slot));
  const float heading = call::wrap_angle_360(rdram, camera.yaw() + 90.0f);
  // Changes x and z in place, which is why they were copied to the frame: the record keeps the
  // actor's own position.
  call::move_point_by_heading(rdram, x, z, static_cast<float>(r.group_side(group)), heading);
  // Needed for a new element, which starts hidden, and for one that an earlier frame hid.
  call::hud_element_remove_flags(rdram, element, kHudHidden);
  place_element(rdram, element, guest::load<float>(rdram, x), y, guest::load<float>(rdram, z), -8, -8);
}

// Display state shared by all the icons, sent once per frame ahead of them. Scissor limits are in
// quarter pixels, so drawing is clipped to x 12 to 308 and y 20 to 220.
constexpr gbi::Command kIconRenderState[] = {
    gbi::set_scissor({0, 12 * 4, 20 * 4, 308 * 4, 220 * 4}),
    gbi::pipe_sync(),
    gbi::set_cycle_type(gbi::CycleType::OneCycle),
    gbi::set_texture_perspective(false),
    gbi::set_other_mode_h(gbi::kTextureLod, 0),
    gbi::set_other_mode_h(gbi::kTextureDetail, 0),
    gbi::set_other_mode_h(gbi::kTextureConvert, gbi::kTextureConvert.value(6)),  // filter without conversion
    gbi::set_other_mode_h(gbi::kCombineKey, 0),
    gbi::set_other_mode_l(gbi::kAlphaCompare, 0),
    gbi::set_other_mode_h(gbi::kColorDither, gbi::kColorDither.value(3)),  // colour dither off
    gbi::set_other_mode_h(gbi::kAlphaDither, gbi::kAlphaDither.value(3)),  // alpha dither off
    gbi::texture({0, 0, 1, 0xFFFF, 0xFFFF}),
};

}  // namespace

void status_icons_init(guest::Rdram rdram) {
  const UiTaskSlot slot = call::ui_task_alloc(rdram);
  // With no free task slot there is no table either, and the table pointer is left as it was.
  if (!slot)
    return;
  // ui_task_alloc sets only in_use, so a callback word left by the slot's last user would still be
  // called. Every callback is therefore written here, the absent one as 0.
  slot.cleared_00() = 0;
  slot.draw_world() = 0;
  slot.update() = call::update_all_status_icons.address;
  slot.draw_ui() = call::render_status_icon_hud.address;
  const guest::addr_t table = call::general_heap_alloc(rdram, StatusIconRecord::kSize * kStatusIconRecords);
  if (table == 0)
    stop_npc_thread(rdram, "no heap block for the status icons");
  // Storing the table as the slot's block gives the slot ownership: ui_task_free and
  // ui_tasks_clear release it.
  slot.block() = table;
  status_icon_table.pointer(rdram) = table;
  // Zero flags mark a record as free. The other fields can wait, as status_icon_create resets them
  // when it hands a record out.
  for (int32_t i = 0; i < kStatusIconRecords; ++i)
    icon(rdram, i).flags() = 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x80045FB4, status_icons_init)

void update_all_status_icons(guest::Rdram rdram, UiTaskSlot) {
  for (int32_t i = 0; i < kStatusIconRecords; ++i) {
    const StatusIconRecord r = icon(rdram, i);
    if (r.flags() == 0)
      continue;
    for (int32_t k = 0; k < kStatusIconGroups; ++k) {
      const StatusIconGroup g = r.group(k);
      // Carries out what show_group asked for. State 2 is set only once the element exists, and
      // the render pass draws no other state.
      if (g.main_state() == 1) {
        g.element() = new_element(rdram, group_script(k, g.kind(), false));
        g.main_state() = 2;
      }
      // Each update takes one step of the ending: first the script switch, then the countdown,
      // then the release.
      if (g.ending_state() == 1) {
        call::hud_element_change_script(rdram, g.ending_element().get(), group_script(k, g.ending_kind(), true));
        g.fade_timer() = kGroupFadeFrames[k];
        g.ending_state() = 2;
      } else if (g.ending_state() == 2) {
        if (g.fade_timer() != 0) {
          g.fade_timer() -= 1;
        } else {
          g.ending_kind() = 0;
          call::hud_element_destroy(rdram, g.ending_element().get());
          g.ending_state() = 0;
        }
      }
    }
    // Only singles 0 and 1 have end scripts, so only they can be ending.
    for (int32_t s = 0; s < 2; ++s) {
      const StatusIconSingle single = r.single(s);
      if (single.ending() != 1)
        continue;
      // An element without a record (its table gone) counts as ended.
      const guest::addr_t element = call::hud_element_get_record(rdram, r.single_ending_element(s).get());
      if (element == 0 || (guest::load<uint32_t>(rdram, element) & kHudScriptEnded) != 0) {
        call::hud_element_destroy(rdram, r.single_ending_element(s).get());
        single.ending() = 0;
      }
    }
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80046030, update_all_status_icons)

void render_status_icon_hud(guest::Rdram rdram, UiTaskSlot) {
  gfx_append(rdram, kIconRenderState);
  const bool in_battle = game_status(rdram).in_battle() == 1;
  for (int32_t i = 0; i < kStatusIconRecords; ++i) {
    const StatusIconRecord r = icon(rdram, i);
    const uint32_t flags = r.flags();
    if (flags == 0)
      continue;
    // During battle, records created outside it are left undrawn; outside battle this test holds
    // nothing back.
    const bool drawable = !(in_battle && (flags & kStatusIconInBattle) == 0);
    // Rows filled so far for this record. It is passed as the slot, so the visible groups stack
    // without gaps.
    int32_t drawn = 0;
    for (int32_t k = 0; k < kStatusIconGroups; ++k) {
      const StatusIconGroup g = r.group(k);
      bool main_drawn = false;
      if (g.main_state() == 2) {
        if ((flags & status_icon_group_hide_bit(k)) != 0) {
          // A hidden group takes no row, so the groups after it move down.
          call::hud_element_add_flags(rdram, g.element().get(), kHudHidden);
        } else if (drawable) {
          place_group(rdram, r, k, drawn, g.element());
          drawn += 1;
          main_drawn = true;
        }
      }
      if (g.ending_state() == 2 && drawable) {
        // When groups 0 to k all have their main icon drawn, the count is already k + 1, and the
        // minimum brings it back to k. For group 0 that is min(0, 1) = 0, so the fading icon lies
        // on the row of the new one.
        place_group(rdram, r, k, std::min(k, drawn), g.ending_element());
        // A group adds at most one row: its ending icon counts only if its main icon did not.
        if (!main_drawn)
          drawn += 1;
      }
    }
    for (int32_t s = 0; s < kStatusIconSingles; ++s) {
      const StatusIconSingle single = r.single(s);
      // The singles share one world height, set by status_icon_set_single_offset; only the screen
      // offset differs between them.
      const float y = r.y() + static_cast<float>(r.single_height());
      if (single.active() != 0) {
        if ((flags & status_icon_single_hide_bit(s)) != 0) {
          call::hud_element_add_flags(rdram, single.element().get(), kHudHidden);
        } else if (drawable) {
          call::hud_element_remove_flags(rdram, single.element().get(), kHudHidden);
          place_element(rdram, single.element(), r.x(), y, r.z(), 2, kSingleDrawOffsetY[s]);
        }
      }
      if (s < 2 && single.ending() != 0)
        place_element(rdram, r.single_ending_element(s), r.x(), y, r.z(), 2, kSingleDrawOffsetY[s]);
    }
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x800465E0, render_status_icon_hud)

int32_t status_icon_create(guest::Rdram rdram) {
  // Hands out the first free record. The returned index is what the other status icon calls take.
  for (int32_t i = 0; i < kStatusIconRecords; ++i) {
    const StatusIconRecord r = icon(rdram, i);
    if (r.flags() != 0)
      continue;
    // The battle bit is decided here once, and the render pass later tests it against the current
    // battle state.
    r.flags() = game_status(rdram).in_battle() != 0 ? kStatusIconInUse | kStatusIconInBattle : kStatusIconInUse;
    for (uint32_t offset = 0x04; offset <= 0x2C; offset += 4)
      r.field<uint32_t>(offset) = 0;
    // The states must be zero before the first update, or values left by an earlier user would be
    // taken for requests and stale element handles.
    for (int32_t k = 0; k < kStatusIconGroups; ++k) {
      r.group(k).kind() = 0;
      r.group(k).ending_kind() = 0;
      r.group(k).main_state() = 0;
      r.group(k).ending_state() = 0;
    }
    for (int32_t s = 0; s < kStatusIconSingles; ++s) {
      r.single(s).active() = 0;
      if (s < 2)
        r.single(s).ending() = 0;
    }
    return i;
  }
  // Running out of records is fatal, so a caller never gets an index that stands for failure.
  stop_npc_thread(rdram, "all %d status icons are in use", kStatusIconRecords);
}
GUEST_FUNCTION(guest::kMainSection, 0x80047608, status_icon_create)

void status_icon_remove(guest::Rdram rdram, int32_t index) {
  for (int32_t k = 0; k < kStatusIconGroups; ++k)
    end_group(rdram, index, k);
  for (int32_t s = 0; s < kStatusIconSingles; ++s)
    end_single(rdram, index, s);
  // Clearing the whole word drops the hide bits too and lets status_icon_create give the record
  // out again.
  icon(rdram, index).flags() = 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x800476F4, status_icon_remove)

void status_icon_set_position(guest::Rdram rdram, int32_t index, float x, float y, float z, int32_t, int32_t,
                              int32_t ox, int32_t oy) {
  // Stores a world position, projected anew at each draw. Camera movement is thus followed by
  // itself, but a moving actor needs another call.
  const StatusIconRecord r = icon(rdram, index);
  r.x() = x;
  r.y() = y;
  r.z() = z;
  for (int32_t k = 0; k < kStatusIconGroups; ++k) {
    r.group_side(k) = ox + 17;
    // Gives each group a fixed row: oy, oy + 17, oy + 34 and oy + 51. place_group lowers an icon
    // from there when groups below it are empty.
    r.group_height(k) = oy + 17 * k;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8004778C, status_icon_set_position)

void status_icon_set_single_offset(guest::Rdram rdram, int32_t index, int32_t h, int32_t v) {
  icon(rdram, index).single_height() = h;
  icon(rdram, index).single_second() = v;
}
GUEST_FUNCTION(guest::kMainSection, 0x800477F4, status_icon_set_single_offset)

// The show, hide and end operations of each group and single icon, at their addresses.
#define STATUS_ICON_GROUP(letter, group)                                                                       \
  void status_icon_show_group_##letter(guest::Rdram rdram, int32_t index, uint8_t kind) {                      \
    show_group(rdram, index, group, kind);                                                                     \
  }                                                                                                            \
  void status_icon_hide_group_##letter(guest::Rdram rdram, int32_t index) { hide_group(rdram, index, group); } \
  void status_icon_end_group_##letter(guest::Rdram rdram, int32_t index) { end_group(rdram, index, group); }

STATUS_ICON_GROUP(a, 0)
GUEST_FUNCTION(guest::kMainSection, 0x80047820, status_icon_show_group_a)
GUEST_FUNCTION(guest::kMainSection, 0x800478F8, status_icon_hide_group_a)
GUEST_FUNCTION(guest::kMainSection, 0x80047898, status_icon_end_group_a)
STATUS_ICON_GROUP(b, 1)
GUEST_FUNCTION(guest::kMainSection, 0x80047928, status_icon_show_group_b)
GUEST_FUNCTION(guest::kMainSection, 0x80047A00, status_icon_hide_group_b)
GUEST_FUNCTION(guest::kMainSection, 0x800479A0, status_icon_end_group_b)
STATUS_ICON_GROUP(c, 2)
GUEST_FUNCTION(guest::kMainSection, 0x80047A30, status_icon_show_group_c)
GUEST_FUNCTION(guest::kMainSection, 0x80047B08, status_icon_hide_group_c)
GUEST_FUNCTION(guest::kMainSection, 0x80047AA8, status_icon_end_group_c)

// Group d shows no kind of its own: its byte is 1 while shown.
void status_icon_show_group_d(guest::Rdram rdram, int32_t index) {
  const StatusIconRecord r = icon(rdram, index);
  r.flags() &= ~status_icon_group_hide_bit(3);
  // With a single script pair there is no other kind to fade out, so this does not call end_group
  // as show_group does.
  if (r.group(3).kind() == 0) {
    r.group(3).kind() = 1;
    r.group(3).main_state() = 1;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80047B38, status_icon_show_group_d)
void status_icon_hide_group_d(guest::Rdram rdram, int32_t index) { hide_group(rdram, index, 3); }
GUEST_FUNCTION(guest::kMainSection, 0x80047BE4, status_icon_hide_group_d)
void status_icon_end_group_d(guest::Rdram rdram, int32_t index) { end_group(rdram, index, 3); }
GUEST_FUNCTION(guest::kMainSection, 0x80047B84, status_icon_end_group_d)

#define STATUS_ICON_SINGLE(letter, single)                                                                       \
  void status_icon_show_group_##letter(guest::Rdram rdram, int32_t index) { show_single(rdram, index, single); } \
  void status_icon_end_group_##letter(guest::Rdram rdram, int32_t index) { end_single(rdram, index, single); }   \
  void status_icon_hide_group_##letter(guest::Rdram rdram, int32_t index) { hide_single(rdram, index, single); }

STATUS_ICON_SINGLE(e, 0)
GUEST_FUNCTION(guest::kMainSection, 0x80047C14, status_icon_show_group_e)
GUEST_FUNCTION(guest::kMainSection, 0x80047CA4, status_icon_end_group_e)
GUEST_FUNCTION(guest::kMainSection, 0x80047D00, status_icon_hide_group_e)
STATUS_ICON_SINGLE(f, 1)
GUEST_FUNCTION(guest::kMainSection, 0x80047D30, status_icon_show_group_f)
GUEST_FUNCTION(guest::kMainSection, 0x80047DC0, status_icon_end_group_f)
GUEST_FUNCTION(guest::kMainSection, 0x80047E1C, status_icon_hide_group_f)
STATUS_ICON_SINGLE(g, 2)
GUEST_FUNCTION(guest::kMainSection, 0x80047E4C, status_icon_show_group_g)
GUEST_FUNCTION(guest::kMainSection, 0x80047EDC, status_icon_end_group_g)
GUEST_FUNCTION(guest::kMainSection, 0x80047F28, status_icon_hide_group_g)
STATUS_ICON_SINGLE(h, 3)
GUEST_FUNCTION(guest::kMainSection, 0x80047F58, status_icon_show_group_h)
GUEST_FUNCTION(guest::kMainSection, 0x80047FE8, status_icon_end_group_h)
GUEST_FUNCTION(guest::kMainSection, 0x80048034, status_icon_hide_group_h)
STATUS_ICON_SINGLE(i, 4)
GUEST_FUNCTION(guest::kMainSection, 0x80048064, status_icon_show_group_i)
GUEST_FUNCTION(guest::kMainSection, 0x800480F4, status_icon_end_group_i)
GUEST_FUNCTION(guest::kMainSection, 0x80048140, status_icon_hide_group_i)
STATUS_ICON_SINGLE(j, 5)
GUEST_FUNCTION(guest::kMainSection, 0x80048170, status_icon_show_group_j)
GUEST_FUNCTION(guest::kMainSection, 0x80048200, status_icon_end_group_j)
GUEST_FUNCTION(guest::kMainSection, 0x8004824C, status_icon_hide_group_j)

}  // namespace game

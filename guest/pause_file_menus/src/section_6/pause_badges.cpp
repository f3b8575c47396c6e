// The badge list: the equipped badges' cost, the list sort with a comparison called
// through the lookup, the badges' order, the list built for a kind, its layout and
// scrolling, equipping and unequipping, one cost pip, and the page's init and clean-up.

#include <array>
#include <vector>

#include "calls/hud_sprites.h"
#include "calls/pause_file_menus.h"
#include "calls/player_data.h"
#include "game_data/display_list.h"
#include "game_data/item_table.h"
#include "game_data/move_table.h"
#include "pause_list.h"

namespace game {

namespace pause_badge_list_rules {

// Distance in x from one column to the next: column 0 starts at 0, column 1 at 141.
constexpr int32_t kBadgePitch = 141;
// The largest 16-bit key, so that empty slots sort behind the badges; counting the leading badges
// relies on it.
constexpr int16_t kEmptyKey = 0x7FFF;

// The cost is not in the item record itself: the item names a move, and that move's record holds
// the BP cost.
int32_t badge_cost(guest::Rdram rdram, int16_t id) {
  return move_table(rdram, item_record(rdram, id).move_id()).bp_cost();
}
int16_t sort_key(guest::Rdram rdram, int16_t id) { return id == 0 ? kEmptyKey : item_record(rdram, id).sort_key(); }

// Sorts `count` slots from `first` by the badges' order and counts the leading badges.
int32_t sort_slots(guest::Rdram rdram, guest::addr_t first, int32_t count) {
  // The comparison goes in as a guest address, since the sort calls it through a pointer into
  // guest memory.
  call::pause_sort_item_list(rdram, first, static_cast<uint32_t>(count), call::pause_badges_compare.address);
  int32_t n = 0;
  // With the zeros sorted to the end, the first one marks the number of badges; the bound on n
  // covers a list with no empty slot.
  while (n < count && guest::load<int16_t>(rdram, first + 2 * static_cast<guest::addr_t>(n)) != 0)
    ++n;
  return n;
}

}  // namespace pause_badge_list_rules

// Adds up all slots and skips the zeros, so the sum is right whether or not the equipped list is
// sorted or has gaps.
int32_t pause_get_equipped_bp_cost(guest::Rdram rdram) {
  const PlayerStatsRecord stats = player_stats(rdram);
  int32_t sum = 0;
  for (int32_t slot = 0; slot < kEquippedBadgeSlots; ++slot)
    if (const int16_t id = stats.equipped_badges(slot); id != 0)
      sum += pause_badge_list_rules::badge_cost(rdram, id);
  return sum;
}
GUEST_FUNCTION(kPauseMenuSection, 0x802447F4, pause_get_equipped_bp_cost)

void pause_sort_item_list(guest::Rdram rdram, guest::addr_t ids, uint32_t count, guest::addr_t compare) {
  const auto at = [&](uint32_t i) { return ids + 2 * i; };
  const auto swap = [&](uint32_t a, uint32_t b) {
    const int16_t t = guest::load<int16_t>(rdram, at(a));
    guest::store<int16_t>(rdram, at(a), guest::load<int16_t>(rdram, at(b)));
    guest::store<int16_t>(rdram, at(b), t);
  };
  // Only a strictly positive result counts as out of order, so equal entries, such as two empty
  // slots, are not swapped and the inner loop stops at them.
  const auto after = [&](uint32_t a, uint32_t b) {
    return guest::call_pointer<int32_t(guest::addr_t, guest::addr_t)>(rdram, compare, at(a), at(b)) > 0;
  };
  if (count < 2)
    return;
  if (count == 2) {
    if (after(0, 1))
      swap(0, 1);
    return;
  }
  // Grows the gap through 3, 7, 15 and so on until it is no less than the count; the sort then
  // starts from half of it. For 10 entries it reaches 15, and the passes use gaps 7, 3 and 1.
  uint32_t gap = 3;
  if (count > 3)
    while (gap < count)
      gap = 2 * gap + 1;
  // A Shell sort: each pass is an insertion sort over entries `gap` apart, and the last one, with
  // gap 1, leaves the whole list in order. j is signed and wider than the index so that stepping
  // below 0 ends the loop instead of wrapping.
  for (gap /= 2; gap > 0; gap /= 2)
    for (uint32_t i = gap; i < count; ++i)
      for (int64_t j = static_cast<int64_t>(i) - gap;
           j >= 0 && after(static_cast<uint32_t>(j), static_cast<uint32_t>(j) + gap); j -= gap)
        swap(static_cast<uint32_t>(j), static_cast<uint32_t>(j) + gap);
}
GUEST_FUNCTION(kPauseMenuSection, 0x80244A4C, pause_sort_item_list)

int32_t pause_badges_compare(guest::Rdram rdram, guest::addr_t a, guest::addr_t b) {
  const int16_t ka = pause_badge_list_rules::sort_key(rdram, guest::load<int16_t>(rdram, a));
  const int16_t kb = pause_badge_list_rules::sort_key(rdram, guest::load<int16_t>(rdram, b));
  return ka == kb ? 0 : ka < kb ? -1 : 1;
}
GUEST_FUNCTION(kPauseMenuSection, 0x80246FE0, pause_badges_compare)

int32_t pause_badges_sort_owned(guest::Rdram rdram) {
  // Reorders the player's own badge array in place, not a copy, and returns how many badges it
  // holds.
  return pause_badge_list_rules::sort_slots(rdram, player_stats(rdram).badges(0).address(), kBadgeSlots);
}
GUEST_FUNCTION(kPauseMenuSection, 0x80247054, pause_badges_sort_owned)

int32_t pause_badges_sort_equipped(guest::Rdram rdram) {
  return pause_badge_list_rules::sort_slots(rdram, player_stats(rdram).equipped_badges(0).address(),
                                            kEquippedBadgeSlots);
}
GUEST_FUNCTION(kPauseMenuSection, 0x802470B0, pause_badges_sort_equipped)

int32_t pause_badges_get_pos_x(guest::Rdram rdram, int32_t section, int32_t index) {
  return pause_list::col_of(index, pause_badge_sections(rdram, section).columns()) *
         pause_badge_list_rules::kBadgePitch;
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024710C, pause_badges_get_pos_x)

int32_t pause_badges_entry_y(guest::Rdram rdram, int32_t section, int32_t index) {
  return pause_list::entry_y(pause_badge_sections(rdram, section), index, section);
}
GUEST_FUNCTION(kPauseMenuSection, 0x80247168, pause_badges_entry_y)

int32_t pause_badges_entry_col(guest::Rdram rdram, int32_t section, int32_t index) {
  return pause_list::col_of(index, pause_badge_sections(rdram, section).columns());
}
GUEST_FUNCTION(kPauseMenuSection, 0x802471D8, pause_badges_entry_col)

int32_t pause_badges_entry_row(guest::Rdram rdram, int32_t section, int32_t index) {
  const ListSection s = pause_badge_sections(rdram, section);
  // Rows are numbered through the whole list, so the section's first row is added to the row
  // within the section.
  return s.first_row() + pause_list::row_of(index, s.columns());
}
GUEST_FUNCTION(kPauseMenuSection, 0x80247220, pause_badges_entry_row)

int32_t pause_badges_is_row_visible(guest::Rdram rdram, int32_t y) {
  // The range reaches 32 above the scroll position, which keeps a row that is partly scrolled out
  // at the top. At scroll 100, y from 68 to 227 counts as visible.
  const int32_t scroll = data::pause_badge_scroll_pos(rdram);
  return y >= scroll - 32 && y < scroll + 128 ? 1 : 0;
}
GUEST_FUNCTION(kPauseMenuSection, 0x80247270, pause_badges_is_row_visible)

int32_t pause_badges_view_y(guest::Rdram rdram, int32_t y) { return y - data::pause_badge_scroll_pos(rdram); }
GUEST_FUNCTION(kPauseMenuSection, 0x80247298, pause_badges_view_y)

int32_t pause_badges_pos_identity(guest::Rdram, int32_t value) { return value; }
GUEST_FUNCTION(kPauseMenuSection, 0x802472A8, pause_badges_pos_identity)

int32_t pause_badges_try_unequip(guest::Rdram rdram, int16_t id) {
  if (id == kListFiller)
    return 0;
  const PlayerStatsRecord stats = player_stats(rdram);
  for (int32_t i = 0; i < kEquippedBadgeSlots; ++i) {
    if (stats.equipped_badges(i) != id)
      continue;
    // Moves the later badges down one slot, so the order stays and no gap is left: 5, 7, 9 without
    // 7 becomes 5, 9, 0.
    for (int32_t k = i; k < kEquippedBadgeSlots - 1; ++k)
      stats.equipped_badges(k) = stats.equipped_badges(k + 1).get();
    stats.equipped_badges(kEquippedBadgeSlots - 1) = 0;
    // Slot i now holds the badge that followed. A zero there means the removed one was the last in
    // the list, reported as 2; otherwise the result is 1.
    return stats.equipped_badges(i) == 0 ? 2 : 1;
  }
  // The badge was not equipped: 2 if the first slot is empty, else 0.
  return stats.equipped_badges(0) == 0 ? 2 : 0;
}
GUEST_FUNCTION(kPauseMenuSection, 0x802472B0, pause_badges_try_unequip)

int32_t pause_badges_try_equip(guest::Rdram rdram, int16_t id) {
  // Empty slots and the list's marker values are not badges and must not reach the item table
  // lookup below.
  if (id == 0 || id == kListNoEntry || id == kListFiller)
    return kEquipRefused;
  const PlayerStatsRecord stats = player_stats(rdram);
  // Runs before the cost check, so a badge already worn is reported as such even when no BP is
  // left.
  for (int32_t i = 0; i < kEquippedBadgeSlots; ++i)
    if (stats.equipped_badges(i) == id)
      return kEquipAlready;
  // Spending exactly the maximum is allowed: with 5 of 6 BP in use, a badge costing 1 fits and one
  // costing 2 is refused.
  if (call::pause_get_equipped_bp_cost(rdram) + pause_badge_list_rules::badge_cost(rdram, id) > stats.max_bp())
    return kEquipRefused;
  // Takes the first empty slot; the list is put in order only when the equipped list is next built
  // or sorted.
  for (int32_t i = 0; i < kEquippedBadgeSlots; ++i)
    if (stats.equipped_badges(i) == 0) {
      stats.equipped_badges(i) = id;
      return kEquipDone;
    }
  return kEquipNoSlot;
}
GUEST_FUNCTION(kPauseMenuSection, 0x80247338, pause_badges_try_equip)

void pause_badges_draw_bp_pip(guest::Rdram rdram, int32_t variant, int32_t x, int32_t y) {
  // The pip images lie one above the other, 8 texels each. As t is in 10.5, 256 is 8 texels down:
  // variant 1 takes the first image, 0 the second and any other value the third.
  const int32_t t = variant == 1 ? 0 : variant == 0 ? 256 : 512;
  call::pause_draw_texrect(rdram, 4 * x, 4 * y, 4 * (x + 8), 4 * (y + 8), 0, 0, t, 0x400, 0x400);
}
GUEST_FUNCTION(kPauseMenuSection, 0x80247458, pause_badges_draw_bp_pip)

void pause_badges_build_list(guest::Rdram rdram, int32_t kind) {
  const PlayerStatsRecord stats = player_stats(rdram);
  std::vector<int16_t> ids;
  // Any kind but 0 lists the equipped badges, sorted here first. Kind 0 lists the owned ones in
  // their stored order, which the page's init has sorted.
  if (kind != 0) {
    call::pause_badges_sort_equipped(rdram);
    for (int32_t i = 0; i < kEquippedBadgeSlots; ++i)
      if (const int16_t id = stats.equipped_badges(i); id != 0)
        ids.push_back(id);
  } else {
    for (int32_t i = 0; i < kBadgeSlots; ++i) {
      const int16_t id = stats.badges(i);
      // An id past the last listed badge ends the scan; the slots after it are not looked at.
      if (id > kLastListedBadge)
        break;
      if (id != 0)
        ids.push_back(id);
    }
  }
  pause_list::fill(rdram, pause_list::kBadges, ids);
  // Position and target both start at the first entry, so a newly built list appears at its top
  // without easing there.
  data::pause_badge_scroll_pos(rdram) = data::pause_badge_scroll_target(rdram) = call::pause_badges_entry_y(rdram, 0, 0);
}
GUEST_FUNCTION(kPauseMenuSection, 0x80248D8C, pause_badges_build_list)

void pause_badges_init(guest::Rdram rdram, MenuPageDesc page) {
  // Must come before the list is built, because building kind 0 does not sort the owned badges.
  call::pause_badges_sort_owned(rdram);
  data::pause_badge_focus(rdram) = 0;
  data::pause_badge_kind(rdram) = 0;
  data::pause_badge_popup(rdram) = 0;
  call::pause_badges_build_list(rdram, 0);
  // With nothing to list, the page gets no HUD elements or window and is not marked enabled.
  if (data::pause_badge_list(rdram, 0) == kListNoEntry)
    return;
  for (int32_t i = 0; i < kBadgeHuds; ++i) {
    const int32_t id = call::hud_element_alloc(rdram, data::pause_badge_hud_scripts(rdram, i));
    data::pause_badge_hud_ids(rdram, i) = id;
    call::hud_element_add_flags(rdram, id, 0x80);
  }
  // The draw argument is written into the descriptor before the window is set up from it, so that
  // the draw function receives this page.
  pause_badge_window_desc(rdram).draw_arg() = page.address();
  call::windows_setup_from_table(rdram, pause_badge_window_desc.address, 1);
  page.enabled() = 1;
}
GUEST_FUNCTION(kPauseMenuSection, 0x80248FC0, pause_badges_init)

void pause_badges_update(guest::Rdram rdram, MenuPageDesc) {
  const int32_t section = data::pause_badge_section(rdram);
  // The result is a row within the current section. Multiplied by the column count it gives the
  // index of that row's first entry: row 3 of a two-column section is entry 6.
  const int32_t top = pause_list::keep_in_view(rdram, pause_list::kBadges);
  const int32_t target =
      call::pause_badges_entry_y(rdram, section, pause_badge_sections(rdram, section).columns() * top);
  data::pause_badge_scroll_target(rdram) = target;
  // Moves the position by an eased step of the remaining distance, so the list glides to the
  // target over several updates.
  data::pause_badge_scroll_pos(rdram) += call::pause_ease_step_20(rdram, target - data::pause_badge_scroll_pos(rdram));
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024961C, pause_badges_update)

void pause_badges_cleanup(guest::Rdram rdram, MenuPageDesc) {
  for (int32_t i = 0; i < kBadgeHuds; ++i)
    call::hud_element_destroy(rdram, data::pause_badge_hud_ids(rdram, i));
}

}  // namespace game

// The item list: the ids' order, the entries' layout, the list built for a kind, the
// scroll that keeps the cursor's row in view, and the page's init, input and clean-up.

#include <vector>

#include "calls/audio_engine.h"
#include "calls/hud_sprites.h"
#include "calls/pause_file_menus.h"
#include "game_data/item_table.h"
#include "pause_file_menus/pause_items.h"
#include "pause_list.h"

namespace game {

namespace pause_item_rules {

// The initialisers follow the field order of Words. Several neighbours have the same type, so two
// swapped words would still compile and mix up, for example, scroll position and target.
constexpr pause_list::Words kItems{
    data::pause_item_list.address, kItemListSize,    data::pause_item_section,    pause_item_sections,      data::pause_item_cursor,
    data::pause_item_selected,     data::pause_item_count, data::pause_item_scroll_pos, data::pause_item_scroll_target, data::pause_item_first_row};
// Pixels from one column to the next.
constexpr int32_t kItemPitch = 98;
constexpr int32_t kKindKeyItems = 0, kKindItems = 1;
enum Sound : int32_t { kSoundKind = 200, kSoundEnter = 201, kSoundBack = 202, kSoundRefused = 541 };
constexpr int32_t kTextItemsHelp = 81, kTextKeyItemsHelp = 82;

}  // namespace pause_item_rules

// Orders by the signed 16-bit id, lowest first. Equal ids give -1 and never 0; since the elements
// are bare ids, the order of two equal ones cannot be seen in the list.
int32_t pause_items_compare(guest::Rdram rdram, guest::addr_t a, guest::addr_t b) {
  return guest::load<int16_t>(rdram, a) > guest::load<int16_t>(rdram, b) ? 1 : -1;
}
GUEST_FUNCTION(kPauseMenuSection, 0x802497B0, pause_items_compare)

int32_t pause_items_get_pos_x(guest::Rdram rdram, int32_t section, int32_t index) {
  // The index counts from the section's start, not the list's. With two columns index 5 would be
  // column 1 and give 98; the sections that fill() builds have one column, so x is 0.
  return pause_list::col_of(index, pause_item_sections(rdram, section).columns()) * pause_item_rules::kItemPitch;
}
GUEST_FUNCTION(kPauseMenuSection, 0x802497D0, pause_items_get_pos_x)

int32_t pause_items_get_pos_y(guest::Rdram rdram, int32_t section, int32_t index) {
  // Also takes a section-relative index: entry 3 of section 1, whose first row is 8, lies at 11 *
  // 2 + 16 * (8 + 3) = 198.
  return pause_list::entry_y(pause_item_sections(rdram, section), index, section);
}
GUEST_FUNCTION(kPauseMenuSection, 0x80249828, pause_items_get_pos_y)

int32_t pause_items_get_column(guest::Rdram rdram, int32_t section, int32_t index) {
  return pause_list::col_of(index, pause_item_sections(rdram, section).columns());
}
GUEST_FUNCTION(kPauseMenuSection, 0x80249898, pause_items_get_column)

int32_t pause_items_get_row(guest::Rdram rdram, int32_t section, int32_t index) {
  const ListSection s = pause_item_sections(rdram, section);
  // The result is a row of the whole list, not of the section: entry 3 of section 1 is row 11. The
  // drawing compares it with the cursor's row, which is counted the same way.
  return s.first_row() + pause_list::row_of(index, s.columns());
}
GUEST_FUNCTION(kPauseMenuSection, 0x802498E0, pause_items_get_row)

int32_t pause_items_scroll_offset_y(guest::Rdram rdram, int32_t y) { return y - data::pause_item_scroll_pos(rdram); }
GUEST_FUNCTION(kPauseMenuSection, 0x80249958, pause_items_scroll_offset_y)

bool pause_items_visible(guest::Rdram rdram, int32_t y) {
  // The range reaches 32 pixels above the scroll position and eight rows of 16 below it, so a row
  // that is partly scrolled out is still drawn and the clip cuts it. At scroll 11, y from -21 to
  // 138 passes.
  const int32_t scroll = data::pause_item_scroll_pos(rdram);
  return y >= scroll - 32 && y < scroll + 128;
}

// Returns its argument unchanged; the drawing passes its column offsets through it.
int32_t pause_identity(int32_t value) { return value; }

void pause_items_build_list(guest::Rdram rdram, int32_t kind) {
  // Any kind other than the items' reads the key item slots, and the slot count is chosen by the
  // same test so that the two agree.
  const PlayerStatsRecord stats = player_stats(rdram);
  const guest::addr_t slots =
      kind == pause_item_rules::kKindItems ? stats.items(0).address() : stats.key_items(0).address();
  const int32_t count = kind == pause_item_rules::kKindItems ? kItemSlots : kKeyItemSlots;
  std::vector<int16_t> ids;
  // A slot is two bytes and 0 marks an empty one. Empty slots are skipped, so the ids become
  // contiguous while the player's own slots keep their order.
  for (int32_t i = 0; i < count; ++i)
    if (const int16_t id = guest::load<int16_t>(rdram, slots + 2 * static_cast<guest::addr_t>(i)); id != 0)
      ids.push_back(id);
  // The list must be filled before the sort, which works on the guest's copy in place. The
  // sections depend only on the count, so sorting afterwards does not upset them.
  pause_list::fill(rdram, pause_item_rules::kItems, ids);
  // With no ids the list holds just the no-entry marker and there is nothing to sort. The size
  // passed is that of the ids, which keeps the fillers out of the sort.
  if (!ids.empty())
    call::pause_sort_item_list(rdram, data::pause_item_list.address, static_cast<uint32_t>(ids.size()),
                               call::pause_items_compare.address);
  // Position and target both start at the first entry's y, 11, so a new list appears in place
  // instead of scrolling there.
  data::pause_item_scroll_pos(rdram) = data::pause_item_scroll_target(rdram) = call::pause_items_get_pos_y(rdram, 0, 0);
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024A4DC, pause_items_build_list)

void pause_items_update(guest::Rdram rdram, MenuPageDesc) {
  const int32_t section = data::pause_item_section(rdram);
  // The row returned is relative to the section. Sections from fill() have at most eight rows, for
  // which it is 0, so the view settles on the section's start.
  const int32_t top = pause_list::keep_in_view(rdram, pause_item_rules::kItems);
  // Columns times row turns the row back into a section-relative index. For section 1 with top 0
  // the target is 11 * 2 + 16 * 8 = 150.
  const int32_t target =
      call::pause_items_get_pos_y(rdram, section, pause_item_sections(rdram, section).columns() * top);
  data::pause_item_scroll_target(rdram) = target;
  // The position moves by the step eased from the remaining distance. While it differs from the
  // target, the drawing treats the list as scrolling and makes the cursor jump.
  data::pause_item_scroll_pos(rdram) += call::pause_ease_step_20(rdram, target - data::pause_item_scroll_pos(rdram));
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024AC54, pause_items_update)

void pause_items_init(guest::Rdram rdram, MenuPageDesc page) {
  // Focus 0 means the cursor is on the kind boxes, 1 that it is in the list. The kind stored next
  // must match the list built, as the drawing reads both.
  data::pause_item_focus(rdram) = 0;
  data::pause_item_kind(rdram) = pause_item_rules::kKindKeyItems;
  call::pause_items_build_list(rdram, pause_item_rules::kKindKeyItems);
  // These elements are the pool the drawing takes its icons and arrows from; pause_items_cleanup
  // destroys the same range.
  for (int32_t i = 0; i < kItemHuds; ++i) {
    const int32_t id = call::hud_element_alloc(rdram, data::pause_item_hud_scripts(rdram, i));
    data::pause_item_hud_ids(rdram, i) = id;
    call::hud_element_add_flags(rdram, id, 0x80);
  }
  // The page's address goes into the window's description before the setup runs on it.
  pause_item_window_desc(rdram).draw_arg() = page.address();
  call::windows_setup_from_table(rdram, pause_item_window_desc.address, 1);
  page.enabled() = 1;
}

void pause_items_handle_input(guest::Rdram rdram, MenuPageDesc) {
  // A and B act on the newly pressed buttons, the moves on the auto-repeat ones, so holding a
  // direction keeps moving.
  const uint32_t pressed = data::pause_pressed_buttons(rdram), held = data::pause_repeat_buttons(rdram);
  if ((pressed & kMenuButtonA) != 0 && data::pause_item_focus(rdram) == 0) {
    // In an empty list the cursor is at 0, on the no-entry marker, so the list cannot be entered
    // and the focus stays on the kinds.
    if (data::pause_item_list(rdram, data::pause_item_cursor(rdram)) == kListNoEntry) {
      call::sound_start(rdram, pause_item_rules::kSoundRefused);
    } else {
      data::pause_item_focus(rdram) = 1;
      call::sound_start(rdram, pause_item_rules::kSoundEnter);
    }
    // Leaves before the help text and B are handled, so A wins when both are pressed together.
    return;
  }
  if (data::pause_item_focus(rdram) == 0) {
    // With only two kinds, up and down do the same thing: switch to the other one.
    if ((held & (kMenuStickUp | kMenuStickDown)) != 0) {
      data::pause_item_kind(rdram) = data::pause_item_kind(rdram) == pause_item_rules::kKindKeyItems
                                   ? pause_item_rules::kKindItems
                                   : pause_item_rules::kKindKeyItems;
      call::sound_start(rdram, pause_item_rules::kSoundKind);
      // Rebuilding also resets cursor, section and scroll, so no position from the other kind's
      // list survives.
      call::pause_items_build_list(rdram, data::pause_item_kind(rdram));
    }
    data::pause_help_msg(rdram) = call::pause_get_menu_msg(rdram, data::pause_item_kind(rdram) == pause_item_rules::kKindItems
                                                                ? pause_item_rules::kTextItemsHelp
                                                                : pause_item_rules::kTextKeyItemsHelp);
    data::pause_help_icon(rdram) = 0;
  } else {
    // Must come before the selected id is read, because it refreshes that word even without a
    // move; fill() leaves it 0.
    pause_list::move_cursor(rdram, pause_item_rules::kItems, held);
    const int32_t id = data::pause_item_selected(rdram);
    // None of these values is an item, so the item table must not be indexed with them.
    if (id == 0 || id == kListNoEntry || id == kListFiller) {
      data::pause_help_msg(rdram) = 0;
      data::pause_help_icon(rdram) = 0;
    } else {
      // Only the text is set here; the help icon is set by the drawing when it reaches the
      // cursor's entry.
      data::pause_help_msg(rdram) = static_cast<uint32_t>(item_record(rdram, id).description_msg().get());
    }
  }
  // B goes back one level: from the list to the kinds, from the kinds to the tab bar. The list's
  // cursor is left alone, so entering again resumes at the same entry unless the kind was
  // switched.
  if ((pressed & kMenuButtonB) != 0) {
    call::sound_start(rdram, pause_item_rules::kSoundBack);
    if (data::pause_item_focus(rdram) == 0)
      data::pause_page_index(rdram) = kPauseTabBar;
    else
      data::pause_item_focus(rdram) = 0;
  }
}

void pause_items_cleanup(guest::Rdram rdram, MenuPageDesc) {
  for (int32_t i = 0; i < kItemHuds; ++i)
    call::hud_element_destroy(rdram, data::pause_item_hud_ids(rdram, i));
}

}  // namespace game

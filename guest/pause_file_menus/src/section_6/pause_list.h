#pragma once

// What the badge and the item list share: the id list with its section table, built in
// sections of eight rows of one column; the first row the view keeps of the cursor's
// section; the list's layout; and the cursor's moves by rows, sections and columns.

#include <algorithm>
#include <span>

#include "calls/audio_engine.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/pause_file_menus.h"
#include "guest/arith.h"
#include "hud_sprites/box_render.h"
#include "pause_file_menus/pause_badges.h"

namespace game::pause_list {

inline constexpr int32_t kSoundCursor = 199;
inline constexpr int32_t kSectionGap = 11, kRowPitch = 16;
inline constexpr float kIconZoom = 0.670816f;  // the list icons' size

// The words of one list.
struct Words {
  guest::addr_t list;
  int32_t size;
  guest::Global<int32_t> section;
  guest::GlobalRecordArray<ListSection, kListSections> sections;
  guest::Global<int32_t> cursor, selected;
  guest::Global<int16_t> count;
  guest::Global<int32_t> scroll_pos, scroll_target, first_row;

  guest::Field<int16_t> entry(guest::Rdram rdram, int32_t i) const {
    return guest::Field<int16_t>(rdram, list + 2 * static_cast<guest::addr_t>(i));
  }
  ListSection current(guest::Rdram rdram) const { return sections(rdram, section(rdram)); }
};

inline constexpr Words kBadges{data::pause_badge_list.address, kBadgeListSize,         data::pause_badge_section,
                               pause_badge_sections,     data::pause_badge_cursor,     data::pause_badge_selected,
                               data::pause_badge_count,        data::pause_badge_scroll_pos, data::pause_badge_scroll_target,
                               data::pause_badge_first_row};

// Rows and columns of a list index: the guest's division, so a section without columns
// (which the builders never make) gives the guest's quotient instead of a host fault.
inline int32_t row_of(int32_t index, int32_t columns) { return guest::divide(index, columns).quotient; }
inline int32_t col_of(int32_t index, int32_t columns) { return guest::divide(index, columns).remainder; }

// y of entry i of section s in list pixels: a gap before every section, 16 a row.
inline int32_t entry_y(ListSection s, int32_t index, int32_t section) {
  return kSectionGap * (section + 1) + kRowPitch * (s.first_row() + row_of(index, s.columns()));
}

// Lays the ids out as the list (the single no-entry entry when there are none), fills the
// rest, resets the cursor and cuts the list into sections of eight rows.
inline void fill(guest::Rdram rdram, const Words& w, std::span<const int16_t> ids) {
  int32_t count = static_cast<int32_t>(ids.size());
  for (int32_t i = 0; i < count; ++i)
    w.entry(rdram, i) = ids[static_cast<size_t>(i)];
  if (count == 0)
    w.entry(rdram, count++) = kListNoEntry;
  w.count(rdram) = static_cast<int16_t>(count);
  for (int32_t i = count; i < w.size; ++i)
    w.entry(rdram, i) = kListFiller;
  w.cursor(rdram) = 0;
  w.selected(rdram) = 0;
  w.first_row(rdram) = 0;
  w.section(rdram) = 0;
  int32_t k = 0;
  const auto section = [&](int32_t entries) {
    const ListSection s = w.sections(rdram, k);
    s.valid() = 1;
    s.first_row() = static_cast<uint8_t>(kListSectionRows * k);
    s.columns() = 1;
    s.rows() = static_cast<uint8_t>(entries);
    s.first_index() = kListSectionRows * k;
    s.entry_count() = entries;
    ++k;
  };
  for (int32_t full = count / kListSectionRows; k < full;)
    section(kListSectionRows);
  if (count % kListSectionRows != 0)
    section(count % kListSectionRows);
  for (; k < kListSections; ++k)
    w.sections(rdram, k).valid() = 0;
}

// The first row of the cursor's section the view keeps: the section's first eight rows
// while the cursor is in its first two, its last eight in its last two, otherwise one row
// of margin above and below. Stored and returned.
inline int32_t keep_in_view(guest::Rdram rdram, const Words& w) {
  const ListSection s = w.current(rdram);
  const int32_t r = row_of(w.cursor(rdram), s.columns()) - s.first_row();
  int32_t top = w.first_row(rdram);
  if (r < 2 || s.rows() < kListSectionRows + 1)
    top = 0;
  else if (r >= s.rows() - 2)
    top = s.rows() - kListSectionRows;
  else if (r - top >= 7)
    top = r - 6;
  else if (r - top < 1)
    top = r - 1;
  w.first_row(rdram) = top;
  return top;
}

// The cursor's moves in the list for the auto-repeat buttons: up and the previous-section
// button, down and the next-section button, left and right with wrap-around; the cursor
// sound when the index changes; the id under the cursor kept.
inline void move_cursor(guest::Rdram rdram, const Words& w, uint32_t held) {
  const ListSection start = w.current(rdram);
  int32_t row = row_of(w.cursor(rdram), start.columns());
  int32_t col = col_of(w.cursor(rdram), start.columns());
  if ((held & (kMenuStickUp | kMenuButtonZ)) != 0) {
    --row;
    if ((held & kMenuStickUp) != 0) {
      row = std::max(row, 0);
      if (row < w.current(rdram).first_row())
        w.section(rdram) -= 1;
    } else {
      w.section(rdram) = std::max(w.section(rdram) - 1, 0);
      row = w.current(rdram).first_row();
    }
  }
  if ((held & (kMenuStickDown | kMenuButtonR)) != 0) {
    const ListSection s = w.current(rdram);
    if ((held & kMenuStickDown) != 0) {
      ++row;
      if (row >= s.first_row() + s.rows()) {
        w.section(rdram) += 1;
        if (w.current(rdram).valid() == 0) {
          w.section(rdram) -= 1;
          --row;
        }
      }
    } else {
      w.section(rdram) += 1;
      if (w.current(rdram).valid() == 0)
        w.section(rdram) -= 1;
      else
        row = w.current(rdram).first_row();
    }
  }
  const int32_t columns = w.current(rdram).columns();
  if (w.entry(rdram, columns * row) == kListNoEntry)
    col = 0;
  else if ((held & kMenuStickLeft) != 0)
    col = col == 0 ? columns - 1 : col - 1;
  else if ((held & kMenuStickRight) != 0)
    col = col == columns - 1 ? 0 : col + 1;
  const int32_t cursor = col + columns * row;
  if (cursor != w.cursor(rdram))
    call::sound_start(rdram, kSoundCursor);
  w.cursor(rdram) = cursor;
  w.selected(rdram) = w.entry(rdram, cursor);
}

// A box of the pages' own style records, keeping the caller's scissor.
inline void box(guest::Rdram rdram, guest::addr_t style, int32_t x, int32_t y, int32_t width, int32_t height,
                int32_t darkening) {
  call::ui_box_render(rdram, BOX_FLAG_KEEP_SCISSOR, static_cast<int32_t>(style), x, y, 0, width, height, 255, darkening,
                      0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0, 320, 240, 0);
}
// Menu message n of the pause menu's table.
inline void menu_text(guest::Rdram rdram, int32_t n, int32_t x, int32_t y, int32_t opacity, int32_t palette,
                      int32_t flags) {
  call::msg_draw_immediate(rdram, static_cast<int32_t>(call::pause_get_menu_msg(rdram, n)), x, y, opacity, palette,
                           flags);
}

// The scissor of a list's window: the corners raised to (1, 1) and lowered to
// (319, 239); false (nothing written) when the area is off the screen.
bool set_clip(guest::Rdram rdram, int32_t left, int32_t top, int32_t right, int32_t bottom);

}  // namespace game::pause_list

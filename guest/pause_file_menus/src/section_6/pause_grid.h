#pragma once

// The grid cursor the stats and roster pages share: one cell byte per grid place, an
// entry covering several cells passed over in one step.

#include <algorithm>

#include "pause_file_menus/menu_page.h"

namespace game::pause_grid {

inline uint8_t cell(guest::Rdram rdram, MenuPageDesc page, int32_t col, int32_t row) {
  return guest::load<uint8_t>(rdram, page.cell_address(page.page_state(), col, row));
}

// The column (dc set) or row (dr set) one step reaches: it moves on while the cell holds
// `selected` and stops at the grid's edge.
inline int32_t step_over(guest::Rdram rdram, MenuPageDesc page, int32_t col, int32_t row, int32_t dc, int32_t dr,
                         uint8_t selected) {
  const bool across = dc != 0;
  const int32_t limit = across ? page.num_cols() - 1 : page.num_rows() - 1;
  const int32_t delta = across ? dc : dr;
  int32_t pos = across ? col : row;
  for (;;) {
    pos += delta;
    if (pos < 0 || pos > limit)
      return std::clamp(pos, 0, std::max(limit, 0));
    if (cell(rdram, page, across ? pos : col, across ? row : pos) != selected)
      return pos;
  }
}

}  // namespace game::pause_grid

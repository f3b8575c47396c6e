#pragma once

// The page record of both overlay menus (the pause menu and the file menu): a cursor over
// a grid of byte cells, one grid layer per page state, and the page's four callbacks,
// guest addresses called through the lookup with the record as their only argument.

#include "recomp/guest_record.h"

namespace game {

struct MenuPageDesc : guest::Record<MenuPageDesc, 0x1C> {
  using Record::Record;
  GUEST_FIELD(uint8_t, enabled, 0x00);  // 0: the page is absent (no input, update or clean-up)
  GUEST_FIELD(int8_t, col, 0x01);
  GUEST_FIELD(int8_t, row, 0x02);
  GUEST_FIELD(uint8_t, selected, 0x03);   // the cell under the cursor
  GUEST_FIELD(int8_t, page_state, 0x04);  // the page's mode; also the grid layer
  GUEST_FIELD(int8_t, num_cols, 0x05);
  GUEST_FIELD(int8_t, num_rows, 0x06);
  GUEST_FIELD(uint32_t, grid, 0x08);  // bytes: [page_state][row][col]
  GUEST_FIELD(uint32_t, init, 0x0C);
  GUEST_FIELD(uint32_t, handle_input, 0x10);
  GUEST_FIELD(uint32_t, update, 0x14);
  GUEST_FIELD(uint32_t, cleanup, 0x18);

  // The cell of the given layer at (col, row).
  guest::addr_t cell_address(int32_t layer, int32_t c, int32_t r) const {
    return grid() + static_cast<guest::addr_t>((layer * num_rows() + r) * num_cols() + c);
  }
};

// Menu buttons as both menus see them: the pad's buttons in the low 16 bits and the stick
// folded in as four more bits.
inline constexpr uint32_t kMenuButtonA = 0x8000;
inline constexpr uint32_t kMenuButtonB = 0x4000;
inline constexpr uint32_t kMenuButtonZ = 0x2000;
inline constexpr uint32_t kMenuButtonStart = 0x1000;
inline constexpr uint32_t kMenuButtonR = 0x0010;
inline constexpr uint32_t kMenuButtonCUp = 0x0008;
inline constexpr uint32_t kMenuButtonCDown = 0x0004;
inline constexpr uint32_t kMenuStickUp = 0x10000;
inline constexpr uint32_t kMenuStickDown = 0x20000;
inline constexpr uint32_t kMenuStickLeft = 0x40000;
inline constexpr uint32_t kMenuStickRight = 0x80000;

// The callback form of a page's init, input, update and clean-up functions.
using MenuPageFn = void(MenuPageDesc);

}  // namespace game

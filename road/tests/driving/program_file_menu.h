#pragma once

// The File menu of the program's window: its place on the menu bar, the entries that
// open the save-state slots' submenus and, in a submenu, the place of its first slot
// (the submenu's rows follow each other as the menu's do), in the game window's
// coordinates.

namespace frontend::testing {

inline constexpr int kFileMenuX = 15;
inline constexpr int kFileEntryX = 40;
inline constexpr int kSaveStateY = 54, kLoadStateY = 71;
inline constexpr int kSlotX = 160, kMenuRow = 17;

}  // namespace frontend::testing

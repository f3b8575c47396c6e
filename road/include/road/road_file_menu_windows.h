#pragma once

// The file menu's answers and result windows on the road's cartridge: each with a box
// style of its own flat colour, drawn above the file panels, so that a picture shows the
// window's own drawing; where each box lies on the screen, as the yes/no page lays them
// out; the question shown with its answers; the bottom row's buttons in the order of the
// cursor's cells; and the
// road's errands in the menu, the copy and the delete, each one step of the player's
// presses (file_menu_pad).

#include <cstdint>

#include "guest/testing/cartridge_writer.h"
#include "road/road_file_menu.h"

namespace guest::testing::road {

// The boxes' colours, 16-bit RGBA texels'.
inline constexpr uint16_t kFileAnswersTexel = 0x003F;  // blue: the answers (window 50)
inline constexpr uint16_t kFileResultTexel = 0xFFC1;   // yellow: the result (window 47)

// The boxes on the screen: the answers' in every question; the copied and the deleted
// result's.
inline constexpr ScreenBox kFileAnswersBox{126, 121, 69, 44};
inline constexpr ScreenBox kCopiedResultBox{83, 101, 154, 39};
inline constexpr ScreenBox kDeletedResultBox{69, 108, 182, 25};

// The question's box (window 46, under the answers) before the delete and before the
// copy over a file, where its first line's text begins 10 pixels right and 4 down.
inline constexpr ScreenBox kDeleteQuestionBox{101, 92, 118, 25};
inline constexpr ScreenBox kCopyOverQuestionBox{69, 78, 182, 39};
// The bottom row's buttons: delete (window 53) and cancel (window 55) to the left and the
// right of copy (window 54, 48 pixels wide), which the main page centres.
inline constexpr int16_t kFileDeleteX = 80, kFileCopyX = 136, kFileCancelX = 192;

// Sets the two windows' styles, and their places last in the drawing order, the
// question's update and the bottom row's places, in the file menu's overlay data laid
// out in `rdram`.
void put_file_menu_windows(Rdram rdram);

// One errand of the road in the file menu: on the main page, the mode's button (the copy
// or the delete cell), then the source (a copy's) and the target file; on the question,
// yes when `answer`, else no press; the errand's result is let go (A) when `dismiss`,
// any other result at once.
struct FileErrand {
  uint8_t mode_cell;
  int8_t source, target;
  bool answer, dismiss;
};

}  // namespace guest::testing::road

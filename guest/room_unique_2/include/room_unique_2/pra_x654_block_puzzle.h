#pragma once

// Room pra_x654's push puzzle: three blocks on a grid of 9 columns by 3 rows, 50 units a
// cell, each pushed one cell at a time by the player; solved as soon as the grid's
// occupancy equals the room's pattern. The puzzle's record is in room variable 0; the
// room's scripts drive each push through the script functions here.

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kPraX654Section, 654);

// One block: its cell, where it is drawn (sliding 1.25 a frame toward its cell's place)
// and the direction of its next push.
struct PuzzleBlock : guest::Record<PuzzleBlock, 0x18> {
  using Record::Record;
  GUEST_FIELD(int16_t, column, 0x00);  // 0 to 8
  GUEST_FIELD(int16_t, row, 0x02);     // 0 to 2
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, grid_z, 0x08);  // the world z negated
  GUEST_FIELD(float, target_x, 0x0C);
  GUEST_FIELD(float, target_grid_z, 0x10);
  GUEST_FIELD(float, direction, 0x14);  // 0 row - 1, 90 column + 1, 180 row + 1, 270 column - 1
};

// The puzzle: the blocks and the grid, row-major: 0 empty, -1 a block, a positive count
// of frames after a block left the cell.
struct BlockPuzzleRecord : guest::Record<BlockPuzzleRecord, 0x80> {
  using Record::Record;
  static constexpr int kBlocks = 3, kColumns = 9, kRows = 3, kCells = kColumns * kRows;
  GUEST_SUBRECORDS(PuzzleBlock, blocks, 0x00, kBlocks);
  GUEST_ARRAY(int16_t, cells, 0x48, kCells);
};
inline constexpr int16_t kPuzzleCellTaken = -1, kPuzzleCellLeft = 20;

// An entry of a start layout: the cell in the low halfwords of two words, then the
// direction in whole degrees.
struct PuzzleStartEntry : guest::Record<PuzzleStartEntry, 0x0C> {
  using Record::Record;
  GUEST_FIELD(uint16_t, column, 0x02);
  GUEST_FIELD(uint16_t, row, 0x06);
  GUEST_FIELD(int32_t, direction, 0x08);
};

// Room data: the two start layouts (before and after the story's save byte 0 reaches 85),
// the solution's grid and the turn added to a block's direction for its flipped pose.
GUEST_DATA(kPraX654Section, 0x802424F0, kPraX654StartLayout, guest::addr_t)
GUEST_DATA(kPraX654Section, 0x80242514, kPraX654LateStartLayout, guest::addr_t)
GUEST_DATA(kPraX654Section, 0x80242538, pra_x654_solution, guest::GlobalArray<int16_t, 27>)
GUEST_DATA(kPraX654Section, 0x80247C90, pra_x654_flipped_turn, guest::Global<double>)

// The puzzle's frame: set up on the first call, then the slides, the cells' counts and
// the solution in room variable 1; 0 always.
int32_t pra_x654_RunBlockPuzzle(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (block, direction): the direction of the block's next push.
int32_t pra_x654_SetBlockDirection(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (block): local variable 0 := 1 when the push is refused (another block or the grid's
// edge in the way), 0 when it can be made.
int32_t pra_x654_CheckBlockMove(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (block): the push made, one cell by the block's direction.
int32_t pra_x654_MoveBlock(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (block): local variable 0 := the player's facing for the push.
int32_t pra_x654_GetBlockFacing(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (block): local variables 3, 4 := the player's coordinate along the push now and 50
// further, 5 := 0 along x, 1 along z.
int32_t pra_x654_GetPushRange(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (block): local variables 0, 1, 2 := x, world z, the turned direction (floats).
int32_t pra_x654_GetBlockPoseFlipped(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (block): local variables 0, 1, 2 := x, grid z, the direction (floats).
int32_t pra_x654_GetBlockPose(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local variable 0 := the yaw from the script's owner NPC to the player.
int32_t pra_x654_GetOwnerAngleToPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// From the angles in local variables 0 and 5: local variables 6, 7 the two headings
// turned by 90 (the larger made the nearer way round), 8 the turn's frames.
int32_t pra_x654_PlanTurn(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t pra_x654_SetPlayerFlag800000(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

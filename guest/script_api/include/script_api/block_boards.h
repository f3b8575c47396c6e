#pragma once

// Block boards: floors of 25-unit squares over which the player shoves blocks. A board
// is a grid of one-byte cells (0 free, 1 a block, anything else in the way) with its
// origin in the world; each block is an entity whose touch starts the overlay's block
// script, which decides on a shove, moves the block in the grid, plays the shove and
// lets a block drop where nothing holds it up.

#include "data/script_api.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_record.h"
#include "script_api/room_overlay.h"
#include "script_interpreter/native.h"

namespace game {

struct BlockBoard : guest::Record<BlockBoard, 0x1C> {
  using Record::Record;
  GUEST_FIELD(uint32_t, cells, 0x00);  // width x height bytes, row-major
  GUEST_FIELD(uint8_t, width, 0x04);   // columns, along x
  GUEST_FIELD(uint8_t, height, 0x05);  // rows, along z
  GUEST_FIELD(int32_t, x0, 0x08);
  GUEST_FIELD(int32_t, y0, 0x0C);
  GUEST_FIELD(int32_t, z0, 0x10);
  GUEST_FIELD(uint32_t, fallHandler, 0x14);  // (entity, script) -> 0 while falling; or 0

  bool inside(int32_t col, int32_t row) const { return col >= 0 && row >= 0 && col < width() && row < height(); }
  guest::Field<uint8_t> cell(int32_t col, int32_t row) const {
    return guest::Field<uint8_t>(rdram(), cells() + static_cast<guest::addr_t>(row * width() + col));
  }
};

inline constexpr int32_t kBlockBoards = 8, kBlockCellSize = 25, kBlockShoveFrames = 13;
GUEST_DATA(guest::kNoSection, 0x802DBC88, blockBoards, guest::GlobalArray<uint32_t, 8>)
// The progress of a shove or a fall at each of its frames (the overlay's data).
GUEST_DATA(kRoomOverlaySection, 0x80285640, blockStepTable, guest::GlobalArray<float, 13>)
// The block's entity blueprint and the script its touch starts.
GUEST_DATA(guest::kSection5, 0x802EA2BC, kBlockBlueprint, guest::addr_t)
GUEST_DATA(kRoomOverlaySection, 0x80285674, kBlockScript, guest::addr_t)
// The shove's answers in local word 9.
inline constexpr int32_t kShoveFree = 0, kShoveBlocked = 1, kShoveNotStraight = 2;

int32_t CreateBlockBoard(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetBlockBoardCell(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t GetBlockBoardCell(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t GetBlockBoardCellAt(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetBlockBoardFallHandler(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t TestBlockShove(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t MoveBlockInBoard(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AnimateBlockShove(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t DropBlockIfUnsupported(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t IsPlayerShovingBlock(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

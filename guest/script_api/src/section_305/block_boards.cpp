/*
 * Runs pushable block puzzles on a grid of byte cells in which 0 means free. CreateBlockBoard
 * builds a board and registers it by number; SetBlockBoardCell fills cells and, for a block, makes
 * an entity and a touch trigger that is given the board and the block. The natives from
 * TestBlockShove on find these in local words 10 and 11 and pass results through the others.
 * TestBlockShove must run first, since it leaves the step in words 6 to 8; MoveBlockInBoard then
 * has to precede AnimateBlockShove, because it finds the old cell from the block's position.
 * DropBlockIfUnsupported comes after the move.
 */
#include "script_api/block_boards.h"
#include <algorithm>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "data/script_api.h"
#include "game_data/camera.h"
#include "game_data/collision.h"
#include "game_data/entities.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

constexpr uint32_t kEndOfEntityWords = 0x80000000;
// Where the player's state lets a touch count as a shove, and the flag that forbids it.
constexpr int8_t kShovingStates[] = {20, 1, 2};
constexpr uint32_t kNoShoveFlag = 0x1;
// The roll lifts the block by up to kHalfCell and turns it by kShoveTurn degrees for each cell.
constexpr float kHalfCell = 12.5f, kShoveTurn = 90.0f;

// The number is the one given to CreateBlockBoard, which must have run for it.
BlockBoard board_number(guest::Rdram rdram, int32_t number) {
  return BlockBoard(rdram, data::blockBoards(rdram, number));
}
// Word 10 holds the board's guest address and not its number, so this lookup does not go through
// the table of boards.
BlockBoard script_board(ScriptInstance script) {
  return BlockBoard(script.rdram(), static_cast<guest::addr_t>(script.localWords(10)));
}
// Word 11 holds the block's entity index, looked up anew in each call.
Entity script_block(ScriptInstance script) { return call::entity_lookup(script.rdram(), script.localWords(11)); }
// World coordinate of the middle of a cell in whole units. With a cell size of 25, origin 100 and
// index 2 give 100 + 12 + 50 = 162.
int32_t cell_centre(int32_t origin, int32_t index) { return origin + 12 + kBlockCellSize * index; }

// A cell write outside the board would land in whatever follows the cells; it is dropped.
void set_cell(BlockBoard board, int32_t col, int32_t row, uint8_t value) {
  if (board.inside(col, row))
    board.cell(col, row) = value;
}

}  // namespace

// (number, width, height, x0, y0, z0, initial cells or 0).
int32_t CreateBlockBoard(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t number = args.next_int();
  // Each declarator is finished before the next one starts, so the arguments are still read in
  // script order.
  const int32_t width = args.next_int(), height = args.next_int();
  const int32_t x0 = args.next_int(), y0 = args.next_int(), z0 = args.next_int();
  const guest::addr_t initial = args.next_address();
  const BlockBoard board(rdram, call::general_heap_alloc(rdram, BlockBoard::kSize));
  const auto size = static_cast<uint32_t>(width * height);
  board.cells() = call::general_heap_alloc(rdram, size);
  // The dimensions are stored as single bytes, so each must be at most 255.
  board.width() = static_cast<uint8_t>(width);
  board.height() = static_cast<uint8_t>(height);
  board.x0() = x0;
  board.y0() = y0;
  board.z0() = z0;
  // The initial cells are copied, so the script's array is not needed afterwards. Without one the
  // board starts with all cells free.
  for (uint32_t i = 0; i < size; ++i)
    guest::store<uint8_t>(rdram, board.cells() + i, initial != 0 ? guest::load<uint8_t>(rdram, initial + i) : 0);
  // 0 selects the built-in sinking; it has to be written because the heap block's content is
  // unknown.
  board.fallHandler() = 0;
  // Registered last, once the record is complete.
  data::blockBoards(rdram, number) = board.address();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x802832E0, CreateBlockBoard)

// (number, col, row, value): value 1 also makes the block and its touch trigger, and
// puts the block's entity index in local word 0.
int32_t SetBlockBoardCell(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const BlockBoard board = board_number(rdram, args.next_int());
  const int32_t col = args.next_int(), row = args.next_int(), value = args.next_int();
  set_cell(board, col, row, static_cast<uint8_t>(value));
  // Other values only mark the cell, for example to close it to blocks, since a shove needs a
  // target of 0.
  if (value != 1)
    return kScriptDoneGoOn;
  const int32_t block =
      call::create_entity(rdram, EntityKindDescriptor(rdram, data::kBlockBlueprint), cell_centre(board.x0(), col),
                          board.y0(), cell_centre(board.z0(), row), 0, 0, 0, 0, kEndOfEntityWords);
  // The trigger is tied to the block's own collider, the entity index plus kEntityColliderBit;
  // IsPlayerShovingBlock compares with the same sum. The board address and the entity index go
  // along for the script it starts.
  call::create_script_trigger(rdram, data::kBlockScript, kTriggerOnWallTouch, block + kEntityColliderBit,
                              static_cast<int32_t>(board.address()), block, 3);
  script.localWords(0) = block;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x8028347C, SetBlockBoardCell)

// (number, col, row, result): the cell, or 3 outside the board.
int32_t GetBlockBoardCell(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const BlockBoard board = board_number(rdram, args.next_int());
  const int32_t col = args.next_int(), row = args.next_int();
  // The bounds test guards the read. A cell that really holds 3 cannot be told from one outside.
  args.next_var().set_int(board.inside(col, row) ? board.cell(col, row).get() : 3);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x802835C0, GetBlockBoardCell)

// (number, x, z, col, row): plain truncating divisions.
int32_t GetBlockBoardCellAt(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const BlockBoard board = board_number(rdram, args.next_int());
  const int32_t x = args.next_int(), z = args.next_int();
  // Cutting toward zero makes a point just before the origin count as cell 0: with a cell size of
  // 25, an offset of -10 gives 0. TestBlockShove corrects for this, this native does not.
  args.next_var().set_int((x - board.x0()) / kBlockCellSize);
  args.next_var().set_int((z - board.z0()) / kBlockCellSize);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x802836B8, GetBlockBoardCellAt)

int32_t SetBlockBoardFallHandler(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const BlockBoard board = board_number(rdram, args.next_int());
  // The address of a guest function that DropBlockIfUnsupported calls in place of the sinking; 0
  // brings the default back.
  board.fallHandler() = args.next_address();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x802837AC, SetBlockBoardFallHandler)

// Whether the player can shove the block of local word 11 one straight step away: the
// player's cell centre to local words 0 to 2, the block's position to 3 to 5, the step to
// 6 to 8 and the answer to 9.
int32_t TestBlockShove(guest::Rdram rdram, ScriptInstance script, bool) {
  const BlockBoard board = script_board(script);
  const PlayerRecord player = player_record(rdram);
  const int32_t px = guest::trunc_w(player.pos_x()), py = guest::trunc_w(player.pos_y());
  const int32_t pz = guest::trunc_w(player.pos_z());
  int32_t dx = px - board.x0(), dz = pz - board.z0();
  // The player may stand beside the board, where the division would round toward cell 0. Taking
  // off one cell first puts an offset of -10 at -35 / 25 = -1 for a cell size of 25.
  if (dx < 0)
    dx -= kBlockCellSize;
  if (dz < 0)
    dz -= kBlockCellSize;
  const int32_t pc = dx / kBlockCellSize, pr = dz / kBlockCellSize;
  script.localWords(0) = cell_centre(board.x0(), pc);
  // The height is cut to a whole number of cell sizes above the board's base.
  script.localWords(1) = (py - board.y0()) / kBlockCellSize * kBlockCellSize + board.y0();
  script.localWords(2) = cell_centre(board.z0(), pr);
  const Entity block = script_block(script);
  script.localWords(3) = guest::trunc_w(block.pos().x());
  script.localWords(4) = guest::trunc_w(block.pos().y());
  script.localWords(5) = guest::trunc_w(block.pos().z());
  const int32_t bc = (script.localWords(3) - board.x0()) / kBlockCellSize;
  const int32_t br = (script.localWords(5) - board.z0()) / kBlockCellSize;
  // The step points from the player's cell to the block's: player in column 2 and block in column
  // 3 give dc = 1, so column 4 is the target. A difference on both axes is a diagonal and is
  // cleared, which the test below reports as not straight, just like sharing the block's cell.
  int32_t dc = bc - pc, dr = br - pr;
  if (dc != 0 && dr != 0)
    dc = dr = 0;
  script.localWords(6) = dc;
  script.localWords(7) = 0;
  script.localWords(8) = dr;
  if (dc == 0 && dr == 0) {
    script.localWords(9) = kShoveNotStraight;
    return kScriptDoneGoOn;
  }
  const int32_t tc = bc + dc, tr = br + dr;
  // The bounds test has to come first because it guards the cell read. The player must also be in
  // contact with some wall, for which any value but -1 counts.
  const bool free = board.inside(tc, tr) && board.cell(tc, tr) == 0 && player_contact(rdram).pushing_wall() != -1;
  script.localWords(9) = free ? kShoveFree : kShoveBlocked;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80282E30, TestBlockShove)

// The block's cell value moves one step along local words 6 and 8.
int32_t MoveBlockInBoard(guest::Rdram, ScriptInstance script, bool) {
  const BlockBoard board = script_board(script);
  const Entity block = script_block(script);
  // The old cell comes from the block's present position, so this must run before the block is
  // animated away from it.
  const int32_t bc = (guest::trunc_w(block.pos().x()) - board.x0()) / kBlockCellSize;
  const int32_t br = (guest::trunc_w(block.pos().z()) - board.z0()) / kBlockCellSize;
  if (!board.inside(bc, br))
    return kScriptDoneGoOn;
  // The value is copied before its old cell is cleared. A target outside the board drops it, and a
  // step of 0 would erase it, so call this only after TestBlockShove has found the way free.
  set_cell(board, bc + script.localWords(6), br + script.localWords(8), board.cell(bc, br));
  board.cell(bc, br) = 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80283080, MoveBlockInBoard)

// Thirteen calls: player and block slide one cell along the step while the block rolls
// over its edge; the camera follows the player.
int32_t AnimateBlockShove(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const PlayerRecord player = player_record(rdram);
  const Entity block = script_block(script);
  // The starting values overwrite the results of TestBlockShove, including its answer in word 9,
  // so a script must read that answer beforehand. The step in words 6 to 8 stays as it is.
  if (isInitialCall) {
    script.scratch(0) = 0;
    script.localWords(0) = guest::trunc_w(player.pos_x());
    script.localWords(1) = guest::trunc_w(player.pos_y());
    script.localWords(2) = guest::trunc_w(player.pos_z());
    script.localWords(3) = guest::trunc_w(block.pos().x());
    script.localWords(4) = guest::trunc_w(block.pos().y());
    script.localWords(5) = guest::trunc_w(block.pos().z());
    script.localWords(9) = guest::trunc_w(block.rotation().x());
    script.localWords(12) = guest::trunc_w(block.rotation().z());
  }
  const auto k = static_cast<int32_t>(script.scratch(0));
  // The table gives the part of the step covered by call k. Positions are worked out from the
  // saved start each time, so rounding does not add up over the calls.
  const float t = data::blockStepTable(rdram, k);
  const auto lw = [&](int i) { return static_cast<float>(script.localWords(i)); };
  const float step = kBlockCellSize * t;
  player.pos_x() = lw(0) + step * lw(6);
  player.pos_y() = lw(1) + step * lw(7);
  player.pos_z() = lw(2) + step * lw(8);
  block.pos().set(lw(3) + step * lw(6), lw(4) + step * lw(7), lw(5) + step * lw(8));
  // At t = 0.5 the turn is 45 degrees, and the block is lifted by 12.5 * 0.707 = 8.84 and held
  // back by as much against the step. This offset to the plain slide makes it tip over its edge
  // instead of spinning in place.
  if (k < kBlockShoveFrames - 1) {
    block.rotation().z() = lw(12) - kShoveTurn * t * lw(6);
    block.rotation().x() = lw(9) + kShoveTurn * t * lw(8);
    const float s = call::sine_degrees(rdram, kShoveTurn * t);
    block.pos().y() = block.pos().y() + kHalfCell * s;
    block.pos().x() = block.pos().x() - kHalfCell * s * lw(6);
    block.pos().z() = block.pos().z() - kHalfCell * s * lw(8);
  } else {
    // The last call sets the block upright at the plain slide position, so turns do not build up
    // from one shove to the next.
    block.rotation().x() = 0.0f;
    block.rotation().z() = 0.0f;
  }
  cameras(rdram, 0).focus().set(player.pos_x(), player.pos_y(), player.pos_z());
  script.scratch(0) = static_cast<uint32_t>(k + 1);
  // k counts from 0, so the call with k = kBlockShoveFrames - 1 is the last one and lets the
  // script go on.
  return k + 1 == kBlockShoveFrames ? kScriptDone : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x802828DC, AnimateBlockShove)

// A block with floor close under it stays; otherwise it sinks a cell's height over
// thirteen calls (or as the board's fall handler says) and frees its cell.
int32_t DropBlockIfUnsupported(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const BlockBoard board = script_board(script);
  const Entity block = script_block(script);
  if (isInitialCall) {
    script.scratch(0) = 0;
    // Saved for the sinking below, which measures from this height.
    script.localWords(0) = guest::trunc_w(block.pos().y());
    guest::Frame frame(rdram);
    const guest::addr_t probe = frame.bytes(16);
    guest::store<float>(rdram, probe, block.pos().x());
    guest::store<float>(rdram, probe + 4, block.pos().y() + 5.0f);
    guest::store<float>(rdram, probe + 8, block.pos().z());
    // Probe length going in; after the call the same word is read as the distance to the floor.
    guest::store<float>(rdram, probe + 12, 35.0f);
    // The probe starts 5 above the block, so a limit of 6 accepts floor down to 1 below it. The
    // test is made on the first call only; once a fall has begun it runs to its end.
    if (call::test_floor_two_rays(rdram, 0, probe, probe + 4, probe + 8, probe + 12) != 0 &&
        guest::load<float>(rdram, probe + 12) <= 6.0f)
      return kScriptDoneGoOn;
  }
  // Looked up on each call. A handler gets the block and the script, returns 0 to be called again
  // and finds scratch word 0 at 0 on its first call.
  if (board.fallHandler() == 0) {
    const auto k = static_cast<int32_t>(script.scratch(0));
    block.pos().y() = static_cast<float>(script.localWords(0)) - kBlockCellSize * data::blockStepTable(rdram, k);
    script.scratch(0) = static_cast<uint32_t>(k + 1);
    if (k + 1 != kBlockShoveFrames)
      return kScriptBlocked;
  } else if (guest::call_pointer<int32_t(Entity, ScriptInstance)>(rdram, board.fallHandler(), block, script) == 0) {
    return kScriptBlocked;
  }
  // Reached only when the fall is over, so the cell keeps blocking other shoves until then. The
  // cell is found from the block's final x and z.
  set_cell(board, guest::trunc_w((block.pos().x() - static_cast<float>(board.x0())) / kBlockCellSize),
           guest::trunc_w((block.pos().z() - static_cast<float>(board.z0())) / kBlockCellSize), 0);
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80282C40, DropBlockIfUnsupported)

// Local word 13 := 1 while the player pushes against this block in a walking state.
int32_t IsPlayerShovingBlock(guest::Rdram rdram, ScriptInstance script, bool) {
  const PlayerRecord player = player_record(rdram);
  const int8_t state = player.action_state();
  const bool walking =
      std::find(std::begin(kShovingStates), std::end(kShovingStates), state) != std::end(kShovingStates);
  // Compares with this block's collider, so leaning on another wall or block does not count.
  const bool pushing = player_contact(rdram).pushing_wall() == script.localWords(11) + kEntityColliderBit;
  // Written on every call, so a result from an earlier check cannot linger.
  script.localWords(13) = pushing && walking && (player.flags2() & kNoShoveFlag) == 0 ? 1 : 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80283174, IsPlayerShovingBlock)

}  // namespace game

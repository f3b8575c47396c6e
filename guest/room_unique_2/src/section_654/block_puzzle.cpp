// Room pra_x654's push puzzle: its frame, the steps of one push and the poses the block
// models are placed by.

#include <cstdlib>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "room_unique_2/pra_x654_block_puzzle.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace pra_x654_puzzle {

// Runs a grid puzzle from one allocated record whose address is kept in room variable 0. The frame
// command creates the record on its first call, so the block commands need that call behind them.
// From then on it slides blocks toward their targets, ages the cells and compares the grid with
// the solution. A push takes its direction first, then the check, then the move, because the move
// itself tests neither edges nor other blocks. Results go back to the script through its local
// variables.
constexpr float kCell = 50.0f, kFirstX = 50.0f, kFirstZ = 75.0f, kSlide = 1.25f;
constexpr int8_t kPushingAction = 20;
constexpr int32_t kLateLayoutFrom = 85, kStartHeading = 270;
constexpr uint32_t kPlayerFlag800000 = 0x800000;

// Gives the script word that names the variable, not its value; it still has to go through a
// resolve or store call.
int32_t room_word(int32_t n) { return ScriptArgWord::variable(VarSpace::ContextWords, n).word; }
int32_t local_word(int32_t n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }
void set_local(guest::Rdram rdram, ScriptInstance script, int32_t n, int32_t value) {
  call::evt_store_int(rdram, script, local_word(n), value);
}
void set_local_float(guest::Rdram rdram, ScriptInstance script, int32_t n, float value) {
  call::evt_store_float(rdram, script, local_word(n), value);
}

// The address is resolved from the variable on each use, so the commands share one record without
// passing it around.
BlockPuzzleRecord puzzle(guest::Rdram rdram, ScriptInstance script) {
  return BlockPuzzleRecord(rdram, static_cast<guest::addr_t>(call::evt_resolve_int(rdram, script, room_word(0))));
}
// The block named by the command's first argument.
PuzzleBlock argument_block(guest::Rdram rdram, ScriptInstance script) {
  ScriptArgs args(script);
  return puzzle(rdram, script).blocks(args.next_int());
}
// Cells lie row after row, and nothing is range-checked here: column and row must be inside the
// grid.
guest::Field<int16_t> cell(BlockPuzzleRecord p, int32_t column, int32_t row) {
  return p.cells(BlockPuzzleRecord::kColumns * row + column);
}
// Column 2, row 1 gives x 150 and grid z 125. Only the target changes; the block's shown position
// catches up in slide.
void aim_at_cell(PuzzleBlock block) {
  block.target_x() = kCell * static_cast<float>(block.column().get()) + kFirstX;
  block.target_grid_z() = kCell * static_cast<float>(block.row().get()) + kFirstZ;
}

// The cell one push by the block's direction takes it to; false for a direction that is
// none of the four (no cell lies that way).
bool pushed_cell(PuzzleBlock block, int32_t& column, int32_t& row) {
  // Filled before the switch, so a refused direction leaves the caller with the block's own cell.
  column = block.column();
  row = block.row();
  // The fraction is dropped before the match, so 90.5 still counts as 90.
  switch (guest::trunc_w(block.direction().get())) {
    case 90:
      ++column;
      return true;
    case 0:
      --row;
      return true;
    case 180:
      ++row;
      return true;
    case 270:
      --column;
      return true;
    default:
      return false;
  }
}

// One step of a slide: 1.25 toward the target, stepped back when it passes it.
void slide(guest::Field<float> at, float target) {
  // The second test sees the value the first may have just changed. A cell of 50 takes 40 steps of
  // 1.25 and ends exactly on the target; a start at 49 would go to 50.25 and back to 49, so
  // positions have to stay a whole number of steps apart.
  if (at.get() < target)
    at = at.get() + kSlide;
  if (at.get() > target)
    at = at.get() - kSlide;
}

void set_up(guest::Rdram rdram, ScriptInstance script) {
  const guest::addr_t block = call::game_alloc(rdram, BlockPuzzleRecord::kSize);
  call::evt_store_int(rdram, script, room_word(0), static_cast<int32_t>(block));
  const BlockPuzzleRecord p(rdram, block);
  const int32_t story = call::evt_resolve_int(rdram, script, ScriptArgWord::variable(VarSpace::SaveBytes, 0).word);
  // Save byte 0 picks the layout: 84 still gives the start layout, 85 the late one.
  const PuzzleStartEntry layout(rdram,
                                story < kLateLayoutFrom ? data::kPraX654StartLayout : data::kPraX654LateStartLayout);
  // Cleared before the blocks mark their cells, as the other order would wipe the marks.
  for (int32_t i = 0; i < BlockPuzzleRecord::kCells; ++i)
    p.cells(i) = 0;
  for (int32_t i = 0; i < BlockPuzzleRecord::kBlocks; ++i) {
    const PuzzleStartEntry entry = layout.at(i);
    const PuzzleBlock b = p.blocks(i);
    b.column() = static_cast<int16_t>(entry.column().get());
    b.row() = static_cast<int16_t>(entry.row().get());
    b.direction() = static_cast<float>(entry.direction().get());
    aim_at_cell(b);
    // Position and target start equal, so no block slides until it is pushed.
    b.x() = b.target_x().get();
    b.grid_z() = b.target_grid_z().get();
    cell(p, b.column(), b.row()) = kPuzzleCellTaken;
  }
  for (int32_t n = 3; n <= 5; ++n)
    call::evt_store_int(rdram, script, room_word(n), kStartHeading);
}

}  // namespace pra_x654_puzzle

// Returns blocked on every call, so the script stays on this command and the puzzle keeps running.
// The setup has to come first, because the record is fetched through the variable it fills.
int32_t pra_x654_RunBlockPuzzle(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace pra_x654_puzzle;
  if (isInitialCall)
    set_up(rdram, script);
  const BlockPuzzleRecord p = puzzle(rdram, script);
  for (int32_t i = 0; i < BlockPuzzleRecord::kBlocks; ++i) {
    const PuzzleBlock b = p.blocks(i);
    slide(b.x(), b.target_x());
    slide(b.grid_z(), b.target_grid_z());
  }
  bool solved = true;
  for (int32_t i = 0; i < BlockPuzzleRecord::kCells; ++i) {
    // A positive cell is a countdown that loses one per call and stops at 0; zero and negative
    // cells stay as they are. The comparison below uses the lowered value, so a cell still
    // counting may not match yet.
    if (p.cells(i).get() > 0)
      p.cells(i) = static_cast<int16_t>(p.cells(i).get() - 1);
    solved = solved && p.cells(i).get() == data::pra_x654_solution(rdram, i).get();
  }
  // Set once the whole grid matches; nothing here puts it back to 0 if the blocks are moved again.
  if (solved)
    call::evt_store_int(rdram, script, room_word(1), 1);
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kPraX654Section, 0x80240510, pra_x654_RunBlockPuzzle)

int32_t pra_x654_SetBlockDirection(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const PuzzleBlock block = pra_x654_puzzle::puzzle(rdram, script).blocks(args.next_int());
  // Stored without wrapping. The other commands look for 0, 90, 180 and 270, so 360 would not
  // count as 0.
  block.direction() = args.next_float();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kPraX654Section, 0x80240818, pra_x654_SetBlockDirection)

int32_t pra_x654_CheckBlockMove(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace pra_x654_puzzle;
  ScriptArgs args(script);
  const int32_t i = args.next_int();
  const BlockPuzzleRecord p = puzzle(rdram, script);
  // Local 0 is the answer: 0 lets the push go ahead, 1 refuses it. The block itself is not changed
  // here.
  set_local(rdram, script, 0, 0);
  int32_t column = 0, row = 0;
  // A direction that is none of the four has no cell to go to: the push is refused.
  bool blocked = !pushed_cell(p.blocks(i), column, row);
  // Compares grid cells, not shown positions, so a block still sliding already occupies its
  // destination.
  for (int32_t j = 0; j < BlockPuzzleRecord::kBlocks; ++j)
    if (j != i && p.blocks(j).column().get() == column && p.blocks(j).row().get() == row)
      blocked = true;
  if (column < 0 || column >= BlockPuzzleRecord::kColumns || row < 0 || row >= BlockPuzzleRecord::kRows)
    blocked = true;
  if (blocked) {
    set_local(rdram, script, 0, 1);
    // Only the pushing action is ended, so a refused push does not cut off another action the
    // player is in.
    if (player_record_ptr(rdram).action_state().get() == kPushingAction)
      call::player_change_action(rdram, 0);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kPraX654Section, 0x80240894, pra_x654_CheckBlockMove)

int32_t pra_x654_MoveBlock(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace pra_x654_puzzle;
  ScriptArgs args(script);
  const BlockPuzzleRecord p = puzzle(rdram, script);
  const PuzzleBlock block = p.blocks(args.next_int());
  // Marked as left before the new cell is marked taken. With a direction that leads nowhere both
  // are the same cell, and it correctly ends up taken.
  cell(p, block.column(), block.row()) = kPuzzleCellLeft;
  int32_t column = 0, row = 0;
  if (pushed_cell(block, column, row)) {
    block.column() = static_cast<int16_t>(column);
    block.row() = static_cast<int16_t>(row);
  }
  cell(p, block.column(), block.row()) = kPuzzleCellTaken;
  // The grid changes at once, but the model follows over the next 40 frame calls.
  aim_at_cell(block);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kPraX654Section, 0x80240A3C, pra_x654_MoveBlock)

int32_t pra_x654_GetBlockFacing(guest::Rdram rdram, ScriptInstance script, bool) {
  const float direction = pra_x654_puzzle::argument_block(rdram, script).direction();
  // The player faces along the push, a row push seen the other way round.
  struct Facing {
    float direction;
    int32_t facing;
  };
  constexpr Facing kFacings[] = {{90.0f, 90}, {270.0f, 270}, {0.0f, 180}, {180.0f, 0}};
  // Compared exactly, unlike in pushed_cell; without a match local 0 keeps its old value.
  for (const Facing& f : kFacings)
    if (direction == f.direction) {
      pra_x654_puzzle::set_local(rdram, script, 0, f.facing);
      break;
    }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kPraX654Section, 0x80240BBC, pra_x654_GetBlockFacing)

int32_t pra_x654_GetPushRange(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace pra_x654_puzzle;
  const float direction = argument_block(rdram, script).direction();
  const PlayerRecord player = player_record(rdram);
  struct Range {
    float direction, step;
    int32_t axis;  // 0 x, 1 z
  };
  // The step is one cell. Directions 0 and 180 have the opposite sign to the row change in
  // pushed_cell, since the player's z runs against the grid's. For 270 with the player at x 120.6,
  // locals 3, 4 and 5 become 120, 70 and 0.
  constexpr Range kRanges[] = {{90.0f, 50.0f, 0}, {270.0f, -50.0f, 0}, {0.0f, 50.0f, 1}, {180.0f, -50.0f, 1}};
  for (const Range& r : kRanges)
    if (direction == r.direction) {
      const float at = r.axis == 0 ? player.pos_x() : player.pos_z();
      set_local(rdram, script, 3, guest::trunc_w(at));
      set_local(rdram, script, 4, guest::trunc_w(at + r.step));
      set_local(rdram, script, 5, r.axis);
      break;
    }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kPraX654Section, 0x80240C70, pra_x654_GetPushRange)

int32_t pra_x654_GetBlockPoseFlipped(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace pra_x654_puzzle;
  const PuzzleBlock block = argument_block(rdram, script);
  set_local_float(rdram, script, 0, block.x());
  // Grid z is negated for the room: 125 is handed out as -125.
  set_local_float(rdram, script, 1, -block.grid_z().get());
  const double turned = static_cast<double>(block.direction().get()) + data::pra_x654_flipped_turn(rdram).get();
  set_local_float(rdram, script, 2, call::wrap_angle_360(rdram, static_cast<float>(turned)));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kPraX654Section, 0x80240E70, pra_x654_GetBlockPoseFlipped)

int32_t pra_x654_GetBlockPose(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace pra_x654_puzzle;
  // Fills the same three locals as the flipped pose, but without the mirrored z and the extra
  // turn.
  const PuzzleBlock block = argument_block(rdram, script);
  set_local_float(rdram, script, 0, block.x());
  set_local_float(rdram, script, 1, block.grid_z());
  set_local_float(rdram, script, 2, call::wrap_angle_360(rdram, block.direction()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kPraX654Section, 0x80240F2C, pra_x654_GetBlockPose)

int32_t pra_x654_GetOwnerAngleToPlayer(guest::Rdram rdram, ScriptInstance script, bool) {
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, script.ownerNpcId());
  const PlayerRecord player = player_record(rdram);
  const float yaw = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  // Wrapped first and cut afterwards, so 359.7 is stored as 359.
  pra_x654_puzzle::set_local(rdram, script, 0, guest::trunc_w(call::wrap_angle_360(rdram, yaw)));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kPraX654Section, 0x80240410, pra_x654_GetOwnerAngleToPlayer)

int32_t pra_x654_PlanTurn(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace pra_x654_puzzle;
  int32_t from = script.localWords(0) + 90, to = script.localWords(5) + 90;
  int32_t turn = std::abs(from - to);
  // A three-quarter turn is swapped for a quarter turn the other way by lowering the larger end.
  // Locals 0 and 5 of 0 and 270 give 90 and 360, which become 90 and 0.
  if (turn == 270) {
    turn = 90;
    (from > to ? from : to) -= 360;
  }
  set_local(rdram, script, 6, from);
  set_local(rdram, script, 7, to);
  // Twenty per quarter turn: 90 gives 20 and 180 gives 40. The division comes first and drops
  // fractions, so a turn under 90 gives 0.
  set_local(rdram, script, 8, turn / 90 * 20);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kPraX654Section, 0x80240468, pra_x654_PlanTurn)

int32_t pra_x654_SetPlayerFlag800000(guest::Rdram rdram, ScriptInstance, bool) {
  const PlayerRecord player = player_record(rdram);
  // Or-ing leaves the other bits of flags2 as they were.
  player.flags2() = player.flags2().get() | pra_x654_puzzle::kPlayerFlag800000;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kPraX654Section, 0x80240FD0, pra_x654_SetPlayerFlag800000)

}  // namespace game

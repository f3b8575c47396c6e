// Room pra_x654's push puzzle with its section resident: the puzzle solved push by push
// through the room's script functions, the refused pushes refused, and the small
// functions' tables worked out from the rules. Stand-ins give the heap block, the owner
// NPC and record the player's change of action.

#include <gtest/gtest.h>

#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "calls/room_unique_2.h"
#include "game_data/game_save.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "room_section.h"
#include "room_unique_2/pra_x654_block_puzzle.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace pra_x654_block_puzzle_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80320000, kArgs = 0x80320400, kPuzzle = 0x80321000, kNpc = 0x80322000;
constexpr int32_t kNpcId = 7;

std::vector<int32_t> actions;
addr_t alloc(guest::Rdram, uint32_t size) {
  EXPECT_EQ(size, 128u);
  return kPuzzle;
}
NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, kNpcId);
  return NpcRecord(rdram, kNpc);
}
void change_action(guest::Rdram, int32_t action) { actions.push_back(action); }

struct Cell {
  int32_t column, row;
};
// Three blocks in a row of the top line, from column 3.
constexpr Cell kSolution[] = {{3, 0}, {4, 0}, {5, 0}};

class PraX654Puzzle : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(testing::make_room_resident(kPraX654Section.value));
    load_section(guest::kSection3);  // the script interpreter's arguments
    // Before: blocks at (2, 1), (4, 1), (6, 0); after save byte 0 reaches 85 they start
    // solved. Each entry's cell sits in the low halfwords, the high ones carry noise.
    const Cell early[] = {{2, 1}, {4, 1}, {6, 0}};
    for (int i = 0; i < 3; ++i) {
      lay_entry(data::kPraX654StartLayout, i, early[i], 90 * i);
      lay_entry(data::kPraX654LateStartLayout, i, kSolution[i], 0);
    }
    for (int i = 0; i < 27; ++i)
      data::pra_x654_solution(rdram, i) = 0;
    for (const Cell& c : kSolution)
      data::pra_x654_solution(rdram, 9 * c.row + c.column) = -1;
    data::pra_x654_flipped_turn(rdram) = 180.0;
    data::contextWordsPointer(rdram) = data::kFieldContextWords;
    player_record_ptr.pointer(rdram) = player_record.address;
    actions.clear();
    using recomp::overlays::replace_function;
    replace_function(call::game_alloc.address, &guest::entry<&alloc>);
    replace_function(call::find_npc_by_id_or_null.address, &guest::entry<&find_npc>);
    replace_function(call::player_change_action.address, &guest::entry<&change_action>);
  }
  void lay_entry(addr_t layout, int i, Cell c, int32_t direction) {
    const addr_t e = layout + 12 * static_cast<addr_t>(i);
    guest::store<uint32_t>(rdram, e, 0xAB0000u | static_cast<uint32_t>(c.column));
    guest::store<uint32_t>(rdram, e + 4, 0xCD0000u | static_cast<uint32_t>(c.row));
    guest::store<int32_t>(rdram, e + 8, direction);
  }
  int32_t run(addr_t native, std::vector<int32_t> words = {}, bool initial = true) {
    for (size_t i = 0; i < words.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), words[i]);
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, initial);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(run(call::pra_x654_RunBlockPuzzle.address, {}, false), 0);
  }
  int32_t room(int n) { return guest::load<int32_t>(rdram, data::kFieldContextWords + 4 * static_cast<addr_t>(n)); }
  // Floats are kept in variables as fixed-point words.
  float local_float(int n) { return ScriptArgWord::decode(script.localWords(n)); }
  // A push as the room's scripts make it: the direction, the check, the move when free.
  // True when the push was made.
  bool push(int32_t block, float direction) {
    // Float arguments travel as fixed-point words in the room's scripts.
    run(call::pra_x654_SetBlockDirection.address,
        {block, ScriptArgWord::kFixedPointZero + static_cast<int32_t>(direction * 1024.0f)});
    run(call::pra_x654_CheckBlockMove.address, {block});
    if (script.localWords(0) != 0)
      return false;
    run(call::pra_x654_MoveBlock.address, {block});
    return true;
  }
  void expect_block(int i, int32_t column, int32_t row, float x, float grid_z, float target_x, float target_z) {
    const PuzzleBlock b = puzzle.blocks(i);
    EXPECT_EQ(b.column(), column) << i;
    EXPECT_EQ(b.row(), row) << i;
    EXPECT_EQ(b.x(), x) << i;
    EXPECT_EQ(b.grid_z(), grid_z) << i;
    EXPECT_EQ(b.target_x(), target_x) << i;
    EXPECT_EQ(b.target_grid_z(), target_z) << i;
  }
  const ScriptInstance script{rdram, kScript};
  const BlockPuzzleRecord puzzle{rdram, kPuzzle};
  const PlayerRecord player = player_record(rdram);
};

TEST_F(PraX654Puzzle, PushesMoveTheBlocksCellByCellUntilThePatternMatches) {
  game_save(rdram).save_bytes(0) = 84;
  EXPECT_EQ(run(call::pra_x654_RunBlockPuzzle.address), 0);
  EXPECT_EQ(room(0), static_cast<int32_t>(kPuzzle));
  EXPECT_EQ(room(3), 270);
  EXPECT_EQ(room(4), 270);
  EXPECT_EQ(room(5), 270);
  // x = 50 column + 50, grid z = 50 row + 75; directions 0, 90, 180 from the layout.
  expect_block(0, 2, 1, 150.0f, 125.0f, 150.0f, 125.0f);
  expect_block(1, 4, 1, 250.0f, 125.0f, 250.0f, 125.0f);
  expect_block(2, 6, 0, 350.0f, 75.0f, 350.0f, 75.0f);
  EXPECT_EQ(puzzle.blocks(1).direction(), 90.0f);
  for (int i = 0; i < 27; ++i)
    EXPECT_EQ(puzzle.cells(i), (i == 11 || i == 13 || i == 6) ? -1 : 0) << i;
  EXPECT_EQ(room(1), 0);

  // Block 0 east to (3, 1); it slides 50 units at 1.25 a frame, there on the 40th.
  ASSERT_TRUE(push(0, 90.0f));
  EXPECT_EQ(puzzle.cells(11), 20);
  EXPECT_EQ(puzzle.cells(12), -1);
  frames(39);
  expect_block(0, 3, 1, 198.75f, 125.0f, 200.0f, 125.0f);
  EXPECT_EQ(puzzle.cells(11), 0);  // counted down in 20 frames
  frames(1);
  EXPECT_EQ(puzzle.blocks(0).x(), 200.0f);
  frames(3);
  EXPECT_EQ(puzzle.blocks(0).x(), 200.0f);  // and stays

  // Refused: east again into block 1 at (4, 1), while the player pushes (state 20), which
  // cancels the push; north off the grid from row 0, in another state, which does not.
  player_record(rdram).action_state() = 20;
  EXPECT_FALSE(push(0, 90.0f));
  EXPECT_EQ(actions, std::vector<int32_t>{0});
  player_record(rdram).action_state() = 3;
  EXPECT_FALSE(push(2, 0.0f));
  EXPECT_EQ(actions, std::vector<int32_t>{0});
  expect_block(0, 3, 1, 200.0f, 125.0f, 200.0f, 125.0f);
  expect_block(2, 6, 0, 350.0f, 75.0f, 350.0f, 75.0f);

  // Block 1 north to (4, 0); its old cell is free at once though it is drawn there still.
  ASSERT_TRUE(push(1, 0.0f));
  frames(1);
  EXPECT_EQ(puzzle.blocks(1).grid_z(), 123.75f);
  run(call::pra_x654_SetBlockDirection.address, {0, 90});
  run(call::pra_x654_CheckBlockMove.address, {0});
  EXPECT_EQ(script.localWords(0), 0);
  // Block 0 north to (3, 0), block 2 west to (5, 0): the pattern.
  ASSERT_TRUE(push(0, 0.0f));
  ASSERT_TRUE(push(2, 270.0f));
  expect_block(2, 5, 0, 350.0f, 75.0f, 300.0f, 75.0f);
  // Matched once the cell block 2 left has counted down from 20, the block still sliding.
  frames(19);
  EXPECT_EQ(room(1), 0);
  EXPECT_EQ(puzzle.cells(6), 1);
  frames(1);
  EXPECT_EQ(room(1), 1);
  EXPECT_EQ(puzzle.blocks(2).x(), 325.0f);
  // Solved stays solved, whatever the grid does next.
  ASSERT_TRUE(push(2, 180.0f));
  frames(2);
  EXPECT_EQ(room(1), 1);
}

TEST_F(PraX654Puzzle, SaveByte85StartsFromTheSecondLayout) {
  struct Case {
    int8_t story;
    int32_t solved;
  };
  for (const Case c : {Case{84, 0}, Case{85, 1}, Case{-3, 0}, Case{120, 1}}) {
    game_save(rdram).save_bytes(0) = c.story;
    guest::store<int32_t>(rdram, data::kFieldContextWords + 4, 0);
    run(call::pra_x654_RunBlockPuzzle.address);
    EXPECT_EQ(room(1), c.solved) << int{c.story};  // in the very first frame
  }
}

TEST_F(PraX654Puzzle, PushesOfTheFourDirectionsAndNoneOther) {
  game_save(rdram).save_bytes(0) = 0;
  run(call::pra_x654_RunBlockPuzzle.address);
  player.pos_x() = 10.7f;
  player.pos_z() = -20.6f;
  struct Case {
    float direction;
    int32_t facing, from, to, axis;  // -7: left as it was
  };
  const Case cases[] = {
      {90.0f, 90, 10, 60, 0},     // 10.7 + 50 = 60.7
      {270.0f, 270, 10, -39, 0},  // 10.7 - 50 = -39.3
      {0.0f, 180, -20, 29, 1},    // -20.6 + 50 = 29.4
      {180.0f, 0, -20, -70, 1},   // -20.6 - 50 = -70.6
      {45.0f, -7, -7, -7, -7},
  };
  for (const Case& c : cases) {
    for (int n : {0, 3, 4, 5})
      script.localWords(n) = -7;
    puzzle.blocks(1).direction() = c.direction;
    EXPECT_EQ(run(call::pra_x654_GetBlockFacing.address, {1}), 2);
    EXPECT_EQ(script.localWords(0), c.facing) << c.direction;
    EXPECT_EQ(run(call::pra_x654_GetPushRange.address, {1}), 2);
    EXPECT_EQ(script.localWords(3), c.from) << c.direction;
    EXPECT_EQ(script.localWords(4), c.to) << c.direction;
    EXPECT_EQ(script.localWords(5), c.axis) << c.direction;
  }
  // A direction of none of the four has no cell to go to: refused; a move leaves the
  // block in its cell.
  EXPECT_FALSE(push(1, 45.0f));
  run(call::pra_x654_MoveBlock.address, {1});
  expect_block(1, 4, 1, 250.0f, 125.0f, 250.0f, 125.0f);
  EXPECT_EQ(puzzle.cells(13), -1);
}

TEST_F(PraX654Puzzle, PosesTurnsAndThePlayer) {
  game_save(rdram).save_bytes(0) = 0;
  run(call::pra_x654_RunBlockPuzzle.address);
  puzzle.blocks(2).direction() = 450.0f;
  EXPECT_EQ(run(call::pra_x654_GetBlockPose.address, {2}), 2);
  EXPECT_EQ(local_float(0), 350.0f);
  EXPECT_EQ(local_float(1), 75.0f);
  EXPECT_EQ(local_float(2), 90.0f);
  EXPECT_EQ(run(call::pra_x654_GetBlockPoseFlipped.address, {2}), 2);
  EXPECT_EQ(local_float(0), 350.0f);
  EXPECT_EQ(local_float(1), -75.0f);
  EXPECT_EQ(local_float(2), 270.0f);  // 450 + 180 wrapped

  struct Turn {
    int32_t a, b, six, seven, eight;
  };
  const Turn turns[] = {{0, 270, 90, 0, 20},   {270, 0, 0, 90, 20},   {0, 90, 90, 180, 20},
                        {0, 180, 90, 270, 40}, {90, 90, 180, 180, 0}, {45, 0, 135, 90, 0}};
  for (const Turn& t : turns) {
    script.localWords(0) = t.a;
    script.localWords(5) = t.b;
    EXPECT_EQ(run(call::pra_x654_PlanTurn.address), 2);
    EXPECT_EQ(script.localWords(6), t.six) << t.a << " " << t.b;
    EXPECT_EQ(script.localWords(7), t.seven) << t.a << " " << t.b;
    EXPECT_EQ(script.localWords(8), t.eight) << t.a << " " << t.b;
  }

  script.ownerNpcId() = kNpcId;
  const NpcRecord npc(rdram, kNpc);
  npc.pos().x() = 40.0f;
  npc.pos().z() = 40.0f;
  struct Look {
    float x, z;
    int32_t yaw;
  };
  for (const Look l : {Look{40.0f, 0.0f, 0}, Look{90.0f, 40.0f, 90}, Look{40.0f, 70.0f, 180}, Look{0.0f, 40.0f, 270}}) {
    player.pos_x() = l.x;
    player.pos_z() = l.z;
    EXPECT_EQ(run(call::pra_x654_GetOwnerAngleToPlayer.address), 2);
    EXPECT_EQ(script.localWords(0), l.yaw);
  }

  player.flags2() = 0x11;
  EXPECT_EQ(run(call::pra_x654_SetPlayerFlag800000.address), 2);
  EXPECT_EQ(player.flags2(), 0x800011u);
}

}  // namespace
}  // namespace pra_x654_block_puzzle_test
}  // namespace game

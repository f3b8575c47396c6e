// The room overlay's block boards: the grid a script builds, the block entities and
// their triggers, the shove test against a model of the cell arithmetic, the shove
// itself frame by frame, and the drop of a block with or without floor under it.

#include "script_api/block_boards.h"

#include <gtest/gtest.h>

#include <cmath>

#include "effects_maps_testing/collision_fixture.h"
#include "game_data/camera.h"
#include "game_data/entities.h"
#include "game_data/player_record.h"
#include "room_overlay_fixture.h"
#include "script_interpreter/event_trigger.h"

namespace game::testing {
namespace block_boards_test {
namespace {

// Addresses written out apart from the code.
constexpr addr_t kCreateBoard = 0x802832E0, kSetCell = 0x8028347C, kGetCell = 0x802835C0, kGetCellAt = 0x802836B8;
constexpr addr_t kTestShove = 0x80282E30, kMoveBlock = 0x80283080, kAnimateShove = 0x802828DC;
constexpr addr_t kDropBlock = 0x80282C40, kIsShoving = 0x80283174;
constexpr addr_t kCreateEntityAt = 0x801118C4, kStepTableAt = data::blockStepTable.address;
constexpr addr_t kInitialCells = 0x80770000, kBlockAt = 0x80771000, kColliders = 0x80780000;
constexpr int32_t kBlockSlot = 7;

// Places the block entity in its slot of whatever entity table is current.
void create_entity_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const Recorded call = record(rdram, ctx, kCreateEntityAt);
  const Entity block(rdram, kBlockAt);
  block.pos().set(static_cast<float>(call.arg(1)), static_cast<float>(call.arg(2)), static_cast<float>(call.arg(3)));
  guest::store<uint32_t>(rdram, data::current_entity_table(rdram) + 4 * kBlockSlot, kBlockAt);
  ctx->r2 = kBlockSlot;
}

class BlockBoardsTest : public RoomOverlayTest {
 protected:
  void SetUp() override {
    RoomOverlayTest::SetUp();
    real_create_entity = get_function(static_cast<int32_t>(kCreateEntityAt));
    recomp::overlays::replace_function(kCreateEntityAt, create_entity_stand_in);
    zero(kBlockAt, Entity::kSize);
    // Thirteen entries, from 0 to 1 in steps of a twelfth. They are the fractions of the way that
    // the shove and the drop have covered at each call.
    for (int k = 0; k < 13; ++k)
      guest::store<float>(rdram, kStepTableAt + 4 * static_cast<addr_t>(k), static_cast<float>(k) / 12.0f);
  }
  void TearDown() override {
    recomp::overlays::replace_function(kCreateEntityAt, real_create_entity);
    RoomOverlayTest::TearDown();
  }

  // Board 3: 4 columns by 3 rows from (100, 0, 200), a 2 at (1, 0), a block at (1, 1).
  BlockBoard build_board(collision_testing::CollisionFixture& world) {
    // Installs the collision world before any script runs. A test that wants a floor adds it
    // before calling build_board.
    world.install();
    // Cells are stored row by row, so (col, row) is at row * 4 + col: the 2 at index 1 is cell (1,
    // 0), and the block placed later at (1, 1) is index 5.
    const uint8_t cells[12] = {0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 12; ++i)
      guest::store<uint8_t>(rdram, kInitialCells + static_cast<addr_t>(i), cells[i]);
    Bytecode code = bytecode();
    code.op(op::CALL_NATIVE, ADDR(kCreateBoard), 3, 4, 3, 100, 0, 200, ADDR(kInitialCells))
        .op(op::CALL_NATIVE, ADDR(kSetCell), 3, 1, 1, 1)
        .op(op::PAUSE_FRAMES, 99)
        .end();
    // The script is kept so that a test can read the block's slot from its local words. The board
    // pointer can be read only after the frame in which the script has run.
    made_by = start(code);
    frames(1);
    return BlockBoard(rdram, guest::load<uint32_t>(rdram, 0x802DBC88 + 4 * 3));
  }

  // A block script as the block's trigger starts it: the board and the block in local
  // words 10 and 11, then the natives given.
  ScriptInstance block_script(BlockBoard board, std::initializer_list<addr_t> natives, addr_t offset = 0x800) {
    // The offset 0x800 keeps this code clear of the script that built the board, which is still
    // paused. Word 14 turns 1 only when the last native has finished, so the tests use it to see
    // whether a native is still at work.
    Bytecode code = bytecode(offset);
    code.op(op::ASSIGN, LW(10), ADDR(board.address())).op(op::ASSIGN, LW(11), kBlockSlot);
    for (const addr_t native : natives)
      code.op(op::CALL_NATIVE, ADDR(native));
    code.op(op::ASSIGN, LW(14), 1).op(op::PAUSE_FRAMES, 99).end();
    return start(code);
  }

  recomp_func_t* real_create_entity = nullptr;
  // Empty until build_board has run; its local words must not be read before that.
  ScriptInstance made_by{nullptr, 0};
};

TEST_F(BlockBoardsTest, ABoardHoldsItsCellsAndItsBlocks) {
  collision_testing::CollisionFixture world(rdram, kColliders);
  const BlockBoard board = build_board(world);
  ASSERT_NE(board.address(), 0u);
  EXPECT_EQ(board.width(), 4);
  EXPECT_EQ(board.height(), 3);
  EXPECT_EQ(board.fallHandler(), 0u);
  const uint8_t expected[12] = {0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(guest::load<uint8_t>(rdram, board.cells() + static_cast<addr_t>(i)), expected[i]) << i;

  // The block stands at its cell's centre, and touching it starts the block script.
  const auto made = calls_to(kCreateEntityAt);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].word[0], 0x802EA2BCu);
  // A cell is 25 units wide and its centre is taken as 12 in whole numbers: 100 + 25 + 12 = 137
  // and 200 + 25 + 12 = 237.
  EXPECT_EQ((std::array<int32_t, 4>{made[0].arg(1), made[0].arg(2), made[0].arg(3), made[0].arg(4)}),
            (std::array<int32_t, 4>{137, 0, 237, 0}));
  EXPECT_EQ(made_by.localWords(0), kBlockSlot);
  const EventTrigger trigger = trigger_in_slot(rdram, 0);
  ASSERT_TRUE(trigger);
  EXPECT_EQ(trigger.scriptSource(), 0x80285674u);
  EXPECT_EQ(trigger.triggerFlags() & 0x40, 0x40u);
  EXPECT_EQ(trigger.triggerTarget(), kBlockSlot + 0x4000);
  // The trigger carries the board and the slot, the two values that block_script puts into words
  // 10 and 11.
  EXPECT_EQ(trigger.scriptWords(0), static_cast<int32_t>(board.address()));
  EXPECT_EQ(trigger.scriptWords(1), kBlockSlot);

  struct Query {
    int32_t col, row, value;
  };
  // A column or row outside the 4 by 3 board reads as 3, on either side; inside, the stored cell
  // is returned.
  const Query queries[] = {{1, 1, 1}, {1, 0, 2}, {0, 0, 0}, {4, 0, 3}, {-1, 0, 3}, {0, 3, 3}, {3, 2, 0}};
  for (const Query& q : queries) {
    Bytecode code = bytecode(0x400);
    // The second native takes a world position and does no bounds check. Column 4 gives x = 203,
    // and (203 - 100) / 25 is 4. Column -1 gives x = 78, and -22 / 25 is 0.
    code.op(op::CALL_NATIVE, ADDR(kGetCell), 3, q.col, q.row, LW(4))
        .op(op::CALL_NATIVE, ADDR(kGetCellAt), 3, 100 + 25 * q.col + 3, 199, LW(5), LW(6))
        .op(op::PAUSE_FRAMES, 9)
        .end();
    const ScriptInstance script = start(code);
    frames(1);
    EXPECT_EQ(script.localWords(4), q.value) << q.col << "," << q.row;
    EXPECT_EQ(script.localWords(5), (25 * q.col + 3) / 25) << q.col;  // plain truncation
    EXPECT_EQ(script.localWords(6), 0);                               // -1 / 25
  }
}

TEST_F(BlockBoardsTest, TheShoveTestFollowsTheCellsOfThePlayerAndTheBlock) {
  collision_testing::CollisionFixture world(rdram, kColliders);
  const BlockBoard board = build_board(world);
  // The player's cell lowers negative offsets by a cell before dividing; the block's does not.
  const auto player_cell = [](int32_t d) { return (d < 0 ? d - 25 : d) / 25; };
  struct Case {
    const char* what;
    float px, pz;
    int16_t pushing;
    int32_t dc, dr, answer;
  };
  // The step is the block's cell minus the player's. At x = 90 the player is in column -1, so the
  // step is 2 and the target column 3 is still on the board. At x = 75 the column is -2, so the
  // step is 3 and the target column 4 lies outside.
  const Case cases[] = {
      {"west of the block", 110, 237, kBlockSlot + 0x4000, 1, 0, 0},
      {"north of the block", 137, 210, kBlockSlot + 0x4000, 0, 1, 0},
      {"diagonal", 110, 210, kBlockSlot + 0x4000, 0, 0, 2},
      {"east of the block", 160, 237, kBlockSlot + 0x4000, -1, 0, 0},
      {"south: the target holds a 2", 137, 262, kBlockSlot + 0x4000, 0, -1, 1},
      {"two cells west: a step of two", 90, 237, kBlockSlot + 0x4000, 2, 0, 0},
      {"nothing touched sideways", 110, 237, -1, 1, 0, 1},
      {"a cell further west, past the board", 75, 237, kBlockSlot + 0x4000, 3, 0, 1},
  };
  for (const Case& c : cases) {
    player_record(rdram).pos_x() = c.px;
    player_record(rdram).pos_y() = 30.0f;
    player_record(rdram).pos_z() = c.pz;
    player_contact(rdram).pushing_wall() = c.pushing;
    const ScriptInstance script = block_script(board, {kTestShove});
    frames(1);
    const int32_t pc = player_cell(static_cast<int32_t>(c.px) - 100),
                  pr = player_cell(static_cast<int32_t>(c.pz) - 200);
    // Words 0 and 2 hold the centre of the player's cell, not the player's own position: x = 110
    // is in column 0 and gives 112.
    EXPECT_EQ(script.localWords(0), 112 + 25 * pc) << c.what;
    EXPECT_EQ(script.localWords(1), 25) << c.what;
    EXPECT_EQ(script.localWords(2), 212 + 25 * pr) << c.what;
    EXPECT_EQ(script.localWords(3), 137) << c.what;
    EXPECT_EQ(script.localWords(5), 237) << c.what;
    EXPECT_EQ(script.localWords(6), c.dc) << c.what;
    EXPECT_EQ(script.localWords(7), 0) << c.what;
    EXPECT_EQ(script.localWords(8), c.dr) << c.what;
    // Free only when the target lies inside, holds 0 and something was touched.
    const int32_t tc = 1 + c.dc, tr = 1 + c.dr;
    const bool inside = tc >= 0 && tc < 4 && tr >= 0 && tr < 3;
    // The order matters. A diagonal has no step and answers 2 before anything else is asked, and
    // the cell is read only once the target is known to lie inside the board.
    const int32_t model = c.dc == 0 && c.dr == 0 ? 2 : inside && board.cell(tc, tr) == 0 && c.pushing != -1 ? 0 : 1;
    EXPECT_EQ(script.localWords(9), model) << c.what;
    // The answer is also written out in the table, so a mistake in the model above cannot hide one
    // in the native.
    EXPECT_EQ(script.localWords(9), c.answer) << c.what;
  }
}

TEST_F(BlockBoardsTest, AShoveMovesTheCellThenSlidesPlayerAndBlockOverThirteenCalls) {
  collision_testing::CollisionFixture world(rdram, kColliders);
  const BlockBoard board = build_board(world);
  // The player stands in cell (0, 1), west of the block at (1, 1), so the shove goes east to (2,
  // 1).
  player_record(rdram).pos_x() = 110.0f;
  player_record(rdram).pos_z() = 237.0f;
  player_contact(rdram).pushing_wall() = kBlockSlot + 0x4000;
  const Entity block(rdram, kBlockAt);
  // Uneven starting angles show that the roll is added to the z angle and leaves x alone, and that
  // both are cleared on landing.
  block.rotation().set(4.0f, 0.0f, 6.0f);
  // All three natives begin within one frame, so after frames(1) the cells have already moved and
  // the slide has made its first call, at t = 0.
  const ScriptInstance script = block_script(board, {kTestShove, kMoveBlock, kAnimateShove});
  frames(1);
  EXPECT_EQ(board.cell(1, 1), 0);
  EXPECT_EQ(board.cell(2, 1), 1);
  // Twelve calls in motion, the block rolling over its edge; the thirteenth lands it.
  for (int k = 1; k <= 13; ++k) {
    // The same fractions as in the step table: 0 at the first call, 0.5 at the seventh and 1 at
    // the thirteenth.
    const float t = static_cast<float>(k - 1) / 12.0f;
    EXPECT_FLOAT_EQ(player_record(rdram).pos_x(), 110.0f + 25.0f * t) << k;
    EXPECT_FLOAT_EQ(cameras(rdram, 0).focus().x(), player_record(rdram).pos_x()) << k;
    if (k < 13) {
      // The game's sine is table-based: within a small fraction of a unit of the host's.
      const float s = std::sin(static_cast<float>(M_PI) / 2.0f * t);
      // At the seventh call s is about 0.707, so x is 137 + 12.5 - 8.84 = 140.66, y is 8.84 and
      // the z angle is 6 - 45 = -39.
      EXPECT_NEAR(block.pos().x(), 137.0f + 25.0f * t - 12.5f * s, 0.03f) << k;
      EXPECT_NEAR(block.pos().y(), 12.5f * s, 0.03f) << k;
      EXPECT_FLOAT_EQ(block.rotation().z(), 6.0f - 90.0f * t) << k;
      EXPECT_FLOAT_EQ(block.rotation().x(), 4.0f) << k;
      EXPECT_EQ(script.localWords(14), 0) << k;
      // Twelve frames here and the one before the loop make thirteen calls. No frame follows the
      // last check, so the landing can be read as it was left.
      frames(1);
    }
  }
  // The rolling formula at t = 1 would give x = 149.5 and y = 12.5, so the last call must set the
  // resting place, 137 + 25 = 162 and 0, itself.
  EXPECT_EQ(block.pos().x(), 162.0f);
  EXPECT_EQ(block.pos().y(), 0.0f);
  EXPECT_EQ(block.rotation().x(), 0.0f);
  EXPECT_EQ(block.rotation().z(), 0.0f);
  EXPECT_EQ(script.localWords(14), 0);  // status 1: the step ended with the shove
  frames(1);
  EXPECT_EQ(script.localWords(14), 1);
}

TEST_F(BlockBoardsTest, ABlockStaysOnFloorAndOtherwiseSinksAndFreesItsCell) {
  for (const bool floor : {true, false}) {
    // Both rounds build the same board in the same memory, so the state and the recorded calls of
    // the first must go before the second.
    reset_game_state();
    recorded().clear();
    collision_testing::CollisionFixture world(rdram, kColliders);
    if (floor)
      world.add_floor(0, 0, 400, 400, -1.0f);  // six units below the probe's start
    const BlockBoard board = build_board(world);
    const ScriptInstance script = block_script(board, {kDropBlock});
    frames(1);
    const Entity block(rdram, kBlockAt);
    if (floor) {
      // With floor below, the native is done in its first frame: the script has moved on, and
      // neither the block nor its cell has changed.
      EXPECT_EQ(script.localWords(14), 1);
      EXPECT_EQ(block.pos().y(), 0.0f);
      EXPECT_EQ(board.cell(1, 1), 1);
      continue;
    }
    // The block sinks by the step table, from 0 at the first call to about -22.9 at the twelfth.
    // Its cell stays taken all the while and is freed only with the thirteenth call, at -25.
    for (int k = 1; k < 13; ++k) {
      EXPECT_FLOAT_EQ(block.pos().y(), -25.0f * static_cast<float>(k - 1) / 12.0f) << k;
      EXPECT_EQ(board.cell(1, 1), 1) << k;
      frames(1);
    }
    EXPECT_EQ(block.pos().y(), -25.0f);
    EXPECT_EQ(board.cell(1, 1), 0);
  }
}

TEST_F(BlockBoardsTest, TheShovingTestWantsThisBlockAWalkingStateAndNoFlag) {
  collision_testing::CollisionFixture world(rdram, kColliders);
  const BlockBoard board = build_board(world);
  struct Case {
    int16_t pushing;
    int8_t state;
    uint32_t flags2;
    int32_t shoving;
  };
  // States 1, 2 and 20 count as shoving and 3 does not. Of the flags only 0x1 prevents it, since
  // 0x2 is let through. The last two rows touch the neighbouring slot and nothing at all.
  const Case cases[] = {{kBlockSlot + 0x4000, 20, 0, 1},
                        {kBlockSlot + 0x4000, 1, 0x2, 1},
                        {kBlockSlot + 0x4000, 2, 0, 1},
                        {kBlockSlot + 0x4000, 3, 0, 0},
                        {kBlockSlot + 0x4000, 1, 0x1, 0},
                        {kBlockSlot + 0x4001, 1, 0, 0},
                        {-1, 1, 0, 0}};
  for (const Case& c : cases) {
    player_contact(rdram).pushing_wall() = c.pushing;
    player_record(rdram).action_state() = c.state;
    player_record(rdram).flags2() = c.flags2;
    const ScriptInstance script = block_script(board, {kIsShoving});
    frames(1);
    // The state is widened to int because a stream would print an int8_t as a character.
    EXPECT_EQ(script.localWords(13), c.shoving) << c.pushing << " " << int{c.state} << " " << c.flags2;
  }
}

}  // namespace
}  // namespace block_boards_test
}  // namespace game::testing

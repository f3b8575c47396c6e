// Rooms obk_x555 and obk_x557 with their sections resident: the tilting board's first
// frames worked out by hand, its speed limit, the snap to level after 121 settling
// frames, the tip sound's latch and the models' matrices; and obk_x554's bobbing counter.
// Stand-ins answer the heap, the models, the colliders and the sound; rotation and
// trigonometry are the host's (the game's tables are cartridge data).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/room_unique_2.h"
#include "calls/system_library.h"
#include "game_data/models.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "native_through_lookup.h"
#include "room_unique_2/obk_tilting_boards.h"

namespace game {
namespace obk_tilting_boards_test {
namespace {

using guest::addr_t;

// Steps the board natives of two rooms by hand and compares the board record, the script's scratch
// words and the logged model, collider and sound calls with worked numbers. A test first makes its
// room's section resident, then sets the player's floor and x and makes an initial call, which
// resets the board. Later calls move it: scratch word 0 holds the state, 1 while the board follows
// the player and 2 while it settles, and scratch word 3 counts the settling frames. The bobbing
// counter keeps no record and works on two local words alone.
constexpr addr_t kScript = 0x80320000, kRecordBlock = 0x80320400, kModels = 0x80321000;
constexpr double kDegree = 3.14159265358979323846 / 180.0;

struct World {
  std::vector<int32_t> models, colliders;
  std::vector<std::string> sounds;
};
World world;
// The fixed block is handed out only for a request of exactly the record's size; another size gets
// address 0. The fixture's rec is a view of that same block.
addr_t alloc(guest::Rdram, uint32_t size) { return size == TiltingBoardRecord::kSize ? kRecordBlock : 0; }
// Index and id are the same here, so the numbers logged by lookup can be read as model ids.
int32_t index_for_id(guest::Rdram, int32_t id) { return id; }
Model lookup(guest::Rdram rdram, int32_t index) {
  world.models.push_back(index);
  return Model(rdram, kModels + static_cast<addr_t>(index) * Model::kSize);
}
void collider(guest::Rdram, int16_t id) { world.colliders.push_back(id); }
// The collider's id is returned as x, so a sound logged at 10 1 2 tells that collider 10 gave its
// position.
void midpoint(guest::Rdram rdram, int32_t id, addr_t x, addr_t y, addr_t z) {
  guest::store<float>(rdram, x, static_cast<float>(id));
  guest::store<float>(rdram, y, 1.0f);
  guest::store<float>(rdram, z, 2.0f);
}
void positional(guest::Rdram, int32_t id, uint32_t flags, float x, float y, float z) {
  char text[64];
  std::snprintf(text, sizeof text, "%X %u %.0f %.0f %.0f", static_cast<uint32_t>(id), flags, x, y, z);
  world.sounds.push_back(text);
}
// The axis is ignored and the turn is about z. Entries 0, 5, 10 and 15 start as the identity's
// diagonal, then the upper left 2 by 2 block takes the angle: m(0, 1) is +sin and m(1, 0) is -sin.
void rotate(guest::Rdram, FloatMatrix out, float angle, float, float, float) {
  const auto s = static_cast<float>(std::sin(angle * kDegree)), c = static_cast<float>(std::cos(angle * kDegree));
  for (int i = 0; i < 16; ++i)
    out.entry(i) = (i % 5 == 0) ? 1.0f : 0.0f;
  out.m(0, 0) = c;
  out.m(0, 1) = s;
  out.m(1, 0) = -s;
  out.m(1, 1) = c;
}
float sine(guest::Rdram, float d) { return static_cast<float>(std::sin(d * kDegree)); }
float wrap(guest::Rdram, float d) {
  const float r = std::fmod(d, 360.0f);
  return r < 0.0f ? r + 360.0f : r;
}

class TiltingBoards : public guest::testing::GuestTest {
 protected:
  // No section is made resident here because the tests use different rooms; each does that itself
  // before its first native call.
  void SetUp() override {
    GuestTest::SetUp();
    world = World{};
    using recomp::overlays::replace_function;
    replace_function(call::game_alloc.address, &guest::entry<&alloc>);
    replace_function(call::model_index_for_id.address, &guest::entry<&index_for_id>);
    replace_function(call::model_lookup.address, &guest::entry<&lookup>);
    replace_function(call::update_collider_from_model.address, &guest::entry<&collider>);
    replace_function(call::get_collider_midpoint.address, &guest::entry<&midpoint>);
    replace_function(call::sound_play_positional.address, &guest::entry<&positional>);
    replace_function(call::mtx_f_rotate_axis.address, &guest::entry<&rotate>);
    replace_function(call::sine_degrees.address, &guest::entry<&sine>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&wrap>);
  }
  // Only the floor collider and x are set, the two player values that the tests vary. Floor 0
  // stands for being off the board.
  void stand(int16_t floor, float x) {
    player_contact(rdram).floor_collider() = floor;
    player_record(rdram).pos_x() = x;
  }
  // The initial flag is true for a test's first call of a native and false for the frames that
  // continue it.
  int32_t frame(addr_t function, bool initial = false) {
    return testing::call_room_native(rdram, function, script, initial);
  }
  const ScriptInstance script{rdram, kScript};
  const TiltingBoardRecord rec{rdram, kRecordBlock};
};

// The reset frame and the first moving frame are checked separately because the reset leaves the
// angle at 0 and the target at 20, and only the next call takes the player's x into account.
TEST_F(TiltingBoards, TheBoardStartsOnTheSecondFrameOnThePlayersSide) {
  ASSERT_TRUE(guest::testing::make_bound_section_resident(kObkX557Section.value));
  const addr_t board = call::obk_x557_UpdateTiltingBoard.address;
  stand(10, -30.0f);
  EXPECT_EQ(frame(board, true), 0);  // 0 -> 1: only the reset
  EXPECT_EQ(script.scratch(0).get(), 1u);
  EXPECT_EQ(rec.angle().get(), 0.0f);
  EXPECT_EQ(rec.target().get(), 20.0f);
  EXPECT_EQ(world.models, (std::vector<int32_t>{27, 26, 25}));
  EXPECT_EQ(world.colliders, (std::vector<int32_t>{10, 9, 8}));
  // -30 is at or below the pivot 0: gain |0 + 30| / 200 = 0.15 pushes up; the target
  // 30 x 30 / 50 = 18 is held at 15.
  EXPECT_EQ(frame(board), 0);
  // The board starts from rest, so after one frame the angle equals the gain of 0.15. The lift is
  // then 0.0225 / 90 = 0.00025.
  EXPECT_FLOAT_EQ(rec.gain().get(), 0.15f);
  EXPECT_EQ(rec.target().get(), 15.0f);
  EXPECT_FLOAT_EQ(rec.angle().get(), 0.15f);
  EXPECT_FLOAT_EQ(rec.lift().get(), 0.15f * 0.15f / 90.0f);
  const Model m1(rdram, kModels + 27 * Model::kSize);
  EXPECT_EQ(m1.flags().get() & 0x1400, 0x1400);
  EXPECT_NEAR(m1.transform().m(3, 1).get(), rec.lift() * std::cos(rec.angle() * kDegree), 1e-9);  // (0, lift) turned
  EXPECT_FLOAT_EQ(m1.transform().m(0, 1).get(), static_cast<float>(std::sin(rec.angle() * kDegree)));
  // On the other floor at the pivot itself: still the positive side.
  stand(9, 0.0f);
  // Floor 9 belongs to the board as well, so the board stays in its moving state. A push above the
  // brake means that the sum still drives the angle up.
  frame(board);
  EXPECT_GT(rec.push().get(), rec.brake().get());
  // A player further out at -60 pushes harder, and 300 frames give the speed time to reach its
  // limit. The small margin allows for float rounding at 1.5.
  for (int i = 0; i < 300; ++i) {
    stand(10, -60.0f);
    frame(board);
    EXPECT_LE(std::fabs(rec.velocity().get()), 1.5f + 1e-5f) << i;
  }
}

TEST_F(TiltingBoards, SteppingOffSettlesAndSnapsLevelAfter121Frames) {
  ASSERT_TRUE(guest::testing::make_bound_section_resident(kObkX557Section.value));
  const addr_t board = call::obk_x557_UpdateTiltingBoard.address;
  stand(10, -40.0f);
  frame(board, true);
  // Twenty frames give the board an angle and a speed, so there is something to settle once the
  // player steps off.
  for (int i = 0; i < 20; ++i)
    frame(board);
  stand(0, -40.0f);
  frame(board);
  EXPECT_EQ(script.scratch(0).get(), 2u);
  EXPECT_EQ(script.scratch(3).get(), 120u);
  // The counter runs from 120 down to -1, which takes 121 frames, and the speed limit is 0.5
  // instead of 1.5 during them. The angle is still not 0 at the end; the snap needs one more frame
  // with the counter already negative.
  for (int i = 0; i < 121; ++i) {
    frame(board);
    EXPECT_LE(std::fabs(rec.velocity().get()), 0.5f + 1e-5f) << i;
  }
  // Scratch words are read as unsigned, so the cast is needed to compare with -1.
  EXPECT_EQ(static_cast<int32_t>(script.scratch(3)), -1);
  EXPECT_NE(rec.angle().get(), 0.0f);
  frame(board);
  EXPECT_EQ(rec.angle().get(), 0.0f);
  EXPECT_EQ(rec.velocity().get(), 0.0f);
  frame(board);
  EXPECT_EQ(rec.angle().get(), 0.0f);
  stand(9, -40.0f);  // back on: this frame still settles (and snaps), the next one moves
  frame(board);
  EXPECT_EQ(script.scratch(0).get(), 1u);
  EXPECT_EQ(rec.angle().get(), 0.0f);
  frame(board);
  EXPECT_NE(rec.angle().get(), 0.0f);
}

// The expected sizes are running totals. -7.5 plays the sound, -9 is silent because the latch is
// set, -6 releases it without a sound, and -7.0 plays again, so the limit itself counts as tipped.
TEST_F(TiltingBoards, TheTipSoundPlaysOnceUntilTheAngleRisesAboveMinusSeven) {
  ASSERT_TRUE(guest::testing::make_bound_section_resident(kObkX557Section.value));
  const addr_t board = call::obk_x557_UpdateTiltingBoard.address;
  frame(board, true);
  // In this state the native leaves the angle alone, so the values written in the loop reach the
  // sound check unchanged.
  script.scratch(0) = 7;  // a state that neither resets nor integrates
  const float angles[] = {-7.5f, -9.0f, -6.0f, -7.0f};
  const size_t sounds[] = {1, 1, 1, 2};
  for (size_t i = 0; i < 4; ++i) {
    rec.angle() = angles[i];
    frame(board);
    EXPECT_EQ(world.sounds.size(), sounds[i]) << angles[i];
  }
  EXPECT_EQ(world.sounds.front(), "1D6 0 10 1 2");
}

// The two pivots are set to different values so that a mix-up would show: the gain is measured
// from 100 and the side and target from 50.
TEST_F(TiltingBoards, Obk555UsesItsRoomsPivotsColliderAndModels) {
  ASSERT_TRUE(guest::testing::make_bound_section_resident(kObkX555Section.value));
  data::obk_x555_gain_pivot(rdram) = 100.0;
  data::obk_x555_side_pivot(rdram) = 50.0;
  const addr_t board = call::obk_x555_UpdateTiltingBoard.address;
  stand(60, 60.0f);
  frame(board, true);
  // The reset frame has already logged the models and colliders once, so the lists are emptied to
  // hold the second frame alone.
  world.models.clear();
  world.colliders.clear();
  // 60 is past the side pivot 50: gain |100 - 60| / 200 = 0.2 pushes down; target
  // -(10 / 2)^2 / 50 = -0.5.
  frame(board);
  EXPECT_FLOAT_EQ(rec.gain().get(), 0.2f);
  EXPECT_FLOAT_EQ(rec.target().get(), -0.5f);
  EXPECT_FLOAT_EQ(rec.angle().get(), -0.2f);
  EXPECT_EQ(world.models, (std::vector<int32_t>{129, 128, 127}));
  EXPECT_EQ(world.colliders, (std::vector<int32_t>{60, 59, 58}));
}

// The offset comes from the angle before the step: 90 gives 10 * sin 90 = 10 in local word 0, and
// only then does local word 1 become 96. For 354 the product is about -1.05 and is cut to -1,
// while the angle reaches 360 and wraps to 0.
TEST_F(TiltingBoards, TheBobCounterStepsSixDegreesAndWraps) {
  ASSERT_TRUE(guest::testing::make_bound_section_resident(kObkX554Section.value));
  const int32_t cases[][3] = {{354, static_cast<int32_t>(10.0f * sine(nullptr, 354.0f)), 0},
                              {90, 10, 96},
                              {0, 0, 6},
                              {270, -10, 276}};
  for (const auto& c : cases) {
    script.localWords(1) = c[0];
    EXPECT_EQ(frame(call::obk_x554_StepBobOffset.address, true), 2);
    EXPECT_EQ(script.localWords(0).get(), c[1]) << c[0];
    EXPECT_EQ(script.localWords(1).get(), c[2]) << c[0];
  }
}

}  // namespace
}  // namespace obk_tilting_boards_test
}  // namespace game

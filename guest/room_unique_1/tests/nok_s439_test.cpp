// Room nok_s439's hanging strip with its section resident: its anchor and targets, a timed
// move worked through by hand, a spring step, the strip's commands and matrices, its lower
// end with its riders, the reset, and the room's table, fold, slot scripts and flag wait.
// The script system's liveness, stop and launch are recorded stand-ins.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/room_unique_1.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "data/room_unique_1.h"
#include "data/system_library.h"
#include "game_data/display_list.h"
#include "game_data/matrix.h"
#include "game_data/npc_record.h"
#include "guest/testing/copy_sections.h"
#include "room_unique_1/nok_s439.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace nok_s439_test {
namespace {

using guest::addr_t;

// kList receives the drawing commands, and kPool stands in guest memory as the pool whose matrix
// slots the strip fills.
constexpr addr_t kScript = 0x80322000, kArgs = 0x80323000, kList = 0x80330000, kPool = 0x80500000;
// The two riders are adjacent NPC records starting at kRiders.
constexpr addr_t kRiders = 0x80420000, kLaunched = 0x80450000;

std::vector<std::string> calls;
// Only script id 42 counts as running, so a slot holding any other value must be relaunched
// without a stop.
int32_t live(guest::Rdram, int32_t id) { return id == 42 ? 1 : 0; }
void stop(guest::Rdram, int32_t id) { calls.push_back("stop " + std::to_string(id)); }
// Every launch gets the same record and the same id 77, so a second launch overwrites what the
// caller wrote for the first. Check the record before launching again.
ScriptInstance launch(guest::Rdram rdram, addr_t bytecode, int32_t priority, int32_t flags) {
  calls.push_back("launch " + std::to_string(bytecode) + " " + std::to_string(priority) + " " + std::to_string(flags));
  const ScriptInstance started(rdram, kLaunched);
  started.scriptId() = 77;
  return started;
}

// Fixture for the strip. Its state lives in guest memory, where tests set it directly and then
// call draw() to move the strip on by a frame.
class NokS439Test : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kNokS439Section.value));
    test_data::install_trigonometry_tables(rdram);
    calls.clear();
    using recomp::overlays::replace_function;
    replace_function(call::is_script_id_live.address, &guest::entry<&live>);
    replace_function(call::stop_scripts_with_id.address, &guest::entry<&stop>);
    replace_function(call::launch_script.address, &guest::entry<&launch>);
    // Drawing places its matrices in this pool from the current slot count on, so both must be set
    // before the first draw.
    data::display_list_pool(rdram) = kPool;
    data::matrix_slot_count(rdram) = 0;
  }
  int32_t run(addr_t native, std::initializer_list<int32_t> words = {}, bool initial = true) {
    addr_t at = kArgs;
    for (const int32_t w : words) {
      guest::store<int32_t>(rdram, at, w);
      at += 4;
    }
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, initial);
  }
  // Runs one frame: drawing also advances the strip's motion. The list head is put back to kList
  // each time, then the eight-byte commands are read up to where the head stopped. The matrix slot
  // count is not reset, so repeated draws use further slots.
  std::vector<gbi::Command> draw() {
    data::display_list_head(rdram) = kList;
    guest::call_pointer<void()>(rdram, call::nok_s439_draw_hanging_strip.address);
    std::vector<gbi::Command> list;
    for (addr_t at = kList; at < data::display_list_head(rdram); at += 8)
      list.push_back({guest::load<uint32_t>(rdram, at), guest::load<uint32_t>(rdram, at + 4)});
    return list;
  }
  // Address of matrix slot k, 64 bytes each, as it appears inside a command: without the
  // 0x80000000 base of guest pointers.
  addr_t slot(uint32_t k) const { return kPool + kPoolMatrixSlots + 64 * k - 0x80000000; }

  const ScriptInstance script{rdram, kScript};
  const HangingStripState strip = nok_s439_strip(rdram);
};

TEST_F(NokS439Test, TheAnchorAndTheTargetsAreSetFromTheirCodes) {
  // x and z are stored as given, while y is stored 4 higher: 5 becomes 9.
  EXPECT_EQ(run(call::nok_s439_SetStripAnchor.address, {3, 5, -7}), 2);
  EXPECT_EQ((std::vector<float>{strip.anchor(0), strip.anchor(1), strip.anchor(2)}),
            (std::vector<float>{3.0f, 9.0f, -7.0f}));
  strip.length() = 1.0f;
  strip.bend() = 0.0f;
  // A stale elapsed count, so the 0 expected below proves that a new move starts its clock again.
  strip.move_elapsed() = 9.0f;
  // 32 / 16 = 2.0 long, 95 / 16 = 5 degrees (the division on integers), over 4 frames.
  EXPECT_EQ(run(call::nok_s439_SetStripTarget.address, {32, 95, 4}), 2);
  // The steps are the distance left divided by the frames: (2 - 1) / 4 = 0.25 and (5 - 0) / 4 =
  // 1.25.
  EXPECT_EQ((std::vector<float>{strip.length_target(), strip.bend_target(), strip.move_frames(), strip.move_elapsed(),
                                strip.length_step(), strip.bend_step()}),
            (std::vector<float>{2.0f, 5.0f, 4.0f, 0.0f, 0.25f, 1.25f}));
  // 0 frames: only the targets; the springs move toward them. -33 / 16 = -2.
  EXPECT_EQ(run(call::nok_s439_SetStripTarget.address, {8, -33, 0}), 2);
  // The division cuts toward zero, so -33 gives -2 and not -3. Length and bend keep their values
  // of 1 and 0 until frames are drawn.
  EXPECT_EQ((std::vector<float>{strip.length_target(), strip.bend_target(), strip.move_frames(), strip.length(),
                                strip.bend()}),
            (std::vector<float>{0.5f, -2.0f, 0.0f, 1.0f, 0.0f}));
  // Below 0: a jump, and spring mode.
  EXPECT_EQ(run(call::nok_s439_SetStripTarget.address, {48, 160, -1}), 2);
  // 48 / 16 = 3 and 160 / 16 = 10 are taken at once, and the frame count is stored as 0, not as
  // the -1 passed in.
  EXPECT_EQ((std::vector<float>{strip.length(), strip.bend(), strip.move_frames()}),
            (std::vector<float>{3.0f, 10.0f, 0.0f}));
}

// Worked by hand: no pull during the move, damping 0.5 for both springs. The bend's
// velocity, updated and not applied: (5 - B) / 10 + W, halved: 0.25, 0.3125, 0.28125,
// 0.203125; the bend lands on 5 after 4 frames, the length on 2 by its steps. Then one
// spring frame with a pull of 1: V = 1, 2 + 1 passes the target 2, so L = 3 and
// V = 1 - 0.5, halved to 0.25; W = 0.203125 x 0.5 moves the bend on.
TEST_F(NokS439Test, ATimedMoveLandsOnItsTargetsThenTheSpringsTakeOver) {
  strip.length() = 1.0f;
  // Targets are 32 / 16 = 2 for the length and 80 / 16 = 5 for the bend, reached in 4 frames.
  run(call::nok_s439_SetStripTarget.address, {32, 80, 4});
  data::nok_s439_length_pull(rdram) = 0.0;
  // Halves and quarters are exact in binary floating point, which is what allows exact comparisons
  // throughout this test.
  data::nok_s439_move_damping(rdram) = 0.5;
  data::nok_s439_spring_damping(rdram) = 0.5;
  const float bends[] = {1.25f, 2.5f, 3.75f, 5.0f}, lengths[] = {1.25f, 1.5f, 1.75f, 2.0f};
  // Each velocity uses the bend as it was before that frame's step. Frame 2: (5 - 1.25) / 10 =
  // 0.375, plus 0.25 is 0.625, halved to 0.3125.
  const float velocities[] = {0.25f, 0.3125f, 0.28125f, 0.203125f};
  for (int k = 0; k < 4; ++k) {
    draw();
    EXPECT_EQ(strip.bend(), bends[k]) << k;
    EXPECT_EQ(strip.length(), lengths[k]) << k;
    EXPECT_EQ(strip.bend_velocity(), velocities[k]) << k;
    EXPECT_EQ(strip.move_elapsed(), static_cast<float>(k + 1));
  }
  // Reaching the last frame clears the frame count, and a count of 0 is what puts the next draw in
  // spring mode.
  EXPECT_EQ(strip.move_frames(), 0.0f);
  // Raised only after the move, so the length velocity is still 0 when the spring frame begins.
  data::nok_s439_length_pull(rdram) = 1.0;
  draw();
  EXPECT_EQ(strip.length(), 3.0f);
  EXPECT_EQ(strip.length_velocity(), 0.25f);
  // The bend sits on its target, so (5 - 5) / 10 adds nothing and only the damping acts on the
  // velocity left from the move. Unlike during the move, that velocity is now added to the bend.
  EXPECT_EQ(strip.bend_velocity(), 0.1015625f);
  EXPECT_EQ(strip.bend(), 5.1015625f);
}

TEST_F(NokS439Test, TheStripIsSixteenLinksAndFifteenQuadsWithItsRidersAtTheEnd) {
  strip.anchor(0) = 10.0f;
  strip.anchor(1) = 100.0f;
  strip.anchor(2) = -5.0f;
  strip.length() = 2.0f;
  strip.length_target() = 2.0f;
  // The bend starts on its target with no velocity, so the spring step leaves it at 10 and the
  // drawn pose can be computed by hand.
  strip.bend() = 10.0f;
  strip.bend_target() = 10.0f;
  strip.riders(0) = kRiders;
  strip.riders(1) = kRiders + NpcRecord::kSize;
  // Pretends four slots are already in use, to show that the strip appends its matrices from slot
  // 4 and leaves the earlier ones alone.
  data::matrix_slot_count(rdram) = 4;
  const std::vector<gbi::Command> list = draw();
  // Three opening commands, four for each of the 15 quads and two closing ones: 3 + 60 + 2 = 65.
  // The last quad therefore ends at index 62.
  ASSERT_EQ(list.size(), 65u);
  EXPECT_EQ(list[0], (gbi::Command{0xDE000000, data::kNokS439StripList}));
  EXPECT_EQ(list[1], (gbi::Command{0xDA380002, slot(4)}));
  EXPECT_EQ(list[2], (gbi::Command{0xDA380001, slot(5)}));
  // The first quad: vertices placed under one link's matrix, then the next link's matrix, vertices
  // under that one, and the triangles joining both pairs.
  const std::vector<gbi::Command> second(list.begin() + 3, list.begin() + 7);
  EXPECT_EQ(second, (std::vector<gbi::Command>{{0x01002004, data::kNokS439StripVertices},
                                               {0xDA380001, slot(6)},
                                               {0x01002008, data::kNokS439StripVertices},
                                               {0x06000402, 0x00040602}}));
  EXPECT_EQ(list[62], (gbi::Command{0x06000402, 0x00040602}));
  EXPECT_EQ(list[63], (gbi::Command{0xD8380002, 0x40}));
  EXPECT_EQ(list[64], (gbi::Command{0xE7000000, 0}));
  // One matrix for the anchor and one for each of the 16 links.
  EXPECT_EQ(data::matrix_slot_count(rdram), 4 + 17);
  // The anchor's translation, and a link's turn by 10 degrees with its drop of 2.
  const FloatMatrix m(rdram, 0x80460000);
  // The pool holds fixed-point matrices, so each is converted to floats in a scratch area before
  // it is checked.
  call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, kPool + kPoolMatrixSlots + 64 * 4));
  EXPECT_EQ((std::vector<float>{m.m(3, 0), m.m(3, 1), m.m(3, 2)}), (std::vector<float>{10.0f, 100.0f, -5.0f}));
  call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, kPool + kPoolMatrixSlots + 64 * 5));
  EXPECT_NEAR(m.m(0, 0), std::cos(10.0 * std::numbers::pi / 180.0), 2e-3);
  EXPECT_NEAR(m.m(3, 1), -2.0f, 1e-4f);
  // The end: 2 (sin, cos) of 0, 10, ... 150 degrees summed from the anchor.
  double sx = 0.0, cy = 0.0;
  // The links' turns add up, and each drop is taken before its own link's turn. Link 0 therefore
  // hangs straight down, adding (0, 2), and link 15 points along 150 degrees.
  for (int i = 0; i < 16; ++i) {
    sx += 2.0 * std::sin(i * 10.0 * std::numbers::pi / 180.0);
    cy += 2.0 * std::cos(i * 10.0 * std::numbers::pi / 180.0);
  }
  EXPECT_NEAR(strip.lower_end(0), 10.0 + sx, 0.05);
  // The strip hangs down, so the summed cosines are subtracted from the anchor's height. Past 90
  // degrees they turn negative and the end rises again.
  EXPECT_NEAR(strip.lower_end(1), 100.0 - cy, 0.05);
  EXPECT_EQ(strip.lower_end(2), -5.0f);
  const NpcRecord first(rdram, kRiders), second_rider(rdram, kRiders + NpcRecord::kSize);
  // Both riders share the end's x and sit 4 below it. Only their depth differs, 1 and -2, with the
  // end itself at -5.
  EXPECT_EQ((std::vector<float>{first.pos().x(), first.pos().y(), first.pos().z()}),
            (std::vector<float>{strip.lower_end(0), strip.lower_end(1) - 4.0f, 1.0f}));
  EXPECT_EQ((std::vector<float>{second_rider.pos().x(), second_rider.pos().y(), second_rider.pos().z()}),
            (std::vector<float>{strip.lower_end(0), strip.lower_end(1) - 4.0f, -2.0f}));
  // Without riders only the end is kept.
  strip.riders(0) = 0;
  // A rider address of 0 means that there is no rider, and the draw must then write no position.
  strip.riders(1) = 0;
  // The lower end's x is well away from 0, so a write to the former rider would show in the check
  // below.
  first.pos().set(0.0f, 0.0f, 0.0f);
  draw();
  EXPECT_EQ(first.pos().x(), 0.0f);
}

TEST_F(NokS439Test, TheResetClearsAllButTheLowerEnd) {
  // Fills every word with a nonzero pattern, the bits of 1.0f, so that any word the reset leaves
  // alone can be recognised.
  for (addr_t a = strip.address(); a < strip.address() + HangingStripState::kSize; a += 4)
    guest::store<uint32_t>(rdram, a, 0x3F800000);
  EXPECT_EQ(run(call::nok_s439_ResetStrip.address), 2);
  for (uint32_t offset = 0; offset < HangingStripState::kSize; offset += 4) {
    // These are three words, the lower end's x, y and z. They are an output of drawing and the
    // reset keeps them.
    const bool kept = offset >= 0x24 && offset <= 0x2C;
    EXPECT_EQ(guest::load<uint32_t>(rdram, strip.address() + offset), kept ? 0x3F800000u : 0u) << offset;
  }
}

TEST_F(NokS439Test, TheTableTheFoldTheSlotScriptsAndTheFlag) {
  for (uint32_t k = 0; k < 12; ++k)
    guest::store<int32_t>(rdram, data::kNokS439Triples + 4 * k, static_cast<int32_t>(100 + k));
  // Rows count from 0 with three words each, so row 2 begins at word 6 and gives 106, 107 and 108.
  EXPECT_EQ(run(call::nok_s439_GetTableTriple.address, {2, testing::LW(0), testing::LW(1), testing::LW(2)}), 2);
  EXPECT_EQ((std::vector<int32_t>{script.localWords(0), script.localWords(1), script.localWords(2)}),
            (std::vector<int32_t>{106, 107, 108}));
  // The index is taken modulo 6, and remainders above 3 run back down: 4 gives 2 and 5 gives 1. So
  // 10 has remainder 4 and folds to 2.
  const int32_t folds[12] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1};
  for (int32_t n = 0; n < 12; ++n) {
    run(call::nok_s439_FoldIndexMod6.address, {n, testing::LW(5)});
    EXPECT_EQ(script.localWords(5), folds[n]) << n;
  }
  // n = 7: slot 1, whose live script 42 stops; kind 0: the first script. n = 10: slot 2,
  // nothing live; kind 1: the second script.
  script.localWords(7) = 42;
  EXPECT_EQ(run(call::nok_s439_RestartSlotScript.address, {7, 0}), 2);
  // Slot k keeps its script id in local word 6 + k, so slot 1 uses word 7. The stopped id 42 has
  // been replaced by the new one.
  EXPECT_EQ(script.localWords(7), 77);
  EXPECT_EQ(ScriptInstance(rdram, kLaunched).localWords(0), 77);
  EXPECT_EQ(run(call::nok_s439_RestartSlotScript.address, {10, 1}), 2);
  EXPECT_EQ(script.localWords(8), 77);
  // The launched script is passed 78 this time although its id is again 77, so the value passed is
  // not the script's id.
  EXPECT_EQ(ScriptInstance(rdram, kLaunched).localWords(0), 78);
  // A negative index still finishes with 2, but it adds neither a stop nor a launch to the log.
  EXPECT_EQ(run(call::nok_s439_RestartSlotScript.address, {-1, 1}), 2);  // no slot: nothing
  // There is only one stop, for id 42: slot 2 held no running script and was launched straight
  // away.
  EXPECT_EQ(calls, (std::vector<std::string>{"stop 42", "launch " + std::to_string(data::kNokS439SlotScript) + " 1 0",
                                             "launch " + std::to_string(data::kNokS439SlotScriptB) + " 1 0"}));
  data::nok_s439_flag(rdram) = 5;
  // The flag's old value 5 must not end the wait. The first call clears it, so only a value set
  // afterwards counts, and 0 tells the interpreter to call again.
  EXPECT_EQ(run(call::nok_s439_WaitForRoomFlag.address, {}, true), 0);  // cleared first
  EXPECT_EQ(run(call::nok_s439_WaitForRoomFlag.address, {}, false), 0);
  data::nok_s439_flag(rdram) = 1;
  // Once the flag is set, the next call that is not the first ends the wait.
  EXPECT_EQ(run(call::nok_s439_WaitForRoomFlag.address, {}, false), 2);
}

}  // namespace
}  // namespace nok_s439_test
}  // namespace game

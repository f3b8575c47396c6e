// Room hos_05's cut-scene characters and script values with its section resident: the
// movers' paths, bobs, eases and ends, the group carried with NPC 9, the values handed to
// the scripts, the tint fade and the orbit slots. The NPCs are found through a stand-in
// for the script's NPC lookup (id k at its own record), the random draws are scripted.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/room_unique_1.h"
#include "calls/script_interpreter.h"
#include "data/room_unique_1.h"
#include "game_data/camera.h"
#include "game_data/effects.h"
#include "game_data/npc_record.h"
#include "guest/testing/copy_sections.h"
#include "room_unique_1/hos_05_scene.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace hos_05_scene_test {
namespace {

using guest::addr_t;

// These guest addresses are laid out by hand: the script instance, its argument words, its array
// and a run of NPC records that resolve_npc and npc() both index by id.
constexpr addr_t kScript = 0x80322000, kArgs = 0x80323000, kArray = 0x80323800, kNpcs = 0x80400000;
// The effect object's data block is a separate address, and the byte offsets in the effect checks
// below count from kEffectData, not from the object.
constexpr addr_t kEffect = 0x80330000, kEffectData = 0x80330100;
// Id 9 gives kNpcs + 9 * kSize, the same address npc(9) reads, so a test sees exactly the record
// the native wrote. There is no range check, so a negative id would land below kNpcs.
addr_t resolve_npc(guest::Rdram, ScriptInstance, int32_t id) { return kNpcs + static_cast<addr_t>(id) * NpcRecord::kSize; }
// Returns the null address for any id; the last test installs it to play a scene whose NPCs are
// absent.
addr_t no_npc(guest::Rdram, ScriptInstance, int32_t) { return 0; }
std::vector<int32_t> draws;  // the scripted random numbers, in order
std::vector<int32_t> asked;
// Notes the bound it was asked for and hands out the next queued number without checking it
// against n. A test must queue a value for each draw the native makes, because front() needs a
// non-empty vector.
int32_t random(guest::Rdram, int32_t n) {
  asked.push_back(n);
  const int32_t r = draws.front();
  draws.erase(draws.begin());
  return r;
}

// Sets up a script instance, an effect and addressable NPC records, then lets a test call a native
// by its guest address and inspect the memory it leaves. Scene counters live in the section's
// data, so a test can jump to a chosen frame by writing the counter before a run.
class Hos05SceneTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // A failed assertion here is fatal, and gtest then skips the test body, so no native is called
    // at an address whose section is not resident.
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kHos05Section.value));
    test_data::install_trigonometry_tables(rdram);
    // The replacement is keyed by guest address, so the natives' own NPC lookups reach resolve_npc
    // without any change to them.
    recomp::overlays::replace_function(call::resolve_script_npc.address, &guest::entry<&resolve_npc>);
    recomp::overlays::replace_function(call::random_number.address, &guest::entry<&random>);
    // The list is a file-level global and would otherwise keep the bounds asked for in an earlier
    // test. The draws need no clearing, since the test that uses them assigns the whole queue
    // before each run.
    asked.clear();
    script.arrayAddress() = kArray;
    // Words 0 and 16 of the script's array both name the one effect, so a native that fetches its
    // effect through either word ends up at kEffectData.
    guest::store<uint32_t>(rdram, kArray, kEffect);
    guest::store<uint32_t>(rdram, kArray + 4 * 16, kEffect);
    EffectObject(rdram, kEffect).data() = kEffectData;
  }
  // Puts the argument pointer back to kArgs before the call, so repeated runs read the same words
  // even if a call moves the pointer on. The result is the native's own status: in these tests a
  // mover gives 0 while it still has frames to go and 1 or 2 when it is done.
  int32_t run(addr_t native, bool initial = false) {
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, initial);
  }
  // Writes the words one after another from kArgs with no terminator; words from a longer earlier
  // list stay in memory behind them.
  void args(std::initializer_list<int32_t> words) {
    addr_t at = kArgs;
    for (const int32_t w : words) {
      guest::store<int32_t>(rdram, at, w);
      at += 4;
    }
  }
  NpcRecord npc(int32_t id) const { return NpcRecord(rdram, kNpcs + static_cast<addr_t>(id) * NpcRecord::kSize); }
  // Position and previous position, which every write here keeps equal.
  static std::array<float, 3> at(NpcRecord n) { return {n.pos().x(), n.pos().y(), n.pos().z()}; }
  // Compared with at() after a move: a writer that set just the current position would leave the
  // two different.
  static std::array<float, 3> before(NpcRecord n) {
    return {n.previous_pos().x(), n.previous_pos().y(), n.previous_pos().z()};
  }
  float effect(uint32_t offset) const { return guest::load<float>(rdram, kEffectData + offset); }

  // A handle onto guest memory: the object is const, yet its accessors still write the instance's
  // fields.
  const ScriptInstance script{rdram, kScript};
};

// The flight has two phases on one counter: frames 0 to 19 take the height straight from the
// table, and later frames add a bob entry to the height already there.
TEST_F(Hos05SceneTest, ThePairFliesInAlongItsHeightsThenBobsAndEndsAtTwoThousand) {
  for (int32_t t = 0; t < 20; ++t)
    data::hos_05_fly_in_heights(rdram, t) = static_cast<int16_t>(300 - 10 * t);
  for (int32_t k = 0; k < 16; ++k)
    data::hos_05_fly_in_bob(rdram, k) = static_cast<int16_t>(k + 1);
  EXPECT_EQ(run(call::hos_05_FlyInNpcPair.address, true), 0);
  // The start height is stored as 400, but the first call already applies table entry 0, which is
  // why the NPCs stand at 300 right after it.
  EXPECT_EQ(data::hos_05_fly_in_start_height(rdram), 400.0f);
  for (const int32_t id : {7, 8}) {
    EXPECT_EQ(at(npc(id)), (std::array<float, 3>{-64.0f, 300.0f, 85.0f})) << id;
    EXPECT_EQ(before(npc(id)), at(npc(id))) << id;
  }
  for (int t = 1; t < 20; ++t)
    run(call::hos_05_FlyInNpcPair.address);
  // Entry 19, the last of the table: 300 - 10 * 19 = 110.
  EXPECT_EQ(npc(7).pos().y(), 110.0f);
  // From 20 on the bob: entries at (t + 12) & 0x1E, two frames each: 1, 1, 2, 2, 3.
  const int entries[] = {1, 1, 2, 2, 3};
  // The bob accumulates. The five entries add 0.1, 0.1, 0.2, 0.2 and 0.3, about 110.9 in the end,
  // and the sum is built in the same order as the native's so that the exact float comparison
  // holds.
  float y = 110.0f;
  for (const int e : entries) {
    run(call::hos_05_FlyInNpcPair.address);
    y += static_cast<float>(e) * 0.1f;
    EXPECT_EQ(npc(7).pos().y(), y);
    EXPECT_EQ(npc(8).pos().y(), y);
    EXPECT_EQ(npc(8).previous_pos().y(), y);
  }
  // Jumping to 1998 skips the long bob. The first call moves the counter to 1999 and still gives
  // 0; the second reaches 2000 and gives 1.
  data::hos_05_fly_in_counter(rdram) = 1998;
  EXPECT_EQ(run(call::hos_05_FlyInNpcPair.address), 0);
  EXPECT_EQ(run(call::hos_05_FlyInNpcPair.address), 1);
  EXPECT_EQ(data::hos_05_fly_in_counter(rdram), 2000);
}

// Both tables hold tenths: entry 8 of the pair's table is 80 and lifts by 8.0, entry 1 of NPC 9's
// is -10 and lowers by 1.0. Distinct slopes and signs show which table and which entry was read.
TEST_F(Hos05SceneTest, TheBobsPickTheirEntriesByTheirOwnOffsets) {
  for (int32_t k = 0; k < 16; ++k) {
    data::hos_05_pair_bob(rdram, k) = static_cast<int16_t>(10 * k);
    data::hos_05_npc9_bob(rdram, k) = static_cast<int16_t>(-10 * k);
  }
  // The pair at t = 4: (4 + 12) & 0x1E = 16, entry 8, 8.0 higher.
  data::hos_05_pair_bob_counter(rdram) = 4;
  // The counter is set before an initial call and still counts as 4 in it, so the initial call
  // sets the start height but does not reset the counter.
  EXPECT_EQ(run(call::hos_05_BobNpcPair.address, true), 0);
  EXPECT_EQ(data::hos_05_pair_bob_start_height(rdram), 135.0f);
  EXPECT_EQ(at(npc(8)), (std::array<float, 3>{-64.0f, 143.0f, 85.0f}));
  EXPECT_EQ(before(npc(8)), at(npc(8)));
  // NPC 9 at t = 10: (10 - 8) & 0x1E = 2, entry 1, 1.0 lower; set on its place, facing 90.
  data::hos_05_npc9_bob_counter(rdram) = 10;
  EXPECT_EQ(run(call::hos_05_BobNpc9.address, true), 0);
  // The initial call puts NPC 9 at height 147 and then applies the bob, 147 - 1 = 146.
  EXPECT_EQ(at(npc(9)), (std::array<float, 3>{-145.0f, 146.0f, 84.0f}));
  EXPECT_EQ(before(npc(9)), at(npc(9)));
  EXPECT_EQ(npc(9).yaw(), 90.0f);
  // t = 7: (7 - 8) & 0x1E = 30, entry 15.
  data::hos_05_npc9_bob_counter(rdram) = 7;
  run(call::hos_05_BobNpc9.address);
  // This call is not initial, so the -15 comes off the 146 left by the call before, giving 131; a
  // bob taken from the fixed height 147 would give 132.
  EXPECT_EQ(npc(9).pos().y(), 146.0f - 15.0f);
}

TEST_F(Hos05SceneTest, NpcNineEntersAlongItsPathTurnsAtThirtyAndBobsFromForty) {
  // The path interleaves its values: even words hold x plus 145, odd words hold the height before
  // scaling. The heights alternate between 360 and 100 so that neighbouring frames cannot be
  // confused, and 100 lies below 135 to exercise a negative product.
  for (int32_t t = 0; t < 40; ++t) {
    data::hos_05_enter_path(rdram, 2 * t) = static_cast<int16_t>(145 + 2 * t);
    data::hos_05_enter_path(rdram, 2 * t + 1) = static_cast<int16_t>(t % 2 == 0 ? 360 : 100);
  }
  for (int32_t k = 0; k < 16; ++k)
    data::hos_05_enter_bob(rdram, k) = static_cast<int16_t>(k + 5);
  // t, then x = 2t, y = (h - 135) x 200 / 225 + 147 (360: 347; 100: -31 + 147 = 116),
  // z = 114 - 1.5 t up to 20, then 84.
  const struct {
    int32_t t;
    float x, y, z, yaw;
  } cases[] = {{0, 0, 347, 114, 270}, {1, 2, 116, 112.5f, 270}, {19, 38, 116, 85.5f, 270},
               {20, 40, 347, 84, 270}, {30, 60, 347, 84, 90}, {39, 78, 116, 84, 90}};
  EXPECT_EQ(run(call::hos_05_EnterNpc9.address, true), 0);
  // Writing the counter lets the cases jump between frames, since along the path the position
  // depends on the counter alone. Frames 19 and 20 sit on either side of the end of the z slope:
  // 114 - 28.5 = 85.5, then 84, where the slope itself would also arrive.
  for (const auto& c : cases) {
    data::hos_05_enter_counter(rdram) = c.t;
    run(call::hos_05_EnterNpc9.address, c.t == 0);
    EXPECT_EQ(at(npc(9)), (std::array<float, 3>{c.x, c.y, c.z})) << c.t;
    EXPECT_EQ(before(npc(9)), at(npc(9))) << c.t;
    EXPECT_EQ(npc(9).yaw(), c.yaw) << c.t;
  }
  // t = 40: (40 - 8) & 0x1E = 0, entry 5: half a unit up from 116; x and z stay.
  run(call::hos_05_EnterNpc9.address);
  EXPECT_EQ(at(npc(9)), (std::array<float, 3>{78.0f, 116.5f, 84.0f}));
  EXPECT_EQ(data::hos_05_enter_counter(rdram), 41);
}

// A move is a function of a stored start, a target and the counter, so setting the counter to 20
// or 40 gives the middle or the end without running the frames between.
TEST_F(Hos05SceneTest, TheMovesEaseToTheirPointsOverFortyFrames) {
  npc(7).pos().x() = 40.0f;
  npc(7).pos().z() = -20.0f;
  // The initial call stores NPC 7's x and z as the start for both NPCs. No place is set for NPC 8
  // in this test, yet below it must stand where NPC 7 does.
  EXPECT_EQ(run(call::hos_05_MoveNpcPairToCenter.address, true), 0);  // t = 0: still at the start
  EXPECT_EQ(data::hos_05_to_center_start(rdram, 0), 40.0f);
  EXPECT_EQ(data::hos_05_to_center_start(rdram, 1), -20.0f);
  data::hos_05_to_center_counter(rdram) = 20;  // half way in and out: (1 + sin 0) / 2
  EXPECT_EQ(run(call::hos_05_MoveNpcPairToCenter.address), 0);
  for (const int32_t id : {7, 8}) {
    EXPECT_FLOAT_EQ(npc(id).pos().x(), 20.0f) << id;
    EXPECT_FLOAT_EQ(npc(id).pos().z(), -10.0f) << id;
    EXPECT_EQ(before(npc(id))[0], npc(id).pos().x());
  }
  data::hos_05_to_center_counter(rdram) = 40;
  EXPECT_EQ(run(call::hos_05_MoveNpcPairToCenter.address), 1);
  // The end point is compared with a tolerance because the ease comes from the game's sine, which
  // need not give exactly 1.
  EXPECT_NEAR(npc(8).pos().x(), 0.0f, 1e-3f);
  EXPECT_NEAR(npc(8).pos().z(), 0.0f, 1e-3f);
  // NPC 9 aside, to (-95, 20).
  npc(9).pos().x() = 5.0f;
  npc(9).pos().z() = 60.0f;
  data::hos_05_aside_counter(rdram) = 20;
  // Start capture and movement happen in the same initial call: from (5, 60), half way to (-95,
  // 20) is (-45, 40).
  EXPECT_EQ(run(call::hos_05_MoveNpc9Aside.address, true), 0);
  EXPECT_FLOAT_EQ(npc(9).pos().x(), -45.0f);
  EXPECT_FLOAT_EQ(npc(9).pos().z(), 40.0f);
  data::hos_05_aside_counter(rdram) = 40;
  EXPECT_EQ(run(call::hos_05_MoveNpc9Aside.address), 1);
  EXPECT_NEAR(npc(9).pos().x(), -95.0f, 1e-3f);
  EXPECT_NEAR(npc(9).pos().z(), 20.0f, 1e-3f);
  EXPECT_EQ(before(npc(9)), at(npc(9)));
}

TEST_F(Hos05SceneTest, TheRaiseRunsFortyOneCallsFromTimeZero) {
  npc(7).pos().y() = 100.0f;
  int calls = 0;
  // The limit of 100 keeps a raise that never reports its end from hanging the test; it then fails
  // on the call count instead.
  for (bool initial = true; calls < 100; initial = false) {
    ++calls;
    if (run(call::hos_05_RaiseNpcPair.address, initial) == 1)
      break;
  }
  // Times 0 to 40 inclusive make 41 calls. The time is advanced after it is used, so it reads 41.0
  // when the NPCs have gained their full 500 units, from 100 to 600.
  EXPECT_EQ(calls, 41);
  EXPECT_EQ(data::hos_05_raise_time(rdram), 41.0f);
  EXPECT_NEAR(npc(7).pos().y(), 600.0f, 1e-3f);
  // No height was given to NPC 8, so equality here shows that NPC 7's height drives both.
  EXPECT_EQ(npc(8).pos().y(), npc(7).pos().y());
  EXPECT_EQ(npc(8).previous_pos().y(), npc(7).pos().y());
}

TEST_F(Hos05SceneTest, TheGroupAndTheEffectMoveWithNpcNine) {
  npc(9).pos().set(10.0f, 0.0f, 10.0f);
  for (int32_t i = 0; i < 7; ++i)
    npc(i).pos().set(static_cast<float>(i), static_cast<float>(2 * i), static_cast<float>(3 * i));
  // Offsets 4, 8 and 12 of the effect's data hold its x, y and z, which the carry shifts by the
  // same amount as the NPCs.
  guest::store<float>(rdram, kEffectData + 4, 1.0f);
  guest::store<float>(rdram, kEffectData + 8, 2.0f);
  guest::store<float>(rdram, kEffectData + 12, 3.0f);
  EXPECT_EQ(run(call::hos_05_CarryNpcGroup.address, true), 0);
  EXPECT_EQ(at(npc(4)), (std::array<float, 3>{4.0f, 8.0f, 12.0f}));  // standing still, nothing moves
  EXPECT_EQ(before(npc(4)), at(npc(4)));
  // A step of (5, -1, 2) from the place noted by the initial call.
  npc(9).pos().set(15.0f, -1.0f, 12.0f);
  // NPC 9 does not move between the two passes, so the second must change nothing. A carry that
  // failed to update its noted place would add the step twice and put NPC 0 at x = 10 instead of
  // 5.
  for (int frame = 0; frame < 2; ++frame) {
    EXPECT_EQ(run(call::hos_05_CarryNpcGroup.address), 0);
    for (int32_t i = 0; i < 7; ++i) {
      const float fi = static_cast<float>(i);
      EXPECT_EQ(at(npc(i)), (std::array<float, 3>{fi + 5.0f, 2.0f * fi - 1.0f, 3.0f * fi + 2.0f})) << i;
      EXPECT_EQ(before(npc(i)), at(npc(i))) << i;
    }
    EXPECT_EQ((std::array<float, 3>{effect(4), effect(8), effect(12)}), (std::array<float, 3>{6.0f, 1.0f, 5.0f}));
  }
}

TEST_F(Hos05SceneTest, NpcTenFacesTheCurrentCamera) {
  data::current_camera_id(rdram) = 2;
  // The yaw is written to camera 2, the one the current id selects; 30 degrees becomes 180 - 30 =
  // 150 for both the NPC's yaw and its drawn yaw.
  cameras(rdram, 2).yaw() = 30.0f;
  EXPECT_EQ(run(call::hos_05_FaceNpc10ToCamera.address, true), 0);
  EXPECT_EQ(npc(10).yaw(), 150.0f);
  EXPECT_EQ(npc(10).drawn_yaw(), 150.0f);
}

TEST_F(Hos05SceneTest, AFloatGoesIntoALocalWordTruncatedAndAWordOutsideIsRefused) {
  args({3, testing::FX(-10.75)});
  EXPECT_EQ(run(call::hos_05_FloatToLocalInt.address, true), 2);
  // Truncation is toward zero: rounding down would store -11.
  EXPECT_EQ(script.localWords(3), -10);
  // 16 is one past the last local word and -1 is below the first. Both still return 2, so the
  // script goes on, and nothing is written.
  for (const int32_t n : {16, -1}) {
    args({n, testing::FX(5.0)});
    EXPECT_EQ(run(call::hos_05_FloatToLocalInt.address, true), 2);
  }
  for (int32_t k = 0; k < 16; ++k)
    EXPECT_EQ(script.localWords(k), k == 3 ? -10 : 0) << k;
}

TEST_F(Hos05SceneTest, TheLaunchVectorDrawsTenFifteenTenAndEncodesItsWords) {
  // Angle 0 (cos 1, sin 0), divisor 2; draws 4, 7, 6: r = 4 / 2 + 3 = 5.
  script.localWords(1) = 0;
  // Word 2 is the divisor on the way in and an encoded result on the way out.
  script.localWords(2) = 2;
  data::hos_05_launch_scale(rdram) = 0.5;
  data::hos_05_launch_offset(rdram) = -230000000.0;
  draws = {4, 7, 6};
  EXPECT_EQ(run(call::hos_05_RandomLaunchVector.address, true), 2);
  EXPECT_EQ(asked, (std::vector<int32_t>{10, 15, 10}));
  // The words hold value * 1024 - 230000000. 0xF24A7A80 is -230000000, so words 2 and 4 encode 0,
  // and word 3 is 0x19000 = 102400 higher, which encodes 100.
  EXPECT_EQ(static_cast<uint32_t>(script.localWords(2)), 0xF24A7A80u);
  EXPECT_EQ(static_cast<uint32_t>(script.localWords(3)), 0xF24C0A80u);
  EXPECT_EQ(static_cast<uint32_t>(script.localWords(4)), 0xF24A7A80u);
  EXPECT_EQ(script.localWords(10), 5 * 1024 - 230000000);
  // The second draw plus r: 7 + 5 = 12.
  EXPECT_EQ(script.localWords(11), 12 * 1024 - 230000000);
  EXPECT_EQ(script.localWords(12), -230000000);
  EXPECT_EQ(script.localWords(13), 16 * 512 - 230000000);  // (6 + 10) x 0.5 x 1024 - 230000000
  // A divisor of 0: r is infinite, and its words take the guest's conversion of a value
  // out of range (the largest word), not the host's undefined one.
  script.localWords(1) = 0;
  // The divisor has to be set again because the first run wrote a result over it.
  script.localWords(2) = 0;
  draws = {4, 7, 6};
  EXPECT_EQ(run(call::hos_05_RandomLaunchVector.address, true), 2);
  EXPECT_EQ(script.localWords(10), 0x7FFFFFFF);
  // This word still comes from 7 + 5, so r here is an integer quotient path kept apart from the
  // infinite one.
  EXPECT_EQ(script.localWords(11), 12 * 1024 - 230000000);
}

TEST_F(Hos05SceneTest, TheTintFadesChannelByChannelTruncatingTowardItsStart) {
  call::set_model_tint_color_b(rdram, 10, 200, 0, 255, 50, 100);
  args({20, 101, 255, 0, 50, 0, 4});
  // The getter returns its six channels through six byte addresses, here consecutive scratch
  // bytes, which are then read back one at a time.
  const auto tint = [&] {
    const addr_t out = 0x80324000;
    call::get_model_tint_color_b(rdram, out, out + 1, out + 2, out + 3, out + 4, out + 5);
    std::array<int, 6> c{};
    for (uint32_t i = 0; i < 6; ++i)
      c[i] = guest::load<uint8_t>(rdram, out + i);
    return c;
  };
  // start + (target - start) x c / 4, the division toward zero.
  const std::array<int, 6> steps[] = {{12, 176, 63, 192, 50, 75},
                                      {15, 151, 127, 128, 50, 50},
                                      {17, 126, 191, 64, 50, 25},
                                      {20, 101, 255, 0, 50, 0}};
  // The initial call already counts as step 1, so a fade of 4 frames ends on the fourth call. For
  // the second channel step 1 is -99 / 4 = -24 and 200 - 24 = 176; rounding down would give 175.
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(run(call::hos_05_FadeTintColorB.address, c == 0), c < 3 ? 0 : 2) << c;
    EXPECT_EQ(tint(), steps[c]) << c;
  }
  EXPECT_EQ(run(call::hos_05_FadeTintColorB.address), 2);  // done: it stays
  EXPECT_EQ(tint(), steps[3]);
  // A duration of 1 or less: the targets at once.
  for (const int32_t frames : {1, 0, -3}) {
    call::set_model_tint_color_b(rdram, 1, 2, 3, 4, 5, 6);
    // A target is cut to its low byte, so 0x107 arrives as 7. Durations of 0 and below take the
    // immediate path too, which keeps the division by the duration from being reached with 0.
    args({0x107, 9, 8, 7, 6, 5, frames});
    EXPECT_EQ(run(call::hos_05_FadeTintColorB.address, true), 2) << frames;
    EXPECT_EQ(tint(), (std::array<int, 6>{7, 9, 8, 7, 6, 5})) << frames;
  }
}

TEST_F(Hos05SceneTest, EffectsArePlacedInWholeNumbersAndTheirPartsMarkedInTurn) {
  // The position comes from the third to fifth words and each coordinate is truncated toward zero,
  // so 10.75 and -10.75 become 10 and -10.
  args({static_cast<int32_t>(kEffect), 99, testing::FX(10.75), testing::FX(-10.75), testing::FX(3.0)});
  EXPECT_EQ(run(call::hos_05_SetEffectPosition.address, true), 2);
  EXPECT_EQ((std::array<float, 3>{effect(4), effect(8), effect(12)}), (std::array<float, 3>{10.0f, -10.0f, 3.0f}));
  // Each native has its own counter that picks the part to mark and then moves on. Starting the
  // second at 2 sends its 3 to the part after the two marked with 1.
  data::hos_05_part_counter_b(rdram) = 2;
  EXPECT_EQ(run(call::hos_05_SetEffectPartByte1.address, true), 2);
  EXPECT_EQ(run(call::hos_05_SetEffectPartByte1.address, true), 2);
  EXPECT_EQ(run(call::hos_05_SetEffectPartByte3.address, true), 2);
  // Parts lie 0x30 bytes apart: 0x59, 0x89 and 0xB9 are the same byte of parts 0, 1 and 2, and
  // part 3 at 0xE9 stays 0.
  EXPECT_EQ(guest::load<uint8_t>(rdram, kEffectData + 0x59), 1);
  EXPECT_EQ(guest::load<uint8_t>(rdram, kEffectData + 0x89), 1);
  EXPECT_EQ(guest::load<uint8_t>(rdram, kEffectData + 0xB9), 3);
  EXPECT_EQ(guest::load<uint8_t>(rdram, kEffectData + 0xE9), 0);
  EXPECT_EQ(data::hos_05_part_counter_a(rdram), 2);
  EXPECT_EQ(data::hos_05_part_counter_b(rdram), 3);
  for (int32_t k = 0; k < 3; ++k)
    script.localWords(k) = 5 * (k + 1) * (k == 1 ? -1 : 1);
  EXPECT_EQ(run(call::hos_05_SetEffectPosFromLocals.address, true), 2);
  // This position goes to offsets 0x10 to 0x18, a different triple from the one at 4 to 12 written
  // above.
  EXPECT_EQ((std::array<float, 3>{effect(0x10), effect(0x14), effect(0x18)}),
            (std::array<float, 3>{5.0f, -10.0f, 15.0f}));
}

TEST_F(Hos05SceneTest, TheOrbitSlotsLieOnTheCircleOrTheLocalPointByTheBlend) {
  // The effect at (1, 2, 3), its count 15: 45 x 4 = 180 degrees plus the slot's phase.
  guest::store<float>(rdram, kEffectData + 4, 1.0f);
  guest::store<float>(rdram, kEffectData + 8, 2.0f);
  guest::store<float>(rdram, kEffectData + 12, 3.0f);
  // The count is an integer word, unlike the floats of the position before it.
  guest::store<uint32_t>(rdram, kEffectData + 0x14, 15);
  for (int32_t j = 0; j < 7; ++j)
    data::hos_05_orbit_slot_phases(rdram, j) = 10.0 * j;
  // Taken from the game's own sine instead of a plain 50, since the comparison below is exact. The
  // same product shifts x and z, so the points lie in a vertical plane through the effect.
  const float s = call::sine_degrees(rdram, 90.0f) * 50.0f;
  const auto circle = [&](int32_t j) {
    const float theta = 180.0f + 10.0f * static_cast<float>(j);
    const float sin_t = call::sine_degrees(rdram, theta);
    return std::array<float, 3>{s * sin_t + 1.0f, 50.0f * call::cosine_degrees(rdram, theta) + 2.0f, s * sin_t + 3.0f};
  };
  // Arguments 1 to 6 pick slot k - 1, while 0 and 7 both fall to slot 6. Blends of 0, 1 and 0.5
  // give the circle, the local point and their middle.
  const struct {
    int32_t k;
    int32_t slot;
    float blend;
  } cases[] = {{1, 0, 0.0f}, {3, 2, 1.0f}, {6, 5, 0.5f}, {0, 6, 0.0f}, {7, 6, 1.0f}, {2, 1, 0.0f}};
  for (const auto& c : cases) {
    // The local words are inputs that the native replaces with its results, so they are filled
    // anew for each case.
    for (int32_t k = 0; k < 3; ++k)
      script.localWords(k) = 100 * (k + 1);
    args({c.k, testing::FX(4.0), testing::FX(c.blend)});
    EXPECT_EQ(run(call::func_802428C8_A2CB08.address, true), 2);
    const Hos05OrbitSlot slot = hos_05_orbit_slots(rdram, c.slot);
    const std::array<float, 3> want_circle = circle(c.slot);
    // Blend 1 leaves the local point: k = 3 gives (100, 204, 300), the y raised by 4. For k = 2
    // alone, x and z are also moved back by 50.
    const float b = c.blend, keep = 1.0f - b;
    const float off = c.k == 2 ? 50.0f : 0.0f;
    // A slot keeps the circle point, the local point and the blended point separately; the raise
    // and the shift by 50 touch just the blended one.
    EXPECT_EQ((std::array<float, 3>{slot.circle(0), slot.circle(1), slot.circle(2)}), want_circle) << c.k;
    EXPECT_EQ((std::array<float, 3>{slot.target(0), slot.target(1), slot.target(2)}),
              (std::array<float, 3>{100.0f, 200.0f, 300.0f}));
    EXPECT_EQ((std::array<float, 3>{slot.blended(0), slot.blended(1), slot.blended(2)}),
              (std::array<float, 3>{want_circle[0] * keep + 100.0f * b - off,
                                    4.0f + (want_circle[1] * keep + 200.0f * b), want_circle[2] * keep + 300.0f * b - off}))
        << c.k;
    EXPECT_EQ(script.localWords(0), 30);
    // The second result word hands the script the address of the chosen slot, slots being 0x28
    // bytes apart.
    EXPECT_EQ(static_cast<addr_t>(script.localWords(1)), data::kHos05OrbitSlots + 0x28u * static_cast<addr_t>(c.slot));
    EXPECT_EQ(script.localWords(2), 3);
  }
  // Slot 6 lies 6 * 0x28 = 0xF0 past the first, which fixes the start of the slots at 0x8024F3F8.
  EXPECT_EQ(hos_05_orbit_slots(rdram, 6).address(), 0x8024F4E8u);
}

TEST_F(Hos05SceneTest, AMissingNpcIsPassedOverWhileTheCounterRuns) {
  // No NPC at all: the carry waits, the movers only count.
  recomp::overlays::replace_function(call::resolve_script_npc.address, &guest::entry<&no_npc>);
  EXPECT_EQ(run(call::hos_05_CarryNpcGroup.address, true), 0);
  EXPECT_EQ(run(call::hos_05_MoveNpc9Aside.address, true), 0);
  // The counter moves from 0 to 1 without an NPC to place, so the scene's timing does not depend
  // on finding one.
  EXPECT_EQ(data::hos_05_aside_counter(rdram), 1);
  EXPECT_EQ(run(call::hos_05_FlyInNpcPair.address, true), 0);
  EXPECT_EQ(data::hos_05_fly_in_counter(rdram), 1);
}

}  // namespace
}  // namespace hos_05_scene_test
}  // namespace game

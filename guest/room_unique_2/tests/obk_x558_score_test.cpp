// Room obk_x558's score, listener and float helpers with its section resident: the
// score's frames by the meter value, the end by idleness or button, the listener's
// steps and animations by the score, the list and song look-ups, and the accessors of
// the record's floats through the script's own locals.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "game_data/game_status.h"
#include "game_data/npc_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "native_through_lookup.h"
#include "room_unique_2/obk_x558.h"

namespace game {
namespace obk_x558_score_test {
namespace {

using guest::addr_t;

// The NPC table is last because find indexes upward from it by id.
constexpr addr_t kScript = 0x80320000, kRecordBlock = 0x80321000, kStatus = 0x80322000, kNpcs = 0x80330000;
// kSongByte is the script variable that PlaySelectedSong reads as an index into the song table.
constexpr int32_t kRoomVar = -50000000, kSongByte = -169999818;
constexpr double kDegree = 3.14159265358979323846 / 180.0;

struct World {
  std::map<int32_t, int32_t> vars;
  std::vector<std::string> calls;
};
World world;
int32_t resolve(guest::Rdram, ScriptInstance, int32_t word) { return world.vars[word]; }
// Every id gets a record, so a lookup never fails in these tests.
NpcRecord find(guest::Rdram rdram, int32_t id) {
  return NpcRecord(rdram, kNpcs + static_cast<addr_t>(id) * NpcRecord::kSize);
}
float distance(guest::Rdram, float x1, float z1, float x2, float z2) {
  return static_cast<float>(std::hypot(x2 - x1, z2 - z1));
}
// Degrees with 0 toward -z and 90 toward +x. atan2 gives -180 to 180, so negative results are
// raised by 360: from (168, -136) to (-92, -136) it gives -90, returned as 270.
float heading(guest::Rdram, float x1, float z1, float x2, float z2) {
  const double h = std::atan2(x2 - x1, -(z2 - z1)) / kDegree;
  return static_cast<float>(h < 0 ? h + 360.0 : h);
}
// Uses the same convention as heading, so a step of d along heading(a, b) leads from a toward b.
// At yaw 270 a step of 2 takes 2 off x and leaves z as it was, up to rounding.
void move_along(guest::Rdram, NpcRecord npc, float d, float yaw) {
  npc.pos().x() = npc.pos().x() + d * static_cast<float>(std::sin(yaw * kDegree));
  npc.pos().z() = npc.pos().z() - d * static_cast<float>(std::cos(yaw * kDegree));
}
float wrap(guest::Rdram, float d) {
  // fmod keeps the sign of its input, so -30 stays -30 and needs the added turn to become 330; 400
  // becomes 40 directly.
  const float r = std::fmod(d, 360.0f);
  return r < 0.0f ? r + 360.0f : r;
}
// Local variables hold floats as their bits (the interpreter's float form of a local).
float resolve_float(guest::Rdram, ScriptInstance script, int32_t word) {
  // Local n is addressed by the word n - 30000000, so adding 30000000 gives its index.
  return std::bit_cast<float>(script.localWords(word + 30000000).get());
}
// Returns the value it stored, and writes the bits rather than a converted integer, so that
// resolve_float reads back the same float.
float store_float(guest::Rdram, ScriptInstance script, int32_t word, float value) {
  script.localWords(word + 30000000) = std::bit_cast<int32_t>(value);
  return value;
}
int32_t song(guest::Rdram, int32_t player, int32_t id, int32_t variation, int32_t fade, int32_t volume) {
  world.calls.push_back("song " + std::to_string(player) + " " + std::to_string(id) + " " + std::to_string(variation) +
                        " " + std::to_string(fade) + " " + std::to_string(volume));
  return 0;
}

class ObkX558Score : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kObkX558Section.value));
    world = World{};
    // UpdateScore and the other natives reach the record through this variable; no test here
    // creates the HUD.
    world.vars[kRoomVar + 6] = static_cast<int32_t>(kRecordBlock);
    game_status.pointer(rdram) = kStatus;
    using recomp::overlays::replace_function;
    replace_function(call::evt_resolve_int.address, &guest::entry<&resolve>);
    replace_function(call::find_npc_by_id.address, &guest::entry<&find>);
    replace_function(call::planar_distance.address, &guest::entry<&distance>);
    replace_function(call::angle_to_point.address, &guest::entry<&heading>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&move_along>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&wrap>);
    replace_function(call::music_set_song.address, &guest::entry<&song>);
    replace_function(call::evt_resolve_float.address, &guest::entry<&resolve_float>);
    replace_function(call::evt_store_float.address, &guest::entry<&store_float>);
  }
  int32_t run_native(addr_t address) { return testing::call_room_native(rdram, address, script, true); }
  // Runs one frame of the score: the meter value and buttons go in first, since the native reads
  // both, and local 0 comes back as 1 when the game is over, else 0.
  int32_t score_frame(int32_t value, uint32_t pressed = 0) {
    rec.value() = value;
    game_status(rdram).buttons_pressed(0) = pressed;
    EXPECT_EQ(run_native(call::obk_x558_UpdateScore.address), 2);
    return script.localWords(0);
  }
  const ScriptInstance script{rdram, kScript};
  const MeterState rec{rdram, kRecordBlock};
  // UpdateScoreNpc moves NPC 2. This is a view of its guest memory, so it shows what the native
  // wrote without being fetched again.
  const NpcRecord listener = find(rdram, 2);
};

TEST_F(ObkX558Score, TheScoreFollowsTheMeterAndStaysWithinItsRange) {
  struct Case {
    int32_t value, before, after;
  };
  // 50: +500; 41 and 59: +50; 40 and 60: -100; 0: -500, not below 0; the top is 10000.
  const Case cases[] = {{50, 1000, 1500}, {41, 1000, 1050}, {59, 1000, 1050}, {40, 1000, 900},
                        {60, 1000, 900},  {0, 1000, 500},   {0, 300, 0},      {50, 9800, 10000}};
  for (const Case& c : cases) {
    // Set before each case because a frame adds to the score already there.
    rec.score() = c.before;
    score_frame(c.value);
    EXPECT_EQ(rec.score().get(), c.after) << c.value << " from " << c.before;
  }
  rec.score() = 0;
  for (int i = 0; i < 20; ++i)
    score_frame(50);
  // Twenty gains of 500 land exactly on the top without needing the limit.
  EXPECT_EQ(rec.score().get(), 10000);
}

TEST_F(ObkX558Score, TheGameEndsAfterFortySixIdleFramesOnceMovedOrOnTheButton) {
  // Clears the moved mark and the idle count, which the hundred frames below depend on.
  EXPECT_EQ(run_native(call::obk_x558_ResetScore.address), 2);
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(score_frame(0), 0) << "before the first move, idleness never ends the game";
  EXPECT_EQ(score_frame(0, 0x4000), 1);  // the button, even before the meter moved
  // One frame with a value above 0 counts as the first move and arms the idle end.
  score_frame(30);
  for (int i = 1; i <= 45; ++i)
    EXPECT_EQ(score_frame(0), 0) << i;
  EXPECT_EQ(score_frame(0), 1);
  // The 101 frames at 0 before the move are not part of the count.
  EXPECT_EQ(rec.idle_frames().get(), 46);
  // Local 10 and the state are made nonzero first, so that the zeros below show the reset's work;
  // the idle count is already 46.
  script.localWords(10) = 5;
  rec.state() = 11;
  EXPECT_EQ(run_native(call::obk_x558_ResetScore.address), 2);
  EXPECT_EQ(rec.idle_frames().get(), 0);
  EXPECT_EQ(rec.moved().get(), 0);
  EXPECT_EQ(rec.state().get(), 0);
  EXPECT_EQ(script.localWords(10).get(), 0);
}

TEST_F(ObkX558Score, TheListenerWalksByTheScoreAndTakesItsLooks) {
  struct Case {
    int32_t score;
    uint32_t animation;
  };
  // Each limit is tested on both sides and belongs to the lower look: 7000 still gives the second
  // look, 7001 the first.
  const Case looks[] = {{7001, 0x00950005}, {7000, 0x00950003}, {5001, 0x00950003}, {5000, 0x00950002},
                        {3001, 0x00950002}, {3000, 0x00950001}, {0, 0x00950001}};
  for (const Case& c : looks) {
    // Put back for each case, as the call may move the listener. The row z = -136 is that of both
    // the near point and home, so a walk changes only x.
    listener.pos().set(40.0f, 0.0f, -136.0f);
    rec.score() = c.score;
    EXPECT_EQ(run_native(call::obk_x558_UpdateScoreNpc.address), 2);
    EXPECT_EQ(listener.animation().get(), c.animation) << c.score;
    // Above 7000 toward the near point (-x), below 3000 toward home (+x), else still.
    const float want = c.score > 7000 ? 38.0f : c.score < 3000 ? 42.0f : 40.0f;
    EXPECT_NEAR(listener.pos().x().get(), want, 1e-4) << c.score;
  }
  // Within 2 of the near point: placed on it, not turned.
  listener.pos().set(-91.0f, 0.0f, -136.5f);
  listener.yaw() = 33.0f;
  rec.score() = 8000;
  run_native(call::obk_x558_UpdateScoreNpc.address);
  EXPECT_EQ(listener.pos().x().get(), -92.0f);
  EXPECT_EQ(listener.pos().z().get(), -136.0f);
  EXPECT_EQ(listener.yaw().get(), 33.0f);
  // Local 10 tells the script that the listener has reached the near point.
  EXPECT_EQ(script.localWords(10).get(), 1);
  // The meter removed: home, and once there placed facing the near point (west, 270).
  rec.state() = -1;
  listener.pos().set(167.0f, 0.0f, -136.0f);
  run_native(call::obk_x558_UpdateScoreNpc.address);
  EXPECT_EQ(listener.pos().x().get(), 168.0f);
  EXPECT_NEAR(listener.yaw().get(), 270.0f, 1e-3);
  EXPECT_EQ(listener.animation().get(), 0x00950003u);
  EXPECT_EQ(script.localWords(10).get(), 0);
  // Reaching home clears local 10 and sets local 11, so the two arrivals can be told apart.
  EXPECT_EQ(script.localWords(11).get(), 1);
  // This native works on the script's own NPC, so an id other than the listener's shows which
  // record it changes.
  script.ownerNpcId() = 4;
  EXPECT_EQ(run_native(call::obk_x558_MakeOwnerTranslucent.address), 2);
  EXPECT_EQ(find(rdram, 4).base_alpha().get(), 180);
  EXPECT_EQ(find(rdram, 4).render_mode().get(), 22);
}

TEST_F(ObkX558Score, TheListAndTheSongAreLookedUp) {
  // The 0 ends the list, so a search for 0 finds nothing. Of the two 9s the first counts, at index
  // 1; the one after the 0 is out of reach.
  const int32_t list[] = {7, 9, 0, 9};
  for (int i = 0; i < 4; ++i)
    guest::store<int32_t>(rdram, data::obk_x558_word_list + 4 * i, list[i]);
  for (const auto& [value, index] : {std::pair{7, 0}, std::pair{9, 1}, std::pair{0, -1}, std::pair{5, -1}}) {
    // Local 0 carries the value in and the index out, so it is written again for each search.
    script.localWords(0) = value;
    EXPECT_EQ(run_native(call::obk_x558_FindListIndex.address), 2);
    EXPECT_EQ(script.localWords(0).get(), index) << value;
  }
  // Songs are 4-byte words, so offset 8 is entry 2, the one the variable selects; 0x55 appears as
  // 85 in the recorded call.
  guest::store<int32_t>(rdram, data::obk_x558_songs + 8, 0x55);
  world.vars[kSongByte] = 2;
  EXPECT_EQ(run_native(call::obk_x558_PlaySelectedSong.address), 2);
  EXPECT_EQ(world.calls, (std::vector<std::string>{"song 0 85 0 500 8"}));
  EXPECT_EQ(run_native(call::obk_x558_SetLocal3.address), 2);
  EXPECT_EQ(script.localWords(3).get(), 150);
  EXPECT_EQ(run_native(call::obk_x558_Nop.address), 2);
}

TEST_F(ObkX558Score, TheFloatHelpersKeepAndTestTheLocals) {
  // Locals are integer words, so floats go in and out as their bits; a plain assignment would
  // convert 2.5 to 2.
  const auto set = [&](int n, float v) { script.localWords(n) = std::bit_cast<int32_t>(v); };
  const auto get = [&](int n) { return std::bit_cast<float>(script.localWords(n).get()); };
  set(0, 400.0f);
  run_native(call::obk_x558_WrapAngleA.address);
  // The wrapped angle goes both to the record and back to local 0.
  EXPECT_EQ(rec.angle_a().get(), 40.0f);
  EXPECT_EQ(get(0), 40.0f);
  set(0, -30.0f);
  run_native(call::obk_x558_WrapAngleB.address);
  EXPECT_EQ(rec.angle_b().get(), 330.0f);
  set(2, 2.5f);
  run_native(call::obk_x558_SetStoredFloat.address);
  EXPECT_EQ(rec.stored().get(), 2.5f);
  // The float is stored from local 2 but returned in local 0, which still held another value.
  run_native(call::obk_x558_GetStoredFloat.address);
  EXPECT_EQ(get(0), 2.5f);
  run_native(call::obk_x558_GetAngleA.address);
  // Angle A is still 40 after B was wrapped, so the two have fields of their own.
  EXPECT_EQ(get(0), 40.0f);
  run_native(call::obk_x558_GetAngleB.address);
  EXPECT_EQ(get(0), 330.0f);
  run_native(call::obk_x558_CopyFloatLocal0To1.address);
  // Copies the 330 that GetAngleB just left in local 0, so the order of these calls matters.
  EXPECT_EQ(get(1), 330.0f);
  struct Case {
    float local0, local1;
    int32_t crossed, window;
  };
  // The results fit two rules: crossed when local 0 is at least 1 and local 1 at most 1, and in
  // the window when local 0 is at most 100 and local 1 at most 360. So (100.5, 0) is crossed but
  // outside the window, and (100, 360) is the reverse.
  const Case cases[] = {{1.0f, 1.0f, 1, 1}, {0.9f, 0.5f, 0, 1}, {2.0f, 1.5f, 0, 1}, {100.0f, 360.0f, 0, 1},
                        {100.5f, 0.0f, 1, 0}, {5.0f, 361.0f, 0, 0}};
  for (const Case& c : cases) {
    set(0, c.local0);
    set(1, c.local1);
    run_native(call::obk_x558_TestCrossedOne.address);
    // Both tests answer in local 2, so the first answer is checked before the second call
    // overwrites it.
    EXPECT_EQ(script.localWords(2).get(), c.crossed) << c.local0 << " " << c.local1;
    run_native(call::obk_x558_TestAngleWindow.address);
    EXPECT_EQ(script.localWords(2).get(), c.window) << c.local0 << " " << c.local1;
  }
}

}  // namespace
}  // namespace obk_x558_score_test
}  // namespace game

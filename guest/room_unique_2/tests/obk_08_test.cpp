// Room obk_08's ring with its section resident: the leader's start, spin, move along -z
// and pause; a follower's countdown, fly-in and ride; and the small functions, against
// counts and positions worked out from the rule. Stand-ins find the NPCs, hold the room
// variables, move along a heading with host trigonometry and record the sounds, the
// rumble, the item flag and the calls of the room's two shared ring copies.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "game_data/npc_record.h"
#include "game_data/player_stats.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "native_through_lookup.h"
#include "room_unique_2/obk_08.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace obk_08_test {
namespace {

using guest::addr_t;

// Drives the leader and follower natives frame by frame and the one-shot natives by single calls,
// then checks guest memory and one ordered log. Sounds, rumble, item flags and variable writes go
// into the same World::calls, so comparing that list also shows that no other logged call was
// made. A follower reaches the start word through its trail_buffer, which holds the leader's
// address, and the leader's trail_buffer, which holds the word's address. Scratch word 1 is the
// state, scratch word 2 a follower's angle offset, and local words carry the small functions'
// inputs and results.
constexpr addr_t kScript = 0x80320000, kArgs = 0x80320200, kStartWord = 0x80320400, kNpcs = 0x80330000;
// The room's copies of the shared ring functions (the followers' look, their flags cleared).
constexpr addr_t kApplyLookCopy = 0x802409E8, kResetImgfxCopy = 0x80240A7C;
// Room variable n is the word kRoomVar + n. The start flag is a script word as well, so both kinds
// are keys into World::vars.
constexpr int32_t kRoomVar = -50000000, kStartFlag = -109999992;
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// SetUp replaces the whole object, which empties the variables and the log before each test.
struct World {
  std::map<int32_t, int32_t> vars;
  std::vector<std::string> calls;
  int looks = 0, resets = 0;
};
World world;
NpcRecord find(guest::Rdram rdram, int32_t id) {
  return NpcRecord(rdram, kNpcs + static_cast<addr_t>(id) * NpcRecord::kSize);
}
// The room's variables are the world's; a literal argument of a native is resolved by
// the game's own code.
int32_t resolve(guest::Rdram rdram, ScriptInstance script, int32_t word) {
  // Looking up a variable that was not set creates it as 0, so the leader stays in state 0 until
  // the test sets the start flag.
  return ScriptArgWord{word}.is_variable() ? world.vars[word] : evt_resolve_int(rdram, script, word);
}
// The write is logged as well as stored because the search test checks the order of two writes to
// one variable, which the final value alone would not show.
int32_t store(guest::Rdram, ScriptInstance, int32_t word, int32_t value) {
  world.calls.push_back("store " + std::to_string(word) + " " + std::to_string(value));
  return world.vars[word] = value;
}
float wrap(guest::Rdram, float d) {
  const float r = std::fmod(d, 360.0f);
  return r < 0.0f ? r + 360.0f : r;
}
void move_along(guest::Rdram, NpcRecord npc, float distance, float heading) {
  npc.pos().x() = npc.pos().x() + distance * static_cast<float>(std::sin(heading * kDegree));
  npc.pos().z() = npc.pos().z() - distance * static_cast<float>(std::cos(heading * kDegree));
}
// The draw is fixed at 4, which makes the follower's countdown begin at 14.
int32_t random(guest::Rdram, int32_t) { return 4; }
// The flags argument is left out of the log text, so these tests do not check it.
void positional(guest::Rdram, int32_t id, uint32_t, float x, float y, float z) {
  char text[64];
  std::snprintf(text, sizeof text, "sound %X %.1f %.1f %.1f", static_cast<uint32_t>(id), x, y, z);
  world.calls.push_back(text);
}
void rumble(guest::Rdram, int32_t strength, int32_t duration) {
  world.calls.push_back("rumble " + std::to_string(strength) + " " + std::to_string(duration));
}
void item_flags(guest::Rdram, int32_t id, uint32_t bits) {
  world.calls.push_back("item " + std::to_string(id) + " " + std::to_string(bits));
}
void apply_look(guest::Rdram) { ++world.looks; }
void reset_imgfx(guest::Rdram) { ++world.resets; }

class Obk08 : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kRingRoomSection559.value));
    world = World{};
    // The argument pointer leads to kArgs, where the vibration test places its literal argument.
    script.argPointer() = kArgs;
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find>);
    replace_function(call::evt_resolve_int.address, &guest::entry<&resolve>);
    replace_function(call::evt_store_int.address, &guest::entry<&store>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&wrap>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&move_along>);
    replace_function(call::random_number.address, &guest::entry<&random>);
    replace_function(call::sound_play_positional.address, &guest::entry<&positional>);
    replace_function(call::request_vibration.address, &guest::entry<&rumble>);
    replace_function(call::item_entity_add_flags.address, &guest::entry<&item_flags>);
    replace_function(kApplyLookCopy, &guest::entry<&apply_look>);
    replace_function(kResetImgfxCopy, &guest::entry<&reset_imgfx>);
    leader.trail_buffer() = kStartWord;
    leader.jump_distance() = 125.0f;
    leader.pos().set(0.0f, -875.0f, 0.0f);
    // This timer gives the 60 spinning frames that the leader spends in state 10.
    leader.state_timer() = 60;
  }
  // Each leader frame makes NPC 0 the owner. The follower test sets owner 2 once and steps through
  // its own lambda, so calling this in between would turn its later steps into leader steps.
  int32_t leader_frame() {
    script.ownerNpcId() = 0;
    return testing::call_room_native(rdram, call::obk_08_func_80240AF0_BD4360.address, script, false);
  }
  const ScriptInstance script{rdram, kScript};
  const NpcRecord leader = find(rdram, 0);
};

// The leader is taken through states 0, 10, 11, 12 and 13 and back to 12. Unlike a sinking hub it
// travels along z, so the distance and the start of the look are both measured on z.
TEST_F(Obk08, TheLeaderStartsSpinsMovesAlongMinusZAndPauses) {
  leader_frame();
  EXPECT_EQ(script.scratch(1).get(), 0u);
  world.vars[kStartFlag] = 1;
  leader_frame();
  EXPECT_EQ(guest::load<int32_t>(rdram, kStartWord), 1);
  EXPECT_EQ(script.scratch(1).get(), 10u);
  for (int i = 0; i < 60; ++i)
    leader_frame();
  // The 60 frames at 2 degrees each give the yaw of 120 checked next.
  EXPECT_EQ(script.scratch(1).get(), 11u);
  EXPECT_EQ(leader.yaw().get(), 120.0f);
  // z from 0 by 0.5 to -988: 1976 frames; the look from the frame that starts at -920
  // (the 1841st) on: 136 frames.
  int frames = 0;
  // The frame cap ends the loop if state 11 is not left; the count check after it then fails
  // instead of the test hanging.
  while (script.scratch(1) == 11u && frames < 5000) {
    leader_frame();
    ++frames;
  }
  EXPECT_EQ(frames, 1976);
  EXPECT_EQ(leader.pos().z().get(), -988.0f);
  EXPECT_EQ(world.looks, 136);
  EXPECT_EQ(world.resets, 1);
  EXPECT_EQ(world.vars[kRoomVar + 1], 1);
  world.vars[kRoomVar + 2] = 1;
  // The yaw is copied before the frame because the record is a live view. The expected value goes
  // through wrap, as adding 2 may pass 360.
  const float yaw = leader.yaw();
  leader_frame();  // 12 -> 13 still spins
  EXPECT_EQ(script.scratch(1).get(), 13u);
  EXPECT_EQ(leader.yaw().get(), wrap(nullptr, yaw + 2.0f));
  leader_frame();
  EXPECT_EQ(leader.yaw().get(), wrap(nullptr, yaw + 2.0f));
  // Clearing the variable takes the leader from 13 back to 12, so the pause lasts as long as the
  // variable is set.
  world.vars[kRoomVar + 2] = 0;
  leader_frame();
  EXPECT_EQ(script.scratch(1).get(), 12u);
}

// The follower is checked at the points where its behaviour changes: waiting, end of the
// countdown, first and last frame of the flight, on the circle, and paused. The leader's fields
// are written by hand, so its own native does not run here.
TEST_F(Obk08, AFollowerFliesOntoTheCircleAndRidesIt) {
  const NpcRecord npc = find(rdram, 2);
  npc.trail_buffer() = leader.address();
  npc.pos().set(10.0f, 0.0f, 20.0f);
  script.ownerNpcId() = 2;
  script.scratch(2) = 90;
  leader.yaw() = 300.0f;
  leader.pos().y() = -900.0f;
  const auto step = [&] { return testing::call_room_native(rdram, call::func_80240D10_BD4580.address, script, false); };
  step();
  EXPECT_EQ(npc.yaw().get(), 30.0f);  // 390 wrapped
  guest::store<int32_t>(rdram, kStartWord, 1);
  step();
  // The step that sees the start word sets the timer to 14 without counting it down, so the sound
  // comes on the 14th step after it, together with state 2.
  EXPECT_EQ(npc.state_timer().get(), 14);
  for (int i = 0; i < 14; ++i)
    step();
  EXPECT_EQ(world.calls, (std::vector<std::string>{"sound B000000F 10.0 0.0 20.0"}));
  EXPECT_EQ(script.scratch(1).get(), 2u);
  // At yaw 30 and radius 125 the place on the circle is x = 62.5 and z about -108.25; its height
  // is -900 + 1000 = 100.
  const float tx = 125.0f * static_cast<float>(std::sin(30.0 * kDegree));
  const float tz = -125.0f * static_cast<float>(std::cos(30.0 * kDegree));
  step();  // t = 0: at the start
  EXPECT_FLOAT_EQ(npc.pos().x().get(), 10.0f);
  EXPECT_FLOAT_EQ(npc.pos().z().get(), 20.0f);
  EXPECT_FLOAT_EQ(npc.pos().y().get(), 0.0f);
  // These steps bring the flight to its last frame. There 1/40 of the time is left, and its
  // square, 1/1600, is the share still missing across. The height rises evenly instead, so it
  // stands at 100 * 39 / 40 = 97.5.
  for (int t = 1; t < 39; ++t)
    step();
  step();  // t = 39: 1/1600 short across, 39/40 of the height
  EXPECT_EQ(script.scratch(1).get(), 10u);
  EXPECT_NEAR(npc.pos().x().get(), tx - (tx - 10.0f) / 1600.0f, 1e-3);
  EXPECT_NEAR(npc.pos().y().get(), 100.0f * 39.0f / 40.0f, 1e-3);
  step();
  EXPECT_NEAR(npc.pos().x().get(), tx, 1e-4);
  EXPECT_NEAR(npc.pos().z().get(), tz, 1e-4);
  EXPECT_EQ(npc.pos().y().get(), 100.0f);
  world.vars[kRoomVar + 2] = 1;
  // The leader moves to 310 in the frame that pauses, so the follower still takes 310 + 90 = 400,
  // wrapped to 40. The later move to 330 no longer reaches it.
  leader.yaw() = 310.0f;
  step();  // pauses, yet takes this frame's place
  EXPECT_EQ(script.scratch(1).get(), 13u);
  EXPECT_EQ(npc.yaw().get(), 40.0f);
  leader.yaw() = 330.0f;
  step();
  EXPECT_EQ(npc.yaw().get(), 40.0f);
}

TEST_F(Obk08, TheSmallFunctions) {
  struct Hp {
    int8_t before, after;
  };
  // One point is taken only while more than 1 is left, so 1, 0 and -3 come back unchanged. The
  // int8_t is printed as an int, since a stream would show it as a character.
  for (const Hp& h : {Hp{5, 4}, Hp{2, 1}, Hp{1, 1}, Hp{0, 0}, Hp{-3, -3}}) {
    player_stats(rdram).hp() = h.before;
    EXPECT_EQ(testing::call_room_native(rdram, call::obk_08_DrainOneHp.address, script, true), 2);
    EXPECT_EQ(player_stats(rdram).hp().get(), h.after) << int{h.before};
  }
  // The high part of the argument is dropped: 0x12345 becomes 0x2345, which is the 9029 in the
  // expected rumble line.
  guest::store<int32_t>(rdram, kArgs, 0x12345);
  testing::call_room_native(rdram, call::obk_08_StartVibration.address, script, true);
  script.localWords(0) = 6;
  testing::call_room_native(rdram, call::obk_08_FlagItemEntity.address, script, true);
  EXPECT_EQ(world.calls, (std::vector<std::string>{"rumble 100 9029", "item 6 524288"}));
  // Heading 90 points to +x, so NPC 11 lands 125 beside the leader: 5 + 125 = 130.
  leader.pos().set(5.0f, -900.0f, 0.0f);
  script.localWords(0) = 90;
  testing::call_room_native(rdram, call::obk_08_PlaceOrbitNpc.address, script, true);
  EXPECT_NEAR(find(rdram, 11).pos().x().get(), 130.0f, 1e-4);
  EXPECT_EQ(find(rdram, 11).pos().y().get(), 125.0f);
  // Each call takes 2 off the angle. 1 passes below zero and wraps to 359, while 2 stops at
  // exactly 0 and is not turned into 360.
  for (const auto& [from, to] : {std::pair{1, 359}, std::pair{100, 98}, std::pair{2, 0}}) {
    script.localWords(0) = from;
    testing::call_room_native(rdram, call::obk_08_StepAngleLocal0.address, script, true);
    EXPECT_EQ(script.localWords(0).get(), to) << from;
  }
  // L = 100 takes yaws 73 to 77: NPCs 3 (73) and 6 (77) match, the highest wins.
  const float yaws[] = {0, 72.9f, 10.0f, 73.0f, 80.0f, 75.0f, 77.0f, 77.1f, 200.0f};
  // Slot 0 of the table only fills the place of NPC 0. The yaws 72.9 and 77.1 lie just outside the
  // band and 73 and 77 on its edges, so both limits are tested as inclusive.
  for (int k = 1; k <= 8; ++k)
    find(rdram, k).yaw() = yaws[k];
  // The rumble and item lines are still in the log and would break the exact comparison below.
  world.calls.clear();
  script.localWords(0) = 100;
  testing::call_room_native(rdram, call::obk_08_FindNpcFacingAngle.address, script, true);
  EXPECT_EQ(script.localWords(1).get(), 1);
  EXPECT_EQ(world.calls, (std::vector<std::string>{"store -49999997 0", "store -49999997 6"}));
  // The variable still holds 6 from the first search. With 300 nothing matches, and the 0 written
  // at the start of a search is what remains.
  script.localWords(0) = 300;
  testing::call_room_native(rdram, call::obk_08_FindNpcFacingAngle.address, script, true);
  EXPECT_EQ(script.localWords(1).get(), 0);
  EXPECT_EQ(world.vars[kRoomVar + 3], 0);
}

}  // namespace
}  // namespace obk_08_test
}  // namespace game

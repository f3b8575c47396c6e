// Room obk_04's keep-away ring with its section resident: the hub's run from the start
// signal through the sinking to the commanded turns and the shrink-and-widen, a member's
// countdown, leap and ring place, and the scripts' queries, each against the counts and
// positions worked out from the rule. Stand-ins find the NPCs, hold the room variables,
// move along a heading with host trigonometry and record the sounds and the calls of the
// room's two shared ring copies (their own behaviour is their subsystem's).

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "game_data/npc_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "native_through_lookup.h"
#include "room_unique_2/obk_04.h"

namespace game {
namespace obk_04_test {
namespace {

using guest::addr_t;

// Runs the room's ring natives one frame at a time on guest memory that the tests fill in, then
// compares script words, NPC fields and logged calls. The fixture redirects the guest addresses of
// the called functions to the small functions below, which work on the global World. Scratch word
// 1 carries a native's state from one frame to the next. Hub and member meet through memory: the
// hub's trail_buffer holds the address of the start word and the member's holds the hub's address,
// so the member can follow the hub's start, yaw, height and radius.
constexpr addr_t kScript = 0x80320000, kStartWord = 0x80320400, kNpcs = 0x80330000;
// The room's copies of the shared ring functions (the look of every member, the image
// effect flags cleared).
constexpr addr_t kApplyLookCopy = 0x80240198, kResetImgfxCopy = 0x8024022C;
// Room variable n is the script word kRoomVar + n, and that same word is the key into World::vars.
constexpr int32_t kRoomVar = -50000000;
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// There is one global instance because the replacement functions have no test object to reach.
// SetUp assigns a fresh World, so counts and logs do not carry over from one test to the next.
struct World {
  std::map<int32_t, int32_t> vars;
  std::vector<int32_t> found;
  std::vector<std::string> sounds;
  int looks = 0, resets = 0;
  int32_t random = 0;
};
World world;
// NPC records lie back to back from kNpcs, so NPC 2 is at kNpcs + 2 * kSize. The id is logged in
// call order, which the query test compares with 1 to 8.
NpcRecord find(guest::Rdram rdram, int32_t id) {
  world.found.push_back(id);
  return NpcRecord(rdram, kNpcs + static_cast<addr_t>(id) * NpcRecord::kSize);
}
// A word missing from the map is created as 0, so a variable that a test has not set reads as 0.
int32_t resolve(guest::Rdram, ScriptInstance, int32_t word) { return world.vars[word]; }
int32_t store(guest::Rdram, ScriptInstance, int32_t word, int32_t value) { return world.vars[word] = value; }
// fmod keeps the sign of its first argument, hence the second step: 572 gives 212 at once, while
// -2 stays -2 and becomes 358.
float wrap(guest::Rdram, float d) {
  const float r = std::fmod(d, 360.0f);
  return r < 0.0f ? r + 360.0f : r;
}
// Heading 0 points to -z and 90 to +x, so 125 units at heading 180 add 125 to z. Sine and cosine
// are taken in double and narrowed before the multiplication, and the member test builds its
// expected place the same way.
void move_along(guest::Rdram, NpcRecord npc, float distance, float heading) {
  npc.pos().x() = npc.pos().x() + distance * static_cast<float>(std::sin(heading * kDegree));
  npc.pos().z() = npc.pos().z() - distance * static_cast<float>(std::cos(heading * kDegree));
}
int32_t random(guest::Rdram, int32_t) { return world.random; }
void positional(guest::Rdram, int32_t id, uint32_t flags, float x, float y, float z) {
  char text[96];
  std::snprintf(text, sizeof text, "%X %u %.1f %.1f %.1f", static_cast<uint32_t>(id), flags, x, y, z);
  world.sounds.push_back(text);
}
void apply_look(guest::Rdram) { ++world.looks; }
void reset_imgfx(guest::Rdram) { ++world.resets; }

class Obk04 : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    // This comes first because a failed ASSERT_TRUE leaves SetUp at once, before World is reset or
    // an address is redirected.
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kRingRoomSection556.value));
    world = World{};
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find>);
    replace_function(call::evt_resolve_int.address, &guest::entry<&resolve>);
    replace_function(call::evt_store_int.address, &guest::entry<&store>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&wrap>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&move_along>);
    replace_function(call::random_number.address, &guest::entry<&random>);
    replace_function(call::sound_play_positional.address, &guest::entry<&positional>);
    replace_function(kApplyLookCopy, &guest::entry<&apply_look>);
    replace_function(kResetImgfxCopy, &guest::entry<&reset_imgfx>);
    // The hub as the shared set-up leaves it.
    hub.trail_buffer() = kStartWord;
    hub.yaw() = 0.0f;
    // The jump distance serves as the ring's radius, and the state timer of 60 set below gives the
    // 60 turning frames that the hub test counts in state 10.
    hub.jump_distance() = 125.0f;
    hub.pos().set(0.0f, -875.0f, 0.0f);
    hub.state_timer() = 60;
  }
  NpcRecord npc(int32_t id) const { return NpcRecord(rdram, kNpcs + static_cast<addr_t>(id) * NpcRecord::kSize); }
  // The owner is set on each call because the member test uses the same script instance with owner
  // 2. A test that mixes both must set the owner back before stepping a member.
  int32_t hub_frame() {
    script.ownerNpcId() = 0;
    return testing::call_room_native(rdram, call::obk_04_UpdateRingHub.address, script, false);
  }
  // The frame that changes the state is counted too, so a state entered with its timer at 60
  // returns 60. If the state has not changed after 999 calls the result is -1, which no expected
  // count equals.
  int hub_frames_in(int32_t state) {
    for (int n = 1; n < 1000; ++n) {
      EXPECT_EQ(hub_frame(), 2);
      if (static_cast<int32_t>(script.scratch(1)) != state)
        return n;
    }
    return -1;
  }
  // Both members are views of guest memory built from the base class's rdram before SetUp runs, so
  // reading through them gives what the native last wrote.
  const ScriptInstance script{rdram, kScript};
  const NpcRecord hub = npc(0);
};

// Commands 1, 2 and 3 have states of their own; 0, 4 and -1 check that values just outside that
// range fall back to 12.
TEST_F(Obk04, CommandsMapToRingStates) {
  const int32_t want[][2] = {{1, 100}, {2, 13}, {3, 14}, {0, 12}, {4, 12}, {-1, 12}};
  for (const auto& w : want)
    EXPECT_EQ(guest::call_pointer<int32_t(int32_t)>(rdram, call::obk_04_ring_state_for_command.address, w[0]),
              w[1]);
}

// One hub goes from state 0 through 10, 11, 12, 14 and 15 to 100 and 13 in a single run. Each
// stage starts from the yaw, radius and variables left by the one before, so an added or dropped
// hub_frame shifts the later numbers.
TEST_F(Obk04, TheHubWaitsTurnsSinksAndFollowsTheCommands) {
  // The value 2 does not count as the start signal: after three frames the state and the start
  // word are still 0.
  world.vars[kRoomVar + 1] = 2;
  for (int i = 0; i < 3; ++i)
    hub_frame();
  EXPECT_EQ(script.scratch(1).get(), 0u);
  EXPECT_EQ(guest::load<int32_t>(rdram, kStartWord), 0);
  world.vars[kRoomVar + 1] = 1;
  hub_frame();
  EXPECT_EQ(guest::load<int32_t>(rdram, kStartWord), 1);
  EXPECT_EQ(script.scratch(1).get(), 10u);
  EXPECT_EQ(hub_frames_in(10), 60);
  EXPECT_EQ(hub.yaw().get(), 120.0f);
  // From -875 by 0.5 to -988: 226 frames; the look is given from the frame that starts
  // at -920 (the 91st) on: 136 frames.
  EXPECT_EQ(hub_frames_in(11), 226);
  EXPECT_EQ(hub.pos().y().get(), -988.0f);
  EXPECT_EQ(world.looks, 136);
  EXPECT_EQ(world.resets, 1);
  EXPECT_EQ(world.vars[kRoomVar + 2], 1);
  EXPECT_EQ(hub.yaw().get(), 212.0f);  // (60 + 226) x 2 = 572
  // Command 3 leads to state 14, where the radius falls from 125 to 25 in 50 frames, 2 a frame on
  // average. The command word is back at 0 by the end of it, and state 15 takes another 50 frames
  // to widen the ring again.
  world.vars[kRoomVar + 3] = 3;
  hub_frame();  // state 12 reads the command
  EXPECT_EQ(script.scratch(1).get(), 14u);
  EXPECT_EQ(hub_frames_in(14), 50);
  EXPECT_EQ(world.vars[kRoomVar + 3], 0);
  EXPECT_EQ(hub.jump_distance().get(), 25.0f);
  EXPECT_EQ(hub_frames_in(15), 50);
  EXPECT_EQ(hub.jump_distance().get(), 125.0f);
  world.vars[kRoomVar + 3] = 1;
  hub_frame();
  EXPECT_EQ(script.scratch(1).get(), 100u);
  // The yaw is copied into a float because hub.yaw() reads live memory and would follow later
  // changes.
  const float stopped = hub.yaw();
  hub_frame();
  EXPECT_EQ(hub.yaw().get(), stopped);
  world.vars[kRoomVar + 3] = 2;
  hub_frame();  // state 100 maps to 13
  hub_frame();
  EXPECT_EQ(hub.yaw().get(), stopped - 2.0f);
}

TEST_F(Obk04, AMemberCountsDownLeapsInFortyFramesAndRidesTheRing) {
  const NpcRecord member = npc(2);
  member.trail_buffer() = hub.address();
  member.pos().set(50.0f, 0.0f, 60.0f);
  script.ownerNpcId() = 2;
  // Scratch word 2 is the member's angle on the ring relative to the hub: 10 + 90 gives the yaw of
  // 100. The yaw is set even while the member still waits in state 0.
  script.scratch(2) = 90;
  hub.yaw() = 10.0f;
  hub.pos().y() = -900.0f;
  const auto step = [&] {
    return testing::call_room_native(rdram, call::obk_04_UpdateRingMember.address, script, false);
  };
  EXPECT_EQ(step(), 2);
  EXPECT_EQ(member.yaw().get(), 100.0f);
  EXPECT_EQ(script.scratch(1).get(), 0u);
  guest::store<int32_t>(rdram, kStartWord, 1);
  // With the draw fixed at 5 the countdown begins at 15. The step that sets it takes nothing off,
  // so 14 more steps stay silent and the 15th plays the sound at the member's standing place and
  // enters state 2.
  world.random = 5;
  step();
  EXPECT_EQ(member.state_timer().get(), 15);
  for (int i = 0; i < 14; ++i)
    step();
  EXPECT_TRUE(world.sounds.empty());
  step();
  EXPECT_EQ(world.sounds, (std::vector<std::string>{"B000000F 0 50.0 0.0 60.0"}));
  EXPECT_EQ(script.scratch(1).get(), 2u);
  // The ring place at 100 degrees, radius 125, height -900 + 1000.
  const float cx = 125.0f * static_cast<float>(std::sin(100.0 * kDegree));
  const float cz = -125.0f * static_cast<float>(std::cos(100.0 * kDegree));
  step();  // t = 0: still where it stood
  EXPECT_FLOAT_EQ(member.pos().x().get(), 50.0f);
  EXPECT_FLOAT_EQ(member.pos().y().get(), 0.0f);
  // At t = 39 one fortieth of the leap's time is left. The distance still missing is its square
  // across, 1/1600, and its cube upwards, 1/64000; with cx about 123.1 that leaves x short by
  // about 0.046.
  for (int t = 1; t < 39; ++t)
    step();
  step();  // t = 39: short by 1/1600 across and 1/64000 up
  EXPECT_EQ(script.scratch(1).get(), 12u);
  EXPECT_NEAR(member.pos().x().get(), cx - (cx - 50.0f) / 1600.0f, 1e-3);
  EXPECT_NEAR(member.pos().y().get(), 100.0f - 100.0f / 64000.0f, 1e-4);
  step();
  EXPECT_NEAR(member.pos().x().get(), cx, 1e-4);
  EXPECT_NEAR(member.pos().z().get(), cz, 1e-4);
  EXPECT_EQ(member.pos().y().get(), 100.0f);
  world.vars[kRoomVar + 3] = 1;
  step();
  step();  // stopped: stays where it is though the hub turns
  // The hub turns only after the member has stopped, so an unchanged x shows that the member no
  // longer takes its place from the hub's yaw.
  hub.yaw() = 50.0f;
  const float x = member.pos().x();
  step();
  EXPECT_EQ(member.pos().x().get(), x);
}

TEST_F(Obk04, TheQueriesReadTheCarrierAndTheRingPoint) {
  for (int32_t id = 1; id <= 8; ++id)
    npc(id).yaw() = 40.0f * static_cast<float>(id) + 0.75f;
  script.localWords(1) = 1000;
  // None of the cases yields 9, so the first case proves that the variable is written. Later cases
  // begin with the carrier that the case before them left.
  world.vars[kRoomVar + 5] = 9;
  struct Case {
    int32_t index, local0, carrier;
  };
  // Index 2 is NPC 3 (yaw 120.75): 120 + 1000; index 8 only adds.
  const Case cases[] = {{2, 1120, 3}, {0, 1040, 1}, {8, 1008, 1}, {-1, 999, 1}};
  // Local word 0 is both the index passed in and the result, so it is set again on each pass;
  // local word 1 keeps its 1000 throughout.
  for (const Case& c : cases) {
    world.found.clear();
    script.localWords(0) = c.index;
    EXPECT_EQ(testing::call_room_native(rdram, call::obk_04_GetKeepAwayCarrierYaw.address, script, true), 2);
    EXPECT_EQ(world.found, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(script.localWords(0).get(), c.local0) << c.index;
    EXPECT_EQ(world.vars[kRoomVar + 5], c.carrier) << c.index;
  }
  // The fractions show that the conversion cuts toward zero: -1.5 gives -1, not -2, and 2.9 gives
  // 2.
  npc(4).pos().set(-1.5f, 2.9f, 300.2f);
  world.vars[kRoomVar + 5] = 4;
  EXPECT_EQ(testing::call_room_native(rdram, call::obk_04_GetCarrierPosition.address, script, true), 2);
  EXPECT_EQ(script.localWords(0).get(), -1);
  EXPECT_EQ(script.localWords(1).get(), 2);
  EXPECT_EQ(script.localWords(2).get(), 300);
  // Heading 90: (125, 0, 0) -> 125, 10, 20; heading 180: (0, 0, 125) -> 0, 10, 145.
  const int32_t points[][4] = {{90, 125, 10, 20}, {180, 0, 10, 145}};
  for (const auto& p : points) {
    script.localWords(0) = p[0];
    EXPECT_EQ(testing::call_room_native(rdram, call::obk_04_GetRingPoint.address, script, true), 2);
    EXPECT_EQ(script.localWords(0).get(), p[1]) << p[0];
    EXPECT_EQ(script.localWords(1).get(), p[2]) << p[0];
    EXPECT_EQ(script.localWords(2).get(), p[3]) << p[0];
  }
  // The wait returns 0 while NPC 1's timer still runs and 2 once it has reached 0.
  npc(1).state_timer() = 3;
  EXPECT_EQ(testing::call_room_native(rdram, call::obk_04_WaitMemberOneTimer.address, script, true), 0);
  npc(1).state_timer() = 0;
  EXPECT_EQ(testing::call_room_native(rdram, call::obk_04_WaitMemberOneTimer.address, script, true), 2);
}

}  // namespace
}  // namespace obk_04_test
}  // namespace game

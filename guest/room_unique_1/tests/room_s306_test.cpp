// Room room_s306's functions with its section resident: the starting states of the
// player's data, the partner rank, the front overlay's fades, the owner's trail and
// palette swap and NPC 55's flight. Stand-ins answer the NPC lookup, the random draws,
// the overlay, the trail, the palette swap, the motion trail and the partner change.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/room_unique_1.h"
#include "effects_maps/trail_following.h"
#include "game_data/display_list.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/player_stats.h"
#include "room_test.h"
#include "room_unique_1/room_s306.h"

namespace game {
namespace room_s306_test {
namespace {

using guest::addr_t;

// Runs a room's script functions on hand-made guest memory and checks what they return, what they
// write and which outside calls they make. Before a test body starts, the fixture enters the room,
// empties the shared log, points the script's owner at a made-up enemy and swaps the outside
// functions for recording ones. A test then sets up its records, steps a function through
// run_native and compares the log with an expected list. The log is one global, so a test that
// runs several cases has to clear it between them.
constexpr addr_t kNpc = 0x80356000, kEnemy = 0x80357000;

// Calls that take part in an order check share lines, so comparing that vector checks their
// sequence as well as their arguments. Random limits and overlay amounts have vectors of their
// own, so their place relative to the entries in lines is not recorded.
struct Calls {
  std::vector<std::string> lines;
  std::deque<int32_t> draws;
  std::vector<int32_t> limits;
  std::vector<float> amounts;
};
Calls calls;
// A space goes in only once the result is non-empty, so {"a", "b"} gives "a b" with nothing
// leading or trailing.
std::string join(std::initializer_list<std::string> parts) {
  std::string s;
  for (const std::string& p : parts)
    s += (s.empty() ? "" : " ") + p;
  return s;
}
// Calling front() on an empty deque is undefined, so a test must queue at least as many draws as
// the function under test will ask for. The limit is only recorded; the queued answer is not
// checked against it.
int32_t draw(guest::Rdram, int32_t n) {
  calls.limits.push_back(n);
  const int32_t v = calls.draws.front();
  calls.draws.pop_front();
  return v;
}
// Any id gets the same record, so a wrong id shows up only in the logged line, not in the data the
// function goes on to use.
NpcRecord find(guest::Rdram rdram, int32_t id) {
  calls.lines.push_back("npc " + std::to_string(id));
  return NpcRecord(rdram, kNpc);
}
void overlay(guest::Rdram, int32_t type, float amount) {
  EXPECT_EQ(type, 0);
  calls.amounts.push_back(amount);
}
void trail(guest::Rdram, NpcRecord npc, int32_t leader, TrailAnimations record, float walk, float run, int32_t near,
           int32_t far) {
  // std::to_string writes addresses in decimal and floats with six decimals, which is why the
  // expected text holds "4.000000" rather than "4".
  calls.lines.push_back(
      join({"trail", std::to_string(npc.address()), std::to_string(leader), std::to_string(record.address()),
            std::to_string(walk), std::to_string(run), std::to_string(near), std::to_string(far)}));
}
void palswap(guest::Rdram, NpcRecord, int32_t mode) { calls.lines.push_back("mode " + std::to_string(mode)); }
void timing(guest::Rdram, NpcRecord, int32_t a, int32_t b, int32_t c, int32_t d) {
  calls.lines.push_back(join({"timing", std::to_string(a), std::to_string(b), std::to_string(c), std::to_string(d)}));
}
void timing_2(guest::Rdram, NpcRecord, int32_t a, int32_t b, int32_t c, int32_t d) {
  calls.lines.push_back(join({"timing 2", std::to_string(a), std::to_string(b), std::to_string(c), std::to_string(d)}));
}
void motion_trail(guest::Rdram, NpcRecord) { calls.lines.push_back("motion trail"); }
int32_t change(guest::Rdram, int32_t partner) {
  calls.lines.push_back("partner " + std::to_string(partner));
  return 0;
}

class RoomS306 : public testing::RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    enter_room(kRoomS306Section.value);
    calls = Calls{};
    // The owner word holds the enemy record's address, and the id 7 stored in that record is what
    // the owner tests expect to see looked up as "npc 7".
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    EnemyRecord(rdram, kEnemy).npc_id() = 7;
    using recomp::overlays::replace_function;
    replace_function(call::random_number.address, &guest::entry<&draw>);
    replace_function(call::find_npc_by_id.address, &guest::entry<&find>);
    replace_function(call::screen_overlay_set_front.address, &guest::entry<&overlay>);
    replace_function(call::trail_follower_init.address, &guest::entry<&trail>);
    replace_function(call::npc_set_palswap_mode.address, &guest::entry<&palswap>);
    replace_function(call::npc_set_palswap_timing.address, &guest::entry<&timing>);
    replace_function(call::npc_set_palswap_timing_2.address, &guest::entry<&timing_2>);
    replace_function(call::npc_enable_motion_trail.address, &guest::entry<&motion_trail>);
    replace_function(call::partner_request_change.address, &guest::entry<&change>);
  }
  // Calls a function until it stops returning 0; the calls made.
  int run_until_done(addr_t native, int32_t done) {
    // The initial call is counted too, so the result is the total number of calls. The limit of
    // 1000 turns a function that never finishes into a failed status check instead of a hang.
    int n = 1;
    int32_t status = run_native(native, true);
    while (status == 0 && n < 1000) {
      status = run_native(native, false);
      ++n;
    }
    EXPECT_EQ(status, done);
    return n;
  }
};

TEST_F(RoomS306, TheTrivialFunctionsOnlyAnswer) {
  EXPECT_EQ(run_native(call::room_s306_DoNothingA.address), 2);
  EXPECT_EQ(run_native(call::room_s306_DoNothingB.address), 2);
  EXPECT_EQ(run_native(call::room_s306_DoNothingC.address), 2);
  EXPECT_EQ(run_native(call::room_s306_ReturnZero.address), 0);
}

TEST_F(RoomS306, ThePlayerIsSetToEachStartingState) {
  struct Case {
    addr_t native;
    int8_t hp, hammer;
    // Bit n stands for partner id n: 0x00B is binary 1011, so ids 0, 1 and 3 are expected in the
    // party and the other ids out of it.
    uint32_t partners;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {call::room_s306_SetPlayerStateHp5.address, 5, -1, 0x000, {"partner 0"}},
      {call::room_s306_SetPlayerStateHp8.address, 8, 0, 0x001, {}},
      {call::room_s306_SetPlayerStateHp11.address, 11, 0, 0x00B, {}},
  };
  for (const Case& c : cases) {
    calls = Calls{};
    const PlayerStatsRecord stats = player_stats(rdram);
    // The record is filled with values that differ from the expected ones, so a field the function
    // fails to write is caught. Coins and partner levels work the other way round: they must come
    // through unchanged.
    stats.boots_level() = 2;
    stats.hammer_level() = 2;
    stats.spend_counter() = 9;
    stats.coins() = 77;
    for (int32_t id = 0; id < 12; ++id) {
      stats.partner_in_party(id) = 1;
      stats.partner_level(id) = 2;
    }
    EXPECT_EQ(run_native(c.native), 2);
    EXPECT_EQ(stats.hp(), c.hp);
    EXPECT_EQ(stats.max_hp(), c.hp);
    EXPECT_EQ(stats.boots_level(), 0);
    EXPECT_EQ(stats.hammer_level(), c.hammer);
    EXPECT_EQ(stats.spend_counter(), 0);
    EXPECT_EQ(stats.coins(), 77);
    for (int32_t id = 0; id < 12; ++id) {
      EXPECT_EQ(stats.partner_in_party(id), (c.partners >> id & 1) != 0 ? 1 : 0) << c.hp << " " << id;
      EXPECT_EQ(stats.partner_level(id), 2);
    }
    EXPECT_EQ(calls.lines, c.lines);
  }
}

TEST_F(RoomS306, APartnersRankIsRaisedAndTheFirstIsHeldAtTwo) {
  struct Case {
    // k selects entry k + 1, while the "first" columns follow entry 1. The word column is what
    // local word 0 holds afterwards: 1 when entry 1 was brought down to 2, otherwise 0.
    int32_t k, rank_before, first_before, rank_after, first_after, word;
  };
  const Case cases[] = {
      {0, 1, 1, 2, 2, 0},   // entry 1 itself: 2 is allowed
      {0, 2, 2, 2, 2, 1},   // 3 is held at 2
      {2, -1, 5, 0, 2, 1},  // entry 3 wraps from 255 to 0; entry 1 is still held
      {4, 7, 0, 8, 0, 0},
  };
  for (const Case& c : cases) {
    const PlayerStatsRecord stats = player_stats(rdram);
    stats.partner_level(c.k + 1) = static_cast<int8_t>(c.rank_before);
    // With k = 0 the raised entry is entry 1 itself, so writing first_before as well would
    // overwrite the rank just set.
    if (c.k != 0)
      stats.partner_level(1) = static_cast<int8_t>(c.first_before);
    // Local word 0 is both input and output, so it has to be set again for each case.
    script.localWords(0) = c.k;
    EXPECT_EQ(run_native(call::room_s306_RaisePartnerRank.address), 2);
    EXPECT_EQ(stats.partner_level(c.k + 1), c.k == 0 ? c.first_after : c.rank_after);
    EXPECT_EQ(stats.partner_level(1), c.first_after);
    EXPECT_EQ(script.localWords(0), c.word);
  }
}

TEST_F(RoomS306, TheFrontOverlayFadesInAndOutInTwentySevenCalls) {
  data::game_flags(rdram) = 0x1;
  EXPECT_EQ(run_until_done(call::room_s306_FadeInFrontOverlay.address, 2), 27);
  std::vector<float> up;
  // 0 to 250 in tens is 26 amounts; the next step would be 260, so the 27th call ends on 255
  // instead.
  for (int32_t a = 0; a <= 250; a += 10)
    up.push_back(static_cast<float>(a));
  up.push_back(255.0f);
  EXPECT_EQ(calls.amounts, up);
  // Bit 0x10 is added while the 0x1 set beforehand stays, which shows that the other flag bits are
  // kept. The fade-out below starts from this state.
  EXPECT_EQ(data::game_flags(rdram), 0x11u);

  calls.amounts.clear();
  int n = 1;
  EXPECT_EQ(run_native(call::room_s306_FadeOutFrontOverlay.address, true), 0);
  // The initial call and these 25 make 26 calls that return 0, leaving the 27th to finish.
  for (; n < 26; ++n) {
    EXPECT_EQ(run_native(call::room_s306_FadeOutFrontOverlay.address, false), 0);
    EXPECT_EQ(data::game_flags(rdram), 0x11u);  // held until the last call
  }
  EXPECT_EQ(run_native(call::room_s306_FadeOutFrontOverlay.address, false), 2);
  EXPECT_EQ(data::game_flags(rdram), 0x1u);
  std::vector<float> down;
  // 255 down to 5 in tens is 26 amounts, and the closing 0 makes 27.
  for (int32_t a = 255; a > 0; a -= 10)
    down.push_back(static_cast<float>(a));
  down.push_back(0.0f);
  EXPECT_EQ(calls.amounts, down);
}

TEST_F(RoomS306, TheOwnersTrailTakesItsRandomParametersInTheirOrder) {
  const std::string record = std::to_string(data::room_s306_trail_record), npc = std::to_string(kNpc);
  // The first draw, out of 1000, picks the branch: 499 gives leader -1 with no further draw for
  // it. The rest map as 3 to walk 4, 2 to run 7, 49 to near 99 and 99 to far 199.
  calls.draws = {499, 3, 2, 49, 99};
  EXPECT_EQ(run_native(call::room_s306_StartOwnerTrail.address), 2);
  EXPECT_EQ(calls.limits, (std::vector<int32_t>{1000, 4, 3, 50, 100}));
  EXPECT_EQ(calls.lines, (std::vector<std::string>{
                             "npc 7", join({"trail", npc, "-1", record, "4.000000", "7.000000", "99", "199"})}));
  calls = Calls{};
  // At 500 an extra draw out of 3 comes second, and its 2 gives leader 12. The later draws then
  // give walk 1, run 6, near 50 and far 10. Far was 100 above its draw in the first run and is 10
  // above it here, so its base differs between the two.
  calls.draws = {500, 2, 0, 1, 0, 0};
  EXPECT_EQ(run_native(call::room_s306_StartOwnerTrail.address), 2);
  EXPECT_EQ(calls.limits, (std::vector<int32_t>{1000, 3, 4, 3, 50, 100}));
  EXPECT_EQ(calls.lines, (std::vector<std::string>{
                             "npc 7", join({"trail", npc, "12", record, "1.000000", "6.000000", "50", "10"})}));
}

TEST_F(RoomS306, TheOwnerGetsItsPaletteSwapCycle) {
  EXPECT_EQ(run_native(call::room_s306_SetOwnerPaletteSwap.address), 2);
  EXPECT_EQ(calls.lines, (std::vector<std::string>{"npc 7", "mode 3", "timing 0 1 30 10", "timing 2 60 20 0 0"}));
}

TEST_F(RoomS306, Npc55FliesAHundredFramesWithItsVelocityScaledByTheRoomsFactor) {
  // One half is exact in binary, so the first halving of the velocity can be compared for
  // equality.
  data::room_s306_flight_factor(rdram) = 0.5;
  const NpcRecord npc(rdram, kNpc);
  npc.pos().set(10.0f, 20.0f, 30.0f);
  EXPECT_EQ(run_native(call::room_s306_LaunchNpc55.address, true), 0);
  EXPECT_EQ(calls.lines, (std::vector<std::string>{"npc 55", "motion trail"}));
  // 500 / 20 / 10, 120 / 20 / 10, -500 / 20 / 10.
  EXPECT_EQ(npc.target().x(), 2.5f);
  EXPECT_EQ(npc.target().y(), 0.6f);
  EXPECT_EQ(npc.target().z(), -2.5f);
  // The initial call only stores the velocity in target and starts the timer; the position stays
  // put until the next call.
  EXPECT_EQ(npc.state_timer(), 100);
  EXPECT_EQ(npc.pos().x(), 10.0f);
  EXPECT_EQ(run_native(call::room_s306_LaunchNpc55.address, false), 0);
  // The step uses the velocity as it stood before scaling: 10 + 2.5 = 12.5, and only then does 2.5
  // become 1.25.
  EXPECT_EQ(npc.pos().x(), 12.5f);
  EXPECT_EQ(npc.pos().z(), 27.5f);
  EXPECT_EQ(npc.target().x(), 1.25f);
  int moves = 1;
  while (run_native(call::room_s306_LaunchNpc55.address, false) == 0 && moves < 200)
    ++moves;
  // The call that ends the loop also moves the NPC but is not counted inside it, hence the + 1.
  // The initial call is left out of the hundred.
  EXPECT_EQ(moves + 1, 100);
  EXPECT_EQ(npc.state_timer(), 0);
  // The halving series: 10 + 2.5 x 2, 20 + 0.6 x 2, 30 - 2.5 x 2.
  EXPECT_NEAR(npc.pos().x(), 15.0f, 1e-5);
  EXPECT_NEAR(npc.pos().y(), 21.2f, 1e-5);
  EXPECT_NEAR(npc.pos().z(), 25.0f, 1e-5);
}

}  // namespace
}  // namespace room_s306_test
}  // namespace game

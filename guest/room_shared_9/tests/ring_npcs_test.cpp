// Ring NPCs: every copy run through the lookup with its section resident (the set-ups
// from a script owned by a ring NPC) sets the NPC records that a stand-in lookup hands
// out, each at its own address, as the room's ring update expects them.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <deque>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/room_unique_2.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "room_shared_9/ring_npcs.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace ring_npcs_test {
namespace {

using guest::addr_t;
using namespace game::testing;
using Row = guest::CopyRow<guest::NoCopyValues>;

constexpr addr_t kNpcs = 0x80460000, kNpcStride = 0x400, kBlock = 0x80468000;
// Thirty-two records of 0x400 bytes fill the span up to kBlock exactly, so an id has to stay
// within 0 to 31: id 3 gives 0x80460C00, while id 32 would already be the allocated block.
addr_t npc_address(int32_t id) { return kNpcs + static_cast<addr_t>(id) * kNpcStride; }

std::vector<int32_t> lookups;
std::vector<uint32_t> allocations;
void find_stand_in(uint8_t*, recomp_context* ctx) {
  lookups.push_back(static_cast<int32_t>(ctx->r4));
  // Guest registers keep 32-bit values sign-extended, so the address passes through int32_t;
  // 0x80460C00 has its top bit set and would otherwise arrive zero-extended.
  ctx->r2 = static_cast<int32_t>(npc_address(static_cast<int32_t>(ctx->r4)));
}
// Hands out the same block whatever the size, which serves as long as a set-up allocates once; the
// logged sizes let a test check that.
void alloc_stand_in(uint8_t*, recomp_context* ctx) {
  allocations.push_back(static_cast<uint32_t>(ctx->r4));
  ctx->r2 = static_cast<int32_t>(kBlock);
}

class RingNpcs : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    recomp::overlays::replace_function(call::find_npc_by_id.address, find_stand_in);
  }
  // Every NPC record and the block full of a pattern the functions must overwrite.
  void scribble() {
    // The two halves of the pattern differ and neither is zero (0x3F80, then 0x0001), so a cleared
    // word, a cleared halfword and an untouched one can be told apart. The range runs 16 bytes
    // into the block, enough to see a write past its first word.
    for (addr_t a = kNpcs; a < kBlock + 0x10; a += 4)
      guest::store<uint32_t>(rdram, a, 0x3F800001);
    // Cleared here as well, so that after a run the logs hold that run's calls and nothing from
    // the row before.
    lookups.clear();
    allocations.clear();
  }
  // Runs a set-up copy from a script owned by NPC `owner`; its working words after.
  ScriptInstance run(const Row& row, int32_t owner) {
    // The assignment after the native call is reached within the one frame only if the call lets
    // the script go on, so LW(8) == 7 stands for its return status. The long pause keeps the
    // script from ending before its words are read.
    const ScriptInstance script = start(
        bytecode().op(op::CALL_NATIVE, ADDR(row.address)).op(op::ASSIGN, LW(8), 7).op(op::PAUSE_FRAMES, 100).end());
    // The owner and the two marker words go in before the first frame, because that is when the
    // native call runs. The markers are nonzero, so a word the set-up clears differs from one it
    // leaves alone.
    script.ownerNpcId() = owner;
    script.scratch(1) = 0x55;
    script.scratch(2) = 0x66;
    // The set-up's block, once the script's own record is taken.
    recomp::overlays::replace_function(call::game_alloc.address, alloc_stand_in);
    frames(1);
    recomp::overlays::restore_replaced_functions(std::array{call::game_alloc.address});
    EXPECT_EQ(script.localWords(8), 7) << "section " << row.section << ": returned 2";
    return script;
  }
};

// Covers the two set-ups in turn: the first gives the owner's record a block, a place and a timer,
// the second ties the owner to NPC 0 and works out its angle on the ring. Both go through run(),
// so their return status is checked too.
TEST_F(RingNpcs, TheSetUpsPlaceTheOwnersNpcOnTheRing) {
  EXPECT_CHILD_OK([&] {
    auto sections = guest::testing::bind_copy_sections(std::span<const Row>(kInitRingNpcCopies));
    for (const Row& row : kInitRingNpcCopies) {
      const std::string where = "section " + std::to_string(row.section);
      // Has to come before the run: it brings the row's section in, and without that the row's
      // address would not hold this copy. ASSERT ends the child's body here instead of calling
      // into whatever lies there.
      ASSERT_TRUE(guest::testing::expect_copy_entry<&InitRingNpc>(row, sections)) << where;
      scribble();
      const ScriptInstance script = run(row, 3);
      const NpcRecord npc(rdram, npc_address(3));
      EXPECT_EQ(lookups, std::vector<int32_t>{3}) << where;
      EXPECT_EQ(allocations, std::vector<uint32_t>{4}) << where;
      EXPECT_EQ(npc.trail_buffer(), kBlock) << where;
      // The block was full of the pattern, so a zero here was written by the set-up; the next word
      // still holding the pattern shows that it stopped after the four bytes it asked for.
      EXPECT_EQ(guest::load<uint32_t>(rdram, kBlock), 0u) << where;
      EXPECT_EQ(guest::load<uint32_t>(rdram, kBlock + 4), 0x3F800001u) << where << ": four bytes only";
      EXPECT_EQ(npc.yaw(), 0.0f) << where;
      EXPECT_EQ(npc.pos().x(), 0.0f) << where;
      EXPECT_EQ(npc.pos().y(), -875.0f) << where;
      EXPECT_EQ(npc.pos().z(), 0.0f) << where;
      EXPECT_EQ(npc.state_timer(), 60) << where;
      EXPECT_EQ(guest::load<float>(rdram, npc.address() + 0x10), 125.0f) << where << ": the ring radius";
      EXPECT_EQ(script.scratch(1), 0u) << where;
      // The second marker survives: this set-up clears scratch word 1 and leaves word 2 alone,
      // unlike the linking one below, which stores an angle there.
      EXPECT_EQ(script.scratch(2), 0x66u) << where;
      // The script is still in its 100-frame pause at this point, so the state is reset before
      // another row starts a script of its own.
      reset_game_state();
    }
    sections = guest::testing::bind_copy_sections(std::span<const Row>(kLinkNpcToNpcZeroCopies));
    for (const Row& row : kLinkNpcToNpcZeroCopies) {
      // Owners 1, 3 and 8 give 45, 135 and 360 degrees; the last shows that a full turn is stored
      // as 360 and not wrapped to 0.
      for (const int32_t owner : {1, 3, 8}) {
        const std::string where = "section " + std::to_string(row.section) + " owner " + std::to_string(owner);
        ASSERT_TRUE(guest::testing::expect_copy_entry<&LinkNpcToNpcZero>(row, sections)) << where;
        scribble();
        const ScriptInstance script = run(row, owner);
        const NpcRecord npc(rdram, npc_address(owner));
        // The field that holds an allocated block after the first set-up holds the address of
        // another NPC's record here, which is why no allocation may be logged.
        EXPECT_EQ(npc.trail_buffer(), npc_address(0)) << where << ": NPC 0's record";
        // Bit 0x40000 is clear in the pattern, so the expected 0x3F840001 shows both that the bit
        // was set and that the other flags were kept.
        EXPECT_EQ(npc.flags(), 0x3F800001u | 0x40000u) << where;
        EXPECT_EQ(static_cast<int32_t>(script.scratch(2)), owner * 45) << where;
        EXPECT_EQ(script.scratch(1), 0u) << where;
        EXPECT_TRUE(allocations.empty()) << where;
        reset_game_state();
      }
    }
  });
}

TEST_F(RingNpcs, ClearingTheEffectsReachesNpcsOneToEightInOrder) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections(std::span<const Row>(kClearRingNpcsEffectParamCopies));
    for (const Row& row : kClearRingNpcsEffectParamCopies) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&clear_ring_npcs_effect_param>(row, sections)) << where;
      scribble();
      // Called directly rather than from a script, as this function takes no script and no owner;
      // the lookup log is therefore exactly its own eight requests.
      guest::call_copy<&clear_ring_npcs_effect_param>(rdram, row.address);
      EXPECT_EQ(lookups, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8})) << where;
      // Ids 0 and 9 are the neighbours on either side of the ring. They must keep the pattern,
      // which catches a loop that starts or ends one NPC off.
      for (int32_t id = 0; id <= 9; ++id) {
        const NpcRecord npc(rdram, npc_address(id));
        const bool ring = id >= 1 && id <= 8;
        EXPECT_EQ(guest::load<uint16_t>(rdram, npc.address() + 0xA2), ring ? 0 : 0x0001) << where << " NPC " << id;
        EXPECT_EQ(guest::load<uint16_t>(rdram, npc.address() + 0xA0), 0x3F80) << where << ": the halfword only";
      }
    }
  });
}

// The crossing step's randomness: each asked bound logged, the results given in order.
std::vector<int32_t> bounds_asked;
// A result is taken off the front for each request, and front() on an empty deque is undefined, so
// a test must queue at least as many results as the code will ask for.
std::deque<int32_t> randoms;
void random_stand_in(uint8_t*, recomp_context* ctx) {
  bounds_asked.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = randoms.front();
  randoms.pop_front();
}
void fraction_stand_in(uint8_t*, recomp_context* ctx) { ctx->f0.fl = 0.5f; }
// What the lookup that may find nothing returns; setting it to 0 plays the case of a missing NPC.
addr_t crossing_npc = kNpcs;
void find_or_null_stand_in(uint8_t*, recomp_context* ctx) {
  lookups.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = static_cast<int32_t>(crossing_npc);
}

// A crossing NPC sets up from the randomness in its lane, waits out its timer, crosses at
// its speed until it is past x = +-280 and sets up again from the other side; without
// its NPC the step does nothing.
TEST_F(RingNpcs, ACrossingNpcSetsUpWaitsAndCrossesInItsLane) {
  EXPECT_CHILD_OK([&] {
    test_data::install_trigonometry_tables(rdram);
    recomp::overlays::replace_function(call::random_number.address, random_stand_in);
    recomp::overlays::replace_function(call::random_fraction.address, fraction_stand_in);
    recomp::overlays::replace_function(call::find_npc_by_id_or_null.address, find_or_null_stand_in);
    struct Lane {
      std::span<const Row> rows;
      recomp_func_t* entry;
      float z, lowest;
    };
    // The two step functions differ in the lane's depth and in the lowest height: z -430 with
    // heights from 40, and z -300 with heights from 80. The rest of the sequence is the same for
    // both.
    const Lane lanes[] = {{kStepCrossingNpcCopies, &guest::copy_entry<&StepCrossingNpc>, -430.0f, 40.0f},
                          {kStepCrossingNpcNearCopies, &guest::copy_entry<&StepCrossingNpcNear>, -300.0f, 80.0f}};
    for (const Lane& lane : lanes) {
      const auto sections = guest::testing::bind_copy_sections(lane.rows);
      for (const Row& row : lane.rows) {
        const std::string where = "section " + std::to_string(row.section);
        ASSERT_TRUE(guest::testing::expect_copy_entry(lane.entry, row, sections)) << where;
        scribble();
        // Set again for each row, because the end of the previous row leaves it at 0.
        crossing_npc = npc_address(5);
        const NpcRecord npc(rdram, crossing_npc);
        // One call a frame, counted in LVar0.
        const ScriptInstance script = start(bytecode()
                                                .op(op::LABEL_MARK, 1)
                                                .op(op::CALL_NATIVE, ADDR(row.address))
                                                .op(op::ADD_INT, LW(0), 1)
                                                .op(op::PAUSE_FRAMES, 1)
                                                .op(op::GO_TO_LABEL, 1)
                                                .end());
        script.ownerNpcId() = 5;
        // Advances frames until the loop's counter moves, so the test does not depend on how many
        // frames one pass of the script takes. Ten frames without a call end the wait and fail the
        // assertion, which leaves this lambda but not the test.
        const auto call_once = [&] {
          const int32_t before = script.localWords(0);
          for (int frame = 0; frame < 10 && script.localWords(0) == before; ++frame)
            frames(1);
          ASSERT_EQ(script.localWords(0), before + 1) << where << ": one call";
        };
        bounds_asked.clear();
        // Three results per set-up, in the order timer, height, side. The first set gives a timer
        // of 30 + 2 = 32, a height of lowest + 20, and the right side since 10 is below 50; the
        // second gives 30 + 0, lowest + 49 and the left side.
        randoms = {2, 20, 10, 0, 49, 60};
        call_once();
        EXPECT_EQ(bounds_asked, (std::vector<int32_t>{180, 50, 100})) << where;
        EXPECT_EQ(lookups.back(), 5) << where;
        EXPECT_EQ(script.scratch(1), 1u) << where;
        EXPECT_EQ(npc.state_timer(), 32) << where;
        EXPECT_EQ(npc.pos().z(), lane.z) << where;
        EXPECT_EQ(npc.pos().y(), lane.lowest + 20.0f) << where;
        EXPECT_EQ(npc.move_speed(), 3.0f) << where;
        EXPECT_EQ(npc.pos().x(), 270.0f) << where;
        EXPECT_EQ(npc.yaw(), 270.0f) << where;
        // The timer drops by one a call, from 31 after the first to 0 after the 32nd. The call
        // that reaches 0 also changes the state to 2 but does not move the NPC yet.
        for (int wait = 1; wait <= 32; ++wait) {
          call_once();
          EXPECT_EQ(npc.state_timer(), 32 - wait) << where;
          EXPECT_EQ(script.scratch(1), wait < 32 ? 1u : 2u) << where << " wait " << wait;
        }
        EXPECT_EQ(npc.pos().x(), 270.0f) << where << ": no move while waiting";
        float last = npc.pos().x();
        int moves = 0;
        // From 270 at 3 a call, x is 270 - 3n: -279 after 183 moves, still inside, and -282 after
        // 184, which ends the crossing. The limit of 400 keeps a crossing that never ends from
        // hanging the test.
        while (script.scratch(1) == 2u && moves < 400) {
          last = npc.pos().x();
          call_once();
          ++moves;
          EXPECT_NEAR(npc.pos().x(), last - 3.0f, 1e-3f) << where << " move " << moves;
          EXPECT_NEAR(npc.pos().z(), lane.z, 1e-3f) << where;
        }
        EXPECT_EQ(script.scratch(1), 0u) << where;
        EXPECT_GE(last, -280.0f) << where;
        EXPECT_LT(npc.pos().x(), -280.0f) << where << ": sets up again once past -280";
        // The call that passes the edge just returns the state to 0; the new set-up, with its
        // three requests, waits for the next call.
        EXPECT_EQ(bounds_asked.size(), 3u) << where << ": nothing random while crossing";
        call_once();  // the other side: 60 is not below 50
        EXPECT_EQ(npc.pos().x(), -270.0f) << where;
        EXPECT_EQ(npc.yaw(), 90.0f) << where;
        EXPECT_EQ(npc.state_timer(), 30) << where;
        EXPECT_EQ(npc.pos().y(), lane.lowest + 49.0f) << where;
        // Without its NPC the step does nothing and goes on.
        crossing_npc = 0;
        // State 0 would normally start a set-up. All six queued results are used by now, so the
        // step must leave without asking for one, while call_once still requires the script to
        // carry on.
        script.scratch(1) = 0;
        bounds_asked.clear();
        call_once();
        EXPECT_TRUE(bounds_asked.empty()) << where;
        EXPECT_EQ(script.scratch(1), 0u) << where;
        reset_game_state();
      }
    }
  });
}

// The point the ring NPC goes to: the player's distance from the origin decides (below 90
// the player's own position, from 90 on the ring point 80 from the origin toward the
// player), the ring point found by moving a scratch NPC that stands at the origin.
float distance_given = 0.0f, angle_given = 0.0f;
std::array<float, 3> moved_to{};
// One log for three callees, so their order is compared along with their arguments; the first word
// tells them apart: 0 distance, 1 angle, 2 move.
std::vector<std::vector<uint32_t>> geometry_calls;
// Floats are logged as bit patterns so that they fit beside the integer registers and compare
// exactly, even 0.0 against -0.0.
uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }
// Of four float arguments the guest's calling convention passes the first two in f12 and f14 and
// the others as raw bits in r6 and r7, hence the mixed reads.
void distance_stand_in(uint8_t*, recomp_context* ctx) {
  geometry_calls.push_back(
      {0, bits(ctx->f12.fl), bits(ctx->f14.fl), static_cast<uint32_t>(ctx->r6), static_cast<uint32_t>(ctx->r7)});
  ctx->f0.fl = distance_given;
}
void angle_stand_in(uint8_t*, recomp_context* ctx) {
  geometry_calls.push_back(
      {1, bits(ctx->f12.fl), bits(ctx->f14.fl), static_cast<uint32_t>(ctx->r6), static_cast<uint32_t>(ctx->r7)});
  ctx->f0.fl = angle_given;
}
// The pointer comes first here, so the two floats after it travel in r5 and r6 as raw bits. The
// position is logged before it is overwritten, which shows where the scratch NPC stood when the
// move was asked for.
void move_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const NpcRecord point(rdram, static_cast<addr_t>(ctx->r4));
  geometry_calls.push_back({2, bits(point.pos().x()), bits(point.pos().y()), bits(point.pos().z()),
                            static_cast<uint32_t>(ctx->r5), static_cast<uint32_t>(ctx->r6)});
  point.pos().set(moved_to[0], moved_to[1], moved_to[2]);
}

TEST_F(RingNpcs, TheRingPointIsThePlayersOwnNearTheCentreAndOnTheRingFurtherOut) {
  EXPECT_CHILD_OK([&] {
    recomp::overlays::replace_function(call::planar_distance.address, distance_stand_in);
    recomp::overlays::replace_function(call::angle_to_point.address, angle_stand_in);
    recomp::overlays::replace_function(call::npc_move_along_heading.address, move_stand_in);
    struct Case {
      const char* name;
      float distance, x, y, z, angle;
      std::array<float, 3> moved;
      std::array<int32_t, 4> want;
    };
    // The last number wanted is 0 for the player's own point and 1 for a ring point. Coordinates
    // are cut toward zero, not rounded down: -3.9 gives -3, -0.7 gives 0 and 79.6 gives 79. The
    // rows at 89.99 and 90 pin the limit, which belongs to the ring side.
    const Case cases[] = {
        {"near the centre", 13.3f, 12.7f, 0.5f, -3.9f, 0, {}, {12, 0, -3, 0}},
        {"just inside 90", 89.99f, -50.5f, 7.9f, 70.2f, 0, {}, {-50, 7, 70, 0}},
        // The player at (0, y, 200): the origin lies at 0 degrees from the player, the point
        // at 80 along 180.
        {"beyond the band", 200.0f, 0.0f, 3.0f, 200.0f, 0.0f, {0.4f, 0.0f, 79.6f}, {0, 0, 79, 1}},
        {"at 90", 90.0f, 0.0f, 3.0f, 90.0f, 0.0f, {0.0f, 0.0f, 80.0f}, {0, 0, 80, 1}},
        {"in the ring's band", 120.0f, -120.0f, 3.0f, 0.0f, 90.0f, {-80.0f, 0.0f, -0.7f}, {-80, 0, 0, 1}},
    };
    const auto sections = guest::testing::bind_copy_sections(std::span<const Row>(kGetRingPointTowardPlayerCopies));
    // Merely an address whose local words the function writes; no script is started, so nothing
    // else touches them between the fill and the check.
    const ScriptInstance script(rdram, 0x80470000);
    const PlayerRecord player = player_record(rdram);
    for (const Row& row : kGetRingPointTowardPlayerCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&GetRingPointTowardPlayer>(row, sections));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + ", section " + std::to_string(row.section);
        player.pos_x() = c.x;
        player.pos_y() = c.y;
        player.pos_z() = c.z;
        distance_given = c.distance;
        angle_given = c.angle;
        moved_to = c.moved;
        geometry_calls.clear();
        for (int i = 0; i < 4; ++i)
          script.localWords(i) = 0x5555;
        EXPECT_EQ(guest::call_copy<&GetRingPointTowardPlayer>(rdram, row.address, script, true), kScriptDoneGoOn)
            << where;
        std::vector<std::vector<uint32_t>> want_calls = {{0, bits(c.x), bits(c.z), 0, 0}};
        // Below 90 the distance is the one call made. From 90 on, the angle toward the origin is
        // turned by 180 to point back at the player: an angle of 90 gives a heading of 270.
        if (c.want[3] == 1) {
          want_calls.push_back({1, bits(c.x), bits(c.z), 0, 0});
          // The scratch NPC at the origin, moved 80 away from the origin's direction.
          want_calls.push_back({2, 0, 0, 0, bits(80.0f), bits(c.angle + 180.0f)});
        }
        EXPECT_EQ(geometry_calls, want_calls) << where;
        for (int i = 0; i < 4; ++i)
          EXPECT_EQ(script.localWords(i), c.want[static_cast<size_t>(i)]) << where << " local " << i;
      }
    }
  });
}

// While the ring is low, the room's own look by angle for NPCs 1 to 8 in order: facing
// the viewer (angle above 340 or below 20) drawn plainly, otherwise translucent with the
// image effect's kind 7 and the player's opacity, 255 (section 556) or 0 (section 559)
// its second parameter. The sprite system's call is what the test stands in for.
std::vector<std::array<int32_t, 2>> sprite_effects;  // instance, effect
// Logs the request and changes nothing, so what the records hold afterwards was written by the
// ring function itself.
void sprite_imgfx_stand_in(uint8_t*, recomp_context* ctx) {
  sprite_effects.push_back({static_cast<int32_t>(ctx->r4), static_cast<int32_t>(ctx->r5)});
}

TEST_F(RingNpcs, TheRingsLooksByAngleReachNpcsOneToEightInOrder) {
  EXPECT_CHILD_OK([&] {
    recomp::overlays::replace_function(call::npc_sprite_apply_imgfx_simple.address, sprite_imgfx_stand_in);
    // Code that reaches the player through the pointer now finds the record written on the next
    // line. Its alpha of 0x99 is neither 255 nor 0, so a parameter taken from it would show.
    player_record_ptr.pointer(rdram) = player_record.address;
    player_record(rdram).alpha() = 0x99;
    // 20 and 340 lie exactly on the limits and count as outside, while 340.5 is just inside, so
    // NPCs 1, 6 and 7 are the plain ones.
    const float yaws[8] = {10.0f, 20.0f, 90.0f, 180.0f, 340.0f, 340.5f, 0.0f, 200.0f};
    for (const auto& [rows, entry, second] : {std::tuple{std::span<const Row>(kUpdateRingNpcsImgfxP255Copies),
                                                         &guest::copy_entry<&update_ring_npcs_imgfx_p255>, 255},
                                              std::tuple{std::span<const Row>(kUpdateRingNpcsImgfxP0Copies),
                                                         &guest::copy_entry<&update_ring_npcs_imgfx_p0>, 0}}) {
      const auto sections = guest::testing::bind_copy_sections(rows);
      for (const Row& row : rows) {
        const std::string where = "section " + std::to_string(row.section);
        ASSERT_TRUE(guest::testing::expect_copy_entry(entry, row, sections)) << where;
        scribble();
        sprite_effects.clear();
        for (int32_t id = 1; id <= 8; ++id) {
          const NpcRecord npc(rdram, npc_address(id));
          npc.yaw() = yaws[id - 1];
          // Distinct instances, 41 to 48, tie a logged effect to its NPC, and flags equal to the
          // id show whether they were cleared (plain) or kept (translucent).
          npc.sprite_instance() = 40 + id;
          npc.imgfx_flags() = static_cast<uint16_t>(id);
        }
        guest::call_copy<&update_ring_npcs_imgfx_p255>(rdram, row.address);
        EXPECT_EQ(lookups, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8})) << where;
        // Each NPC's sprite has its effect cleared, then gets the kind's effect.
        ASSERT_EQ(sprite_effects.size(), 16u) << where;
        for (int32_t id = 1; id <= 8; ++id) {
          const NpcRecord npc(rdram, npc_address(id));
          const bool plain = yaws[id - 1] > 340.0f || yaws[id - 1] < 20.0f;
          const std::string at = where + ", NPC " + std::to_string(id);
          // Two log entries per NPC: NPC 3 owns entries 4 and 5, the clearing call first.
          const size_t call = 2 * static_cast<size_t>(id - 1);
          EXPECT_EQ(sprite_effects[call], (std::array<int32_t, 2>{40 + id, 0})) << at;
          EXPECT_EQ(sprite_effects[call + 1], (std::array<int32_t, 2>{40 + id, plain ? 0 : 7})) << at;
          EXPECT_EQ(npc.render_mode(), plain ? 13 : 22) << at;
          EXPECT_EQ(npc.imgfx_kind(), plain ? 0 : 7) << at;
          EXPECT_EQ(npc.imgfx_flags(), plain ? 0 : id) << at;
          // The parameters are checked for the translucent look alone; nothing is asserted about
          // them for a plain NPC.
          if (!plain) {
            EXPECT_EQ(npc.imgfx_param(0), 255) << at << ": set after the call";
            EXPECT_EQ(npc.imgfx_param(1), second) << at;
          }
        }
      }
    }
  });
}

}  // namespace
}  // namespace ring_npcs_test
}  // namespace game

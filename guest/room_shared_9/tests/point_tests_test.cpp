// Point tests and enemy actions: every placement reached through the lookup with its
// section resident, the script functions run by a script, the AI state handler called as
// its AI root calls it; results read back in the script's variables, the player record,
// the NPC and its enemy record.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/point_tests.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace point_tests_test {
namespace {

using guest::addr_t;
using namespace game::testing;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

constexpr addr_t kArray = 0x80460000, kEnemy = 0x80460100, kNpc = 0x80460400;

std::vector<std::pair<addr_t, float>> turns;
std::vector<int32_t> lookups;
// Answers with the same NPC whatever id is asked for, so the log is what proves that the right id
// was passed.
void find_npc_stand_in(uint8_t*, recomp_context* ctx) {
  lookups.push_back(static_cast<int32_t>(ctx->r4));
  // The cast makes the address negative, so that it is sign-extended in a wider register, the form
  // a 32-bit MIPS address takes there.
  ctx->r2 = static_cast<int32_t>(kNpc);
}
// The angle travels as its bit pattern in a1, after the NPC.
void turn_stand_in(uint8_t*, recomp_context* ctx) {
  turns.push_back({static_cast<addr_t>(ctx->r4), std::bit_cast<float>(static_cast<uint32_t>(ctx->r5))});
}

// The drops: the random draw answers the scripted number; each item spawn is logged with
// its arguments (x, y, z as bit patterns in a1 to a3, the last two at sp+0x10 and +0x14).
int32_t next_random = 0;
// Holds the argument of each draw; an empty log shows that no draw was made.
std::vector<int32_t> random_ranges;
void random_stand_in(uint8_t*, recomp_context* ctx) {
  random_ranges.push_back(static_cast<int32_t>(ctx->r4));
  // The scripted number is returned without regard to the requested range.
  ctx->r2 = next_random;
}
struct Spawn {
  int32_t item;
  float x, y, z;
  int32_t kind, flag;
  // Lets whole logs be compared in one check. The floats are compared exactly, so the expected
  // positions must come out without rounding.
  bool operator==(const Spawn&) const = default;
};
std::vector<Spawn> spawns;
void spawn_stand_in(uint8_t* rdram, recomp_context* ctx) {
  // r29 is the guest's stack pointer. The fifth and sixth arguments are read from the caller's
  // stack, since the registers carry only the first four.
  const auto word = [&](addr_t at) { return guest::load<int32_t>(rdram, static_cast<addr_t>(ctx->r29) + at); };
  spawns.push_back({static_cast<int32_t>(ctx->r4), std::bit_cast<float>(static_cast<uint32_t>(ctx->r5)),
                    std::bit_cast<float>(static_cast<uint32_t>(ctx->r6)),
                    std::bit_cast<float>(static_cast<uint32_t>(ctx->r7)), word(0x10), word(0x14)});
  ctx->r2 = 0;
}

class PointTests : public ScriptTest {
 protected:
  // Returns void because ASSERT_TRUE requires it. A failed check leaves only this function, and
  // the calling test goes on with its next line.
  void place(Rows rows, recomp_func_t* entry) {
    const auto sections = guest::testing::bind_copy_sections(rows);
    for (const auto& row : rows)
      ASSERT_TRUE(guest::testing::expect_copy_entry(entry, row, sections));
  }
  // Runs the copy from a script whose array holds `array` and that sets local word 8 once
  // the call is done.
  ScriptInstance run(const guest::CopyRow<guest::NoCopyValues>& row, const std::vector<int32_t>& array,
                     const std::vector<int32_t>& args = {}) {
    guest::testing::make_section_resident(row.section, section_address(row));
    for (size_t i = 0; i < array.size(); ++i)
      guest::store<int32_t>(rdram, kArray + 4 * static_cast<addr_t>(i), array[i]);
    // Local word 0 starts at -5, which no test expects as a result, so a native that fails to
    // write its answer is caught.
    Bytecode code = bytecode().op(op::ASSIGN, LW(0), -5);
    // args is either empty or holds at least five words: the five are indexed without a check.
    if (args.empty())
      code.op(op::CALL_NATIVE, ADDR(row.address));
    else
      code.op(op::CALL_NATIVE, ADDR(row.address), args[0], args[1], args[2], args[3], args[4]);
    const ScriptInstance script = start(code.op(op::ASSIGN, LW(8), 7).op(op::PAUSE_FRAMES, 100).end());
    // Set before the frame, as the native reads its array through the script during the call.
    script.arrayAddress() = kArray;
    frames(1);
    // The assignment after the call ran in the same frame, so the native finished at once rather
    // than making the script wait.
    EXPECT_EQ(script.localWords(8), 7) << "returned 2";
    return script;
  }
  addr_t section_address(const guest::CopyRow<guest::NoCopyValues>& row) {
    // Binds just this one row to learn its section's load address, so run needs no map filled in
    // beforehand.
    return guest::testing::bind_copy_sections(Rows(&row, 1)).at(row.section);
  }
  // The height is left alone; the cases here differ only in x, z and action.
  void player_at(float x, float z, int8_t action) {
    player_record(rdram).pos_x() = x;
    player_record(rdram).pos_z() = z;
    player_record(rdram).action_state() = action;
  }
};

TEST_F(PointTests, AnglesBetweenPointsAreHeadingsFromMinusZ) {
  EXPECT_CHILD_OK([&] {
    place(kGetAngleBetweenPointsCopies, &guest::copy_entry<&GetAngleBetweenPoints>);
    struct Case {
      double x1, z1, x2, z2;
      float heading;
    };
    // Along the axes (headings between them lean by the game's arc-tangent table).
    const Case cases[] = {{0, 0, 0, -10, 0.0f},   {0, 0, 10, 0, 90.0f},  {0, 0, 0, 10, 180.0f},
                          {0, 0, -10, 0, 270.0f}, {10, 0, 0, 0, 270.0f}, {3, 10, 3, 0, 0.0f}};
    for (const auto& row : kGetAngleBetweenPointsCopies) {
      for (const Case& c : cases) {
        const ScriptInstance script = run(row, {}, {LW(3), FX(c.x1), FX(c.z1), FX(c.x2), FX(c.z2)});
        // The result is a fractional script variable, so it is read through ScriptVar instead of
        // as a raw local word.
        const float got = ScriptVar{script, LW(3)}.get_float();
        EXPECT_NEAR(got, c.heading, 0.01f) << "section " << row.section << " to " << c.x2 << ", " << c.z2;
        // The tolerance alone would accept -0.005 for heading 0; these two checks hold the result
        // to 0 or more and below 360.
        EXPECT_GE(got, 0.0f);
        EXPECT_LT(got, 360.0f);
        reset_game_state();
      }
    }
  });
}

TEST_F(PointTests, PlayerNearAPointAndDistanceBands) {
  EXPECT_CHILD_OK([&] {
    place(kTestPlayerActionNearPointCopies, &guest::copy_entry<&TestPlayerActionNearPoint>);
    place(kGetPlayerDistanceBandCopies, &guest::copy_entry<&GetPlayerDistanceBand>);
    struct Near {
      float x;
      int8_t action;
      int32_t result;
    };
    // The point (100, 200), radius 30: the radius itself is outside.
    const Near near[] = {{100, 14, 1}, {129, 16, 1}, {130, 14, 0}, {100, 13, 0}, {100, 15, 0}, {100, 0, 0}};
    for (const auto& row : kTestPlayerActionNearPointCopies) {
      for (const Near& n : near) {
        player_at(n.x, 200, n.action);
        // Array words 2, 3 and 4 are x, z and the radius. At x 129 the distance is 29 and passes;
        // at x 130 it is 30 and fails.
        const ScriptInstance script = run(row, {0, 0, 100, 200, 30});
        EXPECT_EQ(script.localWords(0), n.result)
            << "section " << row.section << " x " << n.x << " action " << int{n.action};
        reset_game_state();
      }
    }
    // The point (100, 200) from array words 2 and 4 (word 3 is not read).
    const std::pair<float, int32_t> bands[] = {{0, 1}, {37.0f, 1}, {37.5f, 2}, {112.0f, 2}, {112.5f, 0}, {500, 0}};
    for (const auto& row : kGetPlayerDistanceBandCopies) {
      for (const auto& [d, band] : bands) {
        player_at(100, 200 + d, 0);
        // The -999 in word 3 is a decoy: taken as z, it would put the point far from the player
        // and turn every band into 0.
        const ScriptInstance script = run(row, {0, 0, 100, -999, 200});
        EXPECT_EQ(script.localWords(0), band) << "section " << row.section << " at " << d;
        reset_game_state();
      }
    }
  });
}

TEST_F(PointTests, ThePauseStartsFacing270InState3) {
  EXPECT_CHILD_OK([&] {
    recomp::overlays::replace_function(call::find_npc_by_id.address, find_npc_stand_in);
    recomp::overlays::replace_function(call::npc_set_angle_and_facing.address, turn_stand_in);
    const Rows rows = kAiPauseStartFace270Copies;
    const auto sections = guest::testing::bind_copy_sections(rows);
    for (const auto& row : rows) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ai_pause_start_face_270>(row, sections));
      const EnemyRecord enemy(rdram, kEnemy);
      enemy.npc_id() = 12;
      // The fields start with values other than those expected afterwards, so each write can be
      // seen: word 0 and the timer must be cleared, while word 1 must keep its 9.
      enemy.vars(0) = 4;
      enemy.vars(1) = 9;
      NpcRecord(rdram, kNpc).state_timer() = 33;
      // This script is never stepped; it only supplies an instance with an owner and an AI state
      // for the direct call.
      const ScriptInstance script = start(bytecode().op(op::PAUSE_FRAMES, 100).end());
      script.ownerActorId() = static_cast<int32_t>(kEnemy);
      // Starts in state 2, so the 3 expected later can only come from the handler.
      ai_state(script) = 2;
      turns.clear();
      lookups.clear();
      // Called through the copy's guest address. The settings and territory views are made over
      // address 0, as this test sets up no values for either.
      guest::call_copy<&ai_pause_start_face_270>(rdram, row.address, script, NpcAiSettings(rdram, 0),
                                                 AiTerritoryView(rdram, 0));
      EXPECT_EQ(lookups, std::vector<int32_t>{12}) << where;
      EXPECT_EQ(NpcRecord(rdram, kNpc).state_timer(), 0) << where;
      EXPECT_EQ(turns, (std::vector<std::pair<addr_t, float>>{{kNpc, 270.0f}})) << where;
      EXPECT_EQ(enemy.vars(0), 0) << where;
      EXPECT_EQ(enemy.vars(1), 9) << where;
      EXPECT_EQ(ai_state(script), 3) << where;
      reset_game_state();
    }
  });
}

// The NPC at (10, 20, 30.25) with height 25: an item 342 at (10, 45, 35.25), kind 3, flag 0,
// when the draw of 0 to 1000 is above 300 and fewer than five have dropped.
TEST_F(PointTests, NpcsDropAtMostFiveItemsEachWithItsChance) {
  EXPECT_CHILD_OK([&] {
    recomp::overlays::replace_function(call::find_npc_by_id.address, find_npc_stand_in);
    recomp::overlays::replace_function(call::random_number.address, random_stand_in);
    recomp::overlays::replace_function(call::item_entity_spawn.address, spawn_stand_in);
    struct Case {
      int32_t dropped;  // the enemy's working word before the call
      int32_t draw;
      // drops says whether an item appears, draws whether the random number is asked for at all.
      bool drops, draws;
    };
    // 300 fails and 301 passes, so the draw must exceed 300. With 5 or 9 already dropped there is
    // no draw, even though 1000 would have passed, so the limit is tested first. -1 counts as
    // fewer than five and becomes 0 after the drop.
    const Case cases[] = {
        {0, 301, true, true},   {0, 300, false, true}, {0, 0, false, true},     {4, 1000, true, true},
        {5, 1000, false, false}, {9, 1000, false, false}, {-1, 500, true, true},
    };
    place(kDropItemsFromNpcCopies, &guest::copy_entry<&DropItemsFromNpc>);
    for (const auto& row : kDropItemsFromNpcCopies) {
      for (const Case& c : cases) {
        const std::string where =
            "section " + std::to_string(row.section) + " after " + std::to_string(c.dropped) + " drawing " +
            std::to_string(c.draw);
        const EnemyRecord enemy(rdram, kEnemy);
        enemy.npc_id() = 6;
        enemy.vars(0) = c.dropped;
        const NpcRecord npc(rdram, kNpc);
        npc.pos().x() = 10.0f;
        npc.pos().y() = 20.0f;
        npc.pos().z() = 30.25f;
        // The item's height is 20 + 25 = 45 and its z is 30.25 + 5 = 35.25, all exact in a float.
        npc.collision_height() = 25;
        next_random = c.draw;
        random_ranges.clear();
        spawns.clear();
        lookups.clear();
        guest::testing::make_section_resident(row.section, section_address(row));
        // Built here rather than through run, which steps the frame itself and leaves no chance to
        // set the owner first.
        const ScriptInstance script = start(bytecode()
                                                .op(op::CALL_NATIVE, ADDR(row.address))
                                                .op(op::ASSIGN, LW(8), 7)
                                                .op(op::PAUSE_FRAMES, 100)
                                                .end());
        script.ownerActorId() = static_cast<int32_t>(kEnemy);
        frames(1);
        // The script goes on in the same frame whether or not an item was dropped.
        EXPECT_EQ(script.localWords(8), 7) << where;
        // The NPC is looked up once in every case, including those where the limit has been
        // reached.
        EXPECT_EQ(lookups, std::vector<int32_t>{6}) << where;
        EXPECT_EQ(random_ranges, c.draws ? std::vector<int32_t>{1000} : std::vector<int32_t>{}) << where;
        if (c.drops)
          EXPECT_EQ(spawns, (std::vector<Spawn>{{342, 10.0f, 45.0f, 35.25f, 3, 0}})) << where;
        else
          EXPECT_TRUE(spawns.empty()) << where;
        // The working word grows only with an actual drop; a failed draw leaves it as it was and
        // does not use up one of the five.
        EXPECT_EQ(enemy.vars(0), c.dropped + (c.drops ? 1 : 0)) << where;
        reset_game_state();
      }
    }
  });
}

}  // namespace
}  // namespace point_tests_test
}  // namespace game

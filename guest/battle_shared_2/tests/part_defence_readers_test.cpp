// The part-defence and equipment-level readers: every copy registered at its address in
// its battle area's section, the section brought in just before it is called through the
// lookup, the actor found by a stand-in and its parts and defence tables walked by the
// battle code's own lookups, and the variables it stores compared with worked values.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle_shared_2/part_defence_readers.h"
#include "calls/battle_actors.h"
#include "game_data/actor_blueprint.h"
#include "game_data/actor_part.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_section.h"
#include "game_data/player_stats.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace part_defence_readers_test {
namespace {

using guest::addr_t;
using Table = std::vector<std::pair<uint32_t, uint32_t>>;  // (key, value), the end pair included

// The bases lie 0x1000 apart, and make_actor strides by 0x100 for parts and tables and 0x40 for
// blueprints, so three of each fit without overlapping. A table has room for 32 pairs of 8 bytes.
constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kActor = 0x80381000, kParts = 0x80382000,
                 kBlueprints = 0x80383000, kTables = 0x80384000;
constexpr int32_t kActorId = 0x203, kOwnActorId = 0x101;
// Fills the locals before a call. No case expects this value as a result, so a missing or stray
// write shows.
constexpr int32_t kUntouched = 0x5A5A5A5A;

std::vector<int32_t> ids;
void actor_stand_in(uint8_t*, recomp_context* ctx) {
  const auto id = static_cast<int32_t>(ctx->r4);
  ids.push_back(id);
  // The cast to a signed word sign-extends the address, as 32-bit values are held in the guest's
  // 64-bit registers. Any other id gives 0, the missing actor.
  ctx->r2 = static_cast<int32_t>(id == kActorId || id == kOwnActorId ? kActor : 0);
}

// Gives the word that names local variable n, not its contents, so it can be passed as an output
// argument.
int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }

class PartDefenceReaders : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection3);  // the variable store
    load_section(kBattleSection);    // the part and table lookups
    recomp::overlays::replace_function(call::actor_from_id.address, actor_stand_in);
    // An argument of actor_id::kSelf must resolve to this id, which differs from kActorId so that
    // the two cannot be confused.
    script().ownerActorId() = kOwnActorId;
  }
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  // Three parts, blueprint indices 1, 2 and 3, each with its own table.
  void make_actor(const std::vector<Table>& tables) {
    // Expects at least three tables, as the loop below indexes them without a check.
    BattleActor(rdram, kActor).first_part_ptr() = kParts;
    for (size_t i = 0; i < 3; ++i) {
      const ActorPartRecord part(rdram, kParts + 0x100 * static_cast<addr_t>(i));
      // The list ends with a next pointer of 0 in the third part.
      part.next() = i < 2 ? part.address() + 0x100 : 0;
      part.blueprint_ptr() = kBlueprints + 0x40 * static_cast<addr_t>(i);
      // Indices start at 1, so tables[1] belongs to index 2, the part at kParts + 0x100.
      PartBlueprint(rdram, part.blueprint_ptr()).index() = static_cast<int8_t>(i + 1);
      const addr_t table = kTables + 0x100 * static_cast<addr_t>(i);
      part.defence_table() = table;
      for (size_t k = 0; k < tables[i].size(); ++k) {
        // The key lies at +0 and its value at +4. Pairs left by an earlier, longer table are not
        // erased, so each table needs its own end pair.
        guest::store<uint32_t>(rdram, table + 8 * static_cast<addr_t>(k), tables[i][k].first);
        guest::store<uint32_t>(rdram, table + 8 * static_cast<addr_t>(k) + 4, tables[i][k].second);
      }
    }
  }
  int32_t call(addr_t address, const std::vector<int32_t>& args, bool initial) {
    for (size_t i = 0; i < args.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), args[i]);
    // Refilled on every call, so a value stored by the previous call cannot pass for a new result.
    for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
      script().localWords(i) = kUntouched;
    script().argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script(), initial);
  }
};

TEST_F(PartDefenceReaders, EveryCopyStoresTheValueUnderKeyOneOfThePartsDefenceTable) {
  EXPECT_CHILD_OK([&] {
    // Its 9 is no case's wanted value, so reading a neighbouring part's table fails the test.
    const Table other = {{1, 9}, {0, 0}};  // the other parts' tables
    struct Case {
      const char* name;
      Table table;  // of part index 2
      int32_t actor, index;
      int32_t want;
      int32_t looked_up;  // the id asked for
    };
    // The walk takes the first key 1 and stops at key 0. With {4, 9}, {1, 5}, {1, 7} it skips the
    // 9, stores 5 and never reaches 7; with {0, 0}, {1, 3} it ends at once and stores 0.
    const Case cases[] = {
        {"key 1 first", {{1, 2}, {0, 0}}, kActorId, 2, 2, kActorId},
        {"key 1 holding 0", {{4, 1}, {1, 0}, {0, 0}}, kActorId, 2, 0, kActorId},
        {"no key 1", {{4, 1}, {0, 0}}, kActorId, 2, 0, kActorId},
        {"empty", {{0, 0}}, kActorId, 2, 0, kActorId},
        {"the first key 1", {{4, 9}, {1, 5}, {1, 7}, {0, 0}}, kActorId, 2, 5, kActorId},
        {"past the end", {{0, 0}, {1, 3}}, kActorId, 2, 0, kActorId},
        {"own actor", {{1, 6}, {0, 0}}, actor_id::kSelf, 2, 6, kOwnActorId},
    };
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kGetPartBaseDefenseCopies);
    for (const auto& row : kGetPartBaseDefenseCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&GetPartBaseDefense>(row, sections));
      for (const Case& c : cases) {
        // The result must not depend on the initial flag: either way the call finishes at once and
        // stores the same value.
        for (const bool initial : {true, false}) {
          const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
          guest::testing::make_section_resident(row.section, sections.at(row.section));
          make_actor({other, c.table, other});
          ids.clear();
          EXPECT_EQ(call(row.address, {c.actor, c.index, local(4)}, initial), kScriptDoneGoOn) << where;
          // Comparing the whole list also proves that the actor is looked up exactly once per
          // call.
          EXPECT_EQ(ids, std::vector<int32_t>{c.looked_up}) << where;
          for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
            EXPECT_EQ(script().localWords(i), i == 4 ? c.want : kUntouched) << where << " local " << i;
        }
      }
    }
  });
}

TEST_F(PartDefenceReaders, AnActorOrPartThatIsNotThereReadsAsNoDefence) {
  EXPECT_CHILD_OK([&] {
    // One copy is enough here, since the test above checks that every row is registered to the
    // same function.
    const auto& row = kGetPartBaseDefenseCopies[0];
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kGetPartBaseDefenseCopies);
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    struct Case {
      const char* name;
      int32_t actor, index;
      bool table;
      const char* warning;
    };
    const Case cases[] = {
        {"no actor", 0x205, 2, true,
         "[WARN] Actor 0x205 has no part 2 with a defence table: its base defence reads 0\n"},
        {"no part 7", kActorId, 7, true,
         "[WARN] Actor 0x203 has no part 7 with a defence table: its base defence reads 0\n"},
        {"no table", kActorId, 2, false,
         "[WARN] Actor 0x203 has no part 2 with a defence table: its base defence reads 0\n"},
    };
    for (const Case& c : cases) {
      make_actor({{{1, 9}, {0, 0}}, {{1, 8}, {0, 0}}, {{1, 7}, {0, 0}}});
      // Must follow make_actor, which sets this pointer again for each case.
      if (!c.table)
        ActorPartRecord(rdram, kParts + 0x100).defence_table() = 0;
      ::testing::internal::CaptureStderr();
      EXPECT_EQ(call(row.address, {c.actor, c.index, local(4)}, true), kScriptDoneGoOn) << c.name;
      // Fetching the text also ends the capture, which has to happen before the next case starts
      // another.
      EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.warning) << c.name;
      // The local held the fill value before the call, so 0 here means it was really written.
      EXPECT_EQ(script().localWords(4), 0) << c.name;
    }
    // A negative index reads the first part.
    make_actor({{{1, 9}, {0, 0}}, {{1, 8}, {0, 0}}, {{1, 7}, {0, 0}}});
    // No blueprint has index -1, yet the call must store the 9 of the first part's table, not the
    // 0 of a missing part.
    call(row.address, {kActorId, -1, local(4)}, true);
    EXPECT_EQ(script().localWords(4), 9);
  });
}

TEST_F(PartDefenceReaders, EveryCopyStoresTheJumpAndHammerLevelsSigned) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      int8_t boots, hammer;
    };
    // The -1 catches an unsigned read, which would give 255. The unequal pairs catch the two
    // levels being swapped.
    const Case cases[] = {{0, -1}, {2, 2}, {1, 0}};
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kGetEquipmentLevelsCopies);
    for (const auto& row : kGetEquipmentLevelsCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&GetEquipmentLevels>(row, sections));
      for (const Case& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + " levels " + std::to_string(c.boots) +
                                  " " + std::to_string(c.hammer);
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        player_stats(rdram).boots_level() = c.boots;
        player_stats(rdram).hammer_level() = c.hammer;
        // The order of the arguments decides which level goes where: boots to the first, hammer to
        // the second. Using local 9 before local 2 shows that the variable numbers play no part.
        EXPECT_EQ(call(row.address, {local(9), local(2)}, true), kScriptDoneGoOn) << where;
        for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
          EXPECT_EQ(script().localWords(i), i == 9   ? c.boots
                                            : i == 2 ? c.hammer
                                                     : kUntouched)
              << where << " local " << i;
      }
    }
  });
}

}  // namespace
}  // namespace part_defence_readers_test
}  // namespace game

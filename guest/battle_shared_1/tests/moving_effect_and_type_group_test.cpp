// The moving effect spawn and the type-group test: every copy registered at its address
// in its section with the size of its code, its section brought in just before it is
// called through the lookup, the spawn seen by a stand-in that reads its arguments where
// the guest's calling convention puts them (a0-a3, then the stack from sp+0x10), and the
// actor that a stand-in finds for the id it is given.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <map>
#include <string>
#include <vector>

#include "battle_actors/actor_lookup.h"
#include "battle_shared_1/moving_effect_and_type_group.h"
#include "calls/battle_actors.h"
#include "game_data/battle_actor.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace moving_effect_and_type_group_test {
namespace {

using guest::addr_t;
using Row = guest::CopyRow<guest::NoCopyValues>;
using Spawn = std::array<uint32_t, 8>;  // a0-a3, then the four stack words

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kActor = 0x80381000, kEffect = 0x80382000,
                 kEffectData = 0x80382100;
constexpr int32_t kOwnerId = 0x100;

int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }
// An argument word of the fixed-point value x / 1024.
constexpr int32_t fixed(float x) { return -230000000 + static_cast<int32_t>(x * 1024.0f); }
uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

std::vector<int32_t> actor_ids;
void actor_from_id_stand_in(uint8_t*, recomp_context* ctx) {
  actor_ids.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = static_cast<int32_t>(kActor);
}
std::vector<Spawn> spawns;
void spawn_12_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const auto sp = static_cast<addr_t>(ctx->r29);
  Spawn s{};
  // Indexing from r4 reads a0 to a3 and relies on r4 to r7 lying next to each other in the context
  // struct.
  for (size_t i = 0; i < 4; ++i)
    s[i] = static_cast<uint32_t>((&ctx->r4)[i]);
  // The first 0x10 bytes at sp are the space the convention keeps for a0 to a3, so the fifth
  // argument is at sp + 0x10 and the eighth at sp + 0x1C.
  for (size_t i = 0; i < 4; ++i)
    s[4 + i] = guest::load<uint32_t>(rdram, sp + 0x10 + 4 * static_cast<addr_t>(i));
  spawns.push_back(s);
  ctx->r2 = static_cast<int32_t>(kEffect);
}

class MovingEffectAndTypeGroup : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    recomp::overlays::replace_function(call::actor_from_id.address, actor_from_id_stand_in);
    recomp::overlays::replace_function(effect_spawn_address(0x12), spawn_12_stand_in);
    // The spawn looks up this id unasked, and the type test does so when its argument is -127.
    script.ownerActorId() = kOwnerId;
  }
  // The caller chooses the initial flag, so a test can show that a function does the same work on
  // a first call and on a repeat.
  template <size_t N>
  int32_t run(const Row& row, const std::map<size_t, addr_t>& sections, const std::array<int32_t, N>& args,
              bool initial) {
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    for (size_t i = 0; i < N; ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), args[i]);
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, initial);
  }

  const ScriptInstance script{rdram, kScript};
  const BattleActor actor{rdram, kActor};
};

TEST_F(MovingEffectAndTypeGroup, EachSpawnCopyRaisesTheStartAndShrinksTheEffectForStatus10) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      std::array<int32_t, 7> args;
      int8_t status;
      Spawn want;
      float scale;
    };
    // The start's y gains 5 before the spawn: 0 becomes 5, -5 becomes 0 and 0.5 becomes 5.5.
    // Coordinates arrive as floats, so local 1 holding 7 gives 7.0, while the last argument stays
    // an integer, with -2 passed as its 32-bit pattern. Status 9 sits beside 10 to show that the
    // neighbouring key does not shrink the effect.
    const Case cases[] = {
        {"plain",
         {fixed(10), fixed(0), fixed(-20), fixed(50), fixed(0), fixed(-20), 15},
         0,
         {0, bits(10), bits(5), bits(-20), bits(50), bits(0), bits(-20), 15},
         1.0f},
        // Only the start is raised; an end below the start stays.
        {"status 10",
         {fixed(1), fixed(-5), fixed(2), fixed(3), fixed(-5), fixed(4), 0},
         10,
         {0, bits(1), bits(0), bits(2), bits(3), bits(-5), bits(4), 0},
         0.4f},
        {"status 9",
         {fixed(1), fixed(-5), fixed(2), fixed(3), fixed(-5), fixed(4), -2},
         9,
         {0, bits(1), bits(0), bits(2), bits(3), bits(-5), bits(4), static_cast<uint32_t>(-2)},
         1.0f},
        {"variables",
         {local(1), fixed(0.5f), 0, 0, 0, 0, local(2)},
         0,
         {0, bits(7), bits(5.5f), bits(0), 0, 0, 0, 30},
         1.0f},
    };
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kSpawnMovingEffect12Copies);
    for (const Row& row : kSpawnMovingEffect12Copies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SpawnMovingEffect12>(row, sections, kSpawnMovingEffect12Size));
      for (const Case& c : cases) {
        for (const bool initial : {true, false}) {
          const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
          EffectObject(rdram, kEffect).data() = kEffectData;
          guest::store<float>(rdram, kEffectData + 0x28, 1.0f);
          actor.status_key() = c.status;
          script.localWords(1) = 7;
          script.localWords(2) = 30;
          actor_ids.clear();
          spawns.clear();
          EXPECT_EQ(run(row, sections, c.args, initial), kScriptDoneGoOn) << where;
          EXPECT_EQ(actor_ids, std::vector<int32_t>{kOwnerId}) << where;
          // The list must hold exactly one spawn for either value of initial, so a repeat call
          // spawns again rather than waiting.
          EXPECT_EQ(spawns, std::vector<Spawn>{c.want}) << where;
          EXPECT_EQ(guest::load<float>(rdram, kEffectData + 0x28), c.scale) << where;
        }
      }
    }
  });
}

TEST_F(MovingEffectAndTypeGroup, EachTypeGroupCopyStoresMinusOneForTheGroupAndZeroOtherwise) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      uint8_t type;
      int32_t variable8;
      int32_t want;
    };
    // The cases sit on the edges of the group: 77 and 100 give -1, while 76 and 101 give 0. Type
    // 71 belongs only when the actor's variable 8 is exactly 1, so 0, 2 and -1 are refused. Types
    // 70 and 72 stay out even with that variable at 1.
    const Case cases[] = {{70, 1, 0},  {72, 1, 0}, {76, 0, 0},  {77, 0, -1}, {100, 0, -1}, {101, 0, 0},
                          {255, 1, 0}, {0, 1, 0},  {71, 1, -1}, {71, 0, 0},  {71, 2, 0},   {71, -1, 0}};
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kCheckActorTypeGroupCopies);
    for (const Row& row : kCheckActorTypeGroupCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&CheckActorTypeGroup>(row, sections, kCheckActorTypeGroupSize));
      for (const Case& c : cases) {
        // The script's own actor through -127, another through its id.
        for (const int32_t id : {-127, 0x201}) {
          const std::string where = "type " + std::to_string(c.type) + " var8 " + std::to_string(c.variable8) + " id " +
                                    std::to_string(id) + " section " + std::to_string(row.section);
          actor.type() = c.type;
          actor.variables(8) = c.variable8;
          // 5 is neither possible result, so a missing store would show. Local 6 is the neighbour
          // that must keep its value.
          script.localWords(5) = 5;
          script.localWords(6) = 6;
          actor_ids.clear();
          // The second argument names the variable to store into, so local(5) is a destination
          // here and the 5 it holds is not an input.
          EXPECT_EQ(run(row, sections, std::array<int32_t, 2>{id, local(5)}, true), kScriptDoneGoOn) << where;
          // -127 must be turned into the script's owner id before the lookup, while 0x201 must
          // reach it unchanged.
          EXPECT_EQ(actor_ids, std::vector<int32_t>{id == -127 ? kOwnerId : id}) << where;
          EXPECT_EQ(script.localWords(5), c.want) << where;
          EXPECT_EQ(script.localWords(6), 6) << where;
        }
      }
    }
  });
}

// In each group the type test starts 0x2A8 bytes after the spawn (0x438 in sections 214
// and 217).
TEST_F(MovingEffectAndTypeGroup, TheTwoFunctionsOfAGroupLieTogether) {
  // The loop reads both tables with one index, so equal lengths are required first. Rows are
  // paired by position, which means that the two tables must list their sections in the same
  // order.
  ASSERT_EQ(std::size(kSpawnMovingEffect12Copies), std::size(kCheckActorTypeGroupCopies));
  for (size_t i = 0; i < std::size(kSpawnMovingEffect12Copies); ++i) {
    const Row& spawn = kSpawnMovingEffect12Copies[i];
    const Row& test = kCheckActorTypeGroupCopies[i];
    EXPECT_EQ(test.section, spawn.section);
    EXPECT_EQ(test.address - spawn.address, spawn.section == 214 || spawn.section == 217 ? 0x438u : 0x2A8u)
        << spawn.section;
  }
}

}  // namespace
}  // namespace moving_effect_and_type_group_test
}  // namespace game

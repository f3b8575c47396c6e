// The move set-up queries: every copy registered at its address in its move overlay's
// section, the section brought in just before it is called through the lookup, and the
// local words it writes checked against worked values. Stand-ins give the distance (and
// see the two points), the abilities that are active, the actors by id and the draws.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle_actors/actor_lookup.h"
#include "battle_shared_2/move_set_up_queries.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "calls/player_data.h"
#include "game_data/actor_blueprint.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "player_data/abilities.h"
#include "script_interpreter/native.h"

namespace game {
namespace move_set_up_queries_test {
namespace {

using guest::addr_t;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

constexpr addr_t kScript = 0x80380000, kPlayer = 0x80381000, kOwn = 0x80382000, kTarget = 0x80383000,
                 kBlueprint = 0x80384000;
// Two different ids, so the recorded lookups show which actor was asked for and in what order.
constexpr int32_t kOwnId = 0x100, kTargetId = 0x203;
constexpr int32_t kUntouched = 0x5A5A5A5A;

float distance = 0.0f;
std::vector<std::array<float, 6>> measured;
// Collects six float arguments from where the MIPS o32 convention puts them: the first two in f12
// and f14, the next two as raw bits in r6 and r7, and the last two on the stack at 0x10 and 0x14,
// past the 16 bytes kept for the register arguments. The result goes back in f0.
void distance_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const auto sp = static_cast<addr_t>(ctx->r29);
  measured.push_back({ctx->f12.fl, ctx->f14.fl, std::bit_cast<float>(static_cast<uint32_t>(ctx->r6)),
                      std::bit_cast<float>(static_cast<uint32_t>(ctx->r7)), guest::load<float>(rdram, sp + 0x10),
                      guest::load<float>(rdram, sp + 0x14)});
  ctx->f0.fl = distance;
}
std::set<int32_t> abilities;
// An ability is active when its number is in the set, so a test changes the answers by assigning
// the set and must reassign it to drop an ability left by an earlier case.
void ability_stand_in(uint8_t*, recomp_context* ctx) {
  ctx->r2 = abilities.count(static_cast<int32_t>(ctx->r4)) != 0 ? 1 : 0;
}
std::vector<int32_t> actor_ids;
// Notes the id before answering, so lookups of unknown ids are recorded too, though they get 0.
void actor_stand_in(uint8_t*, recomp_context* ctx) {
  const auto id = static_cast<int32_t>(ctx->r4);
  actor_ids.push_back(id);
  ctx->r2 = static_cast<int32_t>(id == kOwnId ? kOwn : id == kTargetId ? kTarget : 0);
}
std::vector<int32_t> draws, bounds;
// The bound is recorded first, so the size of bounds less one is the index of this draw: the first
// call gets draws[0]. Asking for more draws than the case lists makes at() throw. Both vectors
// therefore have to be reset together.
void random_stand_in(uint8_t*, recomp_context* ctx) {
  bounds.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = draws.at(bounds.size() - 1);
}

class MoveSetUpQueries : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    using recomp::overlays::replace_function;
    replace_function(call::spatial_distance.address, distance_stand_in);
    replace_function(call::is_ability_active.address, ability_stand_in);
    replace_function(call::actor_from_id.address, actor_stand_in);
    replace_function(call::random_number.address, random_stand_in);
  }
  // Brings the copy's section in, then fills every local word so that answer() can tell what the
  // copy wrote. Because of the fill, inputs have to be set elsewhere, such as in the battle
  // record, and anything a caller puts in local words beforehand is lost.
  template <class Values>
  int32_t run(const guest::CopyRow<Values>& row, const std::map<size_t, addr_t>& sections) {
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
      script.localWords(i) = kUntouched;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, true);
  }
  // Local words 0 and 1 as the copy left them; the others must be untouched.
  std::pair<int32_t, int32_t> answer(const std::string& where) {
    // Uses EXPECT because gtest's ASSERT macros need a function that returns void.
    for (int i = 2; i < ScriptInstance::kLocalWords; ++i)
      EXPECT_EQ(script.localWords(i), kUntouched) << where << " word " << i;
    // Words 0 and 1 are returned without a check, so a caller that looks at the first alone leaves
    // word 1 unchecked.
    return {script.localWords(0), script.localWords(1)};
  }

  const ScriptInstance script{rdram, kScript};
};

TEST_F(MoveSetUpQueries, EachTimeCopyScalesTheDistanceAndHoldsItToTheModesRange) {
  EXPECT_CHILD_OK([&] {
    const BattleActor player(rdram, kPlayer);
    battle_record(rdram).player_actor() = kPlayer;
    // Six different numbers across the position and the goal, so swapped axes or swapped points
    // would show in the recorded arguments.
    player.position().x() = 1.0f, player.position().y() = 2.0f, player.position().z() = 3.0f;
    player.motion().goal().x() = 4.0f, player.motion().goal().y() = 5.0f, player.motion().goal().z() = 6.0f;
    struct Case {
      float distance;
      int8_t mode;
      int32_t want;
    };
    // The wanted times fit 0.15 per unit of distance, cut to a whole number and then held to a
    // range: 60 gives 9, 100 gives 15, and 140 gives 21, which is held to 20. The lower end
    // depends on the mode: distance 0 gives 12 in mode 0 and 6 in mode 1, and so 60 answers 12 in
    // mode 0 but 9 in mode 1.
    const Case cases[] = {{0.0f, 0, 12},  {0.0f, 1, 6},    {60.0f, 0, 12},  {60.0f, 1, 9},    {80.0f, 0, 12},
                          {80.0f, 2, 12}, {140.0f, 1, 20}, {139.9f, 0, 20}, {100.0f, -3, 15}, {1000.0f, 0, 20}};
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kSetMoveTimeFromDistanceCopies);
    for (const auto& row : kSetMoveTimeFromDistanceCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SetMoveTimeFromDistance>(row, sections));
      for (const Case& c : cases) {
        const std::string where = "distance " + std::to_string(c.distance) + " mode " + std::to_string(c.mode) +
                                  " section " + std::to_string(row.section);
        distance = c.distance;
        battle_record(rdram).action_command_mode() = c.mode;
        measured.clear();
        EXPECT_EQ(run(row, sections), kScriptDoneGoOn) << where;
        // Comparing with a one-element list also proves that the distance was asked for exactly
        // once, from the position to the goal.
        EXPECT_EQ(measured, (std::vector<std::array<float, 6>>{{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f}})) << where;
        EXPECT_EQ(answer(where).first, c.want) << where;
      }
    }
  });
}

TEST_F(MoveSetUpQueries, EachCommandModeAndAutoSuccessCopyAnswersFromTheModeTheAbilitiesAndTheFlag) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      Rows rows;
      // Held as a plain function pointer so that copies of two different functions can go through
      // one loop; the other tests name the function as a template argument.
      recomp_func_t* entry;
      int8_t mode;
      uint32_t flags;
      std::set<int32_t> active;
      std::pair<int32_t, int32_t> want;  // local word 1 untouched where the copy writes only word 0
    };
    // The mode query answers the mode itself and 15, negative modes included; ability 21 turns
    // that into 0 and 40, while ability 22 does not affect it. For the success check, flag 0x1000
    // or ability 22 is enough, alone or together. The "nothing" case sets every flag except
    // 0x1000, along with ability 21, to show that neither the other bits nor that ability count.
    const Case cases[] = {
        {"mode", kGetActionCommandModeCopies, &guest::copy_entry<&GetActionCommandMode>, 1, 0, {}, {1, 15}},
        {"negative mode",
         kGetActionCommandModeCopies,
         &guest::copy_entry<&GetActionCommandMode>,
         -2,
         0,
         {22},
         {-2, 15}},
        {"ability 21", kGetActionCommandModeCopies, &guest::copy_entry<&GetActionCommandMode>, 3, 0, {21}, {0, 40}},
        {"nothing",
         kCheckActionCommandAutoSuccessCopies,
         &guest::copy_entry<&CheckActionCommandAutoSuccess>,
         1,
         ~0x1000u,
         {21},
         {0, kUntouched}},
        {"flag",
         kCheckActionCommandAutoSuccessCopies,
         &guest::copy_entry<&CheckActionCommandAutoSuccess>,
         0,
         0x1000,
         {},
         {1, kUntouched}},
        {"ability 22",
         kCheckActionCommandAutoSuccessCopies,
         &guest::copy_entry<&CheckActionCommandAutoSuccess>,
         0,
         0,
         {22},
         {1, kUntouched}},
        {"both",
         kCheckActionCommandAutoSuccessCopies,
         &guest::copy_entry<&CheckActionCommandAutoSuccess>,
         0,
         0x1000,
         {22},
         {1, kUntouched}},
    };
    for (const Case& c : cases) {
      // Bound anew for each case, since the rows depend on which function the case is about.
      const auto sections = guest::testing::bind_copy_sections(c.rows);
      for (const auto& row : c.rows) {
        ASSERT_TRUE(guest::testing::expect_copy_entry(c.entry, row, sections));
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        // Mode, flags and abilities outlast a case, so all three are set every time, even where
        // the function under test should ignore one of them.
        battle_record(rdram).action_command_mode() = c.mode;
        battle_record(rdram).flags1() = c.flags;
        abilities = c.active;
        EXPECT_EQ(run(row, sections), kScriptDoneGoOn) << where;
        // Compares both words, so the success check must also leave word 1 at the fill.
        EXPECT_EQ(answer(where), c.want) << where;
      }
    }
  });
}

TEST_F(MoveSetUpQueries, EachChanceRollCopyScalesItsOwnWordInPlaceAndRollsAgainstIt) {
  EXPECT_CHILD_OK([&] {
    const BattleActor own(rdram, kOwn), target(rdram, kTarget);
    // Starts the chain a copy follows: the script's owner id leads to the own actor, its target id
    // to the target actor, and that actor's blueprint to the percentage.
    script.ownerActorId() = kOwnId;
    own.target_actor() = static_cast<int16_t>(kTargetId);
    target.blueprint_ptr() = kBlueprint;
    struct Case {
      const char* name;
      int32_t word;  // before the first call
      uint8_t percent;
      bool ability;
      std::vector<int32_t> draws;  // one call each
      std::vector<int32_t> words, answers;
    };
    // The word is scaled by the percentage and kept, and a draw up to and including it hits: 50 at
    // 60 percent is 30, so 30 answers 99 and 31 answers 0. Ability 0 adds its 7 to the percentage,
    // not to the word: 50 * 67 / 100 is 33. In the two-draw case 80 at 50 percent becomes 40 and a
    // draw of 100 misses, then 40 becomes 20 and a draw of 20 hits.
    const Case cases[] = {
        {"hit at the word", 50, 60, false, {30}, {30}, {99}},
        {"miss past it", 50, 60, false, {31}, {30}, {0}},
        {"ability 0 adds 7", 50, 60, true, {33}, {33}, {99}},
        {"scaled again", 80, 50, false, {100, 20}, {40, 20}, {0, 99}},
        {"0 still hits 0", 0, 90, false, {0}, {0}, {99}},
        {"100 always hits", 100, 100, false, {100}, {100}, {99}},
    };
    const auto sections = guest::testing::bind_copy_sections<ChanceRollCopy>(kRollChanceAgainstTargetCopies);
    for (const auto& row : kRollChanceAgainstTargetCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&RollChanceAgainstTarget>(row, sections));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        // The other copy's word shows a roll that reads the wrong one.
        for (const auto& other : kRollChanceAgainstTargetCopies)
          guest::store<int32_t>(rdram, other.values.move_chance, 1000);
        // Has to follow the loop above, which also puts 1000 in this copy's own word.
        guest::store<int32_t>(rdram, row.values.move_chance, c.word);
        ActorBlueprint(rdram, kBlueprint).repeat_chance() = c.percent;
        abilities = c.ability ? std::set<int32_t>{0} : std::set<int32_t>{};
        draws = c.draws;
        bounds.clear();
        // The chance word is deliberately left alone between calls, so the second call scales the
        // first one's result, while the recorded ids and the local words start afresh.
        for (size_t n = 0; n < c.draws.size(); ++n) {
          actor_ids.clear();
          for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
            script.localWords(i) = kUntouched;
          // Called directly and not through run(), which would pass true every time; here the flag
          // is true for the first call and false after it, and the word must be scaled in both.
          EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, n == 0),
                    kScriptDoneGoOn)
              << where;
          // The order is fixed: the target's id is read from the own actor, so that one has to be
          // looked up first.
          EXPECT_EQ(actor_ids, (std::vector<int32_t>{kOwnId, kTargetId})) << where;
          EXPECT_EQ(guest::load<int32_t>(rdram, row.values.move_chance), c.words[n]) << where << " call " << n;
          EXPECT_EQ(answer(where).first, c.answers[n]) << where << " call " << n;
        }
        // One entry of 100 per call shows that each call drew exactly once, with 100 as the bound.
        EXPECT_EQ(bounds, std::vector<int32_t>(c.draws.size(), 100)) << where;
      }
    }
  });
}

}  // namespace
}  // namespace move_set_up_queries_test
}  // namespace game

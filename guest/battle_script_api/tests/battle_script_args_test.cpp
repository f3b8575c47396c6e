// Battle script functions' arguments read from a running script: actor ids with -127 the
// script's own actor (as a literal and through a variable), other ids unchanged, parts by
// index, and the same words on every call of one command.

#include <gtest/gtest.h>

#include <vector>

#include "battle_script_api/battle_script_args.h"
#include "game_data/battle_record.h"
#include "game_data/battle_section.h"
#include "recomp/overlays.h"
#include "script_interpreter_testing/script_test.h"

namespace game::testing {
namespace battle_script_args_test {
namespace {

using guest::addr_t;

// SetUp passes this same ROM address, guest address and size to load_overlays, so the three values
// have to stay in step. The native sits at the section's first address.
constexpr uint32_t kNativeRom = 0x03F00000;
constexpr addr_t kNatives = 0x80500000, kLookupNative = kNatives;
GUEST_TEST_SECTION(kArgsTestSection, 732, kNativeRom, kNatives, 0x100);

// Fixed guest addresses for the records SetUp fills. kParts and kBlueprints are the starts of
// arrays of three.
constexpr addr_t kPlayer = 0x80700000, kEnemy5 = 0x80701000, kParts = 0x80710000, kBlueprints = 0x80711000;

// What one call of the native resolved. An address of 0 stands for no actor or no part.
struct Lookup {
  int32_t id;
  addr_t actor;
  addr_t part;
  bool first;
};
std::vector<Lookup> lookups;
// Counts down in the native, so a test can have a command called again on later frames.
int32_t blocked_calls = 0;

// (actor, part, out id): stores the resolved id; blocks `blocked_calls` times first.
int32_t TestActorArgs(guest::Rdram, ScriptInstance script, bool isInitialCall) {
  // The id from one cursor, the actor and part from a second one over the same words.
  BattleScriptArgs args(script);
  const int32_t id = args.next_actor_id();
  // A fresh cursor starts again at the first word, so the id and the actor are both resolved from
  // the same argument.
  BattleScriptArgs again(script);
  const BattleActor actor = again.next_actor();
  // A part can be looked up only on an actor, so without one the part stays null and its word is
  // stepped over below. Otherwise the out variable would be read from the part's word.
  const ActorPartRecord part = actor ? again.next_part(actor) : ActorPartRecord(script.rdram(), 0);
  if (!actor)
    again.skip();
  const ScriptVar out = again.next_var();
  lookups.push_back({id, actor.address(), part.address(), isInitialCall});
  // Stored before the blocking decision, so the out word is set on blocked calls as well.
  out.set_int(id);
  if (blocked_calls > 0) {
    --blocked_calls;
    return kScriptBlocked;
  }
  // Lets the next command run in the same step, which the scripts show by setting local word 1.
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kArgsTestSection, kLookupNative, TestActorArgs)

class BattleScriptArgsTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    load_section(kBattleSection);
    recomp::overlays::load_overlays(kNativeRom, static_cast<int32_t>(kNatives), 0x100);
    // Both are globals shared by the tests, so values left by an earlier test have to go.
    lookups.clear();
    blocked_calls = 0;
    // Zeroes the record so that slots without an actor read as null, which the free slot case with
    // id 0x204 relies on.
    for (uint32_t offset = 0; offset < BattleRecord::kSize; offset += 4)
      guest::store<uint32_t>(rdram, battle_record.address + offset, 0);
    battle_record(rdram).player_actor() = kPlayer;
    battle_record(rdram).enemy_actors(5) = kEnemy5;
    // The enemy's parts carry indexes 1 and 2; the player has one part.
    for (int32_t i = 0; i < 3; ++i) {
      const ActorPartRecord part = ActorPartRecord(rdram, kParts).at(i);
      part.blueprint_ptr() = PartBlueprint(rdram, kBlueprints).at(i).address();
      // Gives the three parts the indexes 1, 2 and 1. The last one is the player's.
      part.blueprint().index() = static_cast<int8_t>(i == 2 ? 1 : i + 1);
      // Ends each chain first; the enemy's first part is linked to its second after the loop.
      part.next() = 0;
    }
    BattleActor(rdram, kEnemy5).first_part_ptr() = kParts;
    ActorPartRecord(rdram, kParts).next() = kParts + ActorPartRecord::kSize;
    BattleActor(rdram, kPlayer).first_part_ptr() = kParts + 2 * ActorPartRecord::kSize;
  }

  // Local words 2 and 3 are assigned before the call, so a case can pass -127 and index 2 either
  // as literals or as variables. The long pause keeps the script alive while its local words are
  // checked.
  ScriptInstance run_script(int32_t owner, int32_t actor_word, int32_t part_word) {
    const ScriptInstance script = start(bytecode()
                                            .op(op::ASSIGN, LW(2), -127)
                                            .op(op::ASSIGN, LW(3), 2)
                                            .op(op::CALL_NATIVE, ADDR(kLookupNative), actor_word, part_word, LW(0))
                                            .op(op::ASSIGN, LW(1), 1)
                                            .op(op::PAUSE_FRAMES, 1000)
                                            .end());
    // Set before the first frame runs, because -127 is resolved against this id during the call.
    script.ownerActorId() = owner;
    return script;
  }
};

TEST_F(BattleScriptArgsTest, ActorArgumentsNameTheOwnerForMinus127AndOtherIdsAsTheyStand) {
  const addr_t part1 = kParts, part2 = kParts + ActorPartRecord::kSize,
               player_part = kParts + 2 * ActorPartRecord::kSize;
  // The player's part has index 1, yet 7 and -1 both find it, so the index is not matched for the
  // player. For the enemy it is: index 9 gives no part.
  const struct {
    const char* name;
    int32_t owner, actor_word, part_word;
    Lookup expected;
  } cases[] = {
      {"literal -127", 0x205, -127, 2, {0x205, kEnemy5, part2, true}},
      {"variable holding -127", 0x205, LW(2), LW(3), {0x205, kEnemy5, part2, true}},
      {"own id given outright", 0x000, 0x205, 1, {0x205, kEnemy5, part1, true}},
      {"player, any index", 0x205, 0, 7, {0, kPlayer, player_part, true}},
      {"-127 owned by the player", 0x000, -127, -1, {0, kPlayer, player_part, true}},
      {"other negative ids are not replaced", 0x205, -126, 1, {-126, 0, 0, true}},
      {"free slot", 0x205, 0x204, 1, {0x204, 0, 0, true}},
      {"missing part", 0x205, 0x205, 9, {0x205, kEnemy5, 0, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_game_state();
    // Without this the list would grow from case to case and the size check would fail on the
    // second one.
    lookups.clear();
    const ScriptInstance script = run_script(c.owner, c.actor_word, c.part_word);
    frames(1);
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(lookups[0].id, c.expected.id);
    EXPECT_EQ(lookups[0].actor, c.expected.actor);
    EXPECT_EQ(lookups[0].part, c.expected.part);
    EXPECT_EQ(script.localWords(0), c.expected.id);  // the out word
    EXPECT_EQ(script.localWords(1), 1);              // done and gone on in the same step
  }
}

TEST_F(BattleScriptArgsTest, EveryCallOfOneCommandReadsTheSameWords) {
  // Two blocked calls and a final one make three calls in three frames. Were the words used up by
  // the first call, the later ones would resolve something else.
  blocked_calls = 2;
  const ScriptInstance script = run_script(0x205, LW(2), LW(3));
  frames(3);
  ASSERT_EQ(lookups.size(), 3u);
  for (size_t i = 0; i < lookups.size(); ++i) {
    // The initial-call flag must be set on the first call alone, although the arguments are read
    // again on all three.
    EXPECT_EQ(lookups[i].first, i == 0) << i;
    EXPECT_EQ(lookups[i].actor, kEnemy5) << i;
    EXPECT_EQ(lookups[i].part, kParts + ActorPartRecord::kSize) << i;
  }
  EXPECT_EQ(script.localWords(1), 1);
}

}  // namespace
}  // namespace battle_script_args_test
}  // namespace game::testing

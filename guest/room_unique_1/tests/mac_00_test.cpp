// Room mac_00's functions with its section resident: the topic table unlocked, picked,
// counted and reset; the owner encounter's value; the HP drop; and the depth-masked model.
// Stand-ins answer the random draws, the models, the status bar and the script variables,
// which the topic rows name as save flags 500 + row (unlocked), 600 + row (told once) and
// 700 + row (told in this cycle).

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/player_data.h"
#include "calls/room_unique_1.h"
#include "game_data/encounter_records.h"
#include "game_data/models.h"
#include "game_data/player_stats.h"
#include "room_test.h"
#include "room_unique_1/mac_00.h"

namespace game {
namespace mac_00_test {
namespace {

using gbi::Command;
using guest::addr_t;
using testing::save_byte;
using testing::save_flag;
using testing::script_words;

constexpr addr_t kModels = 0x80350000, kNode = 0x80352000, kModelList = 0x80360000, kEnemy = 0x80356000,
                 kEncounter = 0x80357000;

// The log of replaced calls and the queue of random answers, kept together so that one assignment
// resets both.
struct Calls {
  std::vector<std::string> lines;
  std::deque<int32_t> draws;
};
Calls calls;
// Logs the bound before answering. Taking the front of an empty deque is undefined behaviour, so a
// case must supply an answer for every draw it causes.
int32_t draw(guest::Rdram, int32_t n) {
  calls.lines.push_back("random " + std::to_string(n));
  const int32_t v = calls.draws.front();
  calls.draws.pop_front();
  return v;
}
// Ids and indices differ by 200 here, so passing one where the other belongs shows in the log: id
// 214 must look up model 14.
int32_t model_index(guest::Rdram, int32_t id) { return id - 200; }
Model lookup(guest::Rdram rdram, int32_t index) {
  calls.lines.push_back("model " + std::to_string(index));
  return Model(rdram, kModels + Model::kSize * static_cast<uint32_t>(index));
}
// Adds no commands to the list; the ordinary draw of the model is visible in the log alone.
void draw_into(guest::Rdram, addr_t head, int32_t id) {
  calls.lines.push_back("draw into " + std::to_string(head) + " " + std::to_string(id));
}
void sync(guest::Rdram) { calls.lines.push_back("sync"); }

// The three groups lie 100 apart, so they stay separate for a table of up to 100 rows.
constexpr int32_t unlocked(int32_t row) { return save_flag(500 + row); }
constexpr int32_t told_once(int32_t row) { return save_flag(600 + row); }
constexpr int32_t told_now(int32_t row) { return save_flag(700 + row); }

class Mac00 : public testing::RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    // The room is entered before its topic table is filled, so the rows written below are the ones
    // its functions read.
    enter_room(kMac00Section.value);
    calls = Calls{};
    // Each row gets its own result, 0x100 + row, and a threshold of twice its number, so both the
    // picked row and the unlocking limit can be read from the outcome.
    for (int32_t row = 0; row < kMac00Topics; ++row) {
      const Mac00Topic t = mac_00_topic(rdram, row);
      t.result() = 0x100 + row;
      t.threshold() = 2 * row;
      t.unlocked_var() = unlocked(row);
      t.told_once_var() = told_once(row);
      t.told_in_cycle_var() = told_now(row);
    }
    using recomp::overlays::replace_function;
    replace_function(call::random_number.address, &guest::entry<&draw>);
    replace_function(call::model_index_for_id.address, &guest::entry<&model_index>);
    replace_function(call::model_lookup.address, &guest::entry<&lookup>);
    replace_function(call::model_draw_into.address, &guest::entry<&draw_into>);
    replace_function(call::status_bar_sync_values.address, &guest::entry<&sync>);
  }
  // Unlocks a row and sets both told flags. Rows a case doesn't mention stay locked and must not
  // be picked.
  void topic(int32_t row, int32_t once, int32_t now) {
    script_words.values[unlocked(row)] = 1;
    script_words.values[told_once(row)] = once;
    script_words.values[told_now(row)] = now;
  }
};

TEST_F(Mac00, APickPrefersTheFirstNewTopicElseOneAtRandomNotToldInThisCycleElseRowZero) {
  struct Case {
    std::vector<std::array<int32_t, 3>> rows;  // row, told once, told in this cycle
    std::deque<int32_t> draws;
    int32_t row, fresh;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {{}, {}, 0, 0, {}},                                            // nothing unlocked
      {{{2, 1, 0}, {5, 0, 0}, {8, 0, 1}}, {}, 5, 1, {}},             // row 5 is the first new one
      {{{3, 1, 1}, {7, 1, 0}, {9, 1, 0}}, {1}, 9, 0, {"random 1"}},  // two untold: the second
      {{{3, 1, 1}, {7, 1, 0}, {9, 1, 0}}, {0}, 7, 0, {"random 1"}},
      {{{4, 1, 1}, {6, 1, 1}}, {}, 0, 0, {}},  // every one told in this cycle
  };
  for (const Case& c : cases) {
    // Flags and recorded stores from the case before must go, or its rows would still be unlocked
    // and its stores would be compared again.
    script_words = testing::ScriptWords{};
    calls = Calls{};
    // Assigned after the log is reset, since that reset empties the queue as well.
    calls.draws = c.draws;
    for (const auto& [row, once, now] : c.rows)
      topic(row, once, now);
    EXPECT_EQ(run_native(call::mac_00_PickTopic.address), 2);
    // Local 0 takes the row, local 1 the row's result and local 2 whether the topic is new. With
    // rows 7 and 9 left, the bound drawn is 1, so the answer 0 means row 7 and 1 means row 9.
    EXPECT_EQ(script.localWords(0), c.row);
    EXPECT_EQ(script.localWords(1), 0x100 + c.row);
    EXPECT_EQ(script.localWords(2), c.fresh);
    EXPECT_EQ(calls.lines, c.lines);
    // Both told flags are stored for the row given back, the told-once flag first. That holds for
    // the fallback too: with nothing unlocked, row 0 is still marked.
    EXPECT_EQ(script_words.stores,
              (std::vector<std::pair<int32_t, int32_t>>{{told_once(c.row), 1}, {told_now(c.row), 1}}));
  }
}

TEST_F(Mac00, TopicsAreUnlockedByProgressCountedAndTheirCycleReset) {
  // Row 15 needs 30 and passes with 31; row 16 needs 32 and stays locked.
  script_words.values[save_byte(0)] = 31;  // rows 0 to 15 have thresholds 0 to 30
  // Unlocked beforehand although its threshold is 40: the function must store 0 here, not just add
  // new unlocks.
  script_words.values[unlocked(20)] = 1;
  EXPECT_EQ(run_native(call::mac_00_UnlockTopicsByProgress.address), 2);
  for (int32_t row = 0; row < kMac00Topics; ++row)
    EXPECT_EQ(script_words.values[unlocked(row)], row <= 15 ? 1 : 0) << row;
  // The stores of 0 count as well as those of 1. The first one must also have been made in the
  // name of the calling script.
  ASSERT_EQ(script_words.store_scripts.size(), 36u);
  EXPECT_EQ(script_words.store_scripts[0], testing::kTestScript);

  // Row 2 is unlocked and told, so it drops out of the count: 16 - 1 = 15. Row 30 is untold but
  // locked, so it must not be counted.
  script_words.values[told_now(2)] = 1;
  script_words.values[told_now(30)] = 0;
  EXPECT_EQ(run_native(call::mac_00_CountUntoldTopics.address), 2);
  EXPECT_EQ(script.localWords(0), 15);
  EXPECT_EQ(run_native(call::mac_00_ResetTopicCycle.address), 2);
  for (int32_t row = 0; row < kMac00Topics; ++row)
    EXPECT_EQ(script_words.values[told_now(row)], 0);
  EXPECT_EQ(run_native(call::mac_00_CountUntoldTopics.address), 2);
  // With the told flags cleared, all 16 unlocked rows count again.
  EXPECT_EQ(script.localWords(0), 16);
}

TEST_F(Mac00, TheOwnerEncounterTakesTheValueOfSaveByte28AndTheHpDropsToOne) {
  // The value is reached by a chain: the script's owner is an enemy's address, the enemy holds
  // index 3, and that slot of the encounter status points at the record that gets written.
  script.ownerActorId() = static_cast<int32_t>(kEnemy);
  EnemyRecord(rdram, kEnemy).encounter_index() = 3;
  encounter_status(rdram).encounter(3) = kEncounter;
  for (uint32_t v = 0; v < 4; ++v)
    guest::store<uint32_t>(rdram, data::mac_00_encounter_values + 4 * v, 0xAAAA0000u | (0x10 + v));
  script_words.values[save_byte(28)] = 2;
  EXPECT_EQ(run_native(call::mac_00_SetOwnerEncounterValue.address), 2);
  EXPECT_EQ(EncounterRecord(rdram, kEncounter).battle_id(), 0x12);

  player_stats(rdram).hp() = 9;
  EXPECT_EQ(run_native(call::mac_00_SetPlayerHpToOne.address), 2);
  EXPECT_EQ(player_stats(rdram).hp(), 1);
  args({0x1234});
  EXPECT_EQ(run_native(call::mac_00_ResolveColliderArgument.address), 2);
  EXPECT_EQ(run_native(call::mac_00_DoNothing.address), 2);
  // Of the four functions run here, only the HP drop makes a logged call: the status bar is synced
  // once, so it can show the new value.
  EXPECT_EQ(calls.lines, (std::vector<std::string>{"sync"}));
}

TEST_F(Mac00, TheMaskedModelIsDrawnIntoTheDepthBufferThenNormally) {
  // Index 14 is where the lookup lands for id 214.
  const Model model(rdram, kModels + Model::kSize * 14);
  model.node_ptr() = kNode;
  ModelNode(rdram, kNode).display_data_ptr() = kNode + 0x40;
  // Two steps lead to the list: the node points at a display data word, and that word holds the
  // list's address.
  guest::store<uint32_t>(rdram, kNode + 0x40, kModelList);
  call_draw(call::mac_00_draw_depth_masked_model.address);
  // Depth is first taken from the primitive, with the fixed value 0x7FF0, and the model's list
  // runs under that state. After the sync the depth source goes back to the pixel and the cycle
  // type and render mode are set again, so the normal draw doesn't inherit the mask's state.
  EXPECT_EQ(commands(), (std::vector<Command>{{0xE2001D00, 4},
                                              {0xEE000000, 0x7FF00000},
                                              {0xE200001C, 0x0F0A4010},
                                              {0xFCFFFFFF, 0xFFFDFEFF},
                                              {0xFA000000, 0x00008000},
                                              {0xE7000000, 0},
                                              {0xDE000000, kModelList},
                                              {0xE7000000, 0},
                                              {0xE3000A01, 0x00100000},
                                              {0xE2001D00, 0},
                                              {0xE200001C, 0x0C1849D8}}));
  // The ordinary draw gets the address of the list head and the id 214, not the index 14 used for
  // the lookup.
  EXPECT_EQ(calls.lines, (std::vector<std::string>{"model 14", "draw into " + std::to_string(0x8009A66C) + " 214"}));
}

}  // namespace
}  // namespace mac_00_test
}  // namespace game

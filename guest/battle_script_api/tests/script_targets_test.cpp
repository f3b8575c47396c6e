// Target selection from enemy turn scripts on a target list the tests lay out: building
// the list with the script's flags, stepping the selection with its wrap marks, picking
// the target below the actor in its column, and reading and setting the chosen target.

#include "battle_script_api/script_targets.h"

#include "battle_script_fixture.h"
#include "calls/battle_actors.h"
#include "calls/battle_script_api.h"

namespace game::battle_testing {
namespace script_targets_test {
namespace {

using testing::LW;

int32_t& flags_at_build() {
  static int32_t flags;
  return flags;
}
template <addr_t Address>
void record_build(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, Address);
  // The flags are read while the builder is being called. A check after the script has run could
  // not tell whether they were stored before or after the build.
  flags_at_build() = battle_record(rdram).targeting_flags();
}

class ScriptTargetsTest : public BattleScriptTest {
 protected:
  void SetUp() override {
    BattleScriptTest::SetUp();
    stand_in(call::build_target_list_current.address, record_build<call::build_target_list_current.address>);
    stand_in(call::build_target_list_home.address, record_build<call::build_target_list_home.address>);
    actor = add_actor(kOwner);
  }

  struct Target {
    int16_t id, part;
    int8_t column, row, band;
  };
  // The list in the order given, with its target order `order` (indexes into the list).
  void lay_out(std::vector<Target> targets, std::vector<int8_t> order) {
    // Both loops write only the entries given, and entries from an earlier, longer layout stay in
    // memory. The count is what bounds the list, and it comes from the targets alone, so an order
    // can be laid out for an empty list.
    for (size_t i = 0; i < targets.size(); ++i) {
      const TargetEntry entry = actor.target(static_cast<int32_t>(i));
      entry.actor() = targets[i].id;
      entry.part_index() = targets[i].part;
      entry.column() = targets[i].column;
      entry.row() = targets[i].row;
      entry.depth_band() = targets[i].band;
    }
    for (size_t i = 0; i < order.size(); ++i)
      actor.target_order(static_cast<int32_t>(i)) = order[i];
    actor.target_count() = static_cast<int8_t>(targets.size());
  }
  std::pair<int32_t, int32_t> chosen() { return {actor.target_actor(), actor.target_part()}; }

  BattleActor actor{nullptr, 0};
};

TEST_F(ScriptTargetsTest, ListsAreBuiltForTheOwnActorWithTheFlagsAsWritten) {
  const struct {
    addr_t native;
    addr_t builder;
  } cases[] = {{call::ListOwnTargetsAtLocations.address, call::build_target_list_current.address},
               {call::ListOwnTargetsAtStations.address, call::build_target_list_home.address}};
  for (const auto& c : cases) {
    recorded().clear();
    run(c.native, {LW(2)});  // a variable's word, not its value
    EXPECT_EQ(battle().targeting_flags(), LW(2));
    EXPECT_EQ(flags_at_build(), LW(2)) << "the flags are stored before the build";
    ASSERT_EQ(recorded().size(), 1u);
    EXPECT_EQ(recorded()[0].address, c.builder);
    // The builder's first argument must be the address of the actor that owns the script.
    EXPECT_EQ(recorded()[0].word[0], actor.address());
  }
}

TEST_F(ScriptTargetsTest, SteppingWalksTheTargetOrderAndMarksAWrap) {
  // Order: list entries 2, 0, 1.
  lay_out({{0x200, 1, 0, 0, 0}, {0x201, 2, 0, 0, 0}, {0x100, 0x103, 0, 0, 0}}, {2, 0, 1});
  const struct {
    int8_t from;
    int32_t mode;
    int8_t to;
    // Mode 0 steps forward and modes 1, 5 and -2 step back, while -1 goes to the first position
    // and 10 to the last. A step writes -1 when it wraps and 0 otherwise, for example from 2
    // forward to 0 gives -1. The jumps to either end leave the variable alone.
    int32_t out;  // 99: not written
  } cases[] = {
      {2, 0, 0, -1}, {0, 5, 2, -1}, {0, 0, 1, 0},   {1, 0, 2, 0},   {2, 1, 1, 0},
      {1, -1, 0, 99}, {0, 10, 2, 99}, {1, -2, 0, 0}, {0, -1, 0, 99},
  };
  // Indexed by cursor position, after the order {2, 0, 1} is applied: position 0 is list entry 2.
  // That entry's part was laid out as 0x103 and is chosen as 3, its low byte.
  const std::pair<int32_t, int32_t> at_position[] = {{0x100, 3}, {0x200, 1}, {0x201, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from " << int{c.from} << " mode " << c.mode);
    actor.target_cursor() = c.from;
    actor.target_actor() = 0;
    actor.target_part() = 0;
    const ScriptInstance script = call_script(call::StepOwnTarget.address, {c.mode, LW(4)});
    // The variable is preset after the script is created and before its first frame, so a 99 left
    // at the end proves that the call did not write it.
    script.localWords(4) = 99;
    frames(1);
    EXPECT_EQ(script.localWords(kAfterCall), 1);
    EXPECT_EQ(actor.target_cursor(), c.to);
    EXPECT_EQ(script.localWords(4), c.out);
    EXPECT_EQ(chosen(), at_position[c.to]);
  }
  // The last case left the cursor at 0, so this call must choose position 0 again. Moving the
  // cursor by hand to 1 then shows that the call follows the cursor and not the earlier choice.
  run(call::TakeSelectedTarget.address, {});
  EXPECT_EQ(chosen(), at_position[0]);
  actor.target_cursor() = 1;
  run(call::TakeSelectedTarget.address, {});
  EXPECT_EQ(chosen(), at_position[1]);
}

TEST_F(ScriptTargetsTest, WithNoTargetsTheSelectionAndTheChosenTargetStay) {
  // The order holds an index, 5, although the count is 0. Using it would change the chosen target,
  // which the checks below would catch.
  lay_out({}, {5});
  actor.target_cursor() = 3;
  actor.target_actor() = 0x202;
  actor.target_part() = 4;
  // These four modes cover both jumps and both step directions, and with an empty list none of
  // them may write the variable, the cursor or the chosen target.
  for (const int32_t mode : {-1, 10, 0, 1}) {
    const ScriptInstance script = call_script(call::StepOwnTarget.address, {mode, LW(0)});
    script.localWords(0) = 7;
    frames(1);
    EXPECT_EQ(script.localWords(0), 7);
  }
  run(call::TakeSelectedTarget.address, {});
  EXPECT_EQ(actor.target_cursor(), 3);
  EXPECT_EQ(chosen(), (std::pair<int32_t, int32_t>{0x202, 4}));
}

TEST_F(ScriptTargetsTest, TheTargetBelowInTheColumnIsTheLastMatchInTargetOrder) {
  // The actor at (30, 90, 0): column 1, row 2, band 1.
  actor.position().set(30.0f, 90.0f, 0.0f);
  // A match needs the actor's column and band and a lower row. Without one the output is -1 and
  // the preset choice, 0x7F with part 9, must survive. Mode 2 finds nothing even with a target
  // that mode 0 accepts.
  const struct {
    const char* name;
    std::vector<Target> targets;
    int32_t mode;
    int32_t out;
    std::pair<int32_t, int32_t> chosen;
  } cases[] = {
      {"one below", {{0x200, 1, 1, 0, 1}}, 0, 0, {0x200, 1}},
      {"the last of two", {{0x200, 1, 1, 0, 1}, {0x201, 2, 1, 1, 1}}, 1, 0, {0x200, 1}},
      {"same row", {{0x200, 1, 1, 2, 1}}, 0, -1, {0x7F, 9}},
      {"other column", {{0x200, 1, 2, 0, 1}}, -1, -1, {0x7F, 9}},
      {"other band", {{0x200, 1, 1, 0, 0}}, 0, -1, {0x7F, 9}},
      {"mode 2", {{0x200, 1, 1, 0, 1}}, 2, -1, {0x7F, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Order: the list backwards, so the first list entry is the last in target order.
    std::vector<int8_t> order;
    // The test decrements before the body runs, so two targets give the order {1, 0}. In the case
    // with two matches the winner is therefore list entry 0, actor 0x200.
    for (int8_t i = static_cast<int8_t>(c.targets.size()); i-- > 0;)
      order.push_back(i);
    lay_out(c.targets, order);
    actor.target_actor() = 0x7F;
    actor.target_part() = 9;
    const ScriptInstance script = call_script(call::PickTargetInColumn.address, {-127, c.mode, LW(1)});
    script.localWords(1) = 55;
    frames(1);
    EXPECT_EQ(script.localWords(1), c.out);
    EXPECT_EQ(chosen(), c.chosen);
  }
}

TEST_F(ScriptTargetsTest, ThePositionIsSortedIntoItsCellAtTheBandEdges) {
  const struct {
    float x, y, z;
    Target target;
    int32_t out;  // 0 when the target lies in the actor's cell's column and band, lower
  } cases[] = {
      {24.9f, 39.0f, -30.0f, {1, 1, 0, 0, 1}, -1},  // row 0: nothing lies lower
      {24.9f, 40.0f, -30.0f, {1, 1, 0, 0, 1}, 0},   {25.0f, 40.0f, -30.1f, {1, 1, 1, 0, 0}, 0},
      {25.0f, 40.0f, -30.1f, {1, 1, 0, 0, 0}, -1},  {64.9f, 84.9f, 5.0f, {1, 1, 1, 0, 1}, 0},
      {65.0f, 85.0f, 0.0f, {1, 1, 2, 1, 1}, 0},     {65.0f, 85.0f, 0.0f, {1, 1, 2, 2, 1}, -1},
      {105.0f, 100.0f, 0.0f, {1, 1, 3, 2, 1}, 0},   {104.9f, 99.9f, 0.0f, {1, 1, 2, 2, 1}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << " " << c.y << " " << c.z);
    actor.position().set(c.x, c.y, c.z);
    lay_out({c.target}, {0});
    const ScriptInstance script = call_script(call::PickTargetInColumn.address, {-127, 0, LW(1)});
    frames(1);
    EXPECT_EQ(script.localWords(1), c.out);
  }
}

TEST_F(ScriptTargetsTest, TheChosenTargetIsSetAsResolvedAndReadBackSigned) {
  run(call::AssignChosenTarget.address, {-127, 1});
  // 0xFF81 is -127 in sixteen bits: the word given is stored as the id and is not replaced by the
  // id of the own actor.
  EXPECT_EQ(static_cast<uint16_t>(actor.target_actor()), 0xFF81);
  EXPECT_EQ(actor.target_part(), 1);
  // Both values are cut to their fields: the actor keeps sixteen bits, 0x0203, and the part keeps
  // eight, 0x90, which reads back signed as 0x90 - 0x100 = -0x70.
  run(call::AssignChosenTarget.address, {0x10203, 0x190});
  const ScriptInstance fetched = run(call::FetchChosenTarget.address, {LW(0), LW(1)});
  EXPECT_EQ(fetched.localWords(0), 0x203);
  EXPECT_EQ(fetched.localWords(1), -0x70);  // the part byte 0x90
  actor.target_count() = 3;
  EXPECT_EQ(run(call::FetchOwnTargetCount.address, {LW(2)}).localWords(2), 3);
  // The count is a signed byte, and the fetch must extend its sign instead of returning 255.
  actor.target_count() = -1;
  EXPECT_EQ(run(call::FetchOwnTargetCount.address, {LW(2)}).localWords(2), -1);
}

}  // namespace
}  // namespace script_targets_test
}  // namespace game::battle_testing

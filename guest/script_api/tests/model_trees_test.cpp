// The model-tree natives on a model list and id map of the tests' own: the walk over a
// subtree (order, the literal id in the first argument word, the word put back, a
// variable first argument), the real single-model natives it runs, and the transform
// group forms (the step on the group matrix, visibility by list range, the lookups).

#include "script_api/model_trees.h"

#include <gtest/gtest.h>

#include "game_data/models.h"
#include "script_api_fixture.h"

namespace game::testing {
namespace model_trees_test {
namespace {

namespace mt {
inline constexpr addr_t translate = 0x802C97B4, rotate = 0x802C98D8, scale = 0x802C9A1C;
inline constexpr addr_t visible = 0x802C9B98, group_index = 0x802C9B40, create = 0x802C971C;
inline constexpr addr_t enable = 0x802C9748;
inline constexpr addr_t assembly_make = 0x8011B37C, assembly_enable = 0x8011B5D0, assembly_disable = 0x8011B660;
inline constexpr addr_t kTestNative = 0x807F0000;  // nothing of the game's lives here
}  // namespace mt

constexpr addr_t kModelList = 0x80720000, kIdMap = 0x80720400, kModels = 0x80721000;
constexpr addr_t kGroups = 0x80728000, kGroupTable = 0x80728400;

// What the walk hands a native: the first argument word and the second, resolved.
std::vector<std::pair<int32_t, int32_t>>& walked() {
  static std::vector<std::pair<int32_t, int32_t>> calls;
  return calls;
}
void walked_native(uint8_t* rdram, recomp_context* ctx) {
  const ScriptInstance script(rdram, static_cast<addr_t>(ctx->r4));
  const int32_t first = guest::load<int32_t>(rdram, script.argPointer());
  const int32_t second = evt_resolve_int(rdram, script, guest::load<int32_t>(rdram, script.argPointer() + 4));
  walked().push_back({first, second});
  script.localWords(3) = 1;  // lost with the copy
  EXPECT_EQ(ctx->r5, 1u);
  ctx->r2 = kScriptDoneGoOn;
}

class ModelTreesTest : public ScriptApiTest {
 protected:
  void SetUp() override {
    ScriptApiTest::SetUp();
    walked().clear();
    zero(kModelList, 0x400);
    zero(kGroupTable, 16);
    for (addr_t i = 0; i < 0x400; i += 4)
      guest::store<uint32_t>(rdram, kIdMap + i, 0xFF000000);  // no model, depth 0
    data::current_model_list(rdram) = kModelList;
    data::current_model_id_map(rdram) = kIdMap;
    data::current_transform_groups(rdram) = kGroupTable;
    // Group 13 (depth 1) holds ids 10, 11, 12 (depth 2) at list slots 5, 6, 7 and group
    // 9 (depth 2, no model) holding id 8 at slot 3 (depth 3); id 7 (depth 1, slot 4)
    // ends the subtree; id 14 (slot 9) is the next sibling.
    map(13, kNoModel, 1);
    map(12, 7, 2);
    map(11, 6, 2);
    map(10, 5, 2);
    map(9, kNoModel, 2);
    map(8, 3, 3);
    map(7, 4, 1);
    map(14, 9, 1);
    for (const auto& [slot, id] : {std::pair{3, 8}, {4, 7}, {5, 10}, {6, 11}, {7, 12}, {9, 14}})
      add_model(slot, static_cast<uint16_t>(id));
    recomp::overlays::replace_function(mt::kTestNative, walked_native);
    recomp::overlays::replace_function(mt::assembly_make, recorder<mt::assembly_make>);
    recomp::overlays::replace_function(mt::assembly_enable, recorder<mt::assembly_enable>);
    recomp::overlays::replace_function(mt::assembly_disable, recorder<mt::assembly_disable>);
  }
  void map(int32_t id, uint8_t index, uint8_t depth) {
    const ModelIdMapEntry e(rdram, kIdMap + 4 * static_cast<addr_t>(id));
    e.model_index() = index;
    e.depth() = depth;
  }
  Model add_model(int32_t slot, uint16_t id) {
    const Model m(rdram, kModels + Model::kSize * static_cast<addr_t>(slot));
    zero(m.address(), Model::kSize);
    m.flags() = kModelInUse;
    m.id() = id;
    guest::store<uint32_t>(rdram, kModelList + 4 * static_cast<addr_t>(slot), m.address());
    return m;
  }
  Model model(int32_t slot) { return Model(rdram, kModels + Model::kSize * static_cast<addr_t>(slot)); }
  ModelAssembly add_group(int32_t slot, uint16_t id, uint8_t first, uint8_t last) {
    const ModelAssembly g(rdram, kGroups + ModelAssembly::kSize * static_cast<addr_t>(slot));
    zero(g.address(), ModelAssembly::kSize);
    g.flags() = kAssemblyInUse;
    g.id() = id;
    g.first_model() = first;
    g.last_model() = last;
    guest::store<uint32_t>(rdram, kGroupTable + 4 * static_cast<addr_t>(slot), g.address());
    return g;
  }
  ScriptInstance run(Bytecode& code) {
    code.op(op::ASSIGN, LW(9), 1).op(op::PAUSE_FRAMES, 99).end();
    const ScriptInstance script = start(code);
    frames(1);
    EXPECT_EQ(script.localWords(9), 1);
    return script;
  }
};

TEST_F(ModelTreesTest, TheWalkRunsTheNativeForEachModelOfTheSubtreeWithItsId) {
  struct Case {
    int32_t id;
    std::vector<int32_t> ids;  // in call order
  };
  // The subtree of 13 runs from the list index of id 8 (slot 3) to that of id 12 (slot 7).
  for (const Case& c : {Case{13, {8, 7, 10, 11, 12}}, Case{11, {11}}, Case{9, {8}}, Case{300, {}}}) {
    walked().clear();
    Bytecode code = bytecode(0x100 * static_cast<addr_t>(c.id));
    code.op(op::PAUSE_FRAMES, 99).end();
    const ScriptInstance script = start(code);
    guest::store<int32_t>(rdram, kBytecode + 0x3000, c.id);
    guest::store<int32_t>(rdram, kBytecode + 0x3004, LW(2));
    script.localWords(2) = 55;
    script.argPointer() = kBytecode + 0x3000;
    for_each_model_in_tree(rdram, mt::kTestNative, script);
    ASSERT_EQ(walked().size(), c.ids.size()) << c.id;
    for (size_t i = 0; i < c.ids.size(); ++i) {
      EXPECT_EQ(walked()[i].first, c.ids[i]) << c.id;
      EXPECT_EQ(walked()[i].second, 55);
    }
    EXPECT_EQ(guest::load<int32_t>(rdram, kBytecode + 0x3000), c.id);  // put back
    EXPECT_EQ(script.localWords(3), 0);
    terminate_script(rdram, script);
  }
  // A variable first argument: resolved for the walk, the reference itself put back.
  walked().clear();
  Bytecode code = bytecode();
  code.op(op::PAUSE_FRAMES, 99).end();
  const ScriptInstance script = start(code);
  script.localWords(0) = 11;
  guest::store<int32_t>(rdram, kBytecode + 0x3000, LW(0));
  script.argPointer() = kBytecode + 0x3000;
  for_each_model_in_tree(rdram, mt::kTestNative, script);
  ASSERT_EQ(walked().size(), 1u);
  EXPECT_EQ(walked()[0].first, 11);
  EXPECT_EQ(guest::load<int32_t>(rdram, kBytecode + 0x3000), LW(0));
}

TEST_F(ModelTreesTest, WithoutAGroupEachModelTakesTheSingleModelNative) {
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(mt::translate), 9, 1, 2, 3)
      .op(op::CALL_NATIVE, ADDR(mt::scale), 11, 2, 2, 2)
      .op(op::CALL_NATIVE, ADDR(mt::visible), 13, 0)
      .op(op::CALL_NATIVE, ADDR(mt::group_index), 13, LW(0));
  const ScriptInstance script = run(code);
  EXPECT_EQ(model(3).transform().m(3, 1), 2.0f);  // id 8 translated
  EXPECT_EQ(model(3).flags() & kModelUserTransform, kModelUserTransform);
  EXPECT_EQ(model(6).transform().m(0, 0), 2.0f);  // id 11 scaled
  EXPECT_EQ(model(5).flags() & kModelUserTransform, 0);
  for (const int32_t slot : {3, 4, 5, 6, 7})
    EXPECT_EQ(model(slot).flags() & kModelHidden, kModelHidden) << slot;
  EXPECT_EQ(model(9).flags() & kModelHidden, 0);  // the sibling
  EXPECT_EQ(script.localWords(0), -1);
}

TEST_F(ModelTreesTest, AGroupTakesTheStepOnItsMatrixAndHidesItsListRange) {
  const ModelAssembly group = add_group(2, 13, 5, 6);
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(mt::translate), 13, 1, 2, 3)
      .op(op::CALL_NATIVE, ADDR(mt::visible), 13, 0)
      .op(op::CALL_NATIVE, ADDR(mt::group_index), 13, LW(0))
      .op(op::CALL_NATIVE, ADDR(mt::create), 0x10007)
      .op(op::CALL_NATIVE, ADDR(mt::enable), 0x10013, 1)
      .op(op::CALL_NATIVE, ADDR(mt::enable), 13, 0);
  const ScriptInstance script = run(code);
  EXPECT_EQ(group.transform().m(3, 0), 1.0f);
  EXPECT_EQ(group.transform().m(3, 2), 3.0f);
  EXPECT_EQ(group.flags(), kAssemblyInUse | kAssemblyUserTransform | kAssemblyTransformChanged);
  for (const int32_t slot : {3, 4, 5, 6, 7})
    EXPECT_EQ(model(slot).flags(), slot == 5 || slot == 6 ? kModelInUse | kModelHidden : kModelInUse) << slot;
  EXPECT_EQ(script.localWords(0), 2);
  ASSERT_EQ(calls_to(mt::assembly_make).size(), 1u);
  EXPECT_EQ(calls_to(mt::assembly_make)[0].arg(0), 7);
  ASSERT_EQ(calls_to(mt::assembly_enable).size(), 1u);
  EXPECT_EQ(calls_to(mt::assembly_enable)[0].arg(0), 0x13);
  ASSERT_EQ(calls_to(mt::assembly_disable).size(), 1u);

  // With the group's transform set, the next step multiplies in front: a scale of 2
  // doubles the translation row; the flags stay.
  group.flags() = kAssemblyInUse | kAssemblyUserTransform;
  Bytecode more = bytecode(0x1000);
  more.op(op::CALL_NATIVE, ADDR(mt::scale), 13, 2, 2, 2).op(op::CALL_NATIVE, ADDR(mt::visible), 13, 1);
  run(more);
  EXPECT_EQ(group.transform().m(3, 0), 1.0f);  // S x M: the translation row is untouched
  EXPECT_EQ(group.transform().m(0, 0), 2.0f);
  EXPECT_EQ(group.flags(), kAssemblyInUse | kAssemblyUserTransform);
  EXPECT_EQ(model(5).flags(), kModelInUse);
  EXPECT_EQ(model(3).transform().m(0, 0), 0.0f);  // no member took a step of its own
}

}  // namespace
}  // namespace model_trees_test
}  // namespace game::testing

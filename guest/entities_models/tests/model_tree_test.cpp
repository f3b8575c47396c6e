// The model list and the tree build: post-order numbering, the id map, one model per
// drawn node with its matrix against a host matrix model, group models, effect
// replacements, id lookups, group flags, the two storage sets, extents and clones.

#include <gtest/gtest.h>

#include <vector>

#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "entities_models/model_colors.h"
#include "entities_models/models.h"
#include "entities_models_testing/model_tree_fixture.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"

namespace game {
namespace model_tree_test {
namespace {

using guest::addr_t;
using testing::Box;
using testing::HostMatrix;

// Base address handed to the fixture's TreeWriter. The tests also write scratch data at 0x80510000
// and 0x80520000, so a tree growing upward from here has 64 KiB before it would reach them.
constexpr addr_t kTree = 0x80500000;

struct SpawnCall {
  int32_t variant;
  float x, y, z, scale;
};
// The replacement below is a plain function that gets no fixture, so the log has to be reachable
// without one. It outlives a single test, which is why SetUp clears it.
std::vector<SpawnCall>& spawns() {
  static std::vector<SpawnCall> log;
  return log;
}
// Stands in for the game's effect spawner and only records its arguments. They follow the MIPS O32
// convention: the first four words arrive in r4 to r7, and the fifth sits on the stack at sp + 16,
// just past the 16 bytes kept for those registers. The coordinates come in integer registers
// because the first argument is an integer.
void spawn_stand_in(uint8_t* rdram, recomp_context* ctx) {
  // The low 32 bits of the register are the float's bit pattern, so they are copied rather than
  // converted: 0x3F800000 must read as 1.0 and not as 1065353216.
  const auto as_float = [](uint64_t r) {
    const auto bits = static_cast<uint32_t>(r);
    float f;
    static_assert(sizeof f == sizeof bits);
    __builtin_memcpy(&f, &bits, sizeof f);
    return f;
  };
  const auto sp = static_cast<addr_t>(ctx->r29);
  spawns().push_back({static_cast<int32_t>(ctx->r4), as_float(ctx->r5), as_float(ctx->r6), as_float(ctx->r7),
                      guest::load<float>(rdram, sp + 16)});
}

class ModelTreeTest : public guest::testing::GuestTest {
 protected:
  // The status record is installed before models_init, because that call picks the world or the
  // battle set by the in_battle flag. Both heaps are set up since one test initialises the battle
  // set too.
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);
    status = test_data::install_game_status(rdram);
    general_heap_init(rdram);
    battle_heap_init(rdram);
    testing::host_store_fixed(rdram, fixed_identity_matrix.address, testing::host_identity());
    recomp::overlays::replace_function(effects::spawn_effect_20.address, spawn_stand_in);
    spawns().clear();
    models_init(rdram);
  }

  // The two zeros stand where a texture archive's cartridge address and size would go, so these
  // trees are built without textures.
  void build(ModelNode root) { model_tree_init_transforms(rdram, root, 0, 0); }

  // Guest matrices are 16.16 fixed point. The tolerance of 1/4096 is 16 of their smallest steps,
  // which leaves room for rounding in a product but not for a wrong factor.
  static void expect_matrix(const HostMatrix& actual, const HostMatrix& expected, const char* what) {
    for (int i = 0; i < 16; ++i)
      EXPECT_NEAR(actual[i], expected[i], 1.0 / 4096) << what << " element " << i;
  }

  // Address 0 is only a placeholder; SetUp assigns the installed record before a test body runs.
  GameStatusRecord status{rdram, 0};
  testing::TreeWriter tree{rdram, kTree};
};

// root (matrix A) { g1 (matrix B) { a, b }, s3, g5 (type 5, matrix C) { c, d { e } } }
TEST_F(ModelTreeTest, TheTreeIsNumberedInPostOrderAndEachDrawnNodeGetsAModelWithItsAccumulatedMatrix) {
  const Box box{-10.5f, 0.0f, -3.0f, 10.5f, 20.0f, 4.0f};
  // The arguments are a uniform scale followed by a translation. The three matrices use different
  // scales, so a factor that is missing or applied twice shows up in the result.
  const HostMatrix a = testing::host_scale_translate(1.0, 10.0, 0.0, -4.0);
  const HostMatrix b = testing::host_scale_translate(2.0, 0.0, 5.0, 0.0);
  const HostMatrix c = testing::host_scale_translate(3.0, 1.0, 1.0, 1.0);
  const ModelNode sa = tree.shape({}, &box), sb = tree.shape({{kModelPropRenderMode, 0x11}}, &box);
  const ModelNode g1 = tree.group(1, {sa, sb}, &b);
  const ModelNode s3 = tree.shape({{kModelPropRenderMode, 7}, {kModelPropSpecial, 0x05}}, &box);
  const ModelNode sc = tree.shape(), se = tree.shape();
  const ModelNode gd = tree.group(1, {se});
  // Group info of 1 turns this type 5 group into a single model that stands for everything below
  // it. Its render mode is expected from property 0x77, the one place in the tree where 0x2D
  // occurs.
  const ModelNode g5 = tree.group(kModelNodeGroupModel, {sc, gd}, &c, {{kModelPropGroupInfo, 1}, {0x77, 0x2D}}, &box);
  const ModelNode root = tree.group(1, {g1, s3, g5}, &a);
  build(root);

  struct Expected {
    uint8_t model, depth;
  };
  // Indexed by post-order position: sa, sb, g1, s3, sc, se, gd, g5, root. 255 marks a position
  // without a model. Node se lies three levels below the root but is expected at depth 2, because
  // everything inside a group model is entered one level below that group.
  const Expected map[] = {{0, 2}, {1, 2}, {255, 1}, {2, 1}, {255, 2}, {255, 2}, {255, 2}, {3, 1}, {255, 0}};
  for (int32_t p = 0; p < 9; ++p) {
    EXPECT_EQ(model_id_map_entry(rdram, p).model_index(), map[p].model) << "position " << p;
    EXPECT_EQ(model_id_map_entry(rdram, p).depth(), map[p].depth) << "position " << p;
  }
  // The index ends one past the root's position, which is 8.
  EXPECT_EQ(data::model_tree_index(rdram), 9);
  EXPECT_EQ(guest::load<uint32_t>(rdram, data::current_model_tree_root(rdram)), root.address());

  struct ExpectedModel {
    ModelNode node;
    uint16_t id;
    int8_t render_mode;
    HostMatrix matrix;
    uint32_t parent_group;
  };
  // Rows are in slot order, and slots skip positions without a model, so s3 has id 3 but slot 2.
  // The child matrix goes first in the product: b moves the origin to (0, 5, 0), then a takes it
  // to (10, 5, -4). The group model carries only a, its parent's matrix; c does not appear in its
  // transform.
  const ExpectedModel models[] = {{sa, 0, 1, testing::host_multiply(b, a), g1.group_ptr()},
                                  {sb, 1, 0x11, testing::host_multiply(b, a), g1.group_ptr()},
                                  {s3, 3, 7, a, root.group_ptr()},
                                  {g5, 7, 0x2D, a, root.group_ptr()}};
  for (int32_t slot = 0; slot < 4; ++slot) {
    const Model model = model_lookup(rdram, slot);
    const ExpectedModel& e = models[slot];
    ASSERT_FALSE(model.is_null()) << "slot " << slot;
    EXPECT_EQ(model.node().address(), e.node.address()) << "slot " << slot;
    EXPECT_EQ(model.id(), e.id) << "slot " << slot;
    EXPECT_EQ(model.render_mode(), e.render_mode) << "slot " << slot;
    EXPECT_EQ(model.lights_ptr(), e.parent_group) << "slot " << slot;
    // The mask looks at two bits at once: the slot is in use, and the model is not marked as
    // lacking a matrix. Other flags are left out of the comparison.
    EXPECT_EQ(model.flags() & (kModelInUse | kModelNoMatrix), kModelInUse) << "slot " << slot;
    ASSERT_NE(model.fixed_transform(), 0u) << "slot " << slot;
    expect_matrix(testing::host_load_fixed(rdram, model.fixed_transform()), e.matrix, "own transform");
    expect_matrix(testing::host_load_fixed(rdram, model.stored_transform().address()), e.matrix, "stored");
  }
  EXPECT_TRUE(model_lookup(rdram, 4).is_null());

  // The centre is the box's, moved by the model's own transform; the extents truncate.
  const Model s3_model = model_lookup(rdram, 2);
  EXPECT_FLOAT_EQ(s3_model.center().x(), 0.0f + 10.0f);
  EXPECT_FLOAT_EQ(s3_model.center().y(), 10.0f);
  EXPECT_FLOAT_EQ(s3_model.center().z(), 0.5f - 4.0f);
  EXPECT_EQ(s3_model.texture_pan_unit(), 5);
  const ModelNodeProperty s3_box = model_node_find_property(rdram, s3, kModelPropBoundingBox);
  // Half the box's size per axis is kept in the aux fields of its first three entries: 10.5
  // becomes 10, 10 stays 10 and 3.5 becomes 3.
  EXPECT_EQ(s3_box.at(0).aux(), 10);
  EXPECT_EQ(s3_box.at(1).aux(), 10);
  EXPECT_EQ(s3_box.at(2).aux(), 3);
  EXPECT_EQ(s3_model.flags() & kModelSmall, 0) << "a model with its own transform is never small";

  // Lookups by id and the flags of a subtree.
  EXPECT_EQ(model_index_for_id(rdram, 7), 3);
  EXPECT_EQ(model_index_for_id(rdram, 3), 2);
  // Slot 0 doubles as the answer for an id without a model, although it is also the real slot of
  // sa.
  EXPECT_EQ(model_index_for_id(rdram, 5), 0) << "a node inside a group model has no model";
  // The last argument picks the operation: 0 sets the flags inside the subtree, 1 clears them
  // inside it, 2 sets them on every model outside it and 3 clears them outside it. The calls build
  // on each other, so each expected list depends on the one before.
  model_group_set_flags(rdram, 2, kModelHidden, 0);
  const auto hidden = [&] {
    std::vector<int32_t> out;
    for (int32_t slot = 0; slot < 4; ++slot)
      out.push_back((model_lookup(rdram, slot).flags() & kModelHidden) != 0 ? 1 : 0);
    return out;
  };
  EXPECT_EQ(hidden(), (std::vector<int32_t>{1, 1, 0, 0}));
  model_group_set_flags(rdram, 8, kModelHidden, 1);
  EXPECT_EQ(hidden(), (std::vector<int32_t>{0, 0, 0, 0}));
  model_group_set_flags(rdram, 3, kModelHidden, 2);
  EXPECT_EQ(hidden(), (std::vector<int32_t>{1, 1, 0, 1}));
  model_group_set_flags(rdram, 7, kModelHidden, 3);
  EXPECT_EQ(hidden(), (std::vector<int32_t>{0, 0, 0, 1}));
}

TEST_F(ModelTreeTest, AnIdentityTransformIsNoTransformAndSmallUntransformedBoxesAreFlagged) {
  // The two widths sit on either side of the limit: 99.5 still counts as small, 100 no longer
  // does.
  const Box small{0.0f, 0.0f, 0.0f, 99.5f, 10.0f, 10.0f}, wide{0.0f, 0.0f, 0.0f, 100.0f, 10.0f, 10.0f};
  const HostMatrix identity = testing::host_identity();
  const ModelNode a = tree.shape({}, &small), b = tree.shape({}, &wide);
  build(tree.group(1, {a, b}, &identity));
  for (int32_t slot = 0; slot < 2; ++slot) {
    const Model model = model_lookup(rdram, slot);
    // An identity matrix leaves the model without a transform of its own and sets the no-matrix
    // flag, yet the stored transform must still hold a usable identity.
    EXPECT_EQ(model.fixed_transform(), 0u);
    EXPECT_NE(model.flags() & kModelNoMatrix, 0);
    expect_matrix(testing::host_load_fixed(rdram, model.stored_transform().address()), identity, "stored");
  }
  EXPECT_NE(model_lookup(rdram, 0).flags() & kModelSmall, 0);
  EXPECT_EQ(model_lookup(rdram, 1).flags() & kModelSmall, 0);
}

TEST_F(ModelTreeTest, ANodeWithAnEffectByteAndABoxBecomesAnEffectAndNoModel) {
  const Box box{-4.0f, 2.0f, 6.0f, 8.0f, 9.0f, 10.0f};
  // Both nodes carry a special byte with the same upper digit, but only this one has a box to
  // place an effect with. The other stays an ordinary model.
  const ModelNode effect = tree.shape({{kModelPropSpecial, 0x31}}, &box);
  const ModelNode no_box = tree.shape({{kModelPropSpecial, 0x34}});
  build(tree.group(1, {effect, no_box}));
  ASSERT_EQ(spawns().size(), 1u);
  // The effect stands at the middle of the box in x and z and at its bottom in y: (-4 + 8) / 2 =
  // 2, the lower edge 2, and (6 + 10) / 2 = 8.
  EXPECT_EQ(spawns()[0].variant, 2);
  EXPECT_FLOAT_EQ(spawns()[0].x, 2.0f);
  EXPECT_FLOAT_EQ(spawns()[0].y, 2.0f);
  EXPECT_FLOAT_EQ(spawns()[0].z, 8.0f);
  EXPECT_FLOAT_EQ(spawns()[0].scale, 1.0f);
  // The effect still uses up position 0 in the map but takes no slot, so the next node has id 1
  // and slot 0.
  EXPECT_EQ(model_id_map_entry(rdram, 0).model_index(), kNoModel);
  const Model model = model_lookup(rdram, 0);
  ASSERT_FALSE(model.is_null());
  EXPECT_EQ(model.node().address(), no_box.address());
  EXPECT_EQ(model.texture_pan_unit(), 4);
  EXPECT_EQ(model_id_map_entry(rdram, 1).model_index(), 0);
  EXPECT_TRUE(model_lookup(rdram, 1).is_null());
}

TEST_F(ModelTreeTest, ATypeFiveGroupWithoutGroupInfoIsWalkedLikeAnyGroup) {
  const ModelNode a = tree.shape(), b = tree.shape();
  const ModelNode g = tree.group(kModelNodeGroupModel, {a, b}, nullptr, {{kModelPropGroupInfo, 0}});
  build(g);
  EXPECT_EQ(model_lookup(rdram, 0).node().address(), a.address());
  EXPECT_EQ(model_lookup(rdram, 1).node().address(), b.address());
  EXPECT_EQ(model_id_map_entry(rdram, 2).model_index(), kNoModel);
  // The count leaves out the node itself: two for the group, none for a shape, and three once
  // another group is wrapped around g.
  EXPECT_EQ(model_tree_count_descendants(rdram, g), 2);
  EXPECT_EQ(model_tree_count_descendants(rdram, a), 0);
  EXPECT_EQ(model_tree_count_descendants(rdram, tree.group(1, {g})), 3);
}

TEST_F(ModelTreeTest, TheBattleSetLeavesTheWorldSetAndSelectingGivesItBack) {
  build(tree.group(1, {tree.shape(), tree.shape()}));
  set_model_blend_color(rdram, 1, 2, 3, 4);
  const addr_t world_list = data::current_model_list(rdram);
  const addr_t world_model = model_lookup(rdram, 1).address();
  status.in_battle() = 1;
  // With in_battle set, this initialises the battle lists and leaves the world's models where they
  // are.
  models_init(rdram);
  EXPECT_NE(data::current_model_list(rdram), world_list);
  EXPECT_TRUE(model_lookup(rdram, 1).is_null());
  EXPECT_EQ(data::model_blend_amount(rdram), 4) << "a battle keeps the blend colour";
  const FogSettings fog = fog_settings(rdram);
  EXPECT_EQ(
      (std::vector<int32_t>{fog.enabled(), fog.red(), fog.green(), fog.blue(), fog.alpha(), fog.near(), fog.far()}),
      (std::vector<int32_t>{0, 10, 10, 10, 0, 950, 1000}));
  // The first and last of 512 positions stand for the whole map being reset.
  for (int32_t p : {0, 511}) {
    EXPECT_EQ(model_id_map_entry(rdram, p).model_index(), kNoModel);
    EXPECT_EQ(model_id_map_entry(rdram, p).depth(), 0);
  }
  status.in_battle() = 0;
  // Selecting only switches back to the world lists. Calling models_init here instead would empty
  // them, as the end of this test shows.
  models_select_lists(rdram);
  EXPECT_EQ(data::current_model_list(rdram), world_list);
  EXPECT_EQ(model_lookup(rdram, 1).address(), world_model);
  EXPECT_EQ(model_id_map_entry(rdram, 1).model_index(), 1);
  models_init(rdram);
  EXPECT_EQ(data::model_blend_amount(rdram), 0) << "the world's init clears the blend colour";
  EXPECT_TRUE(model_lookup(rdram, 1).is_null());
}

TEST_F(ModelTreeTest, ExtentsCentreAndSizeAndClones) {
  const Box box{-3.0f, 0.0f, -10.5f, 4.0f, 7.0f, 10.5f};
  const ModelNode boxed = tree.shape({}, &box), bare = tree.shape();
  build(tree.group(1, {boxed, bare}));
  // The build has already filled in the extents, so the value is wiped to prove that the next call
  // computes it again: half of 7 is 3.5, truncated to 3.
  model_node_find_property(rdram, boxed, kModelPropBoundingBox).aux() = 0;
  models_init_bounding_extents(rdram);
  EXPECT_EQ(model_node_find_property(rdram, boxed, kModelPropBoundingBox).aux(), 3);
  EXPECT_NE(model_lookup(rdram, 1).flags() & kModelTransformChanged, 0);

  const addr_t out = 0x80510000;
  model_bounds_center_size(rdram, 0, out, out + 4, out + 8, out + 12, out + 16, out + 20);
  // Centre first, then half sizes. The centre keeps its fractions, while the half sizes 3.5, 3.5
  // and 10.5 come back truncated.
  const float expected[] = {0.5f, 3.5f, 0.0f, 3.0f, 3.0f, 10.0f};
  for (uint32_t i = 0; i < 6; ++i)
    EXPECT_FLOAT_EQ(guest::load<float>(rdram, out + 4 * i), expected[i]) << i;
  model_bounds_center_size(rdram, 1, out, out + 4, out + 8, out + 12, out + 16, out + 20);
  // Without a box only the three sizes are checked, and they must be zero.
  for (uint32_t i = 3; i < 6; ++i)
    EXPECT_FLOAT_EQ(guest::load<float>(rdram, out + 4 * i), 0.0f);

  // The copy takes the lowest free slot and is found by its new id through the search.
  guest::store<uint32_t>(rdram, data::current_model_list(rdram) + 4 * 5, model_lookup(rdram, 1).address());
  // Slots 0, 1 and 5 are taken at this point, so the copy must land in the gap at 2 and not behind
  // the highest used slot.
  clone_model(rdram, 0, 300);
  const Model copy = model_lookup(rdram, 2);
  ASSERT_FALSE(copy.is_null());
  EXPECT_EQ(copy.id(), 300);
  EXPECT_EQ(copy.node().address(), boxed.address());
  EXPECT_EQ(model_index_for_id(rdram, 300), 2);

  const addr_t source = 0x80520000, destination = 0x80521000;
  // Source bytes run from 1 to 48, so none equals the cleared destination and each shows its own
  // offset.
  for (uint32_t i = 0; i < 48; ++i) {
    guest::store<uint8_t>(rdram, source + i, static_cast<uint8_t>(i + 1));
    guest::store<uint8_t>(rdram, destination + i, 0);
  }
  copy_vertex_block(rdram, source, 0, destination);
  EXPECT_EQ(guest::load<uint8_t>(rdram, destination), 0);
  // A vertex is 16 bytes, so two of them cover bytes 0 to 31. Byte 31 holds 32, and byte 32 must
  // stay untouched.
  copy_vertex_block(rdram, source, 2, destination);
  EXPECT_EQ(guest::load<uint8_t>(rdram, destination + 31), 32);
  EXPECT_EQ(guest::load<uint8_t>(rdram, destination + 32), 0);
}

TEST_F(ModelTreeTest, RenderSettingsFollowTheCurrentSetAndTintModesTheSubtree) {
  // root { g { a, b }, c }: a and b in slots 0 and 1, c in slot 2.
  const ModelNode g = tree.group(1, {tree.shape(), tree.shape()});
  build(tree.group(1, {g, tree.shape()}));
  for (int32_t i = 0; i < 3; ++i)
    model_lookup(rdram, i).selectors() = 0x35;
  // The selector byte holds two modes, the first argument in the low digit and the second in the
  // high one, and -1 keeps a digit. Here 0x35 becomes 0x25 inside the group.
  model_group_set_tint_modes(rdram, 2, -1, 2, 0);
  EXPECT_EQ((std::vector<int>{model_lookup(rdram, 0).selectors(), model_lookup(rdram, 1).selectors(),
                              model_lookup(rdram, 2).selectors()}),
            (std::vector<int>{0x25, 0x25, 0x35}));
  model_group_set_tint_modes(rdram, 2, 4, -1, 1);
  EXPECT_EQ(model_lookup(rdram, 2).selectors(), 0x34) << "others: every model outside the group";
  EXPECT_EQ(model_lookup(rdram, 0).selectors(), 0x25);
  model_group_set_tint_modes(rdram, 3, 1, 1, 0);
  EXPECT_EQ(model_lookup(rdram, 2).selectors(), 0x11) << "a single model";

  // The fog setters act on the current set's record only.
  const addr_t out = 0x80510000;
  fog_distances_set(rdram, 950, 1000);
  status.in_battle() = 1;
  models_select_lists(rdram);
  // These values and the switch go to the battle record. Back in the world set, the distances must
  // still be 950 and 1000 and the fog still off.
  fog_distances_set(rdram, 10, 20);
  fog_switch_on(rdram);
  fog_distances_read(rdram, out, out + 4);
  EXPECT_EQ(guest::load<int32_t>(rdram, out), 10);
  status.in_battle() = 0;
  models_select_lists(rdram);
  fog_distances_read(rdram, out, out + 4);
  EXPECT_EQ(guest::load<int32_t>(rdram, out), 950);
  EXPECT_EQ(guest::load<int32_t>(rdram, out + 4), 1000);
  EXPECT_EQ(fog_active(rdram), 0);

  set_model_tint_color_b(rdram, 1, 2, 3, 4, 5, 6);
  // Six single bytes are written to consecutive addresses, so a wider store would spoil a
  // neighbour.
  get_model_tint_color_b(rdram, out, out + 1, out + 2, out + 3, out + 4, out + 5);
  for (uint32_t i = 0; i < 6; ++i)
    EXPECT_EQ(guest::load<uint8_t>(rdram, out + i), i + 1);
}

}  // namespace
}  // namespace model_tree_test
}  // namespace game

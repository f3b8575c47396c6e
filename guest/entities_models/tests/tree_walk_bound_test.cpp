// Walks over trees that the guest's data builds: a tree that holds itself (or a chain
// longer than any tree the game has) ends each walk at the walk's most nodes with a
// warning, where it ended the process on the host stack or paused for good on a full
// model list; a tree of the most nodes the game's records hold is walked whole.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "data/entities_models.h"
#include "entities_models/animators.h"
#include "entities_models/model_textures.h"
#include "entities_models/models.h"
#include "entities_models_testing/model_tree_fixture.h"
#include "game_data/game_status.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"

namespace game {
namespace tree_walk_bound_test {
namespace {

using guest::addr_t;

constexpr addr_t kTree = 0x80500000;
constexpr int32_t kGroup = 1;
const std::string kModelTreeWarning =
    "[WARN] A walk over a model tree met more than 512 nodes (a chain too deep or a tree that holds itself): it ends "
    "there\n";

class TreeWalkBoundTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);
    status = test_data::install_game_status(rdram);
    general_heap_init(rdram);
    battle_heap_init(rdram);
    testing::host_store_fixed(rdram, fixed_identity_matrix.address, testing::host_identity());
    models_init(rdram);
    animators_init(rdram);
  }

  // A group whose children are `children` and, last, the group itself.
  ModelNode group_holding_itself(std::vector<ModelNode> children) {
    children.push_back(ModelNode(rdram, 0));
    const ModelNode g = tree.group(kGroup, children);
    guest::store<uint32_t>(rdram, g.group().children() + 4u * static_cast<uint32_t>(children.size() - 1), g.address());
    return g;
  }

  // A chain of `nodes` nodes: groups of one child each, down to one shape.
  ModelNode chain(int32_t nodes) {
    ModelNode node = tree.shape();
    for (int32_t i = 1; i < nodes; ++i)
      node = tree.group(kGroup, {node});
    return node;
  }

  int32_t models() {
    int32_t n = 0;
    for (int32_t i = 0; i < kModelSlots; ++i)
      n += model_lookup(rdram, i).is_null() ? 0 : 1;
    return n;
  }

  // The walk runs in a child, whose end and standard error the test reads.
  platform::testing::ChildResult in_child(const std::function<void()>& walk) {
    return platform::testing::run_in_child(walk, std::chrono::seconds(60));
  }

  GameStatusRecord status{rdram, 0};
  testing::TreeWriter tree{rdram, kTree};
};

TEST_F(TreeWalkBoundTest, EveryModelTreeWalkEndsOnATreeThatHoldsItself) {
  const ModelNode loop = group_holding_itself({});
  const struct {
    const char* name;
    std::function<void()> walk;
  } walks[] = {
      {"the build", [&] { model_tree_init_transforms(rdram, loop, 0, 0); }},
      {"the count of descendants", [&] { EXPECT_GT(model_tree_count_descendants(rdram, loop), 0); }},
      {"the search",
       [&] {
         data::model_tree_index(rdram) = 0;
         data::tree_search_found(rdram) = 0;
         data::tree_search_target(rdram) = 0xFFFF;
         model_tree_find_node(rdram, loop);
         EXPECT_EQ(data::tree_search_found(rdram), 0u);
       }},
      {"the texture load", [&] { texture_archive_load_for_tree(rdram, loop, 0x1000, 0x100); }},
      {"the subtree drawing",
       [&] {
         guest::Frame frame(rdram);
         const Model group = frame.alloc<Model>();
         group.node_ptr() = loop.address();
         data::model_tree_index(rdram) = 0;
         appendGfx_model_subtree(rdram, group);
       }},
      {"the assembly drawing", [&] { model_assembly_draw_node(rdram, loop); }},
  };
  for (const auto& w : walks) {
    const platform::testing::ChildResult child = in_child(w.walk);
    EXPECT_EQ(child.exit_code, 0) << w.name << ": signal " << child.signal << "\n" << child.err;
    EXPECT_EQ(child.err, kModelTreeWarning) << w.name;
  }
}

// A tree that holds itself beside two shapes: a walk of 512 nodes meets 341 shapes; the
// model list takes the first 256 and refuses the 85 later ones, where it paused for
// good, and the build still ends at its bound. The build warns once with their count (a
// warning each was 85 lines for one map); a model refused outside a build warns alone.
TEST_F(TreeWalkBoundTest, TheBuildOfATreeThatHoldsItselfRefusesModelsPastAFullList) {
  const ModelNode loop = group_holding_itself({tree.shape(), tree.shape()});
  const platform::testing::ChildResult child = in_child([&] {
    model_tree_init_transforms(rdram, loop, 0, 0);
    EXPECT_EQ(models(), kModelSlots);
    EXPECT_EQ(data::model_tree_index(rdram), 512);  // every node met is numbered
    // Each level's two shapes are numbered before the levels below it: shape n (from 1)
    // is position n - 1, so the last slot holds shape 256 and shape 257 has no model.
    EXPECT_EQ(model_lookup(rdram, kModelSlots - 1).id(), kModelSlots - 1);
    EXPECT_EQ(model_id_map_entry(rdram, kModelSlots - 2).model_index(), kModelSlots - 2);
    EXPECT_EQ(model_id_map_entry(rdram, kModelSlots).model_index(), kNoModel);
    guest::Frame frame(rdram);
    const ModelCreateInfo info = frame.alloc<ModelCreateInfo>();
    info.node_ptr() = tree.shape().address();
    data::model_tree_index(rdram) = 7;
    model_create(rdram, info, 0);
  });
  EXPECT_EQ(child.exit_code, 0) << "signal " << child.signal << "\n" << child.err;
  EXPECT_EQ(child.err, kModelTreeWarning +
                           "[WARN] The model list's 256 slots are full: 85 models of the map's tree are not made, the "
                           "first at tree position 256\n"
                           "[WARN] The model list's 256 slots are full: the model of tree position 7 is not made\n");
}

// The bound keeps every tree of the 512 nodes the id map numbers: a chain of 512 nodes is
// built whole and quietly, and only the 513th node of a longer one is refused.
TEST_F(TreeWalkBoundTest, AChainOf512NodesIsBuiltWholeAndALongerOneEndsAtItsBound) {
  for (const int32_t nodes : {512, 513, 100000}) {
    SCOPED_TRACE(nodes);
    const ModelNode root = chain(nodes);
    const platform::testing::ChildResult child = in_child([&] {
      model_tree_init_transforms(rdram, root, 0, 0);
      EXPECT_EQ(models(), nodes == 512 ? 1 : 0);  // the shape at the bottom
      EXPECT_EQ(data::model_tree_index(rdram), 512);
      EXPECT_EQ(model_tree_count_descendants(rdram, root), nodes == 512 ? 511 : 512);
    });
    EXPECT_EQ(child.exit_code, 0) << "signal " << child.signal << "\n" << child.err;
    EXPECT_EQ(child.err, nodes == 512 ? "" : kModelTreeWarning + kModelTreeWarning);
    tree = testing::TreeWriter(rdram, kTree);
  }
}

// Well-formed trees past 256 nodes build every model and count every node: groups of one
// shape each under one root, and a root whose 512 nodes give the list its 256 models.
TEST_F(TreeWalkBoundTest, TreesOfUpTo512NodesBuildEveryModel) {
  const struct {
    int32_t groups;        // one-shape groups under the root
    int32_t loose_shapes;  // shapes under the root itself
  } trees[] = {{150, 0}, {255, 1}};
  for (const auto& t : trees) {
    SCOPED_TRACE(t.groups);
    std::vector<ModelNode> children;
    for (int32_t i = 0; i < t.groups; ++i)
      children.push_back(tree.group(kGroup, {tree.shape()}));
    for (int32_t i = 0; i < t.loose_shapes; ++i)
      children.push_back(tree.shape());
    const ModelNode root = tree.group(kGroup, children);
    const int32_t nodes = 1 + 2 * t.groups + t.loose_shapes;
    const platform::testing::ChildResult child = in_child([&] {
      model_tree_init_transforms(rdram, root, 0, 0);
      EXPECT_EQ(models(), t.groups + t.loose_shapes);
      EXPECT_EQ(data::model_tree_index(rdram), nodes);
      EXPECT_EQ(model_tree_count_descendants(rdram, root), nodes - 1);
      // Each group's shape is the model of the position just below the group's.
      for (int32_t g = 0; g < t.groups; ++g) {
        EXPECT_EQ(model_id_map_entry(rdram, 2 * g).model_index(), g) << "group " << g;
        EXPECT_EQ(model_id_map_entry(rdram, 2 * g + 1).model_index(), kNoModel) << "group " << g;
      }
    });
    EXPECT_EQ(child.exit_code, 0) << "signal " << child.signal << "\n" << child.err;
    EXPECT_EQ(child.err, "");
    tree = testing::TreeWriter(rdram, kTree);
  }
}

// A static animator tree whose node is its own child gives the animator a chain of as
// many nodes as its byte ids number; that chain closed into a ring ends the searches,
// the transforms and the deletion of the animator's tree.
TEST_F(TreeWalkBoundTest, AnimatorTreesThatHoldThemselvesEndEveryWalk) {
  for (uint32_t i = 0; i < 4; ++i)
    guest::store<double>(rdram, data::kStaticTreeAngleScale + 8 * i, 1.0);
  const addr_t list = 0x80546000;
  const StaticAnimatorNode node(rdram, 0x80545000);
  for (uint32_t b = 0; b < StaticAnimatorNode::kSize; b += 4)
    guest::store<uint32_t>(rdram, node.address() + b, 0);
  node.child() = node.address();
  guest::store<uint32_t>(rdram, list, node.address());
  const platform::testing::ChildResult child = in_child([&] {
    const int32_t id = create_model_animator(rdram, 0);
    animator_load_static_tree(rdram, id, list);
    const ModelAnimator animator = animator_lookup(rdram, id);
    ASSERT_EQ(animator.node_count(), kAnimatorNodeIds);
    const AnimatorNode root = animator.root();
    const AnimatorNode last = animator_find_node(rdram, root, kAnimatorNodeIds);
    ASSERT_FALSE(last.is_null());
    EXPECT_TRUE(last.child(0) == 0);
    last.child(0) = root.address();
    EXPECT_TRUE(animator_find_node(rdram, root, 0).is_null());
    EXPECT_TRUE(animator_find_node_by_key(rdram, root, 0x7777).is_null());
    update_model_animator_transforms(rdram, animator, 0);
    clear_model_animator_nodes(rdram, animator);
    EXPECT_TRUE(animator.root().is_null());
  });
  EXPECT_EQ(child.exit_code, 0) << "signal " << child.signal << "\n" << child.err;
  // One warning from each kind of walk: the load, the two searches, the transforms and
  // the deletion.
  const std::string tail = " met more than 255 nodes (a chain too deep or a tree that holds itself): it ends there\n";
  const std::string ring = "[WARN] A walk over a tree of animator nodes" + tail;
  EXPECT_EQ(child.err, "[WARN] A walk over a static tree of animator nodes" + tail + ring + ring + ring + ring);
}

}  // namespace
}  // namespace tree_walk_bound_test
}  // namespace game

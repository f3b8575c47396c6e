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
    "[WARN] A walk over a model tree met more than 256 nodes (a chain too deep or a tree that holds itself): it ends "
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

// A tree that holds itself beside a shape: a model on every level until the walk's
// bound, never more than the model list holds.
TEST_F(TreeWalkBoundTest, TheBuildOfATreeThatHoldsItselfStopsBeforeTheModelListIsFull) {
  const ModelNode loop = group_holding_itself({tree.shape()});
  const platform::testing::ChildResult child = in_child([&] {
    model_tree_init_transforms(rdram, loop, 0, 0);
    EXPECT_EQ(models(), 128);  // 256 nodes met: 128 shapes, 128 groups
    EXPECT_EQ(data::model_tree_index(rdram), 256);
  });
  EXPECT_EQ(child.exit_code, 0) << "signal " << child.signal << "\n" << child.err;
  EXPECT_EQ(child.err, kModelTreeWarning);
}

// The bound keeps every tree the game's 256 ids number: a chain of 256 nodes is built
// whole and quietly, and only the 257th node of a longer one is refused.
TEST_F(TreeWalkBoundTest, AChainOf256NodesIsBuiltWholeAndALongerOneEndsAtItsBound) {
  for (const int32_t nodes : {256, 257, 100000}) {
    SCOPED_TRACE(nodes);
    const ModelNode root = chain(nodes);
    const platform::testing::ChildResult child = in_child([&] {
      model_tree_init_transforms(rdram, root, 0, 0);
      EXPECT_EQ(models(), nodes == 256 ? 1 : 0);  // the shape at the bottom
      EXPECT_EQ(data::model_tree_index(rdram), 256);
      EXPECT_EQ(model_tree_count_descendants(rdram, root), nodes == 256 ? 255 : 256);
    });
    EXPECT_EQ(child.exit_code, 0) << "signal " << child.signal << "\n" << child.err;
    EXPECT_EQ(child.err, nodes == 256 ? "" : kModelTreeWarning + kModelTreeWarning);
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

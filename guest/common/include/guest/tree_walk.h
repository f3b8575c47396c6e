#pragma once

// Walks over trees that guest records build (models, animator nodes, windows) recurse on
// the host stack, so a tree the guest's data makes deeper than the host stack, or one
// that holds itself, would end the process or never end. Each walk has its most nodes:
// what the records of the game's trees have room for (a model tree's 512 nodes, an
// animator's byte-sized node ids, the windows). Each level of the walk holds a
// TreeWalkNode, which refuses the node once the walk has met more than that many, with
// one warning for the walk on this thread:
//
//   thread_local guest::TreeWalk model_tree_walk{"model tree", 512};
//   const guest::TreeWalkNode visit(model_tree_walk);
//   if (visit.refused())
//     return;
//
// A walk's depth is never more than the nodes it has met, so the count bounds both.

#include <cstdint>

namespace guest {

struct TreeWalk {
  const char* name;
  int32_t most_nodes;
  int32_t depth = 0;  // levels entered and not yet left
  int32_t nodes = 0;  // nodes met since the walk's outermost level was entered
  bool warned = false;
};

class TreeWalkNode {
 public:
  explicit TreeWalkNode(TreeWalk& walk);
  ~TreeWalkNode() { --walk_.depth; }
  TreeWalkNode(const TreeWalkNode&) = delete;
  TreeWalkNode& operator=(const TreeWalkNode&) = delete;

  bool refused() const { return refused_; }

 private:
  TreeWalk& walk_;
  bool refused_;
};

}  // namespace guest

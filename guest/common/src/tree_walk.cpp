#include "guest/tree_walk.h"

#include <cstdio>

namespace guest {

TreeWalkNode::TreeWalkNode(TreeWalk& walk) : walk_(walk) {
  if (walk_.depth == 0)
    walk_.nodes = 0;
  ++walk_.depth;
  // Refused nodes are still counted, so that every later one of the walk is refused too.
  if (walk_.nodes <= walk_.most_nodes)
    ++walk_.nodes;
  refused_ = walk_.nodes > walk_.most_nodes;
  if (refused_ && !walk_.warned) {
    walk_.warned = true;
    std::fprintf(stderr,
                 "[WARN] A walk over a %s met more than %d nodes (a chain too deep or a tree that holds itself): it "
                 "ends there\n",
                 walk_.name, walk_.most_nodes);
  }
}

}  // namespace guest

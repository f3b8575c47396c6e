// The regions of a module's blocks: the blocks each block dominates over the references
// between blocks, which go with it once nothing names it.
#include <algorithm>
#include <utility>
#include <vector>

#include "spirv_opcodes.h"
#include "vyre/shaders/spirv_program.h"

namespace Vyre {

using namespace spirv;

namespace {

// Whether every label starts a block, and every branch and merge stands in one and names
// a block's label: only then do the references between blocks say what reaches them.
bool blocksAreWhole(const SpirvProgram& p) {
  if (std::any_of(p.successors.begin(), p.successors.end(),
                  [](uint32_t s) { return (s & SpirvProgram::kLabelSuccessor) != 0; })) {
    return false;
  }
  for (uint32_t i = 0; i < p.instructions.size(); i++) {
    const uint32_t op = opcodeOf(p.instructionWords(i)[0]);
    const bool names =
        op == OpBranch || op == OpBranchConditional || op == OpSwitch || op == OpSelectionMerge || op == OpLoopMerge;
    if ((op == OpLabel && p.blockStartedBy(i) == kNone) || (names && p.blockOf[i] == kNone)) {
      return false;
    }
  }
  return true;
}

// The blocks block b names, from its merges and branches.
std::pair<std::vector<uint32_t>::const_iterator, std::vector<uint32_t>::const_iterator> successorsOf(
    const SpirvProgram& p, uint32_t b) {
  return {p.successors.begin() + p.blocks[b].successorsStart, p.successors.begin() + p.blocks[b + 1].successorsStart};
}

// A list per block, those of block b from start[b] to start[b + 1].
struct BlockLists {
  std::vector<uint32_t> start, entries;
};

// The references between blocks turned round: the blocks that name each block.
BlockLists predecessorsOf(const SpirvProgram& p, uint32_t count) {
  BlockLists lists{std::vector<uint32_t>(count + 1, 0), std::vector<uint32_t>(p.successors.size())};
  for (uint32_t s : p.successors)
    lists.start[s + 1]++;
  for (uint32_t b = 0; b < count; b++)
    lists.start[b + 1] += lists.start[b];
  std::vector<uint32_t> fill(lists.start.begin(), lists.start.end() - 1);
  for (uint32_t b = 0; b < count; b++) {
    for (auto [s, end] = successorsOf(p, b); s != end; ++s)
      lists.entries[fill[*s]++] = b;
  }
  return lists;
}

// The blocks in an order where each follows all that name it (Kahn's); a block on a
// cycle or after one is left out: it has no dominator, lies in no region and has none.
std::vector<uint32_t> sortedBlocks(const SpirvProgram& p, uint32_t count) {
  std::vector<uint32_t> remaining(count, 0), sorted, stack;
  for (uint32_t s : p.successors)
    remaining[s]++;
  for (uint32_t b = count; b-- > 0;) {
    if (remaining[b] == 0)
      stack.push_back(b);
  }
  while (!stack.empty()) {
    const uint32_t b = stack.back();
    stack.pop_back();
    sorted.push_back(b);
    for (auto [s, end] = successorsOf(p, b); s != end; ++s) {
      if (--remaining[*s] == 0)
        stack.push_back(*s);
    }
  }
  return sorted;
}

// Immediate dominators: the nearest block all the block's predecessors pass through,
// with the blocks nothing names below one root above them all (kNone).
std::vector<uint32_t> immediateDominators(const std::vector<uint32_t>& sorted, const BlockLists& predecessors,
                                          uint32_t count) {
  std::vector<uint32_t> dominators(count, kNone), depth(count, 0);
  for (uint32_t b : sorted) {
    uint32_t dominator = kNone;
    bool first = true;
    for (uint32_t k = predecessors.start[b]; k < predecessors.start[b + 1]; k++) {
      uint32_t other = predecessors.entries[k];
      if (first) {
        dominator = other;
        first = false;
        continue;
      }
      // Up the deeper one until they meet (kNone stands for the root, at depth 0).
      while (dominator != other) {
        const uint32_t dominatorDepth = dominator == kNone ? 0 : depth[dominator];
        const uint32_t otherDepth = other == kNone ? 0 : depth[other];
        if (dominatorDepth >= otherDepth)
          dominator = dominators[dominator];
        else
          other = dominators[other];
      }
    }
    dominators[b] = dominator;
    depth[b] = dominator == kNone ? 1 : depth[dominator] + 1;
  }
  return dominators;
}

// Bottom up (a block comes after its dominator in the order): the lowest and highest
// block of each subtree and its size, which say whether its blocks are a run.
struct Subtrees {
  std::vector<uint32_t> lowest, highest, size;
};
Subtrees subtreesOf(const std::vector<uint32_t>& sorted, const std::vector<uint32_t>& dominators, uint32_t count) {
  Subtrees t{std::vector<uint32_t>(count), std::vector<uint32_t>(count), std::vector<uint32_t>(count, 1)};
  for (uint32_t b = 0; b < count; b++)
    t.lowest[b] = t.highest[b] = b;
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
    if (const uint32_t d = dominators[*it]; d != kNone) {
      t.lowest[d] = std::min(t.lowest[d], t.lowest[*it]);
      t.highest[d] = std::max(t.highest[d], t.highest[*it]);
      t.size[d] += t.size[*it];
    }
  }
  return t;
}

// The first block of the run of blocks standing one after the other in the module
// that each block ends: the blocks of a region must be one such run.
std::vector<uint32_t> runStarts(const SpirvProgram& p, uint32_t count) {
  std::vector<uint32_t> runStart(count, 0);
  for (uint32_t k = 1; k < count; k++)
    runStart[k] = p.blocks[k].first == p.blocks[k - 1].last + 1 ? runStart[k - 1] : k;
  return runStart;
}

// The blocks each block immediately dominates.
BlockLists childrenOf(const std::vector<uint32_t>& sorted, const std::vector<uint32_t>& dominators, uint32_t count) {
  BlockLists lists{std::vector<uint32_t>(count + 1, 0), std::vector<uint32_t>(sorted.size())};
  for (uint32_t b : sorted) {
    if (dominators[b] != kNone)
      lists.start[dominators[b] + 1]++;
  }
  for (uint32_t b = 0; b < count; b++)
    lists.start[b + 1] += lists.start[b];
  std::vector<uint32_t> fill(lists.start.begin(), lists.start.end() - 1);
  for (uint32_t b : sorted) {
    if (dominators[b] != kNone)
      lists.entries[fill[dominators[b]]++] = b;
  }
  return lists;
}

}  // namespace

void SpirvProgram::indexRegions() {
  const uint32_t count = static_cast<uint32_t>(blocks.size() - 1);
  if (!blocksAreWhole(*this)) {
    regions.push_back({});
    return;
  }
  const std::vector<uint32_t> sorted = sortedBlocks(*this, count);
  const std::vector<uint32_t> dominators = immediateDominators(sorted, predecessorsOf(*this, count), count);
  const Subtrees t = subtreesOf(sorted, dominators, count);
  const std::vector<uint32_t> runStart = runStarts(*this, count);
  const BlockLists children = childrenOf(sorted, dominators, count);
  // Bottom up again, for each subtree whose blocks are such a run: the successors its
  // blocks name outside it (as many times as they name them), from its own block's and
  // its children's.
  std::vector<uint32_t> outStart(count, 0), outEnd(count, 0), outside;
  std::vector<uint8_t> run(count, 0);
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
    const uint32_t b = *it;
    bool whole = t.highest[b] - t.lowest[b] + 1 == t.size[b] && runStart[t.highest[b]] <= t.lowest[b];
    for (uint32_t k = children.start[b]; k < children.start[b + 1] && whole; k++)
      whole = run[children.entries[k]] != 0;
    if (!whole)
      continue;
    run[b] = 1;
    auto beyond = [&](uint32_t s) { return s < t.lowest[b] || s > t.highest[b]; };
    outStart[b] = static_cast<uint32_t>(outside.size());
    for (auto [s, end] = successorsOf(*this, b); s != end; ++s) {
      if (beyond(*s))
        outside.push_back(*s);
    }
    for (uint32_t k = children.start[b]; k < children.start[b + 1]; k++) {
      for (uint32_t n = outStart[children.entries[k]]; n < outEnd[children.entries[k]]; n++) {
        if (beyond(outside[n]))
          outside.push_back(outside[n]);
      }
    }
    outEnd[b] = static_cast<uint32_t>(outside.size());
    if (t.size[b] < 2)
      continue;
    blocks[b].region = static_cast<uint32_t>(regions.size());
    regions.push_back({blocks[t.lowest[b]].first, blocks[t.highest[b]].last,
                       static_cast<uint32_t>(regionSuccessors.size()), b, t.lowest[b], t.highest[b]});
    regionSuccessors.insert(regionSuccessors.end(), outside.begin() + outStart[b], outside.begin() + outEnd[b]);
  }
  regions.push_back({0, 0, static_cast<uint32_t>(regionSuccessors.size())});
  // Top down: the innermost region each block lies in, and each region's outer one.
  for (uint32_t b : sorted) {
    const uint32_t d = dominators[b];
    const uint32_t around = d != kNone ? blocks[d].region : kNone;
    if (blocks[b].region != kNone)
      regions[blocks[b].region].outer = around;
    else
      blocks[b].region = around;
  }
}

}  // namespace Vyre

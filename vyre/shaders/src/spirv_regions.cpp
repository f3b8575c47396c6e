// The regions of a module's blocks: the blocks each block dominates over the references
// between blocks, which go with it once nothing names it.
#include <algorithm>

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
    const bool names = op == OpBranch || op == OpBranchConditional || op == OpSwitch || op == OpSelectionMerge ||
                       op == OpLoopMerge;
    if ((op == OpLabel && p.blockStartedBy(i) == kNone) || (names && p.blockOf[i] == kNone)) {
      return false;
    }
  }
  return true;
}

}  // namespace

void SpirvProgram::indexRegions() {
  const uint32_t count = static_cast<uint32_t>(blocks.size() - 1);
  dominators.assign(count, kNone);
  if (!blocksAreWhole(*this)) {
    return;
  }
  auto successorsOf = [&](uint32_t b) {
    return std::pair{successors.begin() + blocks[b].successorsStart, successors.begin() + blocks[b + 1].successorsStart};
  };
  // The blocks in an order where each follows all that name it (Kahn's); a block on a
  // cycle or after one is left out: it has no dominator, lies in no region and has none.
  std::vector<uint32_t> remaining(count, 0), predecessorStart(count + 1, 0), predecessors(successors.size());
  for (uint32_t s : successors) {
    remaining[s]++;
    predecessorStart[s + 1]++;
  }
  for (uint32_t b = 0; b < count; b++) {
    predecessorStart[b + 1] += predecessorStart[b];
  }
  std::vector<uint32_t> fill(predecessorStart.begin(), predecessorStart.end() - 1);
  for (uint32_t b = 0; b < count; b++) {
    for (auto [s, end] = successorsOf(b); s != end; ++s) {
      predecessors[fill[*s]++] = b;
    }
  }
  std::vector<uint32_t> sorted, stack;
  for (uint32_t b = count; b-- > 0;) {
    if (remaining[b] == 0) {
      stack.push_back(b);
    }
  }
  while (!stack.empty()) {
    const uint32_t b = stack.back();
    stack.pop_back();
    sorted.push_back(b);
    for (auto [s, end] = successorsOf(b); s != end; ++s) {
      if (--remaining[*s] == 0) {
        stack.push_back(*s);
      }
    }
  }
  // Immediate dominators: the nearest block all the block's predecessors pass through,
  // with the blocks nothing names below one root above them all.
  std::vector<uint32_t> depth(count, 0);
  for (uint32_t b : sorted) {
    uint32_t dominator = kNone;
    bool first = true;
    for (uint32_t k = predecessorStart[b]; k < predecessorStart[b + 1]; k++) {
      uint32_t other = predecessors[k];
      if (first) {
        dominator = other;
        first = false;
        continue;
      }
      // Up the deeper one until they meet (kNone stands for the root, at depth 0).
      while (dominator != other) {
        const uint32_t dominatorDepth = dominator == kNone ? 0 : depth[dominator];
        const uint32_t otherDepth = other == kNone ? 0 : depth[other];
        if (dominatorDepth >= otherDepth) {
          dominator = dominators[dominator];
        } else {
          other = dominators[other];
        }
      }
    }
    dominators[b] = dominator;
    depth[b] = dominator == kNone ? 1 : depth[dominator] + 1;
  }
  // Bottom up (a block comes after its dominator in the order): each subtree's blocks by
  // index, and the successors it names outside itself (as many times as it names them).
  std::vector<uint32_t> lowest(count), highest(count), size(count, 1);
  std::vector<std::vector<uint32_t>> outside(count);
  for (uint32_t b = 0; b < count; b++) {
    lowest[b] = highest[b] = b;
  }
  std::vector<uint8_t> whole(count, 1);  // whether the subtree's blocks are a run of indices
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
    const uint32_t b = *it;
    whole[b] = whole[b] && highest[b] - lowest[b] + 1 == size[b];
    if (const uint32_t d = dominators[b]; d != kNone) {
      lowest[d] = std::min(lowest[d], lowest[b]);
      highest[d] = std::max(highest[d], highest[b]);
      size[d] += size[b];
      whole[d] = whole[d] && whole[b];
    }
  }
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
    const uint32_t b = *it;
    std::vector<uint32_t>& out = outside[b];
    auto inside = [&](uint32_t s) { return s >= lowest[b] && s <= highest[b]; };
    for (auto [s, end] = successorsOf(b); s != end; ++s) {
      if (!inside(*s)) {
        out.push_back(*s);
      }
    }
    if (!whole[b]) {
      continue;
    }
    if (const uint32_t d = dominators[b]; d != kNone && whole[d]) {
      for (uint32_t s : out) {
        if (s < lowest[d] || s > highest[d]) {
          outside[d].push_back(s);
        }
      }
    }
    if (size[b] < 2) {
      continue;
    }
    // The blocks of a region stand one after the other in the module.
    bool adjacent = true;
    for (uint32_t k = lowest[b] + 1; k <= highest[b] && adjacent; k++) {
      adjacent = blocks[k].first == blocks[k - 1].last + 1;
    }
    if (!adjacent) {
      continue;
    }
    blocks[b].region = static_cast<uint32_t>(regions.size());
    regions.push_back({blocks[lowest[b]].first, blocks[highest[b]].last, static_cast<uint32_t>(regionSuccessors.size())});
    regionSuccessors.insert(regionSuccessors.end(), out.begin(), out.end());
  }
  regions.push_back({0, 0, static_cast<uint32_t>(regionSuccessors.size())});
}

}  // namespace Vyre

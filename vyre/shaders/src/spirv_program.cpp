/*
 * Analyses a SPIR-V module once, so that specialising it for a key can work from ready-made
 * tables. parse first lists the instructions and the definition of each id, then links definitions
 * to users, rejects cycles and orders everything by depth. From that order it picks the
 * instructions that may become constant, and then describes blocks, releasable uses and phi
 * parents. Most tables refer to instructions by index, with kNone for a missing one, and many are
 * flat arrays with a start index per owner and one closing entry. The steps build on each other
 * and must keep their order.
 */
#include "vyre/shaders/spirv_program.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "spirv_opcodes.h"

namespace Vyre {

using namespace spirv;

namespace {

constexpr uint32_t kMagic = 0x07230203u;
// Of these words, the code reads 0 (the magic number), 1 (the version) and 3 (the id bound).
constexpr uint32_t kHeaderWords = 5;

// The length includes the word that holds the opcode itself.
struct MinimumLength {
  uint32_t opcode;
  uint32_t words;
};

// Instructions whose fixed operands the analysis and specialisation read: shorter ones
// are rejected, so no step reads past an instruction.
constexpr MinimumLength kMinimumLengths[] = {
    {OpEntryPoint, 3}, {OpTypeInt, 4},        {OpConstant, 4}, {OpDecorate, 3},          {OpMemberDecorate, 4},
    {OpLoopMerge, 4},  {OpSelectionMerge, 3}, {OpBranch, 2},   {OpBranchConditional, 4}, {OpSwitch, 3},
};

// The result words set a floor and the table can raise it. OpConstant has a type and a result,
// which gives 3, and its row makes that 4 so that the first literal word exists.
uint32_t minimumLength(uint32_t opcode, bool hasResult, bool hasResultType) {
  uint32_t words = hasResultType ? 3 : hasResult ? 2 : 1;
  for (const MinimumLength& row : kMinimumLengths) {
    if (row.opcode == opcode) {
      words = std::max(words, row.words);
    }
  }
  return words;
}

// OpSwitch and OpPhi end in pairs of words.
bool pairsComplete(uint32_t opcode, uint32_t wordCount) {
  // Both opcodes have three words before the pairs, so lengths 3, 5 and 7 pass and 6 fails. The
  // caller tests the minimum length first, which keeps the subtraction from wrapping below zero.
  return (opcode != OpSwitch && opcode != OpPhi) || (wordCount - 3) % 2 == 0;
}

}  // namespace

// parse appends to most of these vectors, so a member left out here would carry entries over from
// the previous module. Clearing also leaves each vector its capacity for the next parse.
void SpirvProgram::clear() {
  words = nullptr;
  wordCount = 0;
  instructions.clear();
  inDegrees.clear();
  useCounts.clear();
  order.clear();
  evaluated.clear();
  results.clear();
  specializations.clear();
  decorations.clear();
  phis.clear();
  edges.clear();
  operandStart.clear();
  operandDefinitions.clear();
  switchReplacement = kNone;
  blocks.clear();
  blockOf.clear();
  successors.clear();
  successorOf.clear();
  blockInDegrees.clear();
  regions.clear();
  regionSuccessors.clear();
  evaluations.clear();
  evaluationOperands.clear();
  phiParentStart.clear();
  phiLabels.clear();
  phiParents.clear();
  decorationTargets.clear();
  debugInstructions.clear();
  anchored.clear();
  unanchoredStart.clear();
  unanchoredOperands.clear();
}

bool SpirvProgram::parse(const void* data, size_t byteSize) {
  clear();
  if (data == nullptr || byteSize < kHeaderWords * 4) {
    std::fprintf(stderr, "Not enough words in SPIR-V.\n");
    return false;
  }
  // The module is not copied: the caller's data must stay alive and unchanged as long as this
  // program is used. Bytes after the last whole word are ignored, so 23 bytes count as 5 words.
  words = static_cast<const uint32_t*>(data);
  wordCount = byteSize / 4;
  if (readInstructions() && buildGraph() && sortInstructions()) {
    selectEvaluated();
    describeEvaluations();
    indexBlocks();
    indexRegions();
    describePhis();
    return true;
  }
  // A rejected module leaves an empty program, which specialisation refuses.
  clear();
  return false;
}

// Records where each instruction starts and which one defines each id, before any operand is
// looked up. The later passes can therefore follow references to ids defined further on, such as
// forward branches.
bool SpirvProgram::readInstructions() {
  if (words[0] != kMagic) {
    std::fprintf(stderr, "Invalid SPIR-V Magic Number on header.\n");
    return false;
  }
  if (words[1] > kMaxVersion) {
    std::fprintf(stderr, "SPIR-V Version is too new for the library. Max version for the library is 0x%X.\n",
                 kMaxVersion);
    return false;
  }
  const uint32_t bound = words[3];
  if (bound > kMaxBound) {
    std::fprintf(stderr, "SPIR-V Parsing error. Id bound %u is above the limit of %u.\n", bound, kMaxBound);
    return false;
  }
  // The bound is only a claim in the header, so the reservation is also limited by the real number
  // of words.
  const size_t reserve = std::min<size_t>(bound, wordCount);
  instructions.reserve(reserve);
  edges.reserve(reserve);
  results.assign(bound, kNone);
  for (size_t at = kHeaderWords; at < wordCount;) {
    const uint32_t opcode = opcodeOf(words[at]), length = wordCountOf(words[at]);
    // A length of 0 would leave the position unchanged and the loop would never end.
    if (length == 0) {
      std::fprintf(stderr, "SPIR-V Parsing error. Instruction at word %zu has a word count of 0.\n", at);
      return false;
    }
    // Written as a subtraction because at is below wordCount here, so it cannot wrap.
    if (length > wordCount - at) {
      std::fprintf(stderr, "SPIR-V Parsing error. Instruction at word %zu runs past the end of the module.\n", at);
      return false;
    }
    bool hasResult = false, hasResultType = false;
    resultAndType(opcode, hasResult, hasResultType);
    if (length < minimumLength(opcode, hasResult, hasResultType) || !pairsComplete(opcode, length)) {
      std::fprintf(stderr, "SPIR-V Parsing error. %s at word %zu has an operand past its end.\n", opcodeName(opcode),
                   at);
      return false;
    }
    const uint32_t index = static_cast<uint32_t>(instructions.size());
    if (hasResult) {
      const uint32_t id = words[at + (hasResultType ? 2 : 1)];
      if (id >= bound) {
        std::fprintf(stderr, "SPIR-V Parsing error. Invalid Result ID: %u.\n", id);
        return false;
      }
      // If an id is defined twice, the later instruction replaces the earlier one.
      results[id] = index;
    }
    if (opcode == OpDecorate || opcode == OpMemberDecorate) {
      decorations.push_back(index);
    } else if (opcode == OpPhi) {
      phis.push_back(index);
    } else if (opcode == OpSource || opcode == OpName || opcode == OpMemberName) {
      debugInstructions.push_back(index);
    }
    // The -1 means that the instruction has no outgoing edge yet.
    instructions.push_back({static_cast<uint32_t>(at), -1});
    at += length;
  }
  return true;
}

// The edges of one instruction form a linked list inside the shared edges vector, with the newest
// first. If instruction 4 gets edges 0 and 1, its firstEdge is 1, edge 1 leads to edge 0, and edge
// 0 ends the list with -1.
void SpirvProgram::addEdge(uint32_t from, uint32_t to) {
  edges.push_back({to, instructions[from].firstEdge});
  instructions[from].firstEdge = static_cast<int32_t>(edges.size() - 1);
}

// invalidId is used as a printf format and must take exactly one unsigned value. Both failures are
// reported here, so callers only test for kNone and give up.
uint32_t SpirvProgram::definitionOf(uint32_t id, const char* invalidId) const {
  if (id >= bound()) {
    std::fprintf(stderr, invalidId, id);
    return kNone;
  }
  if (results[id] == kNone) {
    std::fprintf(stderr, "SPIR-V Parsing error. Result %u is not valid.\n", id);
  }
  return results[id];
}

// Adds the edges that instruction i takes part in, with each edge running from what must come
// first. Types, operands and phi parents point to i, while a branch or merge points from i to the
// labels it names.
bool SpirvProgram::addInstructionEdges(uint32_t i) {
  const uint32_t* inst = instructionWords(i);
  const uint32_t opcode = opcodeOf(inst[0]), length = wordCountOf(inst[0]);
  bool hasResult = false, hasResultType = false;
  resultAndType(opcode, hasResult, hasResultType);
  if (hasResultType) {
    const uint32_t type = definitionOf(inst[1], "SPIR-V Parsing error. Invalid Type ID: %u.\n");
    if (type == kNone) {
      return false;
    }
    addEdge(type, i);
    // Keeps the result id of the first integer constant in the module; buildGraph insists on one
    // if there is an OpSwitch.
    if (opcode == OpConstant && switchReplacement == kNone && opcodeOf(instructionWords(type)[0]) == OpTypeInt) {
      switchReplacement = inst[2];
    }
  }
  bool valid = true;
  // The operands of i run from operandStart[i] up to operandStart[i + 1]. Types, labels and phi
  // parents are not among them, which anchorInstructions depends on.
  operandStart.push_back(static_cast<uint32_t>(operandDefinitions.size()));
  forEachIdOperand(inst, length, [&](uint32_t id) {
    // The visitor cannot be stopped early, so valid turns the remaining calls into no-ops after
    // the first bad id, and only one message is printed.
    const uint32_t from = valid ? definitionOf(id, "SPIR-V Parsing error. Invalid Operand ID: %u.\n") : kNone;
    valid = valid && from != kNone;
    if (valid) {
      addEdge(from, i);
      operandDefinitions.push_back(from);
    }
  });
  forEachBlockTarget(inst, length, [&](uint32_t label) {
    const uint32_t target = valid ? definitionOf(label, "SPIR-V Parsing error. Invalid Operand ID: %u.\n") : kNone;
    valid = valid && target != kNone;
    if (valid) {
      addEdge(i, target);
    }
  });
  if (!valid) {
    return false;
  }
  if (opcode == OpPhi) {
    // The parent labels of a phi are words 4, 6 and so on; its values at 3, 5 and so on were
    // handled as operands above.
    for (uint32_t at = 4; at < length; at += 2) {
      const uint32_t parent = definitionOf(inst[at], "SPIR-V Parsing error. Invalid Parent ID: %u.\n");
      if (parent == kNone) {
        return false;
      }
      addEdge(parent, i);
    }
  }
  return true;
}

bool SpirvProgram::recordSpecialization(uint32_t i) {
  const uint32_t* inst = instructionWords(i);
  const uint32_t length = wordCountOf(inst[0]);
  // The general minimum for OpDecorate is 3, since some decorations carry no value; a SpecId needs
  // the fourth word.
  if (length < 4) {
    std::fprintf(stderr, "SPIR-V Parsing error. OpDecorate at word %u has an operand past its end.\n",
                 instructions[i].wordOffset);
    return false;
  }
  const uint32_t constant = definitionOf(inst[1], "SPIR-V Parsing error. Invalid Operand ID: %u.\n");
  if (constant == kNone) {
    return false;
  }
  const uint32_t specId = inst[3];
  // The id becomes an index below, so this limit also bounds how far the table can grow.
  if (specId >= kMaxBound) {
    std::fprintf(stderr, "SPIR-V Parsing error. SpecId %u is above the limit of %u.\n", specId, kMaxBound);
    return false;
  }
  if (specializations.size() <= specId) {
    // Ids may have gaps: if the first one seen is 3, the table gets four entries and 0 to 2 stay
    // at their defaults.
    specializations.resize(specId + 1);
  }
  specializations[specId] = {constant, i};
  return true;
}

bool SpirvProgram::buildGraph() {
  bool hasSwitch = false;
  for (uint32_t i = 0; i < instructions.size(); i++) {
    const uint32_t* inst = instructionWords(i);
    const uint32_t opcode = opcodeOf(inst[0]);
    if (!isSupported(opcode)) {
      std::fprintf(stderr, "%s is not supported yet.\n", opcodeName(opcode));
      return false;
    }
    if (!addInstructionEdges(i)) {
      return false;
    }
    // addInstructionEdges has already run, and reading word 2 relies on the minimum length of 3
    // tested in readInstructions.
    if (opcode == OpDecorate && inst[2] == kDecorationSpecId && !recordSpecialization(i)) {
      return false;
    }
    hasSwitch = hasSwitch || opcode == OpSwitch;
  }
  // Closes the range of the last instruction, so that operandStart[i + 1] exists for every i.
  operandStart.push_back(static_cast<uint32_t>(operandDefinitions.size()));
  for (uint32_t d : decorations) {
    // Runs parallel to decorations. The lookup needs no test, because adding the edges already
    // required the target to be defined.
    decorationTargets.push_back(results[instructionWords(d)[1]]);
  }
  if (hasSwitch && switchReplacement == kNone) {
    std::fprintf(stderr,
                 "Unable to find an OpConstantInt to use as replacement for switches. Adding this instruction "
                 "automatically is not supported yet.\n");
    return false;
  }
  return true;
}

bool SpirvProgram::sortInstructions() {
  const size_t count = instructions.size();
  inDegrees.assign(count, 0);
  useCounts.assign(count, 0);
  for (uint32_t i = 0; i < count; i++) {
    for (int32_t e = instructions[i].firstEdge; e >= 0; e = edges[e].nextEdge) {
      useCounts[i]++;
      // Counted once per edge, not per distinct user: an OpIAdd of a value with itself adds two to
      // its in-degree, and the sort takes both away again.
      inDegrees[edges[e].target]++;
    }
  }
  // Kahn's sort on a copy of the in-degrees, with a stack.
  std::vector<uint32_t> remaining = inDegrees, stack, sorted;
  sorted.reserve(count);
  for (uint32_t i = 0; i < count; i++) {
    if (remaining[i] == 0) {
      stack.push_back(i);
    }
  }
  while (!stack.empty()) {
    const uint32_t i = stack.back();
    stack.pop_back();
    sorted.push_back(i);
    for (int32_t e = instructions[i].firstEdge; e >= 0; e = edges[e].nextEdge) {
      if (--remaining[edges[e].target] == 0) {
        stack.push_back(edges[e].target);
      }
    }
  }
  // Instructions on a cycle never reach zero and are missing from sorted. A phi fed by an addition
  // that uses the same phi is such a cycle. A loop without phis can pass, because a label has no
  // edge to the instructions of its block.
  if (sorted.size() < count) {
    std::fprintf(stderr,
                 "Sorting shader failed, possibly due to a cyclic dependency in the instruction graph (possibly from "
                 "loop operations).\n");
    return false;
  }
  // Longest path from a root; the order is by depth, then by index.
  std::vector<uint32_t> depth(count, 0);
  for (uint32_t i : sorted) {
    for (int32_t e = instructions[i].firstEdge; e >= 0; e = edges[e].nextEdge) {
      // sorted places an instruction after its sources, so depth[i] is final when it is read here.
      // A root type has depth 0, a constant of that type 1, and an addition of such constants 2.
      depth[edges[e].target] = std::max(depth[edges[e].target], depth[i] + 1);
    }
  }
  order.resize(count);
  for (uint32_t i = 0; i < count; i++) {
    order[i] = i;
  }
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return depth[a] < depth[b]; });
  return true;
}

// One pass is enough because order puts definitions before their users. A plain or specialisation
// constant has no id operands, so it qualifies at once and starts the chain; anything that depends
// on an input drops out.
void SpirvProgram::selectEvaluated() {
  std::vector<bool> mayBeConstant(instructions.size(), false);
  auto definedConstant = [&](uint32_t id) {
    return id < results.size() && results[id] != kNone && mayBeConstant[results[id]];
  };
  for (uint32_t i : order) {
    const uint32_t* inst = instructionWords(i);
    const uint32_t op = opcodeOf(inst[0]), count = wordCountOf(inst[0]);
    if (mayFold(op)) {
      // A phi may come down to any one of its values once branches are decided.
      bool operandsMay = op != OpPhi, anyMay = false;
      forEachIdOperand(inst, count, [&](uint32_t id) {
        const bool may = definedConstant(id);
        operandsMay = operandsMay && may;
        anyMay = anyMay || may;
      });
      if (op == OpPhi ? anyMay : operandsMay) {
        mayBeConstant[i] = true;
        evaluated.push_back(i);
      }
    } else if ((op == OpBranchConditional || op == OpSwitch) && definedConstant(inst[1])) {
      // A branch has no result, but it is evaluated as well when its condition or selector may
      // become known.
      evaluated.push_back(i);
    }
  }
}

void SpirvProgram::describeEvaluations() {
  // The value slot of each evaluated instruction's result, 0 for every other instruction.
  std::vector<uint32_t> slots(instructions.size(), 0);
  for (uint32_t k = 0; k < evaluated.size(); k++) {
    // Slots start at 1 so that 0 can stand for a value that is not evaluated; the first evaluated
    // instruction has slot 1. Operands lie at a lower depth than their user and so have lower
    // slots.
    slots[evaluated[k]] = k + 1;
  }
  std::vector<uint32_t> phiIndex(instructions.size(), kNone);
  for (uint32_t n = 0; n < phis.size(); n++) {
    phiIndex[phis[n]] = n;
  }
  evaluations.reserve(evaluated.size());
  for (uint32_t i : evaluated) {
    const uint32_t* inst = instructionWords(i);
    const uint32_t op = opcodeOf(inst[0]), count = wordCountOf(inst[0]);
    Evaluation e;
    e.instruction = i;
    e.opcode = static_cast<uint16_t>(op);
    e.operandsStart = static_cast<uint32_t>(evaluationOperands.size());
    // A phi may have some operands in slot 0, since one possibly constant value was enough to
    // select it.
    forEachIdOperand(inst, count, [&](uint32_t id) { evaluationOperands.push_back(slots[results[id]]); });
    e.operandCount = static_cast<uint16_t>(evaluationOperands.size() - e.operandsStart);
    if (op == OpConstant || op == OpSpecConstant) {
      const uint32_t* type = instructionWords(results[inst[1]]);
      // Only 32-bit integer constants keep their type here; floats and other widths get kNone. The
      // opcode is tested first because word 2 is the width only in an OpTypeInt.
      e.integerType = opcodeOf(type[0]) == OpTypeInt && type[2] == 32 ? results[inst[1]] : kNone;
      // OpSpecConstant has no row among the minimum lengths, so it may end after its result id;
      // the literal is then 0.
      e.literal = count > 3 ? inst[3] : 0;
    }
    e.phi = phiIndex[i];
    evaluations.push_back(e);
  }
}

// Finds the runs from a label to its terminator and numbers them in module order. For a label at
// 10 and a terminator at 14, the block is 10 to 14, both included, and the search goes on at 15.
void SpirvProgram::indexBlocks() {
  const uint32_t count = static_cast<uint32_t>(instructions.size());
  blockOf.assign(count, kNone);
  std::vector<uint32_t> targets;
  for (uint32_t first = 0; first < count; first++) {
    if (opcodeOf(instructionWords(first)[0]) != OpLabel) {
      continue;
    }
    // A label followed by another label or by the end before a terminator starts no
    // block here; its instructions are released one by one.
    uint32_t last = first + 1;
    while (last < count && !isTerminator(opcodeOf(instructionWords(last)[0])) &&
           opcodeOf(instructionWords(last)[0]) != OpLabel) {
      last++;
    }
    if (last == count || !isTerminator(opcodeOf(instructionWords(last)[0]))) {
      continue;
    }
    const uint32_t block = static_cast<uint32_t>(blocks.size());
    blocks.push_back({first, last, static_cast<uint32_t>(targets.size())});
    blockInDegrees.push_back(inDegrees[first]);
    for (uint32_t i = first; i <= last; i++) {
      blockOf[i] = block;
      const uint32_t* inst = instructionWords(i);
      // Merge instructions count here too, and repeated labels are kept, so a block's successors
      // match the edges that its branches and merges added.
      forEachBlockTarget(inst, wordCountOf(inst[0]), [&](uint32_t label) { targets.push_back(label); });
    }
    first = last;
  }
  // A closing entry: the successors of block b end where those of block b + 1 begin, and this
  // holds for the last real block too.
  blocks.push_back({count, count, static_cast<uint32_t>(targets.size())});
  // Needs blockOf to be complete, since decorations inside and outside blocks are counted
  // differently.
  anchorInstructions();
  successorOf.resize(results.size());
  for (uint32_t id = 0; id < results.size(); id++) {
    const uint32_t block = results[id] != kNone ? blockStartedBy(results[id]) : kNone;
    // A label that starts no block keeps its id, marked with a flag, so that one array can hold
    // both kinds of successor.
    successorOf[id] = block != kNone ? block : id | kLabelSuccessor;
  }
  successors.reserve(targets.size());
  for (uint32_t label : targets) {
    // Translated only now because a branch may name a block that comes later in the module.
    successors.push_back(successorOf[label]);
  }
}

void SpirvProgram::anchorInstructions() {
  // The uses specialisation may release: the operands of every instruction but a
  // decoration outside the blocks, which is removed without releasing its target.
  const uint32_t count = static_cast<uint32_t>(instructions.size());
  std::vector<uint32_t> releasable(count, 0);
  for (uint32_t i = 0; i < count; i++) {
    const uint32_t op = opcodeOf(instructionWords(i)[0]);
    if ((op == OpDecorate || op == OpMemberDecorate) && blockOf[i] == kNone) {
      continue;
    }
    for (uint32_t k = operandStart[i]; k < operandStart[i + 1]; k++) {
      releasable[operandDefinitions[k]]++;
    }
  }
  anchored.resize(count);
  for (uint32_t i = 0; i < count; i++) {
    const bool function = opcodeOf(instructionWords(i)[0]) == OpFunction;
    // useCounts also includes result types, phi parents and branch targets, which are never
    // counted as releasable. A constant used by two additions and one decoration outside the
    // blocks has 3 uses but only 2 releasable ones, so it is anchored. An instruction without uses
    // is anchored as well.
    anchored[i] = useCounts[i] == 0 || function || useCounts[i] > releasable[i] ? kAnchored : 0;
  }
  unanchoredStart.reserve(count + 1);
  for (uint32_t i = 0; i < count; i++) {
    unanchoredStart.push_back(static_cast<uint32_t>(unanchoredOperands.size()));
    for (uint32_t k = operandStart[i]; k < operandStart[i + 1]; k++) {
      // Keeps just the operands whose uses have to be tracked. Both anchor marks must be nonzero,
      // because this test also meets instructions that the step below has already changed.
      if (anchored[operandDefinitions[k]] == 0) {
        unanchoredOperands.push_back(operandDefinitions[k]);
      }
    }
    if (anchored[i] != 0 && unanchoredOperands.size() > unanchoredStart.back()) {
      // Marks an anchored instruction that still has operands to release, so it can be told from
      // one that has none.
      anchored[i] = kAnchoredUser;
    }
  }
  unanchoredStart.push_back(static_cast<uint32_t>(unanchoredOperands.size()));
}

// Gives a block only for its label; an instruction further inside it, or outside the blocks, gives
// kNone.
uint32_t SpirvProgram::blockStartedBy(uint32_t instruction) const {
  const uint32_t block = blockOf[instruction];
  return block != kNone && blocks[block].first == instruction ? block : kNone;
}

void SpirvProgram::describePhis() {
  for (uint32_t phi : phis) {
    phiParentStart.push_back(static_cast<uint32_t>(phiParents.size()));
    const uint32_t* inst = instructionWords(phi);
    const uint32_t count = wordCountOf(inst[0]);
    const uint32_t block = blockOf[phi];
    // If the phi lies outside the blocks, this is kNone, which is above the id limit and so
    // matches no branch target.
    const uint32_t blockId = block != kNone ? instructionWords(blocks[block].first)[1] : kNone;
    phiLabels.push_back(block != kNone ? blocks[block].first : kNone);
    for (uint32_t at = 3; at + 1 < count; at += 2) {
      PhiParent parent;
      parent.label = results[inst[at + 1]];
      // A parent label that starts no block keeps the default terminator and namesBlock.
      if (const uint32_t parentBlock = blockStartedBy(parent.label); parentBlock != kNone) {
        parent.terminator = blocks[parentBlock].last;
        const uint32_t* terminator = instructionWords(parent.terminator);
        const uint32_t op = opcodeOf(terminator[0]);
        if (op == OpBranch || op == OpBranchConditional || op == OpSwitch) {
          // Records whether the parent's terminator really leads to the phi's block. Only the
          // terminator is asked, so a merge instruction that names the block does not count.
          forEachBlockTarget(terminator, wordCountOf(terminator[0]),
                             [&](uint32_t target) { parent.namesBlock = parent.namesBlock || target == blockId; });
        }
      }
      phiParents.push_back(parent);
    }
  }
  // Closes the parent range of the last phi.
  phiParentStart.push_back(static_cast<uint32_t>(phiParents.size()));
}

}  // namespace Vyre

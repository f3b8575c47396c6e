#include "vyre/shaders/spirv_specialize.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <limits>

#include "spirv_opcodes.h"

namespace Vyre {

using namespace spirv;

namespace {

// Not constant is the state of zeroed memory, so that the values are reset as a fill.
enum class ValueState : uint32_t { NotConstant = 0, Constant = 1, Unknown = 2 };

struct Value {
  ValueState state = ValueState::NotConstant;
  uint32_t value = 0;
};

// What became of an instruction: kept as the module has it, rewritten (its words are
// in Work::patched) or removed.
enum class Fate : uint8_t { Kept = 0, Patched = 1, Erased = 2 };

// The working arrays of one thread, reused from call to call.
struct Work {
  std::vector<Fate> fates;
  std::vector<uint32_t> patchedAt;  // where a rewritten instruction's words start in `patched`
  std::vector<uint32_t> patched;
  std::vector<uint32_t> blockInDegrees;
  // The in-degree of each instruction, taken from the program only once a call names a
  // label that starts no block (a module that is not as SPIR-V has it).
  std::vector<uint32_t> inDegrees;
  bool instructionInDegrees = false;
  std::vector<Value> values;  // by value slot
  std::vector<uint32_t> stack;
  std::vector<uint8_t> touched;  // per block: whether an instruction of it was removed or rewritten
  // Per region: whether a reference from one of its blocks to a block outside it was
  // released, so that its list of them no longer holds.
  std::vector<uint8_t> regionChanged;
  std::vector<uint8_t> living;                             // per instruction: whether something kept still uses it
  std::vector<std::pair<const uint32_t*, uint32_t>> runs;  // the output's runs of words
};

// Fates are read eight at a time as words whose lowest byte is the first.
static_assert(std::endian::native == std::endian::little);

// The first instruction at or after `from` whose fate is not `fate` (count when none),
// passing eight at a time.
uint32_t skipFate(const Fate* fates, uint32_t from, uint32_t count, Fate fate) {
  const uint64_t eightOf = 0x0101010101010101u * static_cast<uint8_t>(fate);
  uint32_t i = from;
  for (; i + 8 <= count; i += 8) {
    uint64_t eight;
    std::memcpy(&eight, fates + i, 8);
    if (const uint64_t differ = eight ^ eightOf; differ != 0) {
      return i + static_cast<uint32_t>(std::countr_zero(differ) / 8);
    }
  }
  while (i < count && fates[i] == fate) {
    i++;
  }
  return i;
}

// The integer operations that always fold, from their first two operands (a unary one
// ignores the second); a comparison or a logical operation folds to 1 or 0.
using IntegerFold = uint32_t (*)(uint32_t a, uint32_t b);

struct IntegerFoldRule {
  uint32_t op;
  IntegerFold apply;
};

constexpr int32_t asSigned(uint32_t v) { return static_cast<int32_t>(v); }

constexpr IntegerFoldRule kIntegerFolds[] = {
    {OpBitcast, [](uint32_t a, uint32_t) { return a; }},
    {OpIAdd, [](uint32_t a, uint32_t b) { return a + b; }},
    {OpISub, [](uint32_t a, uint32_t b) { return a - b; }},
    {OpIMul, [](uint32_t a, uint32_t b) { return a * b; }},
    {OpLogicalEqual, [](uint32_t a, uint32_t b) -> uint32_t { return (a != 0) == (b != 0); }},
    {OpLogicalNotEqual, [](uint32_t a, uint32_t b) -> uint32_t { return (a != 0) != (b != 0); }},
    {OpLogicalOr, [](uint32_t a, uint32_t b) -> uint32_t { return a != 0 || b != 0; }},
    {OpLogicalAnd, [](uint32_t a, uint32_t b) -> uint32_t { return a != 0 && b != 0; }},
    {OpLogicalNot, [](uint32_t a, uint32_t) -> uint32_t { return a == 0; }},
    {OpIEqual, [](uint32_t a, uint32_t b) -> uint32_t { return a == b; }},
    {OpINotEqual, [](uint32_t a, uint32_t b) -> uint32_t { return a != b; }},
    {OpUGreaterThan, [](uint32_t a, uint32_t b) -> uint32_t { return a > b; }},
    {OpSGreaterThan, [](uint32_t a, uint32_t b) -> uint32_t { return asSigned(a) > asSigned(b); }},
    {OpUGreaterThanEqual, [](uint32_t a, uint32_t b) -> uint32_t { return a >= b; }},
    {OpSGreaterThanEqual, [](uint32_t a, uint32_t b) -> uint32_t { return asSigned(a) >= asSigned(b); }},
    {OpULessThan, [](uint32_t a, uint32_t b) -> uint32_t { return a < b; }},
    {OpSLessThan, [](uint32_t a, uint32_t b) -> uint32_t { return asSigned(a) < asSigned(b); }},
    {OpULessThanEqual, [](uint32_t a, uint32_t b) -> uint32_t { return a <= b; }},
    {OpSLessThanEqual, [](uint32_t a, uint32_t b) -> uint32_t { return asSigned(a) <= asSigned(b); }},
    {OpShiftRightLogical, [](uint32_t a, uint32_t b) { return a >> (b & 31); }},
    {OpShiftRightArithmetic, [](uint32_t a, uint32_t b) { return static_cast<uint32_t>(asSigned(a) >> (b & 31)); }},
    {OpShiftLeftLogical, [](uint32_t a, uint32_t b) { return a << (b & 31); }},
    {OpBitwiseOr, [](uint32_t a, uint32_t b) { return a | b; }},
    {OpBitwiseXor, [](uint32_t a, uint32_t b) { return a ^ b; }},
    {OpBitwiseAnd, [](uint32_t a, uint32_t b) { return a & b; }},
    {OpNot, [](uint32_t a, uint32_t) { return ~a; }},
};

// The rules indexed by opcode (every opcode folded here is below 256).
constexpr std::array<IntegerFold, 256> kIntegerFoldByOp = [] {
  std::array<IntegerFold, 256> byOp{};
  for (const IntegerFoldRule& rule : kIntegerFolds) {
    byOp[rule.op] = rule.apply;
  }
  return byOp;
}();

IntegerFold integerFoldFor(uint32_t op) { return op < kIntegerFoldByOp.size() ? kIntegerFoldByOp[op] : nullptr; }

class Specializer {
 public:
  Specializer(const SpirvProgram& program, std::vector<uint32_t>& out, Work& work) : p_(program), out_(out), w_(work) {}

  bool run(const SpirvSpecConstant* items, size_t itemCount, bool optimize) {
    reset(optimize);
    if (!patchSpecConstants(items, itemCount)) {
      return false;
    }
    if (optimize) {
      if (!evaluateProgram()) {
        return false;
      }
      for (size_t k = 0; k < p_.decorations.size(); k++) {
        if (!erased(p_.decorations[k]) && erased(p_.decorationTargets[k])) {
          erase(p_.decorations[k]);
        }
      }
    }
    for (uint32_t n = 0; n < p_.phis.size(); n++) {
      if (!erased(p_.phis[n]) && !repairPhi(n)) {
        return false;
      }
    }
    removeUnused();
    compact();
    return true;
  }

 private:
  void reset(bool optimize) {
    w_.blockInDegrees = p_.blockInDegrees;
    w_.instructionInDegrees = false;
    // Results specialisation does not evaluate are never constant, and share slot 0
    // (zeroed values are not constant). The arrays only grow, since one thread
    // specialises modules of several sizes, and only what this module uses is reset.
    const size_t slots = p_.evaluations.size() + 1;
    if (w_.values.size() < slots) {
      w_.values.resize(slots);
    }
    std::memset(static_cast<void*>(w_.values.data()), 0, slots * sizeof(Value));
    w_.fates.assign(p_.instructions.size(), Fate::Kept);
    // Debug names are dropped when optimising; nothing uses or names them.
    if (optimize) {
      for (uint32_t d : p_.debugInstructions) {
        w_.fates[d] = Fate::Erased;
      }
    }
    if (w_.patchedAt.size() < p_.instructions.size()) {
      w_.patchedAt.resize(p_.instructions.size());
    }
    w_.patched.clear();
    w_.touched.assign(p_.blocks.size(), 0);
    w_.regionChanged.assign(p_.regions.size(), 0);
  }

  // The instruction's words as they stand: the module's, or its rewritten copy. A
  // pointer stays valid until the next call of writable().
  const uint32_t* inst(uint32_t index) const {
    return w_.fates[index] == Fate::Patched ? w_.patched.data() + w_.patchedAt[index]
                                            : p_.words + p_.instructions[index].wordOffset;
  }
  // The instruction's words to rewrite in place (a rewrite never makes one longer).
  uint32_t* writable(uint32_t index) {
    if (w_.fates[index] != Fate::Patched) {
      touch(index);
      const uint32_t* words = p_.words + p_.instructions[index].wordOffset;
      w_.patchedAt[index] = static_cast<uint32_t>(w_.patched.size());
      w_.patched.insert(w_.patched.end(), words, words + wordCountOf(words[0]));
      w_.fates[index] = Fate::Patched;
    }
    return w_.patched.data() + w_.patchedAt[index];
  }
  bool erased(uint32_t index) const { return w_.fates[index] == Fate::Erased; }
  uint32_t length(uint32_t index) const { return wordCountOf(inst(index)[0]); }
  uint32_t opcode(uint32_t index) const { return opcodeOf(inst(index)[0]); }

  void erase(uint32_t index) {
    touch(index);
    w_.fates[index] = Fate::Erased;
  }
  // Notes that the instruction's block no longer stands as the module has it.
  void touch(uint32_t index) {
    const uint32_t block = p_.blockOf[index];
    if (block != kNone) {
      w_.touched[block] = 1;
    }
  }
  // Notes the release of a reference from block `from` to `successor`: the regions
  // around the block that do not hold the successor no longer stand as the module has
  // them.
  void released(uint32_t from, uint32_t successor) {
    if (from == kNone) {
      return;
    }
    for (uint32_t region = p_.blocks[from].region; region != kNone; region = p_.regions[region].outer) {
      const SpirvProgram::Region& at = p_.regions[region];
      if (successor >= at.lowestBlock && successor <= at.highestBlock) {
        return;
      }
      w_.regionChanged[region] = 1;
    }
  }
  // Pushes the successors the block `from` names (from its list or its region's).
  void follow(uint32_t from, const uint32_t* first, const uint32_t* last) {
    for (const uint32_t* s = first; s != last; ++s) {
      released(from, *s);
    }
    w_.stack.insert(w_.stack.end(), first, last);
  }

  bool patchSpecConstants(const SpirvSpecConstant* items, size_t itemCount) {
    for (size_t n = 0; n < itemCount; n++) {
      const SpirvSpecConstant& item = items[n];
      if (item.specId >= p_.specializations.size() ||
          p_.specializations[item.specId].constantInstruction == SpirvProgram::kNone) {
        continue;
      }
      const SpirvProgram::Specialization& entry = p_.specializations[item.specId];
      uint32_t* words = writable(entry.constantInstruction);
      const uint32_t op = opcodeOf(words[0]), count = wordCountOf(words[0]);
      if (op == OpSpecConstantTrue || op == OpSpecConstantFalse) {
        // Without a value the constant is false.
        const bool value = !item.values.empty() && item.values[0] != 0;
        words[0] = firstWord(value ? OpConstantTrue : OpConstantFalse, count);
      } else if (op == OpSpecConstant) {
        if (count < 4) {
          std::fprintf(stderr, "Optimization error. Specialization constant has less words than expected.\n");
          return false;
        }
        if (item.values.size() != count - 3) {
          std::fprintf(stderr,
                       "Optimization error. Value count for specialization constant %u differs from the "
                       "expected size.\n",
                       item.specId);
          return false;
        }
        words[0] = firstWord(OpConstant, count);
        for (uint32_t k = 0; k < count - 3; k++) {
          words[3 + k] = item.values[k];
        }
      } else {
        std::fprintf(stderr, "Optimization error. Can't patch opCode %u.\n", op);
        return false;
      }
      if (!erased(entry.decorationInstruction)) {
        erase(entry.decorationInstruction);
      }
    }
    return true;
  }

  // The value slot of the evaluation's k-th id operand; slot 0 (never constant, value 0)
  // for an operand it lacks.
  uint32_t operandSlot(const SpirvProgram::Evaluation& e, uint32_t k) const {
    return k < e.operandCount ? p_.evaluationOperands[e.operandsStart + k] : 0;
  }

  bool evaluateProgram() {
    for (uint32_t k = 0; k < p_.evaluations.size(); k++) {
      const SpirvProgram::Evaluation& e = p_.evaluations[k];
      if (erased(e.instruction)) {
        continue;
      }
      if (e.opcode == OpBranchConditional || e.opcode == OpSwitch) {
        pruneBranch(e.instruction, w_.values[operandSlot(e, 0)]);
        continue;
      }
      if (e.opcode == OpPhi) {
        if (!repairPhi(e.phi)) {
          return false;
        }
        w_.values[k + 1] = phiValue(e);
        continue;
      }
      bool notConstant = false;
      for (uint32_t n = 0; n < e.operandCount; n++) {
        notConstant =
            notConstant || w_.values[p_.evaluationOperands[e.operandsStart + n]].state != ValueState::Constant;
      }
      w_.values[k + 1] = notConstant ? Value{ValueState::NotConstant, 0} : fold(e);
    }
    return true;
  }

  // A phi left with one pair carries that value; any other is not constant.
  Value phiValue(const SpirvProgram::Evaluation& e) const {
    const uint32_t* words = inst(e.instruction);
    if (wordCountOf(words[0]) != 5) {
      return Value{ValueState::NotConstant, 0};
    }
    // The pair left is one of the module's: its value's slot is that pair's.
    const uint32_t* original = p_.instructionWords(e.instruction);
    for (uint32_t n = 0; n < e.operandCount; n++) {
      if (original[3 + 2 * n] == words[3]) {
        return w_.values[p_.evaluationOperands[e.operandsStart + n]];
      }
    }
    return Value{ValueState::NotConstant, 0};
  }

  Value fold(const SpirvProgram::Evaluation& e) const {
    const uint32_t a = w_.values[operandSlot(e, 0)].value, b = w_.values[operandSlot(e, 1)].value;
    const int32_t sa = static_cast<int32_t>(a), sb = static_cast<int32_t>(b);
    auto constant = [](uint32_t v) { return Value{ValueState::Constant, v}; };
    const Value notConstant{ValueState::NotConstant, 0};
    if (const IntegerFold apply = integerFoldFor(e.opcode)) {
      return constant(apply(a, b));
    }
    switch (e.opcode) {
      case OpConstantTrue:
        return constant(1);
      case OpConstantFalse:
        return constant(0);
      case OpConstant:
        return e.integerType != kNone && !erased(e.integerType) ? constant(e.literal) : notConstant;
      case OpSpecConstant:
        // Patched, it is a constant with the key's value; left as it is, it is none.
        if (w_.fates[e.instruction] == Fate::Patched && e.integerType != kNone && !erased(e.integerType)) {
          return constant(inst(e.instruction)[3]);
        }
        return notConstant;
      case OpUDiv:
        // A division by zero is left to the GPU: it is no constant here.
        return b == 0 ? notConstant : constant(a / b);
      case OpSDiv:
        if (sb == 0 || (sa == std::numeric_limits<int32_t>::min() && sb == -1)) {
          return notConstant;
        }
        return constant(static_cast<uint32_t>(sa / sb));
      case OpSelect:
        return a != 0 ? w_.values[operandSlot(e, 1)] : w_.values[operandSlot(e, 2)];
      default:
        return notConstant;
    }
  }

  void pruneBranch(uint32_t i, Value selector) {
    if (selector.state != ValueState::Constant) {
      return;
    }
    const uint32_t v = selector.value, count = length(i);
    const bool conditional = opcode(i) == OpBranchConditional;
    // The successor of the k-th label the branch names: from its block's list when it ends
    // one (the branch's labels are the list's last), else by label.
    const uint32_t block = p_.blockOf[i];
    const uint32_t listEnd = block != kNone && p_.blocks[block].last == i ? p_.blocks[block + 1].successorsStart : 0;
    const uint32_t named = conditional ? 2 : 1 + (count - 3) / 2;
    auto successor = [&](uint32_t k, uint32_t label) {
      return listEnd != 0 ? p_.successors[listEnd - named + k] : p_.successorOf[label];
    };
    if (conditional) {
      const uint32_t kept = v != 0 ? inst(i)[2] : inst(i)[3];
      releaseBlockReference(block, v != 0 ? successor(1, inst(i)[3]) : successor(0, inst(i)[2]));
      // The selection merge right before the branch goes with it.
      if (i > 0 && !erased(i - 1) && opcode(i - 1) == OpSelectionMerge &&
          p_.instructions[i - 1].wordOffset + length(i - 1) == p_.instructions[i].wordOffset) {
        const bool sameBlock = listEnd != 0 && p_.blockOf[i - 1] == block;
        releaseBlockReference(p_.blockOf[i - 1],
                              sameBlock ? p_.successors[listEnd - named - 1] : p_.successorOf[inst(i - 1)[1]]);
        erase(i - 1);
      }
      uint32_t* words = writable(i);
      words[0] = firstWord(OpBranch, 2);
      words[1] = kept;
    } else {
      uint32_t target = kNone;
      for (uint32_t at = 3; at + 1 < count; at += 2) {
        if (inst(i)[at] != v) {
          releaseBlockReference(block, successor(1 + (at - 3) / 2, inst(i)[at + 1]));
        } else {
          target = inst(i)[at + 1];
        }
      }
      if (target != kNone) {
        releaseBlockReference(block, successor(0, inst(i)[2]));
      } else {
        target = inst(i)[2];
      }
      uint32_t* words = writable(i);
      words[0] = firstWord(OpSwitch, 3);
      words[1] = p_.switchReplacement;
      words[2] = target;
    }
  }

  // Drops the reference of block `from` (kNone: of no block) to a successor's block; a
  // block nothing reaches any more is removed up to its terminator, and so in turn are
  // the blocks only it reached. The values they used are left to removeUnused().
  void releaseBlockReference(uint32_t from, uint32_t successor) {
    std::vector<uint32_t>& stack = w_.stack;
    stack.clear();
    follow(from, &successor, &successor + 1);
    while (!stack.empty()) {
      const uint32_t block = stack.back();
      stack.pop_back();
      if ((block & SpirvProgram::kLabelSuccessor) != 0) {
        releaseInstructionReference(p_.results[block & ~SpirvProgram::kLabelSuccessor]);
        continue;
      }
      uint32_t& inDegree = w_.blockInDegrees[block];
      if (inDegree == 0 || --inDegree > 0) {
        continue;
      }
      const SpirvProgram::Block& range = p_.blocks[block];
      // The blocks it dominates go with it while what they name outside stands.
      if (const uint32_t region = range.region;
          region != kNone && p_.regions[region].root == block && w_.regionChanged[region] == 0) {
        const SpirvProgram::Region& at = p_.regions[region];
        eraseRange(at.first, at.last);
        follow(block, p_.regionSuccessors.data() + at.successorsStart,
               p_.regionSuccessors.data() + p_.regions[region + 1].successorsStart);
        continue;
      }
      // A block whose merges or branches changed goes one by one, as it stands.
      if (w_.touched[block] != 0) {
        removeFrom(range.first);
        continue;
      }
      w_.touched[block] = 1;
      eraseRange(range.first, range.last);
      follow(block, p_.successors.data() + range.successorsStart,
             p_.successors.data() + p_.blocks[block + 1].successorsStart);
    }
  }

  void eraseRange(uint32_t first, uint32_t last) {
    std::memset(static_cast<void*>(w_.fates.data() + first), static_cast<int>(Fate::Erased), last - first + 1);
  }

  // A branch names an instruction that starts no block: once nothing names it, the
  // instructions from it on go one by one, up to a terminator.
  void releaseInstructionReference(uint32_t instruction) {
    if (!w_.instructionInDegrees) {
      w_.inDegrees = p_.inDegrees;
      w_.instructionInDegrees = true;
    }
    uint32_t& inDegree = w_.inDegrees[instruction];
    if (inDegree == 0 || --inDegree > 0) {
      return;
    }
    removeFrom(instruction);
  }

  // Removes the instructions from `first` up to a terminator as they stand, following
  // the labels they name.
  void removeFrom(uint32_t first) {
    for (uint32_t j = first; j < p_.instructions.size(); j++) {
      if (erased(j)) {
        continue;
      }
      const uint32_t op = opcode(j), count = length(j);
      forEachBlockTarget(inst(j), count, [&](uint32_t target) {
        const uint32_t successor = p_.successorOf[target];
        follow(p_.blockOf[j], &successor, &successor + 1);
      });
      erase(j);
      if (isTerminator(op)) {
        break;
      }
    }
  }

  // Removes the values that nothing kept uses any more, as releasing the uses of every
  // removed instruction one by one would: the graph of uses has no cycle, so a value
  // stays exactly when an anchored instruction that stays reaches it over operands of
  // instructions that stay, as they stand.
  void removeUnused() {
    const uint32_t count = static_cast<uint32_t>(p_.instructions.size());
    std::vector<uint8_t>& living = w_.living;
    living = p_.anchored;
    w_.stack.clear();
    auto keepFrom = [&](uint32_t user) {
      keepOperands(user);
      while (!w_.stack.empty()) {
        const uint32_t next = w_.stack.back();
        w_.stack.pop_back();
        keepOperands(next);
      }
    };
    // The anchored users that stay, found eight at a time: a fate is erased when its
    // second bit is set and rewritten when only its first is, an anchored user has the
    // second bit set, and a rewritten anchored instruction may name new operands (a
    // decided switch names the replacement constant).
    const uint8_t* fates = reinterpret_cast<const uint8_t*>(w_.fates.data());
    const uint8_t* anchored = p_.anchored.data();
    static_assert(static_cast<uint8_t>(Fate::Erased) == 2 && SpirvProgram::kAnchoredUser == 2);
    constexpr uint64_t kLowBits = 0x0101010101010101u;
    uint32_t i = 0;
    for (; i + 8 <= count; i += 8) {
      uint64_t fate, anchor;
      std::memcpy(&fate, fates + i, 8);
      std::memcpy(&anchor, anchored + i, 8);
      const uint64_t patched = fate & ~(fate >> 1) & kLowBits, anchoredAny = (anchor | anchor >> 1) & kLowBits;
      const uint64_t users = ((anchor >> 1) & ~(fate >> 1) & kLowBits) | (patched & anchoredAny);
      for (uint64_t left = users; left != 0; left &= left - 1) {
        keepFrom(i + static_cast<uint32_t>(std::countr_zero(left) / 8));
      }
    }
    for (; i < count; i++) {
      if ((anchored[i] == SpirvProgram::kAnchoredUser && !erased(i)) ||
          (anchored[i] != 0 && w_.fates[i] == Fate::Patched)) {
        keepFrom(i);
      }
    }
    // Eight instructions at a time: a living byte is not 0 (a lower bit of its own set
    // after folding the second onto the first), and that bit times 0xFF keeps its fate.
    uint8_t* fateBytes = reinterpret_cast<uint8_t*>(w_.fates.data());
    constexpr uint64_t kEightErased = 0x0101010101010101u * static_cast<uint8_t>(Fate::Erased);
    for (i = 0; i + 8 <= count; i += 8) {
      uint64_t fate, keep;
      std::memcpy(&fate, fateBytes + i, 8);
      std::memcpy(&keep, living.data() + i, 8);
      keep = ((keep | keep >> 1) & kLowBits) * 0xFF;
      fate = (fate & keep) | (kEightErased & ~keep);
      std::memcpy(fateBytes + i, &fate, 8);
    }
    for (; i < count; i++) {
      fateBytes[i] = living[i] != 0 ? fateBytes[i] : static_cast<uint8_t>(Fate::Erased);
    }
  }

  // Marks the unanchored definitions of the instruction's operands (as it stands) that
  // still stand as living, to be followed in turn.
  void keepOperands(uint32_t user) {
    auto keep = [&](uint32_t definition) {
      if (w_.living[definition] == 0 && !erased(definition)) {
        w_.living[definition] = 1;
        w_.stack.push_back(definition);
      }
    };
    if (w_.fates[user] == Fate::Kept) {
      for (uint32_t k = p_.unanchoredStart[user]; k < p_.unanchoredStart[user + 1]; k++) {
        keep(p_.unanchoredOperands[k]);
      }
      return;
    }
    forEachIdOperand(inst(user), length(user), [&](uint32_t id) {
      if (p_.anchored[p_.results[id]] == 0) {
        keep(p_.results[id]);
      }
    });
  }

  // Drops the pairs of the phi phis[n] whose parent block no longer branches to the phi's
  // block. A phi as the module has it in a block that keeps its label reads its parents'
  // labels and terminators from the program; any other one finds them in the words.
  bool repairPhi(uint32_t n) {
    const uint32_t phi = p_.phis[n], label = p_.phiLabels[n];
    if (w_.fates[phi] != Fate::Kept || label == kNone || erased(label)) {
      return repairPhiAsItStands(phi);
    }
    const SpirvProgram::PhiParent* parents = p_.phiParents.data() + p_.phiParentStart[n];
    const uint32_t pairs = p_.phiParentStart[n + 1] - p_.phiParentStart[n];
    auto keeps = [&](const SpirvProgram::PhiParent& parent) {
      if (erased(parent.label)) {
        return false;
      }
      if (parent.terminator != kNone && w_.fates[parent.terminator] == Fate::Kept) {
        return parent.namesBlock;
      }
      return namesBlock(parent.label, inst(label)[1]);
    };
    if (std::all_of(parents, parents + pairs, keeps)) {
      return true;
    }
    uint32_t* rewritten = writable(phi);
    uint32_t kept = 0;
    for (uint32_t k = 0; k < pairs; k++) {
      const uint32_t value = rewritten[3 + 2 * k], parent = rewritten[4 + 2 * k];
      if (keeps(parents[k])) {
        rewritten[3 + 2 * kept] = value;
        rewritten[4 + 2 * kept] = parent;
        kept++;
      }
    }
    rewritten[0] = firstWord(OpPhi, 3 + 2 * kept);
    return true;
  }

  bool repairPhiAsItStands(uint32_t phi) {
    uint32_t blockId = kNone;
    // The label before the phi: its block's own unless that is gone.
    if (const uint32_t block = p_.blockOf[phi]; block != kNone && !erased(p_.blocks[block].first)) {
      blockId = inst(p_.blocks[block].first)[1];
    }
    for (uint32_t j = phi; blockId == kNone && j-- > 1;) {
      if (opcode(j) == OpLabel && !erased(j)) {
        blockId = inst(j)[1];
        break;
      }
    }
    if (blockId == kNone) {
      std::fprintf(stderr, "Unable to find a label before OpPhi.\n");
      return false;
    }
    const uint32_t* words = inst(phi);
    const uint32_t count = wordCountOf(words[0]);
    bool allKept = true;
    for (uint32_t at = 3; at + 1 < count && allKept; at += 2) {
      allKept = namesBlock(p_.results[words[at + 1]], blockId);
    }
    if (allKept) {
      return true;
    }
    uint32_t* rewritten = writable(phi);
    uint32_t kept = 0;
    for (uint32_t at = 3; at + 1 < count; at += 2) {
      const uint32_t value = rewritten[at], parent = rewritten[at + 1];
      if (namesBlock(p_.results[parent], blockId)) {
        rewritten[3 + 2 * kept] = value;
        rewritten[4 + 2 * kept] = parent;
        kept++;
      }
    }
    rewritten[0] = firstWord(OpPhi, 3 + 2 * kept);
    return true;
  }

  // Whether the block of the label at index parent still ends in a branch to blockId.
  bool namesBlock(uint32_t parent, uint32_t blockId) {
    if (erased(parent)) {
      return false;
    }
    // A block that still has its label has its terminator.
    const uint32_t block = p_.blockStartedBy(parent);
    const uint32_t start = block != kNone ? p_.blocks[block].last : parent;
    for (uint32_t j = start; j < p_.instructions.size(); j++) {
      if (erased(j)) {
        continue;
      }
      const uint32_t op = opcode(j);
      if (!isTerminator(op)) {
        continue;
      }
      bool names = false;
      if (op == OpBranch || op == OpBranchConditional || op == OpSwitch) {
        forEachBlockTarget(inst(j), length(j), [&](uint32_t target) { names = names || target == blockId; });
      }
      return names;
    }
    return false;
  }

  // The output: the module's header, then the instructions kept, as they stand. Kept
  // instructions that follow one another in the module are copied as one run of words.
  void compact() {
    std::vector<std::pair<const uint32_t*, uint32_t>>& runs = w_.runs;
    runs.assign(1, {p_.words, 5});
    size_t total = 5;
    const uint32_t count = static_cast<uint32_t>(p_.instructions.size());
    const Fate* fates = w_.fates.data();
    auto offset = [&](uint32_t i) { return i < count ? p_.instructions[i].wordOffset : p_.wordCount; };
    for (uint32_t i = skipFate(fates, 0, count, Fate::Erased); i < count; i = skipFate(fates, i, count, Fate::Erased)) {
      if (fates[i] == Fate::Patched) {
        const uint32_t* words = w_.patched.data() + w_.patchedAt[i];
        runs.push_back({words, wordCountOf(words[0])});
        total += wordCountOf(words[0]);
        i++;
        continue;
      }
      const uint32_t end = skipFate(fates, i, count, Fate::Kept);
      const uint32_t from = offset(i), words = static_cast<uint32_t>(offset(end) - from);
      runs.push_back({p_.words + from, words});
      total += words;
      i = end;
    }
    out_.resize(total);
    uint32_t* to = out_.data();
    for (const auto& [from, words] : runs) {
      to = std::copy(from, from + words, to);
    }
  }

  const SpirvProgram& p_;
  std::vector<uint32_t>& out_;
  Work& w_;
};

}  // namespace

bool specializeSpirv(const SpirvProgram& program, const SpirvSpecConstant* items, size_t itemCount,
                     std::vector<uint32_t>& output, bool optimize) {
  thread_local Work work;
  if (program.words == nullptr) {
    std::fprintf(stderr, "Optimization error. The program holds no module.\n");
    return false;
  }
  return Specializer(program, output, work).run(items, itemCount, optimize);
}

}  // namespace Vyre

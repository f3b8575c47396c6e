// The specialiser as it stood before its release of removed blocks and values was made
// cheaper, kept word for word as the reference the current one must match.
#include "spirv_specialize_reference.h"

#include <array>
#include <cstdio>
#include <limits>

#include "spirv_opcodes.h"

namespace Vyre::reference {

using namespace spirv;

namespace {

// NotConstant covers a value known only at run time as well as one the fold rules decline to
// compute.
enum class ValueState : uint32_t { Unknown = 0, Constant = 1, NotConstant = 2 };

// `value` has a meaning only while the state is Constant; booleans are held as 1 or 0.
struct Value {
  ValueState state = ValueState::Unknown;
  uint32_t value = 0;
};

// What became of an instruction: kept as the module has it, rewritten (its words are
// in Work::patched) or removed.
enum class Fate : uint8_t { Kept = 0, Patched = 1, Erased = 2 };

// The working arrays of one thread, reused from call to call.
struct Work {
  // One entry per instruction, by instruction index.
  std::vector<Fate> fates;
  // Valid only where the fate is Patched; other entries may be left over from an earlier call.
  std::vector<uint32_t> patchedAt;  // where a rewritten instruction's words start in `patched`
  // Grows during a run, so an append can move every copy in it.
  std::vector<uint32_t> patched;
  // How often each label is still named by a branch or merge, by the index of the OpLabel
  // instruction, not by its id.
  std::vector<uint32_t> inDegrees;
  std::vector<uint32_t> useCounts;
  // Indexed by result id, unlike the arrays around it.
  std::vector<Value> values;
  // Holds label ids, while `released` and `dropped` hold instruction indices.
  std::vector<uint32_t> stack;
  std::vector<uint32_t> released;
  std::vector<uint32_t> dropped;
};

// The integer operations that always fold, from their first two operands (a unary one
// ignores the second); a comparison or a logical operation folds to 1 or 0.
using IntegerFold = uint32_t (*)(uint32_t a, uint32_t b);

struct IntegerFoldRule {
  uint32_t op;
  IntegerFold apply;
};

// The same 32 bits read as two's complement: 0xFFFFFFFF becomes -1, so it is below 0 for
// OpSLessThan but not for OpULessThan.
constexpr int32_t asSigned(uint32_t v) { return static_cast<int32_t>(v); }

// Arithmetic is unsigned and wraps modulo 2^32. Shift counts are masked to 0..31 because a C++
// shift by 32 or more is undefined; a count of 33 shifts by 1. Operations that may refuse to fold,
// such as division, are handled in fold() instead.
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
  // The empty initialiser leaves nullptr for every opcode without a rule, which integerFoldFor()
  // callers take as "no simple fold".
  std::array<IntegerFold, 256> byOp{};
  for (const IntegerFoldRule& rule : kIntegerFolds) {
    byOp[rule.op] = rule.apply;
  }
  return byOp;
}();

IntegerFold integerFoldFor(uint32_t op) { return op < kIntegerFoldByOp.size() ? kIntegerFoldByOp[op] : nullptr; }

// Specialises one module by marking instructions rather than moving them: indices stay valid
// throughout, and compact() writes the survivors at the end. The program itself is only read, so
// the same parsed module can serve many specialisations.
class Specializer {
 public:
  Specializer(const SpirvProgram& program, std::vector<uint32_t>& out, Work& work) : p_(program), out_(out), w_(work) {}

  // The order matters: constants are patched first because evaluation reads their new words, and
  // output is written last, so a failed run leaves `out_` as it was. Without `optimize`, no value
  // is folded and no branch is pruned.
  bool run(const SpirvSpecConstant* items, size_t itemCount, bool optimize) {
    // Working copies, since pruning counts them down.
    w_.inDegrees = p_.inDegrees;
    w_.useCounts = p_.useCounts;
    // Results specialisation does not evaluate are never constant.
    w_.values.assign(p_.bound(), Value{ValueState::NotConstant, 0});
    w_.fates.assign(p_.instructions.size(), Fate::Kept);
    w_.patchedAt.resize(p_.instructions.size());
    w_.patched.clear();
    if (!patchSpecConstants(items, itemCount)) {
      return false;
    }
    if (optimize) {
      if (!evaluateProgram()) {
        return false;
      }
      // A decoration must not outlive the id it targets, which stands in its word 1.
      for (uint32_t d : p_.decorations) {
        if (!erased(d) && erased(p_.results[inst(d)[1]])) {
          erase(d);
        }
      }
    }
    // A branch decided after a phi was evaluated can still cut one of the phi's incoming edges, so
    // the surviving phis are checked again.
    for (uint32_t phi : p_.phis) {
      if (!erased(phi) && !repairPhi(phi)) {
        return false;
      }
    }
    compact(optimize);
    return true;
  }

 private:
  // The instruction's words as they stand: the module's, or its rewritten copy. A
  // pointer stays valid until the next call of writable().
  const uint32_t* inst(uint32_t index) const {
    // Once erased, a patched instruction reads as the module's original words again. Operands and
    // targets therefore have to be collected before erase().
    return w_.fates[index] == Fate::Patched ? w_.patched.data() + w_.patchedAt[index]
                                            : p_.words + p_.instructions[index].wordOffset;
  }
  // The instruction's words to rewrite in place (a rewrite never makes one longer).
  uint32_t* writable(uint32_t index) {
    // The first write copies the words and later ones reuse that copy. The append may move
    // `patched`, so pointers from earlier inst() calls must not be used afterwards. Calling this
    // on an erased instruction would bring it back.
    if (w_.fates[index] != Fate::Patched) {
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

  // Only marks the instruction; the caller has to release the operands and block targets it named.
  void erase(uint32_t index) { w_.fates[index] = Fate::Erased; }

  bool patchSpecConstants(const SpirvSpecConstant* items, size_t itemCount) {
    for (size_t n = 0; n < itemCount; n++) {
      const SpirvSpecConstant& item = items[n];
      // Items for a specId the module does not have are skipped, not treated as errors.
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
        // The first three words are opcode and length, type and result id; the rest is the
        // literal. A 32-bit constant has 4 words and takes one value, a 64-bit one has 5 and takes
        // two.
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
        // A specId listed twice also ends here, because the first item has already turned the
        // constant into an ordinary one.
        std::fprintf(stderr, "Optimization error. Can't patch opCode %u.\n", op);
        return false;
      }
      // SpecId may only decorate a specialisation constant, which this no longer is.
      if (!erased(entry.decorationInstruction)) {
        erase(entry.decorationInstruction);
      }
    }
    return true;
  }

  // One pass over the evaluation list. It folds results and prunes decided branches as it goes, so
  // a branch decided early spares the work on the blocks it removes. An operand not evaluated yet
  // still reads as NotConstant, so its user is merely left unfolded.
  bool evaluateProgram() {
    for (uint32_t i : p_.evaluated) {
      if (erased(i)) {
        continue;
      }
      const uint32_t op = opcode(i);
      bool hasResult = false, hasResultType = false;
      resultAndType(op, hasResult, hasResultType);
      if (hasResult) {
        // Pairs from removed blocks are dropped first, which may leave a single incoming value
        // that fold() can pass on.
        if (op == OpPhi && !repairPhi(i)) {
          return false;
        }
        // The result id is word 2 when a result type precedes it, otherwise word 1.
        Value& result = w_.values[inst(i)[hasResultType ? 2 : 1]];
        bool unsolved = false, notConstant = false;
        forEachIdOperand(inst(i), length(i), [&](uint32_t id) {
          if (unsolved || notConstant) {
            return;
          }
          const ValueState state = w_.values[id].state;
          if (state == ValueState::Unknown && op != OpPhi) {
            std::fprintf(stderr, "Error in resolution of the operations. Operand %u was not solved.\n", id);
            unsolved = true;
          } else if (state == ValueState::NotConstant) {
            notConstant = true;
          }
        });
        if (unsolved) {
          return false;
        }
        // One non-constant operand is enough to stop folding: OpLogicalAnd of false and an unknown
        // value is not taken as false.
        result = notConstant ? Value{ValueState::NotConstant, 0} : fold(i);
      } else if (op == OpBranchConditional || op == OpSwitch) {
        pruneBranch(i);
      }
    }
    return true;
  }

  // Computes a value only; the instruction is not rewritten. The result matters through the
  // branches it decides, and the instruction goes away once its last use is released.
  Value fold(uint32_t i) {
    const uint32_t* words = inst(i);
    const uint32_t op = opcodeOf(words[0]), count = wordCountOf(words[0]);
    // Literal words (an OpConstant's value) are never looked up as ids.
    auto operand = [&](uint32_t at) {
      // A unary operation has only four words, so reading word 4 falls past its end and gives `b`
      // the value 0.
      return at < count && words[at] < w_.values.size() ? w_.values[words[at]] : Value{ValueState::NotConstant, 0};
    };
    const uint32_t a = operand(3).value, b = operand(4).value;
    const int32_t sa = static_cast<int32_t>(a), sb = static_cast<int32_t>(b);
    auto constant = [](uint32_t v) { return Value{ValueState::Constant, v}; };
    const Value notConstant{ValueState::NotConstant, 0};
    if (const IntegerFold apply = integerFoldFor(op)) {
      return constant(apply(a, b));
    }
    switch (op) {
      case OpConstantTrue:
        return constant(1);
      case OpConstantFalse:
        return constant(0);
      case OpConstant: {
        // Only 32-bit integer constants are followed; floats and other integer widths stay
        // non-constant.
        const uint32_t type = p_.results[words[1]];
        const uint32_t* typeWords = inst(type);
        const bool int32 = !erased(type) && opcodeOf(typeWords[0]) == OpTypeInt && typeWords[2] == 32;
        return int32 ? constant(words[3]) : notConstant;
      }
      case OpUDiv:
        // A division by zero is left to the GPU: it is no constant here.
        return b == 0 ? notConstant : constant(a / b);
      case OpSDiv:
        // The minimum divided by -1 does not fit in 32 bits and is undefined in C++, like division
        // by zero.
        if (sb == 0 || (sa == std::numeric_limits<int32_t>::min() && sb == -1)) {
          return notConstant;
        }
        return constant(static_cast<uint32_t>(sa / sb));
      case OpSelect:
        return a != 0 ? operand(4) : operand(5);
      case OpPhi:
        // Five words mean exactly one value and parent pair, so the phi equals that value.
        return count == 5 ? operand(3) : notConstant;
      default:
        return notConstant;
    }
  }

  // Turns a branch with a constant selector into an unconditional one and releases the paths not
  // taken. With a non-constant selector it changes nothing.
  void pruneBranch(uint32_t i) {
    const Value selector = w_.values[inst(i)[1]];
    if (selector.state != ValueState::Constant) {
      return;
    }
    // Taken before the rewrite below overwrites the words.
    const uint32_t v = selector.value, selectorId = inst(i)[1], count = length(i);
    if (opcode(i) == OpBranchConditional) {
      const uint32_t kept = v != 0 ? inst(i)[2] : inst(i)[3], other = v != 0 ? inst(i)[3] : inst(i)[2];
      // Take a merge block named by the OpSelectionMerge, the branch's false label and the end of
      // the `then` block: in-degree 3. For a false condition, removing `then` makes it 2 and
      // removing the selection merge makes it 1, the edge the new OpBranch keeps.
      releaseBlockReference(other);
      // The selection merge right before the branch goes with it.
      if (i > 0 && !erased(i - 1) && opcode(i - 1) == OpSelectionMerge &&
          p_.instructions[i - 1].wordOffset + length(i - 1) == p_.instructions[i].wordOffset) {
        releaseBlockReference(inst(i - 1)[1]);
        erase(i - 1);
      }
      uint32_t* words = writable(i);
      words[0] = firstWord(OpBranch, 2);
      words[1] = kept;
    } else {
      uint32_t target = kNone;
      // Word 2 is the default label, and literal and label pairs start at word 3. For `OpSwitch
      // %sc0 %merge 1 %one`, the value 1 picks %one and releases the default; the value 0 releases
      // %one and keeps %merge.
      for (uint32_t at = 3; at + 1 < count; at += 2) {
        if (inst(i)[at] != v) {
          releaseBlockReference(inst(i)[at + 1]);
        } else {
          target = inst(i)[at + 1];
        }
      }
      if (target != kNone) {
        releaseBlockReference(inst(i)[2]);
      } else {
        target = inst(i)[2];
      }
      // The switch keeps only its default label, so any integer constant will do as selector. It
      // stays an OpSwitch, and the selection merge before it stays as well.
      uint32_t* words = writable(i);
      words[0] = firstWord(OpSwitch, 3);
      words[1] = p_.switchReplacement;
      words[2] = target;
      // Counted before the old selector is released below, as that may be the very same constant.
      w_.useCounts[p_.results[p_.switchReplacement]]++;
    }
    w_.released.assign(1, p_.results[selectorId]);
    releaseValueUses(w_.released);
  }

  // Takes one reference from a label and removes each block left with none, following its targets
  // through a worklist instead of recursion.
  void releaseBlockReference(uint32_t label) {
    std::vector<uint32_t>& stack = w_.stack;
    std::vector<uint32_t>& released = w_.released;
    stack.assign(1, label);
    released.clear();
    while (!stack.empty()) {
      const uint32_t block = p_.results[stack.back()];
      stack.pop_back();
      // A count already at 0 is left alone, so it cannot wrap around.
      if (w_.inDegrees[block] == 0 || --w_.inDegrees[block] > 0) {
        continue;
      }
      // Nothing reaches the block any more: remove it up to its terminator.
      for (uint32_t j = block; j < p_.instructions.size(); j++) {
        if (erased(j)) {
          continue;
        }
        const uint32_t op = opcode(j), count = length(j);
        // Targets and operands are read before erase(), while inst() still returns the current
        // words.
        forEachBlockTarget(inst(j), count, [&](uint32_t target) { stack.push_back(target); });
        pushOperandDefinitions(j, released);
        erase(j);
        if (isTerminator(op)) {
          break;
        }
      }
    }
    // Values wait until the blocks are gone, so definitions inside those blocks are simply skipped
    // as erased.
    releaseValueUses(released);
  }

  // Adds the instructions defining the instruction's id operands, as it stands, to `list`.
  void pushOperandDefinitions(uint32_t index, std::vector<uint32_t>& list) {
    // An untouched instruction can use the operand list stored in the program; a patched one has
    // different operands and is decoded from its present words.
    if (w_.fates[index] == Fate::Kept) {
      for (uint32_t k = p_.operandStart[index]; k < p_.operandStart[index + 1]; k++) {
        list.push_back(p_.operandDefinitions[k]);
      }
      return;
    }
    forEachIdOperand(inst(index), length(index), [&](uint32_t id) { list.push_back(p_.results[id]); });
  }

  // Releases one use of each instruction in `list` (by index); one left without uses is
  // removed and releases its operands in turn.
  void releaseValueUses(std::vector<uint32_t>& list) {
    // Empties the list. An index standing in it twice gives up two uses.
    while (!list.empty()) {
      const uint32_t index = list.back();
      list.pop_back();
      if (erased(index) || w_.useCounts[index] == 0 || --w_.useCounts[index] > 0) {
        continue;
      }
      // A function without callers keeps its body, so it stays whole.
      if (opcode(index) == OpFunction) {
        continue;
      }
      pushOperandDefinitions(index, list);
      erase(index);
    }
  }

  // Drops the pairs whose parent block is gone or no longer branches to the phi's block, and
  // releases their values. Returns false only when no label precedes the phi.
  bool repairPhi(uint32_t phi) {
    uint32_t blockId = kNone;
    // Walks back to the nearest label still kept, which opens the block holding the phi.
    for (uint32_t j = phi; j-- > 1;) {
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
    // A read-only check first, so that an intact phi is not copied into `patched`.
    bool allKept = true;
    for (uint32_t at = 3; at + 1 < count && allKept; at += 2) {
      allKept = namesBlock(p_.results[words[at + 1]], blockId);
    }
    if (allKept) {
      return true;
    }
    // `words` may dangle after this call; only `rewritten` is used from here on.
    uint32_t* rewritten = writable(phi);
    std::vector<uint32_t>& dropped = w_.dropped;
    dropped.clear();
    uint32_t kept = 0;
    for (uint32_t at = 3; at + 1 < count; at += 2) {
      const uint32_t value = rewritten[at], parent = rewritten[at + 1];
      if (namesBlock(p_.results[parent], blockId)) {
        // Pairs slide down in place, and writing never overtakes reading. If the first of two
        // pairs goes, words 5 and 6 move to 3 and 4 and the length drops from 7 to 5.
        rewritten[3 + 2 * kept] = value;
        rewritten[4 + 2 * kept] = parent;
        kept++;
      } else {
        dropped.push_back(p_.results[value]);
      }
    }
    rewritten[0] = firstWord(OpPhi, 3 + 2 * kept);
    releaseValueUses(dropped);
    return true;
  }

  // Whether the block of the label at index parent still ends in a branch to blockId.
  bool namesBlock(uint32_t parent, uint32_t blockId) {
    if (erased(parent)) {
      return false;
    }
    // The first terminator still kept decides, read in its pruned form if it was rewritten.
    // Terminators other than the three branch kinds below name no block here.
    for (uint32_t j = parent; j < p_.instructions.size(); j++) {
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

  // The output: the module's header, then the instructions kept, as they stand.
  void compact(bool optimize) {
    // The five header words are copied unchanged; ids are not renumbered, so the id bound still
    // holds.
    out_.assign(p_.words, p_.words + 5);
    for (uint32_t i = 0; i < p_.instructions.size(); i++) {
      if (erased(i)) {
        continue;
      }
      const uint32_t* words = inst(i);
      const uint32_t op = opcodeOf(words[0]);
      // Names are dropped when optimising, which also removes those of ids that no longer exist.
      if (optimize && (op == OpSource || op == OpName || op == OpMemberName)) {
        continue;
      }
      out_.insert(out_.end(), words, words + wordCountOf(words[0]));
    }
  }

  // Its words are read in place, so the module must stay alive during the run.
  const SpirvProgram& p_;
  std::vector<uint32_t>& out_;
  Work& w_;
};

}  // namespace

bool specializeSpirvReference(const SpirvProgram& program, const SpirvSpecConstant* items, size_t itemCount,
                              std::vector<uint32_t>& output, bool optimize) {
  // Each thread keeps its own arrays, so calls on different threads do not share working state and
  // repeated calls reuse the memory.
  thread_local Work work;
  if (program.words == nullptr) {
    std::fprintf(stderr, "Optimization error. The program holds no module.\n");
    return false;
  }
  return Specializer(program, output, work).run(items, itemCount, optimize);
}

}  // namespace Vyre::reference

#pragma once

// What the SPIR-V optimiser knows of each opcode: whether it takes it at all, whether
// it has a result id and a result type, its name, where its id operands lie and which
// blocks a branch or merge names. Words are read only inside the instruction.

#include <cstdint>
#include <cstring>

namespace Vyre::spirv {

// The first word of an erased instruction (and every other word it had).
constexpr uint32_t kErased = 0xFFFFFFFFu;
constexpr uint32_t kNone = 0xFFFFFFFFu;

enum Op : uint32_t {
  OpName = 5,
  OpMemberName = 6,
  OpSource = 3,
  OpEntryPoint = 15,
  OpTypeInt = 21,
  OpConstantTrue = 41,
  OpConstantFalse = 42,
  OpConstant = 43,
  OpSpecConstantTrue = 48,
  OpSpecConstantFalse = 49,
  OpSpecConstant = 50,
  OpFunction = 54,
  OpDecorate = 71,
  OpMemberDecorate = 72,
  OpBitcast = 124,
  OpIAdd = 128,
  OpISub = 130,
  OpIMul = 132,
  OpUDiv = 134,
  OpSDiv = 135,
  OpLogicalEqual = 164,
  OpLogicalNotEqual = 165,
  OpLogicalOr = 166,
  OpLogicalAnd = 167,
  OpLogicalNot = 168,
  OpSelect = 169,
  OpIEqual = 170,
  OpINotEqual = 171,
  OpUGreaterThan = 172,
  OpSGreaterThan = 173,
  OpUGreaterThanEqual = 174,
  OpSGreaterThanEqual = 175,
  OpULessThan = 176,
  OpSLessThan = 177,
  OpULessThanEqual = 178,
  OpSLessThanEqual = 179,
  OpShiftRightLogical = 194,
  OpShiftRightArithmetic = 195,
  OpShiftLeftLogical = 196,
  OpBitwiseOr = 197,
  OpBitwiseXor = 198,
  OpBitwiseAnd = 199,
  OpNot = 200,
  OpPhi = 245,
  OpLoopMerge = 246,
  OpSelectionMerge = 247,
  OpLabel = 248,
  OpBranch = 249,
  OpBranchConditional = 250,
  OpSwitch = 251,
  OpKill = 252,
  OpReturn = 253,
  OpReturnValue = 254,
  OpUnreachable = 255,
};

// The decoration number of SpecId.
constexpr uint32_t kDecorationSpecId = 1;

inline uint32_t opcodeOf(uint32_t firstWord) { return firstWord & 0xFFFFu; }
inline uint32_t wordCountOf(uint32_t firstWord) { return firstWord >> 16; }
inline uint32_t firstWord(uint32_t opcode, uint32_t wordCount) { return wordCount << 16 | opcode; }
// OpBranch to OpUnreachable: the instructions that end a block.
inline bool isTerminator(uint32_t opcode) { return opcode >= OpBranch && opcode <= OpUnreachable; }

bool isSupported(uint32_t opcode);
// Whether specialisation can find the opcode's result constant (given constant
// operands): the operations it folds and the specialisation constants it sets.
bool mayFold(uint32_t opcode);
// Per the SPIR-V grammar: the result id is word 2 when there is a result type, else word 1.
void resultAndType(uint32_t opcode, bool& hasResult, bool& hasResultType);
// The SPIR-V name of the opcode, "Unknown" for a number it does not name.
const char* opcodeName(uint32_t opcode);

struct OperandLayout {
  static constexpr uint32_t kAll = 0xFFFFu;
  static constexpr uint32_t kNoLiteral = 0xFFFFu;
  uint32_t first = 0;
  uint32_t count = 0;
  uint32_t stride = 1;
  uint32_t literal = kNoLiteral;  // operand position of one skipped literal
  bool literalIsString = false;
};

// Null for an opcode without id operands.
const OperandLayout* operandLayout(uint32_t opcode);

// Calls f(id) for every id operand of the instruction at inst (its words, wordCount long).
template <typename F>
void forEachIdOperand(const uint32_t* inst, uint32_t wordCount, F&& f) {
  const OperandLayout* layout = operandLayout(opcodeOf(inst[0]));
  if (layout == nullptr) {
    return;
  }
  uint32_t at = layout->first;
  for (uint32_t k = 0; layout->count == OperandLayout::kAll || k < layout->count; k++) {
    if (k == layout->literal) {
      if (layout->literalIsString) {
        const uint32_t bytes = at < wordCount ? (wordCount - at) * 4 : 0;
        const char* text = reinterpret_cast<const char*>(inst + (at < wordCount ? at : 0));
        const size_t length = bytes != 0 ? strnlen(text, bytes) : 0;
        at += static_cast<uint32_t>((length + 4) / 4);
      } else {
        at += 1;
      }
      continue;
    }
    if (at >= wordCount) {
      break;
    }
    f(inst[at]);
    at += layout->stride;
  }
}

// Calls f(label) for every block a branch or merge instruction names.
template <typename F>
void forEachBlockTarget(const uint32_t* inst, uint32_t wordCount, F&& f) {
  auto word = [&](uint32_t at) {
    if (at < wordCount) {
      f(inst[at]);
    }
  };
  switch (opcodeOf(inst[0])) {
    case OpLoopMerge:
      word(1);
      word(2);
      break;
    case OpSelectionMerge:
    case OpBranch:
      word(1);
      break;
    case OpBranchConditional:
      word(2);
      word(3);
      break;
    case OpSwitch:
      word(2);
      for (uint32_t at = 4; at < wordCount; at += 2) {
        f(inst[at]);
      }
      break;
    default:
      break;
  }
}

}  // namespace Vyre::spirv

/*
 * Answers questions about SPIR-V opcodes from tables indexed by opcode number. The short range and
 * row lists are the source; the make functions expand them into full tables during static
 * initialisation, so static initialisers in other files must not rely on the lookups. Numbers
 * above the table's end are answered without touching it. Result and type information comes from
 * the SPIR-V header instead, and names come from a generated-style list that is searched in turn.
 */
#include "spirv_opcodes.h"

#include <array>

#define SPV_ENABLE_UTILITY_CODE
#include <spirv/unified1/spirv.hpp11>

#include "spirv_opcode_names.h"

namespace Vyre::spirv {

namespace {

// The tables have one slot more than this, for 0 to 400. Raise it before listing a higher opcode,
// or the make functions write past the end.
constexpr uint32_t kHighestSupported = 400;

// Both ends are included: {5, 6} covers two opcodes and {1, 1} covers one.
struct Range {
  uint32_t first, last;
};

// The opcodes the raster modules use; every other one rejects a module.
constexpr Range kSupported[] = {
    {1, 1},     {3, 3},     {5, 6},     {10, 12},   {14, 17},   {19, 30},   {32, 33},   {41, 44},
    {46, 46},   {50, 50},   {54, 57},   {59, 59},   {61, 62},   {65, 65},   {71, 72},   {79, 84},
    {86, 100},  {103, 103}, {106, 106}, {109, 112}, {124, 124}, {126, 152}, {154, 155}, {164, 191},
    {194, 205}, {207, 209}, {245, 255}, {400, 400},
};

std::array<bool, kHighestSupported + 1> makeSupported() {
  std::array<bool, kHighestSupported + 1> table{};
  for (const Range& range : kSupported) {
    for (uint32_t op = range.first; op <= range.last; op++) {
      table[op] = true;
    }
  }
  return table;
}

// Joins a run of opcodes to the one operand layout they share.
struct LayoutRow {
  Range opcodes;
  OperandLayout layout;
};

constexpr uint32_t kAll = OperandLayout::kAll;

// The braces give the first operand word, the count, the stride, then the position of a skipped
// literal and whether it is a string. For OpEntryPoint, word 2 is an id and the name starts at
// word 3; "main" with its terminator fills two words, so the ids go on at word 5. OpPhi with
// stride 2 gives words 3, 5, 7. Result types and branch labels are not listed here, because the
// graph code adds them separately.
constexpr LayoutRow kLayouts[] = {
    {{12, 12}, {3, kAll, 1, 1, false}},    // OpExtInst: the instruction number is skipped
    {{15, 15}, {2, kAll, 1, 1, true}},     // OpEntryPoint: the name is skipped
    {{16, 16}, {1, 1, 1}},                 // OpExecutionMode
    {{71, 72}, {1, 1, 1}},                 // OpDecorate, OpMemberDecorate
    {{250, 251}, {1, 1, 1}},               // OpBranchConditional, OpSwitch
    {{254, 254}, {1, 1, 1}},               // OpReturnValue
    {{23, 23}, {2, 1, 1}},                 // OpTypeVector
    {{25, 25}, {2, 1, 1}},                 // OpTypeImage
    {{27, 27}, {2, 1, 1}},                 // OpTypeSampledImage
    {{29, 29}, {2, 1, 1}},                 // OpTypeRuntimeArray
    {{28, 28}, {2, 2, 1}},                 // OpTypeArray
    {{30, 30}, {2, kAll, 1}},              // OpTypeStruct
    {{33, 33}, {2, kAll, 1}},              // OpTypeFunction
    {{32, 32}, {3, 1, 1}},                 // OpTypePointer
    {{61, 61}, {3, 1, 1}},                 // OpLoad
    {{81, 81}, {3, 1, 1}},                 // OpCompositeExtract
    {{83, 84}, {3, 1, 1}},                 // OpCopyObject, OpTranspose
    {{100, 100}, {3, 1, 1}},               // OpImage
    {{106, 106}, {3, 1, 1}},               // OpImageQueryLevels
    {{109, 112}, {3, 1, 1}},               // OpConvertFToU to OpConvertUToF
    {{124, 124}, {3, 1, 1}},               // OpBitcast
    {{126, 127}, {3, 1, 1}},               // OpSNegate, OpFNegate
    {{154, 155}, {3, 1, 1}},               // OpAny, OpAll
    {{168, 168}, {3, 1, 1}},               // OpLogicalNot
    {{200, 200}, {3, 1, 1}},               // OpNot
    {{204, 205}, {3, 1, 1}},               // OpBitReverse, OpBitCount
    {{207, 209}, {3, 1, 1}},               // OpDPdx, OpDPdy, OpFwidth
    {{400, 400}, {3, 1, 1}},               // OpCopyLogical
    {{44, 44}, {3, kAll, 1}},              // OpConstantComposite
    {{57, 57}, {3, kAll, 1}},              // OpFunctionCall
    {{65, 65}, {3, kAll, 1}},              // OpAccessChain
    {{80, 80}, {3, kAll, 1}},              // OpCompositeConstruct
    {{54, 54}, {4, 1, 1}},                 // OpFunction
    {{59, 59}, {4, 1, 1}},                 // OpVariable
    {{62, 62}, {1, 2, 1}},                 // OpStore
    {{79, 79}, {3, 2, 1}},                 // OpVectorShuffle
    {{82, 82}, {3, 2, 1}},                 // OpCompositeInsert
    {{86, 86}, {3, 2, 1}},                 // OpSampledImage
    {{103, 103}, {3, 2, 1}},               // OpImageQuerySizeLod
    {{128, 152}, {3, 2, 1}},               // OpIAdd to OpSMulExtended
    {{164, 167}, {3, 2, 1}},               // OpLogicalEqual to OpLogicalAnd
    {{170, 191}, {3, 2, 1}},               // OpIEqual to OpFUnordGreaterThanEqual
    {{194, 199}, {3, 2, 1}},               // OpShiftRightLogical to OpBitwiseAnd
    {{87, 87}, {3, kAll, 1, 2, false}},    // the sampling, fetch and read instructions:
    {{88, 88}, {3, kAll, 1, 2, false}},    //   the image operands mask is skipped
    {{91, 92}, {3, kAll, 1, 2, false}},
    {{95, 95}, {3, kAll, 1, 2, false}},
    {{98, 98}, {3, kAll, 1, 2, false}},
    {{89, 90}, {3, kAll, 1, 3, false}},    // the depth-reference forms and the gathers
    {{93, 94}, {3, kAll, 1, 3, false}},
    {{96, 97}, {3, kAll, 1, 3, false}},
    {{99, 99}, {1, kAll, 1, 3, false}},    // OpImageWrite
    {{169, 169}, {3, 3, 1}},               // OpSelect
    {{202, 203}, {3, 3, 1}},               // OpBitFieldSExtract, OpBitFieldUExtract
    {{201, 201}, {3, 4, 1}},               // OpBitFieldInsert
    {{245, 245}, {3, kAll, 2}},            // OpPhi: the values, not the parents
};

// The table points into kLayouts, which lives as long as the program. Opcodes without a row keep
// null, and if two rows overlapped, the later one would win.
std::array<const OperandLayout*, kHighestSupported + 1> makeLayouts() {
  std::array<const OperandLayout*, kHighestSupported + 1> table{};
  for (const LayoutRow& row : kLayouts) {
    for (uint32_t op = row.opcodes.first; op <= row.opcodes.last; op++) {
      table[op] = &row.layout;
    }
  }
  return table;
}

const std::array<bool, kHighestSupported + 1> kSupportedTable = makeSupported();
const std::array<const OperandLayout*, kHighestSupported + 1> kLayoutTable = makeLayouts();

}  // namespace

// The range test comes first because an opcode field can hold values up to 65535, far beyond the
// table.
bool isSupported(uint32_t opcode) { return opcode <= kHighestSupported && kSupportedTable[opcode]; }

void resultAndType(uint32_t opcode, bool& hasResult, bool& hasResultType) {
  // This helper exists only because SPV_ENABLE_UTILITY_CODE is defined before the header is
  // included. For an opcode it does not know, it sets both flags to false.
  spv::HasResultAndType(static_cast<spv::Op>(opcode), &hasResult, &hasResultType);
}

namespace {

// The opcodes of mayFold.
constexpr uint32_t kFoldable[] = {
    OpSpecConstantTrue,
    OpSpecConstantFalse,
    OpSpecConstant,
    OpConstantTrue,
    OpConstantFalse,
    OpConstant,
    OpBitcast,
    OpIAdd,
    OpISub,
    OpIMul,
    OpUDiv,
    OpSDiv,
    OpLogicalEqual,
    OpLogicalNotEqual,
    OpLogicalOr,
    OpLogicalAnd,
    OpLogicalNot,
    OpSelect,
    OpIEqual,
    OpINotEqual,
    OpUGreaterThan,
    OpSGreaterThan,
    OpUGreaterThanEqual,
    OpSGreaterThanEqual,
    OpULessThan,
    OpSLessThan,
    OpULessThanEqual,
    OpSLessThanEqual,
    OpShiftRightLogical,
    OpShiftRightArithmetic,
    OpShiftLeftLogical,
    OpBitwiseOr,
    OpBitwiseXor,
    OpBitwiseAnd,
    OpNot,
    OpPhi,
};

// An opcode listed here also needs its id operands in kLayouts; without a row it would count as
// having none and look constant whatever it used.
std::array<bool, kHighestSupported + 1> makeFoldable() {
  std::array<bool, kHighestSupported + 1> table{};
  for (uint32_t opcode : kFoldable) {
    table[opcode] = true;
  }
  return table;
}

const std::array<bool, kHighestSupported + 1> kFoldableTable = makeFoldable();

}  // namespace

bool mayFold(uint32_t opcode) { return opcode <= kHighestSupported && kFoldableTable[opcode]; }

// A linear search, so it belongs in failure messages rather than in a loop over a module.
const char* opcodeName(uint32_t opcode) {
  for (const SpirvOpcodeName& row : kSpirvOpcodeNames) {
    if (row.opcode == opcode) {
      return row.name;
    }
  }
  return "Unknown";
}

// Null covers both numbers beyond the table and opcodes without a row; forEachIdOperand visits
// nothing in either case.
const OperandLayout* operandLayout(uint32_t opcode) {
  return opcode <= kHighestSupported ? kLayoutTable[opcode] : nullptr;
}

}  // namespace Vyre::spirv

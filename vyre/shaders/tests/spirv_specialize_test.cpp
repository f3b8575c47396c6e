/*
 * Specialises small fragment shaders with specializeSpirv and checks which blocks, branches,
 * constants and stores remain. Each test builds a module as text and passes it to specialize,
 * which assembles, parses and specialises it and leaves the input, the output and the captured
 * error text in a Specialized. The checks look ids up by the names in the input and search for
 * them in the output, so they rely on the specialiser keeping ids as they are. The early tests
 * check single rules by hand; the last two compare many inputs with the host's arithmetic and with
 * the reference specialiser.
 */
#include "vyre/shaders/spirv_specialize.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "spirv_modules.h"
#include "spirv_specialize_reference.h"
#include "spirv_tools.h"

namespace Vyre {
namespace {

using testing::assembleSpirv;
using testing::countOpcode;
using testing::definesId;
using testing::fragmentModule;
using testing::storesId;
using testing::validateSpirv;

// Opcode numbers from the SPIR-V specification. An instruction's first word holds the opcode in
// its low 16 bits and the word count in its high 16 bits, so tests that walk instructions mask
// with 0xFFFF before comparing.
constexpr uint32_t kOpLoad = 61, kOpDecorate = 71, kOpPhi = 245, kOpSelectionMerge = 247, kOpLabel = 248,
                   kOpBranchConditional = 250, kOpSwitch = 251, kOpName = 5, kOpConstant = 43;

// Everything one run leaves behind. The input stays next to the output because several checks
// compare counts between them, and ok starts as false so that a run which stops early reads as
// failed.
struct Specialized {
  bool ok = false;
  std::string message;
  std::vector<uint32_t> input;
  std::vector<uint32_t> words;
  std::map<std::string, uint32_t> names;
  SpirvProgram program;

  // Throws std::out_of_range for a name the input does not carry, so a mistyped name fails the
  // test instead of searching for a wrong id.
  uint32_t id(const std::string& name) const { return names.at(name); }
};

// Builds one item with a single 32-bit word for each pair of SpecId and value, in the order given.
// An item with another number of words has to be written out by hand, as
// ValueCountMustMatchTheConstant does.
std::vector<SpirvSpecConstant> values(std::initializer_list<std::pair<uint32_t, uint32_t>> list) {
  std::vector<SpirvSpecConstant> items;
  for (const auto& [specId, value] : list) {
    items.push_back({specId, {value}});
  }
  return items;
}

// Assembles the module, specialises it and, when that succeeds and validate is set,
// checks the output with the validator.
void specialize(Specialized& s, const std::string& text, const std::vector<SpirvSpecConstant>& items,
                bool optimize = true, bool validate = true) {
  // Modules are assembled and checked once per text.
  static std::map<std::string, std::vector<uint32_t>> assembled;
  // The whole text is the key and the map lives as long as the process, so a loop over many values
  // pays for assembly and validation once. The entry is stored only after both checks pass. An
  // ASSERT here leaves just this helper, not the calling test, which is why callers test ok
  // themselves.
  if (!assembled.count(text)) {
    std::vector<uint32_t> words = assembleSpirv(text);
    ASSERT_FALSE(words.empty());
    ASSERT_EQ(validateSpirv(words), "");
    assembled[text] = words;
  }
  s.input = assembled[text];
  s.names = testing::spirvNames(s.input);
  // The size goes in as bytes, four to each word.
  ASSERT_TRUE(s.program.parse(s.input.data(), s.input.size() * 4));
  ::testing::internal::CaptureStderr();
  // Only this call runs under the stderr capture, so message holds the specialiser's own text and
  // can be compared exactly.
  s.ok = specializeSpirv(s.program, items.data(), items.size(), s.words, optimize);
  // Ends the capture before the checks below; gtest allows just one stderr capture at a time, and
  // the next run starts another.
  s.message = ::testing::internal::GetCapturedStderr();
  if (s.ok && validate) {
    EXPECT_EQ(validateSpirv(s.words), "");
    ASSERT_GE(s.words.size(), 5u);
    // The first five words are the SPIR-V header, which includes the id bound. They must match the
    // input even when ids were removed. The size check above keeps the comparison inside the
    // output.
    EXPECT_TRUE(std::equal(s.words.begin(), s.words.begin() + 5, s.input.begin()));
  }
}

// Names for the blocks a test looks up. A module that uses them must define all three labels,
// because an OpName for an id that does not exist makes it invalid.
const std::string kBranchNames = "OpName %then \"then\"\nOpName %else \"else\"\nOpName %merge \"merge\"\n";
// The condition holds when sc0 is 1. The load sits before the branch but feeds only %tint in the
// else block, so removing that block leaves the load dead, and %green with it.
const std::string kBranchBody = R"(
         %in = OpLoad %v4 %input
         %is = OpIEqual %bool %sc0 %u1
               OpSelectionMerge %merge None
               OpBranchConditional %is %then %else
       %then = OpLabel
               OpStore %color %red
               OpBranch %merge
       %else = OpLabel
       %tint = OpFMul %v4 %in %green
               OpStore %color %tint
               OpBranch %merge
      %merge = OpLabel
               OpReturn
)";

// Runs one body both ways. With sc0 = 1 the condition is true and only the then block is
// reachable; with sc0 = 5 it is false and the else block stays, together with the load it needs.
TEST(SpirvSpecialize, KnownConditionKeepsOnlyTheTakenSide) {
  Specialized s;
  specialize(s, fragmentModule("", kBranchBody, kBranchNames), values({{0, 1}}));
  ASSERT_TRUE(s.ok) << s.message;
  EXPECT_TRUE(storesId(s.words, s.id("red")));
  EXPECT_TRUE(definesId(s.words, s.id("then")));
  EXPECT_FALSE(definesId(s.words, s.id("else")));
  // The merge block stays: the taken side still branches to it.
  EXPECT_TRUE(definesId(s.words, s.id("merge")));
  EXPECT_EQ(countOpcode(s.words, kOpBranchConditional), 0u);
  // SPIR-V allows a selection merge only directly before a conditional branch or a switch, so it
  // has to go when the branch becomes unconditional.
  EXPECT_EQ(countOpcode(s.words, kOpSelectionMerge), 0u);
  // The load was used only on the removed side, the green colour only by it.
  EXPECT_EQ(countOpcode(s.words, kOpLoad), 0u);
  EXPECT_FALSE(definesId(s.words, s.id("green")));
  // Names and the patched constant's decoration are gone; the others stay.
  EXPECT_EQ(countOpcode(s.words, kOpName), 0u);
  // The one decoration that goes is the SpecId of sc0, the only constant given a value here.
  EXPECT_EQ(countOpcode(s.words, kOpDecorate), countOpcode(s.input, kOpDecorate) - 1);

  // 5 stands for any value other than 1: the comparison is false, so the same rules are checked
  // from the other side.
  Specialized f;
  specialize(f, fragmentModule("", kBranchBody, kBranchNames), values({{0, 5}}));
  ASSERT_TRUE(f.ok) << f.message;
  EXPECT_FALSE(definesId(f.words, f.id("then")));
  EXPECT_TRUE(definesId(f.words, f.id("else")));
  EXPECT_EQ(countOpcode(f.words, kOpLoad), 1u);
  EXPECT_FALSE(storesId(f.words, f.id("red")));
}

// The item sets sc1, which this body does not use. sc0 gets no value, and its default in the
// module must not be taken as known, so the branch on it keeps both sides.
TEST(SpirvSpecialize, UnpatchedConstantsLeaveTheirBranches) {
  Specialized s;
  specialize(s, fragmentModule("", kBranchBody, kBranchNames), values({{1, 1}}));
  ASSERT_TRUE(s.ok) << s.message;
  EXPECT_TRUE(definesId(s.words, s.id("then")));
  EXPECT_TRUE(definesId(s.words, s.id("else")));
  EXPECT_EQ(countOpcode(s.words, kOpBranchConditional), 1u);
}

// A merge block that only the removed side and the merge instruction named goes too.
TEST(SpirvSpecialize, MergeBlockGoesWhenNothingNamesIt) {
  // %merge is at once the false target and the declared merge block, and the then block returns
  // instead of branching to it. With sc0 = 1 both references vanish with the branch, so nothing
  // leads to %merge any more.
  const std::string body = R"(
         %is = OpIEqual %bool %sc0 %u1
               OpSelectionMerge %merge None
               OpBranchConditional %is %then %merge
       %then = OpLabel
               OpStore %color %red
               OpReturn
      %merge = OpLabel
               OpStore %color %green
               OpReturn
)";
  Specialized s;
  specialize(s, fragmentModule("", body, "OpName %merge \"merge\"\n"), values({{0, 1}}));
  ASSERT_TRUE(s.ok) << s.message;
  EXPECT_FALSE(definesId(s.words, s.id("merge")));
  EXPECT_FALSE(storesId(s.words, s.id("green")));
  // The entry block and %then are left.
  EXPECT_EQ(countOpcode(s.words, kOpLabel), 2u);
}

const std::string kSwitchNames =
    "OpName %c0 \"c0\"\nOpName %c1 \"c1\"\nOpName %c2 \"c2\"\nOpName %default \"default\"\nOpName %merge \"merge\"\n";
// Each case stores a different colour and only the default loads the input, so the number of loads
// shows whether code used by a removed case was removed as well.
const std::string kSwitchBody = R"(
               OpSelectionMerge %merge None
               OpSwitch %sc1 %default 0 %c0 1 %c1 2 %c2
         %c0 = OpLabel
               OpStore %color %red
               OpBranch %merge
         %c1 = OpLabel
               OpStore %color %green
               OpBranch %merge
         %c2 = OpLabel
               OpStore %color %blue
               OpBranch %merge
    %default = OpLabel
         %in = OpLoad %v4 %input
               OpStore %color %in
               OpBranch %merge
      %merge = OpLabel
               OpReturn
)";

TEST(SpirvSpecialize, KnownSwitchKeepsTheMatchingCaseOrTheDefault) {
  struct Case {
    uint32_t value;
    const char* kept;
  };
  // 0, 1 and 2 each match a literal of the switch; 7 matches none and must select the default.
  for (const Case& c : {Case{0, "c0"}, Case{1, "c1"}, Case{2, "c2"}, Case{7, "default"}}) {
    Specialized s;
    specialize(s, fragmentModule("", kSwitchBody, kSwitchNames), values({{1, c.value}}));
    ASSERT_TRUE(s.ok) << s.message;
    for (const char* block : {"c0", "c1", "c2", "default"}) {
      EXPECT_EQ(definesId(s.words, s.id(block)), std::string(block) == c.kept) << c.value << " " << block;
    }
    EXPECT_EQ(countOpcode(s.words, kOpLoad), std::string(c.kept) == "default" ? 1u : 0u);
    // The switch stays as a three-word switch on the replacement constant, with its merge.
    ASSERT_EQ(countOpcode(s.words, kOpSwitch), 1u);
    EXPECT_EQ(countOpcode(s.words, kOpSelectionMerge), 1u);
    for (const auto& inst : testing::spirvInstructions(s.words)) {
      if ((inst[0] & 0xFFFF) == kOpSwitch) {
        // Three words are the opcode word, the selector id and the default label, with no literal
        // and label pairs after them. The size is asserted first because the next checks index
        // into the instruction.
        ASSERT_EQ(inst.size(), 3u);
        EXPECT_EQ(inst[1], s.program.switchReplacement);
        // The kept block becomes the default target, so the switch reaches it whatever the
        // selector holds, even when the block was a numbered case before.
        EXPECT_EQ(inst[2], s.id(c.kept));
      }
    }
  }
}

// A phi whose block lost a parent keeps the other pair, and a known value it then
// carries decides the next branch.
TEST(SpirvSpecialize, PhiLosesRemovedParentsAndFolds) {
  // Neither side computes anything; they differ only in the value the phi receives, 2 from %then
  // and 7 from %else. The second branch can therefore be decided only by folding through the phi.
  const std::string body = R"(
         %is = OpIEqual %bool %sc0 %u1
               OpSelectionMerge %merge None
               OpBranchConditional %is %then %else
       %then = OpLabel
               OpBranch %merge
       %else = OpLabel
               OpBranch %merge
      %merge = OpLabel
          %p = OpPhi %uint %u2 %then %u7 %else
        %big = OpUGreaterThan %bool %p %u2
)" + testing::storeRedOrGreen("%big", "%a", "%b", "%merge2") +
                           R"(
               OpStore %word %p
               OpReturn
)";
  // With sc0 = 1 the phi gives 2, 2 > 2 is false and green is stored. With sc0 = 0 it gives 7, 7 >
  // 2 is true and red is stored.
  for (uint32_t sc0 : {1u, 0u}) {
    Specialized s;
    specialize(s, fragmentModule("", body, kBranchNames), values({{0, sc0}}));
    ASSERT_TRUE(s.ok) << s.message;
    EXPECT_EQ(storesId(s.words, s.id("red")), sc0 == 0);
    EXPECT_EQ(storesId(s.words, s.id("green")), sc0 == 1);
    EXPECT_EQ(countOpcode(s.words, kOpBranchConditional), 0u);
    for (const auto& inst : testing::spirvInstructions(s.words)) {
      if ((inst[0] & 0xFFFF) == kOpPhi) {
        // A phi has three leading words, then a value and a parent label for each predecessor, so
        // five words mean one pair. The loop does not demand that a phi remains; it checks the
        // shape of one that does.
        EXPECT_EQ(inst.size(), 5u);
        EXPECT_EQ(inst[4], s.id(sc0 == 1 ? "then" : "else"));
      }
    }
  }
  // Undecided, both pairs stay.
  Specialized s;
  // An empty item list leaves sc0 open, so neither the first branch nor the one that depends on
  // the phi may fold.
  specialize(s, fragmentModule("", body, kBranchNames), {});
  ASSERT_TRUE(s.ok) << s.message;
  EXPECT_EQ(countOpcode(s.words, kOpBranchConditional), 2u);
}

// A phi between a constant and a value only the GPU knows is constant once the side with
// the unknown value is removed, and decides the branch after it.
TEST(SpirvSpecialize, PhiOfAConstantAndAnUnknownValueFoldsWhenTheUnknownSideGoes) {
  // %loaded comes from the shader input through an extract and a conversion, so its value cannot
  // be known here. The phi must not be called unknown for good because of it: with sc0 = 1 that
  // pair disappears and 2 is the only value left.
  const std::string body = R"(
         %is = OpIEqual %bool %sc0 %u1
               OpSelectionMerge %merge None
               OpBranchConditional %is %then %else
       %then = OpLabel
               OpBranch %merge
       %else = OpLabel
         %in = OpLoad %v4 %input
          %x = OpCompositeExtract %float %in 0
     %loaded = OpConvertFToU %uint %x
               OpBranch %merge
      %merge = OpLabel
          %p = OpPhi %uint %u2 %then %loaded %else
        %big = OpUGreaterThan %bool %p %u2
)" + testing::storeRedOrGreen("%big", "%a", "%b", "%merge2") +
                           R"(
               OpStore %word %p
               OpReturn
)";
  Specialized taken;
  specialize(taken, fragmentModule("", body, kBranchNames), values({{0, 1}}));
  ASSERT_TRUE(taken.ok) << taken.message;
  EXPECT_EQ(countOpcode(taken.words, kOpBranchConditional), 0u);
  EXPECT_TRUE(storesId(taken.words, taken.id("green")));
  EXPECT_FALSE(storesId(taken.words, taken.id("red")));
  // Load, extract and conversion served only the removed pair, so the whole chain has to
  // disappear.
  EXPECT_EQ(countOpcode(taken.words, kOpLoad), 0u);

  // With the loaded value kept the second branch stays undecided.
  Specialized other;
  specialize(other, fragmentModule("", body, kBranchNames), values({{0, 0}}));
  ASSERT_TRUE(other.ok) << other.message;
  EXPECT_EQ(countOpcode(other.words, kOpBranchConditional), 1u);
  EXPECT_TRUE(storesId(other.words, other.id("green")));
  EXPECT_TRUE(storesId(other.words, other.id("red")));
}

// Without optimisation only the constants change: their decorations go, names stay.
TEST(SpirvSpecialize, WithoutOptimisationOnlyPatches) {
  Specialized s;
  specialize(s, fragmentModule("", kBranchBody, kBranchNames), values({{0, 1}, {2, 0x12345678}}), false);
  ASSERT_TRUE(s.ok) << s.message;
  // Each patched constant loses one SpecId decoration of four words: the opcode word, the target,
  // the decoration and its number. Turning OpSpecConstant into OpConstant changes no length, so
  // two constants shorten the module by exactly eight words.
  EXPECT_EQ(s.words.size(), s.input.size() - 2 * 4);
  EXPECT_EQ(countOpcode(s.words, kOpName), countOpcode(s.input, kOpName));
  // sc0 = 1 would decide this branch, so its presence shows that nothing was folded.
  EXPECT_EQ(countOpcode(s.words, kOpBranchConditional), 1u);
  EXPECT_EQ(countOpcode(s.words, kOpConstant), countOpcode(s.input, kOpConstant) + 2);
  bool patched = false;
  for (const auto& inst : testing::spirvInstructions(s.words)) {
    // In OpConstant, word 2 is the result id and word 3 the value; word 1 is the type.
    if ((inst[0] & 0xFFFF) == kOpConstant && inst[2] == s.id("sc2")) {
      patched = inst[3] == 0x12345678;
    }
  }
  EXPECT_TRUE(patched);
}

// SpecId 4 falls inside the list of seven but no constant has it, and 40 lies past its end. The
// item for sc0 comes last, so the missing else block shows that the two unknown items neither stop
// the run nor hide the items after them.
TEST(SpirvSpecialize, ItemsTheModuleDoesNotDeclareAreIgnored) {
  // SpecId 6 makes the list seven long with unused entries in it.
  const std::string text = fragmentModule("     %extra = OpSpecConstant %uint 3\n", kBranchBody,
                                          kBranchNames + "OpDecorate %extra SpecId 6\n");
  Specialized s;
  specialize(s, text, values({{4, 1}, {40, 1}, {0, 1}}));
  ASSERT_TRUE(s.ok) << s.message;
  EXPECT_EQ(s.message, "");
  EXPECT_FALSE(definesId(s.words, s.id("else")));
}

// The item carries two words for a constant that takes one. The call must return false and report
// the SpecId, and the text is compared whole, including the line end.
TEST(SpirvSpecialize, ValueCountMustMatchTheConstant) {
  Specialized s;
  specialize(s, fragmentModule("", kBranchBody, kBranchNames), {{1, {1, 2}}});
  EXPECT_FALSE(s.ok);
  EXPECT_EQ(s.message, "Optimization error. Value count for specialization constant 1 differs from the expected size.\n");
}

// Folding against the host's own arithmetic: each operation on two specialisation
// constants is compared with a third, and the branch on that comparison must go the
// host's way. A division by zero or of the most negative value by -1 is no constant:
// the branch stays.
TEST(SpirvSpecialize, FoldsIntegerOperationsAsTheHostComputes) {
  using Fold = std::function<bool(uint32_t, uint32_t, uint32_t&)>;  // false: not a constant
  // Wraps an operation that has a result for every pair of operands, so its Fold always returns
  // true. The divisions supply their own Fold because some operands give no constant.
  auto word = [](std::function<uint32_t(uint32_t, uint32_t)> f) {
    return Fold([f](uint32_t a, uint32_t b, uint32_t& r) {
      r = f(a, b);
      return true;
    });
  };
  // Reads the same 32 bits as a signed number, for example 0xFFFFFFFF as -1.
  auto s32 = [](uint32_t v) { return static_cast<int32_t>(v); };
  // One row of the table: the SPIR-V code and the host function that predicts its result. A
  // boolean row must define %c itself; the other rows define %r, and the loop below adds the
  // comparison that makes %c.
  struct Op {
    std::string code;  // computes %r (uint) or %c (bool) from %sc0 and %sc1
    bool boolean;
    Fold fold;
  };
  // The shift rows take the amount modulo 32, so 33 shifts by 1. C++ leaves a shift by 32 or more
  // undefined, so the host needs the reduction, and the folded result has to agree with it.
  const std::vector<Op> ops = {
      {"%r = OpIAdd %uint %sc0 %sc1", false, word([](uint32_t a, uint32_t b) { return a + b; })},
      {"%r = OpISub %uint %sc0 %sc1", false, word([](uint32_t a, uint32_t b) { return a - b; })},
      {"%r = OpIMul %uint %sc0 %sc1", false, word([](uint32_t a, uint32_t b) { return a * b; })},
      {"%r = OpUDiv %uint %sc0 %sc1", false,
       [](uint32_t a, uint32_t b, uint32_t& r) {
         // r gets 0 for a zero divisor so that the host never performs the division and the caller
         // still has a defined word to pass on as sc2.
         r = b != 0 ? a / b : 0;
         return b != 0;
       }},
      {"%sa = OpBitcast %int %sc0\n%sb = OpBitcast %int %sc1\n%sr = OpSDiv %int %sa %sb\n%r = OpBitcast %uint %sr",
       false,
       [s32](uint32_t a, uint32_t b, uint32_t& r) {
         // Both cases are undefined in C++ as well, so they must be caught before the host
         // divides: the quotient of 0x80000000 and -1 would be 2147483648, one more than int32_t
         // can hold.
         if (b == 0 || (a == 0x80000000u && b == 0xFFFFFFFFu)) {
           return false;
         }
         r = static_cast<uint32_t>(s32(a) / s32(b));
         return true;
       }},
      {"%r = OpShiftRightLogical %uint %sc0 %sc1", false, word([](uint32_t a, uint32_t b) { return a >> (b % 32); })},
      {"%r = OpShiftRightArithmetic %uint %sc0 %sc1", false,
       word([s32](uint32_t a, uint32_t b) { return static_cast<uint32_t>(s32(a) >> (b % 32)); })},
      {"%r = OpShiftLeftLogical %uint %sc0 %sc1", false, word([](uint32_t a, uint32_t b) { return a << (b % 32); })},
      {"%r = OpBitwiseOr %uint %sc0 %sc1", false, word([](uint32_t a, uint32_t b) { return a | b; })},
      {"%r = OpBitwiseXor %uint %sc0 %sc1", false, word([](uint32_t a, uint32_t b) { return a ^ b; })},
      {"%r = OpBitwiseAnd %uint %sc0 %sc1", false, word([](uint32_t a, uint32_t b) { return a & b; })},
      {"%r = OpNot %uint %sc0", false, word([](uint32_t a, uint32_t) { return ~a; })},
      {"%na = OpINotEqual %bool %sc0 %u0\n%nb = OpINotEqual %bool %sc1 %u0\n%s = OpSelect %uint %na %sc1 %u7\n"
       "%r = OpIAdd %uint %s %u0",
       false, word([](uint32_t a, uint32_t b) { return a != 0 ? b : 7u; })},
      {"%c = OpIEqual %bool %sc0 %sc1", true, word([](uint32_t a, uint32_t b) { return a == b; })},
      {"%c = OpINotEqual %bool %sc0 %sc1", true, word([](uint32_t a, uint32_t b) { return a != b; })},
      {"%c = OpUGreaterThan %bool %sc0 %sc1", true, word([](uint32_t a, uint32_t b) { return a > b; })},
      {"%c = OpSGreaterThan %bool %sc0 %sc1", true, word([s32](uint32_t a, uint32_t b) { return s32(a) > s32(b); })},
      {"%c = OpUGreaterThanEqual %bool %sc0 %sc1", true, word([](uint32_t a, uint32_t b) { return a >= b; })},
      {"%c = OpSGreaterThanEqual %bool %sc0 %sc1", true,
       word([s32](uint32_t a, uint32_t b) { return s32(a) >= s32(b); })},
      {"%c = OpULessThan %bool %sc0 %sc1", true, word([](uint32_t a, uint32_t b) { return a < b; })},
      {"%c = OpSLessThan %bool %sc0 %sc1", true, word([s32](uint32_t a, uint32_t b) { return s32(a) < s32(b); })},
      {"%c = OpULessThanEqual %bool %sc0 %sc1", true, word([](uint32_t a, uint32_t b) { return a <= b; })},
      {"%c = OpSLessThanEqual %bool %sc0 %sc1", true, word([s32](uint32_t a, uint32_t b) { return s32(a) <= s32(b); })},
      {"%na = OpINotEqual %bool %sc0 %u0\n%nb = OpINotEqual %bool %sc1 %u0\n%c = OpLogicalAnd %bool %na %nb", true,
       word([](uint32_t a, uint32_t b) { return a != 0 && b != 0; })},
      {"%na = OpINotEqual %bool %sc0 %u0\n%nb = OpINotEqual %bool %sc1 %u0\n%c = OpLogicalOr %bool %na %nb", true,
       word([](uint32_t a, uint32_t b) { return a != 0 || b != 0; })},
      {"%na = OpINotEqual %bool %sc0 %u0\n%nb = OpINotEqual %bool %sc1 %u0\n%c = OpLogicalEqual %bool %na %nb", true,
       word([](uint32_t a, uint32_t b) { return (a != 0) == (b != 0); })},
      {"%na = OpINotEqual %bool %sc0 %u0\n%nb = OpINotEqual %bool %sc1 %u0\n%c = OpLogicalNotEqual %bool %na %nb",
       true, word([](uint32_t a, uint32_t b) { return (a != 0) != (b != 0); })},
      {"%na = OpINotEqual %bool %sc0 %u0\n%c = OpLogicalNot %bool %na", true,
       word([](uint32_t a, uint32_t) { return a == 0; })},
  };
  // Values around the shift width of 32 and around the change of sign, where signed and unsigned
  // operations give different answers.
  const std::vector<uint32_t> edges = {0, 1, 2, 31, 32, 33, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
  // The fixed seed yields the same operands on each run, so a failure can be repeated.
  std::mt19937 random(22);
  // These three make sure that the signed overflow and the division by zero occur, whatever the
  // generator returns.
  std::vector<std::pair<uint32_t, uint32_t>> pairs = {{0x80000000u, 0xFFFFFFFFu}, {5, 0}, {0, 0}};
  for (int n = 0; n < 10; n++) {
    pairs.push_back({edges[random() % edges.size()], edges[random() % edges.size()]});
    // A second operand below 40 gives quotients that are often not zero, and shifts on both sides
    // of 32.
    pairs.push_back({static_cast<uint32_t>(random()), static_cast<uint32_t>(random() % 40)});
  }
  int validated = 0;
  for (const Op& op : ops) {
    // Word results are compared with sc2 so that the folded value shows in the branch: red is
    // stored when %c is true, green when it is false.
    const std::string body = op.code + "\n" + (op.boolean ? "" : "%c = OpIEqual %bool %r %sc2\n") +
                             testing::storeRedOrGreen("%c") + "OpReturn\n";
    const std::string text = fragmentModule("", body, kBranchNames);
    for (const auto& [a, b] : pairs) {
      uint32_t expected = 0;
      const bool known = op.fold(a, b, expected);
      // Booleans compare with nothing; words are compared with the right and a wrong value.
      for (uint32_t wrong : op.boolean ? std::vector<uint32_t>{0} : std::vector<uint32_t>{0, 1}) {
        Specialized s;
        // One run in sixteen also goes through the validator, counted across all operations and
        // pairs.
        const bool validate = validated++ % 16 == 0;
        // The exclusive or with 1 flips the lowest bit and so always gives a different word. For 2
        // + 1 the expected 3 passed as sc2 must store red, and 2 must store green. Checking both
        // catches a fold that answers the same every time.
        specialize(s, text, values({{0, a}, {1, b}, {2, expected ^ wrong}}), true, validate);
        ASSERT_TRUE(s.ok) << op.code << ": " << s.message;
        const bool taken = op.boolean ? expected != 0 : wrong == 0;
        const std::string what = op.code + " a=" + std::to_string(a) + " b=" + std::to_string(b);
        // Where the host has no result, the specialiser must leave the decision to the GPU, so
        // only the remaining branch is checked.
        if (!known) {
          EXPECT_EQ(countOpcode(s.words, kOpBranchConditional), 1u) << what;
          continue;
        }
        EXPECT_EQ(countOpcode(s.words, kOpBranchConditional), 0u) << what;
        EXPECT_EQ(storesId(s.words, s.id("red")), taken) << what;
        EXPECT_EQ(storesId(s.words, s.id("green")), !taken) << what;
      }
    }
  }
}

// Nested selections whose merges carry phis, a loop that keeps its counter in a variable
// (so that its blocks form a cycle of branches) inside a selection, and a switch inside a
// selection: every key gives, with and without optimisation, the reference specialiser's
// words.
TEST(SpirvSpecialize, MatchesTheReferenceOverNestedSelectionsLoopsAndSwitches) {
  // Phis feed phis here: %ka gets 2 or 7 from the inner selection, and %k gets %ka or sc2 from the
  // outer one. With sc0 = 1 and sc1 = 0 %k is 7, so the last branch goes to %c; with sc1 = 1 it is
  // 2 and %c is skipped.
  const std::string nested = R"(
         %in = OpLoad %v4 %input
          %x = OpCompositeExtract %float %in 0
      %outer = OpIEqual %bool %sc0 %u1
               OpSelectionMerge %m0 None
               OpBranchConditional %outer %a %b
          %a = OpLabel
      %inner = OpIEqual %bool %sc1 %u1
               OpSelectionMerge %m1 None
               OpBranchConditional %inner %a1 %a2
         %a1 = OpLabel
         %ta = OpFMul %v4 %in %red
               OpBranch %m1
         %a2 = OpLabel
         %tb = OpFAdd %v4 %in %green
               OpBranch %m1
         %m1 = OpLabel
         %pa = OpPhi %v4 %ta %a1 %tb %a2
         %ka = OpPhi %uint %u2 %a1 %u7 %a2
               OpBranch %m0
          %b = OpLabel
         %tc = OpVectorTimesScalar %v4 %blue %x
               OpBranch %m0
         %m0 = OpLabel
          %p = OpPhi %v4 %pa %m1 %tc %b
          %k = OpPhi %uint %ka %m1 %sc2 %b
        %big = OpUGreaterThan %bool %k %u2
               OpSelectionMerge %m2 None
               OpBranchConditional %big %c %m2
          %c = OpLabel
               OpStore %word %k
               OpBranch %m2
         %m2 = OpLabel
               OpStore %color %p
               OpReturn
)";
  // With sc0 other than 1 the selection jumps straight to %done. The loop's blocks still name each
  // other through the branch from %cont back to %head, so a block being named by some branch does
  // not prove that it can be reached.
  const std::string loop = R"(
          %i = OpVariable %fn_uint Function
       %cond = OpIEqual %bool %sc0 %u1
               OpSelectionMerge %done None
               OpBranchConditional %cond %pre %done
        %pre = OpLabel
               OpStore %i %u0
               OpBranch %head
       %head = OpLabel
               OpLoopMerge %exit %cont None
               OpBranch %body
       %body = OpLabel
         %iv = OpLoad %uint %i
       %more = OpULessThan %bool %iv %sc1
               OpBranchConditional %more %step %exit
       %step = OpLabel
               OpStore %word %iv
               OpBranch %cont
       %cont = OpLabel
        %iv2 = OpLoad %uint %i
       %next = OpIAdd %uint %iv2 %u1
               OpStore %i %next
               OpBranch %head
       %exit = OpLabel
               OpBranch %done
       %done = OpLabel
               OpStore %color %red
               OpReturn
)";
  // The inner switch runs only when sc2 is not 0. sc1 = 0 and 1 pick red and green, while 2 and 3
  // both reach the default and pick blue. When sc2 is 0 the switch, its merge block and the phi %v
  // are all out of reach, and %w can only be red.
  const std::string switched = R"(
       %cond = OpINotEqual %bool %sc2 %u0
               OpSelectionMerge %m None
               OpBranchConditional %cond %s %other
          %s = OpLabel
               OpSelectionMerge %sm None
               OpSwitch %sc1 %d 0 %c0 1 %c1
         %c0 = OpLabel
               OpBranch %sm
         %c1 = OpLabel
               OpBranch %sm
          %d = OpLabel
               OpBranch %sm
         %sm = OpLabel
          %v = OpPhi %v4 %red %c0 %green %c1 %blue %d
               OpBranch %m
      %other = OpLabel
               OpBranch %m
          %m = OpLabel
          %w = OpPhi %v4 %v %sm %red %other
               OpStore %color %w
               OpReturn
)";
  // The loop body needs this pointer type for its counter variable. The other two bodies receive
  // it as well and leave it unused.
  const std::string declarations = "    %fn_uint = OpTypePointer Function %uint\n";
  int validated = 0;
  for (const std::string* body : {&nested, &loop, &switched}) {
    for (uint32_t key = 0; key < 64; key++) {
      // Splits the key into three base-4 digits, so 64 keys cover each combination of 0 to 3 for
      // the three constants. Key 37 gives sc0 = 1, sc1 = 1 and sc2 = 2.
      const auto items = values({{0, key % 4}, {1, key / 4 % 4}, {2, key / 16}});
      for (bool optimize : {true, false}) {
        Specialized s;
        specialize(s, fragmentModule(declarations, *body), items, optimize, validated++ % 8 == 0);
        ASSERT_TRUE(s.ok) << s.message;
        std::vector<uint32_t> expected;
        // Both specialisers work from the same parsed program and the same items, so a difference
        // can only come from the specialising itself.
        ASSERT_TRUE(reference::specializeSpirvReference(s.program, items.data(), items.size(), expected, optimize));
        // The match is word for word, so instruction order and ids count too, not just equal
        // behaviour. A change that reorders valid output fails here unless the reference gives the
        // same order.
        ASSERT_EQ(s.words, expected) << "key " << key << " optimise " << optimize << "\n" << *body;
      }
    }
  }
}

}  // namespace
}  // namespace Vyre

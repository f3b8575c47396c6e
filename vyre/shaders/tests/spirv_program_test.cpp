#include "vyre/shaders/spirv_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "spirv_modules.h"
#include "spirv_tools.h"
#include "vyre/shaders/shader_blobs.h"

namespace Vyre {
namespace {

using testing::assembleSpirv;
using testing::fragmentModule;
using testing::spirvNames;

struct ParseResult {
  bool accepted = false;
  std::string message;
};

ParseResult parseWords(SpirvProgram& program, const std::vector<uint32_t>& words, size_t byteSize) {
  ::testing::internal::CaptureStderr();
  const bool accepted = program.parse(words.data(), byteSize);
  return {accepted, ::testing::internal::GetCapturedStderr()};
}

ParseResult parseWords(SpirvProgram& program, const std::vector<uint32_t>& words) {
  return parseWords(program, words, words.size() * 4);
}

const std::string kSimpleBody = R"(
               OpStore %color %red
               OpReturn
)";

// The modules the program carries are all accepted (the box filter's loop keeps its
// counter in a variable, so it has no cycle either), but for the comparing framebuffer
// decode, whose count of changed pixels needs an atomic add that the raster shaders
// never use, and the two luminance passes, whose shared bins need group barriers too.
TEST(SpirvProgram, AcceptsEveryEmbeddedModule) {
  for (const ShaderBlob& blob : shaderBlobList()) {
    const std::string name = blob.name;
    if (name == "fb_read_changes.comp" || name == "luminance_histogram.comp" || name == "histogram_average.comp") {
      continue;
    }
    SpirvProgram program;
    std::vector<uint32_t> words(blob.words, blob.words + blob.byteSize / 4);
    const ParseResult result = parseWords(program, words);
    EXPECT_TRUE(result.accepted) << blob.name << ": " << result.message;
    EXPECT_EQ(program.order.size(), program.instructions.size()) << blob.name;
  }
}

TEST(SpirvProgram, HeaderOnlyModuleHasNoInstructions) {
  std::vector<uint32_t> words = {0x07230203, 0x10500, 0, 1, 0};
  SpirvProgram program;
  EXPECT_TRUE(parseWords(program, words).accepted);
  EXPECT_TRUE(program.instructions.empty());
  EXPECT_EQ(program.switchReplacement, SpirvProgram::kNone);
}

TEST(SpirvProgram, TakesVersionsUpTo1Point6) {
  std::vector<uint32_t> words = assembleSpirv(fragmentModule("", kSimpleBody));
  ASSERT_FALSE(words.empty());
  SpirvProgram program;
  words[1] = 0x10600;
  EXPECT_TRUE(parseWords(program, words).accepted);
  words[1] = 0x10601;
  const ParseResult result = parseWords(program, words);
  EXPECT_FALSE(result.accepted);
  EXPECT_EQ(result.message,
            "SPIR-V Version is too new for the library. Max version for the library is 0x10600.\n");
}

// Damaged modules are rejected with a message; nothing is read past the words given.
TEST(SpirvProgram, RejectsDamagedModules) {
  const std::vector<uint32_t> good = assembleSpirv(fragmentModule("", kSimpleBody));
  ASSERT_FALSE(good.empty());
  const size_t store = [&] {
    // The word offset of the OpStore.
    for (size_t at = 5; at < good.size(); at += good[at] >> 16) {
      if ((good[at] & 0xFFFF) == 62) {
        return at;
      }
    }
    return size_t{0};
  }();
  ASSERT_NE(store, 0u);
  struct Case {
    const char* what;
    std::function<void(std::vector<uint32_t>&, size_t&)> damage;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"too short", [](std::vector<uint32_t>&, size_t& size) { size = 16; }, "Not enough words in SPIR-V.\n"},
      {"magic", [](std::vector<uint32_t>& w, size_t&) { w[0] = 0x03022307; }, "Invalid SPIR-V Magic Number on header.\n"},
      {"word count 0", [&](std::vector<uint32_t>& w, size_t&) { w[store] = 62; }, "has a word count of 0"},
      {"past the end", [&](std::vector<uint32_t>&, size_t& size) { size = (store + 2) * 4; }, "runs past the end"},
      {"id above the bound", [&](std::vector<uint32_t>& w, size_t&) { w[store + 2] = w[3] + 5; },
       "SPIR-V Parsing error. Invalid Operand ID: "},
      {"result id above the bound", [&](std::vector<uint32_t>& w, size_t&) { w[3] = 3; }, "SPIR-V Parsing error. Invalid Result ID: "},
      {"undefined operand", [&](std::vector<uint32_t>& w, size_t&) { w[3] += 1; w[store + 2] = w[3] - 1; },
       "SPIR-V Parsing error. Result "},
      {"huge bound", [](std::vector<uint32_t>& w, size_t&) { w[3] = 0xFFFFFFF0u; }, "Id bound 4294967280 is above the limit"},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> words = good;
    size_t size = words.size() * 4;
    c.damage(words, size);
    SpirvProgram program;
    const ParseResult result = parseWords(program, words, size);
    EXPECT_FALSE(result.accepted) << c.what;
    EXPECT_NE(result.message.find(c.message), std::string::npos) << c.what << ": " << result.message;
  }
}

// Instructions whose fixed operands do not fit in their word count are rejected.
TEST(SpirvProgram, RejectsInstructionsShorterThanTheirOperands) {
  const std::vector<uint32_t> good = assembleSpirv(fragmentModule("", R"(
         %is = OpIEqual %bool %sc0 %u1
               OpSelectionMerge %merge None
               OpBranchConditional %is %merge %merge
      %merge = OpLabel
               OpReturn
)") );
  ASSERT_FALSE(good.empty());
  // Shorten the conditional branch to three words, leaving an OpNop behind it.
  std::vector<uint32_t> words = good;
  for (size_t at = 5; at < words.size(); at += words[at] >> 16) {
    if ((words[at] & 0xFFFF) == 250) {
      words[at] = (3u << 16) | 250;
      words[at + 3] = (1u << 16) | 0;
      break;
    }
  }
  SpirvProgram program;
  const ParseResult result = parseWords(program, words);
  EXPECT_FALSE(result.accepted);
  EXPECT_NE(result.message.find("OpBranchConditional at word"), std::string::npos) << result.message;
  EXPECT_NE(result.message.find("has an operand past its end"), std::string::npos) << result.message;
}

TEST(SpirvProgram, RejectsSpecConstantTrue) {
  const std::vector<uint32_t> words = assembleSpirv(fragmentModule(R"(
       %flag = OpSpecConstantTrue %bool
)", kSimpleBody));
  SpirvProgram program;
  const ParseResult result = parseWords(program, words);
  EXPECT_FALSE(result.accepted);
  EXPECT_EQ(result.message, "OpSpecConstantTrue is not supported yet.\n");
}

const std::string kSwitchBody = R"(
               OpSelectionMerge %merge None
               OpSwitch %sc0 %merge 1 %one
        %one = OpLabel
               OpStore %color %green
               OpBranch %merge
      %merge = OpLabel
               OpReturn
)";

// A switch needs an integer OpConstant to stand in for its selector once decided.
TEST(SpirvProgram, SwitchNeedsAnIntegerConstant) {
  // The shared head has integer constants: the first of them is the replacement.
  std::vector<uint32_t> words = assembleSpirv(fragmentModule("", kSwitchBody));
  SpirvProgram program;
  ASSERT_TRUE(parseWords(program, words).accepted);
  // %u0 is the first integer OpConstant of the head.
  ASSERT_NE(program.switchReplacement, SpirvProgram::kNone);
  const uint32_t* replacement = program.instructionWords(program.results[program.switchReplacement]);
  EXPECT_EQ(replacement[0] & 0xFFFF, 43u);
  EXPECT_EQ(replacement[3], 0u);

  const std::string noIntegerConstants = R"(
               OpCapability Shader
               OpMemoryModel Logical GLSL450
               OpEntryPoint Fragment %main "main" %color
               OpExecutionMode %main OriginUpperLeft
               OpDecorate %color Location 0
               OpDecorate %sc SpecId 0
       %void = OpTypeVoid
         %fn = OpTypeFunction %void
       %uint = OpTypeInt 32 0
      %float = OpTypeFloat 32
  %out_float = OpTypePointer Output %float
      %color = OpVariable %out_float Output
         %sc = OpSpecConstant %uint 0
         %f1 = OpConstant %float 1
       %main = OpFunction %void None %fn
      %entry = OpLabel
               OpSelectionMerge %merge None
               OpSwitch %sc %merge 1 %one
        %one = OpLabel
               OpStore %color %f1
               OpBranch %merge
      %merge = OpLabel
               OpReturn
               OpFunctionEnd
)";
  words = assembleSpirv(noIntegerConstants);
  ParseResult result = parseWords(program, words);
  EXPECT_FALSE(result.accepted);
  EXPECT_EQ(result.message,
            "Unable to find an OpConstantInt to use as replacement for switches. Adding this instruction "
            "automatically is not supported yet.\n");

  // Without the switch the same module is taken.
  std::string noSwitch = noIntegerConstants;
  noSwitch.replace(noSwitch.find("OpSwitch %sc %merge 1 %one"), std::string("OpSwitch %sc %merge 1 %one").size(),
                   "OpBranch %one");
  noSwitch.replace(noSwitch.find("OpSelectionMerge %merge None"), std::string("OpSelectionMerge %merge None").size(),
                   "");
  words = assembleSpirv(noSwitch);
  result = parseWords(program, words);
  EXPECT_TRUE(result.accepted) << result.message;
  EXPECT_EQ(program.switchReplacement, SpirvProgram::kNone);
}

const std::string kLoopHead = R"(
               OpBranch %header
     %header = OpLabel
)";

// A loop counter carried by a phi depends on itself; one kept in a variable does not.
TEST(SpirvProgram, RejectsLoopsCarriedByPhis) {
  const std::string phiLoop = kLoopHead + R"(
          %i = OpPhi %uint %u0 %entry %next %body
               OpLoopMerge %exit %body None
       %more = OpULessThan %bool %i %u7
               OpBranchConditional %more %body %exit
       %body = OpLabel
       %next = OpIAdd %uint %i %u1
               OpBranch %header
       %exit = OpLabel
               OpReturn
)";
  SpirvProgram program;
  ParseResult result = parseWords(program, assembleSpirv(fragmentModule("", phiLoop)));
  EXPECT_FALSE(result.accepted);
  EXPECT_EQ(result.message,
            "Sorting shader failed, possibly due to a cyclic dependency in the instruction graph (possibly from loop "
            "operations).\n");

  const std::string variableLoop = R"(
    %counter = OpVariable %fn_uint Function
               OpStore %counter %u0
)" + kLoopHead + R"(
               OpLoopMerge %exit %body None
               OpBranch %test
       %test = OpLabel
          %i = OpLoad %uint %counter
       %more = OpULessThan %bool %i %u7
               OpBranchConditional %more %body %exit
       %body = OpLabel
          %j = OpLoad %uint %counter
       %next = OpIAdd %uint %j %u1
               OpStore %counter %next
               OpBranch %header
       %exit = OpLabel
               OpReturn
)";
  const std::vector<uint32_t> words =
      assembleSpirv(fragmentModule("    %fn_uint = OpTypePointer Function %uint\n", variableLoop));
  ASSERT_EQ(testing::validateSpirv(words), "");
  result = parseWords(program, words);
  EXPECT_TRUE(result.accepted) << result.message;
}

// Every instruction comes after what it depends on, wherever that stands in the file:
// a call to a function defined later is ordered after that function.
TEST(SpirvProgram, OrdersUsesAfterDefinitions) {
  const std::string text = R"(
               OpCapability Shader
               OpMemoryModel Logical GLSL450
               OpEntryPoint Fragment %main "main" %color
               OpExecutionMode %main OriginUpperLeft
               OpName %call "call"
               OpName %later "later"
               OpDecorate %color Location 0
       %void = OpTypeVoid
         %fn = OpTypeFunction %void
      %float = OpTypeFloat 32
  %out_float = OpTypePointer Output %float
      %color = OpVariable %out_float Output
         %f1 = OpConstant %float 1
       %main = OpFunction %void None %fn
      %entry = OpLabel
       %call = OpFunctionCall %void %later
               OpReturn
               OpFunctionEnd
      %later = OpFunction %void None %fn
     %lentry = OpLabel
               OpStore %color %f1
               OpReturn
               OpFunctionEnd
)";
  const std::vector<uint32_t> words = assembleSpirv(text);
  ASSERT_EQ(testing::validateSpirv(words), "");
  SpirvProgram program;
  ASSERT_TRUE(parseWords(program, words).accepted);
  const auto names = spirvNames(words);
  const uint32_t call = program.results[names.at("call")], later = program.results[names.at("later")];
  EXPECT_LT(call, later);  // the call stands before the function in the file
  auto position = [&](uint32_t index) {
    return std::find(program.order.begin(), program.order.end(), index) - program.order.begin();
  };
  EXPECT_GT(position(call), position(later));
  // Every edge goes forward in the order.
  for (uint32_t i = 0; i < program.instructions.size(); i++) {
    for (int32_t e = program.instructions[i].firstEdge; e >= 0; e = program.edges[e].nextEdge) {
      EXPECT_LT(position(i), position(program.edges[e].target));
    }
  }
  // The order is a permutation of all instructions.
  std::vector<uint32_t> sorted = program.order;
  std::sort(sorted.begin(), sorted.end());
  for (uint32_t i = 0; i < sorted.size(); i++) {
    ASSERT_EQ(sorted[i], i);
  }
}

// The graph: result types, operands, branch targets and phi parents are its edges, so a
// label's in-degree counts the branches and merges that name its block.
TEST(SpirvProgram, CountsBranchesIntoBlocksAndUsesOfValues) {
  const std::string body = R"(
         %is = OpIEqual %bool %sc0 %u1
               OpSelectionMerge %merge None
               OpBranchConditional %is %then %merge
       %then = OpLabel
               OpBranch %merge
      %merge = OpLabel
          %v = OpPhi %v4 %red %then %green %entry
               OpStore %color %v
               OpReturn
)";
  const std::vector<uint32_t> words =
      assembleSpirv(fragmentModule("", body, "OpName %merge \"merge\"\nOpName %then \"then\"\nOpName %is \"is\"\n"));
  ASSERT_EQ(testing::validateSpirv(words), "");
  SpirvProgram program;
  ASSERT_TRUE(parseWords(program, words).accepted);
  const auto names = spirvNames(words);
  // merge: the selection merge, the conditional branch and then's branch.
  EXPECT_EQ(program.inDegrees[program.results[names.at("merge")]], 3u);
  EXPECT_EQ(program.inDegrees[program.results[names.at("then")]], 1u);
  // is: the branch; the phi's use of then's label is a parent edge.
  EXPECT_EQ(program.useCounts[program.results[names.at("is")]], 1u);
  EXPECT_EQ(program.useCounts[program.results[names.at("then")]], 1u);
  ASSERT_EQ(program.phis.size(), 1u);
  ASSERT_GE(program.specializations.size(), 3u);
  EXPECT_EQ(program.specializations[0].constantInstruction, program.results[names.at("sc0")]);
  EXPECT_EQ(program.decorations.size(), 6u);
}

TEST(SpirvProgram, LaterSpecIdDecorationWins) {
  const std::vector<uint32_t> words = assembleSpirv(fragmentModule(R"(
      %other = OpSpecConstant %uint 5
)", kSimpleBody, "OpName %other \"other\"\nOpDecorate %other SpecId 1\n"));
  SpirvProgram program;
  ASSERT_TRUE(parseWords(program, words).accepted);
  const auto names = spirvNames(words);
  // The extra decoration of SpecId 1 stands before the head's decoration of sc1.
  ASSERT_GE(program.specializations.size(), 2u);
  EXPECT_EQ(program.specializations[1].constantInstruction, program.results[names.at("sc1")]);
  EXPECT_NE(program.specializations[1].constantInstruction, program.results[names.at("other")]);
}

}  // namespace
}  // namespace Vyre

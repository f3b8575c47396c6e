#pragma once

// Small fragment-shader modules for the SPIR-V optimiser's tests, written as SPIR-V
// assembly: a shared head (types, two outputs, an input colour, integer and colour
// constants, three 32-bit specialisation constants with SpecIds 0, 1, 2) with the
// test's own declarations and the body of main.

#include <string>

namespace Vyre::testing {

// names: extra OpName lines, for ids the test looks for in the output.
inline std::string fragmentModule(const std::string& declarations, const std::string& body,
                                  const std::string& names = "") {
  return R"(
               OpCapability Shader
               OpMemoryModel Logical GLSL450
               OpEntryPoint Fragment %main "main" %color %word %input
               OpExecutionMode %main OriginUpperLeft
               OpName %main "main"
               OpName %red "red"
               OpName %green "green"
               OpName %blue "blue"
               OpName %sc0 "sc0"
               OpName %sc1 "sc1"
               OpName %sc2 "sc2"
)" + names + R"(
               OpDecorate %color Location 0
               OpDecorate %word Location 1
               OpDecorate %input Location 0
               OpDecorate %sc0 SpecId 0
               OpDecorate %sc1 SpecId 1
               OpDecorate %sc2 SpecId 2
       %void = OpTypeVoid
         %fn = OpTypeFunction %void
       %uint = OpTypeInt 32 0
        %int = OpTypeInt 32 1
       %bool = OpTypeBool
      %float = OpTypeFloat 32
         %v4 = OpTypeVector %float 4
     %out_v4 = OpTypePointer Output %v4
      %in_v4 = OpTypePointer Input %v4
   %out_uint = OpTypePointer Output %uint
      %color = OpVariable %out_v4 Output
       %word = OpVariable %out_uint Output
      %input = OpVariable %in_v4 Input
        %sc0 = OpSpecConstant %uint 0
        %sc1 = OpSpecConstant %uint 0
        %sc2 = OpSpecConstant %uint 0
         %u0 = OpConstant %uint 0
         %u1 = OpConstant %uint 1
         %u2 = OpConstant %uint 2
         %u7 = OpConstant %uint 7
         %f0 = OpConstant %float 0
         %f1 = OpConstant %float 1
        %red = OpConstantComposite %v4 %f1 %f0 %f0 %f1
      %green = OpConstantComposite %v4 %f0 %f1 %f0 %f1
       %blue = OpConstantComposite %v4 %f0 %f0 %f1 %f1
)" + declarations +
         R"(
       %main = OpFunction %void None %fn
      %entry = OpLabel
)" + body +
         R"(
               OpFunctionEnd
)";
}

// A selection on the boolean cond: red on the first label when it holds,
// green otherwise, joined at the merge label.
inline std::string storeRedOrGreen(const std::string& cond, const std::string& then = "%then",
                                   const std::string& otherwise = "%else", const std::string& merge = "%merge") {
  return "OpSelectionMerge " + merge + " None\nOpBranchConditional " + cond + " " + then + " " + otherwise + "\n" +
         then + " = OpLabel\nOpStore %color %red\nOpBranch " + merge + "\n" + otherwise +
         " = OpLabel\nOpStore %color %green\nOpBranch " + merge + "\n" + merge + " = OpLabel\n";
}

}  // namespace Vyre::testing

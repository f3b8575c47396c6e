#pragma once

// SPIRV-Tools for the tests: modules are written as assembly text (spirv-as) or compiled
// from GLSL (glslang), and every
// module the optimiser writes goes through the validator (spirv-val). Small readers of
// module words let a test say what an output holds.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vyre::testing {

// The module of the assembly text; a test failure (and no words) when it does not assemble.
std::vector<uint32_t> assembleSpirv(const std::string& text);
// Empty when spirv-val accepts the module for Vulkan 1.2 (scalar block layout), else its
// report.
std::string validateSpirv(const std::vector<uint32_t>& words);
std::string disassembleSpirv(const std::vector<uint32_t>& words);
// The module glslang compiles from GLSL text for a stage ("vert", "frag") for Vulkan 1.2;
// a test failure (and no words) when the text does not compile.
std::vector<uint32_t> compileGlsl(const std::string& text, const char* stage);

// The ids that the module's OpName instructions name.
std::map<std::string, uint32_t> spirvNames(const std::vector<uint32_t>& words);
// The instructions of a module, each as its words.
std::vector<std::vector<uint32_t>> spirvInstructions(const std::vector<uint32_t>& words);
size_t countOpcode(const std::vector<uint32_t>& words, uint32_t opcode);
// Whether some instruction has id as its result (word 1 or 2 by the opcode).
bool definesId(const std::vector<uint32_t>& words, uint32_t id);
// Whether some OpStore writes the object id.
bool storesId(const std::vector<uint32_t>& words, uint32_t id);

}  // namespace Vyre::testing

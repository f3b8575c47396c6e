/*
 * Moves shader modules between text and 32-bit words by feeding command-line tools through a pipe,
 * and picks facts out of the words. The tool calls share one runner, which returns the exit code
 * and captured output for each wrapper to judge. The readers share one walk that splits a module
 * into instructions, so a malformed module is reported there. Validation falls back on the
 * disassembler, so a rejected module's report also shows its text.
 */
#include "spirv_tools.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>

#define SPV_ENABLE_UTILITY_CODE
#include <spirv/unified1/spirv.hpp11>

#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"

namespace Vyre::testing {

namespace {

constexpr uint32_t kOpName = 5, kOpStore = 62;

// Runs a SPIRV-Tools program with input on its standard input.
platform::testing::ChildResult runTool(const std::vector<const char*>& args, const std::string& input) {
  // Two processes are needed: the inner fork writes the input while this child turns into the
  // tool. Writing first and calling execvp afterwards would block forever once the input outgrew
  // the pipe's buffer.
  return platform::testing::run_in_child([&] {
    int ends[2];
    if (pipe(ends) != 0) {
      _exit(90);
    }
    if (fork() == 0) {
      close(ends[0]);
      // A pipe may accept fewer bytes than asked, so the loop resumes where the last write
      // stopped.
      for (size_t written = 0; written < input.size();) {
        const ssize_t n = write(ends[1], input.data() + written, input.size() - written);
        if (n <= 0) {
          _exit(91);
        }
        written += static_cast<size_t>(n);
      }
      _exit(0);
    }
    // The tool sees end of input only when no process holds the write end, so this copy must be
    // closed before execvp.
    close(ends[1]);
    dup2(ends[0], STDIN_FILENO);
    std::vector<char*> argv;
    for (const char* arg : args) {
      argv.push_back(const_cast<char*>(arg));
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails, for example because the tool is not installed; the nonzero
    // code makes the callers report failure.
    _exit(92);
  });
}

std::string bytesOf(const std::vector<uint32_t>& words) {
  return std::string(reinterpret_cast<const char*>(words.data()), words.size() * 4);
}

}  // namespace

std::vector<uint32_t> assembleSpirv(const std::string& text) {
  const auto result = runTool({"spirv-as", "--target-env", "vulkan1.2", "-o", "-", "-"}, text);
  if (result.exit_code != 0 || result.out.size() % 4 != 0 || result.out.empty()) {
    ADD_FAILURE() << "spirv-as failed: " << result.err << "\n" << text;
    return {};
  }
  std::vector<uint32_t> words(result.out.size() / 4);
  std::memcpy(words.data(), result.out.data(), result.out.size());
  return words;
}

std::vector<uint32_t> compileGlsl(const std::string& text, const char* stage) {
  // Must outlive the read below, since the module is written to a file in this folder.
  platform::testing::TempFolder temp;
  const std::string output = (temp / "module.spv").string();
  const auto result = runTool(
      {"glslangValidator", "-V", "--target-env", "vulkan1.2", "--stdin", "-S", stage, "-o", output.c_str()}, text);
  // If no file was written the stream yields no bytes, which the empty check below turns into a
  // test failure.
  std::ifstream file(output, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(file), {});
  if (result.exit_code != 0 || bytes.size() % 4 != 0 || bytes.empty()) {
    ADD_FAILURE() << "glslang failed: " << result.out << result.err;
    return {};
  }
  std::vector<uint32_t> words(bytes.size() / 4);
  std::memcpy(words.data(), bytes.data(), bytes.size());
  return words;
}

std::string validateSpirv(const std::vector<uint32_t>& words) {
  // The device runs with scalar block layout, which the raster programs' records use.
  const auto result = runTool({"spirv-val", "--target-env", "vulkan1.2", "--scalar-block-layout", "-"}, bytesOf(words));
  if (result.exit_code == 0) {
    return {};
  }
  return result.err + result.out + "\n" + disassembleSpirv(words);
}

std::string disassembleSpirv(const std::vector<uint32_t>& words) {
  // Raw ids keep the numbers of the module, so the text can be matched with ids from spirvNames.
  const auto result = runTool({"spirv-dis", "--raw-id", "-"}, bytesOf(words));
  return result.out + result.err;
}

std::vector<std::vector<uint32_t>> spirvInstructions(const std::vector<uint32_t>& words) {
  std::vector<std::vector<uint32_t>> list;
  // Skips the five-word header. An instruction's first word holds its length in words above its
  // opcode: 0x0003003E is 3 words long with opcode 62, an OpStore.
  for (size_t at = 5; at < words.size();) {
    const uint32_t count = words[at] >> 16;
    // A zero length would never advance, and one past the end would read outside the module; the
    // instructions before it are still returned.
    if (count == 0 || at + count > words.size()) {
      ADD_FAILURE() << "broken instruction at word " << at;
      break;
    }
    list.emplace_back(words.begin() + static_cast<ptrdiff_t>(at), words.begin() + static_cast<ptrdiff_t>(at + count));
    at += count;
  }
  return list;
}

std::map<std::string, uint32_t> spirvNames(const std::vector<uint32_t>& words) {
  std::map<std::string, uint32_t> names;
  for (const auto& inst : spirvInstructions(words)) {
    if ((inst[0] & 0xFFFF) == kOpName && inst.size() >= 3) {
      // The name's bytes start at word 2 and end at a NUL; the bound stops an unterminated name at
      // the instruction's end, 12 bytes for a 5-word one. If two ids share a name, the later one
      // wins.
      names[std::string(reinterpret_cast<const char*>(&inst[2]),
                        strnlen(reinterpret_cast<const char*>(&inst[2]), (inst.size() - 2) * 4))] = inst[1];
    }
  }
  return names;
}

size_t countOpcode(const std::vector<uint32_t>& words, uint32_t opcode) {
  size_t count = 0;
  for (const auto& inst : spirvInstructions(words)) {
    count += (inst[0] & 0xFFFF) == opcode;
  }
  return count;
}

bool definesId(const std::vector<uint32_t>& words, uint32_t id) {
  for (const auto& inst : spirvInstructions(words)) {
    bool hasResult = false, hasResultType = false;
    spv::HasResultAndType(static_cast<spv::Op>(inst[0] & 0xFFFF), &hasResult, &hasResultType);
    // A result type, when present, takes word 1 and pushes the result id to word 2, as in OpIAdd;
    // OpLabel has its id in word 1.
    const size_t at = hasResultType ? 2 : 1;
    if (hasResult && inst.size() > at && inst[at] == id) {
      return true;
    }
  }
  return false;
}

bool storesId(const std::vector<uint32_t>& words, uint32_t id) {
  for (const auto& inst : spirvInstructions(words)) {
    // Word 1 is the pointer and word 2 the value stored, so an id used just as the destination
    // does not count.
    if ((inst[0] & 0xFFFF) == kOpStore && inst.size() >= 3 && inst[2] == id) {
      return true;
    }
  }
  return false;
}

}  // namespace Vyre::testing

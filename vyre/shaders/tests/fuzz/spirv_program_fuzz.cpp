// SPIR-V modules of any bytes: whatever parses is specialised with and without
// optimisation, with the values of SpecIds 0 to 4 taken from the module's last words,
// and the output must stay within the module's own words.

#include <cstdlib>
#include <cstring>
#include <vector>

#include "vyre/shaders/spirv_program.h"
#include "vyre/shaders/spirv_specialize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint32_t> words(size / 4);
  if (!words.empty()) {
    std::memcpy(words.data(), data, words.size() * 4);
  }
  Vyre::SpirvProgram program;
  if (!program.parse(words.data(), words.size() * 4)) {
    return 0;
  }
  std::vector<Vyre::SpirvSpecConstant> items;
  for (uint32_t specId = 0; specId < 5; specId++) {
    items.push_back({specId, {words.size() > 5 + specId ? words[words.size() - 1 - specId] : specId}});
  }
  std::vector<uint32_t> output;
  for (bool optimize : {false, true}) {
    if (Vyre::specializeSpirv(program, items.data(), items.size(), output, optimize) && output.size() > words.size()) {
      std::abort();
    }
  }
  return 0;
}

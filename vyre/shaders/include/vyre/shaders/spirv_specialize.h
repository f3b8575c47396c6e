#pragma once

// Specialisation of a parsed SPIR-V module: its specialisation constants become the
// given constants and, when optimising, every branch they decide is reduced to its
// taken side, unreachable blocks and values without uses are removed, phis are
// repaired and debug names dropped. The output keeps the module's header and ids.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vyre/shaders/spirv_program.h"

namespace Vyre {

struct SpirvSpecConstant {
  uint32_t specId = 0;
  std::vector<uint32_t> values;
};

// Writes the specialised module's words to output (overwritten). False, with the
// reason on standard error, when the module cannot be specialised; the output must
// then not be used. Any number of threads may specialise one program at once.
bool specializeSpirv(const SpirvProgram& program, const SpirvSpecConstant* items, size_t itemCount,
                     std::vector<uint32_t>& output, bool optimize);

}  // namespace Vyre

#pragma once

// The reference specialiser the tests compare the current one with, over the raster
// modules and random keys.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vyre/shaders/spirv_specialize.h"

namespace Vyre::reference {

bool specializeSpirvReference(const SpirvProgram& program, const SpirvSpecConstant* items, size_t itemCount,
                              std::vector<uint32_t>& output, bool optimize);

}  // namespace Vyre::reference

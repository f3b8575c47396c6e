#pragma once

// Conversions between the guest's pixel words and the float colours and depths of the
// GPU side: fill colours becoming clear values, and the inspector's colour picks (the
// colour words themselves are unpacked by the colour packer included here). Pure
// functions, callable from any thread.

#include <array>
#include <cstdint>

#include "vyre/hle/color_packing.h"

namespace Vyre {

// A 16-bit compressed depth word to a depth in [0, 1]; its low two bits are not used.
float decodeCompressedDepth(uint16_t word);

}  // namespace Vyre

#pragma once

// A float RGBA colour packed into one 32-bit word, red in the top byte: the form of a
// clear value and of a draw call's highlight tint.

#include <array>
#include <cstdint>

namespace Vyre {

// Each channel times 255, clamped, with a fraction above one half rounded up (exactly
// one half rounds down); red in the top byte.
uint32_t packColorRGBA8(const std::array<float, 4>& colour);

}  // namespace Vyre

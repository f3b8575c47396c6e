#pragma once

// Float RGBA colours and the 32-bit words that hold them: a colour packed with red in
// the top byte (the form of a clear value and of a draw call's highlight tint), and the
// guest's 16-bit and 32-bit pixel words unpacked.

#include <array>
#include <cstdint>

namespace Vyre {

// Each channel times 255, clamped, with a fraction above one half rounded up (exactly
// one half rounds down); red in the top byte.
uint32_t packColorRGBA8(const std::array<float, 4>& colour);
// A 5-5-5-1 word (red in the top bits), each field widened to 8 bits by repeating its top bits.
std::array<float, 4> unpackRGBA5551(uint16_t word);
// An 8-8-8-8 word, red in the top byte.
std::array<float, 4> unpackRGBA8(uint32_t word);

}  // namespace Vyre

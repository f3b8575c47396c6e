#pragma once

#include <cstdint>

namespace Vyre {

// Whether the colour combiner samples texture 0 or 1 under the given other mode.
bool usesTexture(uint64_t combine, uint64_t otherMode, uint32_t textureIndex, bool oneCycle);

}  // namespace Vyre

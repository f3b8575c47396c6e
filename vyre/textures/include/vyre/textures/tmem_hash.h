#pragma once

// The texture hash: the key of the texture cache, of replacement-pack entries and of
// texture dumps. It covers the TMEM bytes a tile reads (rows, palette entries) and the
// tile parameters that decide how they are read, in six versions that older packs keep
// matching; version 5 is the current one.

#include <cstdint>

#include "vyre/hle/rdp_types.h"

namespace Vyre {

inline constexpr uint32_t kTmemBytes = 4096;
inline constexpr uint32_t kCurrentHashVersion = 5;

// XXH3-64 of what a tile of width x height texels reads from the 4096-byte TMEM image,
// followed by the parameters. Every byte hashed lies inside the image.
uint64_t computeTmemHash(const uint8_t* tmemImage, const TileDescriptor& tile, uint16_t width, uint16_t height,
                         uint32_t tlut, uint32_t version);

// Lets the hash gather and scan bytes with AVX2 where the processor has it (the default),
// or keeps it to SSE2 as on processors without AVX2. The hashes are the same either way;
// tests check both.
void useTmemHashAvx2(bool use);

}  // namespace Vyre

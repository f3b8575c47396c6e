#pragma once

// The tile descriptors the texture tests decode and hash TMEM through.

#include <cstdint>

#include "vyre/hle/rdp_types.h"

namespace Vyre::testing {

inline TileDescriptor tileOf(uint8_t fmt, uint8_t siz, uint16_t line, uint16_t tmemWord = 0, uint8_t palette = 0) {
  TileDescriptor tile;
  tile.fmt = fmt;
  tile.siz = siz;
  tile.line = line;
  tile.tmem = tmemWord;
  tile.palette = palette;
  return tile;
}

}  // namespace Vyre::testing

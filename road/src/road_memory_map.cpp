/*
 * Compares the size of data bound for a region of the memory map with that region's room, and
 * throws before the caller writes past it.
 */
#include "road/road_memory_map.h"

#include <cstdio>
#include <stdexcept>

namespace guest::testing::road {

void check_fits(Region r, size_t bytes, const char* what) {
  const RegionRow& row = region(r);
  // A region filled to its last byte still passes.
  if (bytes <= row.size)
    return;
  // A long `what` is cut to fit, and the exception keeps its own copy of the text.
  char text[200];
  std::snprintf(text, sizeof text,
                "%s: %zu bytes from 0x%08X pass the room of %u bytes of the road's region at row %zu", what, bytes,
                row.start, row.size, static_cast<size_t>(r));
  throw std::logic_error(text);
}

}  // namespace guest::testing::road

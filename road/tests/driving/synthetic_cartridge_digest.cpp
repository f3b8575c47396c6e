// Writes the header that gives a program the road cartridge's digest and the digests of
// its stand-in microcode: synthetic_cartridge_digest <output header>.

#include <xxhash.h>

#include <cstdio>

#include "road/road_cartridge.h"
#include "synthetic_cartridge.h"

// Hashes the image in memory and writes the digests as macros. Each microcode macro expands to two
// values, size then digest, so it can stand as a pair of arguments in a call. The result is 2 for
// wrong usage and 1 when the header cannot be opened or closed properly.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output header>\n", argv[0]);
    return 2;
  }
  const guest::testing::Bytes image = frontend::testing::synthetic_cartridge();
  const guest::testing::road::StandInMicrocode microcode = guest::testing::road::stand_in_microcode();
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out,
               "#pragma once\n#define VELT_SYNTHETIC_ROM_DIGEST 0x%016llxull\n"
               "#define VELT_SYNTHETIC_MICROCODE_TEXT %uu, 0x%016llxull\n"
               "#define VELT_SYNTHETIC_MICROCODE_DATA %uu, 0x%016llxull\n",
               static_cast<unsigned long long>(XXH3_64bits(image.data(), image.size())), microcode.text_size,
               static_cast<unsigned long long>(microcode.text_digest), microcode.data_size,
               static_cast<unsigned long long>(microcode.data_digest));
  // Buffered text may reach the disk only here, so a failed close has to fail the run too.
  return std::fclose(out) == 0 ? 0 : 1;
}

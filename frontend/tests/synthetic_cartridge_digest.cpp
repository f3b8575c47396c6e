// Writes the header that gives a program the synthetic cartridge's digest:
// synthetic_cartridge_digest <output header>.

#include <xxhash.h>

#include <cstdio>

#include "synthetic_cartridge.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output header>\n", argv[0]);
    return 2;
  }
  const std::vector<uint8_t> image = frontend::testing::synthetic_cartridge();
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out, "#pragma once\n#define VELT_SYNTHETIC_ROM_DIGEST 0x%016llxull\n",
               static_cast<unsigned long long>(XXH3_64bits(image.data(), image.size())));
  return std::fclose(out) == 0 ? 0 : 1;
}

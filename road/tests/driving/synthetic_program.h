#pragma once

// The program built for the tests (TarvoloVeltSynthetic), placed for a window test with
// the road's cartridge beside it.

#include <xxhash.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "synthetic_cartridge.h"
#include "synthetic_cartridge_digest.h"

namespace frontend::testing {

namespace fs = std::filesystem;

// Places the program registered for the synthetic cartridge at `program` and writes
// the cartridge beside it; returns the cartridge's path. An image whose digest is not
// the one the program was built with is refused here, at once, by name: the program
// would only wait in its ROM gate.
inline fs::path place_synthetic_program(const fs::path& program) {
  const guest::testing::Bytes image = synthetic_cartridge();
  const uint64_t digest = XXH3_64bits(image.data(), image.size());
  if (digest != VELT_SYNTHETIC_ROM_DIGEST) {
    char text[160];
    std::snprintf(text, sizeof text, "the synthetic cartridge's digest %016llx is not the program's registered %016llx",
                  static_cast<unsigned long long>(digest), static_cast<unsigned long long>(VELT_SYNTHETIC_ROM_DIGEST));
    throw std::runtime_error(text);
  }
  // A link where the folders share a file system: the program is some 200 MB, which a
  // copy reads and writes whole on every run.
  std::error_code link_error;
  fs::create_hard_link(VELT_SYNTHETIC_PROGRAM, program, link_error);
  if (link_error)
    fs::copy_file(VELT_SYNTHETIC_PROGRAM, program);
  const fs::path cartridge = program.parent_path() / "cartridge.z64";
  std::ofstream(cartridge, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  return cartridge;
}

}  // namespace frontend::testing

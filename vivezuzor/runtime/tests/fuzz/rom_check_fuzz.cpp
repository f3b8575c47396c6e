// ROM checks on arbitrary files: the check of a candidate image and the check of an
// installed copy. Each input is written as a file; whatever it holds, the check gives
// one of its codes, installs only an image whose digest is the registered one (in
// big-endian order, whatever order it came in) and deletes an installed copy that
// does not match.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <vector>
#include <xxhash.h>

#include "platform/testing/temp_folder.h"
#include "recomp/config_folder.h"
#include "recomp/rom.h"

namespace {

namespace fs = std::filesystem;

fs::path folder;

// The registered image: the corpus file big_endian.z64 (96 bytes, "TESTGAME" at 0x20).
std::vector<uint8_t> registered_image() {
  std::vector<uint8_t> image(0x60);
  for (size_t i = 0; i < image.size(); ++i)
    image[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
  const uint8_t header[4] = {0x80, 0x37, 0x12, 0x40};
  std::copy(header, header + 4, image.begin());
  const char name[] = "TESTGAME";
  std::copy(name, name + 8, image.begin() + 0x20);
  return image;
}

void write(const fs::path& path, const uint8_t* data, size_t size) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static const platform::testing::TempFolder temp;
  folder = temp.path();
  recomp::set_config_folder(folder);
  const std::vector<uint8_t> image = registered_image();
  recomp::RegisteredGame game{0,    "TESTGAME", "test.game", "",      recomp::SaveType::Flash,
                              true, 0x80025C00, nullptr,     nullptr, nullptr};
  game.rom_digest = XXH3_64bits(image.data(), image.size());
  recomp::register_game(game);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path input = folder / "input.rom";
  const fs::path installed = recomp::installed_rom_path("test.game");
  std::error_code error;
  fs::remove(installed, error);
  write(input, data, size);

  const recomp::RomCheckResult result = recomp::check_and_install_rom(input, "test.game");
  if (result == recomp::RomCheckResult::Valid) {
    if (recomp::read_whole_file(installed) != registered_image() || !recomp::load_stored_rom("test.game"))
      std::abort();
  } else if (fs::exists(installed)) {
    std::abort();  // only a valid image is installed
  }

  // The same bytes as the installed copy: kept when they match, deleted otherwise.
  write(installed, data, size);
  const bool matches = std::vector<uint8_t>(data, data + size) == registered_image();
  if (recomp::load_stored_rom("test.game") != matches || fs::exists(installed) != matches)
    std::abort();
  std::vector<uint8_t> bytes(data, data + size);
  recomp::convert_byte_order(bytes, static_cast<uint32_t>(recomp::detect_byte_order(bytes)) & 3);
  return 0;
}

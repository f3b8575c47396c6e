// The settings file with any bytes in it: loading never fails outward, and whatever
// values it leaves in force, saving them and loading the saved file leaves the same
// values (the second save writes the same text as the first). Every save flushes its
// file to the disk, so the files live in memory where the system allows.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "frontend/settings.h"
#include "platform/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;

fs::path folder;

std::string read_text(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static const platform::testing::TempFolder temp(platform::testing::memory_backed_temp_base());
  folder = temp.path();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path input = folder / "velt_settings.json";
  std::ofstream(input, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  frontend::load_settings_file(input);
  const fs::path first = folder / "first.json", second = folder / "second.json";
  if (!frontend::save_settings_file(first)) {
    std::fprintf(stderr, "the first save failed\n");
    std::abort();
  }
  frontend::load_settings_file(first);
  if (!frontend::save_settings_file(second)) {
    std::fprintf(stderr, "the second save failed\n");
    std::abort();
  }
  if (const std::string a = read_text(first), b = read_text(second); a != b) {
    std::fprintf(stderr, "the saves differ:\n%s\n----\n%s\n", a.c_str(), b.c_str());
    std::abort();
  }
  return 0;
}

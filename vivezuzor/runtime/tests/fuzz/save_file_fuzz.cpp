// Save files with any bytes, read for every kind of save medium, as the file and as its
// backup when the file is missing: the buffer then holds the file's bytes as far as
// they go and the medium's blank value (0xFF for flash, 0x00 otherwise) after them,
// whatever the file's size. Beside a whole backup, a file of the wrong size gives way
// to the backup, and one of the right size is read.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/safe_file.h"
#include "platform/testing/temp_folder.h"
#include "recomp/save_medium.h"

namespace {

using namespace recomp;

void write(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const platform::testing::TempFolder folder;
  const std::filesystem::path path = folder / "saves" / "game.bin";
  set_save_file_path(path);
  for (const SaveType type : {SaveType::Eep4k, SaveType::Eep16k, SaveType::Sram, SaveType::Flash}) {
    set_save_type(type);
    std::vector<uint8_t> expected(save_buffer_size(type), type == SaveType::Flash ? 0xFF : 0x00);
    std::copy_n(data, std::min(size, expected.size()), expected.begin());
    for (const bool from_backup : {false, true}) {
      std::filesystem::create_directories(path.parent_path());
      std::error_code error;
      std::filesystem::remove(path, error);
      std::filesystem::remove(platform::files::backup_path(path), error);
      write(from_backup ? platform::files::backup_path(path) : path, data, size);
      load_save_file();
      if (save_buffer_copy() != expected)
        std::abort();
    }
    const std::vector<uint8_t> backup(expected.size(), 0x5C);
    write(path, data, size);
    write(platform::files::backup_path(path), backup.data(), backup.size());
    load_save_file();
    if (save_buffer_copy() != (size == expected.size() ? expected : backup))
      std::abort();
  }
  return 0;
}

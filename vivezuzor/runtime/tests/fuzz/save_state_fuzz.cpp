// Save states with any header and any trailer: the input's first 32 bytes are the
// file's header and the rest follows a 64 MiB image of zeros, so that every byte a
// mutation changes is one the reader checks. Whatever the file holds, a load request
// gives one of its results, the same each time, and one that is accepted loads and
// leaves only sections of this build loaded. A header that says a trailer follows
// (its last word 1) is never accepted without one.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "../state_rooms.h"
#include "platform/testing/temp_folder.h"
#include "recomp/memory.h"

namespace {

using namespace recomp;

uint8_t* rdram = nullptr;
const platform::testing::TempFolder* folder = nullptr;

void write_state(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0)
    std::abort();
  const size_t header = std::min<size_t>(size, 32);
  bool written = ::write(fd, data, header) == static_cast<ssize_t>(header);
  if (size >= 32) {
    // The image is a hole of zeros: nothing of it is written.
    written = written && ::ftruncate(fd, 32 + off_t{kSaveStateImageSize}) == 0 &&
              ::pwrite(fd, data + 32, size - 32, 32 + off_t{kSaveStateImageSize}) == static_cast<ssize_t>(size - 32);
  }
  if (::close(fd) != 0 || !written)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static const platform::testing::TempFolder temp;
  folder = &temp;
  rdram = reserve_guest_memory();
  recomp::testing::start_game_with_rooms(rdram);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path path = *folder / "slot.qvvtstate";
  write_state(path, data, size);
  const SaveStateResult result = request_load_state(path);
  const bool says_trailer = size >= 32 && data[28] == 1 && data[29] == 0 && data[30] == 0 && data[31] == 0;
  if (result == SaveStateResult::Ok && says_trailer && size == 32)
    std::abort();
  if (result != SaveStateResult::Ok) {
    if (request_load_state(path) != result)
      std::abort();
    return 0;
  }
  perform_queued_state(rdram);
  for (const overlays::LoadedSection& section : overlays::loaded_sections()) {
    if (section.position >= overlays::section_count())
      std::abort();
  }
  return 0;
}

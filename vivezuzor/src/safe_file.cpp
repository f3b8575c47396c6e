/*
 * Replaces files so that a failed write does not damage the existing one: new content goes to a
 * .temp file beside the target and is then renamed over it. replace_file does this in one call
 * without a backup; open_temp_for_write and finalize_temp split it and keep the old content as
 * .bak, which the open functions can read.
 */
#include "recomp/safe_file.h"

#include <system_error>

namespace recomp {

namespace fs = std::filesystem;

// The suffix is added to the full name, so save.bin gives save.bin.temp.
fs::path temp_path(const fs::path& path) { return fs::path(path.native() + ".temp"); }
fs::path backup_path(const fs::path& path) { return fs::path(path.native() + ".bak"); }

std::ofstream open_temp_for_write(const fs::path& path, std::ios::openmode mode) {
  return std::ofstream(temp_path(path), mode | std::ios::out | std::ios::trunc);
}

// The stream from open_temp_for_write must be closed first, or buffered data may be missing from
// the renamed file.
bool finalize_temp(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() != fs::file_type::none && status.type() != fs::file_type::not_found) {
    if (!fs::copy_file(path, backup_path(path), fs::copy_options::overwrite_existing, error))
      return false;
  }
  // A rename replaces the file in one step: a crash leaves either the old or the new
  // content under the name, never a truncated copy.
  fs::rename(temp_path(path), path, error);
  return !error;
}

bool replace_file(const fs::path& path, std::initializer_list<std::span<const uint8_t>> parts) {
  const fs::path temp = temp_path(path);
  std::error_code error;
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    if (!file.is_open())
      return false;
    for (std::span<const uint8_t> part : parts) {
      file.write(reinterpret_cast<const char*>(part.data()), static_cast<std::streamsize>(part.size()));
    }
    file.close();
    // Checked after close, since the last buffered bytes are written there and can still fail.
    if (file.fail()) {
      fs::remove(temp, error);
      return false;
    }
  }
  fs::rename(temp, path, error);
  if (error) {
    fs::remove(temp, error);
    return false;
  }
  return true;
}

std::ifstream open_with_backup_fallback(const fs::path& path, std::ios::openmode mode) {
  std::ifstream stream(path, mode | std::ios::in);
  // Falls back only when the file cannot be opened; its content is not checked.
  if (!stream.is_open())
    stream.open(backup_path(path), mode | std::ios::in);
  return stream;
}

std::ifstream open_backup(const fs::path& path, std::ios::openmode mode) {
  return std::ifstream(backup_path(path), mode | std::ios::in);
}

}  // namespace recomp

#include "platform/safe_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace platform::files {

namespace fs = std::filesystem;

namespace {

// Forces what was written to a file, or the entries of a folder, to the disk. A file
// system that cannot flush folders (EINVAL) is taken as it is.
bool flush_to_disk(const fs::path& path, bool folder) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
  if (fd < 0)
    return false;
  const bool flushed = ::fsync(fd) == 0 || (folder && errno == EINVAL);
  ::close(fd);
  return flushed;
}

// "<what> <path>: <the system's reason>", for the caller's report.
void explain(std::string* why, const char* what, const fs::path& path, const std::error_code& error) {
  if (why != nullptr)
    *why = std::string(what) + " " + path.string() + ": " + error.message();
}

// The reason of the last failed call that set errno (streams do on this system).
std::error_code last_error() { return std::error_code(errno != 0 ? errno : EIO, std::generic_category()); }

fs::path folder_of(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

// Puts the finished file `from` in place of `to` in one step: its bytes reach the disk
// before the rename, and the rename does before this returns, so that neither a crash
// nor a power cut leaves a torn or empty file under the name.
bool rename_durably(const fs::path& from, const fs::path& to, std::string* why) {
  if (!flush_to_disk(from, false)) {
    explain(why, "Could not write", from, last_error());
    return false;
  }
  std::error_code error;
  fs::rename(from, to, error);
  if (error) {
    explain(why, "Could not replace", to, error);
    return false;
  }
  if (!flush_to_disk(folder_of(to), true)) {
    explain(why, "Could not flush the folder of", to, last_error());
    return false;
  }
  return true;
}

// As many links as the system itself follows in one path before it gives up.
constexpr int kMostLinksFollowed = 40;

// What a file that is not a regular one is, for the refusal.
const char* kind_of(fs::file_type type) {
  switch (type) {
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::fifo:
      return "a FIFO";
    case fs::file_type::block:
    case fs::file_type::character:
      return "a device";
    case fs::file_type::socket:
      return "a socket";
    default:
      return "a special file";
  }
}

}  // namespace

std::optional<fs::path> rename_target(const fs::path& path, std::string* why) {
  fs::path at = path;
  for (int links = 0; links <= kMostLinksFollowed; ++links) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(at, error);
    // A name that cannot be looked at (a file on the way, a folder that cannot be read)
    // is the writer's to fail on, with its own reason.
    if (error || status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular)
      return at;
    if (status.type() != fs::file_type::symlink) {
      if (why != nullptr) {
        *why = "Could not replace " + path.string() + ": " +
               (at == path ? "it is " : "it leads to " + at.string() + ", ") + kind_of(status.type()) +
               ", not a regular file";
      }
      return std::nullopt;
    }
    const fs::path named = fs::read_symlink(at, error);
    if (error) {
      explain(why, "Could not read the link", at, error);
      return std::nullopt;
    }
    at = named.is_absolute() ? named : folder_of(at) / named;
  }
  explain(why, "Could not follow the links of", path, std::make_error_code(std::errc::too_many_symbolic_link_levels));
  return std::nullopt;
}

fs::path temp_path(const fs::path& path) { return fs::path(rename_target(path).value_or(path).native() + ".temp"); }
fs::path backup_path(const fs::path& path) { return fs::path(rename_target(path).value_or(path).native() + ".bak"); }

std::ofstream open_temp_for_write(const fs::path& path, std::ios::openmode mode) {
  if (!rename_target(path))
    return {};
  return std::ofstream(temp_path(path), mode | std::ios::out | std::ios::trunc);
}

bool finalize_temp(const fs::path& name, std::string* why) {
  const std::optional<fs::path> target = rename_target(name, why);
  if (!target)
    return false;
  const fs::path& path = *target;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() != fs::file_type::none && status.type() != fs::file_type::not_found) {
    // The backup is made the same way as the file itself: a copy under a temporary
    // name, renamed over the old backup.
    const fs::path backup = backup_path(path), backup_temp = temp_path(backup);
    if (!fs::copy_file(path, backup_temp, fs::copy_options::overwrite_existing, error)) {
      explain(why, "Could not copy", path, error);
      fs::remove(backup_temp, error);
      return false;
    }
    if (!rename_durably(backup_temp, backup, why)) {
      fs::remove(backup_temp, error);
      return false;
    }
  }
  return rename_durably(temp_path(path), path, why);
}

namespace {

// Writes the parts one after another to the temporary of `path`; on failure removes it.
bool write_temp(const fs::path& path, std::initializer_list<std::span<const uint8_t>> parts, std::string* why) {
  const fs::path temp = temp_path(path);
  errno = 0;
  std::ofstream file(temp, std::ios::binary | std::ios::trunc);
  if (!file.is_open()) {
    explain(why, "Could not create", temp, last_error());
    return false;
  }
  for (std::span<const uint8_t> part : parts) {
    file.write(reinterpret_cast<const char*>(part.data()), static_cast<std::streamsize>(part.size()));
  }
  file.close();
  if (file.fail()) {
    explain(why, "Could not write", temp, last_error());
    std::error_code error;
    fs::remove(temp, error);
    return false;
  }
  return true;
}

}  // namespace

bool replace_file(const fs::path& name, std::initializer_list<std::span<const uint8_t>> parts, std::string* why) {
  const std::optional<fs::path> target = rename_target(name, why);
  if (!target)
    return false;
  const fs::path& path = *target;
  if (!write_temp(path, parts, why))
    return false;
  if (!rename_durably(temp_path(path), path, why)) {
    std::error_code error;
    fs::remove(temp_path(path), error);
    return false;
  }
  return true;
}

bool write_file_with_backup(const fs::path& name, std::initializer_list<std::span<const uint8_t>> parts,
                            std::string* why) {
  const std::optional<fs::path> target = rename_target(name, why);
  if (!target)
    return false;
  const fs::path& path = *target;
  if (!write_temp(path, parts, why))
    return false;
  if (!finalize_temp(path, why)) {
    std::error_code error;
    fs::remove(temp_path(path), error);
    return false;
  }
  return true;
}

size_t remove_leftover_temporaries(const fs::path& folder) {
  size_t removed = 0;
  std::error_code error;
  for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
       !error && it != fs::directory_iterator(); it.increment(error)) {
    const fs::path& path = it->path();
    std::error_code status_error;
    if (path.extension() == ".temp" && path.stem() != "" && it->is_regular_file(status_error)) {
      std::error_code remove_error;
      removed += fs::remove(path, remove_error) ? 1 : 0;
    }
  }
  return removed;
}

std::ifstream open_with_backup_fallback(const fs::path& path, std::ios::openmode mode) {
  // A folder opens as a stream that reads nothing: only regular files are opened.
  std::error_code error;
  std::ifstream stream;
  if (fs::is_regular_file(path, error))
    stream.open(path, mode | std::ios::in);
  if (!stream.is_open() && fs::is_regular_file(backup_path(path), error))
    stream.open(backup_path(path), mode | std::ios::in);
  return stream;
}

std::ifstream open_backup(const fs::path& path, std::ios::openmode mode) {
  return std::ifstream(backup_path(path), mode | std::ios::in);
}

}  // namespace platform::files

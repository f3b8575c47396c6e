#include "platform/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform::files {

namespace fs = std::filesystem;

namespace {

// "<what> <path>: <the system's reason>", for the caller's report.
void explain(std::string* why, const char* what, const fs::path& path, const std::error_code& error) {
  if (why != nullptr)
    *why = std::string(what) + " " + path.string() + ": " + error.message();
}

// The reason of the last failed call that set errno.
std::error_code last_error() { return std::error_code(errno != 0 ? errno : EIO, std::generic_category()); }

fs::path folder_of(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

// `path` with `suffix` appended to its whole text.
fs::path beside(const fs::path& path, const char* suffix) { return fs::path(path.native() + suffix); }

// Forces the entries of a folder to the disk. A file system that cannot flush folders
// (EINVAL) is taken as it is.
bool flush_folder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
  if (fd < 0)
    return false;
  const bool flushed = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return flushed;
}

// Writes the whole of `bytes`, however many steps the system takes; false with errno.
bool write_all(int fd, const uint8_t* bytes, size_t size) {
  while (size > 0) {
    const ssize_t step = ::write(fd, bytes, size);
    if (step < 0 && errno == EINTR)
      continue;
    if (step <= 0) {
      if (step == 0)
        errno = EIO;
      return false;
    }
    bytes += step;
    size -= static_cast<size_t>(step);
  }
  return true;
}

// Makes `temporary` a new, empty file open for writing: what stands at the name is
// removed first (unlink never follows a link and never removes a folder), and the file
// is then created exclusively, which no link, FIFO or file of the same name can get in
// the way of unnoticed. -1 with errno when either step fails.
int create_new_file(const fs::path& temporary) {
  if (::unlink(temporary.c_str()) != 0 && errno != ENOENT)
    return -1;
  return ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// Creates `temporary` as a new file, lets `fill(fd, why)` write it and flushes it as
// asked. Whatever fails, the new file is removed again and `why` says what failed
// (`fill` says it for its own steps).
template <typename Fill>
bool make_new_file(const fs::path& temporary, Flush flush, std::string* why, Fill fill) {
  errno = 0;
  const int fd = create_new_file(temporary);
  if (fd < 0) {
    explain(why, "Could not create", temporary, last_error());
    return false;
  }
  bool made = fill(fd, why);
  if (made && flush == Flush::kToDisk && ::fsync(fd) != 0) {
    explain(why, "Could not write", temporary, last_error());
    made = false;
  }
  if (::close(fd) != 0 && made) {
    explain(why, "Could not write", temporary, last_error());
    made = false;
  }
  if (!made)
    ::unlink(temporary.c_str());
  return made;
}

// The backup's temporary: a copy of `source`, a regular file, with its permissions.
bool copy_to_new_file(const fs::path& source, const fs::path& temporary, std::string* why) {
  // Never through a link, and never held up by a FIFO swapped in since the look.
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (in < 0) {
    explain(why, "Could not copy", source, last_error());
    return false;
  }
  struct stat status {};
  const bool looked = ::fstat(in, &status) == 0;
  if (!looked || !S_ISREG(status.st_mode)) {
    explain(why, "Could not copy", source, looked ? std::make_error_code(std::errc::invalid_argument) : last_error());
    ::close(in);
    return false;
  }
  const bool copied = make_new_file(temporary, Flush::kToDisk, why, [&](int out, std::string* reason) {
    std::vector<uint8_t> buffer(size_t{1} << 16);  // off the stack: a writer may run on a small one
    for (;;) {
      const ssize_t got = ::read(in, buffer.data(), buffer.size());
      if (got < 0 && errno == EINTR)
        continue;
      if (got < 0) {
        explain(reason, "Could not copy", source, last_error());
        return false;
      }
      if (got == 0)
        break;
      if (!write_all(out, buffer.data(), static_cast<size_t>(got))) {
        explain(reason, "Could not write", temporary, last_error());
        return false;
      }
    }
    if (::fchmod(out, status.st_mode & 07777) != 0) {
      explain(reason, "Could not write", temporary, last_error());
      return false;
    }
    return true;
  });
  ::close(in);
  return copied;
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

fs::path temp_path(const fs::path& path) { return beside(rename_target(path).value_or(path), ".temp"); }
fs::path backup_path(const fs::path& path) { return beside(rename_target(path).value_or(path), ".bak"); }

bool rename_durably(const fs::path& from, const fs::path& to, std::string* why) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    explain(why, "Could not replace", to, last_error());
    return false;
  }
  if (!flush_folder(folder_of(to))) {
    explain(why, "Could not flush the folder of", to, last_error());
    return false;
  }
  return true;
}

bool write_new_file(const fs::path& temporary, std::initializer_list<std::span<const uint8_t>> parts, Flush flush,
                    std::string* why) {
  return make_new_file(temporary, flush, why, [&](int fd, std::string* reason) {
    for (std::span<const uint8_t> part : parts) {
      if (!write_all(fd, part.data(), part.size())) {
        explain(reason, "Could not write", temporary, last_error());
        return false;
      }
    }
    return true;
  });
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
    // name, renamed over the old backup. A backup that is a link is written through,
    // as the file is; anything else standing there (a FIFO, a device) is replaced.
    const fs::path backup = rename_target(backup_path(path)).value_or(backup_path(path));
    const fs::path backup_temp = beside(backup, ".temp");
    if (!copy_to_new_file(path, backup_temp, why))
      return false;
    if (!rename_durably(backup_temp, backup, why)) {
      ::unlink(backup_temp.c_str());
      return false;
    }
  }
  return rename_durably(beside(path, ".temp"), path, why);
}

bool replace_file(const fs::path& name, std::initializer_list<std::span<const uint8_t>> parts, std::string* why) {
  const std::optional<fs::path> target = rename_target(name, why);
  if (!target)
    return false;
  const fs::path& path = *target;
  const fs::path temp = beside(path, ".temp");
  if (!write_new_file(temp, parts, Flush::kToDisk, why))
    return false;
  if (!rename_durably(temp, path, why)) {
    ::unlink(temp.c_str());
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
  const fs::path temp = beside(path, ".temp");
  if (!write_new_file(temp, parts, Flush::kToDisk, why))
    return false;
  if (!finalize_temp(path, why)) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

size_t remove_leftover_temporaries(const fs::path& folder) {
  // Every entry is looked at and removed relative to the folder opened once, so that
  // nothing in it (a link, a folder swapped in) takes the sweep anywhere else.
  const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd < 0)
    return 0;
  DIR* listing = ::fdopendir(folder_fd);
  if (listing == nullptr) {
    ::close(folder_fd);
    return 0;
  }
  constexpr std::string_view kSuffix = ".temp";
  size_t removed = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name.size() <= kSuffix.size() || !name.ends_with(kSuffix))
      continue;
    struct stat status {};
    if (::fstatat(folder_fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
      continue;
    if (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode) || S_ISFIFO(status.st_mode))
      removed += ::unlinkat(folder_fd, entry->d_name, 0) == 0 ? 1 : 0;
  }
  ::closedir(listing);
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

#include "platform/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>
#include <vector>

#include "file_kind.h"
#include "platform/folder_beneath.h"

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

// An entry a write makes or replaces: its name in an open folder, or (in the folder
// AT_FDCWD) its path, and the path the messages name it by.
struct Entry {
  int folder;
  std::string name;
  fs::path shown;
};
Entry entry_at(const fs::path& path) { return {AT_FDCWD, path.native(), path}; }
Entry beside(const Entry& entry, const char* suffix) {
  return {entry.folder, entry.name + suffix, beside(entry.shown, suffix)};
}

// Forces the entries of an entry's folder to the disk.
bool flush_folder_of(const Entry& entry) {
  if (entry.folder == AT_FDCWD)
    return flush_folder(folder_of(entry.shown));
  return ::fsync(entry.folder) == 0 || errno == EINVAL;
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

// What a new file does to what stands at its name. In the folder of the file a write
// replaces, that is what interrupted writes left (or what was put there to get in the
// way) and is removed. In another folder (a backup kept elsewhere through a link) it
// may be anyone's and is never touched: the new file then takes a name of its own
// beside it ("<name>.<six letters>.temp" for "<name>.temp").
enum class Standing { kRemoved, kKept };

// A name beside `temporary` that nothing stands at yet, most likely: six letters drawn
// at random (or, where the system has none to give, from the attempt's number).
std::string name_of_its_own(const std::string& temporary, int attempt) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  uint8_t random[6] = {};
  if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random))
    random[0] = static_cast<uint8_t>(attempt);
  constexpr std::string_view kSuffix = ".temp";
  std::string name = temporary.ends_with(kSuffix) ? temporary.substr(0, temporary.size() - kSuffix.size()) : temporary;
  name += '.';
  for (const uint8_t byte : random)
    name += kLetters[byte % (sizeof kLetters - 1)];
  return name + ".temp";
}

// Makes `temporary` a new, empty file open for writing, created exclusively, which no
// link, FIFO or file of the same name can get in the way of unnoticed; what stood at
// its name is removed first or kept (see Standing: the entry's name then changes).
// -1 with errno when that fails.
int create_new_file(Entry& temporary, Standing standing) {
  if (standing == Standing::kRemoved && ::unlinkat(temporary.folder, temporary.name.c_str(), 0) != 0 && errno != ENOENT)
    return -1;
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::openat(temporary.folder, temporary.name.c_str(), kFlags, 0666);
  for (int tries = 0; fd < 0 && errno == EEXIST && standing == Standing::kKept && tries < 16; ++tries) {
    const std::string own = name_of_its_own(temporary.name, tries);
    fd = ::openat(temporary.folder, own.c_str(), kFlags, 0666);
    if (fd >= 0)
      temporary = {temporary.folder, own, fs::path(temporary.shown).replace_filename(fs::path(own).filename())};
  }
  return fd;
}

// Creates `temporary` as a new file, lets `fill(fd, why)` write it and flushes it as
// asked. Whatever fails, the new file is removed again and `why` says what failed
// (`fill` says it for its own steps).
template <typename Fill>
bool make_new_file(Entry& temporary, Standing standing, Flush flush, std::string* why, Fill fill) {
  errno = 0;
  const int fd = create_new_file(temporary, standing);
  if (fd < 0) {
    explain(why, "Could not create", temporary.shown, last_error());
    return false;
  }
  bool made = fill(fd, why);
  if (made && flush == Flush::kToDisk && ::fsync(fd) != 0) {
    explain(why, "Could not write", temporary.shown, last_error());
    made = false;
  }
  if (::close(fd) != 0 && made) {
    explain(why, "Could not write", temporary.shown, last_error());
    made = false;
  }
  if (!made)
    ::unlinkat(temporary.folder, temporary.name.c_str(), 0);
  return made;
}

bool write_parts(Entry& temporary, std::initializer_list<std::span<const uint8_t>> parts, Flush flush,
                 std::string* why) {
  return make_new_file(temporary, Standing::kRemoved, flush, why, [&](int fd, std::string* reason) {
    for (std::span<const uint8_t> part : parts) {
      if (!write_all(fd, part.data(), part.size())) {
        explain(reason, "Could not write", temporary.shown, last_error());
        return false;
      }
    }
    return true;
  });
}

// Renames `from` over `to` (both in one folder) and flushes their folder.
bool rename_over(const Entry& from, const Entry& to, std::string* why) {
  if (::renameat(from.folder, from.name.c_str(), to.folder, to.name.c_str()) != 0) {
    explain(why, "Could not replace", to.shown, last_error());
    return false;
  }
  if (!flush_folder_of(to)) {
    explain(why, "Could not flush the folder of", to.shown, last_error());
    return false;
  }
  return true;
}

// Writes the parts to the entry's temporary and renames that over it.
bool replace_entry(const Entry& entry, std::initializer_list<std::span<const uint8_t>> parts, std::string* why) {
  Entry temporary = beside(entry, ".temp");
  if (!write_parts(temporary, parts, Flush::kToDisk, why))
    return false;
  if (!rename_over(temporary, entry, why)) {
    ::unlinkat(temporary.folder, temporary.name.c_str(), 0);
    return false;
  }
  return true;
}

// The backup's temporary: a copy of `source`, a regular file, with its permissions.
bool copy_to_new_file(const fs::path& source, Entry& temporary, Standing standing, std::string* why) {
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
  const bool copied = make_new_file(temporary, standing, Flush::kToDisk, why, [&](int out, std::string* reason) {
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
        explain(reason, "Could not write", temporary.shown, last_error());
        return false;
      }
    }
    if (::fchmod(out, status.st_mode & 07777) != 0) {
      explain(reason, "Could not write", temporary.shown, last_error());
      return false;
    }
    return true;
  });
  ::close(in);
  return copied;
}

// Whether two paths name folders that are one and the same.
bool same_folder(const fs::path& a, const fs::path& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(folder_of(a).c_str(), &first) == 0 && ::stat(folder_of(b).c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Whether two paths name one entry: the same name in the same folder.
bool same_entry(const fs::path& a, const fs::path& b) { return a.filename() == b.filename() && same_folder(a, b); }

// Where the backup of `path` (the file a write replaces) is made, and what its
// temporary does to what stands at its name.
struct BackupPlace {
  fs::path path;
  Standing standing;
};
BackupPlace backup_place(const fs::path& path) {
  const fs::path own = beside(path, ".bak");
  // A link at the backup's name is written through, as the file's own is; anything else
  // standing there (a FIFO, a device, a link to one or a loop of links) is replaced.
  const std::optional<fs::path> linked = rename_target(own);
  if (!linked || *linked == own)
    return {own, Standing::kRemoved};
  // A link that ends at the file, at its temporary or at a file whose temporary is the
  // file would have the backup replace the new content or the file, or its temporary
  // take the new one's place: such a link is replaced too.
  const fs::path temporary = beside(path, ".temp");
  if (same_entry(*linked, path) || same_entry(*linked, temporary) || same_entry(beside(*linked, ".temp"), path))
    return {own, Standing::kRemoved};
  return {*linked, same_folder(*linked, path) ? Standing::kRemoved : Standing::kKept};
}

}  // namespace

std::optional<fs::path> rename_target(const fs::path& path, std::string* why) {
  const EntryBeneath entry = entry_beneath(kAnywhere, path, false);
  // A name that cannot be looked at (a file on the way, a folder that cannot be read)
  // is the writer's to fail on, with its own reason.
  if (entry.kind == fs::file_type::none && entry.error != ELOOP)
    return entry.reached;
  if (why != nullptr)
    *why = why_unreached(entry, {}, path);
  return std::nullopt;
}

fs::path temp_path(const fs::path& path) { return beside(rename_target(path).value_or(path), ".temp"); }
fs::path backup_path(const fs::path& path) { return beside(rename_target(path).value_or(path), ".bak"); }

bool rename_durably(const fs::path& from, const fs::path& to, std::string* why) {
  return rename_over(entry_at(from), entry_at(to), why);
}

bool write_new_file(const fs::path& temporary, std::initializer_list<std::span<const uint8_t>> parts, Flush flush,
                    std::string* why) {
  Entry entry = entry_at(temporary);
  return write_parts(entry, parts, flush, why);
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
    const BackupPlace backup = backup_place(path);
    Entry temporary = entry_at(beside(backup.path, ".temp"));
    if (!copy_to_new_file(path, temporary, backup.standing, why))
      return false;
    if (!rename_over(temporary, entry_at(backup.path), why)) {
      ::unlink(temporary.name.c_str());
      return false;
    }
  }
  return rename_durably(beside(path, ".temp"), path, why);
}

bool replace_file(const fs::path& name, std::initializer_list<std::span<const uint8_t>> parts, std::string* why) {
  const std::optional<fs::path> target = rename_target(name, why);
  if (!target)
    return false;
  return replace_entry(entry_at(*target), parts, why);
}

bool replace_file_in(int folder, const std::string& name, std::initializer_list<std::span<const uint8_t>> parts,
                     const fs::path& shown, std::string* why) {
  return replace_entry({folder, name, shown}, parts, why);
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

#include "platform/folder_beneath.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/openat2.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <optional>
#include <system_error>
#include <vector>

#include "file_kind.h"
#include "platform/safe_file.h"

namespace platform::files {

namespace fs = std::filesystem;

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0)
      ::close(descriptor_);
    descriptor_ = other.descriptor_;
    other.descriptor_ = -1;
  }
  return *this;
}

Descriptor::~Descriptor() {
  if (descriptor_ >= 0)
    ::close(descriptor_);
}

Descriptor open_folder(const fs::path& path) {
  return Descriptor(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
// As many times a step is taken again when what it met changed under it.
constexpr int kMostRetries = 40;

// The kind of file a mode's type bits say.
fs::file_type type_of(mode_t mode) {
  switch (mode & S_IFMT) {
    case S_IFREG:
      return fs::file_type::regular;
    case S_IFDIR:
      return fs::file_type::directory;
    case S_IFLNK:
      return fs::file_type::symlink;
    case S_IFIFO:
      return fs::file_type::fifo;
    case S_IFSOCK:
      return fs::file_type::socket;
    case S_IFBLK:
      return fs::file_type::block;
    case S_IFCHR:
      return fs::file_type::character;
    default:
      return fs::file_type::unknown;
  }
}

// Whether the kernel has openat2: cleared when it turns out not to.
std::atomic<bool> kernel_resolves{true};

// The names of a relative path in order, without empty ones and "."; false for an
// absolute path.
bool names_of(const fs::path& relative, std::vector<std::string>& names) {
  if (relative.has_root_path())
    return false;
  for (const fs::path& part : relative) {
    if (!part.empty() && part != ".")
      names.push_back(part.native());
  }
  return true;
}

// The first `count` names as a path ("." for none).
std::string joined(const std::vector<std::string>& names, size_t count) {
  std::string path = ".";
  for (size_t i = 0; i < count; ++i)
    path += "/" + names[i];
  return path;
}

// One openat2 call beneath `root`, taken again while a rename elsewhere in the file
// system leaves the kernel unsure of the way back up (EAGAIN).
int open_by_kernel(int root, const std::string& path) {
  open_how how{};
  how.flags = kFolderFlags;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  for (int tries = 0;; ++tries) {
    const long opened = ::syscall(SYS_openat2, root, path.c_str(), &how, sizeof how);
    if (opened >= 0 || errno != EAGAIN || tries == kMostRetries)
      return static_cast<int>(opened);
    // Renames elsewhere come in bursts on a busy machine: let them pass first.
    sched_yield();
  }
}

Descriptor folder_by_kernel(int root, const std::vector<std::string>& names, bool create) {
  Descriptor whole(open_by_kernel(root, joined(names, names.size())));
  if (whole || errno != ENOENT || !create)
    return whole;
  // A folder is missing: each is reached from the root in turn, and one that is missing
  // is made in the folder reached before it.
  Descriptor folder(open_by_kernel(root, "."));
  for (size_t count = 1; folder && count <= names.size(); ++count) {
    Descriptor next(open_by_kernel(root, joined(names, count)));
    if (!next && errno == ENOENT) {
      if (::mkdirat(folder.get(), names[count - 1].c_str(), 0777) != 0 && errno != EEXIST)
        return Descriptor();
      next = Descriptor(open_by_kernel(root, joined(names, count)));
    }
    const int reason = errno;
    folder = std::move(next);
    errno = reason;
  }
  return folder;
}

Descriptor folder_name_by_name(int root, const std::vector<std::string>& path_names, bool create) {
  struct Name {
    std::string text;
    bool own;  // one of the path's own names (made when missing), not one a link holds
  };
  std::vector<Name> pending;  // the names still to take, the next one last
  for (auto name = path_names.rbegin(); name != path_names.rend(); ++name)
    pending.push_back({*name, true});
  std::vector<Descriptor> held;  // the folders below the root on the way, the current one last
  const auto current = [&] { return held.empty() ? root : held.back().get(); };
  int links = 0, retries = 0;
  while (!pending.empty()) {
    Name name = std::move(pending.back());
    pending.pop_back();
    if (name.text == "..") {
      if (held.empty()) {
        errno = EXDEV;
        return Descriptor();
      }
      held.pop_back();
      continue;
    }
    const int opened = ::openat(current(), name.text.c_str(), kFolderFlags | O_NOFOLLOW);
    if (opened >= 0) {
      held.emplace_back(opened);
      continue;
    }
    const int reason = errno;
    if (reason == ELOOP || reason == ENOTDIR) {
      // A link (followed by hand), or no folder.
      char target[PATH_MAX];
      const ssize_t length = ::readlinkat(current(), name.text.c_str(), target, sizeof target);
      if (length >= 0) {
        if (static_cast<size_t>(length) == sizeof target || ++links > kMostLinksFollowed) {
          errno = static_cast<size_t>(length) == sizeof target ? ENAMETOOLONG : ELOOP;
          return Descriptor();
        }
        std::vector<std::string> inner;
        if (!names_of(fs::path(std::string(target, static_cast<size_t>(length))), inner)) {
          errno = EXDEV;
          return Descriptor();
        }
        for (auto held_name = inner.rbegin(); held_name != inner.rend(); ++held_name)
          pending.push_back({*held_name, false});
        continue;
      }
      if (errno != ENOENT) {  // EINVAL: there, and no link
        errno = reason;
        return Descriptor();
      }
    } else if (reason == ENOENT && create && name.own) {
      if (::mkdirat(current(), name.text.c_str(), 0777) != 0 && errno != EEXIST)
        return Descriptor();
    } else {
      errno = reason;
      return Descriptor();
    }
    // What stood at the name changed under the look, or the folder was just made: the
    // name is taken again.
    if (++retries > kMostRetries) {
      errno = EAGAIN;
      return Descriptor();
    }
    pending.push_back(std::move(name));
  }
  if (held.empty())
    return Descriptor(::openat(root, ".", kFolderFlags));
  return std::move(held.back());
}

// Whether a failure of openat2 says the kernel has no such call (ENOSYS, or EPERM from
// a filter that refuses calls it does not know, for a look at the root itself too).
bool kernel_lacks_openat2(int root, int reason) {
  if (reason == ENOSYS)
    return true;
  return reason == EPERM && !Descriptor(open_by_kernel(root, ".")) && errno == EPERM;
}

}  // namespace

Descriptor open_folder_beneath(int root, const fs::path& relative, bool create, Resolution resolution) {
  std::vector<std::string> names;
  if (!names_of(relative, names)) {
    errno = EXDEV;
    return Descriptor();
  }
  if (resolution == Resolution::kKernel || (resolution == Resolution::kBest && kernel_resolves.load())) {
    Descriptor folder = folder_by_kernel(root, names, create);
    const int reason = errno;
    if (folder || resolution == Resolution::kKernel) {
      errno = reason;
      return folder;
    }
    // The kernel could not rule out a way back up while renames ran elsewhere: the walk
    // name by name keeps to the folder as surely, whatever else renames.
    if (reason == EAGAIN)
      return folder_name_by_name(root, names, create);
    if (!kernel_lacks_openat2(root, reason)) {
      errno = reason;
      return folder;
    }
    kernel_resolves.store(false);
  }
  return folder_name_by_name(root, names, create);
}

EntryBeneath entry_beneath(int root, const fs::path& relative, bool create_folders, Resolution resolution) {
  EntryBeneath entry;
  entry.reached = relative;
  for (int links = 0;; ++links) {
    const fs::path name = entry.reached.filename();
    if (name.empty() || name == "." || name == "..") {
      // A folder's name: where it is beneath the root, it is no file.
      const Descriptor folder = open_folder_beneath(root, entry.reached, false, resolution);
      entry.error = folder ? EINVAL : errno;
      entry.kind = folder ? fs::file_type::directory : fs::file_type::none;
      return entry;
    }
    Descriptor folder =
        open_folder_beneath(root, entry.reached.parent_path(), create_folders && links == 0, resolution);
    if (!folder) {
      entry.error = errno;
      return entry;
    }
    struct stat status {};
    const bool missing = ::fstatat(folder.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0;
    if (missing && errno != ENOENT) {
      entry.error = errno;
      return entry;
    }
    if (missing || S_ISREG(status.st_mode)) {
      entry.folder = std::move(folder);
      entry.name = name.native();
      return entry;
    }
    if (!S_ISLNK(status.st_mode)) {
      entry.error = EINVAL;
      entry.kind = type_of(status.st_mode);
      return entry;
    }
    if (links == kMostLinksFollowed) {
      entry.error = ELOOP;
      return entry;
    }
    char target[PATH_MAX];
    const ssize_t length = ::readlinkat(folder.get(), name.c_str(), target, sizeof target);
    if (length < 0 || static_cast<size_t>(length) == sizeof target) {
      if (length >= 0 || (errno != EINVAL && errno != ENOENT)) {
        entry.error = length < 0 ? errno : ENAMETOOLONG;
        return entry;
      }
      continue;  // no longer a link: looked at again (counted with the links)
    }
    if (target[0] == '/') {
      entry.error = EXDEV;
      return entry;
    }
    entry.reached = entry.reached.parent_path() / std::string(target, static_cast<size_t>(length));
  }
}

namespace {

// Whether `inner`, a path without links, lies in `outer` (or is it).
bool lies_in(const fs::path& outer, const fs::path& inner) {
  return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

// Where a path whose way leaves `root` leads, looked at by name for the report alone (the
// write never went there).
std::string way_out(const fs::path& root, const fs::path& path) {
  std::error_code error;
  const fs::path real_root = fs::weakly_canonical(root, error);
  const fs::path real_path = fs::weakly_canonical(rename_target(path).value_or(path), error);
  if (!error && !lies_in(real_root, real_path)) {
    return "Nothing is written to " + path.string() + ": it leads to " + real_path.string() + ", outside " +
           real_root.string();
  }
  return "Nothing is written to " + path.string() + ": its way leaves " + root.string() +
         " (a link there is followed only when it names its place from its own folder)";
}

}  // namespace

std::string why_unreached(const EntryBeneath& entry, const fs::path& root_shown, const fs::path& relative) {
  const fs::path path = root_shown / relative;
  const std::string reason = std::generic_category().message(entry.error);
  switch (entry.error) {
    case EXDEV:
      return way_out(root_shown, path);
    case ELOOP:
      return "Could not follow the links of " + path.string() + ": " + reason;
    case EINVAL:
      if (entry.kind != fs::file_type::none)
        return not_a_regular_file(path, root_shown / entry.reached, entry.kind);
      break;
    default:
      break;
  }
  return "Could not write " + path.string() + ": " + reason;
}

}  // namespace platform::files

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
// A folder held for looks in it alone, which takes no leave to read it.
constexpr int kLookFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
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

// The names of a path in order, without empty ones and ".".
std::vector<std::string> names_in(const fs::path& path) {
  std::vector<std::string> names;
  for (const fs::path& part : path.relative_path()) {
    if (!part.empty() && part != ".")
      names.push_back(part.native());
  }
  return names;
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

// A name still to be taken by a walk name by name.
struct Name {
  std::string text;
  bool own;           // one of the path's own names (made when missing), not one a link holds
  bool made = false;  // made by this walk once already
};
// The names a walk still has to take, the next one last.
using Pending = std::vector<Name>;

void push_names(Pending& pending, const std::vector<std::string>& names, bool own) {
  for (auto name = names.rbegin(); name != names.rend(); ++name)
    pending.push_back({*name, own});
}

// What stands at a name in an open folder, looked at without following it.
struct Look {
  enum { kFolder, kLink, kMissing, kChanged, kFailed } met;
  Descriptor folder;  // kFolder: the folder, opened
  std::string link;   // kLink: what the link holds
  int error = 0;      // kFailed: why
};

// What the link at `name` holds, read once a look met a link there (`reason` ELOOP) or
// no folder (ENOTDIR).
Look read_link(int folder, const std::string& name, int reason) {
  char target[PATH_MAX];
  const ssize_t length = ::readlinkat(folder, name.c_str(), target, sizeof target);
  if (length >= 0) {
    if (static_cast<size_t>(length) == sizeof target)
      return {Look::kFailed, {}, {}, ENAMETOOLONG};
    return {Look::kLink, {}, std::string(target, static_cast<size_t>(length)), 0};
  }
  // Gone since the look, or a link no more: what stands there changed under it.
  if (errno == ENOENT || (errno == EINVAL && reason == ELOOP))
    return {Look::kChanged, {}, {}, 0};
  return {Look::kFailed, {}, {}, errno == EINVAL ? reason : errno};  // there, and no link: ENOTDIR
}

Look look_at(int folder, const std::string& name, int flags = kFolderFlags) {
  const int opened = ::openat(folder, name.c_str(), flags | O_NOFOLLOW);
  if (opened >= 0)
    return {Look::kFolder, Descriptor(opened), {}, 0};
  const int reason = errno;
  if (reason == ENOENT)
    return {Look::kMissing, {}, {}, 0};
  if (reason != ELOOP && reason != ENOTDIR)
    return {Look::kFailed, {}, {}, reason};
  return read_link(folder, name, reason);  // a link, or no folder
}

// Whether the open folder `folder` is the one whose status is `status`.
bool is_folder(int folder, const struct stat& status) {
  struct stat here {};
  return ::fstat(folder, &here) == 0 && here.st_dev == status.st_dev && here.st_ino == status.st_ino;
}

// One walk beneath `root` (or bound by none, kAnywhere), and what it counts over its whole
// way, whichever part of it meets them: the links it follows, those on an absolute link's
// way from the file system's root included (ELOOP past the most the system follows), and
// the names it looks at again because what stood there changed under the look (EAGAIN
// past kMostRetries).
class Walk {
 public:
  explicit Walk(int root) : root_(root) {}

  // Where a link sends the walk: the names it takes next (the next one last), from the
  // link's own folder or, for an absolute link, from the root folder (see the header;
  // bound by no folder, from the file system's root).
  struct Turn {
    Pending names;
    bool from_root = false;
  };
  // Follows a link met on the way that holds `target`. None, with errno, when the walk
  // ends there: ELOOP, EXDEV when an absolute link's way never stands in the root folder.
  std::optional<Turn> follow(const std::string& target) {
    if (!count_link())
      return std::nullopt;
    Turn turn;
    turn.from_root = target.starts_with('/');
    if (turn.from_root && root_ != kAnywhere) {
      if (!enter_from_the_top(target, turn.names))
        return std::nullopt;
    } else {
      push_names(turn.names, names_in(target), false);
    }
    return turn;
  }

  // Whether a name whose look met a change is looked at again: false, with EAGAIN, once
  // there were too many.
  bool look_again() {
    if (++retries_ <= kMostRetries)
      return true;
    errno = EAGAIN;
    return false;
  }

 private:
  bool count_link() {
    if (++links_ <= kMostLinksFollowed)
      return true;
    errno = ELOOP;
    return false;
  }

  // Where an absolute link's target `target` enters the root folder: walked from the file
  // system's root name by name, following its links by hand, until the walk stands in the
  // root folder itself. Then `rest` receives the names still to take from there, the next
  // one last, and true is returned. False with errno when the walk never stands there
  // (EXDEV), or ends on its way (ELOOP, EAGAIN). The walk only looks: whatever is swapped
  // in above the folder meanwhile can decide whether the way is taken, never where a
  // write lands, for the folder is known by its device and inode and the rest is walked
  // beneath it, held open, by the caller. Each ".." goes back to the folder held before,
  // which the walk opened by name without following a link: the folder's own parent (and
  // the root's parent is the root).
  bool enter_from_the_top(const std::string& target, Pending& rest) {
    struct stat root_status {};
    if (::fstat(root_, &root_status) != 0)
      return false;
    Pending pending;
    push_names(pending, names_in(target), false);
    std::vector<Descriptor> held;  // the folders from the file system's root on, the current one last
    held.emplace_back(::open("/", kLookFlags));
    while (held.back()) {
      if (is_folder(held.back().get(), root_status)) {
        rest = std::move(pending);
        return true;
      }
      if (pending.empty())
        break;  // the way ends outside the folder
      Name name = std::move(pending.back());
      pending.pop_back();
      if (name.text == "..") {
        if (held.size() > 1)  // the parent of the file system's root is the root
          held.pop_back();
        continue;
      }
      Look look = look_at(held.back().get(), name.text, kLookFlags);
      if (look.met == Look::kFolder) {
        held.push_back(std::move(look.folder));
      } else if (look.met == Look::kLink) {
        if (!count_link())
          return false;
        if (look.link.starts_with('/'))
          held.resize(1);
        push_names(pending, names_in(look.link), false);
      } else if (look.met == Look::kChanged) {
        if (!look_again())
          return false;
        pending.push_back(std::move(name));
      } else {
        break;  // no folder there: the way does not pass through the folder
      }
    }
    errno = EXDEV;
    return false;
  }

  int root_;
  int links_ = 0, retries_ = 0;
};

Descriptor folder_name_by_name(int root, const std::vector<std::string>& path_names, bool create) {
  Walk walk(root);
  Pending pending;
  push_names(pending, path_names, true);
  std::vector<Descriptor> held;  // the folders below the root on the way, the current one last
  const auto current = [&] { return held.empty() ? root : held.back().get(); };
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
    Look look = look_at(current(), name.text);
    switch (look.met) {
      case Look::kFolder:
        held.push_back(std::move(look.folder));
        continue;
      case Look::kLink: {
        std::optional<Walk::Turn> turn = walk.follow(look.link);
        if (!turn)
          return Descriptor();
        if (turn->from_root)
          held.clear();
        pending.insert(pending.end(), turn->names.begin(), turn->names.end());
        continue;
      }
      case Look::kMissing:
        if (!create || !name.own) {
          errno = ENOENT;
          return Descriptor();
        }
        if (::mkdirat(current(), name.text.c_str(), 0777) != 0 && errno != EEXIST)
          return Descriptor();
        // Making a folder is no retry: a path may have any number of them to make. Only
        // one made again, gone since it was made, is.
        if (!name.made) {
          name.made = true;
          pending.push_back(std::move(name));
          continue;
        }
        break;
      case Look::kChanged:
        break;
      case Look::kFailed:
        errno = look.error;
        return Descriptor();
    }
    // What stood at the name changed under the look: the name is taken again.
    if (!walk.look_again())
      return Descriptor();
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

// The folder an entry's walk opens on its way: beneath `root`, or (kAnywhere) as the
// system opens it, for looks alone.
Descriptor open_on_the_way(int root, const fs::path& path, bool create, Resolution resolution) {
  if (root == kAnywhere)
    return Descriptor(::openat(kAnywhere, path.empty() ? "." : path.c_str(), kLookFlags));
  return open_folder_beneath(root, path, create, resolution);
}

}  // namespace

Descriptor open_folder_beneath(int root, const fs::path& relative, bool create, Resolution resolution) {
  if (relative.has_root_path()) {
    errno = EXDEV;
    return Descriptor();
  }
  const std::vector<std::string> names = names_in(relative);
  if (resolution == Resolution::kKernel || (resolution == Resolution::kBest && kernel_resolves.load())) {
    Descriptor folder = folder_by_kernel(root, names, create);
    const int reason = errno;
    if (folder) {
      errno = reason;
      return folder;
    }
    // The kernel refuses every absolute link, one that comes back beneath the folder
    // too: the walk name by name judges the way by the rule (and refuses it as surely).
    if (reason == EXDEV)
      return folder_name_by_name(root, names, create);
    if (resolution == Resolution::kKernel) {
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
  Walk walk(root);
  // Folders are made at the path's own names alone, never on a link's way.
  for (bool create = create_folders && root != kAnywhere;; create = false) {
    const fs::path name = entry.reached.filename();
    if (name.empty() || name == "." || name == "..") {
      // A folder's name: where it is, it is no file.
      const Descriptor folder = open_on_the_way(root, entry.reached, false, resolution);
      entry.error = folder ? EINVAL : errno;
      entry.kind = folder ? fs::file_type::directory : fs::file_type::none;
      return entry;
    }
    Descriptor folder = open_on_the_way(root, entry.reached.parent_path(), create, resolution);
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
    const Look look = read_link(folder.get(), name.native(), ELOOP);
    if (look.met == Look::kChanged) {
      if (walk.look_again())
        continue;  // no longer a link: looked at again
      entry.error = errno;
      return entry;
    }
    if (look.met == Look::kFailed) {
      entry.error = look.error;
      entry.kind = fs::file_type::symlink;
      return entry;
    }
    const std::optional<Walk::Turn> turn = walk.follow(look.link);
    if (!turn) {
      entry.error = errno;
      return entry;
    }
    if (!turn->from_root) {
      entry.reached = entry.reached.parent_path() / look.link;
    } else if (root == kAnywhere) {
      entry.reached = look.link;
    } else {
      // Beneath the folder from where the target's way enters it.
      entry.reached.clear();
      for (auto next = turn->names.rbegin(); next != turn->names.rend(); ++next)
        entry.reached /= next->text;
      if (entry.reached.empty())
        entry.reached = ".";  // the folder itself
    }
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
         " (a link there is followed only while its way keeps beneath it)";
}

}  // namespace

std::string why_unreached(const EntryBeneath& entry, const fs::path& root_shown, const fs::path& relative) {
  const fs::path path = root_shown / relative;
  const std::string reason = std::generic_category().message(entry.error);
  if (entry.kind == fs::file_type::symlink)
    return "Could not read the link " + (root_shown / entry.reached).string() + ": " + reason;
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

bool replace_file_beneath(const fs::path& root, const fs::path& relative,
                          std::initializer_list<std::span<const uint8_t>> parts, std::string* why,
                          std::string* replaced_link) {
  const Descriptor folder = open_folder(root.empty() ? fs::path(".") : root);
  if (!folder) {
    if (why != nullptr)
      *why = "Could not open the folder " + root.string() + ": " + std::generic_category().message(errno);
    return false;
  }
  const EntryBeneath entry = entry_beneath(folder.get(), relative, false);
  if (entry.folder)
    return replace_file_in(entry.folder.get(), entry.name, parts, root / entry.reached, why);
  // Where the entry's own name is a link, the link is what the write replaces; what it
  // names is never touched. The rename in the folder held open replaces whatever stands
  // at the name then without following it, and refuses a folder swapped in meanwhile.
  const fs::path name = relative.filename();
  const Descriptor own = name.empty() || name == "." || name == ".."
                             ? Descriptor()
                             : open_folder_beneath(folder.get(), relative.parent_path(), false);
  struct stat status {};
  if (!own || ::fstatat(own.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(status.st_mode)) {
    if (why != nullptr)
      *why = why_unreached(entry, root, relative);
    return false;
  }
  const Look link = read_link(own.get(), name.native(), ELOOP);
  const fs::path path = root / relative;
  if (!replace_file_in(own.get(), name.native(), parts, path, why))
    return false;
  if (replaced_link != nullptr) {
    const std::string target = link.met == Look::kLink ? " to " + link.link : std::string();
    std::string reason;
    if (entry.error == EXDEV)
      reason = "its way leaves " + root.string();
    else if (entry.error == EINVAL && entry.kind != fs::file_type::none)
      reason = std::string("it leads to ") + kind_of(entry.kind);
    else
      reason = std::generic_category().message(entry.error);
    *replaced_link = "Replaced the link " + path.string() + target + " with the file (" + reason + ")";
  }
  return true;
}

}  // namespace platform::files

#pragma once

// Reaching files beneath a folder without ever leaving it, whatever is swapped in on the
// way while it is done: every folder is held open once reached and the next name is
// looked up in it, so that a look and the write after it see the same folders.
//
// One rule for every link on the way, at a folder's name or at the entry's own: a link
// is followed as long as its way keeps beneath the folder. A relative link is taken from
// its own folder and may not climb above the folder with "..". An absolute link is taken
// from the file system's root, name by name and following the links met there as well,
// up to where that walk stands in the folder itself (the same device and inode as the
// folder held open, whatever path or link led there); the rest of its way is then taken
// beneath the folder as a relative link's is. One that never stands in the folder, or
// climbs out of it again, leaves it. An absolute path, ".." above the folder and every
// link whose way leaves it are refused with EXDEV: nothing is ever made or written
// outside. The folder's own path is never trusted: only its descriptor says what it is,
// so links above it that change meanwhile can decide whether an absolute link's way is
// taken, never where a write lands (the rest is walked beneath the folder held open).
//
// Without a folder to keep beneath (kAnywhere as the root) the same walk follows every
// link where it leads, absolute or relative: the writers by path (safe_file.h) find the
// file they replace so.

#include <fcntl.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>

namespace platform::files {

// An open file descriptor, closed with its holder.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  Descriptor(Descriptor&& other) noexcept : descriptor_(other.descriptor_) { other.descriptor_ = -1; }
  Descriptor& operator=(Descriptor&& other) noexcept;
  ~Descriptor();

  int get() const { return descriptor_; }
  explicit operator bool() const { return descriptor_ >= 0; }

 private:
  int descriptor_ = -1;
};

// Opens `path` as a folder (following its links: the folder given is trusted as it is).
Descriptor open_folder(const std::filesystem::path& path);

// The root of a walk bound by no folder: paths (absolute or from the working folder)
// and links are followed wherever they lead.
inline constexpr int kAnywhere = AT_FDCWD;

// How a path beneath a folder is followed: by the kernel in one call (openat2 with
// RESOLVE_BENEATH), or a name at a time here, each folder opened in the one before it
// without following a link and each link read and followed by hand. Both keep the rule
// above: the kernel's call refuses every absolute link, so where it refuses a way
// (EXDEV) the walk name by name judges it. kBest is the kernel's where the kernel has
// the call (Linux 5.6 and later), and the walk name by name where it has not (ENOSYS, or
// EPERM from a filter that refuses calls it does not know).
enum class Resolution { kBest, kKernel, kNameByName };

// Opens the folder that `relative` names beneath the open folder `root`. With `create`,
// the folders missing at the path's own names are made (never one that a link names),
// however many there are. An invalid descriptor, with errno saying why, when that fails;
// EAGAIN when what stood at a name kept changing under the look.
Descriptor open_folder_beneath(int root, const std::filesystem::path& relative, bool create,
                               Resolution resolution = Resolution::kBest);

// The entry beneath `root` that a write by rename of `relative` replaces: the file the
// name ends at once the links at it are followed (by the rule above), in its folder held
// open. A dangling link's file need not exist yet. With kAnywhere as the root, `relative`
// may be any path, nothing is made (`create_folders` is not taken) and the folder is
// held for looks alone (O_PATH).
struct EntryBeneath {
  Descriptor folder;              // its folder; invalid when the entry cannot be reached
  std::string name;               // its name in that folder
  std::filesystem::path reached;  // its path beneath `root`, as the links at its name led
  // When the entry cannot be reached, the system's reason: EXDEV when the way leaves
  // `root`, ELOOP for too many links, EAGAIN when what stood at a name kept changing
  // under the look; EINVAL when it is there but not a regular file, and then `kind` says
  // what it is; `kind` is a symlink when the link at `reached` cannot be read.
  int error = 0;
  std::filesystem::file_type kind = std::filesystem::file_type::none;
};
EntryBeneath entry_beneath(int root, const std::filesystem::path& relative, bool create_folders,
                           Resolution resolution = Resolution::kBest);

// Why the entry of `relative` beneath the folder `root_shown` (the path of `root` above;
// empty for kAnywhere) cannot be written, for the caller's report: the path, and where
// it leads or the system's reason.
std::string why_unreached(const EntryBeneath& entry, const std::filesystem::path& root_shown,
                          const std::filesystem::path& relative);

// Writes the parts to the file `relative` names beneath the folder at `root` (opened
// as open_folder opens it): the entry is reached by entry_beneath, without making
// folders, and replaced in its folder held open (replace_file_in), so that a link at its
// names is followed while its way keeps beneath the folder, as every write beneath a
// folder follows it. A link at the entry's own name that the walk cannot write through
// (its way leaves the folder, it dangles outside it or below a folder that is missing,
// it leads to a folder or another file that is no regular one, it loops or cannot be
// read) is replaced by the file itself: the link goes, what it names is left as it was,
// and `replaced_link` (when given) says which link went and why. Anything else that
// stands in the way (a folder at the name, a link at a folder's name that leaves the
// folder) is refused and nothing changes. False, with `why` saying so, when the write
// fails: nothing is ever written outside the folder.
bool replace_file_beneath(const std::filesystem::path& root, const std::filesystem::path& relative,
                          std::initializer_list<std::span<const uint8_t>> parts, std::string* why = nullptr,
                          std::string* replaced_link = nullptr);

}  // namespace platform::files

#pragma once

// Reaching files beneath a folder without ever leaving it, whatever is swapped in on the
// way while it is done: every folder is held open once reached and the next name is
// looked up in it, so that a look and the write after it see the same folders. Links
// are followed as long as they stay beneath the folder; an absolute path or link, or
// ".." above the folder, leaves it and is refused with EXDEV.

#include <filesystem>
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

// How a path beneath a folder is followed: by the kernel in one call (openat2 with
// RESOLVE_BENEATH), or a name at a time here, each folder opened in the one before it
// without following a link and each link read and followed by hand. Both keep the same
// rules; kBest is the kernel's where the kernel has the call (Linux 5.6 and later).
enum class Resolution { kBest, kKernel, kNameByName };

// Opens the folder that `relative` names beneath the open folder `root`. With `create`,
// the folders missing at the path's own names are made (never one that a link names).
// An invalid descriptor, with errno saying why, when that fails.
Descriptor open_folder_beneath(int root, const std::filesystem::path& relative, bool create,
                               Resolution resolution = Resolution::kBest);

// The entry beneath `root` that a write by rename of `relative` replaces: the file the
// name ends at once the links at it are followed (beneath `root` too), in its folder
// held open. A dangling link's file need not exist yet.
struct EntryBeneath {
  Descriptor folder;              // its folder; invalid when the entry cannot be reached
  std::string name;               // its name in that folder
  std::filesystem::path reached;  // its path beneath `root`, as the links at its name led
  // When the entry cannot be reached, the system's reason: EXDEV when the way leaves
  // `root`, ELOOP for too many links; EINVAL when it is there but not a regular file,
  // and then `kind` says what it is.
  int error = 0;
  std::filesystem::file_type kind = std::filesystem::file_type::none;
};
EntryBeneath entry_beneath(int root, const std::filesystem::path& relative, bool create_folders,
                           Resolution resolution = Resolution::kBest);

// Why the entry of `relative` beneath the folder `root_shown` (the path of `root` above)
// cannot be written, for the caller's report: the path, and where it leads or the
// system's reason.
std::string why_unreached(const EntryBeneath& entry, const std::filesystem::path& root_shown,
                          const std::filesystem::path& relative);

}  // namespace platform::files

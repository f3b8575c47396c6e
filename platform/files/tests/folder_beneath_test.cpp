#include "platform/folder_beneath.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/safe_file.h"
#include "platform/testing/child_process.h"
#include "platform/testing/link_swap_race.h"
#include "platform/testing/refused_system_call.h"
#include "platform/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::files::Resolution;
using platform::testing::TempFolder;

constexpr Resolution kResolutions[] = {Resolution::kKernel, Resolution::kNameByName};

const char* name_of(Resolution resolution) {
  return resolution == Resolution::kKernel ? "by the kernel" : "name by name";
}

// Which folder or file a descriptor holds, or the error that kept it from being opened.
struct Identity {
  int error = 0;  // the error, taken before anything else may set errno
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const Identity&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Identity& identity) {
    if (identity.error != 0)
      return out << std::strerror(identity.error);
    return out << "inode " << identity.inode;
  }
};
Identity identity_of(int descriptor, int error) {
  struct stat status {};
  if (descriptor < 0 || fstat(descriptor, &status) != 0)
    return {error, 0, 0};
  return {0, status.st_dev, status.st_ino};
}
Identity identity_of(const fs::path& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0)
    return {errno, 0, 0};
  return {0, status.st_dev, status.st_ino};
}

// The kernel answers EAGAIN while a rename anywhere on the machine leaves it unsure of
// the way back up; the reference looks are taken again until it is sure.
constexpr int kMostKernelLooks = 10000;
platform::files::Descriptor folder_by_kernel(int root, const fs::path& path, bool create) {
  for (int looks = 1;; ++looks) {
    errno = 0;
    platform::files::Descriptor folder = platform::files::open_folder_beneath(root, path, create, Resolution::kKernel);
    if (folder || errno != EAGAIN || looks == kMostKernelLooks)
      return folder;
  }
}
platform::files::EntryBeneath entry_by_kernel(int root, const fs::path& path, bool create) {
  for (int looks = 1;; ++looks) {
    platform::files::EntryBeneath entry = platform::files::entry_beneath(root, path, create, Resolution::kKernel);
    if (entry.error != EAGAIN || looks == kMostKernelLooks)
      return entry;
  }
}

bool kernel_has_openat2(int root) {
  errno = 0;
  const platform::files::Descriptor folder =
      platform::files::open_folder_beneath(root, ".", false, Resolution::kKernel);
  return folder || errno != ENOSYS;
}

// The rules, by a pack-like folder: links are followed while their way keeps beneath
// the root (an absolute one too, when its way from the file system's root stands in
// the root, by whatever path), ".." within it is taken, and a way out (an absolute path,
// ".." above the root, a link that climbs out or names a place outside, an absolute one
// that passes through the root and out again) is refused with EXDEV; missing folders
// are made at the path's own names only, never where a dangling link points, however
// many there are. Taken by the kernel and name by name, and in children where a filter
// takes openat2 away, as an old kernel (ENOSYS) or a sandbox (EPERM) does, by the walk
// name by name the best resolution then falls back to. Where the kernel has no openat2
// the walk by the kernel alone is left out, and the test says so as it ends.
TEST(FolderBeneath, FollowsLinksThatStayBeneathAndRefusesEveryWayOut) {
  TempFolder scratch;
  const fs::path root = scratch / "root", outside = scratch / "outside";
  fs::create_directories(root / "a" / "b");
  fs::create_directories(root / "images");
  fs::create_directories(outside / "inside");
  std::ofstream(root / "file") << "x";
  fs::create_directory_symlink("../images", root / "a" / "to-images");
  fs::create_directory_symlink("../../outside", root / "a" / "climbs-out");
  fs::create_directory_symlink(outside, root / "absolute-out");
  fs::create_directory_symlink(root / "images", root / "absolute-in");
  fs::create_directory_symlink(root, root / "a" / "absolute-root");
  fs::create_directory_symlink(root, scratch / "alias");
  fs::create_directory_symlink(scratch / "alias" / "images", root / "by-alias");
  fs::create_directory_symlink(root.string() + "/../" + root.filename().string() + "/images", root / "out-and-back");
  fs::create_symlink(root / "missing-by-link", root / "absolute-dangling");
  fs::create_symlink("missing-target", root / "dangling");
  fs::create_symlink("loop-b", root / "loop-a");
  fs::create_symlink("loop-a", root / "loop-b");
  fs::create_symlink("file", root / "to-file");
  // More missing folders than a walk takes a changed name again.
  std::string deep = "deep";
  for (int depth = 1; depth <= 45; ++depth)
    deep += "/" + std::to_string(depth);
  const std::string images_deep = "images/" + deep;
  struct Case {
    std::string path;
    bool create;
    const char* opens;  // the folder it opens, from the root; null when it fails
    int error;
  };
  const Case cases[] = {
      {"", false, "", 0},
      {"a/b", false, "a/b", 0},
      {"a/./b/..", false, "a", 0},
      {"a/to-images", false, "images", 0},
      {"a/to-images/../a/b", false, "a/b", 0},
      {"absolute-in", false, "images", 0},
      {"absolute-in/../a/b", false, "a/b", 0},
      {"a/absolute-root/images", false, "images", 0},
      {"by-alias", false, "images", 0},
      {"..", false, nullptr, EXDEV},
      {"a/../../outside", false, nullptr, EXDEV},
      {"a/climbs-out/inside", false, nullptr, EXDEV},
      {"absolute-out", false, nullptr, EXDEV},
      {"absolute-out/inside", true, nullptr, EXDEV},
      {"out-and-back", false, nullptr, EXDEV},
      {"a/absolute-root/..", false, nullptr, EXDEV},
      {(root / "a").string(), false, nullptr, EXDEV},
      {"missing", false, nullptr, ENOENT},
      {"file", false, nullptr, ENOTDIR},
      {"to-file/x", false, nullptr, ENOTDIR},
      {"loop-a", false, nullptr, ELOOP},
      {"made/deeper", true, "made/deeper", 0},
      {"a/to-images/made", true, "images/made", 0},
      {"absolute-in/made", true, "images/made", 0},
      {deep, true, deep.c_str(), 0},
      {"absolute-in/" + deep, true, images_deep.c_str(), 0},
      {"dangling", true, nullptr, ENOENT},
      {"dangling/x", true, nullptr, ENOENT},
      {"absolute-dangling/x", true, nullptr, ENOENT},
      {"../outside/made", true, nullptr, EXDEV},
  };
  const platform::files::Descriptor folder = platform::files::open_folder(root);
  ASSERT_TRUE(folder);
  const bool kernel_resolves = kernel_has_openat2(folder.get());
  const auto take_cases = [&](Resolution resolution) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.path + (c.create ? ", made" : ""));
      errno = 0;
      const platform::files::Descriptor opened =
          resolution == Resolution::kKernel
              ? folder_by_kernel(folder.get(), c.path, c.create)
              : platform::files::open_folder_beneath(folder.get(), c.path, c.create, resolution);
      const Identity got = identity_of(opened.get(), errno);
      EXPECT_EQ(got, c.opens ? identity_of(root / c.opens) : Identity{c.error});
    }
    for (const char* made : {"made", "deep", "images/made", "images/deep"})
      fs::remove_all(root / made);
    for (const char* missing : {"missing-target", "missing-by-link"})
      EXPECT_FALSE(fs::exists(root / missing)) << missing;
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(outside), fs::recursive_directory_iterator()), 1);
  };
  for (const Resolution resolution : kResolutions) {
    if (resolution == Resolution::kKernel && !kernel_resolves)
      continue;
    SCOPED_TRACE(name_of(resolution));
    take_cases(resolution);
  }
  for (const int refusal : {ENOSYS, EPERM}) {
    SCOPED_TRACE(std::string("name by name, openat2 refused with ") + std::strerror(refusal));
    EXPECT_CHILD_OK(
        [&] {
          ASSERT_TRUE(platform::testing::refuse_system_call(SYS_openat2, refusal)) << std::strerror(errno);
          errno = 0;
          EXPECT_FALSE(platform::files::open_folder_beneath(folder.get(), ".", false, Resolution::kKernel));
          ASSERT_EQ(errno, refusal) << "the filter lets openat2 through";
          take_cases(Resolution::kBest);
        },
        std::chrono::minutes(2));
  }
  if (!kernel_resolves)
    GTEST_SKIP() << "the kernel has no openat2: the walk by the kernel was left out";
}

// The kernel's own walk beneath `root` in one openat2 call, with no help from the code
// under test: it refuses every absolute link. The reference of the tangle's test.
int kernel_reference(int root, const fs::path& path) {
  open_how how{};
  how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  for (int looks = 1;; ++looks) {
    const long opened = syscall(SYS_openat2, root, path.c_str(), &how, sizeof how);
    if (opened >= 0 || errno != EAGAIN || looks == kMostKernelLooks)
      return static_cast<int>(opened);
  }
}

// A seeded tangle of folders, files and links (relative and absolute, inside and out,
// dangling and looping) and paths through it: the name-by-name walk reaches what the
// kernel's resolution reaches, or fails as it does, folder by folder and entry by entry;
// and where both make the missing folders, they make the same ones. Both are held to a
// reference: the kernel's own call alone, in a copy of the tangle whose absolute links
// are written as the relative links that name the same places, which the rule takes
// alike (one that names a place outside climbs out).
TEST(FolderBeneath, TheWalkNameByNameAgreesWithTheKernelOnARandomTangle) {
  std::mt19937 random(20270101);
  const auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  const std::vector<std::string> names = {"a", "b", "c", "l1", "l2", "l3", "f", "missing", "..", "."};
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempFolder scratch;
    const fs::path outside = scratch / "outside";
    fs::create_directories(outside / "a");
    // The same tangle three times: one for each way, which may make folders in it, and
    // one for the reference.
    const uint32_t seed = random();
    for (const char* copy : {"kernel", "by-name", "reference"}) {
      std::mt19937 build(seed);
      const fs::path root = scratch / copy;
      const bool reference = copy == std::string("reference");
      const std::vector<std::string> folders = {"", "a", "a/b", "c", "a/b/c"};
      for (const std::string& folder : folders) {
        fs::create_directories(root / folder);
        if (build() % 2 == 0)
          std::ofstream(root / folder / "f") << "file";
      }
      const std::vector<std::string> targets = {
          "a",  "../a", "b/c", "..", "../..",        "../../..",      "f",   "missing",
          "l1", "l2",   ".",   "c/", "../outside/a", "../../outside", "abs", "absolute-outside"};
      for (const std::string& folder : folders) {
        for (const char* link : {"l1", "l2", "l3"}) {
          if (build() % 3 == 0)
            continue;
          fs::path target = targets[build() % targets.size()];
          if (target == "abs")
            target = root / "a";
          if (target == "absolute-outside")
            target = outside;
          if (reference && target.is_absolute())
            target = target.lexically_relative(root / folder);
          fs::create_symlink(target, root / folder / link);
        }
      }
    }
    const platform::files::Descriptor kernel_root = platform::files::open_folder(scratch / "kernel");
    const platform::files::Descriptor name_root = platform::files::open_folder(scratch / "by-name");
    const platform::files::Descriptor reference_root = platform::files::open_folder(scratch / "reference");
    // Without openat2 there is no kernel's walk to agree with (the walk name by name
    // still takes the table above).
    if (!kernel_has_openat2(kernel_root.get()))
      GTEST_SKIP() << "the kernel has no openat2";
    // The same folder in each tangle: the same path from each root.
    const auto place_of = [](int descriptor, const fs::path& root) {
      char link[64];
      std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
      std::error_code error;
      const fs::path at = fs::read_symlink(link, error);
      return error ? fs::path() : at.lexically_relative(fs::canonical(root));
    };
    for (int query = 0; query < 300; ++query) {
      fs::path path;
      const int length = 1 + static_cast<int>(random() % 4);
      for (int i = 0; i < length; ++i)
        path /= pick(names);
      const bool create = random() % 4 == 0;
      SCOPED_TRACE(path.string() + (create ? ", made" : ""));
      const platform::files::Descriptor by_kernel = folder_by_kernel(kernel_root.get(), path, create);
      const int kernel_error = by_kernel ? 0 : errno;
      errno = 0;
      const platform::files::Descriptor by_name =
          platform::files::open_folder_beneath(name_root.get(), path, create, Resolution::kNameByName);
      const int name_error = by_name ? 0 : errno;
      ASSERT_EQ(name_error, kernel_error)
          << std::strerror(name_error) << " where the kernel has " << std::strerror(kernel_error);
      if (by_kernel) {
        EXPECT_EQ(place_of(by_name.get(), scratch / "by-name"), place_of(by_kernel.get(), scratch / "kernel"));
      }
      // The reference makes the folders the others make by the same walk, and is held to
      // the kernel's call alone where nothing is made.
      errno = 0;
      const platform::files::Descriptor reference =
          create ? folder_by_kernel(reference_root.get(), path, true)
                 : platform::files::Descriptor(kernel_reference(reference_root.get(), path));
      const int reference_error = reference ? 0 : errno;
      ASSERT_EQ(kernel_error, reference_error)
          << std::strerror(kernel_error) << " where the reference has " << std::strerror(reference_error);
      if (reference) {
        EXPECT_EQ(place_of(by_kernel.get(), scratch / "kernel"), place_of(reference.get(), scratch / "reference"));
      }
      const platform::files::EntryBeneath kernel_entry = entry_by_kernel(kernel_root.get(), path, create);
      const platform::files::EntryBeneath name_entry =
          platform::files::entry_beneath(name_root.get(), path, create, Resolution::kNameByName);
      const platform::files::EntryBeneath reference_entry = entry_by_kernel(reference_root.get(), path, create);
      ASSERT_EQ(name_entry.error, kernel_entry.error);
      ASSERT_EQ(reference_entry.error, kernel_entry.error);
      EXPECT_EQ(name_entry.kind, kernel_entry.kind);
      EXPECT_EQ(reference_entry.kind, kernel_entry.kind);
      EXPECT_EQ(name_entry.reached, kernel_entry.reached);
      EXPECT_EQ(name_entry.name, kernel_entry.name);
      EXPECT_EQ(reference_entry.name, kernel_entry.name);
      if (kernel_entry.folder) {
        EXPECT_EQ(place_of(name_entry.folder.get(), scratch / "by-name"),
                  place_of(kernel_entry.folder.get(), scratch / "kernel"));
        EXPECT_EQ(place_of(reference_entry.folder.get(), scratch / "reference"),
                  place_of(kernel_entry.folder.get(), scratch / "kernel"));
      }
    }
    // All made the same folders, and none outside.
    const auto listing = [](const fs::path& root) {
      std::vector<std::string> entries;
      for (auto entry = fs::recursive_directory_iterator(root); entry != fs::recursive_directory_iterator(); ++entry)
        entries.push_back(entry->path().lexically_relative(root).string());
      std::sort(entries.begin(), entries.end());
      return entries;
    };
    EXPECT_EQ(listing(scratch / "by-name"), listing(scratch / "kernel"));
    EXPECT_EQ(listing(scratch / "reference"), listing(scratch / "kernel"));
    EXPECT_EQ(listing(outside), std::vector<std::string>{"a"});
  }
}

// Writes beneath a folder while another thread swaps, again and again, the file's
// folder for a link out of it and the file for a link out: every write lands beneath
// the folder or is refused, and nothing outside is ever touched (the kernel's watch on
// the outside folder sees no change at all). Whenever the swaps are held, with nothing
// racing it, a write lands in the file's own folder: the race has left the walk nothing
// that stops it. The write is the one the built-in pack makes: its entry reached beneath
// the root, then replaced in its folder held open. Where the kernel has no openat2 the
// walk name by name alone races.
TEST(FolderBeneath, WritesNeverLeaveTheFolderWhileLinksAreSwappedIn) {
  bool kernel_resolves = true;
  for (const Resolution resolution : kResolutions) {
    SCOPED_TRACE(name_of(resolution));
    TempFolder scratch(platform::testing::memory_backed_temp_base());
    const fs::path root = scratch / "pack";
    platform::testing::LinkSwapRace race(root, scratch / "outside");
    const platform::files::Descriptor pack = platform::files::open_folder(root);
    if (resolution == Resolution::kKernel && !kernel_has_openat2(pack.get())) {
      kernel_resolves = false;
      continue;
    }
    const auto write = [&](const std::string& text, std::string* why) {
      const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
      const platform::files::EntryBeneath entry =
          resolution == Resolution::kKernel
              ? entry_by_kernel(pack.get(), platform::testing::LinkSwapRace::kWrittenFile, true)
              : platform::files::entry_beneath(pack.get(), platform::testing::LinkSwapRace::kWrittenFile, true,
                                               resolution);
      if (!entry.folder) {
        if (why != nullptr)
          *why = platform::files::why_unreached(entry, root, platform::testing::LinkSwapRace::kWrittenFile);
        return false;
      }
      return platform::files::replace_file_in(entry.folder.get(), entry.name, {bytes}, root / entry.reached, why);
    };
    constexpr int kWrites = 3000, kWritesBetweenPauses = 500;
    for (int i = 1; i <= kWrites; ++i) {
      write("write " + std::to_string(i), nullptr);
      if (i % kWritesBetweenPauses != 0)
        continue;
      race.pause();
      const std::string text = "held " + std::to_string(i);
      std::string why;
      EXPECT_TRUE(write(text, &why)) << why;
      std::ifstream file(root / platform::testing::LinkSwapRace::kWrittenFile);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), text);
      race.resume();
    }
    EXPECT_TRUE(race.untouched_outside()) << "something outside changed";
  }
  if (!kernel_resolves)
    GTEST_SKIP() << "the kernel has no openat2: the walk by the kernel was left out";
}

// Every file and link beneath `root`, with what each holds (a file's bytes, a link's
// target), to tell what a write changed.
std::vector<std::string> contents_of(const fs::path& root) {
  std::vector<std::string> entries;
  for (auto entry = fs::recursive_directory_iterator(root); entry != fs::recursive_directory_iterator(); ++entry) {
    std::string line = entry->path().lexically_relative(root).string();
    if (entry->is_symlink()) {
      line += " -> " + fs::read_symlink(entry->path()).string();
    } else if (entry->is_regular_file()) {
      std::ifstream file(entry->path());
      line += ": " + std::string(std::istreambuf_iterator<char>(file), {});
    }
    entries.push_back(line);
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

// A write beneath a folder whose name is a link: a link whose way keeps beneath the
// folder is written through and stays (also one that dangles there); one that leads out
// of it (dangling or not, relative or absolute), to a folder, or round in a loop, is
// replaced by the file, which says so, and what it named is left as it was. A folder at
// the name, and a folder on the way whose link leaves, are refused. Nothing outside ever
// changes, and the file's bytes are read back at the name.
TEST(FolderBeneath, AWriteReplacesALinkAtItsNameWhoseWayTheWalkRefuses) {
  TempFolder scratch;
  const fs::path root = scratch / "user", outside = scratch / "outside";
  fs::create_directories(outside / "a-folder");
  std::ofstream(outside / "file") << "outside";
  enum Outcome { kReplacesTheLink, kWritesThrough, kRefused };
  struct Case {
    const char* name;
    std::string link;      // what the link at the name holds; empty for none
    const char* write_at;  // the path written, beneath the root
    Outcome outcome;
    const char* said;  // how the note or the refusal starts, after the path
  };
  const Case cases[] = {
      {"dangling out", (outside / "missing").string(), "image", kReplacesTheLink, " to "},
      {"dangling out, relative", "../outside/missing", "image", kReplacesTheLink, " to ../outside/missing"},
      {"to a file out", (outside / "file").string(), "image", kReplacesTheLink, " to "},
      {"to a folder out", "../outside/a-folder", "image", kReplacesTheLink, " to ../outside/a-folder"},
      {"to a folder in", "sub", "image", kReplacesTheLink, " to sub with the file (it leads to a folder)"},
      {"below a missing folder", "missing/file", "image", kReplacesTheLink, " to missing/file"},
      {"in a loop", "image", "image", kReplacesTheLink, " to image with the file (Too many levels"},
      {"to a file in", "kept", "image", kWritesThrough, ""},
      {"dangling in", "made-later", "image", kWritesThrough, ""},
      {"a folder at the name", "", "sub", kRefused, "Could not replace "},
      {"a folder on the way out", "", "way-out/image", kRefused, "Nothing is written to "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root);
    fs::create_directories(root / "sub" / "inside");
    std::ofstream(root / "kept") << "old";
    fs::create_directory_symlink(outside, root / "way-out");
    if (!c.link.empty())
      fs::create_symlink(c.link, root / c.write_at);
    const std::vector<std::string> outside_before = contents_of(outside);
    const std::string text = std::string("written ") + c.name;
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    std::string why, replaced;
    const bool written = platform::files::replace_file_beneath(root, c.write_at, {bytes}, &why, &replaced);
    EXPECT_EQ(written, c.outcome != kRefused) << why;
    EXPECT_EQ(contents_of(outside), outside_before) << "something outside changed";
    const fs::path at = root / c.write_at;
    std::string read_back;
    if (fs::is_regular_file(at)) {
      std::ifstream file(at);
      read_back.assign(std::istreambuf_iterator<char>(file), {});
    }
    switch (c.outcome) {
      case kReplacesTheLink:
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(at))) << "the link stayed";
        EXPECT_EQ(read_back, text);
        EXPECT_TRUE(replaced.starts_with("Replaced the link " + at.string() + c.said)) << replaced;
        EXPECT_TRUE(fs::is_directory(root / "sub" / "inside"));
        break;
      case kWritesThrough:
        EXPECT_TRUE(fs::is_symlink(at)) << "the link went";
        EXPECT_EQ(read_back, text);
        EXPECT_EQ(replaced, "");
        break;
      case kRefused:
        EXPECT_TRUE(why.starts_with(c.said + at.string())) << why;
        EXPECT_TRUE(fs::is_directory(root / "sub" / "inside"));
        EXPECT_FALSE(fs::exists(root / "sub.temp"));
        break;
    }
    EXPECT_EQ(read_back.empty(), c.outcome == kRefused);
  }
}

}  // namespace

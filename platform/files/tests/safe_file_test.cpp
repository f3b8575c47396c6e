#include "platform/safe_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"

namespace {

using platform::testing::TempFolder;
namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

std::vector<uint8_t> read_bytes(const fs::path& path) {
  const std::string text = read_text(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::span<const uint8_t> bytes_of(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

bool write_safely(const fs::path& path, const std::string& text) {
  return platform::files::write_file_with_backup(path, {bytes_of(text)});
}

TEST(SafeFile, FirstWriteMakesNoBackupAndSecondKeepsThePrevious) {
  TempFolder folder;
  const fs::path path = folder / "save.bin";
  ASSERT_TRUE(write_safely(path, "first"));
  EXPECT_EQ(read_text(path), "first");
  EXPECT_FALSE(fs::exists(platform::files::backup_path(path)));
  EXPECT_FALSE(fs::exists(platform::files::temp_path(path)));

  ASSERT_TRUE(write_safely(path, "second"));
  EXPECT_EQ(read_text(path), "second");
  EXPECT_EQ(read_text(platform::files::backup_path(path)), "first");
  EXPECT_FALSE(fs::exists(platform::files::temp_path(path)));
  EXPECT_EQ(platform::files::temp_path(path).filename(), "save.bin.temp");
  EXPECT_EQ(platform::files::backup_path(path).filename(), "save.bin.bak");
}

TEST(SafeFile, ANewFileReplacesTheOldOneWhole) {
  // The old file is replaced by a rename, so a reader holding it open keeps reading
  // the complete old content while the new one is put in place.
  TempFolder folder;
  const fs::path path = folder / "save.bin";
  ASSERT_TRUE(write_safely(path, std::string(4096, 'a')));
  std::ifstream reader(path, std::ios::binary);
  ASSERT_TRUE(write_safely(path, "b"));
  const std::string old_content(std::istreambuf_iterator<char>(reader), {});
  EXPECT_EQ(old_content, std::string(4096, 'a'));
  EXPECT_EQ(read_text(path), "b");
}

TEST(SafeFile, LeftoverTemporariesOfInterruptedWritesAreRemoved) {
  TempFolder folder;
  for (const char* name : {"slot1.qvvtstate.temp", "velt_settings.json.temp", "qv.orv.us.bin.temp"})
    std::ofstream(folder / name) << "torn";
  for (const char* name : {"velt_settings.json", "notes.tempo", ".temp", "slot2.qvvtstate"})
    std::ofstream(folder / name) << "kept";
  fs::create_directories(folder / "a folder.temp");
  EXPECT_EQ(platform::files::remove_leftover_temporaries(folder.path()), 3u);
  EXPECT_FALSE(fs::exists(folder / "slot1.qvvtstate.temp"));
  EXPECT_FALSE(fs::exists(folder / "velt_settings.json.temp"));
  for (const char* name : {"velt_settings.json", "notes.tempo", ".temp", "slot2.qvvtstate", "a folder.temp"})
    EXPECT_TRUE(fs::exists(folder / name)) << name;
  EXPECT_EQ(platform::files::remove_leftover_temporaries(folder / "missing"), 0u);
}

// The sweep takes leftover links and FIFOs too: a link goes itself, never what it
// names, and nothing outside the swept folder or below it changes.
TEST(SafeFile, TheSweepRemovesLeftoverLinksAndFifosWithoutFollowingThem) {
  TempFolder scratch;
  const fs::path folder = scratch / "user", outside = scratch / "outside";
  fs::create_directories(folder / "sub");
  fs::create_directories(outside / "kept folder.temp");
  std::ofstream(outside / "victim.temp") << "keep";
  std::ofstream(outside / "kept folder.temp" / "inside.temp") << "keep";
  std::ofstream(folder / "sub" / "deeper.temp") << "not swept";
  std::ofstream(folder / "torn.temp") << "torn";
  fs::create_symlink(outside / "victim.temp", folder / "to a file.temp");
  fs::create_symlink(outside / "missing", folder / "dangling.temp");
  fs::create_directory_symlink(outside / "kept folder.temp", folder / "to a folder.temp");
  ASSERT_EQ(::mkfifo((folder / "pipe.temp").c_str(), 0600), 0);
  fs::create_directories(folder / "a folder.temp" / "inside");
  EXPECT_EQ(platform::files::remove_leftover_temporaries(folder), 5u);
  for (const char* name : {"torn.temp", "to a file.temp", "dangling.temp", "to a folder.temp", "pipe.temp"})
    EXPECT_EQ(fs::symlink_status(folder / name).type(), fs::file_type::not_found) << name;
  EXPECT_TRUE(fs::is_directory(folder / "a folder.temp" / "inside"));
  EXPECT_EQ(read_text(folder / "sub" / "deeper.temp"), "not swept");
  EXPECT_EQ(read_text(outside / "victim.temp"), "keep");
  EXPECT_EQ(read_text(outside / "kept folder.temp" / "inside.temp"), "keep");
  EXPECT_FALSE(fs::exists(outside / "missing"));
}

// Whatever stands at a temporary's name, a write by rename neither waits on it nor
// writes through it: a leftover file, a link (to a file outside the saved file's folder,
// or to nothing) or a FIFO is removed unfollowed and the new file takes the name; only a
// folder there stops the write, which says so and leaves the folder as it was. Each
// case runs in a child with a deadline, so that a write held up (by a FIFO's open)
// fails its case instead of holding the run.
TEST(SafeFile, WhatStandsAtTheTemporaryNameNeitherHoldsUpNorRedirectsTheWrite) {
  struct Standing {
    const char* name;
    std::function<void(const fs::path& at, const fs::path& outside)> make;
    bool written;  // whether the write goes through
  };
  const std::vector<Standing> standing = {
      {"nothing", [](const fs::path&, const fs::path&) {}, true},
      {"a leftover file", [](const fs::path& at, const fs::path&) { std::ofstream(at) << "torn"; }, true},
      {"a link to a file outside",
       [](const fs::path& at, const fs::path& outside) { fs::create_symlink(outside / "victim", at); }, true},
      {"a dangling link",
       [](const fs::path& at, const fs::path& outside) { fs::create_symlink(outside / "missing", at); }, true},
      {"a FIFO", [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, true},
      {"a folder",
       [](const fs::path& at, const fs::path&) {
         fs::create_directories(at / "inside");
         std::ofstream(at / "inside" / "kept") << "kept";
       },
       false},
  };
  using Writer = bool (*)(const fs::path&, std::initializer_list<std::span<const uint8_t>>, std::string*);
  struct Temporary {
    const char* writer_name;
    Writer write;
    const char* name;  // the temporary, beside the saved file "save"
  };
  const Temporary temporaries[] = {
      {"replace_file", platform::files::replace_file, "save.temp"},
      {"write_file_with_backup", platform::files::write_file_with_backup, "save.temp"},
      {"write_file_with_backup", platform::files::write_file_with_backup, "save.bak.temp"}};
  for (const Temporary& temporary : temporaries) {
    for (const Standing& c : standing) {
      SCOPED_TRACE(std::string(temporary.writer_name) + " with " + c.name + " at " + temporary.name);
      TempFolder scratch;
      const fs::path target = scratch / "target", outside = scratch / "outside";
      fs::create_directories(target);
      fs::create_directories(outside);
      std::ofstream(outside / "victim") << "keep";
      std::ofstream(target / "save") << "old";
      const fs::path at = target / temporary.name;
      c.make(at, outside);
      const bool backs_up = temporary.write == platform::files::write_file_with_backup;
      const platform::testing::ChildResult child = platform::testing::run_in_child(
          [&] {
            std::string why;
            const bool written = temporary.write(target / "save", {bytes_of("new")}, &why);
            EXPECT_EQ(written, c.written) << why;
            if (!written) {  // the failure names the temporary and the system's reason
              EXPECT_EQ(why, "Could not create " + at.string() + ": Is a directory");
            }
          },
          std::chrono::seconds(60));
      ASSERT_FALSE(child.timed_out) << "the write is held up";
      EXPECT_EQ(child.exit_code, 0) << child.out << child.err;
      EXPECT_EQ(read_text(outside / "victim"), "keep");
      EXPECT_FALSE(fs::exists(fs::symlink_status(outside / "missing")));
      EXPECT_EQ(fs::symlink_status(target / "save").type(), fs::file_type::regular);
      EXPECT_EQ(read_text(target / "save"), c.written ? "new" : "old");
      const auto vacant = [](const fs::path& name) { return !fs::exists(fs::symlink_status(name)); };
      if (c.written) {
        EXPECT_TRUE(vacant(at));
      } else {
        EXPECT_EQ(read_text(at / "inside" / "kept"), "kept");
      }
      if (at != target / "save.temp") {
        EXPECT_TRUE(vacant(target / "save.temp")) << "the write's own temporary is left";
      }
      if (backs_up) {
        // The backup is the old file exactly when the new one took the name.
        EXPECT_EQ(fs::symlink_status(target / "save.bak").type(),
                  c.written ? fs::file_type::regular : fs::file_type::not_found);
        if (c.written) {
          EXPECT_EQ(read_text(target / "save.bak"), "old");
        }
      }
    }
  }
}

TEST(SafeFile, AFailedFinalizeKeepsTheTemporaryAndTheFile) {
  TempFolder folder;
  const fs::path path = folder / "save.bin";
  ASSERT_TRUE(write_safely(path, "old"));
  // A folder under the backup's temporary name: the backup cannot be made.
  fs::create_directories(platform::files::temp_path(platform::files::backup_path(path)) / "inside");
  ASSERT_TRUE(platform::files::write_new_file(platform::files::temp_path(path), {bytes_of("new")},
                                              platform::files::Flush::kToDisk));
  EXPECT_FALSE(platform::files::finalize_temp(path));
  EXPECT_EQ(read_text(platform::files::temp_path(path)), "new");
  EXPECT_EQ(read_text(path), "old");
}

// Every write by rename, through each kind of name a save can meet: a link is written
// through (the file it names is replaced, its temporary and backup lie beside that
// file, the link stays), and a name that is no regular file is refused untouched.
TEST(SafeFile, LinksAreWrittenThroughAndSpecialFilesAreRefused) {
  enum class Outcome { kWritesThrough, kRefused };
  struct Case {
    const char* name;
    std::function<void(const fs::path& folder)> make;  // makes "save" (and what it names)
    const char* written;                               // the file that must hold the new bytes
    Outcome outcome;
  };
  const auto fifo = [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; };
  const std::vector<Case> cases = {
      {"a link to a file",
       [](const fs::path& f) {
         std::ofstream(f / "real") << "old";
         fs::create_symlink("real", f / "save");
       },
       "real", Outcome::kWritesThrough},
      {"a dangling link", [](const fs::path& f) { fs::create_symlink(f / "sub" / "named", f / "save"); }, "sub/named",
       Outcome::kWritesThrough},
      {"a chain of links",
       [](const fs::path& f) {
         std::ofstream(f / "sub" / "end") << "old";
         fs::create_symlink("end", f / "sub" / "middle");
         fs::create_symlink("sub/middle", f / "save");
       },
       "sub/end", Outcome::kWritesThrough},
      {"a FIFO", [&](const fs::path& f) { fifo(f / "save"); }, nullptr, Outcome::kRefused},
      {"a link to a FIFO",
       [&](const fs::path& f) {
         fifo(f / "pipe");
         fs::create_symlink("pipe", f / "save");
       },
       nullptr, Outcome::kRefused},
      {"a folder", [](const fs::path& f) { fs::create_directory(f / "save"); }, nullptr, Outcome::kRefused},
      {"a loop of links",
       [](const fs::path& f) {
         fs::create_symlink("save", f / "other");
         fs::create_symlink("other", f / "save");
       },
       nullptr, Outcome::kRefused},
  };
  using Writer = bool (*)(const fs::path&, std::initializer_list<std::span<const uint8_t>>, std::string*);
  const std::pair<const char*, Writer> writers[] = {
      {"replace_file", platform::files::replace_file},
      {"write_file_with_backup", platform::files::write_file_with_backup}};
  const uint8_t bytes[] = {'n', 'e', 'w'};
  for (const auto& [writer_name, write] : writers) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(writer_name) + " through " + c.name);
      TempFolder scratch;
      const fs::path folder = scratch.path();
      fs::create_directory(folder / "sub");
      c.make(folder);
      const auto listing = [&] {
        std::vector<std::pair<std::string, fs::file_type>> entries;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
          entries.emplace_back(entry.path().string(), entry.symlink_status().type());
        std::sort(entries.begin(), entries.end());
        return entries;
      };
      const auto before = listing();
      const bool had_file = c.written != nullptr && fs::exists(folder / c.written);
      std::string why;
      const bool written = write(folder / "save", {bytes}, &why);
      if (c.outcome == Outcome::kRefused) {
        EXPECT_FALSE(written);
        EXPECT_NE(why.find((folder / "").string()), std::string::npos) << why;
        EXPECT_EQ(listing(), before) << "a refused save changed the folder";
        continue;
      }
      ASSERT_TRUE(written) << why;
      EXPECT_EQ(read_text(folder / c.written), "new");
      EXPECT_TRUE(fs::is_symlink(folder / "save"));
      for (const auto& entry : listing())
        EXPECT_NE(fs::path(entry.first).extension(), ".temp") << entry.first;
      // The backup lies beside the file the link names, never beside the link.
      std::error_code error;
      EXPECT_FALSE(fs::exists(folder / "save.bak", error));
      if (had_file && write == platform::files::write_file_with_backup) {
        EXPECT_EQ(read_text(folder / (std::string(c.written) + ".bak")), "old");
      }
    }
  }
}

// A backup whose name is a link (the backups kept on another disk, say) is written
// through as the saved file is: the link stays and the file it names takes the old
// content, its temporary beside that file, which removes nothing of another's there; a
// FIFO there is replaced, never opened. A link that ends at the saved file or at its
// temporary is replaced by the backup: written through, it would put the old content in
// the new one's place, or end every later write. Each case saves twice, and nothing is
// left in either folder but the files and what was there before.
TEST(SafeFile, ABackupThatIsALinkIsWrittenThroughUnlessItEndsAtTheSavedFile) {
  using Make = std::function<void(const fs::path& target, const fs::path& elsewhere)>;
  struct Case {
    const char* name;
    Make make;           // makes "save.bak" in the target folder
    const char* backup;  // the file that takes the old content, from the scratch folder
  };
  const auto link = [](const std::string& to) {
    return [to](const fs::path& target, const fs::path&) { fs::create_symlink(to, target / "save.bak"); };
  };
  const std::vector<Case> cases = {
      {"a link to an older backup elsewhere",
       [](const fs::path& target, const fs::path& elsewhere) {
         std::ofstream(elsewhere / "save.bak") << "older";
         fs::create_symlink(elsewhere / "save.bak", target / "save.bak");
       },
       "elsewhere/save.bak"},
      {"a dangling link elsewhere",
       [](const fs::path& target, const fs::path& elsewhere) {
         fs::create_symlink(elsewhere / "save.bak", target / "save.bak");
       },
       "elsewhere/save.bak"},
      {"a link elsewhere, where another's file has its temporary's name",
       [](const fs::path& target, const fs::path& elsewhere) {
         std::ofstream(elsewhere / "save.bak.temp") << "another's";
         fs::create_symlink(elsewhere / "save.bak", target / "save.bak");
       },
       "elsewhere/save.bak"},
      {"a link to another file beside the saved one", link("older"), "target/older"},
      {"a FIFO",
       [](const fs::path& target, const fs::path&) { ASSERT_EQ(::mkfifo((target / "save.bak").c_str(), 0600), 0); },
       "target/save.bak"},
      {"a link to the saved file's temporary", link("save.temp"), "target/save.bak"},
      {"a link to the saved file", link("save"), "target/save.bak"},
      {"a link to the saved file by another way", link("../target/./save"), "target/save.bak"},
      {"a chain of links to the saved file",
       [](const fs::path& target, const fs::path&) {
         fs::create_symlink("save", target / "middle");
         fs::create_symlink("middle", target / "save.bak");
       },
       "target/save.bak"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder scratch;
    const fs::path target = scratch / "target", elsewhere = scratch / "elsewhere";
    fs::create_directories(target);
    fs::create_directories(elsewhere);
    c.make(target, elsewhere);
    const auto listing = [](const fs::path& folder) {
      std::vector<std::pair<std::string, std::string>> entries;
      for (const auto& entry : fs::directory_iterator(folder)) {
        entries.emplace_back(entry.path().filename(),
                             entry.symlink_status().type() == fs::file_type::regular ? read_text(entry.path()) : "");
      }
      std::sort(entries.begin(), entries.end());
      return entries;
    };
    auto before_elsewhere = listing(elsewhere);
    std::ofstream(target / "save") << "old";
    const fs::path backup = scratch.path() / c.backup;
    const bool link_stays = fs::path(c.backup).filename() != "save.bak" || fs::path(c.backup).parent_path() != "target";
    const std::pair<const char*, const char*> writes[] = {{"new", "old"}, {"newer", "new"}};
    for (const auto& [written, backed_up] : writes) {
      std::string why;
      ASSERT_TRUE(platform::files::write_file_with_backup(target / "save", {bytes_of(written)}, &why)) << why;
      EXPECT_EQ(fs::symlink_status(target / "save").type(), fs::file_type::regular);
      EXPECT_EQ(read_text(target / "save"), written);
      EXPECT_EQ(read_text(backup), backed_up);
      EXPECT_EQ(read_text(target / "save.bak"), backed_up);
      EXPECT_EQ(fs::symlink_status(target / "save.bak").type(),
                link_stays ? fs::file_type::symlink : fs::file_type::regular);
    }
    // Elsewhere holds what it held and the backup; the target folder no temporary.
    auto after_elsewhere = listing(elsewhere);
    if (backup.parent_path() == elsewhere) {
      std::erase(before_elsewhere, std::pair<std::string, std::string>("save.bak", "older"));
      std::erase(after_elsewhere, std::pair<std::string, std::string>("save.bak", "new"));
    }
    EXPECT_EQ(after_elsewhere, before_elsewhere);
    for (const auto& entry : fs::directory_iterator(target))
      EXPECT_NE(entry.path().extension(), ".temp") << entry.path();
  }
}

TEST(SafeFile, AFailedRenameKeepsTheFileAndTheTemporary) {
  TempFolder folder;
  const fs::path path = folder / "save.bin";
  ASSERT_TRUE(write_safely(path, "old"));
  // A folder under the temporary's name cannot be renamed over a file.
  fs::create_directories(platform::files::temp_path(path) / "inside");
  EXPECT_FALSE(platform::files::finalize_temp(path));
  EXPECT_EQ(read_text(path), "old");
  EXPECT_TRUE(fs::is_directory(platform::files::temp_path(path)));
  EXPECT_FALSE(fs::exists(platform::files::temp_path(platform::files::backup_path(path))));

  // A whole-file write whose rename fails leaves no temporary behind.
  const fs::path busy = folder / "busy";
  fs::create_directories(busy / "inside");
  const uint8_t bytes[] = {1, 2, 3};
  EXPECT_FALSE(platform::files::replace_file(busy, {bytes}));
  EXPECT_TRUE(fs::is_directory(busy / "inside"));
  EXPECT_FALSE(fs::exists(platform::files::temp_path(busy)));
  EXPECT_TRUE(platform::files::replace_file(folder / "plain", {bytes, bytes}));
  EXPECT_EQ(read_bytes(folder / "plain"), (std::vector<uint8_t>{1, 2, 3, 1, 2, 3}));
}

// A writer killed at random moments: the file and its backup are each absent or one
// whole generation, never a mixture or a short copy.
TEST(SafeFile, KillsDuringWritesLeaveWholeFilesAndWholeBackups) {
  TempFolder folder;
  const fs::path path = folder / "save.bin";
  constexpr size_t kSize = 1 << 20;
  auto whole = [](const fs::path& file) {
    if (!fs::exists(file))
      return true;
    const std::vector<uint8_t> bytes = read_bytes(file);
    return bytes.size() == kSize && std::all_of(bytes.begin(), bytes.end(), [&](uint8_t b) { return b == bytes[0]; });
  };
  uint32_t first_generation = 0;  // each round's writer starts at other bytes
  platform::testing::kill_at_random_moments(
      40, 15, std::chrono::milliseconds(2), std::chrono::milliseconds(31),
      [&] {
        for (uint32_t generation = first_generation;; ++generation) {
          const std::string content(kSize, static_cast<char>('a' + generation % 26));
          platform::files::write_file_with_backup(path, {bytes_of(content)});
        }
      },
      [&](int round) {
        ++first_generation;
        ASSERT_TRUE(whole(path)) << "round " << round;
        ASSERT_TRUE(whole(platform::files::backup_path(path))) << "round " << round;
      });
}

TEST(SafeFile, ReadersFallBackToTheBackup) {
  TempFolder folder;
  const fs::path path = folder / "mods.json";
  ASSERT_TRUE(write_safely(path, "one"));
  ASSERT_TRUE(write_safely(path, "two"));
  fs::remove(path);
  std::ifstream fallback = platform::files::open_with_backup_fallback(path, std::ios::binary);
  ASSERT_TRUE(fallback.is_open());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(fallback), {}), "one");
  std::ifstream backup = platform::files::open_backup(path, std::ios::binary);
  EXPECT_TRUE(backup.is_open());
  // A folder under the file's name (it would open as a stream that reads nothing) is
  // passed over for the backup.
  fs::create_directories(path / "inside");
  std::ifstream past_folder = platform::files::open_with_backup_fallback(path, std::ios::binary);
  ASSERT_TRUE(past_folder.is_open());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(past_folder), {}), "one");
  fs::remove(platform::files::backup_path(path));
  EXPECT_FALSE(platform::files::open_with_backup_fallback(path, std::ios::binary).is_open());
  fs::create_directories(platform::files::backup_path(path));
  EXPECT_FALSE(platform::files::open_with_backup_fallback(path, std::ios::binary).is_open());
}

}  // namespace

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/texture_pack.h"
#include "platform/testing/child_process.h"
#include "platform/testing/link_swap_race.h"
#include "platform/testing/refused_system_call.h"
#include "platform/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::TempFolder;

std::string read_text(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::stringstream text;
  text << stream.rdbuf();
  return text.str();
}

void write_text(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Synthetic images: each resource's bytes are its own name.
struct FakeImages {
  std::map<std::string, std::vector<uint8_t>> blobs;
  size_t carried = 0;
  explicit FakeImages(size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const std::string name = frontend::builtin_resource_name(frontend::kBuiltinTextures[i]);
      blobs[name] = std::vector<uint8_t>(name.begin(), name.end());
    }
    carried = count;
  }
  frontend::ResourceLookup lookup() const {
    return [this](std::string_view name) -> std::span<const uint8_t> {
      const auto it = blobs.find(std::string(name));
      return it == blobs.end() ? std::span<const uint8_t>() : std::span<const uint8_t>(it->second);
    };
  }
};

TEST(BuiltinPack, DatabaseTextAndNames) {
  EXPECT_EQ(frontend::kPackDatabaseText.size(), 285u);
  EXPECT_EQ(frontend::kPackDatabaseText.back(), '\n');
  std::set<std::string> paths;
  for (const auto& texture : frontend::kBuiltinTextures)
    paths.insert(frontend::builtin_texture_path(texture));
  EXPECT_EQ(paths.size(), 56u);
  EXPECT_EQ(frontend::builtin_resource_name(frontend::kBuiltinTextures[9]),
            "IDR_BUILTIN_TEXTURE_000043_1158EC74D3639BD1_V5");
  EXPECT_EQ(frontend::builtin_texture_path(frontend::kBuiltinTextures[9]),
            "models/unassigned/000043_1158ec74d3639bd1.v5.png");
}

TEST(BuiltinPack, WritesOnlyWhatChangedAndKeepsExtraFiles) {
  TempFolder folder;
  const fs::path pack = folder.path() / "builtin_textures";
  const FakeImages images(56);
  ASSERT_TRUE(frontend::write_builtin_texture_pack(pack, images.lookup()).ok);
  EXPECT_EQ(read_text(pack / "vyre.json"), frontend::kPackDatabaseText);
  const fs::path first = pack / frontend::builtin_texture_path(frontend::kBuiltinTextures[0]);
  const fs::path second = pack / frontend::builtin_texture_path(frontend::kBuiltinTextures[1]);
  EXPECT_EQ(read_text(first), frontend::builtin_resource_name(frontend::kBuiltinTextures[0]));

  // Second start: nothing is rewritten (an old time stamp stays old).
  const auto old_time = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(second, old_time);
  fs::last_write_time(pack / "vyre.json", old_time);
  write_text(first, "edited by the player");
  write_text(pack / "extra.txt", "mine");
  const auto result = frontend::write_builtin_texture_pack(pack, images.lookup());
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.missing_images, 0u);
  EXPECT_EQ(fs::last_write_time(second), old_time);
  EXPECT_EQ(fs::last_write_time(pack / "vyre.json"), old_time);
  EXPECT_EQ(read_text(first), frontend::builtin_resource_name(frontend::kBuiltinTextures[0]));
  EXPECT_EQ(read_text(pack / "extra.txt"), "mine");
  EXPECT_FALSE(frontend::write_builtin_texture_pack("", images.lookup()).ok);
}

TEST(BuiltinPack, ABuildWithoutImagesWritesTheDatabaseAndCountsThem) {
  TempFolder folder;
  const FakeImages images(0);
  const auto result = frontend::write_builtin_texture_pack(folder.path() / "pack", images.lookup());
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.missing_images, 56u);
  EXPECT_TRUE(fs::exists(folder.path() / "pack" / "vyre.json"));
  EXPECT_FALSE(fs::exists(folder.path() / "pack" / "models"));
}

TEST(BuiltinPack, WritesNeverFollowLinksOutOfThePack) {
  TempFolder folder;
  const fs::path pack = folder.path() / "pack";
  const fs::path outside = folder.path() / "outside";
  fs::create_directories(pack / "models");
  fs::create_directories(outside);
  write_text(outside / "victim.png", "keep");
  fs::create_directory_symlink(outside, pack / "models" / "unassigned");
  fs::create_symlink(outside / "victim.png", pack / "vyre.json");
  const FakeImages images(56);
  const frontend::PackWriteResult refused = frontend::write_builtin_texture_pack(pack, images.lookup());
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.error.find((pack / "vyre.json").string() + ": it leads to "), std::string::npos) << refused.error;
  EXPECT_EQ(read_text(outside / "victim.png"), "keep");
  const std::vector<uint8_t> bytes = {1, 2, 3};
  EXPECT_FALSE(frontend::write_file_if_changed(pack, "models/unassigned/new.png", bytes));
  EXPECT_FALSE(frontend::write_file_if_changed(pack, "../outside/new.png", bytes));
  EXPECT_FALSE(fs::exists(outside / "new.png"));
  EXPECT_TRUE(frontend::write_file_if_changed(pack, "models/own.png", bytes));
}

// Links that stay inside the pack are followed as every other writer follows its
// links: a link at a name is written through (the file it ends at replaced, the link
// kept), and so is a chain of them, a dangling one and a folder's link; a chain that
// ends outside writes nothing and says where it leads.
TEST(BuiltinPack, LinksThatStayInsideThePackAreFollowed) {
  TempFolder folder;
  const fs::path pack = folder.path() / "pack";
  const fs::path outside = folder.path() / "outside";
  fs::create_directories(pack / "shared");
  fs::create_directories(pack / "images");
  fs::create_directories(pack / "models");
  fs::create_directories(outside);
  write_text(pack / "shared" / "end.json", "an older database");
  fs::create_symlink("middle", pack / "shared" / "start");
  fs::create_symlink("end.json", pack / "shared" / "middle");
  fs::create_symlink("shared/start", pack / "vyre.json");
  fs::create_directory_symlink("../images", pack / "models" / "unassigned");
  const FakeImages images(56);
  const frontend::PackWriteResult result = frontend::write_builtin_texture_pack(pack, images.lookup());
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(read_text(pack / "shared" / "end.json"), frontend::kPackDatabaseText);
  for (const char* link : {"vyre.json", "shared/start", "shared/middle", "models/unassigned"})
    EXPECT_TRUE(fs::is_symlink(pack / link)) << link;
  const frontend::BuiltinTexture& first = frontend::kBuiltinTextures[0];
  const fs::path image = fs::path(frontend::builtin_texture_path(first)).filename();
  EXPECT_EQ(read_text(pack / "images" / image), frontend::builtin_resource_name(first));
  for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
    EXPECT_NE(entry.path().extension(), ".temp") << entry.path();

  // A dangling link inside the pack makes the file it names.
  const std::vector<uint8_t> bytes = {'n', 'e', 'w'};
  fs::create_symlink("shared/made.png", pack / "made.png");
  std::string why;
  EXPECT_TRUE(frontend::write_file_if_changed(pack, "made.png", bytes, &why)) << why;
  EXPECT_EQ(read_text(pack / "shared" / "made.png"), "new");
  EXPECT_TRUE(fs::is_symlink(pack / "made.png"));

  // A chain that starts inside and ends outside, and a dangling link to outside.
  write_text(outside / "victim.png", "keep");
  fs::create_symlink("../../outside/victim.png", pack / "shared" / "away");
  fs::create_symlink("shared/away", pack / "leaves.png");
  fs::create_symlink(outside / "missing.png", pack / "dangles.png");
  for (const char* name : {"leaves.png", "dangles.png"}) {
    SCOPED_TRACE(name);
    why.clear();
    EXPECT_FALSE(frontend::write_file_if_changed(pack, name, bytes, &why));
    EXPECT_NE(why.find((pack / name).string() + ": it leads to " + outside.string()), std::string::npos) << why;
    EXPECT_NE(why.find("outside " + pack.string()), std::string::npos) << why;
  }
  EXPECT_EQ(read_text(outside / "victim.png"), "keep");
  EXPECT_FALSE(fs::exists(outside / "missing.png"));
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);

  // A name that is no regular file, or whose link leads to one that is not, is refused
  // untouched, and the refusal says what stands there.
  ASSERT_EQ(::mkfifo((pack / "shared" / "pipe").c_str(), 0600), 0);
  fs::create_symlink("shared/pipe", pack / "to-pipe.png");
  const std::pair<const char*, std::string> refusals[] = {
      {"shared/pipe", "it is a FIFO"},
      {"to-pipe.png", "it leads to " + (pack / "shared" / "pipe").string() + ", a FIFO"},
      {"images", "it is a folder"},
  };
  for (const auto& [name, what] : refusals) {
    SCOPED_TRACE(name);
    why.clear();
    EXPECT_FALSE(frontend::write_file_if_changed(pack, name, bytes, &why));
    EXPECT_EQ(why, "Could not replace " + (pack / name).string() + ": " + what + ", not a regular file");
  }
  EXPECT_EQ(fs::symlink_status(pack / "shared" / "pipe").type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_symlink(pack / "to-pipe.png"));
}

// Every link in the pack, relative or absolute, at a file's name or at a folder's, by
// the one rule: followed while its way keeps beneath the pack, refused with where it
// leads otherwise. An absolute one is judged by where its way from the file system's
// root stands in the pack's folder, by whatever path it gets there; one that passes
// through the pack and climbs out again leaves it. Nothing outside is ever written, and
// every link stays a link.
TEST(BuiltinPack, EveryLinkIsFollowedByOneRule) {
  using Target = std::function<std::string(const fs::path& scratch)>;
  const auto relative = [](std::string text) { return [text](const fs::path&) { return text; }; };
  const auto absolute = [](std::string from_scratch) {
    return [from_scratch](const fs::path& scratch) { return (scratch / from_scratch).string(); };
  };
  struct Row {
    const char* name;
    const char* link;     // the link, in the pack
    Target target;        // what it holds
    const char* written;  // the path written, in the pack
    const char* lands;    // the file that takes the bytes, from the scratch folder; null when refused
    const char* refusal;  // what the refusal says after the path, with "<scratch>" for the scratch folder
  };
  const Row rows[] = {
      {"a relative link to a file", "vyre.json", relative("shared/end.json"), "vyre.json", "pack/shared/end.json",
       nullptr},
      {"an absolute link to a file", "vyre.json", absolute("pack/shared/end.json"), "vyre.json", "pack/shared/end.json",
       nullptr},
      {"an absolute link by another path to the pack", "vyre.json", absolute("alias/shared/end.json"), "vyre.json",
       "pack/shared/end.json", nullptr},
      {"an absolute dangling link", "vyre.json", absolute("pack/shared/new.json"), "vyre.json", "pack/shared/new.json",
       nullptr},
      {"an absolute link to a folder", "models/unassigned", absolute("pack/images"), "models/unassigned/x.png",
       "pack/images/x.png", nullptr},
      {"a relative link out", "vyre.json", relative("../outside/victim"), "vyre.json", nullptr,
       ": it leads to <scratch>/outside/victim, outside <scratch>/pack"},
      {"an absolute link to a file outside", "vyre.json", absolute("outside/victim"), "vyre.json", nullptr,
       ": it leads to <scratch>/outside/victim, outside <scratch>/pack"},
      {"an absolute dangling link outside", "vyre.json", absolute("outside/missing"), "vyre.json", nullptr,
       ": it leads to <scratch>/outside/missing, outside <scratch>/pack"},
      {"an absolute link to a folder outside", "models/unassigned", absolute("outside"), "models/unassigned/x.png",
       nullptr, ": it leads to <scratch>/outside/x.png, outside <scratch>/pack"},
      {"an absolute link through the pack and out again", "vyre.json", absolute("pack/../pack/shared/end.json"),
       "vyre.json", nullptr, ": its way leaves <scratch>/pack"},
  };
  const auto take_rows = [&] {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      TempFolder folder;
      const fs::path scratch = folder.path(), pack = scratch / "pack", outside = scratch / "outside";
      write_text(pack / "shared" / "end.json", "an older database");
      fs::create_directories(pack / "images");
      fs::create_directories(pack / "models");
      write_text(outside / "victim", "keep");
      fs::create_directory_symlink(pack, scratch / "alias");
      fs::create_symlink(row.target(scratch), pack / row.link);
      const std::string text = "new";
      std::string why;
      const bool written = frontend::write_file_if_changed(
          pack, row.written, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, &why);
      if (row.lands != nullptr) {
        EXPECT_TRUE(written) << why;
        EXPECT_EQ(read_text(scratch / row.lands), text);
      } else {
        EXPECT_FALSE(written);
        std::string refusal = row.refusal;
        for (size_t at; (at = refusal.find("<scratch>")) != std::string::npos;)
          refusal.replace(at, 9, scratch.string());
        EXPECT_NE(why.find((pack / row.written).string() + refusal), std::string::npos) << why;
        EXPECT_EQ(read_text(pack / "shared" / "end.json"), "an older database");
      }
      EXPECT_TRUE(fs::is_symlink(pack / row.link));
      EXPECT_EQ(read_text(outside / "victim"), "keep");
      EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
      for (const auto& entry : fs::recursive_directory_iterator(scratch))
        EXPECT_NE(entry.path().extension(), ".temp") << entry.path();
    }
  };
  take_rows();
  // Where the kernel has no openat2 (a filter answers ENOSYS), by the walk name by name.
  EXPECT_CHILD_OK(
      [&] {
        ASSERT_TRUE(platform::testing::refuse_system_call(SYS_openat2, ENOSYS));
        take_rows();
      },
      std::chrono::minutes(2));
}

// A player's own database made an absolute link to a file inside the pack: the whole
// pack is prepared, the database written through the link.
TEST(BuiltinPack, AnAbsoluteLinkInsideThePackDoesNotStopIt) {
  TempFolder folder;
  const fs::path pack = folder.path() / "builtin_textures";
  write_text(pack / "mine" / "vyre.json", "the player's");
  fs::create_symlink(pack / "mine" / "vyre.json", pack / "vyre.json");
  const FakeImages images(56);
  const frontend::PackWriteResult result = frontend::write_builtin_texture_pack(pack, images.lookup());
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(read_text(pack / "mine" / "vyre.json"), frontend::kPackDatabaseText);
  EXPECT_TRUE(fs::is_symlink(pack / "vyre.json"));
}

// While another thread swaps, again and again, the images' folder for a link out of the
// pack and an image for a link out, the pack's writes land inside it or are refused:
// nothing outside is ever touched (the kernel's watch on the outside folder sees no
// change) and, once the swaps stop, the image is written in its own folder.
TEST(BuiltinPack, NoWriteLeavesThePackWhileLinksAreSwappedIn) {
  TempFolder folder(platform::testing::memory_backed_temp_base());
  const fs::path pack = folder.path() / "pack";
  platform::testing::LinkSwapRace race(pack, folder.path() / "outside");
  for (int i = 0; i < 3000; ++i) {
    const std::string text = "write " + std::to_string(i);
    frontend::write_file_if_changed(pack, platform::testing::LinkSwapRace::kWrittenFile,
                                    {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  }
  EXPECT_TRUE(race.untouched_outside()) << "something outside changed";
  const std::vector<uint8_t> bytes = {'l', 'a', 's', 't'};
  std::string why;
  EXPECT_TRUE(frontend::write_file_if_changed(pack, platform::testing::LinkSwapRace::kWrittenFile, bytes, &why)) << why;
  EXPECT_EQ(read_text(pack / platform::testing::LinkSwapRace::kWrittenFile), "last");
}

// A file is written only when it does not hold the bytes already: one that holds them
// keeps its time stamp, and one of another size, or of the same size with other bytes,
// takes them. (A folder at the name is refused: see the links' test.)
TEST(BuiltinPack, WritesAFileOnlyWhenItDoesNotHoldTheBytes) {
  TempFolder folder;
  const std::vector<uint8_t> bytes = {'a', 'b'};
  const fs::path file = folder.path() / "f";
  const auto old_time = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const std::string held : {"ab", "abc", "ac"}) {
    SCOPED_TRACE(held);
    write_text(file, held);
    fs::last_write_time(file, old_time);
    std::string why;
    ASSERT_TRUE(frontend::write_file_if_changed(folder.path(), "f", bytes, &why)) << why;
    EXPECT_EQ(read_text(file), "ab");
    EXPECT_EQ(fs::last_write_time(file) == old_time, held == "ab");
  }
}

TEST(TextureFolders, PreparesFoldersAndMergesLegacyCategories) {
  TempFolder folder;
  const fs::path program = folder.path() / "program";
  const fs::path user = program / "user";
  const fs::path replacements = user / "textures" / "replacements";
  const fs::path dumps = user / "textures" / "dumps";
  write_text(replacements / "sprites" / "a.png", "moved");
  write_text(replacements / "sprites" / "B.DDS", "moved too");
  write_text(replacements / "masks" / "c.png", "stays");
  write_text(replacements / "c.png", "already here");
  write_text(replacements / "misc" / "d.png.bak", "not an image");
  write_text(replacements / "models" / "inner" / "e.png", "inside a folder");
  write_text(dumps / "models" / "readme.txt", "stays");
  write_text(dumps / "vyre.json", "removed");
  write_text(replacements / "vyre.json", "the player's own");

  ASSERT_TRUE(frontend::prepare_texture_folders(program, user));
  EXPECT_EQ(read_text(replacements / "a.png"), "moved");
  EXPECT_EQ(read_text(replacements / "B.DDS"), "moved too");
  EXPECT_FALSE(fs::exists(replacements / "sprites"));
  EXPECT_EQ(read_text(replacements / "c.png"), "already here");
  EXPECT_EQ(read_text(replacements / "masks" / "c.png"), "stays");
  EXPECT_TRUE(fs::exists(replacements / "misc" / "d.png.bak"));
  EXPECT_TRUE(fs::exists(replacements / "models" / "inner" / "e.png"));
  EXPECT_TRUE(fs::exists(dumps / "models" / "readme.txt"));
  EXPECT_FALSE(fs::exists(dumps / "vyre.json"));
  EXPECT_EQ(read_text(replacements / "vyre.json"), "the player's own");
}

TEST(TextureFolders, NewFoldersGetTheDefaultDatabase) {
  TempFolder folder;
  ASSERT_TRUE(frontend::prepare_texture_folders(folder.path(), folder.path() / "user"));
  EXPECT_EQ(read_text(folder.path() / "user" / "textures" / "replacements" / "vyre.json"), frontend::kPackDatabaseText);
  EXPECT_TRUE(fs::is_directory(folder.path() / "user" / "textures" / "dumps"));
  // A file where the textures folder should be: false, nothing replaced.
  TempFolder blocked;
  write_text(blocked.path() / "user" / "textures", "a file");
  EXPECT_FALSE(frontend::prepare_texture_folders(blocked.path(), blocked.path() / "user"));
  EXPECT_EQ(read_text(blocked.path() / "user" / "textures"), "a file");
}

TEST(TextureFolders, LegacyMigrationNeverReplacesAnything) {
  TempFolder folder;
  const fs::path program = folder.path();
  write_text(program / "textures" / "replacements" / "x.png", "legacy");
  frontend::migrate_legacy_textures_folder(program, program / "user");
  EXPECT_EQ(read_text(program / "user" / "textures" / "replacements" / "x.png"), "legacy");
  EXPECT_FALSE(fs::exists(program / "textures"));

  // An existing user/textures (even a dangling link) stays, and so does the legacy folder.
  write_text(program / "textures" / "y.png", "second legacy");
  frontend::migrate_legacy_textures_folder(program, program / "user");
  EXPECT_TRUE(fs::exists(program / "textures" / "y.png"));
  TempFolder linked;
  write_text(linked.path() / "textures" / "z.png", "legacy");
  fs::create_directories(linked.path() / "user");
  fs::create_symlink(linked.path() / "missing", linked.path() / "user" / "textures");
  frontend::migrate_legacy_textures_folder(linked.path(), linked.path() / "user");
  EXPECT_TRUE(fs::exists(linked.path() / "textures" / "z.png"));
  EXPECT_TRUE(fs::is_symlink(linked.path() / "user" / "textures"));

  // A legacy folder that is a link is not moved.
  TempFolder link_source;
  fs::create_directories(link_source.path() / "real");
  fs::create_directory_symlink(link_source.path() / "real", link_source.path() / "textures");
  frontend::migrate_legacy_textures_folder(link_source.path(), link_source.path() / "user");
  EXPECT_FALSE(fs::exists(link_source.path() / "user" / "textures"));
}

TEST(TextureFolders, TextureFileExtensions) {
  EXPECT_TRUE(frontend::is_texture_file("a.png"));
  EXPECT_TRUE(frontend::is_texture_file("dir.x/A.PNG"));
  EXPECT_TRUE(frontend::is_texture_file("b.Dds"));
  EXPECT_FALSE(frontend::is_texture_file("a.png.bak"));
  EXPECT_FALSE(frontend::is_texture_file("png"));
  EXPECT_FALSE(frontend::is_texture_file("a.jpg"));
}

}  // namespace

/*
 * Checks which file names count as watched in a texture pack folder, and that the newest write
 * time comes only from such files directly inside it, in nanoseconds since the system clock's
 * epoch, or 0 when there are none.
 */
#include "vyre/render/texture_pack_watch.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/testing/temp_folder.h"

namespace {

using namespace Vyre;
namespace fs = std::filesystem;

void touch(const fs::path& path, fs::file_time_type time) {
  // The temporary stream closes at the end of this statement; closing it after the time is set
  // would flush the byte and overwrite that time.
  std::ofstream(path) << "x";
  fs::last_write_time(path, time);
}

TEST(TexturePackWatch, NewestTimeOfWatchedFiles) {
  for (auto [name, watched] : {std::pair{"vyre.json", true},
                               {"a.PNG", true},
                               {"b.dds", true},
                               {"c.txt", false},
                               {"vyre.json.old", false},
                               {"d.png.bak", false}})
    EXPECT_EQ(isPackWatchFile(name), watched) << name;

  platform::testing::TempFolder temp;
  EXPECT_EQ(newestPackFileTime(temp.path()), 0);
  EXPECT_EQ(newestPackFileTime(temp / "missing"), 0);
  const fs::file_time_type base = fs::file_time_type::clock::now() - std::chrono::hours(1);
  touch(temp / "a.png", base);
  // Newer than a.png but not watched: were it counted, the result would be base plus 30 minutes
  // instead of base.
  touch(temp / "notes.txt", base + std::chrono::minutes(30));
  fs::create_directories(temp / "sub");
  touch(temp / "sub" / "deep.png", base + std::chrono::minutes(40));  // not looked at
  const int64_t first = newestPackFileTime(temp.path());
  // The file clock may have another epoch, so the expected value is converted to system time
  // first.
  EXPECT_EQ(first, std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::file_clock::to_sys(base).time_since_epoch())
                       .count());
  touch(temp / "vyre.json", base + std::chrono::minutes(5));
  EXPECT_GT(newestPackFileTime(temp.path()), first);
  EXPECT_EQ(newestPackFileTime(temp / "a.png"), 0);  // a file is no folder
}

}  // namespace

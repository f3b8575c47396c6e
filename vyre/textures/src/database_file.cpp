#include "vyre/textures/database_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>

#include "platform/safe_file.h"

namespace Vyre {

namespace fs = std::filesystem;

namespace {

bool fail(const char* what, const fs::path& path, int error) {
  fprintf(stderr, "%s %s: %s\n", what, path.c_str(), strerror(error));
  return false;
}

// Writes the bytes and waits until they are on the disk.
bool writeDurably(const fs::path& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    return fail("Cannot create", path, errno);
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t step = ::write(fd, text.data() + written, text.size() - written);
    if (step < 0 && errno == EINTR)
      continue;
    if (step <= 0) {
      const int error = errno;
      ::close(fd);
      return fail("Cannot write", path, error);
    }
    written += static_cast<size_t>(step);
  }
  if (::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    return fail("Cannot flush", path, error);
  }
  if (::close(fd) != 0)
    return fail("Cannot close", path, errno);
  return true;
}

// The names beside the file "vyre.json" names: itself, or the file its links end at.
fs::path besideDatabase(const fs::path& database, const char* suffix) { return fs::path(database.native() + suffix); }

void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

bool removeInterruptedDatabaseSave(const fs::path& folder) {
  const std::optional<fs::path> databasePath = platform::files::rename_target(folder / kDatabaseFileName);
  std::error_code error;
  return databasePath && fs::remove(besideDatabase(*databasePath, ".new"), error);
}

bool saveDatabaseFile(const TextureDatabase& database, const fs::path& folder) {
  // A "vyre.json" that is a link is written through; one that is a folder or a special
  // file is left alone.
  std::string why;
  const std::optional<fs::path> target = platform::files::rename_target(folder / kDatabaseFileName, &why);
  if (!target) {
    fprintf(stderr, "Could not save the pack database: %s\n", why.c_str());
    return false;
  }
  const fs::path& databasePath = *target;
  const fs::path temporaryPath = besideDatabase(databasePath, ".new");
  const fs::path backupPath = besideDatabase(databasePath, ".old");

  std::ostringstream text;
  if (!writeDatabaseJson(database, text))
    return false;
  if (!writeDurably(temporaryPath, text.str())) {
    std::error_code ignored;
    fs::remove(temporaryPath, ignored);
    return false;
  }
  std::error_code error;
  const bool hadDatabase = fs::exists(databasePath, error);
  if (error) {
    fprintf(stderr, "%s\n", error.message().c_str());
    fs::remove(temporaryPath, error);
    return false;
  }
  if (hadDatabase) {
    // The backup is a second name of the current database (a copy where the file
    // system has no links), made before the one rename below replaces the database:
    // "vyre.json" is never missing.
    fs::remove(backupPath, error);
    if (!error) {
      fs::create_hard_link(databasePath, backupPath, error);
      if (error) {
        error.clear();
        fs::copy_file(databasePath, backupPath, fs::copy_options::overwrite_existing, error);
      }
    }
    if (error) {
      fprintf(stderr, "%s\n", error.message().c_str());
      std::error_code ignored;
      fs::remove(temporaryPath, ignored);
      return false;
    }
  }
  fs::rename(temporaryPath, databasePath, error);
  if (error) {
    fprintf(stderr, "%s\n", error.message().c_str());
    return false;
  }
  syncFolder(databasePath.parent_path());
  return true;
}

}  // namespace Vyre

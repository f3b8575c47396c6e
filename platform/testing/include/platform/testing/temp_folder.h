#pragma once

// A fresh folder under the system's temporary folder (or under a given one), removed
// with its contents when the object goes. Every test and benchmark that needs files
// makes its own, so runs side by side never share one.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace platform::testing {

// The shared-memory folder where the system has one, else the temporary folder. A
// test that flushes files to the disk thousands of times works there: a flush to
// memory returns at once, where one to a disk busy with other writers can take seconds.
inline std::filesystem::path memory_backed_temp_base() {
  std::error_code error;
  const std::filesystem::path shm = "/dev/shm";
  if (std::filesystem::is_directory(shm, error) && access(shm.c_str(), W_OK | X_OK) == 0)
    return shm;
  return std::filesystem::temp_directory_path();
}

class TempFolder {
 public:
  TempFolder() : TempFolder(std::filesystem::temp_directory_path()) {}
  explicit TempFolder(const std::filesystem::path& base) {
    std::string pattern = (base / "velt-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("mkdtemp failed for " + pattern);
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace platform::testing

#pragma once

// A file opened to be read where it is, as the system reads a program file it runs.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>

namespace platform {

// An open file, closed with its holder. It opens without waiting for a writer, so that
// a FIFO that took the place of a file meanwhile does not hold the caller.
class OpenFile {
 public:
  explicit OpenFile(const std::filesystem::path& path)
      : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
  ~OpenFile() {
    if (descriptor_ >= 0)
      ::close(descriptor_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  // The size of a regular file that opened; none else.
  bool regular_file(uint64_t& size) const {
    struct stat status {};
    if (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode))
      return false;
    size = static_cast<uint64_t>(status.st_size);
    return true;
  }

  // Up to `count` bytes from `offset`; how many were read, or -1.
  ssize_t read_at(void* into, size_t count, uint64_t offset) const {
    size_t done = 0;
    while (done < count) {
      const ssize_t got =
          ::pread(descriptor_, static_cast<char*>(into) + done, count - done, static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR)
        continue;
      if (got < 0)
        return -1;
      if (got == 0)
        break;
      done += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(done);
  }

 private:
  int descriptor_;
};

}  // namespace platform

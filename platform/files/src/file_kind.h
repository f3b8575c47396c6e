#pragma once

// What a write by rename meets on its way that it will not replace, for the messages
// that refuse it, and how far it follows links to get there.

#include <filesystem>
#include <string>

namespace platform::files {

// As many links as the system itself follows in one path before it gives up.
inline constexpr int kMostLinksFollowed = 40;

// What a file that is not a regular one is.
inline const char* kind_of(std::filesystem::file_type type) {
  switch (type) {
    case std::filesystem::file_type::directory:
      return "a folder";
    case std::filesystem::file_type::fifo:
      return "a FIFO";
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character:
      return "a device";
    case std::filesystem::file_type::socket:
      return "a socket";
    default:
      return "a special file";
  }
}

// The refusal to write `path` where its name, or `reached` that its links lead to, is
// a `type` and no regular file.
inline std::string not_a_regular_file(const std::filesystem::path& path, const std::filesystem::path& reached,
                                      std::filesystem::file_type type) {
  return "Could not replace " + path.string() + ": " +
         (reached == path ? "it is " : "it leads to " + reached.string() + ", ") + kind_of(type) +
         ", not a regular file";
}

}  // namespace platform::files

#pragma once

// Zip archives written by Python's zipfile module, so that tests read archives made
// by a writer other than the reader under test.

#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace platform::testing {

struct PythonZipEntry {
  std::string name;
  std::string bytes;
  bool deflate = true;  // false: stored
};

// Writes `entries` in order into a new archive at `path`, with `comment` as the
// archive comment. False when Python could not be run or failed.
inline bool write_python_zip(const std::filesystem::path& path, const std::vector<PythonZipEntry>& entries,
                             const std::string& comment = {}) {
  static const char* const kScript =
      "import sys, zipfile\n"
      "out, comment = sys.argv[1], open(sys.argv[2], 'rb').read()\n"
      "args = sys.argv[3:]\n"
      "with zipfile.ZipFile(out, 'w') as z:\n"
      "    for i in range(0, len(args), 3):\n"
      "        method = zipfile.ZIP_DEFLATED if args[i + 2] == 'deflate' else zipfile.ZIP_STORED\n"
      "        info = zipfile.ZipInfo(args[i], (2020, 1, 1, 0, 0, 0))\n"
      "        info.compress_type = method\n"
      "        z.writestr(info, open(args[i + 1], 'rb').read())\n"
      "    z.comment = comment\n";
  const std::filesystem::path scratch = path.string() + ".parts";
  std::filesystem::create_directories(scratch);
  auto write = [](const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  };
  std::vector<std::string> args = {"python3", "-c", kScript, path.string(), (scratch / "comment").string()};
  write(scratch / "comment", comment);
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::filesystem::path part = scratch / std::to_string(i);
    write(part, entries[i].bytes);
    args.insert(args.end(), {entries[i].name, part.string(), entries[i].deflate ? "deflate" : "store"});
  }
  std::vector<char*> argv;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid;
  int status = -1;
  const bool ran =
      posix_spawnp(&pid, "python3", nullptr, nullptr, argv.data(), environ) == 0 && waitpid(pid, &status, 0) == pid;
  std::filesystem::remove_all(scratch);
  return ran && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform::testing

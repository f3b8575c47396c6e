#include "platform/program_file.h"

#include <elf.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

#if !defined(__x86_64__)
#error "the look at program images knows the images of x86-64 alone"
#endif
// The images this program's machine runs natively. The system may run others too (32-bit
// x86 through its emulation), and it reads the machine word alone of the three, but the
// program file is this program built again: an image that says it is of another class or
// byte order is no build of it, and the session is not given up for one.
constexpr unsigned char kClass = ELFCLASS64;
constexpr unsigned char kByteOrder = ELFDATA2LSB;
constexpr uint16_t kMachine = EM_X86_64;
// The system reads no more than a page of program headers.
constexpr uint64_t kMostProgramHeaderBytes = 4096;

// What the system runs: a program image, or a script whose first line names the
// interpreter that runs it. The system reads no more than this much of a file to tell.
constexpr std::string_view kScriptMark{"#!"};
constexpr size_t kFileHeadBytes = 256;
// A script's interpreter may be a script in turn: this deep, the system is left to judge.
constexpr int kMostInterpreterDepth = 4;

std::string system_reason(const fs::path& path, int error) {
  return path.string() + ": " + std::generic_category().message(error);
}

// The system's refusal of an image it cannot run, and what in it is wrong.
std::string format_error(const fs::path& path, const std::string& what) {
  return system_reason(path, ENOEXEC) + ": " + what;
}

// An open file, closed with its holder.
class OpenFile {
 public:
  explicit OpenFile(const fs::path& path) : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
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

// Whether `count` bytes from `offset` lie in a file of `size` bytes.
bool lies_in(uint64_t offset, uint64_t count, uint64_t size) { return offset <= size && count <= size - offset; }

// A relative interpreter is found from the folder the new process runs in.
fs::path from_folder(const fs::path& path, const fs::path& working_folder) {
  return path.is_relative() && !working_folder.empty() ? working_folder / path : path;
}

// Why `path` is no file this process may run.
std::string file_obstacle(const fs::path& path) {
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0)
    return system_reason(path, errno);
  if (!S_ISREG(file.st_mode))
    return path.string() + ": not a file";
  if (::access(path.c_str(), X_OK) != 0)
    return system_reason(path, errno);
  return {};
}

// What kind of image the header says it is, where it is not one the system runs here.
std::string header_obstacle(const Elf64_Ehdr& header) {
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
    return "not a program image";
  const unsigned char image_class = header.e_ident[EI_CLASS];
  if (image_class != kClass) {
    return image_class == ELFCLASS32 ? "a 32-bit program image, not a 64-bit one"
                                     : "a program image of unknown class " + std::to_string(image_class);
  }
  if (header.e_ident[EI_DATA] != kByteOrder)
    return "a program image in big-endian or unknown byte order, not little-endian";
  if (header.e_machine != kMachine) {
    return "a program image for another machine (ELF machine " + std::to_string(header.e_machine) + ", not x86-64's " +
           std::to_string(kMachine) + ")";
  }
  if (header.e_type != ET_EXEC && header.e_type != ET_DYN)
    return "an ELF file of type " + std::to_string(header.e_type) + ", not a program (types 2 and 3)";
  if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 ||
      uint64_t{header.e_phnum} * sizeof(Elf64_Phdr) > kMostProgramHeaderBytes) {
    return "its program header table is malformed (" + std::to_string(header.e_phnum) + " headers of " +
           std::to_string(header.e_phentsize) + " bytes)";
  }
  return {};
}

// Why the system would not start the program image in `file` (`size` bytes, named
// `path`); with `with_interpreter`, the interpreter it names is looked at too (an
// interpreter's own is not: the system loads none for it).
std::string image_obstacle(const OpenFile& file, uint64_t size, const fs::path& path, bool with_interpreter,
                           const fs::path& working_folder) {
  Elf64_Ehdr header{};
  if (size < sizeof header || file.read_at(&header, sizeof header, 0) != static_cast<ssize_t>(sizeof header))
    return format_error(path, "its ELF header is cut short");
  if (std::string what = header_obstacle(header); !what.empty())
    return format_error(path, what);
  const uint64_t table_bytes = uint64_t{header.e_phnum} * sizeof(Elf64_Phdr);
  if (!lies_in(header.e_phoff, table_bytes, size)) {
    return format_error(path, "its program headers lie past the end of the file at byte " + std::to_string(size) +
                                  " (the file is cut short)");
  }
  std::vector<Elf64_Phdr> headers(header.e_phnum);
  if (file.read_at(headers.data(), table_bytes, header.e_phoff) != static_cast<ssize_t>(table_bytes))
    return {};  // shorter than it was a moment ago: left to the system
  const Elf64_Phdr* interpreter = nullptr;
  for (const Elf64_Phdr& segment : headers) {
    if (segment.p_type == PT_LOAD && !lies_in(segment.p_offset, segment.p_filesz, size)) {
      return format_error(path, "a loaded segment runs past the end of the file at byte " + std::to_string(size) +
                                    " (the file is cut short)");
    }
    if (segment.p_type == PT_INTERP && interpreter == nullptr)  // the system takes the first
      interpreter = &segment;
  }
  if (interpreter == nullptr || !with_interpreter)
    return {};
  if (interpreter->p_filesz < 2 || interpreter->p_filesz > PATH_MAX)
    return format_error(path, "its interpreter's name is " + std::to_string(interpreter->p_filesz) + " bytes long");
  if (!lies_in(interpreter->p_offset, interpreter->p_filesz, size))
    return format_error(path, "its interpreter's name lies past the end of the file (the file is cut short)");
  std::string name(interpreter->p_filesz, '\0');
  if (file.read_at(name.data(), name.size(), interpreter->p_offset) != static_cast<ssize_t>(name.size()))
    return {};
  if (name.back() != '\0')
    return format_error(path, "its interpreter's name does not end in a NUL byte");
  const fs::path loader = from_folder(name.c_str(), working_folder);
  std::string obstacle = file_obstacle(loader);
  if (obstacle.empty()) {
    const OpenFile loader_file(loader);
    uint64_t loader_size = 0;
    if (loader_file.regular_file(loader_size))
      obstacle = image_obstacle(loader_file, loader_size, loader, false, working_folder);
  }
  return obstacle.empty() ? std::string() : path.string() + ": its interpreter " + obstacle;
}

// The interpreter a script's first line names; empty when it names none.
std::string script_interpreter(std::string_view head) {
  head.remove_prefix(kScriptMark.size());
  head = head.substr(0, head.find('\n'));
  const size_t start = head.find_first_not_of(" \t");
  if (start == std::string_view::npos)
    return {};
  head.remove_prefix(start);
  return std::string(head.substr(0, head.find_first_of(" \t")));
}

// A file that took the place of the one looked at meanwhile may be a FIFO: its open does
// not wait for a writer, and what is not a regular file once open is left to the system.
std::string obstacle_at_depth(const fs::path& program, const fs::path& working_folder, int depth) {
  if (std::string obstacle = file_obstacle(program); !obstacle.empty())
    return obstacle;
  if (depth == kMostInterpreterDepth)
    return {};
  const OpenFile file(program);
  uint64_t size = 0;
  if (!file.regular_file(size))
    return {};
  char bytes[kFileHeadBytes];
  const ssize_t read_bytes = file.read_at(bytes, sizeof bytes, 0);
  if (read_bytes < 0)
    return {};
  const std::string_view head(bytes, static_cast<size_t>(read_bytes));
  if (head.starts_with(ELFMAG))
    return image_obstacle(file, size, program, true, working_folder);
  if (!head.starts_with(kScriptMark))
    return system_reason(program, ENOEXEC);
  const std::string interpreter = script_interpreter(head);
  if (interpreter.empty())
    return system_reason(program, ENOEXEC);
  const std::string obstacle = obstacle_at_depth(from_folder(interpreter, working_folder), working_folder, depth + 1);
  return obstacle.empty() ? std::string() : program.string() + ": its interpreter " + obstacle;
}

}  // namespace

std::string run_obstacle(const fs::path& program, const fs::path& working_folder) {
  return obstacle_at_depth(program, working_folder, 0);
}

}  // namespace platform

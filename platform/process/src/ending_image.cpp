#include "ending_image.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdint>

#include "proc_text.h"

namespace platform::ending_image {

namespace {

// What the mark holds, and the seals that keep it as it was made.
struct Mark {
  uint64_t word;
  int64_t process;
  int64_t status;
};
constexpr uint64_t kMarkWord = 0x00646e45746c6556ull;  // "VeltEnd"
constexpr int kMarkSeals = F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;

// The prepared image: the program file, held open since it was looked at, and the
// arguments it starts with.
int program = -1;
char name[] = "ending";
proc_text::Text mark_number;
char* arguments[] = {name, nullptr, nullptr};

// A marked image ends here, while the program's statics are made (those of the libraries
// it links are made first) and before its main. The C library hands the arguments to
// the program's constructors.
[[gnu::constructor(101)]] void end_when_marked(int argc, char** argv, char**) {
  if (argc != 2 || argv == nullptr || argv[1] == nullptr)
    return;
  const char* end = nullptr;
  const int64_t descriptor = proc_text::read_decimal(argv[1], &end);
  if (end == argv[1] || *end != '\0' || descriptor < 0 || descriptor > INT_MAX)
    return;
  const int mark = static_cast<int>(descriptor);
  if (fcntl(mark, F_GET_SEALS) != kMarkSeals)
    return;
  Mark held{};
  if (pread(mark, &held, sizeof held, 0) != static_cast<ssize_t>(sizeof held) || held.word != kMarkWord ||
      held.process != getpid())
    return;
  _exit(static_cast<int>(held.status));
}

// The mapping of the process's memory that holds `address`, from its line in
// /proc/self/maps ("start-end perms offset major:minor inode path").
struct Mapping {
  uintptr_t address;
  bool found = false;
  dev_t device = 0;
  ino_t inode = 0;
  char path[PATH_MAX] = {};
};

const char* after_spaces(const char* text) {
  while (*text == ' ')
    ++text;
  return text;
}
const char* past_word(const char* text) {
  while (*text != ' ' && *text != '\0')
    ++text;
  return text;
}

bool is_the_mapping(const char* line, void* context) {
  Mapping& mapping = *static_cast<Mapping*>(context);
  const char* at = line;
  const uint64_t start = proc_text::read_hex(at, &at);
  if (*at != '-')
    return false;
  const uint64_t end = proc_text::read_hex(at + 1, &at);
  if (mapping.address < start || mapping.address >= end)
    return false;
  at = past_word(after_spaces(past_word(after_spaces(at))));  // the permissions and the offset
  const uint64_t major = proc_text::read_hex(after_spaces(at), &at);
  const uint64_t minor = *at == ':' ? proc_text::read_hex(at + 1, &at) : 0;
  mapping.device = makedev(major, minor);
  mapping.inode = static_cast<ino_t>(proc_text::read_decimal(after_spaces(at), &at));
  at = after_spaces(at);
  size_t length = 0;
  while (at[length] != '\0' && length + 1 < sizeof mapping.path) {
    mapping.path[length] = at[length];
    ++length;
  }
  mapping.path[length] = '\0';
  mapping.found = true;
  return true;
}

// Whether `running` (the file the kernel runs the process from) is the file this code was
// loaded from: the same file as the mapping that holds it, by the mapping's own record
// or, where a layered file system records the layer's file there, by the mapping's path.
bool holds_this_code(int running) {
  struct stat file {};
  if (fstat(running, &file) != 0)
    return false;
  static Mapping mapping{};
  mapping = Mapping{reinterpret_cast<uintptr_t>(&prepare)};
  static char lines[8192];
  if (!proc_text::find_line("/proc/self/maps", lines, sizeof lines, is_the_mapping, &mapping))
    return false;
  if (mapping.device == file.st_dev && mapping.inode == file.st_ino)
    return true;
  struct stat named {};
  return mapping.path[0] == '/' && stat(mapping.path, &named) == 0 && named.st_dev == file.st_dev &&
         named.st_ino == file.st_ino;
}

// Makes the mark for `status`, left open for the new image; its number, or -1.
int make_mark(int status) {
  const int mark = memfd_create("ending mark", MFD_ALLOW_SEALING);
  if (mark < 0)
    return -1;
  const Mark held{kMarkWord, getpid(), status};
  if (pwrite(mark, &held, sizeof held, 0) != static_cast<ssize_t>(sizeof held) ||
      fcntl(mark, F_ADD_SEALS, kMarkSeals) != 0) {
    close(mark);
    return -1;
  }
  return mark;
}

}  // namespace

bool prepare(int status) {
  program = open("/proc/self/exe", O_PATH | O_CLOEXEC);
  if (program < 0)
    return false;
  if (!holds_this_code(program)) {
    close(program);
    program = -1;
    return false;
  }
  const int mark = make_mark(status);
  if (mark < 0) {
    close(program);
    program = -1;
    return false;
  }
  mark_number = proc_text::Text().add(static_cast<uint64_t>(mark));
  arguments[1] = mark_number.data();
  return true;
}

void start() {
  if (program >= 0)
    fexecve(program, arguments, environ);
}

}  // namespace platform::ending_image

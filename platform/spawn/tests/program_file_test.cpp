#include "platform/program_file.h"

#include <gtest/gtest.h>

#include <elf.h>
#include <sys/mman.h>
#include <sys/personality.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The test's own program image, read as the system started it: a real program of this
// machine, with an interpreter, that the copies below edit.
Bytes own_image() {
  std::ifstream file("/proc/self/exe", std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

Elf64_Ehdr header_of(const Bytes& image) {
  Elf64_Ehdr header{};
  std::memcpy(&header, image.data(), sizeof header);
  return header;
}
void set_header(Bytes& image, const Elf64_Ehdr& header) { std::memcpy(image.data(), &header, sizeof header); }

// The program header `index` of the image, read and written in place.
Elf64_Phdr segment_of(const Bytes& image, size_t index) {
  Elf64_Phdr segment{};
  std::memcpy(&segment, image.data() + header_of(image).e_phoff + index * sizeof segment, sizeof segment);
  return segment;
}
void set_segment(Bytes& image, size_t index, const Elf64_Phdr& segment) {
  std::memcpy(image.data() + header_of(image).e_phoff + index * sizeof segment, &segment, sizeof segment);
}
// The index of the first (or the last) program header of `type`; -1 when there is none.
int segment_index(const Bytes& image, uint32_t type, bool last = false) {
  int found = -1;
  for (size_t index = 0; index < header_of(image).e_phnum; ++index) {
    if (segment_of(image, index).p_type == type) {
      found = static_cast<int>(index);
      if (!last)
        break;
    }
  }
  return found;
}

// Names the interpreter `path`, written at the image's end.
void name_interpreter(Bytes& image, const std::string& path) {
  const int index = segment_index(image, PT_INTERP);
  Elf64_Phdr interpreter = segment_of(image, static_cast<size_t>(index));
  interpreter.p_offset = image.size();
  interpreter.p_filesz = path.size() + 1;
  image.insert(image.end(), path.begin(), path.end());
  image.push_back(0);
  set_segment(image, static_cast<size_t>(index), interpreter);
}

// The image with its first (or its last) loaded segment edited by `edit`.
Bytes with_segment(Bytes image, bool last, const std::function<void(Elf64_Phdr&)>& edit) {
  const size_t index = static_cast<size_t>(segment_index(image, PT_LOAD, last));
  Elf64_Phdr segment = segment_of(image, index);
  edit(segment);
  set_segment(image, index, segment);
  return image;
}
// The image with every loaded segment edited by `edit`.
Bytes with_segments(Bytes image, const std::function<void(Elf64_Phdr&)>& edit) {
  for (size_t index = 0; index < header_of(image).e_phnum; ++index) {
    Elf64_Phdr segment = segment_of(image, index);
    if (segment.p_type != PT_LOAD)
      continue;
    edit(segment);
    set_segment(image, index, segment);
  }
  return image;
}
Bytes with_entry(Bytes image, uint64_t entry) {
  Elf64_Ehdr header = header_of(image);
  header.e_entry = entry;
  set_header(image, header);
  return image;
}

// The image with its program header table moved to the file's end, past every loaded
// segment's bytes of the file.
Bytes with_headers_at_the_end(Bytes image) {
  Elf64_Ehdr header = header_of(image);
  const auto table = image.begin() + static_cast<ptrdiff_t>(header.e_phoff);
  const Bytes headers(table, table + static_cast<ptrdiff_t>(header.e_phnum * sizeof(Elf64_Phdr)));
  header.e_phoff = image.size();
  set_header(image, header);
  image.insert(image.end(), headers.begin(), headers.end());
  return image;
}

// The image with its byte `At` set to `Value` (the low byte of a little-endian word of
// the header whose high byte is 0 in this machine's images).
template <size_t At, uint8_t Value>
Bytes with_byte(Bytes image, const fs::path&) {
  image[At] = Value;
  return image;
}

// The end of a process's address space here (four-level page tables): 2^47 less a page.
constexpr uint64_t kAddressSpaceEnd = (uint64_t{1} << 47) - 4096;
// An address in no loaded segment of the images here, at fixed addresses or put anywhere.
constexpr uint64_t kNoSegmentsAddress = 0x40000000;
// The data segment of a small program at fixed addresses (see small_program).
constexpr uint64_t kSmallProgramData = 0x401000;
// The most program headers the system reads: a table of 64 KiB at most.
constexpr size_t kMostProgramHeaders = (64 << 10) / sizeof(Elf64_Phdr);

// A program of the test's own making, as small as one can be: its first loaded segment
// holds its headers and its code, which ends the process with status 0 (the exit system
// call); its second a few bytes of data and a page of zeros after them. At fixed
// addresses (ET_EXEC) or where the system puts it (ET_DYN); it names `interpreter` when
// that is given, and `more_headers` empty program headers lengthen its table.
Bytes small_program(uint16_t type, const std::string& interpreter = {}, size_t more_headers = 0) {
  constexpr uint8_t kExitZero[] = {0xb8, 0x3c, 0, 0, 0,  // mov eax, 60 (exit)
                                   0x31, 0xff,           // xor edi, edi
                                   0x0f, 0x05};          // syscall
  constexpr uint64_t kPage = 4096, kDataBytes = 16;
  const uint64_t base = type == ET_EXEC ? 0x400000 : 0;
  const size_t count = (interpreter.empty() ? 2 : 3) + more_headers;
  const uint64_t code = sizeof(Elf64_Ehdr) + count * sizeof(Elf64_Phdr);
  const uint64_t name = code + sizeof kExitZero;
  const uint64_t text_bytes = name + (interpreter.empty() ? 0 : interpreter.size() + 1);
  const uint64_t data = (text_bytes + kPage - 1) / kPage * kPage;
  Bytes image(data + kDataBytes);
  Elf64_Ehdr header{};
  std::memcpy(header.e_ident, ELFMAG, SELFMAG);
  header.e_ident[EI_CLASS] = ELFCLASS64;
  header.e_ident[EI_DATA] = ELFDATA2LSB;
  header.e_ident[EI_VERSION] = EV_CURRENT;
  header.e_type = type;
  header.e_machine = EM_X86_64;
  header.e_version = EV_CURRENT;
  header.e_entry = base + code;
  header.e_phoff = sizeof header;
  header.e_ehsize = sizeof header;
  header.e_phentsize = sizeof(Elf64_Phdr);
  header.e_phnum = static_cast<uint16_t>(count);
  set_header(image, header);
  std::vector<Elf64_Phdr> segments;
  if (!interpreter.empty()) {
    const uint64_t bytes = interpreter.size() + 1;
    segments.push_back({PT_INTERP, PF_R, name, base + name, base + name, bytes, bytes, 1});
    std::copy(interpreter.begin(), interpreter.end(), image.begin() + static_cast<ptrdiff_t>(name));
  }
  segments.push_back({PT_LOAD, PF_R | PF_X, 0, base, base, text_bytes, text_bytes, kPage});
  segments.push_back({PT_LOAD, PF_R | PF_W, data, base + data, base + data, kDataBytes, kDataBytes + kPage, kPage});
  segments.resize(count);  // the rest empty (PT_NULL)
  for (size_t index = 0; index < count; ++index)
    set_segment(image, index, segments[index]);
  std::memcpy(image.data() + code, kExitZero, sizeof kExitZero);
  return image;
}

// The last page below the lowest address the system maps for a program here
// (vm.mmap_min_addr), as the machine is set: page 0 where that is a page.
uint64_t page_below_the_lowest_address() {
  uint64_t lowest = 0;
  std::ifstream("/proc/sys/vm/mmap_min_addr") >> lowest;
  return (std::max<uint64_t>(lowest, 4096) - 1) / 4096 * 4096;
}

// A small program at fixed addresses whose first loaded segment, with its headers and its
// code, lies in that page.
Bytes small_program_below_the_lowest_address() {
  const uint64_t down = 0x400000 - page_below_the_lowest_address();
  Bytes image = with_segments(small_program(ET_EXEC), [&](Elf64_Phdr& segment) {
    segment.p_vaddr -= down;
    segment.p_paddr -= down;
  });
  return with_entry(image, header_of(image).e_entry - down);
}

// Whether this process may map that page all the same, as one with the right to (root in
// the first user namespace) may: tried in a child, whose page goes with it.
bool may_map_below_the_lowest_address() {
  const uint64_t page = page_below_the_lowest_address();
  const platform::testing::ChildResult result = platform::testing::run_in_child([page] {
    void* const wanted = reinterpret_cast<void*>(page);
    const void* const mapped = mmap(wanted, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    _exit(mapped == wanted ? 0 : 1);
  });
  return result.exit_code == 0;
}

Bytes text(const std::string& text) { return Bytes(text.begin(), text.end()); }

void write_file(const fs::path& path, const Bytes& bytes, fs::perms perms) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  fs::permissions(path, perms);
}
constexpr fs::perms kRunnable = fs::perms::owner_all;
constexpr fs::perms kNotRunnable = fs::perms::owner_read | fs::perms::owner_write;

// A small program run by `interpreter`, which is written as `name` in the scratch folder.
Bytes run_by(const fs::path& scratch, const char* name, const Bytes& interpreter) {
  write_file(scratch / name, interpreter, kRunnable);
  return small_program(ET_DYN, (scratch / name).string());
}

// The first of a chain of `count` scripts, each run by the next ("<name>-2" and on,
// written in the scratch folder), the last by `end`.
Bytes script_chain(const fs::path& scratch, const std::string& name, int count, const fs::path& end) {
  fs::path next = end;
  for (int at = count; at > 1; --at) {
    const fs::path script = scratch / (name + "-" + std::to_string(at));
    write_file(script, text("#!" + next.string() + "\n"), kRunnable);
    next = script;
  }
  return text("#!" + next.string() + "\n");
}

// A script whose first line, with no end within the 256 bytes the system reads of it,
// names a small program at a path of `name_bytes` bytes in the scratch folder, and
// then a space and more.
Bytes script_with_a_long_name(const fs::path& scratch, size_t name_bytes) {
  const std::string folder = scratch.string() + "/";
  EXPECT_LT(folder.size() + 1, name_bytes) << "the scratch folder's path is too long for the case";
  const std::string name = folder + std::string(name_bytes - folder.size(), 'n');
  write_file(name, small_program(ET_EXEC), kRunnable);
  return text("#!" + name + " " + std::string(300, 'a'));
}

// What the system does when it is asked to run the file. One with a segment below the
// lowest address the system maps for a program starts where this process has the right
// to map there all the same, and is refused once the old image is given up elsewhere
// (kStartsWithTheRightToMapLow).
enum class Kernel { kStarts, kRefuses, kRefusesLate, kStartsAndDies, kStartsWithTheRightToMapLow };
const char* name_of(Kernel kernel) {
  switch (kernel) {
    case Kernel::kStarts:
      return "starts it";
    case Kernel::kRefuses:
      return "refuses it";
    case Kernel::kRefusesLate:
      return "refuses it once the old image is given up";
    case Kernel::kStartsWithTheRightToMapLow:
      return "starts it with the right to map low, else refuses it once the old image is given up";
    case Kernel::kStartsAndDies:
      break;
  }
  return "starts it, and it dies";
}
// What the system does here with a file of a row that says `kernel`.
Kernel here(Kernel kernel) {
  if (kernel != Kernel::kStartsWithTheRightToMapLow)
    return kernel;
  return may_map_below_the_lowest_address() ? Kernel::kStarts : Kernel::kRefusesLate;
}

// Runs `program` as the restart does (with an argument that has a copy of the test's
// program run no test), without a core file, and says how the system took it. The
// runner is traced from before its exec, so that the system's verdict shows apart from
// what the new image then does: the exec refused (the runner goes on and says so),
// refused once the old image is given up (the system ends the runner with SIGSEGV before
// any new image is reported), or the new image reported and then left to run. The stack
// is put at a random depth, as the system does by default, so that a program at the top
// of the address space finds its place free.
Kernel run_by_the_system(const fs::path& program, std::string& told) {
  const platform::testing::ChildResult result = platform::testing::run_in_child(
      [&] {
        const pid_t runner = fork();
        if (runner == 0) {
          const rlimit no_core{0, 0};
          setrlimit(RLIMIT_CORE, &no_core);
          personality(static_cast<unsigned long>(personality(0xffffffff)) & ~ADDR_NO_RANDOMIZE);
          dup2(STDERR_FILENO, STDOUT_FILENO);  // the judge's standard output is its verdict alone
          ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
          raise(SIGSTOP);
          std::string path = program.string(), no_test = "--gtest_filter=-*";
          char* argv[] = {path.data(), no_test.data(), nullptr};
          execv(path.c_str(), argv);
          std::fprintf(stderr, "exec refused: %s\n", std::strerror(errno));
          std::fflush(stderr);
          _exit(127);
        }
        int status = 0;
        waitpid(runner, &status, 0);  // stopped before its exec
        ptrace(PTRACE_SETOPTIONS, runner, nullptr, PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL);
        ptrace(PTRACE_CONT, runner, nullptr, nullptr);
        bool started = false;
        while (waitpid(runner, &status, 0) == runner && WIFSTOPPED(status)) {
          if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXEC << 8))) {
            started = true;
            ptrace(PTRACE_DETACH, runner, nullptr, nullptr);
          } else {
            ptrace(PTRACE_CONT, runner, nullptr, WSTOPSIG(status));
          }
        }
        std::printf("%s %d %d\n", started ? "started" : "not-started", WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                    WIFSIGNALED(status) ? WTERMSIG(status) : 0);
      },
      std::chrono::seconds(120));
  told = result.out + result.err;
  char verdict[16] = {};
  int exit_code = -1, signal = 0;
  if (std::sscanf(result.out.c_str(), "%15s %d %d", verdict, &exit_code, &signal) != 3) {
    ADD_FAILURE() << "the runner's judge ended with " << result.exit_code << ":\n" << told;
    return Kernel::kStartsAndDies;
  }
  if (std::string_view(verdict) == "started")
    return exit_code == 0 ? Kernel::kStarts : Kernel::kStartsAndDies;
  if (exit_code == 127 && result.err.starts_with("exec refused"))
    return Kernel::kRefuses;
  EXPECT_EQ(signal, SIGSEGV) << told;
  return Kernel::kRefusesLate;
}

struct Row {
  const char* name;
  // The file, made in the scratch folder from the test's own image, or a small program
  // of its own. The folder holds "good", an unedited copy of the image, "small", a small
  // program, "plain", a file no one may run, "text", a file of text one may, and
  // "other-machine", an image for another machine.
  Bytes (*make)(Bytes image, const fs::path& scratch);
  // What the look says, with "{p}" for the file's path, "{s}" for the scratch folder and
  // "..." for any text; it may say more after it. Empty when it finds nothing.
  const char* refusal;
  Kernel kernel;
};

const Row kRows[] = {
    {"GoodCopy", [](Bytes image, const fs::path&) { return image; }, "", Kernel::kStarts},
    {"OtherMachine", with_byte<offsetof(Elf64_Ehdr, e_machine), EM_AARCH64>,
     "{p}: Exec format error: a program image for another machine (ELF machine 183, not x86-64's 62)",
     Kernel::kRefuses},
    {"OtherClass", with_byte<EI_CLASS, ELFCLASS32>, "{p}: Exec format error: a 32-bit program image, not a 64-bit one",
     Kernel::kStarts},
    {"OtherByteOrder", with_byte<EI_DATA, ELFDATA2MSB>,
     "{p}: Exec format error: a program image in big-endian or unknown byte order, not little-endian", Kernel::kStarts},
    {"ObjectFile", with_byte<offsetof(Elf64_Ehdr, e_type), ET_REL>,
     "{p}: Exec format error: an ELF file of type 1, not a program (types 2 and 3)", Kernel::kRefuses},
    {"FirstPageAlone",
     [](Bytes image, const fs::path&) {
       image.resize(4096);
       return image;
     },
     "{p}: Exec format error: a loaded segment runs past the end of the file at byte 4096 (the file is cut short)",
     Kernel::kRefusesLate},
    {"ProgramHeadersPastTheEnd",
     [](Bytes image, const fs::path&) {
       Elf64_Ehdr header = header_of(image);
       const Bytes table(image.begin() + static_cast<ptrdiff_t>(header.e_phoff),
                         image.begin() + static_cast<ptrdiff_t>(header.e_phoff + header.e_phnum * sizeof(Elf64_Phdr)));
       // The table's last header is cut off: all but its last byte are there.
       header.e_phoff = image.size() - table.size() + 1;
       set_header(image, header);
       std::copy(table.begin(), table.end() - 1, image.end() - static_cast<ptrdiff_t>(table.size() - 1));
       return image;
     },
     "{p}: Exec format error: its program headers lie past the end of the file at byte ", Kernel::kRefuses},
    // The system tells the program where its program headers are in its memory from the
    // loaded segment whose bytes of the file hold them; the interpreter reads them there.
    {"ProgramHeadersInNoLoadedSegment", [](Bytes image, const fs::path&) { return with_headers_at_the_end(image); },
     "{p}: Exec format error: its program headers at byte ... lie in none of its loaded segments' bytes of the file",
     Kernel::kStartsAndDies},
    {"SegmentPastTheEnd",
     [](Bytes image, const fs::path&) {
       const uint64_t size = image.size();
       return with_segment(std::move(image), true, [&](Elf64_Phdr& segment) {
         segment.p_filesz = size - segment.p_offset + 4096;
         segment.p_memsz = std::max(segment.p_memsz, segment.p_filesz);
       });
     },
     "{p}: Exec format error: a loaded segment runs past the end of the file at byte ", Kernel::kStartsAndDies},
    {"MissingInterpreter",
     [](Bytes image, const fs::path& scratch) {
       name_interpreter(image, (scratch / "missing-loader").string());
       return image;
     },
     "{p}: its interpreter {s}/missing-loader: No such file or directory", Kernel::kRefuses},
    {"InterpreterNotRunnable",
     [](Bytes image, const fs::path& scratch) {
       name_interpreter(image, (scratch / "plain").string());
       return image;
     },
     "{p}: its interpreter {s}/plain: Permission denied", Kernel::kRefuses},
    {"InterpreterAFolder",
     [](Bytes image, const fs::path& scratch) {
       name_interpreter(image, scratch.string());
       return image;
     },
     "{p}: its interpreter {s}: not a file", Kernel::kRefuses},
    {"InterpreterNameUnterminated",
     [](Bytes image, const fs::path&) {
       const Elf64_Phdr interpreter = segment_of(image, static_cast<size_t>(segment_index(image, PT_INTERP)));
       image[interpreter.p_offset + interpreter.p_filesz - 1] = 'x';
       return image;
     },
     "{p}: Exec format error: its interpreter's name does not end in a NUL byte", Kernel::kRefuses},
    // The system takes the name to its first NUL: an empty one opens the folder the new
    // process runs in, which is no file to run.
    {"InterpreterNameEmpty",
     [](Bytes image, const fs::path&) {
       image[segment_of(image, static_cast<size_t>(segment_index(image, PT_INTERP))).p_offset] = '\0';
       return image;
     },
     "{p}: Exec format error: its interpreter's name is empty (its first byte is a NUL)", Kernel::kRefuses},
    {"InterpreterNamePastTheEnd",
     [](Bytes image, const fs::path&) {
       const size_t index = static_cast<size_t>(segment_index(image, PT_INTERP));
       Elf64_Phdr interpreter = segment_of(image, index);
       interpreter.p_offset = image.size() - interpreter.p_filesz / 2;
       set_segment(image, index, interpreter);
       return image;
     },
     "{p}: Exec format error: its interpreter's name lies past the end of the file", Kernel::kRefuses},
    {"Script", [](Bytes, const fs::path& scratch) { return text("#!" + (scratch / "good").string() + "\n"); }, "",
     Kernel::kStarts},
    {"ScriptWithoutItsInterpreter",
     [](Bytes, const fs::path& scratch) { return text("#! " + (scratch / "missing").string() + " -x\nexit 0\n"); },
     "{p}: its interpreter {s}/missing: No such file or directory", Kernel::kRefuses},
    {"ScriptWhoseInterpreterIsForAnotherMachine",
     [](Bytes, const fs::path& scratch) { return text("#!" + (scratch / "other-machine").string() + "\n"); },
     "{p}: its interpreter {s}/other-machine: Exec format error: a program image for another machine",
     Kernel::kRefuses},
    {"Garbage", [](Bytes, const fs::path&) { return text(std::string("\x13\x37garbage\0\xff\xfe", 12)); },
     "{p}: Exec format error", Kernel::kRefuses},

    // The loaded segments, as the system maps them: the bytes of the file a page at a
    // time, no more of them than of memory, all within the address space and, at fixed
    // addresses, no lower than the system maps; and the entry point in one of them that
    // runs.
    {"SmallProgram", [](Bytes, const fs::path&) { return small_program(ET_EXEC); }, "", Kernel::kStarts},
    {"SmallPositionIndependentProgram", [](Bytes, const fs::path&) { return small_program(ET_DYN); }, "",
     Kernel::kStarts},
    {"FirstSegmentAtAnotherPlaceInItsPage",
     [](Bytes image, const fs::path&) {
       return with_segment(std::move(image), false, [](Elf64_Phdr& segment) { segment.p_offset += 0x10; });
     },
     "{p}: Exec format error: a loaded segment's file offset 0x10 and address 0x0 lie at different places in a page "
     "of 4096 bytes",
     Kernel::kRefusesLate},
    {"LastSegmentAtAnotherPlaceInItsPage",
     [](Bytes, const fs::path&) {
       return with_segment(small_program(ET_EXEC), true, [](Elf64_Phdr& segment) { segment.p_vaddr += 0xff0; });
     },
     "{p}: Exec format error: a loaded segment's file offset 0x1000 and address 0x401ff0 lie at different places",
     Kernel::kRefusesLate},
    {"SegmentAtItsPlaceInAPageButNotByItsAlignment",
     [](Bytes, const fs::path&) {
       return with_segment(small_program(ET_DYN), true, [](Elf64_Phdr& segment) {
         segment.p_vaddr += 0x2000;
         segment.p_align = 0x200000;
       });
     },
     "", Kernel::kStarts},
    {"AlignmentsNoPowerOfTwo",
     [](Bytes, const fs::path&) {
       return with_segments(small_program(ET_DYN), [](Elf64_Phdr& segment) { segment.p_align = 0x1800; });
     },
     "", Kernel::kStarts},
    {"SegmentOfZerosPastTheEndOfTheFile",
     [](Bytes, const fs::path&) {
       Bytes image = small_program(ET_DYN);
       const uint64_t size = image.size();
       return with_segment(std::move(image), true, [&](Elf64_Phdr& segment) {
         segment.p_filesz = 0;
         segment.p_offset = size + 0x10000;
       });
     },
     "", Kernel::kStarts},
    {"SegmentOfZerosAtAnotherPlaceInItsPage",
     [](Bytes, const fs::path&) {
       return with_segment(small_program(ET_DYN), true, [](Elf64_Phdr& segment) {
         segment.p_filesz = 0;
         segment.p_offset += 0x10;
       });
     },
     "", Kernel::kStarts},
    {"SegmentTakesMoreOfTheFileThanOfMemory",
     [](Bytes, const fs::path&) {
       return with_segment(small_program(ET_DYN), true,
                           [](Elf64_Phdr& segment) { segment.p_memsz = segment.p_filesz - 1; });
     },
     "{p}: Exec format error: a loaded segment takes more bytes of the file (0x10) than of memory (0xf)",
     Kernel::kRefusesLate},
    {"SegmentTakesAsMuchOfTheFileAsOfMemory",
     [](Bytes, const fs::path&) {
       return with_segment(small_program(ET_DYN), true,
                           [](Elf64_Phdr& segment) { segment.p_memsz = segment.p_filesz; });
     },
     "", Kernel::kStarts},
    {"SegmentEndsAtTheEndOfTheAddressSpace",
     [](Bytes, const fs::path&) {
       return with_segment(small_program(ET_EXEC), true, [](Elf64_Phdr& segment) {
         segment.p_vaddr = segment.p_paddr = kAddressSpaceEnd - 0x2000;
         segment.p_memsz = 0x2000;
       });
     },
     "", Kernel::kStarts},
    {"SegmentEndsPastTheEndOfTheAddressSpace",
     [](Bytes, const fs::path&) {
       return with_segment(small_program(ET_EXEC), true, [](Elf64_Phdr& segment) {
         segment.p_vaddr = segment.p_paddr = kAddressSpaceEnd - 0x2000;
         segment.p_memsz = 0x2001;
       });
     },
     "{p}: Exec format error: a loaded segment of 0x2001 bytes at 0x7fffffffd000 ends past the end of the address "
     "space at 0x7ffffffff000",
     Kernel::kRefusesLate},
    {"SegmentsPutAnywhereSpanMoreThanTheAddressSpace",
     [](Bytes, const fs::path&) {
       return with_segment(small_program(ET_DYN), true,
                           [](Elf64_Phdr& segment) { segment.p_memsz = kAddressSpaceEnd; });
     },
     "{p}: Exec format error: its loaded segments span more bytes than the address space holds (0x7ffffffff000)",
     Kernel::kRefusesLate},
    // A process may map below the lowest address only with the right to (root in the first
    // user namespace, as a test may run): the look refuses it on the side of the session,
    // wherever it runs.
    {"FixedSegmentBelowTheLowestAddressTheSystemMaps",
     [](Bytes, const fs::path&) { return small_program_below_the_lowest_address(); },
     "{p}: Exec format error: a loaded segment at ... lies below ..., the lowest address the system maps for a "
     "program (vm.mmap_min_addr)",
     Kernel::kStartsWithTheRightToMapLow},
    // The entry point lies in an executable loaded segment, where the image is put: the
    // system checks no more than that it lies in the address space.
    {"EntryPastTheEndOfTheAddressSpace",
     [](Bytes, const fs::path&) { return with_entry(small_program(ET_EXEC), kAddressSpaceEnd); },
     "{p}: Exec format error: its entry point 0x7ffffffff000 lies in none of its executable loaded segments",
     Kernel::kRefusesLate},
    {"EntryAtTheLastAddress",
     [](Bytes, const fs::path&) { return with_entry(small_program(ET_EXEC), kAddressSpaceEnd - 1); },
     "{p}: Exec format error: its entry point 0x7fffffffefff lies in none of its executable loaded segments",
     Kernel::kStartsAndDies},
    {"EntryInNoLoadedSegment",
     [](Bytes, const fs::path&) { return with_entry(small_program(ET_EXEC), kNoSegmentsAddress); },
     "{p}: Exec format error: its entry point 0x40000000 lies in none of its executable loaded segments",
     Kernel::kStartsAndDies},
    {"EntryJustPastItsCode",
     [](Bytes, const fs::path&) {
       const Bytes image = small_program(ET_EXEC);
       const Elf64_Phdr code = segment_of(image, static_cast<size_t>(segment_index(image, PT_LOAD)));
       return with_entry(image, code.p_vaddr + code.p_memsz);
     },
     "{p}: Exec format error: its entry point 0x4000b9 lies in none of its executable loaded segments",
     Kernel::kStartsAndDies},
    {"EntryInASegmentNotExecutable",
     [](Bytes, const fs::path&) { return with_entry(small_program(ET_EXEC), kSmallProgramData); },
     "{p}: Exec format error: its entry point 0x401000 lies in none of its executable loaded segments",
     Kernel::kStartsAndDies},
    {"EntryOfAProgramPutAnywherePastTheEnd",
     [](Bytes, const fs::path&) { return with_entry(small_program(ET_DYN), kAddressSpaceEnd); },
     "{p}: Exec format error: its entry point 0x7ffffffff000 lies in none of its executable loaded segments",
     Kernel::kRefusesLate},
    {"EntryOfAProgramPutAnywhereInNoLoadedSegment",
     [](Bytes, const fs::path&) { return with_entry(small_program(ET_DYN), kNoSegmentsAddress); },
     "{p}: Exec format error: its entry point 0x40000000 lies in none of its executable loaded segments",
     Kernel::kStartsAndDies},
    // The interpreter jumps to the program's entry point, which the system does not check
    // (a small interpreter that ends the process at once never gets there: the look
    // cannot tell it from the system's, and refuses both).
    {"EntryPastTheEndOfAProgramRunByItsInterpreter",
     [](Bytes, const fs::path& scratch) {
       return with_entry(small_program(ET_EXEC, (scratch / "small").string()), kAddressSpaceEnd);
     },
     "{p}: Exec format error: its entry point 0x7ffffffff000 lies in none of its executable loaded segments",
     Kernel::kStarts},
    {"EntryPastTheEndOfAProgramRunByTheSystemsInterpreter",
     [](Bytes image, const fs::path&) { return with_entry(std::move(image), (uint64_t{1} << 47) + 4096); },
     "{p}: Exec format error: its entry point 0x800000001000 lies in none of its executable loaded segments",
     Kernel::kStartsAndDies},
    {"EntryInNoLoadedSegmentOfAProgramRunByTheSystemsInterpreter",
     [](Bytes image, const fs::path&) { return with_entry(std::move(image), kNoSegmentsAddress); },
     "{p}: Exec format error: its entry point 0x40000000 lies in none of its executable loaded segments",
     Kernel::kStartsAndDies},
    {"ProgramHeaderTableOfTheMostBytes",
     [](Bytes, const fs::path&) { return small_program(ET_DYN, {}, kMostProgramHeaders - 2); }, "", Kernel::kStarts},
    {"ProgramHeaderTableLongerThanTheSystemReads",
     [](Bytes, const fs::path&) { return small_program(ET_DYN, {}, kMostProgramHeaders - 1); },
     "{p}: Exec format error: its program header table (1171 headers of 56 bytes) is larger than the 65536 bytes the "
     "system reads",
     Kernel::kRefuses},

    // The interpreter, which the system loads and runs from its own entry point.
    {"SmallInterpreter",
     [](Bytes, const fs::path& scratch) { return run_by(scratch, "i-exec", small_program(ET_EXEC)); }, "",
     Kernel::kStarts},
    {"SmallInterpreterPutAnywhere",
     [](Bytes, const fs::path& scratch) { return run_by(scratch, "i-dyn", small_program(ET_DYN)); }, "",
     Kernel::kStarts},
    {"InterpreterSegmentAtAnotherPlaceInItsPage",
     [](Bytes, const fs::path& scratch) {
       return run_by(scratch, "i-page",
                     with_segment(small_program(ET_DYN), false, [](Elf64_Phdr& segment) { segment.p_vaddr += 0x10; }));
     },
     "{p}: its interpreter {s}/i-page: Exec format error: a loaded segment's file offset 0x0 and address 0x10 lie at "
     "different places in a page of 4096 bytes",
     Kernel::kRefusesLate},
    {"InterpreterSegmentTakesMoreOfTheFileThanOfMemory",
     [](Bytes, const fs::path& scratch) {
       return run_by(scratch, "i-memory",
                     with_segment(small_program(ET_DYN), true, [](Elf64_Phdr& segment) { segment.p_memsz = 0; }));
     },
     "{p}: its interpreter {s}/i-memory: Exec format error: a loaded segment takes more bytes of the file (0x10) than "
     "of memory (0x0)",
     Kernel::kRefusesLate},
    {"InterpreterWithoutALoadedSegment",
     [](Bytes, const fs::path& scratch) {
       return run_by(scratch, "i-none",
                     with_segments(small_program(ET_EXEC), [](Elf64_Phdr& segment) { segment.p_type = PT_NULL; }));
     },
     "{p}: its interpreter {s}/i-none: Exec format error: it has no loaded segment", Kernel::kRefusesLate},
    {"InterpreterEntryPastTheEnd",
     [](Bytes, const fs::path& scratch) {
       return run_by(scratch, "i-entry", with_entry(small_program(ET_EXEC), kAddressSpaceEnd));
     },
     "{p}: its interpreter {s}/i-entry: Exec format error: its entry point 0x7ffffffff000 lies in none of its "
     "executable loaded segments",
     Kernel::kRefusesLate},
    {"InterpreterEntryInNoLoadedSegment",
     [](Bytes, const fs::path& scratch) {
       return run_by(scratch, "i-outside", with_entry(small_program(ET_DYN), kNoSegmentsAddress));
     },
     "{p}: its interpreter {s}/i-outside: Exec format error: its entry point 0x40000000 lies in none of its "
     "executable loaded segments",
     Kernel::kStartsAndDies},
    {"InterpreterEntryInASegmentNotExecutable",
     [](Bytes, const fs::path& scratch) {
       return run_by(scratch, "i-data", with_entry(small_program(ET_EXEC), kSmallProgramData));
     },
     "{p}: its interpreter {s}/i-data: Exec format error: its entry point 0x401000 lies in none of its executable "
     "loaded segments",
     Kernel::kStartsAndDies},
    {"InterpreterOfAnotherType",
     [](Bytes, const fs::path& scratch) {
       return run_by(scratch, "i-object", with_byte<offsetof(Elf64_Ehdr, e_type), ET_REL>(small_program(ET_DYN), {}));
     },
     "{p}: its interpreter {s}/i-object: Exec format error: an ELF file of type 1", Kernel::kRefusesLate},
    {"InterpreterAText",
     [](Bytes, const fs::path& scratch) { return small_program(ET_DYN, (scratch / "text").string()); },
     "{p}: its interpreter {s}/text: Exec format error: not a program image", Kernel::kRefuses},
    {"InterpreterAScript",
     [](Bytes, const fs::path& scratch) {
       return run_by(scratch, "i-script", text("#!" + (scratch / "small").string() + "\n"));
     },
     "{p}: its interpreter {s}/i-script: Exec format error: not a program image", Kernel::kRefuses},
    {"InterpreterCutShortInItsHeader",
     [](Bytes, const fs::path& scratch) {
       return run_by(scratch, "i-short",
                     text("\x7f"
                          "ELF\x02\x01\x01"));
     },
     "{p}: its interpreter {s}/i-short: Exec format error: its ELF header is cut short", Kernel::kRefuses},

    // A chain of scripts, each the interpreter of the one before it: the system runs five
    // and the program they lead to, opens the interpreter of a sixth and goes no further.
    {"FiveScriptsInTurn",
     [](Bytes, const fs::path& scratch) { return script_chain(scratch, "five", 5, scratch / "small"); }, "",
     Kernel::kStarts},
    {"SixScriptsInTurn",
     [](Bytes, const fs::path& scratch) { return script_chain(scratch, "six", 6, scratch / "small"); },
     "{p}: its interpreter {s}/six-2: ...: its interpreter {s}/six-6: a script again, one more than the 5 the system "
     "runs in turn",
     Kernel::kRefuses},
    {"FiveScriptsInTurnWhoseLastInterpreterIsMissing",
     [](Bytes, const fs::path& scratch) { return script_chain(scratch, "five-missing", 5, scratch / "missing"); },
     "{p}: its interpreter {s}/five-missing-2: ...: its interpreter {s}/five-missing-5: its interpreter {s}/missing: "
     "No such file or directory",
     Kernel::kRefuses},
    {"SixScriptsInTurnWhoseLastInterpreterIsMissing",
     [](Bytes, const fs::path& scratch) { return script_chain(scratch, "six-missing", 6, scratch / "missing"); },
     "{p}: its interpreter {s}/six-missing-2: ...: its interpreter {s}/six-missing-6: its interpreter {s}/missing: "
     "No such file or directory",
     Kernel::kRefuses},
    {"FiveScriptsInTurnToABrokenImage",
     [](Bytes, const fs::path& scratch) {
       write_file(scratch / "broken",
                  with_segment(small_program(ET_DYN), true, [](Elf64_Phdr& segment) { segment.p_memsz = 0; }),
                  kRunnable);
       return script_chain(scratch, "five-broken", 5, scratch / "broken");
     },
     "{p}: its interpreter {s}/five-broken-2: ...: its interpreter {s}/five-broken-5: its interpreter {s}/broken: "
     "Exec format error: a loaded segment takes more bytes of the file",
     Kernel::kRefusesLate},
    {"ScriptToText", [](Bytes, const fs::path& scratch) { return text("#!" + (scratch / "text").string() + "\n"); },
     "{p}: its interpreter {s}/text: Exec format error", Kernel::kRefuses},
    // A first line that does not end in the 256 bytes the system reads: the interpreter's
    // name must end by the last of them (index 255), which the system keeps for the NUL.
    {"ScriptInterpreterNameEndingAtTheLastByteRead",
     [](Bytes, const fs::path& scratch) { return script_with_a_long_name(scratch, 253); }, "", Kernel::kStarts},
    {"ScriptInterpreterNameRunningPastTheBytesRead",
     [](Bytes, const fs::path& scratch) { return script_with_a_long_name(scratch, 254); },
     "{p}: Exec format error: its interpreter's name does not end within the first 256 bytes", Kernel::kRefuses},
};

std::string filled(std::string text, const fs::path& program, const fs::path& scratch) {
  for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{p}", program.string()},
                                    std::pair<std::string, std::string>{"{s}", scratch.string()}}) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
      text.replace(at, mark.size(), value);
  }
  return text;
}

// Whether `text` starts with `pattern`, each "..." of which stands for any text.
bool matches(std::string_view text, std::string_view pattern) {
  constexpr std::string_view kAny{"..."};
  const size_t any = pattern.find(kAny);
  if (!text.starts_with(pattern.substr(0, any)))
    return false;
  if (any == std::string_view::npos)
    return true;
  const std::string_view rest = pattern.substr(any + kAny.size());
  const std::string_view piece = rest.substr(0, rest.find(kAny));
  for (size_t at = text.find(piece, any); at != std::string_view::npos; at = text.find(piece, at + 1)) {
    if (matches(text.substr(at), rest))
      return true;
  }
  return false;
}

// Each file is looked at, and then run by the system: what the system refuses, before
// the old image is given up or after, and what it starts only for it to die (a program
// cut short maps pages the file does not hold, one whose entry point lies in no
// executable segment runs nothing there), the look refuses too and says what is wrong
// with which file; what the look lets through, the system starts and it runs. The look
// also refuses a few the system runs: an image marked with another class or byte order,
// which the system runs on its machine word alone (it is no build of this program), a
// segment below the lowest address the system maps, where this process may map there all
// the same, and a program's entry point that its interpreter never jumps to.
TEST(ProgramFile, TheLookRefusesWhatTheSystemCannotRunAndSaysWhy) {
  const Bytes image = own_image();
  ASSERT_GE(image.size(), 2 * 4096u);
  ASSERT_GE(segment_index(image, PT_INTERP), 0) << "the test's program names no interpreter";
  platform::testing::TempFolder scratch;
  write_file(scratch / "good", image, kRunnable);
  write_file(scratch / "small", small_program(ET_EXEC), kRunnable);
  write_file(scratch / "plain", text("no program"), kNotRunnable);
  write_file(scratch / "text", text("no program, but text one may run\n"), kRunnable);
  write_file(scratch / "other-machine", with_byte<offsetof(Elf64_Ehdr, e_machine), EM_AARCH64>(image, {}), kRunnable);
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const fs::path program = scratch / row.name;
    write_file(program, row.make(image, scratch.path()), kRunnable);
    const std::string refusal = platform::run_obstacle(program);
    const std::string expected = filled(row.refusal, program, scratch.path());
    if (expected.empty())
      EXPECT_EQ(refusal, "");
    else
      EXPECT_TRUE(matches(refusal, expected)) << refusal << "\nwhere it should match\n" << expected;
    std::string told;
    const Kernel kernel = run_by_the_system(program, told);
    const Kernel expected_kernel = here(row.kernel);
    EXPECT_EQ(kernel, expected_kernel) << "the system should have " << name_of(expected_kernel) << ", but "
                                       << name_of(kernel) << ":\n"
                                       << told;
    if (kernel != Kernel::kStarts) {
      EXPECT_NE(refusal, "") << "the look let through what the system " << name_of(kernel);
    }
  }
}

// A relative interpreter is found from the folder the new process runs in, not from
// this one's.
TEST(ProgramFile, ARelativeInterpreterIsTakenFromTheWorkingFolder) {
  platform::testing::TempFolder scratch;
  fs::create_directory(scratch / "run");
  write_file(scratch / "run" / "interpreter", own_image(), kRunnable);
  write_file(scratch / "script", text("#!interpreter\n"), kRunnable);
  EXPECT_EQ(platform::run_obstacle(scratch / "script", scratch / "run"), "");
  EXPECT_EQ(platform::run_obstacle(scratch / "script", scratch.path()),
            (scratch / "script").string() + ": its interpreter " + (scratch / "interpreter").string() +
                ": No such file or directory");
}

}  // namespace

#include "platform/program_file.h"

#include <gtest/gtest.h>

#include <elf.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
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

// The image with its byte `At` set to `Value` (the low byte of a little-endian word of
// the header whose high byte is 0 in this machine's images).
template <size_t At, uint8_t Value>
Bytes with_byte(Bytes image, const fs::path&) {
  image[At] = Value;
  return image;
}

Bytes text(const std::string& text) { return Bytes(text.begin(), text.end()); }

void write_file(const fs::path& path, const Bytes& bytes, fs::perms perms) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  fs::permissions(path, perms);
}
constexpr fs::perms kRunnable = fs::perms::owner_all;
constexpr fs::perms kNotRunnable = fs::perms::owner_read | fs::perms::owner_write;

// What the system does when it is asked to run the file.
enum class Kernel { kStarts, kRefuses, kStartsAndDies };
const char* name_of(Kernel kernel) {
  return kernel == Kernel::kStarts ? "starts it" : kernel == Kernel::kRefuses ? "refuses it" : "starts it, and it dies";
}

// Runs `program` as the restart does (with an argument that has a copy of the test's
// program run no test), without a core file, and says how that went.
Kernel run_by_the_system(const fs::path& program, std::string& told) {
  const platform::testing::ChildResult result = platform::testing::run_in_child(
      [&] {
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        std::string path = program.string(), no_test = "--gtest_filter=-*";
        char* argv[] = {path.data(), no_test.data(), nullptr};
        execv(path.c_str(), argv);
        std::fprintf(stderr, "exec refused: %s\n", std::strerror(errno));
        std::fflush(stderr);
        _exit(127);
      },
      std::chrono::seconds(120));
  told = result.err;
  if (result.exit_code == 127 && result.err.starts_with("exec refused"))
    return Kernel::kRefuses;
  return result.exit_code == 0 ? Kernel::kStarts : Kernel::kStartsAndDies;
}

struct Row {
  const char* name;
  // The file, made from the test's own image in the scratch folder (which holds "good",
  // an unedited copy, and "plain", a file no one may run).
  Bytes (*make)(Bytes image, const fs::path& scratch);
  // What the look says starts so, with "{p}" for the file's path and "{s}" for the
  // scratch folder; empty when it finds nothing.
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
     Kernel::kStartsAndDies},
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
    {"SegmentPastTheEnd",
     [](Bytes image, const fs::path&) {
       const size_t index = static_cast<size_t>(segment_index(image, PT_LOAD, true));
       Elf64_Phdr segment = segment_of(image, index);
       segment.p_filesz = image.size() - segment.p_offset + 4096;
       segment.p_memsz = std::max(segment.p_memsz, segment.p_filesz);
       set_segment(image, index, segment);
       return image;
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
};

std::string filled(std::string text, const fs::path& program, const fs::path& scratch) {
  for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{p}", program.string()},
                                    std::pair<std::string, std::string>{"{s}", scratch.string()}}) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
      text.replace(at, mark.size(), value);
  }
  return text;
}

// Each file is looked at, and then run by the system: what the look lets through, the
// system starts; what it refuses, the system refuses, or starts only for it to die (a
// program cut short maps pages the file does not hold), and the look says what is wrong.
// An image marked with another class or byte order is refused though the system, which
// reads its machine word alone, starts it: it is no build of this program.
TEST(ProgramFile, TheLookRefusesWhatTheSystemCannotRunAndSaysWhy) {
  const Bytes image = own_image();
  ASSERT_GE(image.size(), 2 * 4096u);
  ASSERT_GE(segment_index(image, PT_INTERP), 0) << "the test's program names no interpreter";
  platform::testing::TempFolder scratch;
  write_file(scratch / "good", image, kRunnable);
  write_file(scratch / "plain", text("no program"), kNotRunnable);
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
      EXPECT_TRUE(refusal.starts_with(expected)) << refusal << "\nwhere it should start with\n" << expected;
    std::string told;
    EXPECT_EQ(run_by_the_system(program, told), row.kernel) << "the system should have " << name_of(row.kernel) << ":\n"
                                                            << told;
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

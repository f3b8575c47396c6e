#include "program_image.h"

#include <elf.h>
#include <limits.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>

#include "platform/program_file.h"

namespace platform {
namespace {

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
// The system reads a program header table of no more than 64 KiB.
constexpr uint64_t kMostProgramHeaderBytes = 64 << 10;
// The system maps the file's part of a loaded segment a page at a time.
constexpr uint64_t kPageBytes = 4096;
// The end of a process's address space, 2^47 less a page with four-level page tables.
// With five levels the system could place a program above it, but nothing built for this
// machine is placed there: such an image is refused, on the side of the session.
constexpr uint64_t kAddressSpaceEnd = (uint64_t{1} << 47) - kPageBytes;
// The setting of the lowest address the system maps for a program (a process with the
// right to map lower, as root may have, is not counted on), and the system's usual one,
// taken where the setting cannot be read.
constexpr const char* kLowestAddressSetting = "/proc/sys/vm/mmap_min_addr";
constexpr uint64_t kUsualLowestAddress = 64 << 10;

// The lowest address the system maps for a program, as this machine is set.
uint64_t lowest_address() {
  char text[32] = {};
  const OpenFile setting(kLowestAddressSetting);
  const ssize_t bytes = setting.read_at(text, sizeof text - 1, 0);
  uint64_t lowest = 0;
  const auto [end, error] = std::from_chars(text, text + std::max<ssize_t>(bytes, 0), lowest);
  return error == std::errc() && end != text ? lowest : kUsualLowestAddress;
}

std::string hex(uint64_t value) {
  char text[2 + 16] = {'0', 'x'};
  const auto [end, error] = std::to_chars(text + 2, text + sizeof text, value, 16);
  return std::string(text, end);
}

// Whether `count` bytes from `offset` lie in a file of `size` bytes.
bool lies_in(uint64_t offset, uint64_t count, uint64_t size) { return offset <= size && count <= size - offset; }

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
  const std::string table =
      std::to_string(header.e_phnum) + " headers of " + std::to_string(header.e_phentsize) + " bytes";
  if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0)
    return "its program header table is malformed (" + table + ")";
  if (uint64_t{header.e_phnum} * sizeof(Elf64_Phdr) > kMostProgramHeaderBytes) {
    return "its program header table (" + table + ") is larger than the " + std::to_string(kMostProgramHeaderBytes) +
           " bytes the system reads";
  }
  return {};
}

// What the rules of a loaded segment weigh it against.
struct ImageFacts {
  uint16_t type;
  uint64_t file_bytes;
  // Where the image's addresses count from in the address space: 0 for an image at fixed
  // addresses, its lowest page for one the system puts where it chooses.
  uint64_t base;
  // The lowest address the system maps for a program.
  uint64_t lowest_address;
};

uint64_t page_of(uint64_t address) { return address & ~(kPageBytes - 1); }

// What the system requires of each loaded segment, and what the look says of one that
// breaks it.
struct SegmentRule {
  bool (*breaks)(const Elf64_Phdr& segment, const ImageFacts& facts);
  std::string (*what)(const Elf64_Phdr& segment, const ImageFacts& facts);
};
const SegmentRule kSegmentRules[] = {
    // Its bytes of the file lie in the file. The system maps pages past the file's end
    // all the same, and then gives up the start as it clears the end of a segment's last
    // page there, or the program dies as it touches them. A segment that takes nothing of
    // the file maps none of it, wherever its offset points.
    {[](const Elf64_Phdr& segment, const ImageFacts& facts) {
       return segment.p_filesz > 0 && !lies_in(segment.p_offset, segment.p_filesz, facts.file_bytes);
     },
     [](const Elf64_Phdr&, const ImageFacts& facts) {
       return "a loaded segment runs past the end of the file at byte " + std::to_string(facts.file_bytes) +
              " (the file is cut short)";
     }},
    // Its bytes of the file are mapped whole pages at a time: they start at the same place
    // in their page of the file as in their page of memory. A segment that takes nothing
    // of the file maps none.
    {[](const Elf64_Phdr& segment, const ImageFacts&) {
       return segment.p_filesz > 0 && (segment.p_offset - segment.p_vaddr) % kPageBytes != 0;
     },
     [](const Elf64_Phdr& segment, const ImageFacts&) {
       return "a loaded segment's file offset " + hex(segment.p_offset) + " and address " + hex(segment.p_vaddr) +
              " lie at different places in a page of " + std::to_string(kPageBytes) + " bytes";
     }},
    {[](const Elf64_Phdr& segment, const ImageFacts&) { return segment.p_filesz > segment.p_memsz; },
     [](const Elf64_Phdr& segment, const ImageFacts&) {
       return "a loaded segment takes more bytes of the file (" + hex(segment.p_filesz) + ") than of memory (" +
              hex(segment.p_memsz) + ")";
     }},
    // It lies in the address space, wherever the system puts an image it may put anywhere.
    {[](const Elf64_Phdr& segment, const ImageFacts& facts) {
       return segment.p_memsz > kAddressSpaceEnd || segment.p_vaddr - facts.base > kAddressSpaceEnd - segment.p_memsz;
     },
     [](const Elf64_Phdr& segment, const ImageFacts& facts) {
       if (facts.type == ET_EXEC) {
         return "a loaded segment of " + hex(segment.p_memsz) + " bytes at " + hex(segment.p_vaddr) +
                " ends past the end of the address space at " + hex(kAddressSpaceEnd);
       }
       return "its loaded segments span more bytes than the address space holds (" + hex(kAddressSpaceEnd) + ")";
     }},
    // At fixed addresses, it lies no lower than the system maps for a program.
    {[](const Elf64_Phdr& segment, const ImageFacts& facts) {
       return facts.type == ET_EXEC && page_of(segment.p_vaddr) < facts.lowest_address;
     },
     [](const Elf64_Phdr& segment, const ImageFacts& facts) {
       return "a loaded segment at " + hex(segment.p_vaddr) + " lies below " + hex(facts.lowest_address) +
              ", the lowest address the system maps for a program (vm.mmap_min_addr)";
     }},
};

// Whether `address` lies in an executable loaded segment: of the image's own addresses,
// which keep their distances wherever the system puts it.
bool in_executable_segment(uint64_t address, const std::vector<Elf64_Phdr>& headers) {
  return std::any_of(headers.begin(), headers.end(), [&](const Elf64_Phdr& segment) {
    return segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0 && address - segment.p_vaddr < segment.p_memsz;
  });
}

// Whether a loaded segment's bytes of the file hold the start of the program header
// table: the system tells the program where its headers are in its memory from that
// segment, and the image's base where none does; the interpreter reads them there.
bool headers_loaded(const Elf64_Ehdr& header, const std::vector<Elf64_Phdr>& headers) {
  return std::any_of(headers.begin(), headers.end(), [&](const Elf64_Phdr& segment) {
    return segment.p_type == PT_LOAD && header.e_phoff >= segment.p_offset &&
           header.e_phoff - segment.p_offset < segment.p_filesz;
  });
}

// Why the system would not start the image, from its header and its loaded segments.
std::string segments_obstacle(const Elf64_Ehdr& header, const std::vector<Elf64_Phdr>& headers, uint64_t size,
                              ImageRole role) {
  ImageFacts facts{header.e_type, size, 0, lowest_address()};
  bool loads = false;
  uint64_t lowest = UINT64_MAX;
  for (const Elf64_Phdr& segment : headers) {
    if (segment.p_type == PT_LOAD) {
      loads = true;
      lowest = std::min(lowest, page_of(segment.p_vaddr));
    }
  }
  if (header.e_type == ET_DYN && loads)
    facts.base = lowest;
  if (role == ImageRole::kInterpreter && !loads)
    return "it has no loaded segment";
  for (const Elf64_Phdr& segment : headers) {
    if (segment.p_type != PT_LOAD)
      continue;
    for (const SegmentRule& rule : kSegmentRules) {
      if (rule.breaks(segment, facts))
        return rule.what(segment, facts);
    }
  }
  // The system runs the interpreter's entry point where there is one, and the interpreter
  // the program's.
  if (!in_executable_segment(header.e_entry, headers))
    return "its entry point " + hex(header.e_entry) + " lies in none of its executable loaded segments";
  if (role == ImageRole::kProgram && !headers_loaded(header, headers)) {
    return "its program headers at byte " + std::to_string(header.e_phoff) +
           " lie in none of its loaded segments' bytes of the file";
  }
  return {};
}

}  // namespace

std::string format_error(const std::filesystem::path& path, const std::string& what) {
  return system_reason(path, ENOEXEC) + ": " + what;
}

ImageLook look_at_image(const OpenFile& file, uint64_t size, const std::filesystem::path& path, ImageRole role) {
  Elf64_Ehdr header{};
  const ssize_t header_bytes = file.read_at(&header, sizeof header, 0);
  if (header_bytes < 0)
    return {};  // left to the system
  if (header_bytes < SELFMAG || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
    return {format_error(path, header_obstacle(header)), {}};
  if (size < sizeof header || header_bytes != static_cast<ssize_t>(sizeof header))
    return {format_error(path, "its ELF header is cut short"), {}};
  if (std::string what = header_obstacle(header); !what.empty())
    return {format_error(path, what), {}};
  const uint64_t table_bytes = uint64_t{header.e_phnum} * sizeof(Elf64_Phdr);
  if (!lies_in(header.e_phoff, table_bytes, size)) {
    return {format_error(path, "its program headers lie past the end of the file at byte " + std::to_string(size) +
                                   " (the file is cut short)"),
            {}};
  }
  std::vector<Elf64_Phdr> headers(header.e_phnum);
  if (file.read_at(headers.data(), table_bytes, header.e_phoff) != static_cast<ssize_t>(table_bytes))
    return {};  // shorter than it was a moment ago: left to the system
  if (std::string what = segments_obstacle(header, headers, size, role); !what.empty())
    return {format_error(path, what), {}};
  const Elf64_Phdr* interpreter = nullptr;
  for (const Elf64_Phdr& segment : headers) {
    if (segment.p_type == PT_INTERP && interpreter == nullptr)  // the system takes the first
      interpreter = &segment;
  }
  // The system loads no interpreter for an interpreter.
  if (interpreter == nullptr || role == ImageRole::kInterpreter)
    return {};
  if (interpreter->p_filesz < 2 || interpreter->p_filesz > PATH_MAX) {
    return {format_error(path, "its interpreter's name is " + std::to_string(interpreter->p_filesz) + " bytes long"),
            {}};
  }
  if (!lies_in(interpreter->p_offset, interpreter->p_filesz, size))
    return {format_error(path, "its interpreter's name lies past the end of the file (the file is cut short)"), {}};
  std::string name(interpreter->p_filesz, '\0');
  if (file.read_at(name.data(), name.size(), interpreter->p_offset) != static_cast<ssize_t>(name.size()))
    return {};
  if (name.back() != '\0')
    return {format_error(path, "its interpreter's name does not end in a NUL byte"), {}};
  // The system takes the name to its first NUL.
  name.resize(std::strlen(name.c_str()));
  if (name.empty())
    return {format_error(path, "its interpreter's name is empty (its first byte is a NUL)"), {}};
  return {{}, name};
}

}  // namespace platform

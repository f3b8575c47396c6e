#pragma once

// The look at a program image (an ELF file of this machine) before it is run: what the
// system checks in it when it starts a program, as the system reads it.

#include <cstdint>
#include <filesystem>
#include <string>

#include "open_file.h"

namespace platform {

// The part an image plays when the system starts a program.
enum class ImageRole {
  kProgram,      // the file run: the interpreter it names, when it names one, is loaded and run
  kInterpreter,  // a program's interpreter: run from its own entry point; what it names is not loaded
};

// What the look at an image found: why the system would not start it, else the
// interpreter it names as it names it (empty when it names none).
struct ImageLook {
  std::string obstacle;
  std::string interpreter;
};

// Looks at the image in `file` (`size` bytes, named `path`) as one in `role`.
ImageLook look_at_image(const OpenFile& file, uint64_t size, const std::filesystem::path& path, ImageRole role);

// The system's refusal of a file it cannot run, and what in it is wrong.
std::string format_error(const std::filesystem::path& path, const std::string& what);

}  // namespace platform

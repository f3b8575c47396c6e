#pragma once

// A look at a program file before anything is given up to run it: what the system
// checks when it starts one, read from the file as the system reads it.

#include <filesystem>
#include <string>

namespace platform {

// Why the system would not start `program` in `working_folder` (the current folder when
// empty; a relative interpreter is taken from it), for a message: the path and what is
// wrong, through each interpreter to the one at fault; empty when the look finds nothing.
// It takes what stands at the path: a regular file this process may run, and either
// - a program image of this machine (64-bit, little-endian, x86-64, a program or a
//   position-independent one) whose program header table is one the system reads, whose
//   loaded segments the system maps (what they take of the file in it, each offset at
//   its address's place in a page, no more of the file than of memory, within the
//   address space and, at fixed addresses, no lower than the machine lets a program map,
//   vm.mmap_min_addr), and whose entry point lies in an executable loaded segment; the
//   program's header table lies in a loaded segment's bytes of the file too (the system
//   tells the program where it is in memory from there), and the interpreter it names,
//   when it names one (run from its own entry point, it jumps to the program's), is named
//   in the file as a terminated name that is not empty and is such an image with a
//   loaded segment, a file this process may run; or
// - a script whose first line names an interpreter that passes the same look, through a
//   chain of at most five scripts, each the interpreter of the one before it.
// What passes can still fail to start: the look sees neither what the system weighs
// when it starts the new process (its arguments and environment against the stack
// limit, the memory it maps and where it finds room for it) nor what the interpreter
// loads after it (the libraries a program needs), nor a file replaced after the look. A
// file this process may not read is left to the system to judge.
std::string run_obstacle(const std::filesystem::path& program, const std::filesystem::path& working_folder = {});

// The system's reason `error` for refusing what was asked of `path`, for a message: the
// path and the error's text.
std::string system_reason(const std::filesystem::path& path, int error);

}  // namespace platform

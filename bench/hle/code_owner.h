#pragma once

// Whose code a call stack is running: the program's own (the benchmark program and the
// project's libraries linked into it) or a library the program loaded (the Vulkan driver,
// its loader and layers, and what they load). The innermost frame outside the C and C++
// runtime decides: an allocation made by the C++ library for the program's vector is the
// program's, one made by the driver's C code, or by its C++ code through the program's
// operator new, is the library's; a library's call is further told apart by whether the
// program's code is further out on the stack. Nothing here allocates.

// Marks the functions that stand in for allocation and thread functions: their frames,
// and this file's, are skipped, so that the caller of a hook decides.
#define VELT_BENCH_HOOK __attribute__((noinline, section("velt_bench_hooks")))

namespace Vyre::bench {

enum class CodeOwner { Program, Library };

// The owner of the calling stack, from the innermost frame outside the hooks, and for a
// library's stack whether the program's code called into it further out (the driver
// allocating for a call the program made) or not (the library's own work, on its own
// threads or from its own callbacks).
struct StackOwner {
  CodeOwner owner = CodeOwner::Program;
  bool calledByProgram = false;
};
StackOwner callStackOwner();

}  // namespace Vyre::bench

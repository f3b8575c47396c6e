#include "platform/crash.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "platform/signal_safe_writer.h"

namespace platform {
namespace {

std::atomic<bool> reported{false};

// Room for demangled names, taken before any fault: the demangler writes into it and
// grows it only for a name longer than this.
char* demangle_buffer = nullptr;
size_t demangle_size = 0;
constexpr size_t kDemangleRoom = 64 * 1024;

// The symbol's name as its source spells it ("frontend::open_file(char const*)"),
// or the name itself when it is not a C++ name.
const char* readable_name(const char* name) {
  if (demangle_buffer == nullptr || std::strncmp(name, "_Z", 2) != 0)
    return name;
  int status = 0;
  size_t size = demangle_size;
  char* demangled = abi::__cxa_demangle(name, demangle_buffer, &size, &status);
  if (status != 0 || demangled == nullptr)
    return name;
  demangle_buffer = demangled;
  demangle_size = std::max(demangle_size, size);
  return demangled;
}

using signal_safe::write_hex;
using signal_safe::write_text;

void write_prefixed_hex(const char* prefix, uint64_t value) {
  write_text(prefix);
  write_hex(value);
}

struct SignalName {
  int signal;
  const char* name;
};
constexpr SignalName kCaught[] = {
    {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGILL, "SIGILL"}, {SIGFPE, "SIGFPE"}, {SIGABRT, "SIGABRT"},
};

void on_crash(int signal, siginfo_t* info, void*) {
  if (!reported.exchange(true)) {
    const char* name = "signal";
    for (const SignalName& entry : kCaught) {
      if (entry.signal == signal)
        name = entry.name;
    }
    write_text("Unhandled exception ");
    write_text(name);
    write_prefixed_hex(" (", static_cast<uint64_t>(signal));
    write_prefixed_hex(") at 0x", reinterpret_cast<uintptr_t>(info != nullptr ? info->si_addr : nullptr));
    write_text("\n");
    if (info != nullptr)
      print_symbol_line(info->si_addr);
    void* frames[64];
    const int count = backtrace(frames, 64);
    write_text("Stack trace:\n");
    for (int i = 0; i < count; ++i)
      print_symbol_line(frames[i]);
  } else {
    // Another thread is reporting: let it finish before the process ends.
    pause();
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

}  // namespace

void print_symbol_line(const void* address) {
  write_prefixed_hex("  0x", reinterpret_cast<uintptr_t>(address));
  Dl_info symbol{};
  if (dladdr(address, &symbol) != 0 && symbol.dli_sname != nullptr) {
    write_text(" ");
    write_text(readable_name(symbol.dli_sname));
    write_prefixed_hex("+0x", reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(symbol.dli_saddr));
  } else if (dladdr(address, &symbol) != 0 && symbol.dli_fname != nullptr) {
    write_text(" (");
    write_text(symbol.dli_fname);
    write_prefixed_hex("+0x", reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(symbol.dli_fbase));
    write_text(")");
  }
  write_text("\n");
}

void install_crash_handler() {
  static std::atomic<bool> installed{false};
  if (installed.exchange(true))
    return;
  ensure_alternate_signal_stack();
  demangle_buffer = static_cast<char*>(std::malloc(kDemangleRoom));
  demangle_size = demangle_buffer != nullptr ? kDemangleRoom : 0;
  // backtrace loads its unwinder on first use; do that now, not inside a handler.
  void* warm[1];
  backtrace(warm, 1);
  struct sigaction action {};
  action.sa_sigaction = on_crash;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (const SignalName& entry : kCaught)
    sigaction(entry.signal, &action, nullptr);
}

}  // namespace platform

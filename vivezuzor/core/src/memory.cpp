#include "recomp/memory.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include "platform/fatal_exit.h"
#include "platform/signal_safe_writer.h"

namespace recomp {

namespace detail {
MappedRangeTable mapped_ranges{};
}  // namespace detail

namespace {

// A little slack past 4 GiB so that the last words of the address space can be
// touched by unaligned and 64-bit accesses without leaving the reservation.
constexpr uint64_t kReservationSlack = 0x10000;
constexpr uint64_t kReservationBytes = kGuestReservationSize + kReservationSlack;
constexpr uint64_t kHostSpace = kGuestReservationSize;
constexpr uint64_t kUncachedAlias = kUncachedWindow - kCachedWindow;  // host offset of the uncached window
constexpr uint32_t kPage = 0x1000;

// One block of reserve_guest_memory and the memory file behind its read-write part.
struct Block {
  std::atomic<uint8_t*> base{nullptr};
  int file = -1;
};
constexpr size_t kMaxBlocks = 32;
Block blocks[kMaxBlocks];
std::mutex blocks_mutex;  // the blocks, the table's writers, and fork()

// --- What each host page of a block shows.

// The first valid entry whose range holds guest address a, or -1.
int entry_at(const MappedRangeTable& table, uint32_t a) {
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].valid && a - table[i].virtual_start < table[i].size)
      return static_cast<int>(i);
  }
  return -1;
}

// A range whose physical start is on a page is shown as an alias of the file; one whose
// start is not leaves its pages without access, and every access there is stepped
// over a copy of the bytes it translates to (on_fault below).
bool aliasable(const MappedRange& range) { return (range.physical_start & (kPage - 1)) == 0; }

// The next host offset above h at which the rule of `alias_source` may change.
uint64_t next_boundary(const MappedRangeTable& table, uint64_t h) {
  uint64_t next = kHostSpace;
  auto consider = [&](uint64_t point) {
    if (point > h && point < next)
      next = point;
  };
  consider(kRamSize);
  consider(kGuestCommittedSize);
  consider(kUncachedAlias + kRamSize);
  for (const MappedRange& range : table) {
    if (!range.valid)
      continue;
    const uint32_t start = range.virtual_start + kCachedWindow;
    consider(start);
    consider(static_cast<uint32_t>(start + range.size));
  }
  return next;
}

// What host offset h shows, by the translation's own steps: the offset in the memory
// file, or -1 for no access. `run` is how many bytes from h follow the same rule.
int64_t alias_source(const MappedRangeTable& table, uint64_t h, uint64_t& run) {
  const uint32_t a = static_cast<uint32_t>(h + kCachedWindow);
  run = next_boundary(table, h) - h;
  uint32_t physical;
  if (in_direct_window(a)) {
    physical = a & kRamMask;
  } else if (const int i = entry_at(table, a); i >= 0) {
    if (!aliasable(table[i]))
      return -1;
    physical = (table[i].physical_start + (a - table[i].virtual_start)) & kRamMask;
  } else {
    return h < kGuestCommittedSize ? static_cast<int64_t>(h) : -1;  // the fall-back
  }
  run = std::min<uint64_t>(run, kRamSize - physical);
  return physical;
}

// Makes host offsets [low, high) of `block` show what the table says.
bool show(uint8_t* base, int file, const MappedRangeTable& table, uint64_t low, uint64_t high) {
  for (uint64_t h = low; h < high;) {
    uint64_t run = 0;
    const int64_t source = alias_source(table, h, run);
    run = std::min(run, high - h);
    void* placed = source >= 0
                       ? mmap(base + h, run, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, file, source)
                       : mmap(base + h, run, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0);
    if (placed == MAP_FAILED)
      return false;
    h += run;
  }
  return true;
}

// The host span of a range, in one or two pieces (it may wrap at 4 GiB).
template <class Each>
void for_host_span(const MappedRange& range, Each each) {
  if (!range.valid || range.size == 0)
    return;
  const uint64_t start = static_cast<uint32_t>(range.virtual_start + kCachedWindow);
  const uint64_t end = start + range.size;
  each(start, std::min(end, kHostSpace));
  if (end > kHostSpace)
    each(0, end - kHostSpace);
}

[[noreturn]] void layout_failed() {
  std::fprintf(stderr, "Could not lay out guest memory for its mapped ranges\n");
  platform::fatal_exit(1);
}

// Replaces the table and shows the change in every block: only the spans of entries
// that changed are laid out again. Called with blocks_mutex held.
void replace_table(const MappedRangeTable& next) {
  const MappedRangeTable previous = detail::mapped_ranges;
  detail::mapped_ranges = next;
  for (size_t i = 0; i < next.size(); ++i) {
    const MappedRange &was = previous[i], &is = next[i];
    if (was.valid == is.valid && was.virtual_start == is.virtual_start && was.physical_start == is.physical_start &&
        was.size == is.size)
      continue;
    for (const Block& block : blocks) {
      uint8_t* base = block.base.load();
      if (base == nullptr)
        continue;
      auto refresh = [&](uint64_t low, uint64_t high) {
        if (!show(base, block.file, next, low, high))
          layout_failed();
      };
      for_host_span(was, refresh);
      for_host_span(is, refresh);
    }
  }
}

// --- Accesses to ranges that cannot be shown as aliases.
//
// The faulting instruction is run once, single-stepped, over a private page that holds
// a copy of the bytes its page translates to; the bytes it changed are then copied to
// RAM and the page loses its access again.

struct SteppedPage {
  uint8_t* page;
  uint8_t* ram;
  uint32_t physical;
  uint8_t before[kPage];
};
constexpr int kMaxStepped = 2;  // an access may straddle two pages
thread_local SteppedPage stepped[kMaxStepped];
thread_local int stepped_count = 0;

constexpr greg_t kTrapFlag = 0x100;

void copy_from_ram(uint8_t* out, const uint8_t* ram, uint32_t physical) {
  const uint32_t first = std::min<uint32_t>(kPage, kRamSize - physical);
  std::memcpy(out, ram + physical, first);
  std::memcpy(out + first, ram, kPage - first);
}

// True when the fault at `address` of the block at `base` was an access to a range that
// is not aliased; the instruction then runs again, stepped.
bool step_over(uint8_t* base, uint8_t* address, ucontext_t* context) {
  const uint64_t h = static_cast<uint64_t>(address - base) & ~uint64_t{kPage - 1};
  const uint32_t a = static_cast<uint32_t>(h + kCachedWindow);
  const MappedRangeTable& table = detail::mapped_ranges;
  const int i = in_direct_window(a) ? -1 : entry_at(table, a);
  if (i < 0 || aliasable(table[i]) || stepped_count == kMaxStepped || h >= kHostSpace)
    return false;
  SteppedPage& s = stepped[stepped_count];
  s.page = base + h;
  s.ram = base;
  s.physical = (table[i].physical_start + (a - table[i].virtual_start)) & kRamMask;
  if (mmap(s.page, kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
    return false;
  copy_from_ram(s.before, base, s.physical);
  std::memcpy(s.page, s.before, kPage);
  ++stepped_count;
  context->uc_mcontext.gregs[REG_EFL] |= kTrapFlag;
  return true;
}

// After the stepped instruction: its changes go to RAM, its pages lose their access.
bool finish_step(ucontext_t* context) {
  if (stepped_count == 0)
    return false;
  for (int n = 0; n < stepped_count; ++n) {
    SteppedPage& s = stepped[n];
    for (uint32_t j = 0; j < kPage; ++j) {
      if (s.page[j] != s.before[j])
        s.ram[(s.physical + j) & kRamMask] = s.page[j];
    }
    mmap(s.page, kPage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0);
  }
  stepped_count = 0;
  context->uc_mcontext.gregs[REG_EFL] &= ~kTrapFlag;
  return true;
}

struct sigaction previous_segv {};
struct sigaction previous_bus {};
struct sigaction previous_trap {};

// Hands a signal that is not ours to whoever was installed before.
void pass_on(int signal, siginfo_t* info, void* context, const struct sigaction& previous) {
  if (previous.sa_flags & SA_SIGINFO) {
    if (previous.sa_sigaction != nullptr) {
      previous.sa_sigaction(signal, info, context);
      return;
    }
  } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler != nullptr) {
    previous.sa_handler(signal);
    return;
  }
  // Default action: restore it and let the faulting instruction run again.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
}

void on_fault(int signal, siginfo_t* info, void* context) {
  auto* address = static_cast<uint8_t*>(info->si_addr);
  for (const Block& block : blocks) {
    uint8_t* base = block.base.load(std::memory_order_relaxed);
    if (base == nullptr || address < base || address >= base + kReservationBytes)
      continue;
    if (step_over(base, address, static_cast<ucontext_t*>(context)))
      return;
    // Host offset = guest address + 0x80000000 (mod 2^32), the fall-back translation.
    const uint32_t offset = static_cast<uint32_t>(address - base);
    using platform::signal_safe::write_hex;
    using platform::signal_safe::write_text;
    fflush(stdout);
    write_text("Guest memory access outside mapped memory at guest address 0x");
    write_hex(offset + kCachedWindow, 8);
    write_text(" (host offset 0x");
    write_hex(offset, 8);
    write_text(")\n");
    platform::fatal_exit(1);
  }
  pass_on(signal, info, context, signal == SIGBUS ? previous_bus : previous_segv);
}

void on_trap(int signal, siginfo_t* info, void* context) {
  if (!finish_step(static_cast<ucontext_t*>(context)))
    pass_on(signal, info, context, previous_trap);
}

void install_fault_handler() {
  static std::atomic<bool> installed{false};
  if (installed.exchange(true))
    return;
  struct sigaction action {};
  action.sa_sigaction = on_fault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  sigaction(SIGSEGV, &action, &previous_segv);
  sigaction(SIGBUS, &action, &previous_bus);
  action.sa_sigaction = on_trap;
  sigaction(SIGTRAP, &action, &previous_trap);
}

// --- A child of fork() would share the memory files with its parent: it gets copies.

void lock_for_fork() { blocks_mutex.lock(); }
void unlock_after_fork() { blocks_mutex.unlock(); }
void copy_files_in_child() {
  for (Block& block : blocks) {
    uint8_t* base = block.base.load();
    if (base == nullptr)
      continue;
    const int copy = memfd_create("guest memory", MFD_CLOEXEC);
    bool ok = copy >= 0 && ftruncate(copy, static_cast<off_t>(kGuestCommittedSize)) == 0;
    // Only the pages the parent wrote hold data; the rest of the file is a hole.
    for (off_t data = 0; ok;) {
      data = lseek(block.file, data, SEEK_DATA);
      if (data < 0)
        break;
      const off_t hole = lseek(block.file, data, SEEK_HOLE);
      for (off_t at = data; ok && at < hole;) {
        const ssize_t written = pwrite(copy, base + at, static_cast<size_t>(hole - at), at);
        ok = written > 0;
        at += written;
      }
      data = hole;
    }
    close(block.file);
    block.file = copy;
    if (!ok || !show(base, copy, detail::mapped_ranges, 0, kHostSpace)) {
      static const char message[] = "Could not copy guest memory into a child process\n";
      (void)!write(STDERR_FILENO, message, sizeof message - 1);
      _exit(1);
    }
  }
  blocks_mutex.unlock();
}

}  // namespace

void set_mapped_range(size_t index, const MappedRange& range) {
  std::lock_guard lock(blocks_mutex);
  MappedRangeTable next = detail::mapped_ranges;
  next[index % kMappedRangeCount] = range;
  replace_table(next);
}

void set_mapped_ranges(const MappedRangeTable& table) {
  std::lock_guard lock(blocks_mutex);
  replace_table(table);
}

uint8_t* reserve_guest_memory() {
  static std::once_flag fork_handlers;
  std::call_once(fork_handlers, [] { pthread_atfork(lock_for_fork, unlock_after_fork, copy_files_in_child); });
  void* reserved = mmap(nullptr, kReservationBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (reserved == MAP_FAILED)
    return nullptr;
  auto* base = static_cast<uint8_t*>(reserved);
  std::lock_guard lock(blocks_mutex);
  auto slot = std::find_if(std::begin(blocks), std::end(blocks), [](const Block& b) { return b.base == nullptr; });
  const int file = memfd_create("guest memory", MFD_CLOEXEC);
  if (slot == std::end(blocks) || file < 0 || ftruncate(file, static_cast<off_t>(kGuestCommittedSize)) != 0 ||
      !show(base, file, detail::mapped_ranges, 0, kHostSpace)) {
    if (file >= 0)
      close(file);
    munmap(base, kReservationBytes);
    return nullptr;
  }
  slot->file = file;
  slot->base.store(base);
  install_fault_handler();
  return base;
}

void release_guest_memory(uint8_t* rdram) {
  if (rdram == nullptr)
    return;
  {
    std::lock_guard lock(blocks_mutex);
    for (Block& block : blocks) {
      if (block.base.load() != rdram)
        continue;
      block.base.store(nullptr);
      close(block.file);
      block.file = -1;
    }
  }
  if (munmap(rdram, kReservationBytes) != 0) {
    std::fprintf(stderr, "Failed to free rdram\n");
  }
}

void make_guest_pages_present(uint8_t* rdram, size_t size) {
  (void)madvise(rdram, std::min<size_t>(size, kGuestCommittedSize), MADV_POPULATE_WRITE);
}

void copy_to_guest(uint8_t* rdram, gpr address, const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i)
    store<uint8_t>(rdram, address + i, bytes[i]);
}

void copy_from_guest(uint8_t* rdram, gpr address, uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i)
    bytes[i] = load<uint8_t>(rdram, address + i);
}

}  // namespace recomp

namespace recomp::out_of_line {

uint64_t guest_load_u64(uint8_t* rdram, gpr address) { return ::guest_load_u64(rdram, address); }
gpr do_lwl(uint8_t* rdram, gpr old, gpr address) { return ::do_lwl(rdram, old, address); }
void do_swr(uint8_t* rdram, gpr address, gpr value) { ::do_swr(rdram, address, value); }

}  // namespace recomp::out_of_line

void osMapRange_recomp(uint8_t* /*rdram*/, recomp_context* ctx) {
  const uint32_t size = ((static_cast<uint32_t>(ctx->r5) | 0x1FFFu) + 1) >> 1;
  recomp::set_mapped_range(ctx->r4 & 31, recomp::MappedRange{1, static_cast<uint32_t>(ctx->r6) & (0u - size),
                                                             static_cast<uint32_t>(ctx->r7) & 0xFFFFFFu, size});
}

void osUnmapRange_recomp(uint8_t* /*rdram*/, recomp_context* ctx) {
  recomp::set_mapped_range(ctx->r4 & 31, recomp::MappedRange{0, 0, 0, 0x1000});
}

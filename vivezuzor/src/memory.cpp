#include "recomp/memory.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/fatal_exit.h"
#include "platform/signal_safe_writer.h"

namespace recomp {

MappedRangeTable mapped_range_table{};

namespace {

// A little slack past 4 GiB so that the last words of the address space can be
// touched by unaligned and 64-bit accesses without leaving the reservation.
constexpr uint64_t kReservationSlack = 0x10000;

std::atomic<uint8_t*> reserved_base{nullptr};
struct sigaction previous_segv {};
struct sigaction previous_bus {};

void on_fault(int signal, siginfo_t* info, void* context) {
  uint8_t* base = reserved_base.load(std::memory_order_relaxed);
  auto* address = static_cast<uint8_t*>(info->si_addr);
  if (base != nullptr && address >= base && address < base + kGuestReservationSize + kReservationSlack) {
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
  // Not ours: hand the fault to whoever was installed before.
  const struct sigaction& previous = signal == SIGBUS ? previous_bus : previous_segv;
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
}

}  // namespace

uint8_t* reserve_guest_memory() {
  const size_t total = kGuestReservationSize + kReservationSlack;
  void* block = mmap(nullptr, total, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (block == MAP_FAILED)
    return nullptr;
  if (mprotect(block, kGuestCommittedSize, PROT_READ | PROT_WRITE) != 0) {
    munmap(block, total);
    return nullptr;
  }
  auto* base = static_cast<uint8_t*>(block);
  reserved_base.store(base);
  install_fault_handler();
  return base;
}

void release_guest_memory(uint8_t* rdram) {
  if (rdram == nullptr)
    return;
  uint8_t* expected = rdram;
  reserved_base.compare_exchange_strong(expected, nullptr);
  if (munmap(rdram, kGuestReservationSize + kReservationSlack) != 0) {
    std::fprintf(stderr, "Failed to free rdram\n");
  }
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

void osMapRange_recomp(uint8_t* /*rdram*/, recomp_context* ctx) {
  recomp::MappedRange& entry = recomp::mapped_range_table[ctx->r4 & 31];
  const uint32_t size = ((static_cast<uint32_t>(ctx->r5) | 0x1FFFu) + 1) >> 1;
  entry.virtual_start = static_cast<uint32_t>(ctx->r6) & (0u - size);
  entry.physical_start = static_cast<uint32_t>(ctx->r7) & 0xFFFFFFu;
  entry.size = size;
  entry.valid = 1;
}

void osUnmapRange_recomp(uint8_t* /*rdram*/, recomp_context* ctx) {
  recomp::mapped_range_table[ctx->r4 & 31] = recomp::MappedRange{0, 0, 0, 0x1000};
}

/*
 * Sets up, records and compares runs of guest code for tests. start_state fills guest memory and
 * registers from a case and a noise seed, and compare_runs names the first difference between two
 * finished runs. While an ActiveRun lives, the C callbacks handed out by recording_inputs find it
 * through a thread-local pointer, append to its record and resolve functions in its lookup table.
 * An ActiveRun must therefore exist on the same thread before code using those callbacks runs.
 */
#include "OrvRecomp/testing/harness.h"

#include <algorithm>
#include <cfenv>
#include <cstdio>
#include <cstring>
#include <random>
#include <sys/mman.h>

#include <fmt/core.h>

#include "OrvRecomp/testing/mod_image.h"
#include "recomp/memory.h"
#include "recomp/traps.h"

namespace OrvRecomp::testing {

namespace {
// Size of the inaccessible band on each side of guest memory, so that an access straying less than
// 64 KiB past either end faults instead of touching host data.
constexpr size_t kGuard = 0x10000;
// The innermost run on this thread, or null outside any run. The callbacks get no pointer to a
// run, so this is their only way to it.
thread_local ActiveRun* active_run = nullptr;
}  // namespace

struct RunAccess {
  static RunRecord* record() { return active_run != nullptr ? &active_run->record_ : nullptr; }
  static recomp_func_t* lookup(uint32_t vram) {
    if (active_run == nullptr)
      return nullptr;
    const auto found = active_run->lookup_.find(vram);
    return found != active_run->lookup_.end() ? found->second : nullptr;
  }
};

}  // namespace OrvRecomp::testing

using OrvRecomp::testing::RunAccess;

extern "C" {

const uint32_t* orv_c_local_sections = nullptr;
const uint32_t* orv_c_base_sections = nullptr;
uint32_t orv_c_base_event_index = 0;

// A lookup miss ends the process, as the runtime's does.
recomp_func_t* orv_test_lookup(int32_t vram) {
  recomp_func_t* function = RunAccess::lookup(static_cast<uint32_t>(vram));
  if (function == nullptr) {
    std::printf("Failed to find function at 0x%08X\n", static_cast<uint32_t>(vram));
    // _exit does not flush stdio buffers, so the message could be lost without this.
    std::fflush(stdout);
    _exit(1);
  }
  return function;
}

void orv_test_break(uint32_t vram) {
  if (auto* record = RunAccess::record())
    record->breaks.push_back(vram);
}

void orv_test_syscall(uint8_t*, recomp_context*, uint32_t vram) {
  if (auto* record = RunAccess::record())
    record->syscalls.push_back(vram);
}

void orv_test_pause(uint8_t*) {
  // A pause comes without an address, so a 0 is added each time and the vector's length gives the
  // count.
  if (auto* record = RunAccess::record())
    record->pauses.push_back(0);
}

void orv_test_event(uint8_t*, recomp_context*, uint32_t event) {
  if (auto* record = RunAccess::record())
    record->events.push_back(event);
}

void orv_test_switch_error(const char* function, uint32_t jr_vram, uint32_t table_vram) {
  switch_error(function, jr_vram, table_vram);
}
}

namespace OrvRecomp::testing {

GuestMemory::GuestMemory() {
  // The whole range is reserved without access first, then only the middle is opened; what stays
  // closed forms the guards.
  void* mapping = mmap(nullptr, kMemorySize + 2 * kGuard, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED)
    return;
  mapping_ = static_cast<uint8_t*>(mapping);
  rdram_ = mapping_ + kGuard;
  // On failure mapping_ stays set, so the destructor still releases the reservation, while a null
  // rdram_ tells that there is no usable memory.
  if (mprotect(rdram_, kMemorySize, PROT_READ | PROT_WRITE) != 0)
    rdram_ = nullptr;
}

GuestMemory::~GuestMemory() {
  if (mapping_ != nullptr)
    munmap(mapping_, kMemorySize + 2 * kGuard);
}

ActiveRun::ActiveRun(const std::unordered_map<uint32_t, recomp_func_t*>& lookup)
    : lookup_(lookup), previous_(active_run) {
  // previous_ already holds the outer run, so runs can nest as long as they end in reverse order
  // on the thread that began them.
  active_run = this;
}

ActiveRun::~ActiveRun() { active_run = previous_; }

LiveCodegenInputs recording_inputs(const uint32_t* local_sections, const uint32_t* base_sections) {
  LiveCodegenInputs inputs;
  inputs.cop0_status_write = &cop0_status_write;
  inputs.cop0_status_read = &cop0_status_read;
  inputs.switch_error = &orv_test_switch_error;
  inputs.do_break = &orv_test_break;
  inputs.get_function = &orv_test_lookup;
  inputs.syscall_handler = &orv_test_syscall;
  inputs.pause_self = &orv_test_pause;
  inputs.trigger_event = &orv_test_event;
  inputs.local_section_addresses = local_sections;
  inputs.base_section_addresses = base_sections;
  return inputs;
}

// Later steps overwrite earlier ones: noise, then the sections, then fixed registers, and last the
// case's own values. Reordering them would let noise or defaults replace what a case asks for.
void start_state(uint8_t* rdram, recomp_context& ctx, const RecompilerContext& suite, uint32_t load_address,
                 const CaseState& state, uint32_t noise_seed) {
  std::memset(rdram, 0, kMemorySize);
  std::mt19937 noise(noise_seed);
  for (uint32_t at = kDataBase; at < kDataBase + kDataSize; at += 4)
    recomp::store<uint32_t>(rdram, recomp::sign_extend32(at), noise());
  place_sections(rdram, suite, load_address);
  recomp::reset_context(ctx);
  // All 64 bits are noise, so the upper half is generally not the sign extension of the lower.
  for (gpr recomp_context::*reg : recomp::kGprs)
    ctx.*reg = (uint64_t{noise()} << 32) | noise();
  ctx.r0 = 0;
  ctx.r29 = recomp::sign_extend32(kStackTop);
  ctx.r31 = recomp::sign_extend32(kReturnAddress);
  ctx.r4 = recomp::sign_extend32(kDataBase);
  uint64_t* slots = &ctx.f0.u64;
  for (int f = 0; f < 32; ++f) {
    // Gives every register its own exactly representable value, for example 3.25 in f3.
    const double value = f + 0.25;
    std::memcpy(&slots[f], &value, 8);
  }
  for (const auto& [reg, value] : state.gprs)
    (&ctx.r0)[reg] = value;
  for (const auto& [fpr, value] : state.fprs)
    slots[fpr] = value;
  for (const auto& [address, word] : state.words)
    recomp::store<uint32_t>(rdram, recomp::sign_extend32(address), word);
  ctx.status_reg = state.status;
  recomp::set_float_register_mode(ctx, (state.status & kStatusFr) != 0);
  // The rounding mode belongs to the thread, and an earlier run may have changed it.
  std::fesetround(FE_TONEAREST);
}

// Returns an empty string when nothing differs. Bit n of the two masks selects register n.
std::string compare_runs(const recomp_context& a, const uint8_t* a_memory, const recomp_context& b,
                         const uint8_t* b_memory, const Comparison& what) {
  for (int r = 0; r < 32; ++r) {
    if (((what.gprs >> r) & 1) && (&a.r0)[r] != (&b.r0)[r])
      return fmt::format("r{}: 0x{:016X} against 0x{:016X}", r, (&a.r0)[r], (&b.r0)[r]);
  }
  for (int f = 0; f < 32; ++f) {
    // Compared as bits, so equal NaN patterns match and +0 differs from -0.
    if (((what.fprs >> f) & 1) && (&a.f0)[f].u64 != (&b.f0)[f].u64)
      return fmt::format("f{}: 0x{:016X} against 0x{:016X}", f, (&a.f0)[f].u64, (&b.f0)[f].u64);
  }
  if (a.status_reg != b.status_reg || a.float_mode != b.float_mode)
    return fmt::format("status 0x{:08X}/{} against 0x{:08X}/{}", a.status_reg, a.float_mode, b.status_reg,
                       b.float_mode);
  // f_odd points into its own context, so only its distance from f0 can be compared.
  const ptrdiff_t a_odd = a.f_odd - reinterpret_cast<const uint32_t*>(&a.f0);
  const ptrdiff_t b_odd = b.f_odd - reinterpret_cast<const uint32_t*>(&b.f0);
  if (a_odd != b_odd)
    return "the odd FP registers point differently";
  // The memory between the skipped ranges, a stretch at a time: only a stretch that
  // differs is searched word by word for its first difference.
  constexpr uint64_t kBase = 0x80000000u;
  // The offset of the first word at or after a guest address (clamped to the memory).
  auto word_at_or_after = [](uint64_t address) {
    return address <= kBase ? uint64_t{0} : std::min<uint64_t>((address - kBase + 3) & ~uint64_t{3}, kMemorySize);
  };
  uint64_t offset = 0;
  while (offset < kMemorySize) {
    const uint64_t address = kBase + offset;
    uint64_t stretch_end = kMemorySize;
    bool skipped = false;
    for (const MemoryRange& range : what.skip) {
      if (address >= range.begin && address < range.end) {
        // A range from 0x80000010 to 0x80000015 moves the offset from 0x10 to 0x18. At least one
        // word is passed each time, so the loop ends.
        offset = std::max(offset + 4, word_at_or_after(range.end));
        skipped = true;
        break;
      }
      // An empty range must not cut the stretch short.
      if (range.begin > address && range.begin < range.end)
        stretch_end = std::min(stretch_end, word_at_or_after(range.begin));
    }
    if (skipped)
      continue;
    if (std::memcmp(a_memory + offset, b_memory + offset, stretch_end - offset) != 0) {
      for (uint64_t at = offset; at < stretch_end; at += 4) {
        uint32_t x, y;
        std::memcpy(&x, a_memory + at, 4);
        std::memcpy(&y, b_memory + at, 4);
        if (x != y)
          return fmt::format("memory at 0x{:08X}: 0x{:08X} against 0x{:08X}", kBase + at, x, y);
      }
    }
    offset = stretch_end;
  }
  return {};
}

}  // namespace OrvRecomp::testing

/*
 * Runs one RSP task and reports whether it completed. Audio tasks go first to a low-level core
 * that steps through the real microcode, then to a high-level audio list interpreter if the core
 * gives up or is overridden; other task types go to a recompiled microcode function found through
 * a registered lookup. Each of the three paths has its own DMEM image, into which the task record
 * is copied before the run. These images, the core's registers and the list of failed microcodes
 * are file-level state with no locking, so tasks must run one at a time.
 */
#include "rsp/task_dispatch.h"

#include <xxhash.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "recomp/memory.h"
#include "rsp/alist.h"
#include "rsp/memory_image.h"
#include "rsp/plugin.h"

namespace rsp {

namespace {

constexpr uint32_t kTaskRecordOffset = 0xFC0;
// The data copy ends at 0xF80, 0x40 bytes below the task record, so it cannot overwrite the record
// placed before it.
constexpr uint32_t kUcodeDataBytes = 0xF80;

// The memories and register words the low-level core works on.
struct LleRspBus {
  alignas(16) uint8_t dmem[kImageSize];
  alignas(16) uint8_t imem[kImageSize];
  uint32_t mi_interrupt;
  uint32_t sp_mem_addr, sp_dram_addr, sp_rd_len, sp_wr_len, sp_status, sp_dma_full, sp_dma_busy;
  uint32_t sp_pc;
  uint32_t sp_semaphore;
  uint32_t dpc_start, dpc_end, dpc_current, dpc_status, dpc_clock, dpc_bufbusy, dpc_pipebusy, dpc_tmem;
};

// The core is given pointers into this object once and works through them afterwards, so it has to
// stay at one address for the whole run.
LleRspBus bus{};
bool core_initialised = false;
bool banner_printed = false;
alignas(16) uint8_t ucode_dmem[kImageSize];
alignas(16) uint8_t hle_dmem[kImageSize];
alignas(16) uint8_t hle_imem[kImageSize];
RspMicrocodeLookup microcode_lookup = nullptr;
uint32_t warning_counter = 0;
// Audio microcodes the low-level core did not run to their halt, by digest: their later
// tasks go to the interpreter at once and say nothing more. A game has few microcodes;
// past this many, a new one that fails is tried again each time. Made once and never
// destroyed: the SP Task Thread looks here while the process exits.
std::vector<uint64_t>& unusable_microcodes = *new std::vector<uint64_t>;
constexpr size_t kUnusableMicrocodes = 16;
constexpr uint32_t kTextBytesDigested = 0x1000;

// The core's callbacks need a target, but the outcome of a run is read from sp_status after it
// returns, so they do nothing.
void no_notification() {}

void print_message(const char* prefix, const char* format, std::va_list args) {
  std::fputs(prefix, stderr);
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
}

void copy_task_record(uint8_t* dmem, const zuvududezi::OSTask* task) {
  std::memcpy(dmem + kTaskRecordOffset, task, sizeof *task);
}

void initiate_core(uint8_t* rdram) {
  RspPluginInfo info{};
  info.byte_order = 1;
  info.rdram = rdram;
  info.dmem = bus.dmem;
  info.imem = bus.imem;
  info.mi_interrupt = &bus.mi_interrupt;
  info.sp_mem_addr = &bus.sp_mem_addr;
  info.sp_dram_addr = &bus.sp_dram_addr;
  info.sp_rd_len = &bus.sp_rd_len;
  info.sp_wr_len = &bus.sp_wr_len;
  info.sp_status = &bus.sp_status;
  info.sp_dma_full = &bus.sp_dma_full;
  info.sp_dma_busy = &bus.sp_dma_busy;
  info.sp_pc = &bus.sp_pc;
  info.sp_semaphore = &bus.sp_semaphore;
  info.dpc_start = &bus.dpc_start;
  info.dpc_end = &bus.dpc_end;
  info.dpc_current = &bus.dpc_current;
  info.dpc_status = &bus.dpc_status;
  info.dpc_clock = &bus.dpc_clock;
  info.dpc_bufbusy = &bus.dpc_bufbusy;
  info.dpc_pipebusy = &bus.dpc_pipebusy;
  info.dpc_tmem = &bus.dpc_tmem;
  info.check_interrupts = info.process_dlist = info.process_alist = info.process_rdp_list = info.show_cfb =
      no_notification;
  uint32_t cycles = 0;
  lleRSPInitiateRSP(&info, &cycles);
}

void run_audio_task_hle(uint8_t* rdram, const zuvududezi::OSTask* task) {
  AlistState& state = alist_state();
  state.dram = rdram;
  state.task_dmem = hle_dmem;
  state.imem = hle_imem;
  copy_task_record(hle_dmem, task);
  alist_run_abi1(state);
}

// What the core starts from: the boot code in IMEM and the start of the microcode's
// text, which the boot code loads.
uint64_t audio_microcode_digest(uint8_t* rdram, const zuvududezi::OSTask* task) {
  // Only the filled part is hashed: a ucode_size of 0x800 digests kImageSize + 0x800 bytes, and
  // the uninitialised rest of the array never reaches the hash.
  uint8_t start[kImageSize + kTextBytesDigested];
  std::memcpy(start, bus.imem, kImageSize);
  const uint32_t size = std::min(task->ucode_size, kTextBytesDigested);
  for (uint32_t i = 0; i < size; ++i)
    start[kImageSize + i] = *recomp::host_of_physical(rdram, task->ucode + i);
  return XXH3_64bits(start, kImageSize + size);
}

bool run_registered_microcode(uint8_t* rdram, const zuvududezi::OSTask* task) {
  recomp::RspMicrocode* microcode = microcode_lookup != nullptr ? microcode_lookup(task) : nullptr;
  if (microcode == nullptr) {
    std::fprintf(stderr, "No registered RSP ucode for %u (returned `nullptr`)\n", task->type);
    return false;
  }
  copy_task_record(ucode_dmem, task);
  // Keeps a 24-bit physical address rounded down to 8 bytes, so 0x80123457 becomes 0x123450; the
  // loop then adds the cached window back to form a guest address.
  const uint32_t data = task->ucode_data & 0xFFFFF8;
  for (uint32_t i = 0; i < kUcodeDataBytes; ++i) {
    set_image_u8(ucode_dmem, i, *guest_address_to_host(rdram, recomp::byte_offset(recomp::kCachedWindow + data + i)));
  }
  const int exit_reason = microcode(rdram, task->ucode);
  // An exit reason of 1 is the one result taken as success.
  if (exit_reason != 1) {
    std::fprintf(stderr, "RSP ucode %u exited unexpectedly. exit_reason: %i\n", task->type, exit_reason);
    return false;
  }
  return true;
}

}  // namespace

void init_rsp() {}

uint8_t* rsp_ucode_dmem() { return ucode_dmem; }

// Until this is called the lookup is null, and every non-audio task is reported as having no
// microcode.
void set_rsp_microcode_lookup(const recomp::RspCallbackSet& callbacks) {
  microcode_lookup = callbacks.get_rsp_microcode;
}

bool run_audio_task_lle(uint8_t* rdram, const zuvududezi::OSTask* task) {
  // The core receives rdram only on the first call, so later calls must pass the same base.
  if (!core_initialised) {
    initiate_core(rdram);
    core_initialised = true;
  }
  if (!banner_printed) {
    std::fputs("[rsp] Tarvolo audio backend: LLE-RSP\n", stderr);
    banner_printed = true;
  }
  copy_task_record(bus.dmem, task);
  const uint32_t boot = task->ucode_boot;
  for (uint32_t i = 0; i < task->ucode_boot_size && i < kImageSize; ++i)
    bus.imem[i] = *recomp::host_of_physical(rdram, boot + i);
  bus.mi_interrupt = 0;
  bus.sp_mem_addr = bus.sp_dram_addr = 0;
  bus.sp_rd_len = bus.sp_wr_len = 0xFF8;
  bus.sp_status = bus.sp_dma_full = bus.sp_dma_busy = bus.sp_pc = bus.sp_semaphore = 0;
  bus.dpc_start = bus.dpc_end = bus.dpc_current = bus.dpc_status = 0;
  bus.dpc_clock = bus.dpc_bufbusy = bus.dpc_pipebusy = bus.dpc_tmem = 0;
  // Taken after the boot code is in IMEM and before the core runs, since the run loads the
  // microcode's text and would change what is hashed.
  const uint64_t digest = audio_microcode_digest(rdram, task);
  if (std::find(unusable_microcodes.begin(), unusable_microcodes.end(), digest) != unusable_microcodes.end())
    return false;
  lleRSPDoRspCycles(0x1000000);
  // Bits 0 and 1 are the SP's halt and broke flags. sp_status was cleared above, so either bit set
  // here comes from this run; neither means that the cycle budget ran out first.
  if (bus.sp_status & 3)
    return true;
  if (unusable_microcodes.size() < kUnusableMicrocodes)
    unusable_microcodes.push_back(digest);
  std::fputs("[rsp] LLE-RSP audio task did not halt; falling back to HLE for this task.\n", stderr);
  return false;
}

bool execute_rsp_task(uint8_t* rdram, zuvududezi::OSTask* task) {
  if (task->type != zuvududezi::kAudioTask)
    return run_registered_microcode(rdram, task);
  // Read again for each audio task. Only the exact value "hle" skips the low-level core; unset or
  // anything else tries it first.
  const char* choice = std::getenv("TARVOLO_AUDIO_RSP");
  const bool force_hle = choice != nullptr && std::strcmp(choice, "hle") == 0;
  if (!force_hle && run_audio_task_lle(rdram, task))
    return true;
  // The interpreter gives no result to check, so an audio task that reaches it counts as done.
  run_audio_task_hle(rdram, task);
  return true;
}

void rsp_hle_warning(void*, const char* format, ...) {
  // Prints the first 32 warnings, for counter values 0 to 31. The increment comes before the
  // return, so rsp_hle_warning_count also includes the silent ones.
  if (warning_counter++ > 31)
    return;
  std::va_list args;
  va_start(args, format);
  print_message("[rsp-hle] warning: ", format, args);
  va_end(args);
}

// Errors are neither limited nor counted.
void rsp_hle_error(void*, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  print_message("[rsp-hle] error: ", format, args);
  va_end(args);
}

uint32_t rsp_hle_warning_count() { return warning_counter; }

}  // namespace rsp

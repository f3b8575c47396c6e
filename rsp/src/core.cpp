/*
 * Runs RSP tasks for the lleRSP entry points and does the work that compiled code leaves to
 * helpers: coprocessor 0 moves, DMA and unaligned accesses. initiate must first bind the host's
 * registers and memories; do_cycles then runs until a halt, break, interrupt or used-up count and
 * writes pc back. IMEM changes are gathered as one dirty bit per 256-byte chunk, and run drops the
 * affected blocks before it enters code. A helper that returns kRspCheckStatus makes compiled code
 * leave, so that the loop in do_cycles can look again.
 */
#include "rsp/core.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "rsp/jit.h"
#include "rsp/memory_image.h"

namespace rsp {

namespace {

// DMA addresses wrap at 8 MiB: guest address 0x800000 reaches offset 0.
constexpr uint32_t kDmaRamMask = 0x7FFFFF;

// The status bit each (clear, set) pair of an SP_STATUS write changes; bit 32 stands
// for the MI interrupt line.
constexpr uint32_t kInterruptLine = 32;
struct StatusPair {
  uint32_t clear, set, bit;
};
// Writing 0x40 sets status bit 5 and 0x20 clears it. The value 0x4 is not in the table because it
// can only clear, never set.
constexpr StatusPair kStatusPairs[] = {
    {0x1, 0x2, 0},          {0x8, 0x10, kInterruptLine}, {0x20, 0x40, 5},          {0x80, 0x100, 6},
    {0x200, 0x400, 7},      {0x800, 0x1000, 8},          {0x2000, 0x4000, 9},      {0x8000, 0x10000, 10},
    {0x20000, 0x40000, 11}, {0x80000, 0x100000, 12},     {0x200000, 0x400000, 13}, {0x800000, 0x1000000, 14},
};

// Refers to the host's own register word, so a write is visible there at once. The pointers are
// filled in by initiate.
uint32_t& reg(RspCpu& cpu, uint32_t n) { return *cpu.control[n & 15]; }

// The length word packs the row size less 8, the row count less 1 and the guest bytes skipped
// between rows. For example, 0x00801007 copies 2 rows of 8 bytes and skips 8 guest bytes after
// each.
void dma(RspCpu& cpu, uint32_t length, bool to_rsp) {
  RspCpuState& s = cpu.state;
  reg(cpu, kSpMemAddr) &= ~3u;
  reg(cpu, kSpDramAddr) &= ~7u;
  uint32_t mem = reg(cpu, kSpMemAddr);
  uint32_t dram = reg(cpu, kSpDramAddr);
  uint32_t row = (length & 0xFF8) + 8;
  // The first row must end inside its 4 KiB memory, and the shortened size then holds for the
  // later rows too: at 0xFF0 a row of 0x20 becomes 0x10.
  if ((mem & 0xFFF) + row > 0x1000)
    row = 0x1000 - (mem & 0xFFF);
  const uint32_t rows = ((length >> 12) & 0xFF) + 1;
  const uint32_t skip = length >> 20;
  for (uint32_t r = 0; r < rows; ++r) {
    // Every word wraps on its own: a row is copied in pieces that end where guest
    // memory wraps and where the local address leaves its 4 KiB memory (a row after the
    // first may start near the end of DMEM or IMEM and go on in the other one).
    for (uint32_t off = 0; off < row;) {
      const uint32_t from = (dram + off) & (kDmaRamMask & ~3u);
      const uint32_t t = mem + off;
      const uint32_t piece = std::min({row - off, kDmaRamMask + 1 - from, 0x1000 - (t & 0xFFC)});
      uint8_t* guest = s.rdram + from;
      uint8_t* local = ((t & 0x1000) ? s.imem : s.dmem) + (t & 0xFFC);
      if (to_rsp) {
        std::memcpy(local, guest, piece);
        // Marks each touched IMEM chunk and the one before it, whose blocks may run on into it:
        // chunk 5 gives bits 4 and 5, chunk 0 only bit 0.
        for (uint32_t chunk = (t & 0xFFC) >> 8; (t & 0x1000) && chunk <= ((t & 0xFFC) + piece - 1) >> 8; ++chunk)
          s.imem_dirty |= (3u << chunk) >> 1;
      } else {
        std::memcpy(guest, local, piece);
      }
      off += piece;
    }
    mem += row;
    dram += row + skip;
  }
  // The addresses are left past the last row, the guest one past its skip as well, so a transfer
  // started without new addresses goes on from there.
  reg(cpu, kSpMemAddr) = mem;
  reg(cpu, kSpDramAddr) = dram;
  reg(cpu, to_rsp ? kSpRdLen : kSpWrLen) = 0xFF8;
}

void write_sp_status(RspCpu& cpu, uint32_t v) {
  uint32_t status = reg(cpu, kSpStatus);
  uint32_t& mi = *cpu.mi_interrupt;
  for (const StatusPair& pair : kStatusPairs) {
    const bool clear = v & pair.clear, set = v & pair.set;
    // Asking for both clear and set, like asking for neither, leaves the bit as it is.
    if (clear == set)
      continue;
    if (pair.bit == kInterruptLine) {
      mi = set ? (mi | 1u) : (mi & ~1u);
    } else {
      status = set ? (status | (1u << pair.bit)) : (status & ~(1u << pair.bit));
    }
  }
  if (v & 0x4)
    status &= ~kSpStatusBroke;
  reg(cpu, kSpStatus) = status;
}

// Bits 0 to 5 are three clear and set pairs for status bits 0 to 2. Unlike in write_sp_status, set
// wins when both are given, since it is applied second: 0x3 sets bit 0.
void write_dpc_status(RspCpu& cpu, uint32_t v) {
  uint32_t status = reg(cpu, kDpcStatus);
  for (uint32_t bit = 0; bit < 3; ++bit) {
    if (v & (1u << (2 * bit)))
      status &= ~(1u << bit);
    if (v & (2u << (2 * bit)))
      status |= 1u << bit;
  }
  reg(cpu, kDpcStatus) = status;
  if (v & 0x40)
    reg(cpu, kDpcTmem) = 0;
  if (v & 0x200)
    reg(cpu, kDpcClock) = 0;
}

}  // namespace

// Helpers called from compiled code receive only the state, and reach the core through this back
// pointer.
RspCpu::RspCpu() : jit_(std::make_unique<RspJit>(*this)) { state.cpu = this; }
RspCpu::~RspCpu() = default;

// Made once and never destroyed: the SP Task Thread runs its tasks on it, code the
// core generated included, while the process exits.
RspCpu& rsp_core() {
  static RspCpu& core = *new RspCpu;
  return core;
}

void RspCpu::initiate(const RspPluginInfo& record) {
  // A record that gives the same pointer for both memories is ignored, and the core keeps whatever
  // it had before.
  if (record.dmem == record.imem)
    return;
  info = record;
  *info.sp_pc = 0;
  // The order is the coprocessor 0 register numbering, which reg uses as its index.
  uint32_t* const registers[16] = {info.sp_mem_addr, info.sp_dram_addr, info.sp_rd_len,    info.sp_wr_len,
                                   info.sp_status,   info.sp_dma_full,  info.sp_dma_busy,  info.sp_semaphore,
                                   info.dpc_start,   info.dpc_end,      info.dpc_current,  info.dpc_status,
                                   info.dpc_clock,   info.dpc_bufbusy,  info.dpc_pipebusy, info.dpc_tmem};
  std::memcpy(control, registers, sizeof control);
  mi_interrupt = info.mi_interrupt;
  *info.sp_status = kSpStatusHalt;
  poll_limit = 0x7FFF;
  state.dmem = info.dmem;
  state.imem = info.imem;
  state.rdram = info.rdram;
}

// Finds IMEM changes that did not come through DMA by comparing with the shadow copy. It only
// marks chunks; apply_imem_dirty refreshes the shadow.
void RspCpu::check_imem() {
  if (std::memcmp(state.imem, imem_shadow, sizeof imem_shadow) == 0)
    return;  // the common case, in one pass
  for (uint32_t k = 0; k < 16; ++k) {
    if (std::memcmp(state.imem + 256 * k, imem_shadow + 256 * k, 256) == 0)
      continue;
    state.imem_dirty |= 1u << k;
    // A block can reach to the end of the chunk after its own, so the chunk before a changed one
    // must be dropped too.
    if (k > 0)
      state.imem_dirty |= 1u << (k - 1);
  }
}

void RspCpu::apply_imem_dirty() {
  for (uint32_t k = 0; k < 16; ++k) {
    if (!(state.imem_dirty & (1u << k)))
      continue;
    // Only the lookup entries go. Blocks stay in the maps by hash, so code that comes back is
    // found without compiling it again.
    jit_->drop_chunk(k);
    std::memcpy(imem_shadow + 256 * k, state.imem + 256 * k, 256);
  }
  state.imem_dirty = 0;
}

RspExit RspCpu::run() {
  apply_imem_dirty();
  for (;;) {
    const RspExit result = executor_ != nullptr ? executor_(state) : jit_->enter(state);
    if (result == kRspCheckStatus)
      return result;
    if (result == kRspBreak) {
      reg(*this, kSpStatus) |= kSpStatusHalt | kSpStatusBroke;
      if (reg(*this, kSpStatus) & kSpStatusInterruptOnBreak)
        *mi_interrupt |= 1;
      return result;
    }
  }
}

RspExit rsp_run(RspCpu& core) { return core.run(); }

uint32_t RspCpu::do_cycles(uint32_t cycles) {
  if (mi_interrupt == nullptr)
    return 0;  // never initiated: there is nothing to run
  // A reference, so the tests in the loop below see what the helpers write to the status during
  // the run.
  uint32_t& status = reg(*this, kSpStatus);
  if (status & (kSpStatusHalt | kSpStatusBroke))
    return 0;
  check_imem();
  state.pc = *info.sp_pc & 0xFFF;
  // Polls are counted per call, so reads from an earlier run do not bring this one to a halt.
  std::memset(poll_counters, 0, sizeof poll_counters);
  // The count bounds the run: both engines charge every instruction they execute.
  state.cycles_left = cycles;
  for (;;) {
    // An exit that meets none of the tests below, such as a DMA into IMEM, goes round again, and
    // run then applies the dirty chunks first.
    const RspExit result = run();
    if (result == kRspCheckStatus && (*mi_interrupt & 1))
      break;
    if (status & kSpStatusHalt)
      break;
    if (state.cycles_left < 0) {
      std::fprintf(stderr, "[rsp] RSP run did not halt within %u cycles; stopping it at pc 0x%03x.\n", cycles,
                   state.pc);
      // A branch left pending at the stop must not carry into the next run.
      state.pending_flag = 0;
      break;
    }
  }
  *info.sp_pc = (state.pc & 0xFFC) | 0x04001000;
  if (status & kSpStatusBroke)
    return cycles;
  if (*mi_interrupt & 1) {
    info.check_interrupts();
    // With halt left set, the next call would return 0 instead of going on from the saved pc.
    status &= ~kSpStatusHalt;
    return cycles;
  }
  return cycles;
}

void RspCpu::rom_closed() {
  if (info.sp_pc != nullptr)
    *info.sp_pc = 0;
}

RspExit rsp_mfc0(RspCpuState* state, uint32_t rt, uint32_t rd) {
  RspCpu& cpu = *state->cpu;
  const uint32_t n = rd & 15;
  if (rt != 0)
    state->sr[rt] = reg(cpu, n);
  if (n != kSpStatus)
    return kRspContinue;
  // Status reads are counted per destination register, register 0 included. With the limit 0x7FFF,
  // the 32767th read into the same register halts the run, so a loop that only polls cannot hold
  // the host.
  int16_t& counter = cpu.poll_counters[rt & 31];
  counter = static_cast<int16_t>(static_cast<uint16_t>(counter) + 1);
  if (counter < cpu.poll_limit)
    return kRspContinue;
  reg(cpu, kSpStatus) |= kSpStatusHalt;
  return kRspCheckStatus;
}

RspExit rsp_mtc0(RspCpuState* state, uint32_t rd, uint32_t rt) {
  RspCpu& cpu = *state->cpu;
  const uint32_t v = state->sr[rt & 31];
  const uint32_t n = rd & 15;
  switch (n) {
    case kSpMemAddr:
      reg(cpu, n) = v & 0x1FFF;
      break;
    case kSpDramAddr:
      reg(cpu, n) = v & 0xFFFFFF;
      break;
    case kSpRdLen:
      reg(cpu, n) = v;
      dma(cpu, v, true);
      // Compiled code must be left once IMEM has changed, or it could go on in a block made from
      // the old words.
      return state->imem_dirty != 0 ? kRspCheckStatus : kRspContinue;
    case kSpWrLen:
      reg(cpu, n) = v;
      dma(cpu, v, false);
      break;
    case kSpStatus:
      write_sp_status(cpu, v);
      return (reg(cpu, n) & kSpStatusHalt) || (*cpu.mi_interrupt & 1) ? kRspCheckStatus : kRspContinue;
    case kSpDmaFull:
    case kSpDmaBusy:
    case kDpcClock:
      reg(cpu, n) = v;
      break;
    case kSpSemaphore:
      reg(cpu, n) = 0;
      break;
    case kDpcStart:
      reg(cpu, kDpcEnd) = reg(cpu, kDpcCurrent) = reg(cpu, kDpcStart) = v & ~7u;
      break;
    case kDpcEnd:
      reg(cpu, n) = v & ~7u;
      // The end register is stored first, so the host finds the new value when it is called.
      cpu.info.process_rdp_list();
      break;
    case kDpcStatus:
      write_dpc_status(cpu, v);
      break;
    default:
      break;  // DPC_CURRENT, DPC_BUFBUSY, DPC_PIPEBUSY, DPC_TMEM
  }
  return kRspContinue;
}

void rsp_load_unaligned(RspCpuState* state, uint32_t rt, uint32_t address, uint32_t op) {
  constexpr uint32_t kLh = 33, kLhu = 37;
  const uint32_t bytes = (op == kLh || op == kLhu) ? 2 : 4;
  uint32_t value = 0;
  // Builds the big-endian value a byte at a time: 0x12 then 0x34 gives 0x1234.
  for (uint32_t i = 0; i < bytes; ++i)
    value = (value << 8) | image_u8(state->dmem, address + i);
  if (op == kLh)
    value = static_cast<uint32_t>(static_cast<int16_t>(value));
  if (rt != 0)
    state->sr[rt] = value;
}

void rsp_store_unaligned(RspCpuState* state, uint32_t rt, uint32_t address, uint32_t op) {
  constexpr uint32_t kSh = 41;
  const uint32_t bytes = op == kSh ? 2 : 4;
  const uint32_t value = state->sr[rt];
  // The most significant byte goes first; a halfword store takes only the low 16 bits of the
  // register.
  for (uint32_t i = 0; i < bytes; ++i)
    set_image_u8(state->dmem, address + i, static_cast<uint8_t>(value >> (8 * (bytes - 1 - i))));
}

}  // namespace rsp

extern "C" {

void lleRSPInitiateRSP(RspPluginInfo* info, uint32_t* cycle_count) {
  if (cycle_count != nullptr)
    *cycle_count = 0;
  rsp::rsp_core().initiate(*info);
}

uint32_t lleRSPDoRspCycles(uint32_t cycles) { return rsp::rsp_core().do_cycles(cycles); }

void lleRSPRomClosed() { rsp::rsp_core().rom_closed(); }

// Each output pointer may be null and is then skipped.
int lleRSPPluginGetVersion(uint32_t* type, uint32_t* version, uint32_t* api_version, char*, uint32_t* capabilities) {
  if (type != nullptr)
    *type = 1;
  if (version != nullptr)
    *version = 0x101;
  if (api_version != nullptr)
    *api_version = 0x20000;
  if (capabilities != nullptr)
    *capabilities = 0;
  return 0;
}
}

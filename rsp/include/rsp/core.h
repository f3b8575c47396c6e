#pragma once

// The low-level RSP core: a 32-bit scalar MIPS core with 4 KiB of IMEM and DMEM, the
// vector unit and the control registers reached through COP0, among them the DMA
// engine. IMEM is executed by compiled code (rsp/jit.h) unless an executor is set.

#include <cstdint>
#include <memory>

#include "rsp/plugin.h"

namespace rsp {

// What compiled code returns to the run loop, and the control-register helpers to
// compiled code.
enum RspExit : uint32_t {
  kRspContinue = 1,
  kRspBreak = 2,        // the microcode executed BREAK
  kRspCheckStatus = 4,  // a status change the host must look at
};

class RspCpu;

// The record every helper and all compiled code receive first.
struct RspCpuState {
  uint32_t pc;
  uint32_t imem_dirty;   // bit k: 256-byte IMEM chunk k changed
  int32_t pending_flag;  // a taken branch whose delay slot starts the next block
  uint32_t pending_target;
  uint32_t sr[32];
  uint32_t branch_cond;
  uint8_t* dmem;
  uint8_t* imem;
  uint8_t* rdram;
  alignas(16) uint16_t vr[32][8];  // lane i = element i
  uint16_t vco_ne[8], vco_carry[8];
  uint16_t vcc_clip[8], vcc_compare[8];
  uint16_t vce[8], vce_unused[8];
  uint16_t acc_hi[8], acc_md[8], acc_lo[8];
  int16_t div_out;
  int16_t div_in;
  uint8_t div_pending;
  // Host bookkeeping of compiled code: a branch in a delay slot saves the first
  // branch's condition and indirect target here.
  uint32_t saved_cond;
  uint32_t saved_target;
  uint32_t jump_target;  // the pending indirect-jump target
  // Instructions this run may still execute; below 0 the run has used up its count.
  int64_t cycles_left;
  RspCpu* cpu;
};

// Control-register numbers (COP0 rd field modulo 16).
enum RspControlRegister : uint32_t {
  kSpMemAddr,
  kSpDramAddr,
  kSpRdLen,
  kSpWrLen,
  kSpStatus,
  kSpDmaFull,
  kSpDmaBusy,
  kSpSemaphore,
  kDpcStart,
  kDpcEnd,
  kDpcCurrent,
  kDpcStatus,
  kDpcClock,
  kDpcBufBusy,
  kDpcPipeBusy,
  kDpcTmem,
};

inline constexpr uint32_t kSpStatusHalt = 1u << 0;
inline constexpr uint32_t kSpStatusBroke = 1u << 1;
inline constexpr uint32_t kSpStatusInterruptOnBreak = 1u << 6;

class RspJit;

// Runs compiled or interpreted code from state.pc until it leaves with an exit code.
using RspExecutor = RspExit (*)(RspCpuState& state);

class RspCpu {
 public:
  RspCpu();
  ~RspCpu();
  RspCpu(const RspCpu&) = delete;
  RspCpu& operator=(const RspCpu&) = delete;

  void initiate(const RspPluginInfo& info);
  uint32_t do_cycles(uint32_t cycles);
  void rom_closed();

  // One run: enter code at pc until it breaks or asks for a status check.
  RspExit run();

  RspCpuState state{};
  uint32_t* control[16] = {};
  uint32_t* mi_interrupt = nullptr;
  int16_t poll_counters[32] = {};
  int32_t poll_limit = 0;
  RspPluginInfo info{};
  alignas(16) uint8_t imem_shadow[4096] = {};

  // Test aid: runs code with `executor` instead of the compiled code (null: compiled).
  void set_executor(RspExecutor executor) { executor_ = executor; }
  RspJit& jit() { return *jit_; }

  // Marks the IMEM chunks that differ from the shadow (and the chunk before each).
  void check_imem();
  // Drops the block-table entries of dirty chunks and refreshes their shadow.
  void apply_imem_dirty();

 private:
  std::unique_ptr<RspJit> jit_;
  RspExecutor executor_ = nullptr;
};

// The process-wide core behind the exported functions.
RspCpu& rsp_core();

RspExit rsp_run(RspCpu& core);
RspExit rsp_mfc0(RspCpuState* state, uint32_t rt, uint32_t rd);
RspExit rsp_mtc0(RspCpuState* state, uint32_t rd, uint32_t rt);

// Unaligned scalar DMEM accesses, big-endian from the bytes at a, a + 1 (, a + 2, a + 3),
// every address modulo 4 KiB. `op` is the MIPS opcode (LH, LHU, LW, LWU, SH or SW).
void rsp_load_unaligned(RspCpuState* state, uint32_t rt, uint32_t address, uint32_t op);
void rsp_store_unaligned(RspCpuState* state, uint32_t rt, uint32_t address, uint32_t op);

}  // namespace rsp

#pragma once

// A low-level core of its own bound to its own memories and registers, for tests and
// benchmarks: programs go into IMEM, runs go through the core's run protocol, with the
// compiled code or with the reference interpreter.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "reference_interpreter.h"
#include "rsp/core.h"
#include "rsp/memory_image.h"

namespace rsp::testing {

inline int& notification_count() {
  static int count = 0;
  return count;
}

struct CoreBus {
  alignas(16) uint8_t dmem[4096] = {};
  alignas(16) uint8_t imem[4096] = {};
  uint32_t mi = 0;
  uint32_t regs[16] = {};
  uint32_t sp_pc = 0;
  std::vector<uint8_t> rdram = std::vector<uint8_t>(0x800000);

  RspPluginInfo info() {
    RspPluginInfo record{};
    record.byte_order = 1;
    record.rdram = rdram.data();
    record.dmem = dmem;
    record.imem = imem;
    record.mi_interrupt = &mi;
    uint32_t** pointers[16] = {&record.sp_mem_addr, &record.sp_dram_addr, &record.sp_rd_len,    &record.sp_wr_len,
                               &record.sp_status,   &record.sp_dma_full,  &record.sp_dma_busy,  &record.sp_semaphore,
                               &record.dpc_start,   &record.dpc_end,      &record.dpc_current,  &record.dpc_status,
                               &record.dpc_clock,   &record.dpc_bufbusy,  &record.dpc_pipebusy, &record.dpc_tmem};
    for (int i = 0; i < 16; ++i)
      *pointers[i] = &regs[i];
    record.sp_pc = &sp_pc;
    auto notify = [] { ++notification_count(); };
    record.check_interrupts = record.process_dlist = record.process_alist = record.process_rdp_list = record.show_cfb =
        notify;
    return record;
  }
};

enum class Engine { kJit, kInterpreter };

// Fills the vector registers and the accumulator with random lanes (edge values half
// of the time) and the flags with random lane masks.
template <class Random>
void randomise_vector_state(RspCpuState& st, Random& random) {
  static constexpr uint16_t kEdges[] = {0, 1, 0x7FFF, 0x8000, 0xFFFF, 0x8001, 0x4000, 0xC000};
  auto lane = [&] { return random() % 2 ? kEdges[random() % 8] : static_cast<uint16_t>(random()); };
  for (auto& reg : st.vr)
    for (auto& l : reg)
      l = lane();
  for (uint16_t* v : {st.acc_hi, st.acc_md, st.acc_lo})
    for (int i = 0; i < 8; ++i)
      v[i] = lane();
  for (uint16_t* mask : {st.vco_ne, st.vco_carry, st.vcc_clip, st.vcc_compare, st.vce})
    for (int i = 0; i < 8; ++i)
      mask[i] = random() % 2 ? 0xFFFF : 0;
}

class CoreFixture {
 public:
  explicit CoreFixture(Engine engine = Engine::kJit) : cpu(std::make_unique<RspCpu>()) {
    const RspPluginInfo record = bus.info();
    cpu->initiate(record);
    if (engine == Engine::kInterpreter)
      cpu->set_executor(rsp_interpret);
  }

  void load(const std::vector<uint32_t>& words, uint32_t at = 0) {
    for (size_t i = 0; i < words.size(); ++i)
      set_image_u32(bus.imem, at + 4 * static_cast<uint32_t>(i), words[i]);
  }
  // Clears halt and broke, sets the SP program counter and runs.
  uint32_t run(uint32_t start = 0, uint32_t cycles = 0x100000) {
    bus.regs[kSpStatus] = 0;
    bus.sp_pc = start;
    return cpu->do_cycles(cycles);
  }
  uint32_t& sr(uint32_t r) { return cpu->state.sr[r]; }
  uint32_t status() const { return bus.regs[kSpStatus]; }

  CoreBus bus;
  std::unique_ptr<RspCpu> cpu;
};

}  // namespace rsp::testing

#pragma once

// The low-level RSP core's plug-in interface: four exported functions and the record
// through which the caller hands the core its memories and registers.

#include <cstddef>
#include <cstdint>

extern "C" {

struct RspPluginInfo {
  void* module_handle;
  uint64_t byte_order;  // the caller writes 1; memory is always in the word-swapped layout
  uint8_t* rdram;
  uint8_t* dmem;
  uint8_t* imem;
  uint32_t* mi_interrupt;  // bit 0: the RSP interrupt line
  uint32_t* sp_mem_addr;
  uint32_t* sp_dram_addr;
  uint32_t* sp_rd_len;
  uint32_t* sp_wr_len;
  uint32_t* sp_status;
  uint32_t* sp_dma_full;
  uint32_t* sp_dma_busy;
  uint32_t* sp_pc;
  uint32_t* sp_semaphore;
  uint32_t* dpc_start;
  uint32_t* dpc_end;
  uint32_t* dpc_current;
  uint32_t* dpc_status;
  uint32_t* dpc_clock;
  uint32_t* dpc_bufbusy;
  uint32_t* dpc_pipebusy;
  uint32_t* dpc_tmem;
  void (*check_interrupts)();  // after a run that ended with the RSP interrupt raised
  void (*process_dlist)();
  void (*process_alist)();
  void (*process_rdp_list)();  // on every write of DPC_END
  void (*show_cfb)();
};

__attribute__((visibility("default"))) void lleRSPInitiateRSP(RspPluginInfo* info, uint32_t* cycle_count);
__attribute__((visibility("default"))) uint32_t lleRSPDoRspCycles(uint32_t cycles);
__attribute__((visibility("default"))) void lleRSPRomClosed();
__attribute__((visibility("default"))) int lleRSPPluginGetVersion(uint32_t* type, uint32_t* version,
                                                                  uint32_t* api_version, char* name,
                                                                  uint32_t* capabilities);
}

static_assert(sizeof(RspPluginInfo) == 224);
static_assert(offsetof(RspPluginInfo, sp_pc) == 0x68);
static_assert(offsetof(RspPluginInfo, dpc_tmem) == 0xB0);
static_assert(offsetof(RspPluginInfo, process_rdp_list) == 0xD0);

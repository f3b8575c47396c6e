#pragma once

#include <cstdint>

namespace zuvududezi {

// The guest's 64-byte RSP task record: sixteen 32-bit words in host byte order, as
// guest memory stores them, so a host pointer into guest memory reads it directly.
struct OSTask {
  uint32_t type;  // 1 graphics, 2 audio
  uint32_t flags;
  uint32_t ucode_boot;  // boot microcode address
  uint32_t ucode_boot_size;
  uint32_t ucode;  // microcode text address
  uint32_t ucode_size;
  uint32_t ucode_data;  // microcode data address
  uint32_t ucode_data_size;
  uint32_t dram_stack;
  uint32_t dram_stack_size;
  uint32_t output_buff;
  uint32_t output_buff_size;
  uint32_t data_ptr;  // for an audio task, the guest address of its command list
  uint32_t data_size;
  uint32_t yield_data_ptr;
  uint32_t yield_data_size;
};
static_assert(sizeof(OSTask) == 64);

inline constexpr uint32_t kGraphicsTask = 1;
inline constexpr uint32_t kAudioTask = 2;

}  // namespace zuvududezi

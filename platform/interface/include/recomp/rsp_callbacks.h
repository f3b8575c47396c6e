#pragma once

// The front end's RSP callback record: how the RSP task code finds the native
// microcode routine of a non-graphics task. The front end fills it, the runtime
// start passes it on, the RSP task code calls it.

#include <cstdint>

#include "zuvududezi/os_task.h"

namespace recomp {

// A microcode routine: runs with (guest memory, the task's microcode address) and
// returns its exit reason (1 for a normal end).
using RspMicrocode = int(uint8_t* rdram, uint32_t ucode_address);

struct RspCallbackSet {
  // The routine for a task; null when the front end has none.
  RspMicrocode* (*get_rsp_microcode)(const zuvududezi::OSTask* task);
};

}  // namespace recomp

#pragma once

// Diagnostics of the low-level RSP core: one-instruction disassembly and a dump of
// the whole core state to standard output.

#include <cstdint>
#include <string>

#include "rsp/core.h"

namespace rsp {

const char* rsp_register_name(uint32_t reg);
// One line without a newline.
std::string rsp_disassemble(uint32_t pc, uint32_t instruction);
void rsp_dump_state(const RspCpuState& state);

}  // namespace rsp

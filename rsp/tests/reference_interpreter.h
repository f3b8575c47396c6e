#pragma once

// A plain instruction-by-instruction interpreter of the RSP core, the oracle the code
// generator is compared with. It shares the vector unit and the control-register
// helpers with the core and implements the scalar instructions and delay slots itself.

#include "rsp/core.h"

namespace rsp::testing {

// Runs from state.pc until an instruction leaves with an exit code; one cycle per
// instruction is charged against state.cycles_left.
RspExit rsp_interpret(RspCpuState& state);

}  // namespace rsp::testing

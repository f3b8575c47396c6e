#pragma once

// The RSP vector unit (coprocessor 2): one routine per vector operation, vector load
// and store, and transfer, each taking the core state first.

#include <array>
#include <cstdint>

#include "rsp/core.h"

namespace rsp {

using RspVectorOp = void (*)(RspCpuState* state, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e);
using RspVectorMemOp = void (*)(RspCpuState* state, uint32_t vt, uint32_t element, int32_t offset, uint32_t base);

// By function field (bits 0 to 5); reserved fields hold rsp_vector_reserved. The common
// operations compute their eight lanes at once.
extern const std::array<RspVectorOp, 64> kRspVectorOps;
// The same operations with the element field fixed, by function field and element field
// (for compiled code, which knows both; the e argument is then not read).
extern const std::array<std::array<RspVectorOp, 16>, 64> kRspVectorOpsByElement;
// By rd field; null where the instruction has no effect.
extern const RspVectorMemOp kRspVectorLoads[16];
extern const RspVectorMemOp kRspVectorStores[16];

void rsp_vector_reserved(RspCpuState* state, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e);

void rsp_mfc2(RspCpuState* state, uint32_t rt, uint32_t rd, uint32_t element);
void rsp_mtc2(RspCpuState* state, uint32_t rt, uint32_t rd, uint32_t element);
void rsp_cfc2(RspCpuState* state, uint32_t rt, uint32_t rd);
void rsp_ctc2(RspCpuState* state, uint32_t rt, uint32_t rd);

// Lane i of the result is the element of `reg` that selector e picks for lane i.
void rsp_select_elements(const uint16_t* reg, uint32_t e, uint16_t* lanes);

// The 16-bit flag word CFC2 reads for flag register rd AND 3.
uint16_t rsp_flag_word(const RspCpuState& state, uint32_t rd);

// The divide unit's tables, 512 entries each.
const uint16_t* rsp_rcp_table();
const uint16_t* rsp_rsq_table();

}  // namespace rsp

#pragma once

// The vector unit's operations and quad loads and stores written lane by lane and byte
// by byte, as the arithmetic is stated: the reference the eight-lane forms of the core
// are compared with. Entries are null where the core keeps a lane-by-lane form itself.

#include "rsp/vector_unit.h"

namespace rsp::testing {

extern const RspVectorOp kScalarVectorOps[64];
extern const RspVectorMemOp kScalarVectorLoads[16];
extern const RspVectorMemOp kScalarVectorStores[16];

}  // namespace rsp::testing

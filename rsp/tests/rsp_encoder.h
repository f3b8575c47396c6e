#pragma once

// The RSP's own instruction words for test and benchmark programs (the vector unit's
// moves, operations, loads and stores, and the control registers), beside the scalar
// MIPS encoder they build on. Branch offsets are in words from the delay slot.

#include <cstdint>

#include "platform/mips_encoder.h"

namespace rsp::enc {

// The scalar instructions are the MIPS ones.
using namespace platform::mips::encode;

constexpr uint32_t mfc2(uint32_t rt, uint32_t vd, uint32_t e) {
  return (18u << 26) | ((rt & 31) << 16) | ((vd & 31) << 11) | ((e & 15) << 7);
}
constexpr uint32_t mtc2(uint32_t rt, uint32_t vd, uint32_t e) {
  return (18u << 26) | (4u << 21) | ((rt & 31) << 16) | ((vd & 31) << 11) | ((e & 15) << 7);
}
constexpr uint32_t cfc2(uint32_t rt, uint32_t rd) {
  return (18u << 26) | (2u << 21) | ((rt & 31) << 16) | ((rd & 31) << 11);
}
constexpr uint32_t ctc2(uint32_t rt, uint32_t rd) {
  return (18u << 26) | (6u << 21) | ((rt & 31) << 16) | ((rd & 31) << 11);
}
// A vector operation: function field, vd, vs, vt, element selector.
constexpr uint32_t vop(uint32_t funct, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  return 0x4A000000u | ((e & 15) << 21) | ((vt & 31) << 16) | ((vs & 31) << 11) | ((vd & 31) << 6) | (funct & 63);
}
// Vector load and store: rd field (the kind), vt, element, unscaled 7-bit offset, base.
constexpr uint32_t lwc2(uint32_t kind, uint32_t vt, uint32_t e, int32_t off, uint32_t base) {
  return (50u << 26) | ((base & 31) << 21) | ((vt & 31) << 16) | ((kind & 31) << 11) | ((e & 15) << 7) |
         (static_cast<uint32_t>(off) & 0x7F);
}
constexpr uint32_t swc2(uint32_t kind, uint32_t vt, uint32_t e, int32_t off, uint32_t base) {
  return (58u << 26) | ((base & 31) << 21) | ((vt & 31) << 16) | ((kind & 31) << 11) | ((e & 15) << 7) |
         (static_cast<uint32_t>(off) & 0x7F);
}

// Control-register numbers for MFC0/MTC0.
constexpr uint32_t kMemAddr = 0, kDramAddr = 1, kRdLen = 2, kWrLen = 3, kStatus = 4;

}  // namespace rsp::enc

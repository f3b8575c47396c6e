#pragma once

// Argument words and results of the native services: a0..a3, then the caller's
// stack words from sp + 16; 32-bit results sign-extended into v0.

#include "guest/function.h"

namespace recomp::natives {

inline uint32_t arg(uint8_t* rdram, recomp_context* ctx, int word) { return guest::abi::read_word(rdram, ctx, word); }

inline uint64_t arg64(uint8_t* rdram, recomp_context* ctx, int word) {
  return (uint64_t{arg(rdram, ctx, word)} << 32) | arg(rdram, ctx, word + 1);
}

inline void set_v0(recomp_context* ctx, uint32_t value) { ctx->r2 = sign_extend32(value); }

}  // namespace recomp::natives

#pragma once

// The guest CPU state handed to every recompiled function `f(rdram, ctx)`.
// General registers hold 64-bit sign-extended values; floating-point registers
// are 64-bit slots that can be read as a double, a single (low half) or raw bits.
// The record itself is also C, for recompiled code that is C text.

#include <stdint.h>

typedef uint64_t gpr;

typedef union fpr {
  double d;
  float fl;       // single precision in the low 32 bits
  uint32_t u32l;  // low 32 bits
  uint64_t u64;
} fpr;

typedef struct recomp_context {
  gpr r0, r1, r2, r3, r4, r5, r6, r7, r8, r9, r10, r11, r12, r13, r14, r15, r16, r17, r18, r19, r20, r21, r22, r23, r24,
      r25, r26, r27, r28, r29, r30, r31;
  fpr f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22, f23, f24,
      f25, f26, f27, f28, f29, f30, f31;
  // Odd single-precision register n is f_odd[(n - 1) * 2].
  uint32_t* f_odd;
  uint32_t status_reg;
  uint8_t float_mode;  // 0: 32-bit register mode, 1: 64-bit mode
} recomp_context;

typedef void recomp_func_t(uint8_t* rdram, recomp_context* ctx);
// A base export that also receives the calling mod's identity.
typedef void recomp_ext_func_t(uint8_t* rdram, recomp_context* ctx, uintptr_t mod_context);

#ifdef __cplusplus
static_assert(sizeof(fpr) == 8);

namespace recomp {

// Register slots by number, for code that walks them (argument marshalling, dumps).
inline constexpr gpr recomp_context::*kGprs[32] = {
    &recomp_context::r0,  &recomp_context::r1,  &recomp_context::r2,  &recomp_context::r3,  &recomp_context::r4,
    &recomp_context::r5,  &recomp_context::r6,  &recomp_context::r7,  &recomp_context::r8,  &recomp_context::r9,
    &recomp_context::r10, &recomp_context::r11, &recomp_context::r12, &recomp_context::r13, &recomp_context::r14,
    &recomp_context::r15, &recomp_context::r16, &recomp_context::r17, &recomp_context::r18, &recomp_context::r19,
    &recomp_context::r20, &recomp_context::r21, &recomp_context::r22, &recomp_context::r23, &recomp_context::r24,
    &recomp_context::r25, &recomp_context::r26, &recomp_context::r27, &recomp_context::r28, &recomp_context::r29,
    &recomp_context::r30, &recomp_context::r31};

// Points f_odd for the given register mode (false: 32-bit mode, odd registers are the
// upper halves of the even slots; true: 64-bit mode, odd registers are their own slots).
inline void set_float_register_mode(recomp_context& ctx, bool mode64) {
  ctx.f_odd = mode64 ? reinterpret_cast<uint32_t*>(&ctx.f1) : reinterpret_cast<uint32_t*>(&ctx.f0) + 1;
  ctx.float_mode = mode64 ? 1 : 0;
}

// A zeroed context in 32-bit register mode, as every guest thread starts.
inline void reset_context(recomp_context& ctx) {
  ctx = recomp_context{};
  set_float_register_mode(ctx, false);
}

}  // namespace recomp
#endif

/* What the C text of the C back end names, for compiling it in the tests: guest memory
   through the same addressing as the live code (guest address A at rdram + A +
   0x80000000), the arithmetic and conversion helpers, relocated immediates through the
   tests' section address tables, and the runtime entry points through the tests'
   recording stand-ins. This is C: the text jumps over declarations, which C allows. */

#ifndef ORVRECOMP_TESTS_C_HARNESS_H
#define ORVRECOMP_TESTS_C_HARNESS_H

#include <math.h>
#include <stdint.h>

#include "OrvRecomp/host_math.h"
#include "recomp/context.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Pairs a compiled C function with its name; the equivalence test turns the table of these into a
   map from name to function, so a name must match the one the mod function carries in its context. */
struct orv_c_function {
  const char* name;
  recomp_func_t* function;
};

/* Set by the tests before a run. */
extern const uint32_t* orv_c_local_sections;
extern const uint32_t* orv_c_base_sections;
extern uint32_t orv_c_base_event_index;

recomp_func_t* orv_test_lookup(int32_t vram);
/* The address reported is where the instruction was linked, not where it was loaded; the
   interpreter's hook subtracts the move before calling this, so that both records can match. */
void orv_test_break(uint32_t vram);
/* Must cope with null rdram and ctx: the interpreter's hook in the equivalence test passes null
   for both and only the address. */
void orv_test_syscall(uint8_t* rdram, recomp_context* ctx, uint32_t vram);
void orv_test_pause(uint8_t* rdram);
void orv_test_event(uint8_t* rdram, recomp_context* ctx, uint32_t event);
void orv_test_switch_error(const char* function, uint32_t jr_vram, uint32_t table_vram);
gpr cop0_status_read(recomp_context* ctx);
void cop0_status_write(recomp_context* ctx, gpr value);

#ifdef __cplusplus
}
#else

#define RECOMP_FUNC

/* Expects a sign-extended guest address, since the sum relies on 64-bit wraparound:
   0xFFFFFFFF80001000 + 0x80000000 wraps to 0x1000. A zero-extended 0x80001000 would land 4 GiB too
   far. */
static inline uint8_t* orv_c_at(uint8_t* rdram, uint64_t address) { return rdram + (uint64_t)(address + 0x80000000u); }
/* The offset is widened as a signed value, so a negative displacement subtracts from the register
   in 64 bits. */
#define ORV_ADDRESS(offset, reg) ((uint64_t)(reg) + (uint64_t)(int64_t)(offset))
#define MEM_W(offset, reg) (*(int32_t*)orv_c_at(rdram, ORV_ADDRESS(offset, reg)))
#define MEM_WU(offset, reg) (*(uint32_t*)orv_c_at(rdram, ORV_ADDRESS(offset, reg)))
/* Words lie in host byte order, so smaller accesses flip the low address bits to find their guest
   position: with 0x11223344 stored at guest address 0 on a little-endian host, guest byte 0 sits
   at host byte 3 (0 ^ 3) and holds 0x11. Halfwords flip by 2 for the same reason. */
#define MEM_H(offset, reg) (*(int16_t*)orv_c_at(rdram, ORV_ADDRESS(offset, reg) ^ 2))
#define MEM_HU(offset, reg) (*(uint16_t*)orv_c_at(rdram, ORV_ADDRESS(offset, reg) ^ 2))
#define MEM_B(offset, reg) (*(int8_t*)orv_c_at(rdram, ORV_ADDRESS(offset, reg) ^ 3))
#define MEM_BU(offset, reg) (*(uint8_t*)orv_c_at(rdram, ORV_ADDRESS(offset, reg) ^ 3))

/* A doubleword is two words, the high one at the lower address. */
static inline uint64_t orv_c_ld(uint8_t* rdram, uint64_t address) {
  /* Two word reads, because one 64-bit read on a little-endian host would swap the halves. */
  return ((uint64_t) * (uint32_t*)orv_c_at(rdram, address) << 32) | *(uint32_t*)orv_c_at(rdram, address + 4);
}
static inline void orv_c_sd(uint8_t* rdram, uint64_t address, uint64_t value) {
  *(uint32_t*)orv_c_at(rdram, address) = (uint32_t)(value >> 32);
  *(uint32_t*)orv_c_at(rdram, address + 4) = (uint32_t)value;
}
/* The operand order differs between these two: LD takes the register first, SD the offset. */
#define LD(reg, offset) orv_c_ld(rdram, ORV_ADDRESS(offset, reg))
#define SD(value, offset, reg) orv_c_sd(rdram, ORV_ADDRESS(offset, reg), (uint64_t)(value))

/* The partial accesses byte by byte, the guest's big-endian byte order. */
static inline uint8_t orv_c_byte(uint8_t* rdram, uint64_t address) { return *orv_c_at(rdram, address ^ 3); }
static inline void orv_c_set_byte(uint8_t* rdram, uint64_t address, uint8_t value) {
  *orv_c_at(rdram, address ^ 3) = value;
}
/* Fills the register's low word from its top byte down, reading from the address up to the end of
   its aligned word. With address & 3 == 1, three bytes go to shifts 24, 16 and 8, and the lowest
   byte of the old value stays. */
static inline gpr orv_c_lwl(uint8_t* rdram, gpr old, uint64_t address) {
  uint32_t value = (uint32_t)old;
  for (uint32_t i = 0; i < 4 - (address & 3); ++i) {
    const uint32_t shift = 24 - 8 * i;
    value = (value & ~(0xFFu << shift)) | ((uint32_t)orv_c_byte(rdram, address + i) << shift);
  }
  /* Bit 31 is replaced on every call, so the result is sign-extended whatever the alignment. */
  return (gpr)(int64_t)(int32_t)value;
}
/* The counterpart of orv_c_lwl: reads from the address down to the start of its aligned word,
   filling from the lowest byte up. */
static inline gpr orv_c_lwr(uint8_t* rdram, gpr old, uint64_t address) {
  uint32_t value = (uint32_t)old;
  const uint32_t k = address & 3;
  for (uint32_t i = 0; i <= k; ++i)
    value = (value & ~(0xFFu << (8 * i))) | ((uint32_t)orv_c_byte(rdram, address - i) << (8 * i));
  /* Only a full four-byte load (k == 3) brings in a new bit 31 and so sign-extends; a shorter one
     keeps the old upper 32 bits. */
  return k == 3 ? (gpr)(int64_t)(int32_t)value : (old & 0xFFFFFFFF00000000ull) | value;
}
/* With orv_c_ldr at address + 7 this covers an unaligned doubleword: for address & 7 == 5, three
   bytes fill the top here, and the other call, at offset 4 of the next doubleword, fills the lower
   five. */
static inline gpr orv_c_ldl(uint8_t* rdram, gpr old, uint64_t address) {
  for (uint32_t i = 0; i < 8 - (address & 7); ++i) {
    const uint32_t shift = 56 - 8 * i;
    old = (old & ~(0xFFull << shift)) | ((uint64_t)orv_c_byte(rdram, address + i) << shift);
  }
  return old;
}
static inline gpr orv_c_ldr(uint8_t* rdram, gpr old, uint64_t address) {
  for (uint32_t i = 0; i <= (address & 7); ++i)
    old = (old & ~(0xFFull << (8 * i))) | ((uint64_t)orv_c_byte(rdram, address - i) << (8 * i));
  return old;
}
/* Stores the top bytes of the value's low word and leaves the memory before the address alone:
   with address & 3 == 2, bits 31-24 go to the address and 23-16 to the next byte. */
static inline void orv_c_swl(uint8_t* rdram, uint64_t address, gpr value) {
  for (uint32_t i = 0; i < 4 - (address & 3); ++i)
    orv_c_set_byte(rdram, address + i, (uint8_t)(value >> (24 - 8 * i)));
}
static inline void orv_c_swr(uint8_t* rdram, uint64_t address, gpr value) {
  for (uint32_t i = 0; i <= (address & 3); ++i)
    orv_c_set_byte(rdram, address - i, (uint8_t)(value >> (8 * i)));
}
static inline void orv_c_sdl(uint8_t* rdram, uint64_t address, gpr value) {
  for (uint32_t i = 0; i < 8 - (address & 7); ++i)
    orv_c_set_byte(rdram, address + i, (uint8_t)(value >> (56 - 8 * i)));
}
/* Walks down from the address to the start of its doubleword, storing the lowest byte first, so
   bytes above the address keep their contents. */
static inline void orv_c_sdr(uint8_t* rdram, uint64_t address, gpr value) {
  for (uint32_t i = 0; i <= (address & 7); ++i)
    orv_c_set_byte(rdram, address - i, (uint8_t)(value >> (8 * i)));
}
/* The loads take register then offset, the stores below offset then register. */
#define do_lwl(rdram, old, reg, offset) orv_c_lwl(rdram, old, ORV_ADDRESS(offset, reg))
#define do_lwr(rdram, old, reg, offset) orv_c_lwr(rdram, old, ORV_ADDRESS(offset, reg))
#define do_ldl(rdram, old, reg, offset) orv_c_ldl(rdram, old, ORV_ADDRESS(offset, reg))
#define do_ldr(rdram, old, reg, offset) orv_c_ldr(rdram, old, ORV_ADDRESS(offset, reg))
#define do_swl(rdram, offset, reg, value) orv_c_swl(rdram, ORV_ADDRESS(offset, reg), value)
#define do_swr(rdram, offset, reg, value) orv_c_swr(rdram, ORV_ADDRESS(offset, reg), value)
#define do_sdl(rdram, offset, reg, value) orv_c_sdl(rdram, ORV_ADDRESS(offset, reg), value)
#define do_sdr(rdram, offset, reg, value) orv_c_sdr(rdram, ORV_ADDRESS(offset, reg), value)

#define S32(x) ((int32_t)(x))
#define U32(x) ((uint32_t)(x))
#define S64(x) ((int64_t)(x))
#define U64(x) ((uint64_t)(x))
#define SIGNED(x) ((int64_t)(x))
/* Adds as unsigned so that overflow wraps instead of being undefined, then sign-extends:
   0x7FFFFFFF + 1 gives 0xFFFFFFFF80000000. */
#define ADD32(a, b) ((gpr)(int64_t)(int32_t)((uint32_t)(a) + (uint32_t)(b)))
#define SUB32(a, b) ((gpr)(int64_t)(int32_t)((uint32_t)(a) - (uint32_t)(b)))
#define MUL_S(a, b) ((a) * (b))
#define MUL_D(a, b) ((a) * (b))
#define DIV_S(a, b) ((a) / (b))
#define DIV_D(a, b) ((a) / (b))

/* The 64-bit parameters let sign-extended 32-bit operands divide without overflow: -2147483648 /
   -1 is 2147483648, which narrows to 0x80000000 in lo, with 0 in hi. A zero divisor gives -1 or 1
   by the dividend's sign, and the dividend as remainder. */
static inline void orv_c_div(int64_t a, int64_t b, uint64_t* lo, uint64_t* hi) {
  if (b == 0) {
    *lo = a >= 0 ? ~0ull : 1;
    *hi = (uint64_t)a;
  } else {
    *lo = (uint64_t)(int64_t)(int32_t)(a / b);
    *hi = (uint64_t)(int64_t)(int32_t)(a % b);
  }
}
/* Even the unsigned quotient and remainder are sign-extended from bit 31: 0xFFFFFFF0 / 1 leaves
   0xFFFFFFFFFFFFFFF0 in lo. */
static inline void orv_c_divu(uint32_t a, uint32_t b, uint64_t* lo, uint64_t* hi) {
  *lo = b == 0 ? ~0ull : (uint64_t)(int64_t)(int32_t)(a / b);
  *hi = (uint64_t)(int64_t)(int32_t)(b == 0 ? a : a % b);
}
/* The divisor -1 has its own branch because INT64_MIN / -1 overflows in C; the unsigned negation
   wraps back to INT64_MIN. */
static inline void orv_c_ddiv(int64_t a, int64_t b, uint64_t* lo, uint64_t* hi) {
  if (b == 0) {
    *lo = a >= 0 ? ~0ull : 1;
    *hi = (uint64_t)a;
  } else if (b == -1) {
    *lo = (uint64_t)0 - (uint64_t)a;
    *hi = 0;
  } else {
    *lo = (uint64_t)(a / b);
    *hi = (uint64_t)(a % b);
  }
}
static inline void orv_c_ddivu(uint64_t a, uint64_t b, uint64_t* lo, uint64_t* hi) {
  *lo = b == 0 ? ~0ull : a / b;
  *hi = b == 0 ? a : a % b;
}
static inline void orv_c_dmult(int64_t a, int64_t b, uint64_t* lo, uint64_t* hi) {
  const __int128 p = (__int128)a * b;
  *lo = (uint64_t)p;
  *hi = (uint64_t)((unsigned __int128)p >> 64);
}
static inline void orv_c_dmultu(uint64_t a, uint64_t b, uint64_t* lo, uint64_t* hi) {
  /* One operand is widened before multiplying; otherwise the product would be cut to 64 bits and
     hi would be 0. */
  const unsigned __int128 p = (unsigned __int128)a * b;
  *lo = (uint64_t)p;
  *hi = (uint64_t)(p >> 64);
}
#define DIV(a, b, lo, hi) orv_c_div(a, b, lo, hi)
#define DIVU(a, b, lo, hi) orv_c_divu(a, b, lo, hi)
#define DDIV(a, b, lo, hi) orv_c_ddiv(a, b, lo, hi)
#define DDIVU(a, b, lo, hi) orv_c_ddivu(a, b, lo, hi)
#define DMULT(a, b, lo, hi) orv_c_dmult(a, b, lo, hi)
#define DMULTU(a, b, lo, hi) orv_c_dmultu(a, b, lo, hi)

/* The W forms take just the low 32 bits of the register, as a signed integer. */
#define CVT_S_W(x) ((float)(int32_t)(x))
#define CVT_D_W(x) ((double)(int32_t)(x))
#define CVT_S_L(x) ((float)(int64_t)(x))
#define CVT_D_L(x) ((double)(int64_t)(x))
#define CVT_D_S(x) ((double)(x))
#define CVT_S_D(x) ((float)(x))
#define CVT_W_S(x) orv_cvt_w_s(x)
#define CVT_W_D(x) orv_cvt_w_d(x)
#define CVT_L_S(x) orv_cvt_l_s(x)
#define CVT_L_D(x) orv_cvt_l_d(x)
#define TRUNC_W_S(x) orv_trunc_w_s(x)
#define TRUNC_W_D(x) orv_trunc_w_d(x)
#define TRUNC_L_S(x) orv_trunc_l_s(x)
#define TRUNC_L_D(x) orv_trunc_l_d(x)
#define ROUND_W_S(x) orv_round_w_s(x)
#define ROUND_W_D(x) orv_round_w_d(x)
#define ROUND_L_S(x) orv_round_l_s(x)
#define ROUND_L_D(x) orv_round_l_d(x)
#define CEIL_W_S(x) orv_ceil_w_s(x)
#define CEIL_W_D(x) orv_ceil_w_d(x)
#define CEIL_L_S(x) orv_ceil_l_s(x)
#define CEIL_L_D(x) orv_ceil_l_d(x)
#define FLOOR_W_S(x) orv_floor_w_s(x)
#define FLOOR_W_D(x) orv_floor_w_d(x)
#define FLOOR_L_S(x) orv_floor_l_s(x)
#define FLOOR_L_D(x) orv_floor_l_d(x)

/* The high half that, with the sign-extended low half added, gives the address. */
static inline uint32_t orv_c_hi16(uint32_t address) { return (address + 0x8000u) >> 16; }
/* For 0x80018000 the high half is 0x8002 and the low half 0x8000, which sign-extends to -0x8000
   and brings the sum back to 0x80018000. The section table must be set before the code runs. */
#define RELOC_HI16(section, offset) orv_c_hi16(orv_c_local_sections[section] + (uint32_t)(offset))
#define RELOC_LO16(section, offset) ((orv_c_local_sections[section] + (uint32_t)(offset)) & 0xFFFF)
#define REF_RELOC_HI16(section, offset) orv_c_hi16(orv_c_base_sections[section] + (uint32_t)(offset))
#define REF_RELOC_LO16(section, offset) ((orv_c_base_sections[section] + (uint32_t)(offset)) & 0xFFFF)

#define LOOKUP_FUNC(vram) orv_test_lookup((int32_t)(vram))
/* These checks expand to nothing, so their arguments are not evaluated. */
#define CHECK_FR(ctx, fpr) ((void)0)
#define NAN_CHECK(value) ((void)0)
#define TRACE_ENTRY()
#define TRACE_RETURN()
#define get_cop1_cs() ((gpr)read_host_rounding_mode())
/* Changes the host's own rounding mode, which outlasts the guest function; the equivalence test
   sets it back to nearest after each run. */
#define set_cop1_cs(value) set_host_rounding_mode((uint32_t)(value))
#define recomp_syscall_handler orv_test_syscall
#define recomp_trigger_event orv_test_event
#define base_event_index orv_c_base_event_index
#define do_break orv_test_break
#define pause_self orv_test_pause
#define switch_error orv_test_switch_error

#endif
#endif

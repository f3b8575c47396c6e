#include "jit_vector.h"

#include <atomic>
#include <cstddef>
#include <optional>

#include "rsp/core.h"
#include "rsp/instruction.h"
#include "rsp/jit.h"

namespace rsp {

namespace {

namespace x86 = platform::codegen::x86;
using namespace isa;

// How each multiply with an inline form is built: the term it adds to (or puts in) the
// accumulator, and what VD takes from the accumulator.
enum class Term { kRounded, kDoubled, kUnsignedHigh, kMixed, kMixedSwapped, kShifted };
enum class Result { kClampHigh, kLow, kMiddle, kClampLow };
struct Multiply {
  uint32_t field;
  Term term;
  bool accumulate;
  Result result;
};
constexpr Multiply kMultiplies[] = {
    {0, Term::kRounded, false, Result::kClampHigh},      // VMULF
    {4, Term::kUnsignedHigh, false, Result::kLow},       // VMUDL
    {5, Term::kMixed, false, Result::kMiddle},           // VMUDM
    {6, Term::kMixedSwapped, false, Result::kLow},       // VMUDN
    {7, Term::kShifted, false, Result::kClampHigh},      // VMUDH
    {8, Term::kDoubled, true, Result::kClampHigh},       // VMACF
    {12, Term::kUnsignedHigh, true, Result::kClampLow},  // VMADL
    {13, Term::kMixed, true, Result::kClampHigh},        // VMADM
    {14, Term::kMixedSwapped, true, Result::kClampLow},  // VMADN
    {15, Term::kShifted, true, Result::kClampHigh},      // VMADH
};
constexpr uint32_t kVadd = 16, kVsub = 17, kVsar = 29, kVand = 40, kVnxor = 45;

// Vector registers: s and the selected t, the accumulator, the term added to it;
// xmm8 to xmm12 are scratch, xmm13 belongs to op(), xmm14 and xmm15 hold the held
// vector registers (HeldVectors).
const x86::Xmm kS = x86::xmm0, kT = x86::xmm1;
const x86::Xmm kAccHi = x86::xmm2, kAccMd = x86::xmm3, kAccLo = x86::xmm4;
const x86::Xmm kTermHi = x86::xmm5, kTermMd = x86::xmm6, kTermLo = x86::xmm7;

// One two-source instruction in its SSE2 form (dst op= src) and its AVX form (dst = x op
// y, no copy first); the AVX forms run where the processor has them, with the same
// results.
struct Op {
  asmjit::InstId sse, avx;
};
constexpr Op kPaddw{x86::Inst::kIdPaddw, x86::Inst::kIdVpaddw};
constexpr Op kPsubw{x86::Inst::kIdPsubw, x86::Inst::kIdVpsubw};
constexpr Op kPaddsw{x86::Inst::kIdPaddsw, x86::Inst::kIdVpaddsw};
constexpr Op kPsubsw{x86::Inst::kIdPsubsw, x86::Inst::kIdVpsubsw};
constexpr Op kPand{x86::Inst::kIdPand, x86::Inst::kIdVpand};
constexpr Op kPandn{x86::Inst::kIdPandn, x86::Inst::kIdVpandn};  // ~x & y
constexpr Op kPor{x86::Inst::kIdPor, x86::Inst::kIdVpor};
constexpr Op kPxor{x86::Inst::kIdPxor, x86::Inst::kIdVpxor};
constexpr Op kPcmpeqw{x86::Inst::kIdPcmpeqw, x86::Inst::kIdVpcmpeqw};
constexpr Op kPmulhw{x86::Inst::kIdPmulhw, x86::Inst::kIdVpmulhw};
constexpr Op kPmullw{x86::Inst::kIdPmullw, x86::Inst::kIdVpmullw};
constexpr Op kPmulhuw{x86::Inst::kIdPmulhuw, x86::Inst::kIdVpmulhuw};
constexpr Op kPunpcklwd{x86::Inst::kIdPunpcklwd, x86::Inst::kIdVpunpcklwd};
constexpr Op kPunpckhwd{x86::Inst::kIdPunpckhwd, x86::Inst::kIdVpunpckhwd};
constexpr Op kPunpcklqdq{x86::Inst::kIdPunpcklqdq, x86::Inst::kIdVpunpcklqdq};
constexpr Op kPunpckhqdq{x86::Inst::kIdPunpckhqdq, x86::Inst::kIdVpunpckhqdq};
constexpr Op kPackssdw{x86::Inst::kIdPackssdw, x86::Inst::kIdVpackssdw};
constexpr Op kPsraw{x86::Inst::kIdPsraw, x86::Inst::kIdVpsraw};
constexpr Op kPsrlw{x86::Inst::kIdPsrlw, x86::Inst::kIdVpsrlw};
constexpr Op kPsllw{x86::Inst::kIdPsllw, x86::Inst::kIdVpsllw};

bool host_has_avx() { return __builtin_cpu_supports("avx"); }
std::atomic<bool> avx_forms{host_has_avx()};
const bool host_has_avx2 = __builtin_cpu_supports("avx2");

const x86::Xmm kX8 = x86::xmm8, kX9 = x86::xmm9, kX10 = x86::xmm10, kX11 = x86::xmm11, kX12 = x86::xmm12;

const x86::Xmm kHeldRegs[2] = {x86::xmm14, x86::xmm15};

class Emit {
 public:
  Emit(x86::Assembler& a, const x86::Gp& state, HeldVectors& held)
      : a(a), state(state), held(held), avx(avx_forms.load(std::memory_order_relaxed)), avx2(avx && host_has_avx2) {}

  // The host register that holds vector register r as well, if any.
  const x86::Xmm* held_reg(uint32_t r) const {
    for (int k = 0; k < 2; ++k) {
      if (held.held[k] == static_cast<int32_t>(r & 31))
        return &kHeldRegs[k];
    }
    return nullptr;
  }
  // The host register that holds vector register r, if any: a held one, or the one
  // the last operation left it in.
  std::optional<x86::Xmm> reg_of(uint32_t r) const {
    if (const x86::Xmm* reg = held_reg(r))
      return *reg;
    if (held.last == static_cast<int32_t>(r & 31))
      return x86::xmm(held.last_reg);
    return std::nullopt;
  }
  // dst = VR[r], from a host register that holds it where there is one.
  void source(const x86::Xmm& dst, uint32_t r) {
    const std::optional<x86::Xmm> reg = reg_of(r);
    reg ? copy(dst, *reg) : load(dst, vr(r));
  }
  // The sources are read: what the scratch registers hold is no longer known.
  void begin() { held.last = -1; }
  // VR[vd] = v, in the state and in its host register where it is held; v is the last
  // operation's register.
  void write_vr(uint32_t vd, const x86::Xmm& v) {
    put(vr(vd), v);
    if (const x86::Xmm* reg = held_reg(vd))
      copy(*reg, v);
    held.last = static_cast<int32_t>(vd & 31);
    held.last_reg = v.id();
  }

  x86::Mem field(size_t offset) const { return x86::xmmword_ptr(state, static_cast<int32_t>(offset)); }
  x86::Mem vr(uint32_t r) const { return field(offsetof(RspCpuState, vr) + 16 * (r & 31)); }
  x86::Mem acc_hi() const { return field(offsetof(RspCpuState, acc_hi)); }
  x86::Mem acc_md() const { return field(offsetof(RspCpuState, acc_md)); }
  x86::Mem acc_lo() const { return field(offsetof(RspCpuState, acc_lo)); }

  // dst = x op y (the SSE2 form copies x to dst first, keeping y aside in xmm13 when
  // it is dst).
  void op(const Op& o, const x86::Xmm& dst, const x86::Xmm& x, const asmjit::Operand_& y) {
    if (avx) {
      a.emit(o.avx, dst, x, y);
      return;
    }
    if (dst != x) {
      if (y.isReg() && y.id() == dst.id()) {
        a.movdqa(x86::xmm13, dst);
        a.movdqa(dst, x);
        a.emit(o.sse, dst, x86::xmm13);
        return;
      }
      a.movdqa(dst, x);
    }
    a.emit(o.sse, dst, y);
  }
  // dst = x shifted by `bits`.
  void shift(const Op& o, const x86::Xmm& dst, const x86::Xmm& x, uint32_t bits) {
    if (avx) {
      a.emit(o.avx, dst, x, asmjit::Imm(bits));
      return;
    }
    if (dst != x)
      a.movdqa(dst, x);
    a.emit(o.sse, dst, asmjit::Imm(bits));
  }
  void load(const x86::Xmm& dst, const x86::Mem& m) { avx ? a.vmovdqu(dst, m) : a.movdqu(dst, m); }
  void put(const x86::Mem& m, const x86::Xmm& v) { avx ? a.vmovdqu(m, v) : a.movdqu(m, v); }
  void copy(const x86::Xmm& dst, const x86::Xmm& v) { avx ? a.vmovdqa(dst, v) : a.movdqa(dst, v); }
  void ones(const x86::Xmm& dst) { op(kPcmpeqw, dst, dst, dst); }
  void zero(const x86::Xmm& dst) { op(kPxor, dst, dst, dst); }
  void shuffle_low(const x86::Xmm& dst, const x86::Xmm& x, uint32_t k) {
    avx ? a.vpshuflw(dst, x, k) : a.pshuflw(dst, x, k);
  }
  void shuffle_high(const x86::Xmm& dst, const x86::Xmm& x, uint32_t k) {
    avx ? a.vpshufhw(dst, x, k) : a.pshufhw(dst, x, k);
  }

  // dst = VR[vt] with lane i the element selector e picks.
  void select(const x86::Xmm& dst, uint32_t vt, uint32_t e) {
    e &= 15;
    const std::optional<x86::Xmm> reg = reg_of(vt);
    if (e == 8 && avx2 && reg) {
      a.vpbroadcastw(dst, *reg);
      return;
    }
    if (e >= 8 && avx2) {
      a.vpbroadcastw(
          dst, x86::word_ptr(state, static_cast<int32_t>(offsetof(RspCpuState, vr) + 16 * (vt & 31) + 2 * (e - 8))));
      return;
    }
    source(dst, vt);
    if (e < 2)
      return;
    if (e < 8) {
      const uint32_t k = e == 2 ? 0xA0 : e == 3 ? 0xF5 : (e - 4) * 0x55;
      shuffle_low(dst, dst, k);
      shuffle_high(dst, dst, k);
    } else if (e < 12) {
      shuffle_low(dst, dst, (e - 8) * 0x55);
      op(kPunpcklqdq, dst, dst, dst);
    } else {
      shuffle_high(dst, dst, (e - 12) * 0x55);
      op(kPunpckhqdq, dst, dst, dst);
    }
  }

  // dst = the lane mask of the carry out of the 16-bit sum `sum` = x + y; dst is none
  // of the others, u and v are scratch.
  void carry(const x86::Xmm& dst, const x86::Xmm& x, const x86::Xmm& y, const x86::Xmm& sum, const x86::Xmm& u,
             const x86::Xmm& v) {
    op(kPand, dst, x, y);
    op(kPor, u, x, y);
    op(kPandn, v, sum, u);  // ~sum & (x | y)
    op(kPor, dst, dst, v);
    shift(kPsraw, dst, dst, 15);
  }

  // The accumulator += the term, 48 bits per lane, wrapping. The low term is not needed
  // after the low carry, so it is scratch for the middle one.
  void accumulate() {
    op(kPaddw, kX8, kAccLo, kTermLo);
    carry(kX9, kAccLo, kTermLo, kX8, kX10, kX11);
    op(kPaddw, kX10, kAccMd, kTermMd);
    carry(kX11, kAccMd, kTermMd, kX10, kX12, kTermLo);
    // The low carry also carries out of a middle of 0xFFFF.
    ones(kX12);
    op(kPcmpeqw, kX12, kX12, kX10);
    op(kPand, kX12, kX12, kX9);
    op(kPor, kX11, kX11, kX12);
    copy(kAccLo, kX8);
    op(kPsubw, kAccMd, kX10, kX9);
    op(kPaddw, kAccHi, kAccHi, kTermHi);
    op(kPsubw, kAccHi, kAccHi, kX11);
  }

  // The term of a multiply of kS and kT.
  void term(Term kind) {
    op(kPmulhw, kX8, kS, kT);  // high half of the signed product
    op(kPmullw, kX9, kS, kT);  // low half
    switch (kind) {
      case Term::kRounded:  // the doubled product; rounded() adds 0x8000
      case Term::kDoubled:
        shift(kPsraw, kTermHi, kX8, 15);
        shift(kPsllw, kTermMd, kX8, 1);
        shift(kPsrlw, kX10, kX9, 15);
        op(kPor, kTermMd, kTermMd, kX10);
        shift(kPsllw, kTermLo, kX9, 1);
        break;
      case Term::kUnsignedHigh:
        zero(kTermHi);
        zero(kTermMd);
        op(kPmulhuw, kTermLo, kS, kT);
        break;
      case Term::kMixed:
      case Term::kMixedSwapped: {
        // The unsigned operand's sign bit adds the other operand to the high half.
        const x86::Xmm& unsigned_side = kind == Term::kMixed ? kT : kS;
        const x86::Xmm& signed_side = kind == Term::kMixed ? kS : kT;
        shift(kPsraw, kX10, unsigned_side, 15);
        op(kPand, kX10, kX10, signed_side);
        op(kPaddw, kTermMd, kX8, kX10);
        shift(kPsraw, kTermHi, kTermMd, 15);
        copy(kTermLo, kX9);
        break;
      }
      case Term::kShifted:
        copy(kTermHi, kX8);
        copy(kTermMd, kX9);
        zero(kTermLo);
        break;
    }
  }

  // VD's value from the accumulator, into xmm8.
  void result(Result kind) {
    switch (kind) {
      case Result::kClampHigh:
        op(kPunpcklwd, kX8, kAccMd, kAccHi);
        op(kPunpckhwd, kX9, kAccMd, kAccHi);
        op(kPackssdw, kX8, kX8, kX9);
        break;
      case Result::kLow:
        copy(kX8, kAccLo);
        break;
      case Result::kMiddle:
        copy(kX8, kAccMd);
        break;
      case Result::kClampLow:
        // ACC_LO where ACC >> 16 fits in 16 signed bits, else 0 (negative) or 0xFFFF.
        shift(kPsraw, kX8, kAccMd, 15);
        op(kPcmpeqw, kX8, kX8, kAccHi);  // fits
        shift(kPsraw, kX9, kAccHi, 15);
        ones(kX10);
        op(kPxor, kX9, kX9, kX10);  // the saturated value
        op(kPand, kX10, kX8, kAccLo);
        op(kPandn, kX8, kX8, kX9);
        op(kPor, kX8, kX8, kX10);
        break;
    }
  }

  // Stores the accumulator parts that the next word does not write.
  void store_accumulator() {
    if ((dead & 4) == 0)
      put(acc_hi(), kAccHi);
    if ((dead & 2) == 0)
      put(acc_md(), kAccMd);
    if ((dead & kAccLoPart) == 0)
      put(acc_lo(), kAccLo);
  }
  void store_acc_lo(const x86::Xmm& v) {
    if ((dead & kAccLoPart) == 0)
      put(acc_lo(), v);
  }

  // VMULF: ACC = 2P + 0x8000 without a general 48-bit add: the rounding carries out of
  // the low part where bit 14 of P's low half is set.
  void rounded(uint32_t vd) {
    if (avx) {
      rounded_high(vd);
      return;
    }
    term(Term::kDoubled);
    shift(kPsraw, kX10, kTermLo, 15);  // the carry
    ones(kX11);
    shift(kPsllw, kX11, kX11, 15);  // 0x8000
    op(kPxor, kAccLo, kTermLo, kX11);
    ones(kX11);
    op(kPcmpeqw, kX11, kX11, kTermMd);  // a middle of 0xFFFF passes the carry on
    op(kPand, kX11, kX11, kX10);
    op(kPsubw, kAccMd, kTermMd, kX10);
    op(kPsubw, kAccHi, kTermHi, kX11);
    store_accumulator();
    result(Result::kClampHigh);
    write_vr(vd, kX8);
  }

  // The same with the rounding multiply of the AVX forms: its high half (P + 0x4000) >>
  // 15 is ACC_MD, wrapping to 0x8000 only for -32768 x -32768, the one lane (s = t and
  // ACC_MD = 0x8000) whose ACC_HI is 0 and whose VD is 0x7FFF.
  void rounded_high(uint32_t vd) {
    a.vpmulhrsw(kAccMd, kS, kT);
    op(kPmullw, kX9, kS, kT);
    shift(kPsllw, kX9, kX9, 1);
    ones(kX11);
    shift(kPsllw, kX11, kX11, 15);  // 0x8000
    op(kPxor, kAccLo, kX9, kX11);
    op(kPcmpeqw, kX10, kAccMd, kX11);
    op(kPcmpeqw, kX11, kS, kT);
    op(kPand, kX10, kX10, kX11);  // the overflowing lanes
    shift(kPsraw, kAccHi, kAccMd, 15);
    op(kPandn, kAccHi, kX10, kAccHi);
    store_accumulator();
    op(kPxor, kX8, kAccMd, kX10);
    write_vr(vd, kX8);
  }

  void multiply(const Multiply& m, uint32_t vd) {
    if (m.term == Term::kRounded) {
      rounded(vd);
      return;
    }
    term(m.term);
    if (m.accumulate) {
      load(kAccHi, acc_hi());
      load(kAccMd, acc_md());
      load(kAccLo, acc_lo());
      accumulate();
    } else {
      copy(kAccHi, kTermHi);
      copy(kAccMd, kTermMd);
      copy(kAccLo, kTermLo);
    }
    store_accumulator();
    result(m.result);
    write_vr(vd, kX8);
  }

  // VADD, VSUB: ACC_LO = s +- t +- carry wrapping, VD = clamp16(s +- t +- carry). The
  // saturating s +- t equals the wrapping one unless it saturated; where it did not, a
  // saturating step of the carry gives the clamped whole, and where it did, the carry
  // cannot move the result (a sum at 32767 or above stays there, one below -32768 stays
  // at -32768), so only the lanes that did not saturate take the carry.
  void add_sub(bool add, uint32_t vd) {
    const x86::Xmm c = kX8, wrapped = kX9, saturated = kX10, takes = kX11;
    load(c, field(offsetof(RspCpuState, vco_carry)));
    shift(kPsrlw, c, c, 15);  // 0 or 1
    op(add ? kPaddw : kPsubw, wrapped, kS, kT);
    op(add ? kPaddsw : kPsubsw, saturated, kS, kT);
    op(kPcmpeqw, takes, saturated, wrapped);
    op(kPand, takes, takes, c);
    op(add ? kPaddsw : kPsubsw, saturated, saturated, takes);
    op(add ? kPaddw : kPsubw, wrapped, wrapped, c);  // ACC_LO
    store_acc_lo(wrapped);
    zero(c);
    put(field(offsetof(RspCpuState, vco_carry)), c);
    put(field(offsetof(RspCpuState, vco_ne)), c);
    write_vr(vd, saturated);
  }

  // VAND to VNXOR: ACC_LO = VD = the lanes' logic.
  void logic(uint32_t f, uint32_t vd) {
    static constexpr const Op* kLogic[3] = {&kPand, &kPor, &kPxor};
    op(*kLogic[(f - kVand) / 2], kX8, kS, kT);
    if ((f - kVand) % 2 == 1) {
      ones(kX9);
      op(kPxor, kX8, kX8, kX9);
    }
    store_acc_lo(kX8);
    write_vr(vd, kX8);
  }

  // VSAR: VD = one part of the accumulator (e 8 to 10), else 0.
  void sar(uint32_t vd, uint32_t e) {
    begin();
    if (e >= 8 && e <= 10) {
      load(kX8, e == 8 ? acc_hi() : e == 9 ? acc_md() : acc_lo());
    } else {
      zero(kX8);
    }
    write_vr(vd, kX8);
  }

  // A quad access of one line: a DMEM line holds elements 2m and 2m + 1 as the high and
  // low halves of its word m.
  void line(bool to_register, uint32_t vt, const x86::Mem& at) {
    to_register ? load(kX8, at) : source(kX8, vt);
    begin();
    shuffle_low(kX8, kX8, 0xB1);
    shuffle_high(kX8, kX8, 0xB1);
    to_register ? write_vr(vt, kX8) : put(at, kX8);
  }

  x86::Assembler& a;
  x86::Gp state;
  HeldVectors& held;
  uint32_t dead = 0;  // accumulator parts not stored
  bool avx;
  bool avx2;  // with the broadcast from memory
};

const Multiply* multiply_of(uint32_t field) {
  for (const Multiply& m : kMultiplies) {
    if (m.field == field)
      return &m;
  }
  return nullptr;
}

}  // namespace

bool VectorEmitter::has_inline_form(uint32_t w) {
  const uint32_t f = funct(w);
  return multiply_of(f) != nullptr || f == kVadd || f == kVsub || f == kVsar || (f >= kVand && f <= kVnxor);
}

uint32_t VectorEmitter::overwritten_parts(uint32_t w) {
  const uint32_t f = funct(w);
  const Multiply* m = multiply_of(f);
  if (m != nullptr)
    return m->accumulate ? 0 : kAccAllParts;
  return f == kVadd || f == kVsub || (f >= kVand && f <= kVnxor) ? kAccLoPart : 0;
}

bool VectorEmitter::operation(uint32_t w, uint32_t dead) {
  const uint32_t f = funct(w), vd = sa(w), vs = rd(w), vt = rt(w), e = vsel(w);
  Emit emit(a_, state_, held_);
  emit.dead = dead;
  const Multiply* m = multiply_of(f);
  if (f == kVsar) {
    emit.sar(vd, e);
    return true;
  }
  if (m == nullptr && f != kVadd && f != kVsub && (f < kVand || f > kVnxor))
    return false;
  emit.source(kS, vs);
  emit.select(kT, vt, e);
  emit.begin();
  if (m != nullptr) {
    emit.multiply(*m, vd);
  } else if (f == kVadd || f == kVsub) {
    emit.add_sub(f == kVadd, vd);
  } else {
    emit.logic(f, vd);
  }
  return true;
}

void rsp_use_avx_vector_forms(bool use) { avx_forms = use && host_has_avx(); }

bool VectorEmitter::has_quad_form(uint32_t w) { return rd(w) == 4 && element(w) == 0; }

void VectorEmitter::quad(uint32_t w, const Gp& address) {
  Emit(a_, state_, held_).line(op(w) == kLwc2, rt(w), x86::xmmword_ptr(dmem_, address.r64()));
}

void VectorEmitter::reload() {
  Emit emit(a_, state_, held_);
  for (int k = 0; k < 2; ++k) {
    if (held_.held[k] >= 0)
      emit.load(kHeldRegs[k], emit.vr(static_cast<uint32_t>(held_.held[k])));
  }
  if (held_.last >= 0)
    emit.load(x86::xmm(held_.last_reg), emit.vr(static_cast<uint32_t>(held_.last)));
}

void VectorEmitter::arrange(const HeldVectors& at) {
  Emit emit(a_, state_, held_);
  for (int k = 0; k < 2; ++k) {
    if (at.held[k] >= 0 && at.held[k] != held_.held[k])
      emit.load(kHeldRegs[k], emit.vr(static_cast<uint32_t>(at.held[k])));
  }
  held_ = at;
  held_.last = -1;
}

}  // namespace rsp

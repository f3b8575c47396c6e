/*
 * Carries out RSP vector instructions on an RspCpuState, for the most part as SSE2 operations over
 * eight 16-bit lanes. An eight-lane operation takes s and the element-selected t, updates
 * accumulator and flag lanes in the state, and returns the value a wrapper stores in VD. kForms
 * lists the operations by function field, and the exported tables are unpacked from it at compile
 * time. Accumulator, flags and divide latches persist between calls, so paired instructions (carry
 * then add, high clip then low clip, high divide then low divide) depend on running in program
 * order.
 */
#include "rsp/vector_unit.h"

#include <emmintrin.h>

#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "rsp/memory_image.h"

namespace rsp {

namespace {

using Lanes = uint16_t[8];

int16_t s16(uint32_t value) { return static_cast<int16_t>(value); }
void clear(uint16_t* mask) { std::memset(mask, 0, 16); }
uint16_t lane_mask(bool value) { return value ? 0xFFFF : 0; }

// --- Eight lanes at a time (SSE2, the baseline of x86-64). A lane mask is 0xFFFF or 0.

using V = __m128i;

// The unaligned load and store let lane arrays sit at any address, including the flag, accumulator
// and register arrays in the state.
V load(const uint16_t* lanes) { return _mm_loadu_si128(reinterpret_cast<const V*>(lanes)); }
void store(uint16_t* lanes, V value) { _mm_storeu_si128(reinterpret_cast<V*>(lanes), value); }
V zero() { return _mm_setzero_si128(); }
V ones() { return _mm_set1_epi32(-1); }
V sign_mask(V v) { return _mm_srai_epi16(v, 15); }
V not_(V v) { return _mm_xor_si128(v, ones()); }
// The choice is made bit by bit, so mask lanes must be all ones or all zeros; a partly set lane
// would blend bits of both inputs.
V pick(V mask, V if_set, V if_clear) {
  return _mm_or_si128(_mm_and_si128(mask, if_set), _mm_andnot_si128(mask, if_clear));
}
// Unsigned a < b, lane by lane.
V below(V a, V b) {
  // SSE2 compares 16-bit lanes as signed, so flipping the top bit maps unsigned order onto signed
  // order: 0x0001 and 0x8000 become -32767 and 0, and the first still compares below the second.
  const V bias = _mm_set1_epi16(static_cast<int16_t>(0x8000));
  return _mm_cmplt_epi16(_mm_xor_si128(a, bias), _mm_xor_si128(b, bias));
}
// The carry out of the unsigned 16-bit sum a + b = sum.
V carry_of(V a, V b, V sum) {
  // Bit 15 carries out when both inputs have it set, or when one has it and the sum lost it. For
  // 0xFFFF + 0x0001 = 0x0000 the second case applies and the lane becomes 0xFFFF.
  return sign_mask(_mm_or_si128(_mm_and_si128(a, b), _mm_andnot_si128(sum, _mm_or_si128(a, b))));
}
// The 32-bit values high:low of each lane, saturated to 16 signed bits.
V clamp_pairs(V high, V low) { return _mm_packs_epi32(_mm_unpacklo_epi16(low, high), _mm_unpackhi_epi16(low, high)); }

// clamp16((high:low) >> 1) AND 0xFFF0, of 32-bit values high:low.
V quantised(V high, V low) {
  // Bit 0 of the high half moves into bit 15 of the low half, and the high half is shifted
  // arithmetically to keep the sign. For 0x0001:0x0000 the halved value is 32768, which saturates
  // to 0x7FFF and is masked to 0x7FF0.
  const V shifted_low = _mm_or_si128(_mm_srli_epi16(low, 1), _mm_slli_epi16(high, 15));
  return _mm_and_si128(clamp_pairs(_mm_srai_epi16(high, 1), shifted_low), _mm_set1_epi16(static_cast<int16_t>(0xFFF0)));
}

// Lane i is element i of the register selected by e (rsp_select_elements).
template <uint32_t E>
V select(V v) {
  // Element fields 0 and 1 both leave the register as it is.
  if constexpr (E < 2) {
    return v;
  } else if constexpr (E == 2) {
    // 0xA0 takes lanes 0, 0, 2, 2 of a half, so the result is 0, 0, 2, 2, 4, 4, 6, 6. The 0xF5 of
    // the next case does the same with the odd lanes.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xA0), 0xA0);
  } else if constexpr (E == 3) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xF5), 0xF5);
  } else if constexpr (E < 8) {
    // Multiplying by 0x55 repeats a two-bit lane index in the four shuffle fields. E = 6 gives
    // 0xAA, which yields lanes 2, 2, 2, 2, 6, 6, 6, 6.
    constexpr int k = static_cast<int>(E - 4) * 0x55;
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, k), k);
  } else if constexpr (E < 12) {
    // One lane is first spread over its own half, then that half is copied to both. E = 9 fills
    // the result with lane 1; the last case does the same for lanes 4 to 7 from the high half.
    const V half = _mm_shufflelo_epi16(v, static_cast<int>(E - 8) * 0x55);
    return _mm_unpacklo_epi64(half, half);
  } else {
    const V half = _mm_shufflehi_epi16(v, static_cast<int>(E - 12) * 0x55);
    return _mm_unpackhi_epi64(half, half);
  }
}
V select(V v, uint32_t e) {
  // The shuffle intrinsics need their control value at compile time, so a runtime e has to branch
  // to one of sixteen instantiations.
  switch (e & 15) {
#define VELT_SELECT_CASE(n) \
  case n:                   \
    return select<n>(v);
    VELT_SELECT_CASE(0)
    VELT_SELECT_CASE(1)
    VELT_SELECT_CASE(2)
    VELT_SELECT_CASE(3)
    VELT_SELECT_CASE(4)
    VELT_SELECT_CASE(5)
    VELT_SELECT_CASE(6)
    VELT_SELECT_CASE(7)
    VELT_SELECT_CASE(8)
    VELT_SELECT_CASE(9)
    VELT_SELECT_CASE(10)
    VELT_SELECT_CASE(11)
    VELT_SELECT_CASE(12)
    VELT_SELECT_CASE(13)
    VELT_SELECT_CASE(14)
    VELT_SELECT_CASE(15)
#undef VELT_SELECT_CASE
  }
  return v;
}

// The 48-bit accumulator as three 8-lane vectors.
struct Acc {
  // hi holds bits 47 to 32, md bits 31 to 16 and lo bits 15 to 0 of each lane's accumulator.
  V hi, md, lo;
  static Acc of(const RspCpuState& st) { return {load(st.acc_hi), load(st.acc_md), load(st.acc_lo)}; }
  void put(RspCpuState& st) const {
    store(st.acc_hi, hi);
    store(st.acc_md, md);
    store(st.acc_lo, lo);
  }
  // Adds the 48-bit value high:middle:low, wrapping.
  void add(V high, V middle, V low) {
    const V l = _mm_add_epi16(lo, low);
    const V c1 = carry_of(lo, low, l);
    const V m = _mm_add_epi16(md, middle);
    // The carry from the low part can itself ripple out of the middle, but only when the middle
    // sum is 0xFFFF. That has to be tested on m before the carry is added to it.
    const V c2 = _mm_or_si128(carry_of(md, middle, m), _mm_and_si128(c1, _mm_cmpeq_epi16(m, ones())));
    lo = l;
    // Carry masks are 0xFFFF, which is -1, so subtracting one adds 1 to the lane.
    md = _mm_sub_epi16(m, c1);
    hi = _mm_sub_epi16(_mm_add_epi16(hi, high), c2);
  }
  // ACC >> 16 saturated to 16 signed bits.
  V clamp_high() const { return clamp_pairs(hi, md); }
  // ACC_LO when ACC >> 16 fits in 16 signed bits, else 0 (negative) or 0xFFFF.
  V clamp_low() const { return pick(_mm_cmpeq_epi16(hi, sign_mask(md)), lo, not_(sign_mask(hi))); }
};

// A 32-bit product of two lanes as its high and low halves.
struct Product {
  V hi, lo;
};
Product signed_product(V s, V t) { return {_mm_mulhi_epi16(s, t), _mm_mullo_epi16(s, t)}; }
// Signed s times unsigned u.
Product mixed_product(V s, V u) {
  // The signed multiply reads u as u - 65536 when its top bit is set, which makes the high half
  // too small by s; adding s back in those lanes corrects it. The low half is the same for either
  // reading.
  return {_mm_add_epi16(_mm_mulhi_epi16(s, u), _mm_and_si128(sign_mask(u), s)), _mm_mullo_epi16(s, u)};
}
// The 48-bit accumulator terms of a product (sign-extended), of 2P and of P << 16.
Acc widened(Product p) { return {sign_mask(p.hi), p.hi, p.lo}; }
Acc doubled(Product p) {
  // The sign is taken before the shift, since doubling can overflow 32 bits: -32768 * -32768
  // doubled is 0x80000000, which must stay positive as 0x0000:0x8000:0x0000 and then clamps to
  // 0x7FFF.
  return {sign_mask(p.hi), _mm_or_si128(_mm_slli_epi16(p.hi, 1), _mm_srli_epi16(p.lo, 15)), _mm_slli_epi16(p.lo, 1)};
}
Acc shifted(Product p) { return {p.hi, p.lo, zero()}; }
Acc unsigned_high(V s, V t) { return {zero(), zero(), _mm_mulhi_epu16(s, t)}; }

// An eight-lane operation: s, the selected t and the state; it writes the accumulator
// and the flags, and returns VD.
using LaneOp = V (*)(RspCpuState& st, V s, V t);

// Multiplies: the accumulator's new value, then VD from it.
enum class Result { kClampHigh, kMulu, kLow, kMiddle, kMacu, kClampLow };
template <Result kResult>
V result_of(const Acc& acc) {
  if constexpr (kResult == Result::kClampHigh) {
    return acc.clamp_high();
  } else if constexpr (kResult == Result::kMulu) {
    // Negative accumulators give 0 and those with ACC >> 16 above 0x7FFF give 0xFFFF; the rest
    // pass ACC_MD through. OR-ing the all-ones mask into md performs the upper saturation.
    const V negative = sign_mask(acc.hi);
    const V over = _mm_or_si128(_mm_cmpgt_epi16(acc.hi, zero()), _mm_andnot_si128(negative, sign_mask(acc.md)));
    return _mm_andnot_si128(negative, _mm_or_si128(acc.md, over));
  } else if constexpr (kResult == Result::kLow) {
    return acc.lo;
  } else if constexpr (kResult == Result::kMiddle) {
    return acc.md;
  } else if constexpr (kResult == Result::kMacu) {
    // Filling the lane from the sign of md covers 0x8000 to 0xFFFF, and hi > 0 covers larger
    // values. The sign of hi is applied last, so a negative accumulator still ends as 0 although
    // its md may have bit 15 set.
    const V saturated = _mm_or_si128(_mm_or_si128(acc.md, sign_mask(acc.md)), _mm_cmpgt_epi16(acc.hi, zero()));
    return _mm_andnot_si128(sign_mask(acc.hi), saturated);
  } else {
    return acc.clamp_low();
  }
}
enum class Term { kMulf, kUnsignedHigh, kMixed, kMixedSwapped, kShifted, kDoubled };
template <Term kTerm>
Acc term_of(V s, V t) {
  if constexpr (kTerm == Term::kMulf) {
    Acc acc = doubled(signed_product(s, t));
    // Adds half of an ACC_MD unit, so the middle part read afterwards is rounded rather than cut.
    // The carry has to go through add() to reach md and hi.
    acc.add(zero(), zero(), _mm_set1_epi16(static_cast<int16_t>(0x8000)));
    return acc;
  } else if constexpr (kTerm == Term::kUnsignedHigh) {
    return unsigned_high(s, t);
  } else if constexpr (kTerm == Term::kMixed) {
    return widened(mixed_product(s, t));
  } else if constexpr (kTerm == Term::kMixedSwapped) {
    return widened(mixed_product(t, s));
  } else if constexpr (kTerm == Term::kShifted) {
    return shifted(signed_product(s, t));
  } else {
    return doubled(signed_product(s, t));
  }
}
// kAccumulate: ACC += term; otherwise ACC = term.
template <Term kTerm, bool kAccumulate, Result kResult>
V multiply(RspCpuState& st, V s, V t) {
  const Acc term = term_of<kTerm>(s, t);
  Acc acc = term;
  if constexpr (kAccumulate) {
    // The old accumulator is read from the state, so the result depends on whatever operation last
    // wrote it. VD is then derived from the new total, not from the term.
    acc = Acc::of(st);
    acc.add(term.hi, term.md, term.lo);
  }
  acc.put(st);
  return result_of<kResult>(acc);
}

void clear_vco(RspCpuState& st) {
  store(st.vco_carry, zero());
  store(st.vco_ne, zero());
}

// s + t + carry (kSign 1) or s - t - carry (kSign -1): ACC_LO wraps, VD saturates.
template <int kSign>
V vadd_sub(RspCpuState& st, V s, V t) {
  // Turns the 0xFFFF mask into the number 1. It must be read before clear_vco below, which
  // consumes the carry. After a vaddc of 0xFFFF + 1, for example, adding the upper halves 0 + 0
  // here gives 1.
  const V carry = _mm_srli_epi16(load(st.vco_carry), 15);
  auto widen = [](V v, bool high) {
    return high ? _mm_unpackhi_epi16(v, sign_mask(v)) : _mm_unpacklo_epi16(v, sign_mask(v));
  };
  V sum[2];
  for (int half = 0; half < 2; ++half) {
    // The sum is formed in 32 bits and saturated once at the end. Saturating step by step would go
    // wrong: -32768 + -1 + 1 would give -32767 instead of -32768.
    const V s32 = widen(s, half), t32 = widen(t, half), c32 = widen(carry, half);
    sum[half] = kSign > 0 ? _mm_add_epi32(_mm_add_epi32(s32, t32), c32) : _mm_sub_epi32(_mm_sub_epi32(s32, t32), c32);
  }
  const V wrapped = kSign > 0 ? _mm_add_epi16(_mm_add_epi16(s, t), carry) : _mm_sub_epi16(_mm_sub_epi16(s, t), carry);
  store(st.acc_lo, wrapped);
  clear_vco(st);
  return _mm_packs_epi32(sum[0], sum[1]);
}

V vabs(RspCpuState& st, V s, V t) {
  const V negative = _mm_cmplt_epi16(s, zero());
  const V keep = not_(_mm_cmpeq_epi16(s, zero()));
  // Negation wraps for ACC_LO but saturates for VD. With s negative and t = -32768 the accumulator
  // gets 0x8000 and the register 0x7FFF; lanes where s is 0 give 0 in both.
  store(st.acc_lo, _mm_and_si128(keep, pick(negative, _mm_sub_epi16(zero(), t), t)));
  return _mm_and_si128(keep, pick(negative, _mm_subs_epi16(zero(), t), t));
}

V vaddc(RspCpuState& st, V s, V t) {
  const V sum = _mm_add_epi16(s, t);
  // Leaves the carry for a following vadd_sub on the upper halves. The not-equal lanes are cleared
  // because vselect and vcl read them together with the carry.
  store(st.vco_carry, carry_of(s, t, sum));
  store(st.vco_ne, zero());
  store(st.acc_lo, sum);
  return sum;
}

V vsubc(RspCpuState& st, V s, V t) {
  const V difference = _mm_sub_epi16(s, t);
  // Records both "differs" and "borrowed", so that a vselect on the upper halves can finish a
  // 32-bit compare. A borrow implies a difference here.
  store(st.vco_ne, not_(_mm_cmpeq_epi16(s, t)));
  store(st.vco_carry, below(s, t));
  store(st.acc_lo, difference);
  return difference;
}

// Selects: the compare chooses s; it goes to the VCC compare lanes.
enum class Compare { kLt, kEq, kNe, kGe };
template <Compare kCompare>
V vselect(RspCpuState& st, V s, V t) {
  const V ne = load(st.vco_ne);
  const V equal = _mm_cmpeq_epi16(s, t);
  // After vsubc on the low halves this mask means "low s is below low t". Where the upper halves
  // are equal it therefore settles the order: less-than accepts the lane and greater-or-equal
  // rejects it, which keeps those two exact complements.
  const V both = _mm_and_si128(load(st.vco_carry), ne);
  V compare;
  if constexpr (kCompare == Compare::kLt) {
    compare = _mm_or_si128(_mm_cmplt_epi16(s, t), _mm_and_si128(equal, both));
  } else if constexpr (kCompare == Compare::kEq) {
    compare = _mm_andnot_si128(ne, equal);
  } else if constexpr (kCompare == Compare::kNe) {
    compare = _mm_or_si128(not_(equal), ne);
  } else {
    compare = _mm_or_si128(_mm_cmpgt_epi16(s, t), _mm_andnot_si128(both, equal));
  }
  const V result = pick(compare, s, t);
  store(st.vcc_compare, compare);
  store(st.vcc_clip, zero());
  clear_vco(st);
  store(st.acc_lo, result);
  return result;
}

V vmrg(RspCpuState& st, V s, V t) {
  // The compare lanes of VCC are read and left unchanged, so several merges can share one compare.
  // VCO is cleared all the same.
  const V result = pick(load(st.vcc_compare), s, t);
  clear_vco(st);
  store(st.acc_lo, result);
  return result;
}

// Clips. Where the signs differ, s + t is exact in 16 bits; where they agree, s - t is.
V vch(RspCpuState& st, V s, V t) {
  // Marks lanes whose signs differ. These are tested against -t through the sum, the others
  // against t by comparison, which avoids overflow in either case.
  const V sign = sign_mask(_mm_xor_si128(s, t));
  const V sum = _mm_add_epi16(s, t);
  const V t_negative = sign_mask(t);
  const V sum_minus_one = _mm_cmpeq_epi16(sum, ones());
  const V ge = pick(sign, t_negative, not_(_mm_cmplt_epi16(s, t)));
  // Where signs differ, s + t <= 0 means s has reached -t. With s = -5 and t = 3 the sum is -2 and
  // the result is -3; with s = 5 and t = 3 the signs agree and ge selects 3.
  const V le = pick(sign, _mm_cmplt_epi16(sum, _mm_set1_epi16(1)), t_negative);
  // Tells vcl whether the upper halves already decide the clip. Sums of 0 and -1 stay open, since
  // the low halves can still move the full 32-bit sum across zero.
  const V ne = pick(sign, not_(_mm_or_si128(sum_minus_one, _mm_cmpeq_epi16(sum, zero()))), not_(_mm_cmpeq_epi16(s, t)));
  const V result = pick(sign, pick(le, _mm_sub_epi16(zero(), t), s), pick(ge, t, s));
  store(st.vcc_clip, ge);
  store(st.vcc_compare, le);
  store(st.vco_carry, sign);
  store(st.vco_ne, ne);
  // Records the sum of exactly -1 separately, because vcl applies a different limit to the low
  // halves in that case.
  store(st.vce, _mm_and_si128(sign, sum_minus_one));
  store(st.acc_lo, result);
  return result;
}

V vcr(RspCpuState& st, V s, V t) {
  const V sign = sign_mask(_mm_xor_si128(s, t));
  const V t_negative = sign_mask(t);
  const V ge = pick(sign, t_negative, not_(_mm_cmplt_epi16(s, t)));
  // The limit is the one's complement of t, so the test is a strict s + t < 0. With s = -5 and t =
  // 3 the lane becomes ~3 = -4, while s = -3 gives a sum of 0 and is kept.
  const V le = pick(sign, sign_mask(_mm_add_epi16(s, t)), t_negative);
  const V result = pick(sign, pick(le, not_(t), s), pick(ge, t, s));
  store(st.vcc_clip, ge);
  store(st.vcc_compare, le);
  // Unlike vch this clip leaves nothing for a low-half step: VCO and VCE are both cleared.
  clear_vco(st);
  store(st.vce, zero());
  store(st.acc_lo, result);
  return result;
}

// s and t unsigned, with the old flags.
V vcl(RspCpuState& st, V s, V t) {
  // These are the sign and not-equal lanes that vch stored for the upper halves. They have to be
  // loaded before clear_vco resets them.
  const V carry = load(st.vco_carry), ne = load(st.vco_ne);
  const V sum = _mm_add_epi16(s, t);
  const V carry_out = carry_of(s, t, sum);
  const V sum_zero = _mm_cmpeq_epi16(sum, zero());
  // s + t <= 0x10000 with VCE set, s + t = 0 without.
  const V low_compare =
      pick(load(st.vce), _mm_or_si128(not_(carry_out), sum_zero), _mm_andnot_si128(carry_out, sum_zero));
  // New compare lanes are computed only where signs differed and the upper halves were undecided;
  // other lanes keep the earlier result. An upper sum of -1 allows a low sum up to 0x10000 for a
  // total of at most zero, while an upper sum of 0 requires a low sum of 0.
  const V compare = pick(_mm_andnot_si128(ne, carry), low_compare, load(st.vcc_compare));
  // The clip lanes are recomputed where neither flag is set, that is where signs agreed and the
  // upper halves were equal. There the unsigned order of the low halves decides.
  const V clip = pick(_mm_andnot_si128(_mm_or_si128(carry, ne), ones()), not_(below(s, t)), load(st.vcc_clip));
  // In the sign-differs lanes this negates just the low half of t; the lane's old carry flag, not
  // the new sum, picks which bound applies.
  const V result = pick(carry, pick(compare, _mm_sub_epi16(zero(), t), s), pick(clip, t, s));
  store(st.vcc_compare, compare);
  store(st.vcc_clip, clip);
  clear_vco(st);
  store(st.vce, zero());
  store(st.acc_lo, result);
  return result;
}

enum class Logic { kAnd, kNand, kOr, kNor, kXor, kNxor };
template <Logic kLogic>
V vlogic(RspCpuState& st, V s, V t) {
  V result;
  if constexpr (kLogic == Logic::kAnd || kLogic == Logic::kNand) {
    result = _mm_and_si128(s, t);
  } else if constexpr (kLogic == Logic::kOr || kLogic == Logic::kNor) {
    result = _mm_or_si128(s, t);
  } else {
    result = _mm_xor_si128(s, t);
  }
  if constexpr (kLogic == Logic::kNand || kLogic == Logic::kNor || kLogic == Logic::kNxor)
    result = not_(result);
  store(st.acc_lo, result);
  return result;
}

// The helper forms of an eight-lane operation: with its element field fixed (for
// compiled code, which knows it) and with the field as an argument.
template <LaneOp Op, uint32_t E>
void eight_lanes(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t) {
  // Both sources are loaded before the result is stored, so vd may name the same register as vs or
  // vt. The last argument is ignored because E already fixes the selection.
  const V result = Op(*st, load(st->vr[vs & 31]), select<E>(load(st->vr[vt & 31])));
  store(st->vr[vd & 31], result);
}
template <LaneOp Op>
void eight_lanes_any(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  const V result = Op(*st, load(st->vr[vs & 31]), select(load(st->vr[vt & 31]), e));
  store(st->vr[vd & 31], result);
}

// Both forms of one function field.
struct OpForms {
  // any takes the element field at run time; by_element is indexed by that field.
  RspVectorOp any;
  std::array<RspVectorOp, 16> by_element;
};
template <LaneOp Op, size_t... E>
constexpr OpForms eight(std::index_sequence<E...>) {
  return {&eight_lanes_any<Op>, {{&eight_lanes<Op, E>...}}};
}
template <LaneOp Op>
constexpr OpForms eight() {
  return eight<Op>(std::make_index_sequence<16>{});
}
constexpr OpForms one_form(RspVectorOp op) {
  // Repeats one function for all 16 element values. These functions may still read their e
  // argument, so a caller using the by-element table must pass the real field there too.
  OpForms forms{op, {}};
  for (RspVectorOp& entry : forms.by_element)
    entry = op;
  return forms;
}

// The quantised multiply: P + 31 when P is negative, in ACC_HI:ACC_MD.
V vmulq(RspCpuState& st, V s, V t) {
  const Product p = signed_product(s, t);
  // The bias makes the later shift and mask round negative products towards zero. Adding it can
  // carry out of the low half, which the next two lines pass on to the high half.
  const V bias = _mm_and_si128(sign_mask(p.hi), _mm_set1_epi16(31));
  const V low = _mm_add_epi16(p.lo, bias);
  const V high = _mm_sub_epi16(p.hi, carry_of(p.lo, bias, low));
  store(st.acc_hi, high);
  store(st.acc_md, low);
  // ACC_LO is zeroed since the product sits in the upper 32 accumulator bits, where vmacq picks it
  // up.
  store(st.acc_lo, zero());
  return quantised(high, low);
}

// The quantised accumulate: ACC_HI:ACC_MD moves 32 towards zero where its bit 5 is
// clear (up when negative, down from 32 on).
void vmacq(RspCpuState* st, uint32_t vd, uint32_t, uint32_t, uint32_t) {
  const V high = load(st->acc_hi), middle = load(st->acc_md);
  // Lanes with bit 5 already set get a step of 0, as do values from 0 to 31, which neither up nor
  // down covers.
  const V bit5_clear = _mm_cmpeq_epi16(_mm_and_si128(middle, _mm_set1_epi16(32)), zero());
  const V negative = sign_mask(high);
  const V at_least_32 =
      _mm_andnot_si128(negative, _mm_or_si128(_mm_cmpgt_epi16(high, zero()), not_(below(middle, _mm_set1_epi16(32)))));
  const V up = _mm_and_si128(bit5_clear, negative);
  const V down = _mm_and_si128(bit5_clear, at_least_32);
  // The 32-bit step: +32, -32 (0xFFFF:0xFFE0) or 0.
  const V step_low = _mm_or_si128(_mm_and_si128(up, _mm_set1_epi16(32)), _mm_and_si128(down, _mm_set1_epi16(-32)));
  const V low = _mm_add_epi16(middle, step_low);
  // Adding the down mask supplies the 0xFFFF upper half of -32, and the carry from the low half is
  // then added. For 0x0001:0x0000 the low half becomes 0xFFE0 without a carry and the high half
  // drops to 0.
  const V q_high = _mm_sub_epi16(_mm_add_epi16(high, down), carry_of(middle, step_low, low));
  store(st->acc_hi, q_high);
  store(st->acc_md, low);
  store(st->vr[vd & 31], quantised(q_high, low));
}

// Fields 2 and 10: t (shifted left 16 when the vs field is odd) is added where the
// accumulator is not negative, or where it is.
template <bool kWhenNegative>
void vround(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  // t is read before VD is written, so both may be the same register. The vs field is used as a
  // shift flag here and not as a register number.
  const V t = select(load(st->vr[vt & 31]), e);
  Acc acc = Acc::of(*st);
  const V where = kWhenNegative ? sign_mask(acc.hi) : not_(sign_mask(acc.hi));
  const V extension = sign_mask(t);
  const Acc value = (vs & 1) ? Acc{extension, t, zero()} : Acc{extension, extension, t};
  // Masking the term with where turns it into zero in the unselected lanes, so they keep their
  // accumulator but still deliver its clamped value to VD.
  acc.add(_mm_and_si128(where, value.hi), _mm_and_si128(where, value.md), _mm_and_si128(where, value.lo));
  acc.put(*st);
  store(st->vr[vd & 31], acc.clamp_high());
}

V reserved(RspCpuState& st, V s, V t) {
  // VD is zeroed, yet the wrapped sum still reaches ACC_LO, where a later vsar can read it.
  store(st.acc_lo, _mm_add_epi16(s, t));
  return zero();
}

void vsar(RspCpuState* st, uint32_t vd, uint32_t, uint32_t, uint32_t e) {
  // Element fields other than 8, 9 and 10 select no accumulator part and clear VD.
  const uint16_t* source = e == 8 ? st->acc_hi : e == 9 ? st->acc_md : e == 10 ? st->acc_lo : nullptr;
  if (source != nullptr) {
    std::memcpy(st->vr[vd & 31], source, 16);
  } else {
    clear(st->vr[vd & 31]);
  }
}

struct DivideTables {
  uint16_t rcp[512];
  uint16_t rsq[512];
  DivideTables() {
    // The formula would give 0x20000 for index 0, which the 16-bit cast would turn into 0, so the
    // entry is set to the largest value instead.
    rcp[0] = 0xFFFF;
    for (uint64_t i = 1; i < 512; ++i)
      rcp[i] = static_cast<uint16_t>((((1ull << 34) / (512 + i)) + 1) >> 8);
    constexpr uint64_t kLimit = 1ull << 44;
    for (uint64_t j = 0; j < 512; ++j) {
      // Even and odd entries serve the two parities of the exponent: even j uses 512 + j, odd j
      // uses half of 512 + j rounded down. Entry 0 thus has x = 512 and entry 1 has x = 256.
      const uint64_t x = (512 + j) >> (j & 1);
      uint64_t a = static_cast<uint64_t>(std::sqrt(static_cast<double>(kLimit) / static_cast<double>(x)));
      // The double square root is just a starting guess. These integer loops settle a on the
      // largest value with a * a * x below 2^44, so the table does not depend on floating-point
      // rounding.
      while (a > 0 && a * a * x >= kLimit)
        --a;
      while ((a + 1) * (a + 1) * x < kLimit)
        ++a;
      if (a < 0x20000)
        a = 0x20000;
      rsq[j] = static_cast<uint16_t>(a >> 1);
    }
  }
};
const DivideTables& divide_tables() {
  // Built on the first call; C++ guarantees that initialisation of a local static runs once even
  // with several threads.
  static const DivideTables tables;
  return tables;
}

enum class Divide { kReciprocal, kSquareRoot };

template <Divide kKind, bool kLow>
void vdivide(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  Lanes t;
  rsp_select_elements(st->vr[vt & 31], e, t);
  // The divide uses the single lane e & 7, while the whole selected vector goes to ACC_LO.
  const uint16_t element = st->vr[vt & 31][e & 7];
  int32_t input = s16(element);
  // A pending high half from vdivide_high joins this element to form a 32-bit input: 0x0001 and
  // 0x8000 give 0x00018000. Without one the element is used sign-extended.
  if (kLow && st->div_pending)
    input = static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(st->div_in)) << 16) | element);
  // Cleared by the plain forms as well, so a high half left by vdivide_high is dropped by
  // whichever divide comes next.
  st->div_pending = 0;
  const int32_t mask = input >> 31;
  uint32_t data = static_cast<uint32_t>(input ^ mask);
  // Small negative inputs get a true negation; below -32768 the one's complement is kept as the
  // magnitude. -2 gives 2, but -65536 gives 65535.
  if (input < 0 && input > -32768)
    data += 1;
  uint32_t result;
  // Zero has to be caught first, because __builtin_clz is undefined for 0.
  if (data == 0) {
    result = 0x7FFFFFFF;
  } else if (input == -32768) {
    result = 0xFFFF0000;
  } else {
    const int z = __builtin_clz(data);
    const uint32_t n = data << z;
    if constexpr (kKind == Divide::kReciprocal) {
      // Normalising puts the leading 1 in bit 31, and the nine bits below it are the index. For
      // input 2, z is 30 and the index 0, so 0x1FFFF << 14 is shifted right by 1 to give
      // 0x3FFFE000.
      const uint32_t index = (n >> 22) & 0x1FF;
      result = ((0x10000u | divide_tables().rcp[index]) << 14) >> (31 - z);
    } else {
      // The lowest index bit is the parity of z, matching the even and odd table entries, and the
      // shift is halved as a square root halves the exponent. For input 4, z is 29, the index is 1
      // and the result 0x3FFFE000.
      const uint32_t index = ((n >> 23) & 0xFF) * 2 + (z & 1);
      result = ((0x10000u | divide_tables().rsq[index]) << 14) >> ((31 - z) >> 1);
    }
    // Negative inputs get the one's complement of the result, not its negation: -2 yields
    // 0xC0001FFF.
    result ^= static_cast<uint32_t>(mask);
  }
  // The upper half waits here until vdivide_high moves it into a register; the low half goes
  // straight to lane vs & 7 of VD.
  st->div_out = static_cast<int16_t>(result >> 16);
  std::memcpy(st->acc_lo, t, 16);
  st->vr[vd & 31][vs & 7] = static_cast<uint16_t>(result);
}

void vdivide_high(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  Lanes t;
  rsp_select_elements(st->vr[vt & 31], e, t);
  st->div_pending = 1;
  st->div_in = s16(st->vr[vt & 31][e & 7]);
  std::memcpy(st->acc_lo, t, 16);
  // Returns the upper half of the previous divide while latching the input for the next one, so a
  // chain of 32-bit divides can overlap these steps.
  st->vr[vd & 31][vs & 7] = static_cast<uint16_t>(st->div_out);
}

void vmov(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  Lanes t;
  rsp_select_elements(st->vr[vt & 31], e, t);
  std::memcpy(st->acc_lo, t, 16);
  // The vs field is the destination lane, and the same lane of the selected vector is the source.
  st->vr[vd & 31][vs & 7] = t[vs & 7];
}

void vnop(RspCpuState*, uint32_t, uint32_t, uint32_t, uint32_t) {}

// Register byte b (0 to 15, big-endian within each element).
uint8_t vbyte(const RspCpuState& st, uint32_t v, uint32_t b) {
  const uint16_t element = st.vr[v & 31][(b & 15) >> 1];
  return static_cast<uint8_t>((b & 1) ? element : element >> 8);
}
void set_vbyte(RspCpuState& st, uint32_t v, uint32_t b, uint8_t value) {
  uint16_t& element = st.vr[v & 31][(b & 15) >> 1];
  element = (b & 1) ? static_cast<uint16_t>((element & 0xFF00) | value)
                    : static_cast<uint16_t>((element & 0x00FF) | (value << 8));
}
uint8_t dmem(const RspCpuState& st, uint32_t address) { return image_u8(st.dmem, address); }
void set_dmem(RspCpuState& st, uint32_t address, uint8_t value) { set_image_u8(st.dmem, address, value); }

uint32_t address_of(const RspCpuState& st, int32_t offset, uint32_t base, uint32_t scale) {
  // Offsets count in units of the access size, and the unsigned sum wraps to 12 bits: base 0 with
  // offset -1 and scale 16 gives 0xFF0.
  return (st.sr[base & 31] + static_cast<uint32_t>(offset) * scale) & 0xFFF;
}

// LBV, LSV, LLV, LDV: `kBytes` bytes into register bytes e onward, those below 16.
template <uint32_t kBytes>
void load_bytes(RspCpuState* st, uint32_t vt, uint32_t e, int32_t offset, uint32_t base) {
  const uint32_t a = address_of(*st, offset, base, kBytes);
  for (uint32_t i = 0; i < kBytes && e + i < 16; ++i)
    set_vbyte(*st, vt, e + i, dmem(*st, a + i));
}
void lrv(RspCpuState* st, uint32_t vt, uint32_t e, int32_t offset, uint32_t base) {
  const uint32_t a = address_of(*st, offset, base, 16);
  const uint32_t k = a & 15;
  // Nothing is loaded when A is at the start of its line or e skips all the bytes before A.
  if (e >= k)
    return;
  // Fills the tail of the register with the bytes from the line start up to A, complementing lqv.
  // With k = 5 and e = 0, line bytes 0 to 4 go into register bytes 11 to 15.
  for (uint32_t j = 0; j < k - e; ++j)
    set_vbyte(*st, vt, 16 - k + e + j, dmem(*st, (a & ~15u) + j));
}
// LPV, LUV, LHV: element i from the byte at L + ((A AND 7) - e + stride * i) AND 15.
template <uint32_t kScale, uint32_t kStride, uint32_t kShift>
void load_packed(RspCpuState* st, uint32_t vt, uint32_t e, int32_t offset, uint32_t base) {
  const uint32_t a = address_of(*st, offset, base, kScale);
  const uint32_t line = a & ~7u;
  for (uint32_t i = 0; i < 8; ++i) {
    st->vr[vt & 31][i] = static_cast<uint16_t>(dmem(*st, line + (((a & 7) - e + kStride * i) & 15)) << kShift);
  }
}
void lfv(RspCpuState* st, uint32_t vt, uint32_t e, int32_t offset, uint32_t base) {
  const uint32_t a = address_of(*st, offset, base, 16);
  const uint32_t line = a & ~7u;
  // May wrap below zero; the AND 15 in b brings it back into the 16-byte window.
  const uint32_t o = (a & 7) - e;
  auto b = [&](uint32_t x) { return static_cast<uint16_t>(dmem(*st, line + ((o + x) & 15)) << 7); };
  const uint16_t t[8] = {b(0), b(4), b(8), b(12), b(8), b(12), b(0), b(4)};
  // Of the full pattern in t, at most eight bytes from e onward are written, stopping at byte 15.
  // With e = 8 lanes 4 to 7 take the bytes at offsets 0, 4, 8 and 12 from A's position in the
  // window, as lanes 0 to 3 do with e = 0.
  const uint32_t last = (e < 8 ? e : 8) + 7;
  for (uint32_t byte = e; byte <= last && byte < 16; ++byte) {
    const uint16_t element = t[byte >> 1];
    set_vbyte(*st, vt, byte, static_cast<uint8_t>((byte & 1) ? element : element >> 8));
  }
}
void ltv(RspCpuState* st, uint32_t vt, uint32_t e, int32_t offset, uint32_t base) {
  const uint32_t a = address_of(*st, offset, base, 16);
  const uint32_t line = a & ~7u;
  for (uint32_t i = 0; i < 8; ++i) {
    const uint32_t q = (a & 8) + e + 2 * i;
    // Each lane goes to a different register of the aligned group of eight, which loads a
    // diagonal. With vt = 8 and e = 4, lane 0 goes to register 10, and lane 6 wraps round to
    // register 8.
    const uint32_t reg = (vt & ~7u) + (((e >> 1) + i) & 7);
    st->vr[reg & 31][i] = static_cast<uint16_t>((dmem(*st, line + (q & 15)) << 8) | dmem(*st, line + ((q + 1) & 15)));
  }
}

// SBV, SSV, SLV, SDV: `kBytes` register bytes (e + i) AND 15.
template <uint32_t kBytes>
void store_bytes(RspCpuState* st, uint32_t vt, uint32_t e, int32_t offset, uint32_t base) {
  const uint32_t a = address_of(*st, offset, base, kBytes);
  for (uint32_t i = 0; i < kBytes; ++i)
    set_dmem(*st, a + i, vbyte(*st, vt, (e + i) & 15));
}
void srv(RspCpuState* st, uint32_t vt, uint32_t e, int32_t offset, uint32_t base) {
  const uint32_t a = address_of(*st, offset, base, 16);
  const uint32_t k = a & 15;
  // Writes the bytes from the line start up to A and nothing when A is aligned. With k = 5 and e =
  // 0 they come from register bytes 11 to 15, mirroring lrv.
  for (uint32_t i = 0; i < k; ++i)
    set_dmem(*st, (a & ~15u) + i, vbyte(*st, vt, (e - k + i) & 15));
}
// SPV and SUV: the shift for lanes whose (e + i) AND 8 is 0, and for the others.
template <uint32_t kLowShift, uint32_t kHighShift>
void store_packed(RspCpuState* st, uint32_t vt, uint32_t e, int32_t offset, uint32_t base) {
  const uint32_t a = address_of(*st, offset, base, 8);
  for (uint32_t i = 0; i < 8; ++i) {
    const int16_t element = s16(st->vr[vt & 31][(e + i) & 7]);
    // A shift of 8 stores the top byte and a shift of 7 stores bits 14 to 7. A nonzero e makes the
    // lanes wrap and changes the shift partway: e = 2 switches at i = 6.
    const uint32_t shift = ((e + i) & 8) ? kHighShift : kLowShift;
    set_dmem(*st, a + i, static_cast<uint8_t>(element >> shift));
  }
}
void shv(RspCpuState* st, uint32_t vt, uint32_t e, int32_t offset, uint32_t base) {
  const uint32_t a = address_of(*st, offset, base, 16);
  const uint32_t line = a & ~7u;
  for (uint32_t i = 0; i < 8; ++i) {
    // Builds a 16-bit value from two neighbouring register bytes, so an odd e straddles two lanes.
    const uint32_t half = (uint32_t{vbyte(*st, vt, (e + 2 * i) & 15)} << 8) | vbyte(*st, vt, (e + 2 * i + 1) & 15);
    set_dmem(*st, line + (((a & 7) + 2 * i) & 15), static_cast<uint8_t>(half >> 7));
  }
}
void sfv(RspCpuState* st, uint32_t vt, uint32_t e, int32_t offset, uint32_t base) {
  struct Order {
    uint32_t e;
    uint8_t elements[4];
  };
  // Maps the listed element fields to the four lanes stored. For other values of e the search
  // finds nothing and four zero bytes are written.
  static constexpr Order kOrders[] = {{0, {0, 1, 2, 3}}, {15, {0, 1, 2, 3}}, {1, {6, 7, 4, 5}},  {4, {1, 2, 3, 0}},
                                      {5, {7, 4, 5, 6}}, {8, {4, 5, 6, 7}},  {11, {3, 0, 1, 2}}, {12, {5, 6, 7, 4}}};
  const uint32_t a = address_of(*st, offset, base, 16);
  const uint32_t line = a & ~7u;
  const Order* order = nullptr;
  for (const Order& candidate : kOrders) {
    if (candidate.e == e)
      order = &candidate;
  }
  for (uint32_t m = 0; m < 4; ++m) {
    const uint8_t value = order != nullptr ? static_cast<uint8_t>(st->vr[vt & 31][order->elements[m]] >> 7) : 0;
    set_dmem(*st, line + (((a & 7) + 4 * m) & 15), value);
  }
}
void swv(RspCpuState* st, uint32_t vt, uint32_t e, int32_t offset, uint32_t base) {
  const uint32_t a = address_of(*st, offset, base, 16);
  const uint32_t line = a & ~7u;
  // Stores all 16 register bytes, rotated by e and wrapped within the 16 bytes that start at the
  // 8-byte boundary below A.
  for (uint32_t i = 0; i < 16; ++i)
    set_dmem(*st, line + (((a & 7) + i) & 15), vbyte(*st, vt, (e + i) & 15));
}
void stv(RspCpuState* st, uint32_t vt, uint32_t e, int32_t offset, uint32_t base) {
  const uint32_t a = address_of(*st, offset, base, 16);
  const uint32_t line = a & ~7u;
  for (uint32_t m = 0; m < 8; ++m) {
    // Walks the group of eight registers along a diagonal: with e = 0 it stores lane m of register
    // m, with e = 2 lane m - 1, wrapping at 8.
    const uint16_t element = st->vr[((vt & ~7u) + m) & 31][(m - (e >> 1)) & 7];
    const uint32_t j = (a & 7) - (e & ~1u) + 2 * m;
    set_dmem(*st, line + (j & 15), static_cast<uint8_t>(element >> 8));
    set_dmem(*st, line + ((j + 1) & 15), static_cast<uint8_t>(element));
  }
}

// The low or high lane mask of flag register rd AND 3 (VCO, VCC, VCE).
template <class State>
auto flag_masks(State& st, uint32_t rd, bool high) -> decltype(&st.vce[0]) {
  // A const state yields const pointers and a mutable one yields writable pointers, so the flag
  // reader and writer share this mapping. Values 2 and 3 both mean VCE.
  switch (rd & 3) {
    case 0:
      return high ? st.vco_ne : st.vco_carry;
    case 1:
      return high ? st.vcc_clip : st.vcc_compare;
    default:
      return high ? st.vce_unused : st.vce;
  }
}

// The 16 bytes of a register in register byte order, and back.
void register_bytes(const RspCpuState& st, uint32_t v, uint8_t* bytes) {
  for (uint32_t i = 0; i < 8; ++i) {
    bytes[2 * i] = static_cast<uint8_t>(st.vr[v & 31][i] >> 8);
    bytes[2 * i + 1] = static_cast<uint8_t>(st.vr[v & 31][i]);
  }
}
void set_register_bytes(RspCpuState& st, uint32_t v, const uint8_t* bytes) {
  for (uint32_t i = 0; i < 8; ++i)
    st.vr[v & 31][i] = static_cast<uint16_t>((bytes[2 * i] << 8) | bytes[2 * i + 1]);
}

// A 16-byte DMEM line holds elements 2m and 2m + 1 as the high and low halves of its
// host word m: swapping the halves of each word turns the line into register lanes
// and back.
V swap_word_halves(V v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xB1), 0xB1); }

// LQV: from A to the end of its 16-byte line into register bytes e onward.
void lqv(RspCpuState* st, uint32_t vt, uint32_t e, int32_t offset, uint32_t base) {
  const uint32_t a = address_of(*st, offset, base, 16);
  // An aligned whole-register transfer moves 16 bytes at once; other cases go byte by byte.
  if ((a & 15) == 0 && e == 0) {
    store(st->vr[vt & 31], swap_word_halves(_mm_loadu_si128(reinterpret_cast<const V*>(st->dmem + a))));
    return;
  }
  uint8_t bytes[16];
  // The old contents are fetched first so that bytes outside the loaded range survive.
  register_bytes(*st, vt, bytes);
  // Stops at whichever ends first, the memory line or the register. With A at line offset 4 and e
  // = 8, eight bytes are loaded.
  const uint32_t count = 16 - std::max(a & 15, e);
  for (uint32_t j = 0; j < count; ++j)
    bytes[e + j] = image_u8(st->dmem, a + j);
  set_register_bytes(*st, vt, bytes);
}

// SQV: register bytes (e + i) AND 15 from A to the end of its line.
void sqv(RspCpuState* st, uint32_t vt, uint32_t e, int32_t offset, uint32_t base) {
  const uint32_t a = address_of(*st, offset, base, 16);
  if ((a & 15) == 0 && e == 0) {
    _mm_storeu_si128(reinterpret_cast<V*>(st->dmem + a), swap_word_halves(load(st->vr[vt & 31])));
    return;
  }
  uint8_t bytes[16];
  register_bytes(*st, vt, bytes);
  // j runs over line offsets, so the store never leaves the line, while the register index wraps.
  // With A at offset 12 and e = 0, register bytes 0 to 3 are stored.
  for (uint32_t j = a & 15; j < 16; ++j)
    set_image_u8(st->dmem, (a & ~15u) + j, bytes[(e + j - (a & 15)) & 15]);
}

// Fills the unassigned slots of kForms. Position in that table is the function field, so an entry
// must be replaced in place, not inserted or removed.
constexpr OpForms kR = eight<reserved>();

using enum Term;
using enum Result;

// By function field.
constexpr std::array<OpForms, 64> kForms = {
    eight<multiply<kMulf, false, kClampHigh>>(),
    eight<multiply<kMulf, false, kMulu>>(),
    one_form(vround<false>),
    eight<vmulq>(),
    eight<multiply<kUnsignedHigh, false, kLow>>(),
    eight<multiply<kMixed, false, kMiddle>>(),
    eight<multiply<kMixedSwapped, false, kLow>>(),
    eight<multiply<kShifted, false, kClampHigh>>(),
    eight<multiply<kDoubled, true, kClampHigh>>(),
    eight<multiply<kDoubled, true, kMacu>>(),
    one_form(vround<true>),
    one_form(vmacq),
    eight<multiply<kUnsignedHigh, true, kClampLow>>(),
    eight<multiply<kMixed, true, kClampHigh>>(),
    eight<multiply<kMixedSwapped, true, kClampLow>>(),
    eight<multiply<kShifted, true, kClampHigh>>(),
    // 16
    eight<vadd_sub<1>>(),
    eight<vadd_sub<-1>>(),
    kR,
    eight<vabs>(),
    eight<vaddc>(),
    eight<vsubc>(),
    kR,
    kR,
    kR,
    kR,
    kR,
    kR,
    kR,
    one_form(vsar),
    kR,
    kR,
    // 32
    eight<vselect<Compare::kLt>>(),
    eight<vselect<Compare::kEq>>(),
    eight<vselect<Compare::kNe>>(),
    eight<vselect<Compare::kGe>>(),
    eight<vcl>(),
    eight<vch>(),
    eight<vcr>(),
    eight<vmrg>(),
    eight<vlogic<Logic::kAnd>>(),
    eight<vlogic<Logic::kNand>>(),
    eight<vlogic<Logic::kOr>>(),
    eight<vlogic<Logic::kNor>>(),
    eight<vlogic<Logic::kXor>>(),
    eight<vlogic<Logic::kNxor>>(),
    kR,
    kR,
    // 48
    one_form(vdivide<Divide::kReciprocal, false>),
    one_form(vdivide<Divide::kReciprocal, true>),
    one_form(vdivide_high),
    one_form(vmov),
    one_form(vdivide<Divide::kSquareRoot, false>),
    one_form(vdivide<Divide::kSquareRoot, true>),
    one_form(vdivide_high),
    one_form(vnop),
    kR,
    kR,
    kR,
    kR,
    kR,
    kR,
    kR,
    one_form(vnop),
};

template <size_t... F>
constexpr std::array<RspVectorOp, 64> any_forms(std::index_sequence<F...>) {
  return {{kForms[F].any...}};
}
template <size_t... F>
constexpr std::array<std::array<RspVectorOp, 16>, 64> element_forms(std::index_sequence<F...>) {
  return {{kForms[F].by_element...}};
}

}  // namespace

void rsp_vector_reserved(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  eight_lanes_any<reserved>(st, vd, vs, vt, e);
}

// The selection is complete before the store, so reg and lanes may be the same array.
void rsp_select_elements(const uint16_t* reg, uint32_t e, uint16_t* lanes) { store(lanes, select(load(reg), e)); }

// Both tables are initialised from constant expressions, so they hold their values before any
// dynamic initialisation runs.
const std::array<RspVectorOp, 64> kRspVectorOps = any_forms(std::make_index_sequence<64>{});
const std::array<std::array<RspVectorOp, 16>, 64> kRspVectorOpsByElement =
    element_forms(std::make_index_sequence<64>{});

// Unassigned slots are null, so an entry must be tested before it is called. Slot 10 is null here
// but holds swv in the store table.
const RspVectorMemOp kRspVectorLoads[16] = {
    load_bytes<1>,
    load_bytes<2>,
    load_bytes<4>,
    load_bytes<8>,
    lqv,
    lrv,
    load_packed<8, 1, 8>,
    load_packed<8, 1, 7>,
    load_packed<16, 2, 7>,
    lfv,
    nullptr,
    ltv,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};
const RspVectorMemOp kRspVectorStores[16] = {
    store_bytes<1>,
    store_bytes<2>,
    store_bytes<4>,
    store_bytes<8>,
    sqv,
    srv,
    store_packed<8, 7>,
    store_packed<7, 8>,
    shv,
    sfv,
    swv,
    stv,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

void rsp_mfc2(RspCpuState* st, uint32_t rt, uint32_t rd, uint32_t e) {
  // Register 0 is never written, as it reads as zero in the MIPS instruction set.
  if (rt == 0)
    return;
  // The second byte wraps, so e = 15 combines register byte 15 with byte 0.
  const uint16_t half = static_cast<uint16_t>((vbyte(*st, rd, e & 15) << 8) | vbyte(*st, rd, (e + 1) & 15));
  st->sr[rt & 31] = static_cast<uint32_t>(static_cast<int32_t>(s16(half)));
}

void rsp_mtc2(RspCpuState* st, uint32_t rt, uint32_t rd, uint32_t e) {
  const uint32_t value = st->sr[rt & 31];
  set_vbyte(*st, rd, e & 15, static_cast<uint8_t>(value >> 8));
  // A write does not wrap as rsp_mfc2 does: at e = 15 just the upper byte is stored and byte 0
  // stays unchanged.
  if ((e & 15) != 15)
    set_vbyte(*st, rd, e + 1, static_cast<uint8_t>(value));
}

uint16_t rsp_flag_word(const RspCpuState& st, uint32_t rd) {
  const uint16_t* low = flag_masks(st, rd, false);
  const uint16_t* high = flag_masks(st, rd, true);
  uint16_t word = 0;
  for (int i = 0; i < 8; ++i) {
    // Lane i of the low mask becomes bit i and lane i of the high mask bit 8 + i, the layout that
    // rsp_ctc2 unpacks.
    if (low[i])
      word |= static_cast<uint16_t>(1u << i);
    if (high[i])
      word |= static_cast<uint16_t>(1u << (8 + i));
  }
  return word;
}

void rsp_cfc2(RspCpuState* st, uint32_t rt, uint32_t rd) {
  if (rt == 0)
    return;
  // The word is sign-extended, so a set lane 7 in the high mask fills the upper 16 bits of the
  // register with ones.
  st->sr[rt & 31] = static_cast<uint32_t>(static_cast<int32_t>(s16(rsp_flag_word(*st, rd))));
}

void rsp_ctc2(RspCpuState* st, uint32_t rt, uint32_t rd) {
  // VCE has eight flags, so its upper byte is dropped and the high lanes are written as 0.
  const uint32_t value = st->sr[rt & 31] & ((rd & 2) ? 0xFF : 0xFFFF);
  uint16_t* low = flag_masks(*st, rd, false);
  uint16_t* high = flag_masks(*st, rd, true);
  for (int i = 0; i < 8; ++i) {
    // Expands bits to full 0xFFFF or 0 lanes, which pick and the other mask operations rely on.
    low[i] = lane_mask(value & (1u << i));
    high[i] = lane_mask(value & (1u << (8 + i)));
  }
}

const uint16_t* rsp_rcp_table() { return divide_tables().rcp; }
const uint16_t* rsp_rsq_table() { return divide_tables().rsq; }

}  // namespace rsp

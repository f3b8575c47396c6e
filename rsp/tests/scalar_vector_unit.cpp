// The lane-by-lane forms: each operation reads its inputs, walks the eight lanes (or
// the bytes of a quad access) one at a time and writes its results.

#include "scalar_vector_unit.h"

#include <cstring>

namespace rsp::testing {

namespace {

using Lanes = uint16_t[8];

int32_t clamp16(int64_t value) { return value < -32768 ? -32768 : value > 32767 ? 32767 : static_cast<int32_t>(value); }
int16_t s16(uint32_t value) { return static_cast<int16_t>(value); }

// The three 16-bit slices form a 48-bit value whose sign is bit 47; shifting left by 16 and
// arithmetically back copies that sign upwards. All slices 0xFFFF read as -1, not 0xFFFFFFFFFFFF.
int64_t acc_get(const RspCpuState& st, int i) {
  const uint64_t raw = (uint64_t{st.acc_hi[i]} << 32) | (uint64_t{st.acc_md[i]} << 16) | st.acc_lo[i];
  return static_cast<int64_t>(raw << 16) >> 16;
}
// Bits 48 and up are dropped, so sums wrap at 48 bits. Code that needs the wrapped value reads it
// back through acc_get.
void acc_set(RspCpuState& st, int i, int64_t value) {
  const uint64_t raw = static_cast<uint64_t>(value);
  st.acc_hi[i] = static_cast<uint16_t>(raw >> 32);
  st.acc_md[i] = static_cast<uint16_t>(raw >> 16);
  st.acc_lo[i] = static_cast<uint16_t>(raw);
}

// 16 bytes are the eight 16-bit lanes; the parameter is a plain pointer, so the size has to be
// stated.
void clear(uint16_t* mask) { std::memset(mask, 0, 16); }
uint16_t lane_mask(bool value) { return value ? 0xFFFF : 0; }

// Lane i of the selected vector is element `element_for(e, i)` of the register.
uint32_t element_for(uint32_t e, uint32_t i) {
  // Selectors 0 and 1 both mean the whole vector.
  if (e < 2)
    return i;
  // Even elements, each used twice: 0,0,2,2,4,4,6,6. Selector 3 does the same with the odd ones:
  // 1,1,3,3,5,5,7,7.
  if (e == 2)
    return i & 6;
  if (e == 3)
    return (i & 6) + 1;
  // One element per half: e = 5 gives 1,1,1,1,5,5,5,5.
  if (e < 8)
    return i < 4 ? e - 4 : e;
  // One element for all lanes: e = 10 gives element 2 eight times. The caller masks e to 0..15,
  // which keeps this within 0..7.
  return e - 8;
}

// Inputs of one operation: s = VR[vs], t = VR[vt] selected by e.
struct Operands {
  Lanes s, t;
  Operands(const RspCpuState& st, uint32_t vs, uint32_t vt, uint32_t e) {
    std::memcpy(s, st.vr[vs & 31], 16);
    for (uint32_t i = 0; i < 8; ++i)
      t[i] = st.vr[vt & 31][element_for(e & 15, i)];
  }
};

// Runs `lane`(i, s, t) for the eight lanes, with every input read before VD is written,
// and writes the results to VD.
template <class Lane>
void lanewise(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e, Lane lane) {
  // The copy lets VD be the same register as VS or VT. Only the registers are protected this way:
  // accumulator and flag writes made by `lane` take effect at once, lane by lane.
  const Operands in(*st, vs, vt, e);
  Lanes out;
  for (int i = 0; i < 8; ++i)
    out[i] = static_cast<uint16_t>(lane(i, in.s[i], in.t[i]));
  std::memcpy(st->vr[vd & 31], out, 16);
}

// A multiply or multiply-accumulate: the accumulator's new value from its old value and
// (s, t), and VD from the accumulator.
template <int64_t (*Acc)(int64_t, int32_t, int32_t), int32_t (*Result)(int64_t)>
void multiply(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  // s and t arrive zero-extended; the product helpers below decide which of them is signed. Result
  // works on the accumulator read back, so it sees the value after the 48-bit wrap.
  lanewise(st, vd, vs, vt, e, [st](int i, uint16_t s, uint16_t t) {
    acc_set(*st, i, Acc(acc_get(*st, i), s, t));
    return Result(acc_get(*st, i));
  });
}

// The four products differ only in signedness, first letter for s and second for t. With both
// lanes 0xFFFF, ss gives 1, uu 0xFFFE0001, and su and us -65535.
int64_t ss(int32_t s, int32_t t) { return int64_t{s16(s)} * s16(t); }
int64_t uu(int32_t s, int32_t t) { return int64_t{static_cast<uint16_t>(s)} * static_cast<uint16_t>(t); }
int64_t su(int32_t s, int32_t t) { return int64_t{s16(s)} * static_cast<uint16_t>(t); }
int64_t us(int32_t s, int32_t t) { return int64_t{static_cast<uint16_t>(s)} * s16(t); }

// 0x8000 rounds bits 16 and up to nearest. With s = t = -32768 the sum is 0x80008000, whose upper
// part 0x8000 then saturates to 0x7FFF in res_clamp_high and to 0xFFFF in res_mulu.
int64_t acc_mulf(int64_t, int32_t s, int32_t t) { return 2 * ss(s, t) + 0x8000; }
// Only the upper half of the unsigned product enters the accumulator: 0xFFFF times 0xFFFF leaves
// 0xFFFE.
int64_t acc_mudl(int64_t, int32_t s, int32_t t) { return uu(s, t) >> 16; }
int64_t acc_mudm(int64_t, int32_t s, int32_t t) { return su(s, t); }
int64_t acc_mudn(int64_t, int32_t s, int32_t t) { return us(s, t); }
// Multiplying by 65536 puts the product in the high and middle slices without left-shifting a
// negative value.
int64_t acc_mudh(int64_t, int32_t s, int32_t t) { return ss(s, t) * 65536; }
// No rounding constant here: a chain begun with acc_mulf already carries it once.
int64_t acc_macf(int64_t a, int32_t s, int32_t t) { return a + 2 * ss(s, t); }
int64_t acc_madl(int64_t a, int32_t s, int32_t t) { return a + (uu(s, t) >> 16); }
int64_t acc_madm(int64_t a, int32_t s, int32_t t) { return a + su(s, t); }
int64_t acc_madn(int64_t a, int32_t s, int32_t t) { return a + us(s, t); }
int64_t acc_madh(int64_t a, int32_t s, int32_t t) { return a + ss(s, t) * 65536; }

int32_t res_clamp_high(int64_t acc) { return clamp16(acc >> 16); }
int32_t res_mulu(int64_t acc) {
  const int64_t high = acc >> 16;
  return high < 0 ? 0 : high > 0x7FFF ? 0xFFFF : static_cast<int32_t>(high);
}
int32_t res_low(int64_t acc) { return static_cast<int32_t>(acc & 0xFFFF); }
int32_t res_middle(int64_t acc) { return static_cast<int32_t>((acc >> 16) & 0xFFFF); }
// The same saturation as res_mulu, decided from the slices: with a zero high slice, a middle slice
// of 0x8000 or more is already too large for a signed 16-bit value and gives 0xFFFF.
int32_t res_macu(int64_t acc) {
  const int16_t high = static_cast<int16_t>(acc >> 32);
  const uint16_t middle = static_cast<uint16_t>(acc >> 16);
  if (high > 0)
    return 0xFFFF;
  if (high < 0)
    return 0;
  return (middle & 0x8000) ? 0xFFFF : middle;
}
// The low slice is returned only while the upper 32 bits fit a signed 16-bit value; otherwise it
// saturates by sign. 0x7FFF1234 gives 0x1234, 0x80000000 gives 0xFFFF.
int32_t res_madl(int64_t acc) {
  const int64_t high = acc >> 16;
  if (high >= -32768 && high <= 32767)
    return static_cast<int32_t>(acc & 0xFFFF);
  return acc < 0 ? 0 : 0xFFFF;
}

void vmulq(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  lanewise(st, vd, vs, vt, e, [st](int i, uint16_t s, uint16_t t) {
    int32_t p = static_cast<int32_t>(ss(s, t));
    // The bias makes the masked result round toward zero. A product of -31 becomes 0 and gives 0,
    // while -32 becomes -1, and -1 >> 1 masked with 0xFFF0 is -16. The accumulator keeps the
    // biased product.
    if (p < 0)
      p += 31;
    st->acc_hi[i] = static_cast<uint16_t>(static_cast<uint32_t>(p) >> 16);
    st->acc_md[i] = static_cast<uint16_t>(p);
    st->acc_lo[i] = 0;
    return clamp16(p >> 1) & 0xFFF0;
  });
}

// Works on the accumulator alone; the source registers and the selector are ignored, and the low
// slice is left as it was.
void vmacq(RspCpuState* st, uint32_t vd, uint32_t, uint32_t, uint32_t) {
  Lanes out;
  for (int i = 0; i < 8; ++i) {
    int32_t q = static_cast<int32_t>((uint32_t{st->acc_hi[i]} << 16) | st->acc_md[i]);
    // When bit 5 is clear, the value moves 32 toward zero; 0 to 31 stay put. 64 becomes 32 and
    // gives 16, 96 has bit 5 set and stays, -64 becomes -32 and gives -16.
    if (q < 0 && !(q & 32)) {
      q += 32;
    } else if (q >= 32 && !(q & 32)) {
      q -= 32;
    }
    st->acc_hi[i] = static_cast<uint16_t>(static_cast<uint32_t>(q) >> 16);
    st->acc_md[i] = static_cast<uint16_t>(q);
    out[i] = static_cast<uint16_t>(clamp16(q >> 1) & 0xFFF0);
  }
  std::memcpy(st->vr[vd & 31], out, 16);
}

template <bool kWhenNegative>
void vround(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  lanewise(st, vd, vs, vt, e, [st, vs](int i, uint16_t, uint16_t t) {
    // The number of the VS register, not its contents, chooses the scale: odd adds t at bit 16,
    // even at bit 0.
    const int64_t value = (vs & 1) ? int64_t{s16(t)} * 65536 : int64_t{s16(t)};
    int64_t acc = acc_get(*st, i);
    // t is added only when the accumulator's sign matches the template argument; zero counts as
    // non-negative.
    if ((acc < 0) == kWhenNegative)
      acc += value;
    acc_set(*st, i, acc);
    return clamp16(acc_get(*st, i) >> 16);
  });
}

// Leaves the wrapped sum in the low accumulator slice and zeroes VD; the flags are not touched.
void reserved(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  lanewise(st, vd, vs, vt, e, [st](int i, uint16_t s, uint16_t t) {
    st->acc_lo[i] = static_cast<uint16_t>(s + t);
    return 0;
  });
}

template <int kSign>
void vadd_sub(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  lanewise(st, vd, vs, vt, e, [st](int i, uint16_t s, uint16_t t) {
    // The carry goes with t, so a subtraction takes it away as a borrow. The accumulator gets the
    // wrapped result and VD the clamped one: 0x7FFF + 1 leaves 0x8000 and 0x7FFF.
    const int32_t r = s16(s) + kSign * (s16(t) + (st->vco_carry[i] ? 1 : 0));
    st->acc_lo[i] = static_cast<uint16_t>(r);
    return clamp16(r);
  });
  // Cleared only after the loop, because each lane reads its carry.
  clear(st->vco_carry);
  clear(st->vco_ne);
}

void vabs(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  lanewise(st, vd, vs, vt, e, [st](int i, uint16_t s, uint16_t t) {
    // t takes the sign of s. Negating -32768 gives 32768 in 32 bits, so the accumulator holds
    // 0x8000 and VD clamps to 0x7FFF.
    const int32_t r = s16(s) < 0 ? -s16(t) : s16(s) == 0 ? 0 : s16(t);
    st->acc_lo[i] = static_cast<uint16_t>(r);
    return clamp16(r);
  });
}

void vaddc(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  lanewise(st, vd, vs, vt, e, [st](int i, uint16_t s, uint16_t t) {
    // The 32-bit sum keeps bit 16 visible: 0xFFFF + 1 is 0x10000, so the lane's carry is set and
    // its result is 0.
    const uint32_t sum = uint32_t{s} + t;
    st->vco_carry[i] = lane_mask(sum > 0xFFFF);
    st->vco_ne[i] = 0;
    return st->acc_lo[i] = static_cast<uint16_t>(sum);
  });
}

// Records the unsigned borrow and the inequality of the low halves, which vadd_sub and the
// compares then use for the high halves.
void vsubc(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  lanewise(st, vd, vs, vt, e, [st](int i, uint16_t s, uint16_t t) {
    st->vco_ne[i] = lane_mask(s != t);
    st->vco_carry[i] = lane_mask(s < t);
    return st->acc_lo[i] = static_cast<uint16_t>(s - t);
  });
}

// Compares: true selects s.
bool cmp_lt(const RspCpuState& st, int i, int16_t s, int16_t t) {
  // Equal high halves are decided by the low halves: a borrow together with inequality, as vsubc
  // leaves them, means less.
  return s < t || (s == t && st.vco_carry[i] && st.vco_ne[i]);
}
bool cmp_eq(const RspCpuState& st, int i, int16_t s, int16_t t) { return s == t && !st.vco_ne[i]; }
bool cmp_ne(const RspCpuState& st, int i, int16_t s, int16_t t) { return s != t || st.vco_ne[i]; }
bool cmp_ge(const RspCpuState& st, int i, int16_t s, int16_t t) {
  return s > t || (s == t && !(st.vco_carry[i] && st.vco_ne[i]));
}

template <bool (*Compare)(const RspCpuState&, int, int16_t, int16_t)>
void vselect(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  lanewise(st, vd, vs, vt, e, [st](int i, uint16_t s, uint16_t t) {
    const bool c = Compare(*st, i, s16(s), s16(t));
    st->vcc_compare[i] = lane_mask(c);
    return st->acc_lo[i] = c ? s : t;
  });
  // The compares read the carry and inequality flags, so these may be cleared only once all lanes
  // are done.
  clear(st->vcc_clip);
  clear(st->vco_carry);
  clear(st->vco_ne);
}

// Selects by the compare mask an earlier operation left and keeps that mask, so several merges can
// share one compare.
void vmrg(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  lanewise(st, vd, vs, vt, e,
           [st](int i, uint16_t s, uint16_t t) { return st->acc_lo[i] = st->vcc_compare[i] ? s : t; });
  clear(st->vco_carry);
  clear(st->vco_ne);
}

// For t >= 0, limits s to -t..t: with t = 3, -5 gives -3, 5 gives 3 and -2 stays. Besides the
// result it leaves five flags, from which vcl can finish the low half of a 32-bit clip.
void vch(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  lanewise(st, vd, vs, vt, e, [st](int i, uint16_t s_lane, uint16_t t_lane) {
    const int32_t s = s16(s_lane), t = s16(t_lane);
    const bool sign = (s ^ t) < 0;
    bool ge, le, vce, ne;
    int32_t result;
    if (sign) {
      ge = t < 0;
      le = s + t <= 0;
      // A sum of -1 in the high halves can still reach zero through a carry from the low halves,
      // so it is flagged apart and does not count as unequal.
      vce = s + t == -1;
      ne = !(s + t == -1 || s + t == 0);
      result = le ? s16(static_cast<uint32_t>(-t)) : s;
    } else {
      ge = s - t >= 0;
      le = t < 0;
      vce = false;
      ne = s != t;
      result = ge ? t : s;
    }
    st->vcc_clip[i] = lane_mask(ge);
    st->vcc_compare[i] = lane_mask(le);
    st->vco_carry[i] = lane_mask(sign);
    st->vco_ne[i] = lane_mask(ne);
    st->vce[i] = lane_mask(vce);
    return st->acc_lo[i] = static_cast<uint16_t>(result);
  });
}

void vcr(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  lanewise(st, vd, vs, vt, e, [st](int i, uint16_t s_lane, uint16_t t_lane) {
    const int32_t s = s16(s_lane), t = s16(t_lane);
    const bool sign = (s ^ t) < 0;
    bool ge, le;
    int32_t result;
    if (sign) {
      ge = t < 0;
      // The lower bound is the one's complement of t, so s + t < 0 means s <= ~t. With t = 3, -4
      // is at the bound ~3 = -4 and -3 passes unchanged.
      le = s + t < 0;
      result = le ? ~t : s;
    } else {
      ge = s >= t;
      le = t < 0;
      result = ge ? t : s;
    }
    st->vcc_clip[i] = lane_mask(ge);
    st->vcc_compare[i] = lane_mask(le);
    return st->acc_lo[i] = static_cast<uint16_t>(result);
  });
  clear(st->vco_carry);
  clear(st->vco_ne);
  clear(st->vce);
}

// The low half of a double-precision clip: a lane whose high half was already decisive (ne set)
// keeps its old compare and clip flags, and only undecided lanes are tested again.
void vcl(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  lanewise(st, vd, vs, vt, e, [st](int i, uint32_t s, uint32_t t) {
    const bool carry = st->vco_carry[i], ne = st->vco_ne[i];
    bool compare = st->vcc_compare[i], clip = st->vcc_clip[i];
    // s and t are 32 bits wide here, so their sum keeps its carry. If the high halves summed to
    // -1, the whole is <= 0 when the low sum is at most 0x10000; if they summed to 0, only a low
    // sum of 0 will do.
    if (carry && !ne)
      compare = st->vce[i] ? (s + t <= 0x10000) : (s + t == 0);
    if (!carry && !ne)
      clip = s >= t;
    st->vcc_compare[i] = lane_mask(compare);
    st->vcc_clip[i] = lane_mask(clip);
    const uint32_t result = carry ? (compare ? (0u - t) : s) : (clip ? t : s);
    return st->acc_lo[i] = static_cast<uint16_t>(result);
  });
  clear(st->vco_carry);
  clear(st->vco_ne);
  clear(st->vce);
}

template <uint16_t (*Op)(uint16_t, uint16_t)>
void vlogic(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  lanewise(st, vd, vs, vt, e, [st](int i, uint16_t s, uint16_t t) { return st->acc_lo[i] = Op(s, t); });
}
uint16_t op_and(uint16_t a, uint16_t b) { return a & b; }
uint16_t op_nand(uint16_t a, uint16_t b) { return static_cast<uint16_t>(~(a & b)); }
uint16_t op_or(uint16_t a, uint16_t b) { return a | b; }
uint16_t op_nor(uint16_t a, uint16_t b) { return static_cast<uint16_t>(~(a | b)); }
uint16_t op_xor(uint16_t a, uint16_t b) { return a ^ b; }
uint16_t op_nxor(uint16_t a, uint16_t b) { return static_cast<uint16_t>(~(a ^ b)); }

// LQV and SQV byte by byte: register byte b is the high (b even) or low byte of
// element b / 2; DMEM byte A at its host offset A XOR 3.
uint32_t quad_address(const RspCpuState& st, int32_t offset, uint32_t base) {
  // Unsigned arithmetic makes negative offsets wrap into the 4 KiB of DMEM: base 0x10 with offset
  // -2 gives 0xFF0.
  return (st.sr[base & 31] + static_cast<uint32_t>(offset) * 16) & 0xFFF;
}

void lqv(RspCpuState* st, uint32_t vt, uint32_t e, int32_t offset, uint32_t base) {
  const uint32_t a = quad_address(*st, offset, base);
  // Stops at the next 16-byte boundary of DMEM or at the end of the register, whichever comes
  // first. From 0x104 with e = 0 it loads 12 bytes and leaves register bytes 12 to 15 alone.
  for (uint32_t i = 0; i < 16 - (a & 15) && e + i < 16; ++i) {
    uint16_t& element = st->vr[vt & 31][(e + i) / 2];
    const uint16_t byte = st->dmem[(a + i) ^ 3];
    // Replaces one half of the element and keeps the other, since a load may begin or end in the
    // middle of an element.
    element = static_cast<uint16_t>(((e + i) % 2) ? (element & 0xFF00) | byte : (element & 0x00FF) | (byte << 8));
  }
}

void sqv(RspCpuState* st, uint32_t vt, uint32_t e, int32_t offset, uint32_t base) {
  const uint32_t a = quad_address(*st, offset, base);
  for (uint32_t i = 0; i < 16 - (a & 15); ++i) {
    // Unlike the load, a store wraps round the register: e = 12 at an aligned address writes bytes
    // 12 to 15, then 0 to 11.
    const uint32_t b = (e + i) & 15;
    const uint16_t element = st->vr[vt & 31][b / 2];
    st->dmem[(a + i) ^ 3] = static_cast<uint8_t>((b % 2) ? element : element >> 8);
  }
}

}  // namespace

// clang-format off
constexpr RspVectorOp R = reserved;
// An entry's position is its operation number, so none may be dropped or moved. Entries 29, 48 to
// 55 and 63 are null and must be tested for before a call.
const RspVectorOp kScalarVectorOps[64] = {
    multiply<acc_mulf, res_clamp_high>, multiply<acc_mulf, res_mulu>, vround<false>, vmulq,
    multiply<acc_mudl, res_low>, multiply<acc_mudm, res_middle>, multiply<acc_mudn, res_low>,
    multiply<acc_mudh, res_clamp_high>, multiply<acc_macf, res_clamp_high>, multiply<acc_macf, res_macu>, vround<true>,
    vmacq, multiply<acc_madl, res_madl>, multiply<acc_madm, res_clamp_high>, multiply<acc_madn, res_madl>,
    multiply<acc_madh, res_clamp_high>,
    // 16
    vadd_sub<1>, vadd_sub<-1>, R, vabs, vaddc, vsubc, R, R, R, R, R, R, R, nullptr, R, R,
    // 32
    vselect<cmp_lt>, vselect<cmp_eq>, vselect<cmp_ne>, vselect<cmp_ge>, vcl, vch, vcr, vmrg, vlogic<op_and>,
    vlogic<op_nand>, vlogic<op_or>, vlogic<op_nor>, vlogic<op_xor>, vlogic<op_nxor>, R, R,
    // 48
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, R, R, R, R, R, R, R, nullptr,
};
// clang-format on
const RspVectorMemOp kScalarVectorLoads[16] = {nullptr, nullptr, nullptr, nullptr, lqv};
// Only index 4 is filled; the entries without an initialiser are null too, as in the load table.
const RspVectorMemOp kScalarVectorStores[16] = {nullptr, nullptr, nullptr, nullptr, sqv};

}  // namespace rsp::testing

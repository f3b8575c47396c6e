#include "rsp/vector_unit.h"

#include <cmath>
#include <cstring>

#include "rsp/memory_image.h"

namespace rsp {

namespace {

using Lanes = uint16_t[8];

int32_t clamp16(int64_t value) { return value < -32768 ? -32768 : value > 32767 ? 32767 : static_cast<int32_t>(value); }
int16_t s16(uint32_t value) { return static_cast<int16_t>(value); }

int64_t acc_get(const RspCpuState& st, int i) {
  const uint64_t raw = (uint64_t{st.acc_hi[i]} << 32) | (uint64_t{st.acc_md[i]} << 16) | st.acc_lo[i];
  return static_cast<int64_t>(raw << 16) >> 16;
}
void acc_set(RspCpuState& st, int i, int64_t value) {
  const uint64_t raw = static_cast<uint64_t>(value);
  st.acc_hi[i] = static_cast<uint16_t>(raw >> 32);
  st.acc_md[i] = static_cast<uint16_t>(raw >> 16);
  st.acc_lo[i] = static_cast<uint16_t>(raw);
}

void clear(uint16_t* mask) { std::memset(mask, 0, 16); }
uint16_t lane_mask(bool value) { return value ? 0xFFFF : 0; }

// Inputs of one operation: s = VR[vs], t = VR[vt] selected by e.
struct Operands {
  Lanes s, t;
  Operands(const RspCpuState& st, uint32_t vs, uint32_t vt, uint32_t e) {
    std::memcpy(s, st.vr[vs & 31], 16);
    rsp_select_elements(st.vr[vt & 31], e, t);
  }
};

// Runs `lane`(i, s, t) for the eight lanes, with every input read before VD is written,
// and writes the results to VD.
template <class Lane>
void lanewise(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e, Lane lane) {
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
  lanewise(st, vd, vs, vt, e, [st](int i, uint16_t s, uint16_t t) {
    acc_set(*st, i, Acc(acc_get(*st, i), s, t));
    return Result(acc_get(*st, i));
  });
}

int64_t ss(int32_t s, int32_t t) { return int64_t{s16(s)} * s16(t); }
int64_t uu(int32_t s, int32_t t) { return int64_t{static_cast<uint16_t>(s)} * static_cast<uint16_t>(t); }
int64_t su(int32_t s, int32_t t) { return int64_t{s16(s)} * static_cast<uint16_t>(t); }
int64_t us(int32_t s, int32_t t) { return int64_t{static_cast<uint16_t>(s)} * s16(t); }

int64_t acc_mulf(int64_t, int32_t s, int32_t t) { return 2 * ss(s, t) + 0x8000; }
int64_t acc_mudl(int64_t, int32_t s, int32_t t) { return uu(s, t) >> 16; }
int64_t acc_mudm(int64_t, int32_t s, int32_t t) { return su(s, t); }
int64_t acc_mudn(int64_t, int32_t s, int32_t t) { return us(s, t); }
int64_t acc_mudh(int64_t, int32_t s, int32_t t) { return ss(s, t) * 65536; }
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
int32_t res_macu(int64_t acc) {
  const int16_t high = static_cast<int16_t>(acc >> 32);
  const uint16_t middle = static_cast<uint16_t>(acc >> 16);
  if (high > 0)
    return 0xFFFF;
  if (high < 0)
    return 0;
  return (middle & 0x8000) ? 0xFFFF : middle;
}
int32_t res_madl(int64_t acc) {
  const int64_t high = acc >> 16;
  if (high >= -32768 && high <= 32767)
    return static_cast<int32_t>(acc & 0xFFFF);
  return acc < 0 ? 0 : 0xFFFF;
}

void vmulq(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  lanewise(st, vd, vs, vt, e, [st](int i, uint16_t s, uint16_t t) {
    int32_t p = static_cast<int32_t>(ss(s, t));
    if (p < 0)
      p += 31;
    st->acc_hi[i] = static_cast<uint16_t>(static_cast<uint32_t>(p) >> 16);
    st->acc_md[i] = static_cast<uint16_t>(p);
    st->acc_lo[i] = 0;
    return clamp16(p >> 1) & 0xFFF0;
  });
}

void vmacq(RspCpuState* st, uint32_t vd, uint32_t, uint32_t, uint32_t) {
  Lanes out;
  for (int i = 0; i < 8; ++i) {
    int32_t q = static_cast<int32_t>((uint32_t{st->acc_hi[i]} << 16) | st->acc_md[i]);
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
    const int64_t value = (vs & 1) ? int64_t{s16(t)} * 65536 : int64_t{s16(t)};
    int64_t acc = acc_get(*st, i);
    if ((acc < 0) == kWhenNegative)
      acc += value;
    acc_set(*st, i, acc);
    return clamp16(acc_get(*st, i) >> 16);
  });
}

template <int kSign>
void vadd_sub(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  lanewise(st, vd, vs, vt, e, [st](int i, uint16_t s, uint16_t t) {
    const int32_t r = s16(s) + kSign * (s16(t) + (st->vco_carry[i] ? 1 : 0));
    st->acc_lo[i] = static_cast<uint16_t>(r);
    return clamp16(r);
  });
  clear(st->vco_carry);
  clear(st->vco_ne);
}

void vabs(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  lanewise(st, vd, vs, vt, e, [st](int i, uint16_t s, uint16_t t) {
    const int32_t r = s16(s) < 0 ? -s16(t) : s16(s) == 0 ? 0 : s16(t);
    st->acc_lo[i] = static_cast<uint16_t>(r);
    return clamp16(r);
  });
}

void vaddc(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  lanewise(st, vd, vs, vt, e, [st](int i, uint16_t s, uint16_t t) {
    const uint32_t sum = uint32_t{s} + t;
    st->vco_carry[i] = lane_mask(sum > 0xFFFF);
    st->vco_ne[i] = 0;
    return st->acc_lo[i] = static_cast<uint16_t>(sum);
  });
}

void vsubc(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  lanewise(st, vd, vs, vt, e, [st](int i, uint16_t s, uint16_t t) {
    st->vco_ne[i] = lane_mask(s != t);
    st->vco_carry[i] = lane_mask(s < t);
    return st->acc_lo[i] = static_cast<uint16_t>(s - t);
  });
}

void vsar(RspCpuState* st, uint32_t vd, uint32_t, uint32_t, uint32_t e) {
  const uint16_t* source = e == 8 ? st->acc_hi : e == 9 ? st->acc_md : e == 10 ? st->acc_lo : nullptr;
  if (source != nullptr) {
    std::memcpy(st->vr[vd & 31], source, 16);
  } else {
    clear(st->vr[vd & 31]);
  }
}

// Compares: true selects s.
bool cmp_lt(const RspCpuState& st, int i, int16_t s, int16_t t) {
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
  clear(st->vcc_clip);
  clear(st->vco_carry);
  clear(st->vco_ne);
}

void vmrg(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  lanewise(st, vd, vs, vt, e,
           [st](int i, uint16_t s, uint16_t t) { return st->acc_lo[i] = st->vcc_compare[i] ? s : t; });
  clear(st->vco_carry);
  clear(st->vco_ne);
}

void vch(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  lanewise(st, vd, vs, vt, e, [st](int i, uint16_t s_lane, uint16_t t_lane) {
    const int32_t s = s16(s_lane), t = s16(t_lane);
    const bool sign = (s ^ t) < 0;
    bool ge, le, vce, ne;
    int32_t result;
    if (sign) {
      ge = t < 0;
      le = s + t <= 0;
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

void vcl(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  lanewise(st, vd, vs, vt, e, [st](int i, uint32_t s, uint32_t t) {
    const bool carry = st->vco_carry[i], ne = st->vco_ne[i];
    bool compare = st->vcc_compare[i], clip = st->vcc_clip[i];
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

struct DivideTables {
  uint16_t rcp[512];
  uint16_t rsq[512];
  DivideTables() {
    rcp[0] = 0xFFFF;
    for (uint64_t i = 1; i < 512; ++i)
      rcp[i] = static_cast<uint16_t>((((1ull << 34) / (512 + i)) + 1) >> 8);
    constexpr uint64_t kLimit = 1ull << 44;
    for (uint64_t j = 0; j < 512; ++j) {
      const uint64_t x = (512 + j) >> (j & 1);
      uint64_t a = static_cast<uint64_t>(std::sqrt(static_cast<double>(kLimit) / static_cast<double>(x)));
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
  static const DivideTables tables;
  return tables;
}

enum class Divide { kReciprocal, kSquareRoot };

template <Divide kKind, bool kLow>
void vdivide(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  Lanes t;
  rsp_select_elements(st->vr[vt & 31], e, t);
  const uint16_t element = st->vr[vt & 31][e & 7];
  int32_t input = s16(element);
  if (kLow && st->div_pending)
    input = static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(st->div_in)) << 16) | element);
  st->div_pending = 0;
  const int32_t mask = input >> 31;
  uint32_t data = static_cast<uint32_t>(input ^ mask);
  if (input < 0 && input > -32768)
    data += 1;
  uint32_t result;
  if (data == 0) {
    result = 0x7FFFFFFF;
  } else if (input == -32768) {
    result = 0xFFFF0000;
  } else {
    const int z = __builtin_clz(data);
    const uint32_t n = data << z;
    if constexpr (kKind == Divide::kReciprocal) {
      const uint32_t index = (n >> 22) & 0x1FF;
      result = ((0x10000u | divide_tables().rcp[index]) << 14) >> (31 - z);
    } else {
      const uint32_t index = ((n >> 23) & 0xFF) * 2 + (z & 1);
      result = ((0x10000u | divide_tables().rsq[index]) << 14) >> ((31 - z) >> 1);
    }
    result ^= static_cast<uint32_t>(mask);
  }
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
  st->vr[vd & 31][vs & 7] = static_cast<uint16_t>(st->div_out);
}

void vmov(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  Lanes t;
  rsp_select_elements(st->vr[vt & 31], e, t);
  std::memcpy(st->acc_lo, t, 16);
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
  return (st.sr[base & 31] + static_cast<uint32_t>(offset) * scale) & 0xFFF;
}

// LBV, LSV, LLV, LDV: `kBytes` bytes into register bytes e onward, those below 16.
template <uint32_t kBytes>
void load_bytes(RspCpuState* st, uint32_t vt, uint32_t e, int32_t offset, uint32_t base) {
  const uint32_t a = address_of(*st, offset, base, kBytes);
  for (uint32_t i = 0; i < kBytes && e + i < 16; ++i)
    set_vbyte(*st, vt, e + i, dmem(*st, a + i));
}
void lqv(RspCpuState* st, uint32_t vt, uint32_t e, int32_t offset, uint32_t base) {
  const uint32_t a = address_of(*st, offset, base, 16);
  for (uint32_t i = 0; i < 16 - (a & 15) && e + i < 16; ++i)
    set_vbyte(*st, vt, e + i, dmem(*st, a + i));
}
void lrv(RspCpuState* st, uint32_t vt, uint32_t e, int32_t offset, uint32_t base) {
  const uint32_t a = address_of(*st, offset, base, 16);
  const uint32_t k = a & 15;
  if (e >= k)
    return;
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
  const uint32_t o = (a & 7) - e;
  auto b = [&](uint32_t x) { return static_cast<uint16_t>(dmem(*st, line + ((o + x) & 15)) << 7); };
  const uint16_t t[8] = {b(0), b(4), b(8), b(12), b(8), b(12), b(0), b(4)};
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
void sqv(RspCpuState* st, uint32_t vt, uint32_t e, int32_t offset, uint32_t base) {
  const uint32_t a = address_of(*st, offset, base, 16);
  for (uint32_t i = 0; i < 16 - (a & 15); ++i)
    set_dmem(*st, a + i, vbyte(*st, vt, (e + i) & 15));
}
void srv(RspCpuState* st, uint32_t vt, uint32_t e, int32_t offset, uint32_t base) {
  const uint32_t a = address_of(*st, offset, base, 16);
  const uint32_t k = a & 15;
  for (uint32_t i = 0; i < k; ++i)
    set_dmem(*st, (a & ~15u) + i, vbyte(*st, vt, (e - k + i) & 15));
}
// SPV and SUV: the shift for lanes whose (e + i) AND 8 is 0, and for the others.
template <uint32_t kLowShift, uint32_t kHighShift>
void store_packed(RspCpuState* st, uint32_t vt, uint32_t e, int32_t offset, uint32_t base) {
  const uint32_t a = address_of(*st, offset, base, 8);
  for (uint32_t i = 0; i < 8; ++i) {
    const int16_t element = s16(st->vr[vt & 31][(e + i) & 7]);
    const uint32_t shift = ((e + i) & 8) ? kHighShift : kLowShift;
    set_dmem(*st, a + i, static_cast<uint8_t>(element >> shift));
  }
}
void shv(RspCpuState* st, uint32_t vt, uint32_t e, int32_t offset, uint32_t base) {
  const uint32_t a = address_of(*st, offset, base, 16);
  const uint32_t line = a & ~7u;
  for (uint32_t i = 0; i < 8; ++i) {
    const uint32_t half = (uint32_t{vbyte(*st, vt, (e + 2 * i) & 15)} << 8) | vbyte(*st, vt, (e + 2 * i + 1) & 15);
    set_dmem(*st, line + (((a & 7) + 2 * i) & 15), static_cast<uint8_t>(half >> 7));
  }
}
void sfv(RspCpuState* st, uint32_t vt, uint32_t e, int32_t offset, uint32_t base) {
  struct Order {
    uint32_t e;
    uint8_t elements[4];
  };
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
  for (uint32_t i = 0; i < 16; ++i)
    set_dmem(*st, line + (((a & 7) + i) & 15), vbyte(*st, vt, (e + i) & 15));
}
void stv(RspCpuState* st, uint32_t vt, uint32_t e, int32_t offset, uint32_t base) {
  const uint32_t a = address_of(*st, offset, base, 16);
  const uint32_t line = a & ~7u;
  for (uint32_t m = 0; m < 8; ++m) {
    const uint16_t element = st->vr[((vt & ~7u) + m) & 31][(m - (e >> 1)) & 7];
    const uint32_t j = (a & 7) - (e & ~1u) + 2 * m;
    set_dmem(*st, line + (j & 15), static_cast<uint8_t>(element >> 8));
    set_dmem(*st, line + ((j + 1) & 15), static_cast<uint8_t>(element));
  }
}

// The low or high lane mask of flag register rd AND 3 (VCO, VCC, VCE).
template <class State>
auto flag_masks(State& st, uint32_t rd, bool high) -> decltype(&st.vce[0]) {
  switch (rd & 3) {
    case 0:
      return high ? st.vco_ne : st.vco_carry;
    case 1:
      return high ? st.vcc_clip : st.vcc_compare;
    default:
      return high ? st.vce_unused : st.vce;
  }
}

constexpr RspVectorOp R = rsp_vector_reserved;

}  // namespace

void rsp_vector_reserved(RspCpuState* st, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e) {
  lanewise(st, vd, vs, vt, e, [st](int i, uint16_t s, uint16_t t) {
    st->acc_lo[i] = static_cast<uint16_t>(s + t);
    return 0;
  });
}

void rsp_select_elements(const uint16_t* reg, uint32_t e, uint16_t* lanes) {
  uint16_t out[8];
  for (uint32_t i = 0; i < 8; ++i) {
    uint32_t element;
    if (e < 2) {
      element = i;
    } else if (e == 2) {
      element = i & 6;
    } else if (e == 3) {
      element = (i & 6) + 1;
    } else if (e < 8) {
      element = i < 4 ? e - 4 : e;
    } else {
      element = e - 8;
    }
    out[i] = reg[element & 7];
  }
  std::memcpy(lanes, out, 16);
}

const RspVectorOp kRspVectorOps[64] = {
    multiply<acc_mulf, res_clamp_high>,
    multiply<acc_mulf, res_mulu>,
    vround<false>,
    vmulq,
    multiply<acc_mudl, res_low>,
    multiply<acc_mudm, res_middle>,
    multiply<acc_mudn, res_low>,
    multiply<acc_mudh, res_clamp_high>,
    multiply<acc_macf, res_clamp_high>,
    multiply<acc_macf, res_macu>,
    vround<true>,
    vmacq,
    multiply<acc_madl, res_madl>,
    multiply<acc_madm, res_clamp_high>,
    multiply<acc_madn, res_madl>,
    multiply<acc_madh, res_clamp_high>,
    // 16
    vadd_sub<1>,
    vadd_sub<-1>,
    R,
    vabs,
    vaddc,
    vsubc,
    R,
    R,
    R,
    R,
    R,
    R,
    R,
    vsar,
    R,
    R,
    // 32
    vselect<cmp_lt>,
    vselect<cmp_eq>,
    vselect<cmp_ne>,
    vselect<cmp_ge>,
    vcl,
    vch,
    vcr,
    vmrg,
    vlogic<op_and>,
    vlogic<op_nand>,
    vlogic<op_or>,
    vlogic<op_nor>,
    vlogic<op_xor>,
    vlogic<op_nxor>,
    R,
    R,
    // 48
    vdivide<Divide::kReciprocal, false>,
    vdivide<Divide::kReciprocal, true>,
    vdivide_high,
    vmov,
    vdivide<Divide::kSquareRoot, false>,
    vdivide<Divide::kSquareRoot, true>,
    vdivide_high,
    vnop,
    R,
    R,
    R,
    R,
    R,
    R,
    R,
    vnop,
};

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
  if (rt == 0)
    return;
  const uint16_t half = static_cast<uint16_t>((vbyte(*st, rd, e & 15) << 8) | vbyte(*st, rd, (e + 1) & 15));
  st->sr[rt & 31] = static_cast<uint32_t>(static_cast<int32_t>(s16(half)));
}

void rsp_mtc2(RspCpuState* st, uint32_t rt, uint32_t rd, uint32_t e) {
  const uint32_t value = st->sr[rt & 31];
  set_vbyte(*st, rd, e & 15, static_cast<uint8_t>(value >> 8));
  if ((e & 15) != 15)
    set_vbyte(*st, rd, e + 1, static_cast<uint8_t>(value));
}

uint16_t rsp_flag_word(const RspCpuState& st, uint32_t rd) {
  const uint16_t* low = flag_masks(st, rd, false);
  const uint16_t* high = flag_masks(st, rd, true);
  uint16_t word = 0;
  for (int i = 0; i < 8; ++i) {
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
  st->sr[rt & 31] = static_cast<uint32_t>(static_cast<int32_t>(s16(rsp_flag_word(*st, rd))));
}

void rsp_ctc2(RspCpuState* st, uint32_t rt, uint32_t rd) {
  const uint32_t value = st->sr[rt & 31] & ((rd & 2) ? 0xFF : 0xFFFF);
  uint16_t* low = flag_masks(*st, rd, false);
  uint16_t* high = flag_masks(*st, rd, true);
  for (int i = 0; i < 8; ++i) {
    low[i] = lane_mask(value & (1u << i));
    high[i] = lane_mask(value & (1u << (8 + i)));
  }
}

const uint16_t* rsp_rcp_table() { return divide_tables().rcp; }
const uint16_t* rsp_rsq_table() { return divide_tables().rsq; }

}  // namespace rsp

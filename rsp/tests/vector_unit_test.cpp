// The vector unit's arithmetic, flags, divide tables, loads, stores and transfers.

#include <gtest/gtest.h>

#include <cstring>

#include <random>

#include "core_fixture.h"
#include "rsp/vector_unit.h"
#include "scalar_vector_unit.h"

namespace rsp::testing {
namespace {

// Checks the vector unit in two ways: fixed inputs against results worked out by hand, and random
// states run through two implementations that must agree. The fixed tests drive the dispatch
// tables by number through small helpers, then read registers, accumulator, flags and DMEM
// straight from the CPU state. Accumulator, flags and the pending divide input carry over from one
// operation to the next, so the order of calls within a test is part of what it checks. The random
// tests give two cores the same state, run one form on each, and compare the bytes afterwards.
enum Field : uint32_t {
  kVmulf = 0,
  kVmulu = 1,
  kVmudh = 7,
  kVmacf = 8,
  kVmacu = 9,
  kVmadh = 15,
  kVadd = 16,
  kVabs = 19,
  kVaddc = 20,
  kVsubc = 21,
  kVsar = 29,
  kVlt = 32,
  kVge = 35,
  kVcl = 36,
  kVch = 37,
  kVcr = 38,
  kVmrg = 39,
  kVrcp = 48,
  kVrcpl = 49,
  kVrcph = 50,
  kVrsql = 53,
  kVrsqh = 54,
};

class VectorUnit : public ::testing::Test {
 protected:
  CoreFixture f;
  // Bound to the state inside f, so f has to stay declared first: members are initialised in
  // declaration order.
  RspCpuState& st = f.cpu->state;
  void fill(uint32_t reg, uint16_t value) {
    for (auto& lane : st.vr[reg])
      lane = value;
  }
  void op(uint32_t field, uint32_t vd, uint32_t vs, uint32_t vt, uint32_t e = 0) {
    kRspVectorOps[field](&st, vd, vs, vt, e);
  }
  void load(uint32_t kind, uint32_t vt, uint32_t e, int32_t offset, uint32_t base_value) {
    // Scalar register 5 is the base for each load and store here, so whatever a test kept in it is
    // overwritten. The offset is passed on unscaled; the transpose load, for one, counts it in
    // 16-byte steps, so 4 with base 0 reaches 0x40.
    st.sr[5] = base_value;
    kRspVectorLoads[kind](&st, vt, e, offset, 5);
  }
  void store(uint32_t kind, uint32_t vt, uint32_t e, int32_t offset, uint32_t base_value) {
    st.sr[5] = base_value;
    kRspVectorStores[kind](&st, vt, e, offset, 5);
  }
  // Packs bytes in big-endian order, the even byte in the high half of its lane: {0xF1, 2, ...}
  // makes lane 0 equal 0xF102.
  void set_bytes(uint32_t reg, const uint8_t (&bytes)[16]) {
    for (int i = 0; i < 8; ++i)
      st.vr[reg][i] = static_cast<uint16_t>((bytes[2 * i] << 8) | bytes[2 * i + 1]);
  }
  // The inverse of set_bytes for one byte: byte 15 is the low half of lane 7, byte 0 the high half
  // of lane 0.
  uint8_t byte(uint32_t reg, int b) const { return static_cast<uint8_t>(st.vr[reg][b / 2] >> ((b & 1) ? 0 : 8)); }
};

TEST_F(VectorUnit, ElementSelection) {
  const uint16_t reg[8] = {10, 11, 12, 13, 14, 15, 16, 17};
  struct Case {
    uint32_t e;
    uint16_t lanes[8];
  };
  // The element field picks by range: 0 and 1 take the register as it is, 2 and 3 repeat one lane
  // of each pair, 4 to 7 one of each four, 8 to 15 a single lane throughout. So e = 7 takes lane 3
  // of each half, giving 13 and 17.
  const Case cases[] = {{0, {10, 11, 12, 13, 14, 15, 16, 17}}, {1, {10, 11, 12, 13, 14, 15, 16, 17}},
                        {2, {10, 10, 12, 12, 14, 14, 16, 16}}, {3, {11, 11, 13, 13, 15, 15, 17, 17}},
                        {5, {11, 11, 11, 11, 15, 15, 15, 15}}, {7, {13, 13, 13, 13, 17, 17, 17, 17}},
                        {9, {11, 11, 11, 11, 11, 11, 11, 11}}, {15, {17, 17, 17, 17, 17, 17, 17, 17}}};
  for (const Case& c : cases) {
    uint16_t lanes[8];
    rsp_select_elements(reg, c.e, lanes);
    EXPECT_EQ(std::memcmp(lanes, c.lanes, 16), 0) << "e = " << c.e;
  }
}

TEST_F(VectorUnit, MultipliesAtTheirEdges) {
  fill(1, 0x8000);
  // -1.0 times -1.0: the product 0x40000000 is doubled and rounded by 0x8000 to 0x80008000. That
  // is positive in the wider accumulator, so its middle part reads 0x8000 with a zero high part,
  // while the signed result has to clamp to 0x7FFF.
  op(kVmulf, 2, 1, 1);
  EXPECT_EQ(st.vr[2][0], 0x7FFF);
  EXPECT_EQ(st.acc_md[0], 0x8000);
  EXPECT_EQ(st.acc_hi[0], 0);
  op(kVmulu, 3, 1, 1);
  EXPECT_EQ(st.vr[3][0], 0xFFFF);

  fill(4, 0x4000);  // 0.5 x -1.0 = -0.5
  op(kVmulf, 5, 4, 1);
  EXPECT_EQ(st.vr[5][7], 0xC000);
  // The same negative accumulator as above, but the unsigned clamp turns anything below zero into
  // 0.
  op(kVmulu, 5, 4, 1);
  EXPECT_EQ(st.vr[5][7], 0);

  // VMUDH then VMADH accumulate whole products and clamp.
  fill(6, 0x7000);
  // The product lands 16 bits up in the accumulator: 0x7000 * 0x7000 = 0x31000000, so the high
  // part is 0x3100 and the middle part 0.
  op(kVmudh, 7, 6, 6);
  EXPECT_EQ(st.vr[7][0], 0x7FFF);
  EXPECT_EQ(st.acc_hi[0], 0x3100);
  EXPECT_EQ(st.acc_md[0], 0x0000);
  // 0x31000000 - 0x38000000 = -0x07000000, which is 0xF9000000 across the high and middle parts
  // and clamps to the lowest signed value.
  op(kVmadh, 7, 6, 1);  // += 0x7000 * -0x8000
  EXPECT_EQ(st.acc_hi[0], 0xF900);
  EXPECT_EQ(st.vr[7][0], 0x8000);

  // VMACU of a negative accumulator gives 0, of a large one 0xFFFF.
  std::memset(st.acc_hi, 0, 48);
  op(kVmacu, 8, 1, 4);
  EXPECT_EQ(st.vr[8][0], 0);
  // The 48 bytes span three arrays of eight 16-bit lanes, so this clears the whole accumulator
  // only while its parts lie together with acc_hi first. Two products are then needed to pass the
  // limit: one doubled product is 0x62000000, which still fits, and two make 0xC4000000.
  std::memset(st.acc_hi, 0, 48);
  op(kVmacf, 8, 6, 6);
  op(kVmacu, 8, 6, 6);
  EXPECT_EQ(st.vr[8][0], 0xFFFF);
}

TEST_F(VectorUnit, AddsSubtractsAndAccumulatorReads) {
  fill(1, 0x7FFF);
  for (auto& lane : st.vco_carry)
    lane = 0xFFFF;
  // The carry left in the flags takes part: 0x7FFF + 0x7FFF + 1 = 0xFFFF. The accumulator keeps
  // that sum unclamped, the register gets the clamped one, and the carry is used up.
  op(kVadd, 2, 1, 1);
  EXPECT_EQ(st.vr[2][0], 0x7FFF);
  EXPECT_EQ(st.acc_lo[0], 0xFFFF);
  EXPECT_EQ(st.vco_carry[0], 0);

  fill(3, 0xFFFF);
  fill(4, 0x8000);
  // A negative first operand negates the second. Negating 0x8000 has no 16-bit signed answer, so
  // the register clamps while the accumulator keeps 0x8000.
  op(kVabs, 5, 3, 4);
  EXPECT_EQ(st.vr[5][0], 0x7FFF);
  EXPECT_EQ(st.acc_lo[0], 0x8000);

  op(kVaddc, 6, 3, 3);
  EXPECT_EQ(st.vr[6][0], 0xFFFE);
  EXPECT_EQ(st.vco_carry[0], 0xFFFF);
  // 0x8000 - 0xFFFF borrows and leaves 0x8001; the borrow goes to the carry flag and the nonzero
  // difference to the not-equal flag.
  op(kVsubc, 6, 4, 3);
  EXPECT_EQ(st.vr[6][0], 0x8001);
  EXPECT_EQ(st.vco_carry[0], 0xFFFF);
  EXPECT_EQ(st.vco_ne[0], 0xFFFF);

  const uint16_t acc_before = st.acc_lo[0];
  fill(7, 0x1234);
  // Element 11 selects no part of the accumulator and writes zero, hence the nonzero fill
  // beforehand. Element 10 then reads the low part, which the first read must not have disturbed.
  op(kVsar, 7, 0, 0, 11);
  EXPECT_EQ(st.vr[7][0], 0);
  EXPECT_EQ(st.acc_lo[0], acc_before);
  op(kVsar, 7, 0, 0, 10);
  EXPECT_EQ(st.vr[7][0], acc_before);
}

TEST_F(VectorUnit, SelectsAndClipsSetTheirFlags) {
  for (int i = 0; i < 8; ++i) {
    st.vr[1][i] = static_cast<uint16_t>(i);
    st.vr[2][i] = 3;
  }
  // Flag bit i belongs to lane i. Lanes 0 to 2 are below 3, giving 0x07; lane 3 is equal and
  // counts only for the greater-or-equal test below, giving 0xF8.
  op(kVlt, 3, 1, 2);
  EXPECT_EQ(rsp_flag_word(st, 1), 0x0007);
  EXPECT_EQ(st.vr[3][1], 1);
  EXPECT_EQ(st.vr[3][5], 3);
  op(kVge, 3, 1, 2);
  EXPECT_EQ(rsp_flag_word(st, 1), 0x00F8);
  fill(4, 9);
  // Merges by the compare flags the previous operation left: lanes 3 to 7 take the 9, the others
  // the 3. Another compare in between would change the result.
  op(kVmrg, 5, 4, 2);
  EXPECT_EQ(st.vr[5][0], 3);
  EXPECT_EQ(st.vr[5][7], 9);

  // VCH of (-5, 3): sign differs, s + t = -2 <= 0, so the result is -t.
  fill(6, 0xFFFB);
  op(kVch, 7, 6, 2);
  EXPECT_EQ(st.vr[7][0], 0xFFFD);
  EXPECT_EQ(rsp_flag_word(st, 0), 0xFFFF);  // carry (signs differ) and not-equal (s + t = -2)
  EXPECT_EQ(rsp_flag_word(st, 1), 0x00FF);  // compare: s + t <= 0
  // VCL with those flags keeps the compare bits and negates t in the carry lanes.
  op(kVcl, 8, 6, 2);
  EXPECT_EQ(st.vr[8][0], 0xFFFD);
  EXPECT_EQ(rsp_flag_word(st, 0), 0);
  // Works in ones' complement: -5 + 3 + 1 = -1 is not above zero, so the result is ~3 = 0xFFFC,
  // where the two operations above give -3 = 0xFFFD.
  op(kVcr, 9, 6, 2);
  EXPECT_EQ(st.vr[9][0], static_cast<uint16_t>(~3));
}

TEST_F(VectorUnit, DivideTablesAndResults) {
  EXPECT_EQ(rsp_rcp_table()[0], 0xFFFF);
  // Entries are the fraction below an implied leading 1: 27145 means 0x16A09 / 65536, about
  // 1.41421, the square root of 2.
  EXPECT_EQ(rsp_rsq_table()[0], 27145);
  EXPECT_EQ(rsp_rsq_table()[1], 65535);
  EXPECT_EQ(rsp_rsq_table()[511], 0x6A64);

  fill(1, 0);
  // For divides the third argument is the lane written, not a register. The 32-bit result is
  // split, low half to that lane and high half to div_out; zero gives 0x7FFFFFFF.
  op(kVrcp, 2, 0, 1, 0);
  EXPECT_EQ(st.vr[2][0], 0xFFFF);
  EXPECT_EQ(st.div_out, 0x7FFF);
  fill(1, 0x8000);
  op(kVrcp, 2, 3, 1, 0);
  EXPECT_EQ(st.vr[2][3], 0x0000);
  EXPECT_EQ(static_cast<uint16_t>(st.div_out), 0xFFFF);

  // VRCPH of 1 then VRCPL of 0 divides 0x10000: 1 / 65536 in 16.16 steps.
  fill(1, 1);
  fill(4, 0);
  op(kVrcph, 5, 0, 1, 8);
  EXPECT_EQ(st.div_pending, 1);
  op(kVrcpl, 5, 1, 4, 8);
  EXPECT_EQ(st.div_pending, 0);
  // The shift binds tighter than the mask: 0x1FFFF << 14 is 0x7FFFC000, and >> 16 leaves 0x7FFF,
  // one below the exact 0x8000.
  EXPECT_EQ(st.vr[5][1], 0xFFFF & ((0x10000u | rsp_rcp_table()[0]) << 14) >> 16);

  // VRSQL with pending input 0xFFFF and element 0 uses -65536 without the +1.
  fill(6, 0xFFFF);
  op(kVrsqh, 7, 0, 6, 8);
  op(kVrsql, 7, 0, 4, 8);
  const uint32_t z = 16, n = 0xFFFFu << z;
  // The low index bit is the parity of the leading zero count. Here z = 16 is even and the eight
  // bits under the leading one are all set, so the index is 510; adding the 1 would give 0x10000,
  // with z = 15 and index 1.
  const uint32_t index = ((n >> 23) & 0xFF) * 2 + (z & 1);
  const uint32_t expected = (((0x10000u | rsp_rsq_table()[index]) << 14) >> ((31 - z) >> 1)) ^ 0xFFFFFFFFu;
  EXPECT_EQ(st.vr[7][0], expected & 0xFFFF);
  EXPECT_EQ(static_cast<uint16_t>(st.div_out), expected >> 16);
}

TEST_F(VectorUnit, QuadLoadsAndStoresStopAtTheLine) {
  for (uint32_t a = 0; a < 0x40; ++a)
    set_image_u8(st.dmem, a, static_cast<uint8_t>(0xA0 + a));
  fill(1, 0);
  load(4, 1, 0, 0, 0x0C);  // LQV at ...C: four bytes
  EXPECT_EQ(st.vr[1][0], 0xACAD);
  EXPECT_EQ(st.vr[1][1], 0xAEAF);
  EXPECT_EQ(st.vr[1][2], 0);

  fill(2, 0);
  load(5, 2, 0, 0, 0x14);  // LRV: the four bytes before the address go to bytes 12..15
  EXPECT_EQ(st.vr[2][6], 0xB0B1);
  EXPECT_EQ(st.vr[2][7], 0xB2B3);
  EXPECT_EQ(st.vr[2][5], 0);

  const uint8_t bytes[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  set_bytes(3, bytes);
  store(4, 3, 14, 0, 0x100);  // SQV with e = 14 at a line start
  const uint8_t expected[16] = {14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  for (uint32_t i = 0; i < 16; ++i)
    EXPECT_EQ(image_u8(st.dmem, 0x100 + i), expected[i]) << i;
}

TEST_F(VectorUnit, WrappingStoresWrapAtTheEndOfDmem) {
  const uint8_t bytes[16] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80,
                             0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0, 0x00};
  set_bytes(1, bytes);
  store(10, 1, 0, 0, 0xFF8);  // wrapped store: the 16 bytes from L = 0xFF8 wrap to 0x000
  for (uint32_t i = 0; i < 8; ++i)
    EXPECT_EQ(image_u8(st.dmem, 0xFF8 + i), bytes[i]) << i;
  for (uint32_t i = 8; i < 16; ++i)
    EXPECT_EQ(image_u8(st.dmem, i - 8), bytes[i]) << i;

  std::memset(st.dmem, 0, 4096);
  store(8, 1, 0, 0, 0xFF8);  // SHV: halfword i >> 7 at L + 2i
  // The shift keeps one byte and drops what is above it: 0x1020 >> 7 is 0x20, while 0x90A0 >> 7 is
  // 0x121 and stores 0x21.
  EXPECT_EQ(image_u8(st.dmem, 0xFF8), static_cast<uint8_t>(0x1020 >> 7));
  EXPECT_EQ(image_u8(st.dmem, 0x000), static_cast<uint8_t>(0x90A0 >> 7));
  EXPECT_EQ(image_u8(st.dmem, 0x006), static_cast<uint8_t>(0xF000 >> 7));

  for (int i = 0; i < 8; ++i)
    st.vr[2][i] = static_cast<uint16_t>(0x100 * (i + 1));
  store(9, 2, 0, 0, 0xFF8);  // SFV e = 0: elements 0..3 >> 7 at L + 4m
  const uint32_t places[4] = {0xFF8, 0xFFC, 0x000, 0x004};
  for (uint32_t m = 0; m < 4; ++m)
    EXPECT_EQ(image_u8(st.dmem, places[m]), 2 * (m + 1)) << m;
  store(9, 2, 8, 0, 0xFF8);  // e = 8: elements 4..7
  EXPECT_EQ(image_u8(st.dmem, 0xFF8), 10);
  store(9, 2, 3, 0, 0xFF8);  // any other e writes zeros
  for (uint32_t place : places)
    EXPECT_EQ(image_u8(st.dmem, place), 0);

  std::memset(st.dmem, 0, 4096);
  // Marks one lane in each of registers 8 to 15, lane m - 1 of register 8 + m with m = 0 wrapping
  // to lane 7, so each stored halfword tells which register it came from.
  for (uint32_t v = 8; v < 16; ++v)
    st.vr[v][(v - 8 + 7) & 7] = static_cast<uint16_t>(0x1100 * (v - 7));
  store(11, 8, 2, 0, 0xFF8);                     // STV e = 2: register 8 + m, element m - 1, at 2m - 2 from L
  EXPECT_EQ(image_u16(st.dmem, 0x006), 0x1100);  // m = 0 at L + 14, past the end of DMEM
  EXPECT_EQ(image_u16(st.dmem, 0xFF8), 0x2200);  // m = 1 at L
  EXPECT_EQ(image_u16(st.dmem, 0x000), 0x6600);  // m = 5 at L + 8
}

TEST_F(VectorUnit, TransposeLoadRotatesAcrossEightRegisters) {
  for (uint32_t a = 0; a < 16; ++a)
    set_image_u8(st.dmem, 0x40 + a, static_cast<uint8_t>(a));
  load(11, 8, 2, 4, 0);  // LTV e = 2 at 0x40: register 8 + (1 + i), element i = halfword 1 + i
  EXPECT_EQ(st.vr[9][0], 0x0203);
  EXPECT_EQ(st.vr[15][6], 0x0E0F);
  // At i = 7 both the register and the halfword wrap, so register 8 receives halfword 0.
  EXPECT_EQ(st.vr[8][7], 0x0001);
  std::memset(st.dmem, 0, 0x80);
  load(11, 8, 0, 4, 0);
  for (uint32_t a = 0; a < 16; ++a)
    set_image_u8(st.dmem, 0x40 + a, static_cast<uint8_t>(a));
  load(11, 8, 0, 4, 0);
  store(11, 8, 0, 6, 0);  // e = 0 stores the diagonal back unchanged
  for (uint32_t a = 0; a < 16; ++a)
    EXPECT_EQ(image_u8(st.dmem, 0x60 + a), a) << a;
}

TEST_F(VectorUnit, PackedLoadsAndStores) {
  for (uint32_t a = 0; a < 16; ++a)
    set_image_u8(st.dmem, 0x200 + a, static_cast<uint8_t>(0x81 + a));
  load(6, 1, 0, 0, 0x200);  // LPV
  EXPECT_EQ(st.vr[1][0], 0x8100);
  load(7, 1, 0, 0, 0x200);  // LUV
  EXPECT_EQ(st.vr[1][1], 0x82 << 7);
  load(8, 1, 0, 0, 0x200);  // LHV every second byte
  EXPECT_EQ(st.vr[1][1], 0x83 << 7);
  // Chosen so the two packed stores differ: 0x7F80 >> 8 is 0x7F, 0x7F80 >> 7 is 0xFF.
  st.vr[2][0] = 0x7F80;
  store(6, 2, 0, 0, 0x300);  // SPV: >> 8
  EXPECT_EQ(image_u8(st.dmem, 0x300), 0x7F);
  store(7, 2, 0, 0, 0x300);  // SUV: >> 7
  EXPECT_EQ(image_u8(st.dmem, 0x300), 0xFF);
}

TEST_F(VectorUnit, TransfersBetweenScalarAndVectorRegisters) {
  const uint8_t bytes[16] = {0xF1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0x80};
  set_bytes(1, bytes);
  // Reading at byte 15 wraps to byte 0 for the low half, and the halfword 0x80F1 is sign-extended.
  // The write below does not wrap, so byte 0 keeps 0xF1.
  rsp_mfc2(&st, 2, 1, 15);  // bytes 15 and 0
  EXPECT_EQ(st.sr[2], 0xFFFF80F1u);
  st.sr[3] = 0xABCD;
  rsp_mtc2(&st, 3, 1, 15);  // only byte 15, the high byte
  EXPECT_EQ(byte(1, 15), 0xAB);
  EXPECT_EQ(byte(1, 0), 0xF1);
  rsp_mtc2(&st, 3, 1, 3);
  EXPECT_EQ(byte(1, 3), 0xAB);
  EXPECT_EQ(byte(1, 4), 0xCD);

  st.sr[4] = 0xFFFF;
  rsp_ctc2(&st, 4, 2);  // VCE keeps the low 8 bits
  rsp_cfc2(&st, 5, 2);
  EXPECT_EQ(st.sr[5], 0xFFu);
  st.sr[4] = 0x8001;
  // The low byte holds the carry bits and the high byte the not-equal bits: 0x8001 sets carry in
  // lane 0 and not-equal in lane 7. Reading back sign-extends the 16 bits.
  rsp_ctc2(&st, 4, 0);
  rsp_cfc2(&st, 5, 0);
  EXPECT_EQ(st.sr[5], 0xFFFF8001u);
  EXPECT_EQ(st.vco_ne[7], 0xFFFF);
  EXPECT_EQ(st.vco_carry[0], 0xFFFF);
}

// The eight-lane forms against the lane-by-lane ones: random registers (edge values
// often), accumulators, flags and register numbers that overlap, every element field,
// both helper forms; the whole vector state must come out the same.
class VectorForms : public ::testing::Test {
 protected:
  // A fixed seed makes each test draw the same sequence on every run, so a failure can be
  // repeated.
  std::mt19937 random{0x17};
  void randomise(RspCpuState& st) {
    randomise_vector_state(st, random);
    st.div_out = static_cast<int16_t>(random());
    st.div_in = static_cast<int16_t>(random());
    st.div_pending = random() % 2;
    for (uint32_t& r : st.sr)
      r = static_cast<uint32_t>(random());
    for (uint32_t i = 0; i < 4096; ++i)
      st.dmem[i] = static_cast<uint8_t>(random());
  }
  // The same random state in both cores.
  void randomise_both() {
    RspCpuState& fast = a.cpu->state;
    RspCpuState& slow = b.cpu->state;
    randomise(fast);
    std::memcpy(slow.vr, fast.vr, sizeof fast.vr);
    // Copies nine 16-byte arrays in one go, starting at vco_ne. This depends on their order in
    // RspCpuState: an array moved ahead of vco_ne would no longer be copied.
    std::memcpy(slow.vco_ne, fast.vco_ne, 16 * 9);
    slow.div_out = fast.div_out, slow.div_in = fast.div_in, slow.div_pending = fast.div_pending;
    std::memcpy(slow.sr, fast.sr, sizeof fast.sr);
    std::memcpy(slow.dmem, fast.dmem, 4096);
  }
  // The vector state and DMEM, for comparison.
  static std::vector<uint8_t> snapshot(const RspCpuState& st) {
    // Takes the raw bytes from vr up to the first byte of div_pending, so whatever is declared
    // between them has to match in both cores too.
    const auto* first = reinterpret_cast<const uint8_t*>(&st.vr);
    const auto* last = reinterpret_cast<const uint8_t*>(&st.div_pending) + 1;
    std::vector<uint8_t> bytes(first, last);
    bytes.insert(bytes.end(), st.dmem, st.dmem + 4096);
    return bytes;
  }
  void expect_same(const RspCpuState& fast, const RspCpuState& slow, const char* what, uint32_t field, uint32_t e) {
    if (snapshot(fast) == snapshot(slow))
      return;
    // A difference in DMEM or the divide state shows only as this line; the loops below print just
    // registers, accumulator and flags.
    ADD_FAILURE() << what << " " << field << " e " << e;
    for (int i = 0; i < 8; ++i) {
      for (uint32_t v = 0; v < 32; ++v)
        if (fast.vr[v][i] != slow.vr[v][i])
          ADD_FAILURE() << "vr[" << v << "][" << i << "] " << fast.vr[v][i] << " != " << slow.vr[v][i];
      EXPECT_EQ(fast.acc_hi[i], slow.acc_hi[i]) << i;
      EXPECT_EQ(fast.acc_md[i], slow.acc_md[i]) << i;
      EXPECT_EQ(fast.acc_lo[i], slow.acc_lo[i]) << i;
      EXPECT_EQ(fast.vco_carry[i], slow.vco_carry[i]) << i;
      EXPECT_EQ(fast.vco_ne[i], slow.vco_ne[i]) << i;
      EXPECT_EQ(fast.vcc_clip[i], slow.vcc_clip[i]) << i;
      EXPECT_EQ(fast.vcc_compare[i], slow.vcc_compare[i]) << i;
      EXPECT_EQ(fast.vce[i], slow.vce[i]) << i;
    }
  }
  // Core a runs the forms under test, core b the scalar ones they are measured against.
  CoreFixture a, b;
};

TEST_F(VectorForms, OperationsMatchTheLaneByLaneForms) {
  RspCpuState& fast = a.cpu->state;
  RspCpuState& slow = b.cpu->state;
  for (uint32_t field = 0; field < 64; ++field) {
    if (kScalarVectorOps[field] == nullptr)
      continue;
    for (int round = 0; round < 300; ++round) {
      randomise_both();
      const uint32_t e = random() % 16;
      // About a quarter of the time each source is the destination itself, which catches a form
      // that overwrites a lane before it has finished reading it.
      const uint32_t vd = random() % 32, vs = random() % 4 ? random() % 32 : vd, vt = random() % 4 ? random() % 32 : vd;
      kScalarVectorOps[field](&slow, vd, vs, vt, e);
      // Odd rounds use the table with a function for each element value, even rounds the one that
      // takes any element.
      const bool by_element = round % 2;
      (by_element ? kRspVectorOpsByElement[field][e] : kRspVectorOps[field])(&fast, vd, vs, vt, e);
      expect_same(fast, slow, by_element ? "by element" : "any element", field, e);
      // Stops at the first mismatch, since its details would be buried under those of later
      // rounds.
      if (::testing::Test::HasFailure())
        return;
    }
  }
}

TEST_F(VectorForms, QuadLoadsAndStoresMatchTheByteForms) {
  RspCpuState& fast = a.cpu->state;
  RspCpuState& slow = b.cpu->state;
  for (int round = 0; round < 4000; ++round) {
    randomise_both();
    const uint32_t base = random() % 32;
    // Aligned lines with e = 0 often (the whole-line path), anything otherwise.
    const bool whole = random() % 2;
    fast.sr[base] = slow.sr[base] = whole ? (random() % 256) * 16 : static_cast<uint32_t>(random());
    const uint32_t e = whole ? 0 : random() % 16;
    const int32_t offset = static_cast<int32_t>(random() % 128) - 64;
    const uint32_t vt = random() % 32;
    const bool is_load = round % 2;
    (is_load ? kScalarVectorLoads : kScalarVectorStores)[4](&slow, vt, e, offset, base);
    (is_load ? kRspVectorLoads : kRspVectorStores)[4](&fast, vt, e, offset, base);
    // There is no operation number to report here, so the base address takes its place in the
    // message.
    expect_same(fast, slow, is_load ? "LQV" : "SQV", fast.sr[base], e);
    if (::testing::Test::HasFailure())
      return;
  }
}

}  // namespace
}  // namespace rsp::testing
